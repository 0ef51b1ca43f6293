// memory_keeper_test TARVO FOLDER: the console program, run on a script that
// generates a model on two threads and shows its statistics, as a user's
// shell runs it with its output going to a pipe. Its output comes whole and
// ends with the program, its exit status is 0, and every process it leaves
// behind (the keeper of its memory) ends by itself soon after: this program
// takes them over as their subreaper and waits for them. Exit status 0 when
// all holds; else each fault is named on standard error.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr const char* SCRIPT =
    "SET NTHRDS 2\n"
    "MODEL:\n"
    "SETS:\n"
    " S /1..300/: X;\n"
    "ENDSETS\n"
    "MAX = @SUM(S(I): I * X(I));\n"
    "@FOR(S(I): X(I) <= 1);\n"
    "@SUM(S(I): X(I)) <= 10;\n"
    "END\n"
    "STATS\n"
    "QUIT\n";

// The sanitizers' builds start no keeper.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int KEEPERS = 0;
#else
constexpr int KEEPERS = 1;
#endif

int faults = 0;
void fault(const std::string& what) {
  std::fprintf(stderr, "memory_keeper_test: %s\n", what.c_str());
  ++faults;
}

// Ends the processes this program took over (after a fault: none is left
// running).
void end_the_left() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return;
  while (const dirent* e = readdir(proc)) {
    const int pid = std::atoi(e->d_name);
    std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
    std::string pid_field, name, state;
    int parent = 0;
    if (pid > 0 && stat >> pid_field >> name >> state >> parent && parent == getpid()) kill(pid, SIGKILL);
  }
  closedir(proc);
  while (waitpid(-1, nullptr, 0) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: memory_keeper_test TARVO FOLDER\n");
    return 2;
  }
  const std::string folder = argv[2], script = folder + "/keeper.tvf";
  std::ofstream(script) << SCRIPT;
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
    std::fprintf(stderr, "memory_keeper_test: cannot become a subreaper\n");
    return 2;
  }
  int out[2];
  if (pipe(out) != 0) return 2;
  const pid_t tarvo = fork();
  if (tarvo == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl(argv[1], argv[1], script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // The output to its end (half a minute at most).
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 1000) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        fault("the output did not end within half a minute");
        break;
      }
      continue;
    }
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  if (waitpid(tarvo, &status, 0) != tarvo || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fault("tarvo did not exit with status 0");
  if (text.find("Nonzeros=") == std::string::npos || text.find("Single cols=") == std::string::npos)
    fault("the statistics are missing from the output:\n" + text);
  // The processes it left, as each ends (half a minute at most for all).
  int left = 0;
  for (;;) {
    const pid_t p = waitpid(-1, &status, WNOHANG);
    if (p > 0) {
      ++left;
      continue;
    }
    if (p < 0) break;  // none left
    if (std::chrono::steady_clock::now() > deadline) {
      fault("a process tarvo left did not end within half a minute");
      end_the_left();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (left != KEEPERS) fault("tarvo left " + std::to_string(left) + " processes, not " + std::to_string(KEEPERS));
  std::remove(script.c_str());
  return faults == 0 ? 0 : 1;
}
