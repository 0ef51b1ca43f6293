#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/diversion.h"
#include "kernel/params.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

// The messages shown since the last check, by the host's error dialog.
int shown(int number) { return tvtest::host().count("EBOX " + std::to_string(number)); }

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

constexpr const char* MEM_LINE = "Total generator memory";

TEST(Divert, LevelByLevel) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string a = dir.path() + "/a.txt", b = dir.path() + "/b.txt";
  const std::string out = e.run({"DIV " + a, "MEM", "DIV " + b, "MEM", "RVRT", "MEM", "TRACE 1", "REV", "MEM"});
  EXPECT_EQ(occurrences(dir.read("a.txt"), MEM_LINE), 2);
  EXPECT_EQ(occurrences(dir.read("b.txt"), MEM_LINE), 1);
  EXPECT_EQ(occurrences(out, MEM_LINE), 1) << "only the report after the last revert";
  EXPECT_NE(out.find("New value:       1"), std::string::npos) << "screen lines still reach the host";
  EXPECT_EQ(e.env().io.divert_depth, 0);
  e.run({"RVRT", "MEM"});  // with no level open nothing changes
  EXPECT_EQ(e.env().io.output_unit, 0);
}

TEST(Divert, StackLimit) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  std::vector<std::string> lines;
  for (int k = 1; k <= 11; ++k) lines.push_back("DIV " + dir.path() + "/d" + std::to_string(k));
  tvtest::host().calls.clear();
  e.run(lines);
  EXPECT_EQ(shown(138), 1);
  EXPECT_EQ(e.env().io.divert_depth, 10);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/d11"));
  const std::int64_t unit = e.env().io.output_unit;
  EXPECT_EQ(tv::DODIVE(e.ws(), e.env(), dir.path() + "/d12", "wt"), tv::DIVERT_STACK_FULL);
  EXPECT_EQ(e.env().io.output_unit, unit);
  for (int k = 0; k < 10; ++k) tv::DORVRT(e.env());
  EXPECT_EQ(e.env().io.output_unit, 0);
}

TEST(Divert, DivertedMessageCarriesItsHeader) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  tv::icell(e.env(), tv::prm::ERRDLG) = 1;  // the host shows the number in its dialog
  tvtest::host().calls.clear();
  const std::string out = e.run({"DIV " + dir.path() + "/m.txt", "GENL", "RVRT"});
  const std::string file = dir.read("m.txt");
  EXPECT_NE(file.find(" [Error Code:   61]"), std::string::npos) << file;
  EXPECT_NE(file.find("  Command disregarded."), std::string::npos);
  EXPECT_EQ(out.find("[Error Code:"), std::string::npos) << "no header on the console";
  EXPECT_NE(out.find("  Command disregarded."), std::string::npos);
  EXPECT_EQ(tvtest::host().count("EBOX"), 1);
  EXPECT_EQ(tvtest::host().count("RECORD"), 2);
}

TEST(Divert, FilesThatCannotBeHad) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  tvtest::host().calls.clear();
  e.run({"DIV " + dir.path() + "/no/such/dir/f.txt"});
  EXPECT_EQ(shown(7), 1);
  EXPECT_EQ(shown(139), 1);
  EXPECT_EQ(e.env().io.divert_depth, 0);
  e.run({"DIV", ""});
  EXPECT_EQ(shown(139), 2);
  EXPECT_EQ(e.env().text.msg_text1.trimmed(), "") << "no stale name in the message";
  // A name cut by an overlong command line is refused, never opened as cut:
  // its start would name a file in an existing folder.
  const std::string folder = dir.path() + "/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/" +
                             std::string(200, 'f');
  std::filesystem::create_directories(folder);
  const std::string long_name = folder + "/" + std::string(300, 'h');
  e.run({"DIV " + long_name});
  EXPECT_EQ(shown(139), 3);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(tv::DODIVE(e.ws(), e.env(), long_name, "wt"), tv::DIVERT_NO_FILE);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
