// Run-time error records, stop checks, the time limit around a statement,
// the default @USER function and numerical integration.
#include <gtest/gtest.h>

#include <cmath>

#include "executor/exec_error.h"
#include "executor/integrate.h"
#include "executor/user_function.h"
#include "kernel/params.h"
#include "kernel/stop_check.h"
#include "kernel/time_limit.h"
#include "kernel/user_library.h"
#include "support/recording_host.h"

using namespace tv;

TEST(ErrorRecords, MergeOverwritesOnlyWhatTheRecordSets) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  // These values stand for an earlier error. Each one that the merge must keep is checked again
  // below.
  env.run_error.msg_int[2] = 9;
  env.run_error.msg_real[0] = 1.5;
  env.text.msg_text1.set("KEEP");
  env.text.msg_text2.set("OLD");
  EXEC_ERROR_RECORD r;
  CLEAR_EXEC_ERROR(r);
  MERGE_EXEC_ERROR(e.ws(), env, r);  // a cleared record changes nothing
  EXPECT_EQ(env.run_error.msg_int[2], 9);
  EXPECT_EQ(env.text.msg_text1.trimmed(), "KEEP");
  // Record entry code[k] belongs to msg_int[k + 1], so this 4 arrives in msg_int[1], while the
  // cleared code[1] leaves the 9 in msg_int[2] alone.
  r.code[0] = 4;
  // value[0] has its place in msg_real[0], but value[4] goes to run_error_value45[1].
  r.value[4] = 2.5;
  r.second_text.set("NEW");
  MERGE_EXEC_ERROR(e.ws(), env, r);
  EXPECT_EQ(env.run_error.msg_int[1], 4);
  EXPECT_EQ(env.run_error.msg_int[2], 9);
  EXPECT_EQ(env.run_error.msg_real[0], 1.5);
  EXPECT_EQ(env.executor.run_error_value45[1], 2.5);
  EXPECT_EQ(env.text.msg_text1.trimmed(), "KEEP");
  EXPECT_EQ(env.text.msg_text2.trimmed(), "NEW");
  EXEC_ERROR_RECORD back;
  LOAD_EXEC_ERROR(e.ws(), env, back);
  // Loading uses the same shift backwards: code[1] is read from msg_int[2].
  EXPECT_EQ(back.code[1], 9);
  STORE_EXEC_ERROR(env, r);  // every field, blanks included
  // Unlike the merge, the store also copies cleared fields: the zero in code[1] replaces the 9,
  // and the blank first text replaces KEEP.
  EXPECT_EQ(env.run_error.msg_int[2], 0);
  EXPECT_EQ(env.text.msg_text1.trimmed(), "");
}

TEST(ErrorRecords, CapturedListGrowsAndReadsBack) {
  tvtest::Engine e;
  ErrorList list;
  for (int k = 1; k <= 40; ++k) {
    ErrorEntry en;
    en.status = 5;
    en.code[3] = k;
    en.position = 100 + k;
    en.value[0] = -k;
    en.extra = 0.5 * k;
    // Capturing returns the new number of entries, which is also the number, counted from 1, that
    // fetches this entry later.
    ASSERT_EQ(CAPTURE_EXEC_ERROR(e.ws(), e.env(), list, en), k);
  }
  // Every field was derived from k, so entry 17 must read 117, -17 and 8.5; an entry lost or
  // shifted while the list grew would show here.
  const ErrorEntry got = FETCH_EXEC_ERROR(e.ws(), e.env(), list, 17);
  EXPECT_EQ(got.status, 5);
  EXPECT_EQ(got.code[3], 17);
  EXPECT_EQ(got.position, 117);
  EXPECT_EQ(got.value[0], -17.0);
  EXPECT_EQ(got.extra, 8.5);
  RELEASE_ERROR_LIST(e.env(), list);
  EXPECT_EQ(list.int_block, 0);
  EXPECT_EQ(list.count, 0);
}

TEST(TimeLimit, TightenedAroundAStatementAndRestored) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  env.clock.elapsed = 10.2;  // a stopped clock
  struct Case {
    std::int32_t limit, own, tightened;
  };
  // A limit of 0 means none. The statement's own 5 seconds count from the clock, so 10.2 + 5 gives
  // 15 in whole seconds; the smaller of the two limits holds, which leaves 12 in the last case.
  for (const Case c : {Case{0, 0, 0}, Case{0, 5, 15}, Case{100, 5, 15}, Case{12, 5, 12}}) {
    icell(env, prm::TIMLIM) = c.limit;
    env.executor.statement_time_limit = c.own;
    TIGHTEN_TIME_LIMIT(env);
    EXPECT_EQ(icell(env, prm::TIMLIM), c.tightened) << c.limit << " " << c.own;
    RESTORE_TIME_LIMIT(env);
    EXPECT_EQ(icell(env, prm::TIMLIM), c.limit);
  }
}

TEST(StopChecks, CodesStayOnceSet) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tvtest::host().reset();
  EXPECT_EQ(CHECK_STOP(env), STOP_NONE);
  EXPECT_EQ(tvtest::host().interrupt_polls, 1);
  env.clock.elapsed = 5.0;  // a stopped clock past the limit
  icell(env, prm::TIMLIM) = 1;
  EXPECT_EQ(CHECK_STOP(env), STOP_TIME_LIMIT);
  icell(env, prm::TIMLIM) = 0;
  tvtest::host().interrupt = true;
  EXPECT_EQ(CHECK_STOP(env), STOP_TIME_LIMIT);  // the host is not asked again
  // The first two checks each asked once, the second although the time limit decided it. The third
  // found a code already set and returned it without asking.
  EXPECT_EQ(tvtest::host().interrupt_polls, 2);
  // A code stays until someone clears it, so each new case has to start from STOP_NONE.
  env.host.stop_code = STOP_NONE;
  EXPECT_EQ(CHECK_STOP(env), STOP_INTERRUPT);
  EXPECT_EQ(SET_STOP_FROM_STATUS(env, 2017), STOP_INTERRUPT);  // keeps the interrupt
  env.host.stop_code = STOP_NONE;
  EXPECT_EQ(SET_STOP_FROM_STATUS(env, 0), STOP_NONE);
  // A status that stands for no stop, such as 0 or 1234, leaves the code as it is.
  EXPECT_EQ(SET_STOP_FROM_STATUS(env, 1234), STOP_NONE);
  EXPECT_EQ(SET_STOP_FROM_STATUS(env, 2016), STOP_SOLVER);
  env.host.stop_code = STOP_NONE;
  EXPECT_EQ(SET_STOP_FROM_STATUS(env, 2017), STOP_TIME_LIMIT);
  tvtest::host().reset();
}

TEST(StopChecks, TimeLimitOfTheRunClock) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  env.clock.elapsed = 7.9;  // a stopped clock
  icell(env, prm::TIMLIM) = 0;
  EXPECT_FALSE(TIMELIMIT_REACHED(env));
  icell(env, prm::TIMLIM) = 7;
  EXPECT_TRUE(TIMELIMIT_REACHED(env));
  // The clock stands at 7.9, so a limit of 7 is reached and one of 8 is not.
  icell(env, prm::TIMLIM) = 8;
  EXPECT_FALSE(TIMELIMIT_REACHED(env));
}

TEST(UserFunction, AsksOnceAndKeepsTheAnswer) {
  struct Case {
    std::string answer;
    std::int32_t terse;
    double value;
  };
  // An empty answer and one that is not a number both count as 0, and a leading plus sign is
  // accepted.
  for (const Case& c : {Case{"-2.5", 0, -2.5}, Case{"", 0, 0.0}, Case{"abc", 1, 0.0}, Case{"+4", 1, 4.0}}) {
    tvtest::Engine e;
    // Without a library function the default has to ask, even where a library is present beside
    // the tests.
    e.env().run.user_function = 0;  // no user function library
    tvtest::host().reset();
    tvtest::host().input.push_back(c.answer);
    icell(e.env(), prm::TERSEO) = c.terse;
    double args[2] = {1.0, 3.0};
    EXPECT_EQ(USER_DEFAULT(e.env(), 2, args), c.value) << c.answer;
    const std::string shown = tvtest::host().output;
    // Terse output drops the report of the call but not the question, which the user must see to
    // answer.
    EXPECT_EQ(shown.find("Call To @USER Function") != std::string::npos, c.terse == 0);
    EXPECT_NE(shown.find("Please input a value for @USER to return for this run:"), std::string::npos);
    EXPECT_EQ(USER_DEFAULT(e.env(), 2, args), c.value);  // no second question
    EXPECT_EQ(tvtest::host().output, shown);
    EXPECT_EQ(e.env().executor.user_prompting, 0);
  }
  tvtest::host().reset();
}

TEST(UserFunction, TheLibraryAnswersWithoutQuestions) {
  tvtest::Engine e;
  if (e.env().run.user_function == 0) GTEST_SKIP() << "no user function library beside the tests";
  tvtest::host().reset();
  double args[2] = {1.0, 3.0}, direct = 0.0;
  // The direct call supplies the expected value, so the test holds for whatever function the
  // library contains.
  CALL_MYUSER(e.env().run.user_function, 2, args, direct);
  EXPECT_EQ(USER_DEFAULT(e.env(), 2, args), direct);
  EXPECT_EQ(tvtest::host().output, "");
  EXPECT_EQ(e.env().executor.user_answered, 0);
}

TEST(Integration, SimpsonOnHalvedPanels) {
  std::int32_t status = -1;
  int calls = 0;
  auto cubic = [&](double x, std::int32_t&) {
    ++calls;
    return x * x * x - 2 * x + 1;
  };
  EXPECT_NEAR(SIMPSON_INTEGRAL(cubic, 0.0, 2.0, status), 4.0 - 4.0 + 2.0, 1e-12);
  EXPECT_EQ(status, 0);
  // The five points are 0, 0.5, 1, 1.5 and 2: halving keeps the points already computed. Simpson's
  // rule is exact for a cubic, so a further pass would change nothing.
  EXPECT_EQ(calls, 5);  // exact after the second pass
  calls = 0;
  EXPECT_EQ(SIMPSON_INTEGRAL(
                [&](double, std::int32_t&) {
                  ++calls;
                  return 0.0;
                },
                0.0, 1.0, status),
            0.0);
  // An integral of 0 must also end after five points; a purely relative test of convergence would
  // have nothing to measure against.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(SIMPSON_INTEGRAL(cubic, 1.0, 1.0, status), 0.0);
  const auto e = [](double x, std::int32_t&) { return std::exp(x); };
  EXPECT_NEAR(SIMPSON_INTEGRAL(e, 0.0, 1.0, status), std::exp(1.0) - 1.0, 1e-9);
  // Exchanged limits change the sign of the integral.
  EXPECT_NEAR(SIMPSON_INTEGRAL(e, 1.0, 0.0, status), 1.0 - std::exp(1.0), 1e-9);
  calls = 0;
  const auto rough = [&](double x, std::int32_t&) {
    ++calls;
    return std::sqrt(std::fabs(x - 0.3));
  };
  SIMPSON_INTEGRAL(rough, 0.0, 1.0, status);
  // The kink at 0.3 slows convergence, so the number of passes is bounded: 2049 points are 2048
  // panels.
  EXPECT_LE(calls, 2049);
  const auto failing = [](double x, std::int32_t& st) {
    if (x > 0.6) st = 9;
    return x;
  };
  // A status set by the integrand is passed on and the integral is given as 0, not as a partial
  // sum.
  EXPECT_EQ(SIMPSON_INTEGRAL(failing, 0.0, 1.0, status), 0.0);
  EXPECT_EQ(status, 9);
}
