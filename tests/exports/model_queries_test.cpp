// The model listing and the name queries through the C interface only.
#include <gtest/gtest.h>

#include <string>

#include "small_host.h"

namespace {

using smallhost::Engine;
using smallhost::host;

TEST(ModelQueryExports, TextListingAndNames) {
  Engine e;
  const std::string text = "MODEL:\r\nMAX = X;\r\nEND";
  const int32_t count = static_cast<int32_t>(text.size());
  LOADMODEL(e.ws(), e.env(), text.c_str(), count + 1, &count);

  int32_t size = 0;
  GETMODELSIZE(e.ws(), e.env(), &size);
  // The 17 counts the characters of the three lines without their breaks, 6 + 8 + 3, so the size
  // is 39. That is more than the 23 characters and the NUL that the text read back below takes.
  EXPECT_EQ(size, 3 + 2 * (17 + 1));
  std::string buffer(static_cast<std::size_t>(size), '#');
  GETMODEL(e.ws(), e.env(), buffer.data(), size);
  EXPECT_STREQ(buffer.c_str(), "MODEL:\r\nMAX = X;\r\nEND\r\n");
  std::string small(8, '#');
  // The engine is told of 4 bytes although 8 exist: three characters and a NUL fit, and the last
  // four marks show that nothing is written beyond.
  GETMODEL(e.ws(), e.env(), small.data(), 4);
  EXPECT_EQ(small, std::string("MOD\0####", 8));

  host().output.clear();
  const int32_t first = 2, last = 9, zero = 0, yes = -1;
  LOOK2(e.ws(), e.env(), &first, &last, &zero, " ", 1, &zero, &zero, &yes, &zero);
  EXPECT_EQ(host().output, "2]MAX = X;\n3]END\n");

  char name[66] = "untouched";
  int32_t length = -1;
  const int32_t one = 1;
  GETSETNAME(e.ws(), e.env(), &one, name, 66, &length);
  EXPECT_EQ(length, 0);
  GTATTR(e.ws(), e.env(), &one, name, 66, &length);
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(name, "untouched");
  EXPECT_EQ(SECRETINPUT(e.env()), 0);
}

}  // namespace
