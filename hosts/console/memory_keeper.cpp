// The console program's memory is freed after the program has ended.
//
// A process counts as ended only once the system has freed its memory: the
// pages of a large model (hundreds of megabytes in small pages), freed one by
// one on one processor, keep the user waiting some 20 to 60 ms after the last
// result is written, on one thread or many alike. So the program, as its last
// step, starts a keeper: a process that shares the program's memory and holds
// nothing else but the reading end of a pipe whose writing end only the
// program holds (it closes its copies of the program's descriptors at once,
// so that a reader of the program's output sees its end with the program's
// end). The program then ends without freeing anything. The system closes
// the pipe when the last of the program's threads has ended; the keeper reads
// the end of the pipe and ends, and the system frees the memory then.
//
// The keeper runs on a stack of its own in the shared memory, with every
// signal blocked, and makes only system calls. Where it cannot be started, or the descriptors cannot be
// closed, the program ends as before. Not under the sanitizers, whose
// runtimes follow every thread of the process.
#include "memory_keeper.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace console {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool KEEPER = false;
#else
constexpr bool KEEPER = true;
#endif

alignas(64) char keeper_stack[1 << 16];
int reader = -1;

int keeper(void*) {
  const auto r = static_cast<unsigned>(reader);
  if ((r > 0 && syscall(SYS_close_range, 0U, r - 1, 0U) != 0) || syscall(SYS_close_range, r + 1, ~0U, 0U) != 0)
    return 0;
  // (The system call itself: the C library's read would mark the thread
  // it takes for the program's as a cancellation point.)
  // (No signal interrupts the wait, nor runs a handler of the program's.)
  sigset_t all;
  sigfillset(&all);
  syscall(SYS_rt_sigprocmask, SIG_BLOCK, &all, nullptr, sizeof(unsigned long));
  char c;
  while (syscall(SYS_read, reader, &c, 1) > 0) {
  }
  return 0;
}

}  // namespace

void leave_memory_to_keeper() {
  int pipe_ends[2];
  if (!KEEPER || pipe2(pipe_ends, O_CLOEXEC) != 0) return;
  reader = pipe_ends[0];
  if (clone(keeper, keeper_stack + sizeof keeper_stack, CLONE_VM | SIGCHLD, nullptr) < 0) close(pipe_ends[1]);
  close(pipe_ends[0]);
}

}  // namespace console
