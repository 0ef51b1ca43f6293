#include <gtest/gtest.h>

TEST(Generation, Placeholder) { SUCCEED(); }
