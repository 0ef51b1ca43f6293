// The model-text, name, block, range and diversion exports driven through the
// C interface only, as a host drives them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "small_host.h"

namespace {

using smallhost::Engine;
using smallhost::host;

// readlink adds no NUL, so the string is built from the returned length. Starting from the
// executable's own path makes the result independent of the current folder.
std::string program_dir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path();
}

// The whole text read back line by line with a running position.
std::string read_back(Engine& e, int32_t lines) {
  // Each GTLINE call gets the same buffer and position. The engine moves the position on past the
  // line it added, so at the end it is the length of the whole text, and a line that does not
  // exist leaves it where it was.
  std::string buffer(4096, '\0');
  int32_t position = 0;
  for (int32_t n = 1; n <= lines; ++n)
    GTLINE(e.ws(), e.env(), &n, &position, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.substr(0, static_cast<std::size_t>(position));
}

TEST(ModelTextExports, CrLfTextLoadsAndReadsBack) {
  Engine e;
  const std::string text = "MODEL:\r\nMAX = 2*X + 3*Y;\r\n\tX + Y < 4;\r\nEND";
  // The desktop program passes its editor text NUL-terminated in a larger buffer.
  std::string buffer = text;
  // The padding makes the buffer size differ from the text length. Only count tells the engine
  // where the text ends.
  buffer.resize(text.size() + 6400, '\0');
  const int32_t count = static_cast<int32_t>(text.size());
  LOADMODEL(e.ws(), e.env(), buffer.data(), static_cast<int>(buffer.size()), &count);
  // Two things change on the way through: the tab before X comes back as a space, and the last
  // line gains a line break although the input had none after END.
  EXPECT_EQ(read_back(e, 4), "MODEL:\r\nMAX = 2*X + 3*Y;\r\n X + Y < 4;\r\nEND\r\n");
  EXPECT_EQ(read_back(e, 5), read_back(e, 4)) << "a line beyond the count adds nothing";
  // Loaded again from what was read back, the text stays the same.
  const std::string again = read_back(e, 4);
  const int32_t n = static_cast<int32_t>(again.size());
  LOADMODEL(e.ws(), e.env(), again.c_str(), n + 1, &n);
  // Five lines are asked of a four-line model, so a line added by the second load would show up
  // here.
  EXPECT_EQ(read_back(e, 5), again);
}

TEST(ModelTextExports, NamesAndBlocksWithoutACompiledModel) {
  Engine e;
  char name[64] = "untouched";
  int32_t length = -1, index = 1;
  GTSCLR(e.ws(), e.env(), &index, name, 64, &length);
  EXPECT_EQ(length, 0);
  GTROWN(e.ws(), e.env(), &index, name, 64, &length);
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(name, "untouched");
  // The same name buffer serves all three queries. As it still holds its first text, the length of
  // 0 is the only sign that there is no name.
  EXPECT_EQ(GETTITLE(e.ws(), e.env(), name, 64), 0);
  EXPECT_EQ(GETSCALARCLASS(e.ws(), e.env(), "X", 1), -1);

  const int32_t type = 2;
  int64_t size = 10, address = -1;
  int32_t id = 0, err = -1;
  SETBLK(&type, &size, e.ws(), e.env(), &id, &err);
  ASSERT_EQ(err, 0);
  GETBLKADDR(e.ws(), e.env(), &id, &address);
  // GETBLKADDR gives a byte address as an integer. It is read as a word pointer to compare it with
  // the workspace, whose 4000000 requested bytes make 1000000 words of 4 bytes.
  const auto* word = reinterpret_cast<const int32_t*>(address);
  EXPECT_GE(word, e.ws());
  EXPECT_LT(word, e.ws() + 1000000);
  // address still holds the valid block from above, so the 0 shows that an unknown id overwrites
  // it.
  const int32_t bogus = 77777;
  GETBLKADDR(e.ws(), e.env(), &bogus, &address);
  EXPECT_EQ(address, 0);
  int64_t hh = 0;
  int32_t n1 = -1, n2 = -1;
  EXPECT_EQ(GETPTRNAMES(&hh, nullptr, nullptr, nullptr, &n1, &n2), 1);
  EXPECT_EQ(n1 + n2, 0);
}

TEST(ModelTextExports, RangeRefusesWithoutAModel) {
  Engine e;
  // The output belongs to the one host of the process, so text left by an earlier engine has to go
  // before the search.
  host().output.clear();
  DORANGE(e.ws(), e.env());
  EXPECT_NE(host().output.find("There is no current model."), std::string::npos) << host().output;
  const std::string text = "MAX = X;";
  const int32_t count = 8;
  LOADMODEL(e.ws(), e.env(), text.c_str(), 9, &count);
  // Without this the refusal of the first DORANGE would still be found, and the check that it is
  // gone would fail.
  host().output.clear();
  DORANGE(e.ws(), e.env());
  EXPECT_EQ(host().output.find("There is no current model."), std::string::npos) << host().output;
  // Message 88: no solution yet (its catalogue text may still be missing).
  const std::string& out = host().output;
  EXPECT_TRUE(out.find("Solution is currently undefined.") != std::string::npos ||
              out.find("MESSAGE 88 ") != std::string::npos)
      << out;
}

TEST(ModelTextExports, HostOutputFile) {
  Engine e;
  char tmpl[] = "/tmp/tarvo-exports-XXXXXX";
  // mkdtemp replaces the X characters in place, which is why the template is a writable array and
  // not a pointer to a literal.
  const std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/host.log";
  std::filesystem::remove(path);
  int32_t status = -1;
  DVRTOUT(e.env(), path.c_str(), static_cast<int>(path.size()), &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  // The second request names the same file and is still refused: one diversion at a time, whatever
  // the path.
  DVRTOUT(e.env(), path.c_str(), static_cast<int>(path.size()), &status);
  EXPECT_EQ(status, 1) << "a host output file is already in force";
  RVRTOUT(e.env());
  RVRTOUT(e.env());  // a second revert changes nothing
  // Success here shows that the revert really ended the first diversion and that the extra revert
  // did no harm to the next one.
  DVRTOUT(e.env(), path.c_str(), static_cast<int>(path.size()), &status);
  EXPECT_EQ(status, 0);
  RVRTOUT(e.env());
  // A name longer than the 512 characters the engine keeps is refused, not cut.
  const std::string long_path = dir + "/" + std::string(600, 'n');
  DVRTOUT(e.env(), long_path.c_str(), static_cast<int>(long_path.size()), &status);
  EXPECT_EQ(status, 1);
  const std::string missing = dir + "/no/such/folder/host.log";
  DVRTOUT(e.env(), missing.c_str(), static_cast<int>(missing.size()), &status);
  EXPECT_EQ(status, 1);
  std::filesystem::remove_all(dir);
}

TEST(ModelTextExports, FreeLibraryUnloadsTheUserLibrary) {
  const std::string path = program_dir() + "/MYUSER.DLL";
  ASSERT_TRUE(std::filesystem::exists(path)) << "built beside the test program";
  // RTLD_NOLOAD gives a handle only if the library is already resident, but that handle counts as
  // a reference and has to be closed. An earlier holder would keep the library loaded and make the
  // last check meaningless.
  if (void* earlier = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(earlier);
    GTEST_SKIP() << "other engines of this process hold the library; ctest runs each test alone";
  }
  {
    Engine e;  // INIT loads the library
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr);
    // This drops the probe's own reference. If it stayed, the library would remain resident after
    // FREELIBRARY and the last check would fail.
    dlclose(h);
    FREELIBRARY(e.env());
    FREELIBRARY(e.env());  // once loaded, freed once
  }
  EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace

namespace {

// A host solves the model it loaded and asks for the summary and the report.
TEST(SolveExports, ALoadedModelSolvesAndReports) {
  Engine e;
  const std::string text = "MODEL:\r\nMAX = 3*X + 2*Y;\r\n[CAP] X + Y <= 4;\r\nX <= 3;\r\nEND";
  const int32_t count = static_cast<int32_t>(text.size());
  LOADMODEL(e.ws(), e.env(), text.c_str(), count + 1, &count);
  host().output.clear();
  const int32_t mode = 0, none = 0, flags = -1;
  EXPECT_EQ(SOLVER(e.ws(), e.env(), &mode, &none, nullptr, &none, &none, " ", 1, &flags), -1);
  EXPECT_NE(host().output.find("Global optimal solution found."), std::string::npos) << host().output;
  // X earns more and goes to its bound 3, the CAP row leaves Y = 1, and the objective is 3*3 + 2*1
  // = 11.
  EXPECT_NE(host().output.find("11.00000"), std::string::npos);
  int32_t usable = 0;
  TSTOPT(e.ws(), e.env(), &usable);
  EXPECT_EQ(usable, -1);
  host().output.clear();
  const int32_t all = 1, warnings = 0, caption_length = 0, pattern_length = 3;
  OUTSOL(e.ws(), e.env(), &all, " ", 1, &caption_length, "CAP", 1, &pattern_length, &warnings, &none);
  // CAP is tight, 3 + 1 = 4, so its slack is 0. Raising 4 to 5 would let Y grow by one, worth 2 in
  // the objective, which is the dual price.
  EXPECT_NE(host().output.find("CAP        0.000000            2.000000"), std::string::npos) << host().output;
  // The pattern CAP with its length of 3 limits the report to that row, so no line for X may
  // appear.
  EXPECT_EQ(host().output.find(" X "), std::string::npos);
}

}  // namespace
