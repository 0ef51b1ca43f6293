// Built three times: beside a MYUSER.DLL with its export, beside one without
// it, and where there is none (USER_LIBRARY_CASE 1, 2, 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

#if USER_LIBRARY_CASE != 2
namespace {

[[maybe_unused]] int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// @USER in a row reaches the user function while the solver library
// evaluates the row: with the library, its value at the solver's points;
// without one, the value the user gives when asked (once for the run). The
// global solver takes no user function.
TEST(UserLibrary, TheSolverEvaluatesUserFunctionsThroughIt) {
  tvtest::host().reset();
  tvtest::Engine e;
  const std::vector<std::string> model = {
      "MODEL:", "MIN = @USER(X, Y) + (X - 1)^2;", "X >= 0.5;", "Y >= 2;", "X <= 5;", "Y <= 7;", "END", "SET TERSEO 1",
      "GO"};
#if USER_LIBRARY_CASE == 1
  // 100 x 2 + X + Y + (X - 1)^2 is least at X = 0.5, Y = 2.
  const std::string out = e.run(model);
  EXPECT_NE(out.find("  Local optimal solution found."), std::string::npos) << out;
  EXPECT_NEAR(e.env().solver.objective, 202.75, 1e-6) << out;
  const std::string global = e.run({"SET GLOBAL 1", "GO"});
  EXPECT_NE(global.find("The model contains functions not supported by the global"), std::string::npos) << global;
#else
  std::vector<std::string> answered = model;
  answered.push_back("7");
  const std::string out = e.run(answered);
  EXPECT_EQ(count_of(out, "Please input a value for @USER to return for this run:"), 1) << out;
  EXPECT_NEAR(e.env().solver.objective, 7.0, 1e-6) << out;
#endif
}

}  // namespace
#endif
