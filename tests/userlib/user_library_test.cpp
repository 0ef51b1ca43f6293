// Built three times: beside a MYUSER.DLL with its export, beside one without
// it, and where there is none (USER_LIBRARY_CASE 1, 2, 3).
#include <gtest/gtest.h>

#include "kernel/user_library.h"
#include "support/recording_host.h"

namespace {

constexpr const char* MISSING_EXPORT = "SIGBOXF TARVO was unable to locate exported function MYUSER in MYUSER.DLL.";

TEST(UserLibrary, LoadedAtStartUp) {
  tvtest::host().reset();
  tvtest::Engine e(10000);
  const tv::RunState& r = e.env().run;
#if USER_LIBRARY_CASE == 1
  ASSERT_NE(r.user_module, 0);
  ASSERT_NE(r.user_function, 0);
  double values[3] = {1.5, 2.0, 0.25}, result = 0;
  tv::CALL_MYUSER(r.user_function, 3, values, result);
  EXPECT_EQ(result, 303.75);
  EXPECT_EQ(tvtest::host().count("SIGBOXF"), 0);
  std::int64_t module = r.user_module;
  tv::FREE_USER_LIBRARY(module);
  EXPECT_EQ(module, 0);
#elif USER_LIBRARY_CASE == 2
  EXPECT_EQ(r.user_module, 0);
  EXPECT_EQ(r.user_function, 0) << "a library without the export is not used";
  ASSERT_EQ(tvtest::host().count("SIGBOXF"), 1);
  EXPECT_EQ(tvtest::host().calls[0], MISSING_EXPORT);
#else
  EXPECT_EQ(r.user_module, 0);
  EXPECT_EQ(r.user_function, 0);
  EXPECT_EQ(tvtest::host().count("SIGBOXF"), 0) << "no library: nothing to say";
#endif
}

}  // namespace
