#include <gtest/gtest.h>

#include "support/recording_host.h"

TEST(CommandLoop, Quit) {
  tvtest::Engine e;
  std::string out = e.run({"QUIT"});
  EXPECT_EQ(out, ": ");
}
