#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/params.h"
#include "support/recording_host.h"

namespace {

// When the host closes while a command asks for more, the command ends and
// the command loop returns, instead of asking again for ever; the loop can be
// entered again afterwards.
TEST(HostClose, DialoguesEndAndTheLoopReturns) {
  const std::vector<std::string> lines[] = {
      {"SET"}, {"SET 0"}, {"SET ITRLIM"}, {"SET ITRLIM abc"}, {"SET XSOLVR"}, {"SET XSOLVR 2"},
      {"APISET 5"}, {"APISET 0"}, {"APISET 5 X"}, {"APISET 5 INT"}, {"APISET 5 INT 2.5"}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.front());
    tvtest::Engine e;
    e.run(l);
    EXPECT_EQ(e.env().host.host_quit, 1);
    e.run({"SET ITRLIM 5"});
    EXPECT_EQ(tv::icell(e.env(), tv::prm::ITRLIM), 5);
  }
}

}  // namespace
