#include <gtest/gtest.h>

#include "kernel/link_library.h"

namespace {

// A link library is looked for beside the program (the engine's objects are
// linked into the test program here), opened on the first lookup, and a
// missing one is missing for good: nothing is opened along a search path.
TEST(LinkLibrary, OpensOnTheFirstLookupFromTheProgramsFolder) {
  tv::LinkLibrary workbook("libtarvxl64_5.so");
  EXPECT_FALSE(workbook.opened());
  EXPECT_NE(workbook.function("XLXINIT"), nullptr);
  EXPECT_TRUE(workbook.opened());
  EXPECT_EQ(workbook.function("NO_SUCH_FUNCTION"), nullptr);
  EXPECT_TRUE(workbook.opened());

  tv::LinkLibrary missing("libtarvo_no_such_link.so");
  EXPECT_EQ(missing.function("XLXINIT"), nullptr);
  EXPECT_FALSE(missing.opened());
  EXPECT_EQ(missing.function("XLXINIT"), nullptr);

  // A library only on the system's search path is not beside the program.
  tv::LinkLibrary system("libc.so.6");
  EXPECT_EQ(system.function("malloc"), nullptr);
}

}  // namespace
