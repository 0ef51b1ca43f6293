#include <gtest/gtest.h>

#include "kernel/memory.h"
#include "support/recording_host.h"

TEST(Memory, FreshWorkspace) {
  tvtest::Engine e(1000000);
  EXPECT_EQ(e.env().blocks.free, 1000000);
}
