#include "executor/user_function.h"

#include <exception>
#include <string>

#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "kernel/scan.h"
#include "kernel/user_library.h"

namespace tv {

namespace {

constexpr std::int32_t LOGICAL_TRUE = -1;

// Shows the arguments (unless TERSEO is 1 or more) and asks for the value.
double ask_user(TVKTYPE& env, std::int32_t count, const double* values) {
  if (icell(env, prm::TERSEO) < 1) {
    const std::int64_t unit = env.io.screen_unit;
    PRINT_BLANK_LINES(env, unit, 2);
    PRINT_LINE(env, unit, "  Call To @USER Function");
    PRINT_LINE(env, unit, "  ----------------------");
    PRINT_LINE(env, unit, "  The  @USER function may be replaced by a function of your");
    PRINT_LINE(env, unit, "  own design.  This  provides  you  with the ability to add");
    PRINT_LINE(env, unit, "  your own custom functions to the TARVO language. For more");
    PRINT_LINE(env, unit, "  information, please see the TARVO documentation.");
    PRINT_BLANK_LINES(env, unit, 1);
    PRINT_LINE(env, unit, "   Number of arguments:" + fmt_i(count, 5));
    PRINT_BLANK_LINES(env, unit, 1);
    PRINT_LINE(env, unit, "  Argument Values:");
    for (std::int32_t i = 0; i < count; ++i) PRINT_LINE(env, unit, "   " + free_real(values[i]));
    PRINT_BLANK_LINES(env, unit, 2);
  }
  env.executor.user_prompting = LOGICAL_TRUE;
  drop_rest_of_line(env);
  PROMPT_LINE(env, "Please input a value for @USER to return for this run:");
  int sign = SCAN_SIGN(env);
  if (sign == 0) sign = 1;
  double number = 0.0;
  const double answer = SCAN_NUMBER(env, number) ? sign * number : 0.0;
  drop_rest_of_line(env);
  return answer;
}

}  // namespace

void RESET_USER_ANSWER(TVKTYPE& env) {
  env.executor.user_answered = 0;
  env.executor.user_answer = 0.0;
  env.executor.user_prompting = 0;
}

double USER_DEFAULT(TVKTYPE& env, std::int32_t count, double* values) {
  if (env.run.user_function != 0) {
    double result = 0.0;
    CALL_MYUSER(env.run.user_function, count, values, result);
    return result;
  }
  ExecutorState& ex = env.executor;
  double answer = 0.0;
  std::exception_ptr failure;
  // Several threads of a symbolic run may meet @USER at once: one asks, the
  // others wait for its answer. Nothing may leave the critical section by an
  // exception, so a failure is passed on after it.
#pragma omp critical(tv_user_question)
  {
    if (ex.user_answered > 0) {
      answer = ex.user_answer;
    } else {
      try {
        answer = ask_user(env, count, values);
        ex.user_answer = answer;
        ex.user_prompting = 0;
        ex.user_answered = 1;
      } catch (...) {
        ex.user_prompting = 0;
        failure = std::current_exception();
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
  return answer;
}

}  // namespace tv
