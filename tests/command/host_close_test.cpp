#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/params.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

// When the host closes while a command asks for more, the command ends and
// the command loop returns, instead of asking again for ever; the loop can be
// entered again afterwards.
TEST(HostClose, DialoguesEndAndTheLoopReturns) {
  const std::vector<std::string> lines[] = {{"SET"},        {"SET 0"},        {"SET ITRLIM"},      {"SET ITRLIM abc"},
                                            {"SET XSOLVR"}, {"SET XSOLVR 2"}, {"APISET 5"},        {"APISET 0"},
                                            {"APISET 5 X"}, {"APISET 5 INT"}, {"APISET 5 INT 2.5"}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.front());
    tvtest::Engine e;
    e.run(l);
    EXPECT_EQ(e.env().host.host_quit, 1);
    e.run({"SET ITRLIM 5"});
    EXPECT_EQ(tv::icell(e.env(), tv::prm::ITRLIM), 5);
  }
}

// The QUIT of a host that closes while a command asks for its argument is no
// answer: no file named QUIT is opened or written, no setting changes.
TEST(HostClose, ItsQuitAnswersNoPrompt) {
  namespace fs = std::filesystem;
  tvtest::TempDir dir;
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path());
  dir.write("QUIT", "TRACE 4\n");
  const std::vector<std::string> lines[] = {{"TAKE"}, {"DIV"},   {"MODEL:", "MAX = X;", "END", "SAVE"},
                                            {"PAGE"}, {"WIDTH"}, {"TRACE"}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.back());
    tvtest::host().reset();
    tvtest::Engine e;
    tv::icell(e.env(), tv::prm::LENPAG) = 20;
    const std::string out = e.run(l);
    EXPECT_EQ(out.find("Unable to open file:\n    QUIT"), std::string::npos) << out;
    EXPECT_EQ(dir.read("QUIT"), "TRACE 4\n") << "the file named QUIT is left alone";
    EXPECT_EQ(e.env().trace_level, 0);
    EXPECT_EQ(tv::icell(e.env(), tv::prm::LENPAG), 20);
    EXPECT_EQ(tv::icell(e.env(), tv::prm::LINLEN), 85);
    EXPECT_EQ(e.env().io.divert_depth, 0);
  }
  fs::current_path(cwd);
}

}  // namespace
