// Files the engine writes over: every writer writes beside the file it
// replaces and renames over it once the file is whole. A write that fails
// (a full disk) reports message 195 and leaves the old file as it was, with
// no temporary file beside it; a write that succeeds keeps the old file's
// permissions, and a link stays a link to the file it named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/config.h"
#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

const std::string OLD = "OLD CONTENT\n";

// A model whose text, listing and files all run past the 1 KB the disk takes.
std::vector<std::string> model(const std::string& extra) {
  std::vector<std::string> lines = {
      "MODEL:", "SETS:", " S /1..300/: X;", "ENDSETS", "MAX = @SUM(S(I): I * X(I));", "@FOR(S(I): [LIM] X(I) <= I);"};
  for (int k = 0; k < 20; ++k) lines.push_back("! a comment that makes the model text longer than the disk takes;");
  if (!extra.empty()) lines.push_back(extra);
  lines.push_back("END");
  return lines;
}

std::size_t files_in(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator(folder)) ++n;
  return n;
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(ReplacedFiles, AFailedWriteLeavesTheOldFileAndAWholeOneReplacesIt) {
  struct Case {
    const char* writer;
    std::string model_line;  // with FILE for the file's path
    std::vector<std::string> commands;
  };
  const std::vector<Case> cases = {
      {"SAVE", "", {"SAVE FILE"}},
      {"SMPS", "", {"SMPS FILE"}},
      {"SMPI", "", {"SMPI FILE"}},
      {"DIV", "", {"DIV FILE", "LOOK ALL", "RVRT"}},
      {"@TEXT in a calculation section",
       "CALC: @TEXT('FILE') = @WRITEFOR(S(I): I, ' a value on a line of its own', @NEWLINE(1)); ENDCALC",
       {"GO"}},
      {"@TEXT after the solve", "DATA: @TEXT('FILE') = X; ENDDATA", {"GO"}},
  };
  for (const Case& c : cases) {
    tvtest::TempDir dir;
    const std::string file = dir.write("target.txt", OLD);
    chmod(file.c_str(), 0640);
    auto with_file = [&](std::string s) {
      for (std::size_t p = s.find("FILE"); p != std::string::npos; p = s.find("FILE", p + file.size()))
        s.replace(p, 4, file);
      return s;
    };
    std::vector<std::string> commands;
    for (const std::string& k : c.commands) commands.push_back(with_file(k));
    tvtest::Engine e;
    e.run(model(with_file(c.model_line)));
    tvtest::host().calls.clear();
    {
      const tvtest::FileSizeLimit full(1024);
      e.run(commands);
    }
    EXPECT_GE(tvtest::host().count("EBOX 195"), 1) << c.writer << "\n" << tvtest::host().output;
    EXPECT_EQ(dir.read("target.txt"), OLD) << c.writer;
    EXPECT_EQ(files_in(dir.path()), 1u) << c.writer << ": a temporary file was left";
    // With room on the disk the file is replaced, its permissions kept.
    tvtest::host().calls.clear();
    e.run(commands);
    EXPECT_EQ(tvtest::host().count("EBOX 195"), 0) << c.writer << "\n" << tvtest::host().output;
    EXPECT_GT(dir.read("target.txt").size(), 1024u) << c.writer;
    EXPECT_EQ(mode_of(file), 0640u) << c.writer;
    EXPECT_EQ(files_in(dir.path()), 1u) << c.writer;
  }
}

// The configuration file is rewritten the same way.
TEST(ReplacedFiles, TheConfigurationFileIsReplacedWhole) {
  tvtest::TempDir dir;
  const std::string file = dir.write("TARVO.CNF", OLD);
  tvtest::Engine e;
  {
    const tvtest::FileSizeLimit full(8);
    EXPECT_FALSE(tv::WRITE_CONFIG_FILE(e.env(), false, file));
  }
  EXPECT_EQ(dir.read("TARVO.CNF"), OLD);
  EXPECT_EQ(files_in(dir.path()), 1u);
  EXPECT_TRUE(tv::WRITE_CONFIG_FILE(e.env(), false, file));
  EXPECT_NE(dir.read("TARVO.CNF"), OLD);
}

// A link to the file: the file it names is replaced, the link stays. (A
// device is written in place: transcripts/divert_full.)
TEST(ReplacedFiles, ALinkStaysALink) {
  tvtest::TempDir dir;
  const std::string real = dir.write("real.txt", OLD);
  const std::string link = dir.path() + "/link.txt";
  fs::create_symlink(real, link);
  tvtest::Engine e;
  e.run(model(""));
  tvtest::host().calls.clear();
  e.run({"SAVE " + link});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(dir.read("real.txt"), OLD);
  EXPECT_EQ(files_in(dir.path()), 2u);
  EXPECT_EQ(tvtest::host().count("EBOX"), 0) << tvtest::host().output;
}

}  // namespace
