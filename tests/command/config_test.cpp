/*
 * Checks how configuration files are found, read, written and located, in a folder made for each
 * test. READ_CONFIG_FILE applies one file, GETCONFIG searches several places and keeps a location
 * in the environment, and PUTCONFIG writes back to that location or picks one if none is kept.
 * Values are written by one engine and read by another, so they can only travel through the file.
 * The search also depends on two environment variables, which belong to the process and not to an
 * engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale.h>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "command/config.h"
#include "exports/startup.h"
#include "kernel/params.h"
#include "support/recording_host.h"

namespace {

namespace fs = std::filesystem;
namespace prm = tv::prm;

// A fresh folder for one test, removed afterwards; the search's environment
// variables are unset.
class ConfigTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep simultaneous runs out of each other's folders. The
  // variables have to be cleared here because tests set them and TearDown does not unset them.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarvo-config-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "start");
    ::unsetenv("TARVO64_15_CNF_FILE");
    ::unsetenv("TARVO64_15_HOME");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& rel) const { return (dir_ / rel).string(); }
  void write(const std::string& rel, const std::string& text) const {
    std::ofstream(path(rel), std::ios::binary) << text;
  }
  std::string read(const std::string& rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // GETCONFIG with the test's start-up and working folders.
  void get(tvtest::Engine& e, std::int32_t& found, std::int32_t& status) const {
    tv::GETCONFIG(e.env(), path("start"), path("work"), found, status);
  }

  fs::path dir_;
};

constexpr const char* HEADER = "! TARVO Custom Configuration Data:\n";

// One file text with the status expected from reading it: 0 when no line was refused, 1 when at
// least one was. The check then looks at the cells of the engine that read it.
struct ReadCase {
  const char* what;
  std::string text;
  int status;
  std::function<void(TVKTYPE&)> check;
};

TEST_F(ConfigTest, ReadsLinesByTheirKeyword) {
  // A bad line costs only itself: its parameter keeps the old value and the lines after it still
  // apply. A keyword in lower case is no error at all; the line is passed over and the status
  // stays 0.
  const ReadCase cases[] = {
      {"header only", HEADER, 0,
       [](TVKTYPE& env) {
         for (int p = 1; p <= tv::PARAM_COUNT; ++p) EXPECT_EQ(tv::PARAM_MARK(env, p), ' ') << p;
       }},
      {"keyword in lower case", "itrlim=  5\n", 0, [](TVKTYPE& env) { EXPECT_EQ(tv::icell(env, prm::ITRLIM), 0); }},
      {"no value: a bad line, and the next line still applies", "ITRLIM=\nTIMLIM=  60\n", 1,
       [](TVKTYPE& env) {
         EXPECT_EQ(tv::icell(env, prm::ITRLIM), 0);
         EXPECT_EQ(tv::icell(env, prm::TIMLIM), 60);
       }},
      {"letters for a number", "ITRLIM=  abc\nTIMLIM=  60\n", 1,
       [](TVKTYPE& env) { EXPECT_EQ(tv::icell(env, prm::TIMLIM), 60); }},
      {"a real for an integer", "ITRLIM=  5.5\n", 1, [](TVKTYPE& env) { EXPECT_EQ(tv::icell(env, prm::ITRLIM), 0); }},
      {"out of range", "LINLEN=  10\nTIMLIM=  60\n", 1,
       [](TVKTYPE& env) {
         // 85 is the value LINLEN had before the file was read; the refused 10 is neither stored
         // nor moved to the nearest bound.
         EXPECT_EQ(tv::icell(env, prm::LINLEN), 85);
         EXPECT_EQ(tv::icell(env, prm::TIMLIM), 60);
         EXPECT_EQ(env.host.last_message_number, 129);
       }},
      {"hurdle", "HURDLE=   12.500000    \n", 0,
       [](TVKTYPE& env) {
         EXPECT_EQ(tv::icell(env, prm::HURDLE), 1);
         EXPECT_EQ(tv::dcell(env, prm::HURDLE), 12.5);
       }},
      {"solver without its name", "XSOLVR=  3\n", 0,
       [](TVKTYPE& env) {
         EXPECT_EQ(tv::icell(env, prm::XSOLVR), 3);
         EXPECT_EQ(env.params.xsolvr_module.c[0], '\0');
       }},
      {"solver with a quoted name", "XSOLVR=  3 'my dir/it''s.so'\n", 0,
       [](TVKTYPE& env) { EXPECT_EQ(env.params.xsolvr_module.trimmed(), "my dir/it's.so"); }},
      {"exponents of three digits, with and without their letter",
       "INFTOL= 0.10000000E-149\nFNFTOL=  0.1+100\nLNDLTA=  2.5D-3\n", 0,
       [](TVKTYPE& env) {
         // The mantissa starts with 0., so the stored power is one lower than the written one:
         // 0.1E-149 is 1e-150, and 0.1+100, an exponent without its letter, is 1e99.
         EXPECT_EQ(tv::dcell(env, prm::INFTOL), 1e-150);
         EXPECT_EQ(tv::dcell(env, prm::FNFTOL), 1e99);
         EXPECT_EQ(tv::dcell(env, prm::LNDLTA), 2.5e-3);
       }},
      {"line ends CR LF, no value before a comma", "ITRLIM=  7\r\nTIMLIM=  ,\r\n", 1,
       [](TVKTYPE& env) {
         EXPECT_EQ(tv::icell(env, prm::ITRLIM), 7);
         EXPECT_EQ(tv::icell(env, prm::TIMLIM), 0);
       }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::Engine e;
    // A name left from earlier lets the case "solver without its name" prove that XSOLVR clears
    // the module, and not merely that it was empty from the start.
    e.env().params.xsolvr_module.set("old.so");
    write("work/TARVO.CNF", c.text);
    // Neither value is one the reader should return here, so a result that was never assigned
    // shows up as a failure.
    std::int32_t found = 0, status = -5;
    tv::READ_CONFIG_FILE(e.env(), path("work/TARVO.CNF"), found, status);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(status, c.status);
    c.check(e.env());
  }
}

TEST_F(ConfigTest, SearchOrderAndKeptLocation) {
  tvtest::Engine e;
  std::int32_t found = -1, status = -1;
  get(e, found, status);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tv::config_location(e.env()), "");

  // A file named by the variable that holds an error does not end the search:
  // the working folder's file is read on top of it and becomes the location.
  write("named.cnf", "ITRLIM=  x\nTIMLIM=  60\n");
  // Each file sets a different parameter, so the cells tell which files were read: ITRSLW 9 stands
  // for the working folder, and MAXCTP still at 100 shows that the start-up folder was not
  // reached.
  write("work/TARVO.CNF", "ITRSLW=  9\n");
  write("start/TARVO.CNF", "MAXCTP=  9\n");
  ::setenv("TARVO64_15_CNF_FILE", path("named.cnf").c_str(), 1);
  tvtest::Engine e2;
  get(e2, found, status);
  EXPECT_EQ(found, 1);
  // The status is that of the last file read, so the error in named.cnf no longer shows, though
  // its good line for TIMLIM has been applied.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tv::icell(e2.env(), prm::TIMLIM), 60);
  EXPECT_EQ(tv::icell(e2.env(), prm::ITRSLW), 9);
  EXPECT_EQ(tv::icell(e2.env(), prm::MAXCTP), 100);
  EXPECT_EQ(tv::config_location(e2.env()), path("work/TARVO.CNF"));

  // The home folder comes before the working folder.
  ::unsetenv("TARVO64_15_CNF_FILE");
  fs::create_directories(path("home"));
  write("home/TARVO.CNF", "STRONG=  3\n");
  ::setenv("TARVO64_15_HOME", path("home").c_str(), 1);
  tvtest::Engine e3;
  get(e3, found, status);
  EXPECT_EQ(tv::icell(e3.env(), prm::STRONG), 3);
  // 5 is the value without a file: the search ended at the home folder, and the working folder's
  // ITRSLW of 9 was not read.
  EXPECT_EQ(tv::icell(e3.env(), prm::ITRSLW), 5);
  EXPECT_EQ(tv::config_location(e3.env()), path("home/TARVO.CNF"));

  // The location as the host gets it.
  char buffer[800];
  tv::GETCFGLOC(e3.env(), buffer, 800);
  EXPECT_STREQ(buffer, path("home/TARVO.CNF").c_str());
  // The first engine found no file. Its empty location reaches the host as a single blank, not as
  // an empty string.
  tv::GETCFGLOC(e.env(), buffer, 800);
  EXPECT_STREQ(buffer, " ");
}

TEST_F(ConfigTest, WritesOnlyWhatDiffersFromTheDefaults) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  // With all parameters at their defaults the file consists of the header alone.
  ASSERT_TRUE(tv::WRITE_CONFIG_FILE(env, true, path("work/a.cnf")));
  EXPECT_EQ(read("work/a.cnf"), HEADER);

  tv::SET_PARAM_BY_NAME(e.ws(), env, "ILFTOL", 0, 1e-5);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "INFTOL", 0, 1e-150);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "ITRLIM", 5000, 0);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "HURDLE", 1, -3.5);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "RCTLIM", 0, 100000.0);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "XSOLVR", 2, 0);
  env.params.xsolvr_module.set("/opt/a b.so");
  ASSERT_TRUE(tv::WRITE_CONFIG_FILE(env, true, path("work/b.cnf")));
  // Real values fill 16 columns after the equals sign. An exponent of three digits takes one of
  // the leading blanks, and a value without an exponent ends in four blanks in its place. Integers
  // are written without padding after them.
  EXPECT_EQ(read("work/b.cnf"), std::string(HEADER) +
                                    "ILFTOL=  0.10000000E-04\n"
                                    "INFTOL= 0.10000000E-149\n"
                                    "ITRLIM=  5000\n"
                                    "HURDLE=  -3.5000000    \n"
                                    "RCTLIM=   100000.00    \n"
                                    "XSOLVR=  2 '/opt/a b.so'\n");
  // What is written reads back.
  tvtest::Engine back;
  std::int32_t found = 0, status = 0;
  tv::READ_CONFIG_FILE(back.env(), path("work/b.cnf"), found, status);
  EXPECT_EQ(status, 0);
  // The loop covers all parameters, not just those set above, so it also shows that leaving a
  // default out of the file loses nothing. Exact comparison works because the values chosen need
  // no more than the eight digits written.
  for (int p = 1; p <= tv::PARAM_COUNT; ++p) {
    EXPECT_EQ(back.env().params.ivalue[p], env.params.ivalue[p]) << p;
    EXPECT_EQ(back.env().params.dvalue[p], env.params.dvalue[p]) << p;
  }
  EXPECT_EQ(back.env().params.xsolvr_module.trimmed(), "/opt/a b.so");

  // Without create, only a file that exists is written.
  EXPECT_FALSE(tv::WRITE_CONFIG_FILE(env, false, path("work/c.cnf")));
  EXPECT_FALSE(fs::exists(path("work/c.cnf")));
}

TEST_F(ConfigTest, PutWritesWhereTheFileWasRead) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  std::int32_t found = 0, status = 0;
  // This file has no header line, yet the saved one has: PUTCONFIG writes the file anew and does
  // not add to the old text.
  write("start/TARVO.CNF", "ITRLIM=  5\n");
  get(e, found, status);
  tv::icell(env, prm::TIMLIM) = 30;  // a cell changed directly is saved too
  tv::PUTCONFIG(env, path("start"), path("work"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read("start/TARVO.CNF"), std::string(HEADER) + "ITRLIM=  5\nTIMLIM=  30\n");
  EXPECT_FALSE(fs::exists(path("work/TARVO.CNF")));

  // No location yet: the first place that takes the file; a variable naming
  // a folder that does not exist is passed over.
  tvtest::Engine e2;
  ::setenv("TARVO64_15_CNF_FILE", path("missing/x.cnf").c_str(), 1);
  tv::PUTCONFIG(e2.env(), path("start"), path("work"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tv::config_location(e2.env()), path("work/TARVO.CNF"));

  // A kept location that cannot be written: status -1, the location stays.
  tvtest::Engine e3;
  fs::create_directories(path("gone"));
  write("gone/TARVO.CNF", HEADER);
  ::unsetenv("TARVO64_15_CNF_FILE");
  tv::GETCONFIG(e3.env(), path("gone"), path("gone"), found, status);
  // The folder goes away after the location was kept, so the write has to fail. PUTCONFIG must
  // report that and not move on to another place.
  fs::remove_all(path("gone"));
  tv::PUTCONFIG(e3.env(), path("gone"), path("gone"), status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tv::config_location(e3.env()), path("gone/TARVO.CNF"));

  // No place at all: status -1 and no location.
  tvtest::Engine e4;
  // Both variables are unset by now and neither folder exists, so every candidate fails.
  tv::PUTCONFIG(e4.env(), path("none1"), path("none2"), status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tv::config_location(e4.env()), "");
}

// A host whose locale writes decimal commas still gets files with points.
TEST_F(ConfigTest, NumbersInTheCLocale) {
#if defined(__SANITIZE_ADDRESS__)
  // The C library keeps what it read of a locale for the life of the process.
  __lsan::ScopedDisabler keep_locale_data;
#endif
  locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (comma == static_cast<locale_t>(0)) {
    // Systems without this locale get it compiled into the test's own folder, and LOCPATH lets the
    // second newlocale find it there. If that fails too, the test is skipped.
    const std::string loc = path("locales");
    fs::create_directories(loc);
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + loc + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      ::setenv("LOCPATH", loc.c_str(), 1);
      comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    }
  }
  if (comma == static_cast<locale_t>(0)) GTEST_SKIP() << "no locale with a decimal comma";
  // uselocale changes the calling thread only, so the rest of the process keeps its locale.
  const locale_t saved = uselocale(comma);
  char probe[16];
  // Proves that the comma is really in force; without this the checks below could pass under a
  // locale that writes points.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");
  tvtest::Engine e;
  tv::SET_PARAM_BY_NAME(e.ws(), e.env(), "ILFTOL", 0, 2.5e-5);
  tv::SET_PARAM_BY_NAME(e.ws(), e.env(), "RCTLIM", 0, 0.5);
  ASSERT_TRUE(tv::WRITE_CONFIG_FILE(e.env(), true, path("work/TARVO.CNF")));
  tvtest::Engine back;
  std::int32_t found = 0, status = 0;
  tv::READ_CONFIG_FILE(back.env(), path("work/TARVO.CNF"), found, status);
  // The old locale has to be back in use before the other is freed, since a locale still in use
  // must not be freed. Both writing and reading have been done under the comma by then.
  uselocale(saved);
  freelocale(comma);
  EXPECT_EQ(read("work/TARVO.CNF"), std::string(HEADER) + "ILFTOL=  0.25000000E-04\nRCTLIM=  0.50000000    \n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tv::dcell(back.env(), prm::ILFTOL), 2.5e-5);
  EXPECT_EQ(tv::dcell(back.env(), prm::RCTLIM), 0.5);
}

}  // namespace

namespace {

// The console entry reads TARVO.CNF from the folder it runs in; a bad line
// gives its messages and start-up goes on.
TEST_F(ConfigTest, ConsoleStartReadsTheFile) {
  // ITRLIM is valid and LINLEN is out of range, so one start shows both the messages and a value
  // that was kept.
  write("work/TARVO.CNF", std::string(HEADER) + "ITRLIM=  250\nLINLEN=  5\n");
  const fs::path cwd = fs::current_path();
  // The console entry is given no folder, so the working folder of the process has to be changed
  // for it and put back before TearDown removes the directory.
  fs::current_path(path("work"));
  TVKTYPE* env = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
  tv::INIT(*env);
  tvtest::host().reset();
  // SET ITRLIM shows the current value and asks for a new one; the empty line answers that
  // question without changing the 250 read from the file.
  tvtest::host().input = {"SET ITRLIM", ""};
  std::int64_t hh = 0;
  tv::TARVO(*env, &hh);
  fs::current_path(cwd);
  const std::string out = tvtest::host().output;
  std::free(env);
  EXPECT_NE(out.find("  The parameter value is not valid."), std::string::npos);
  EXPECT_NE(out.find("   One or more errors occurred while reading configuration file."), std::string::npos);
  EXPECT_NE(out.find(" Current value for parameter ITRLIM is: 250"), std::string::npos);
}

}  // namespace
