#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "exports/startup.h"
#include "kernel/params.h"
#include "support/recording_host.h"
#include "tarvo.h"

namespace {

TEST(Startup, RecordDefaults) {
  tvtest::Engine e(1000);
  TVKTYPE& env = e.env();
  EXPECT_EQ(env.io.input_unit, 0);
  EXPECT_EQ(env.io.output_unit, 0);
  EXPECT_EQ(env.io.screen_unit, 0);
  EXPECT_EQ(env.io.take_depth, 0);
  EXPECT_EQ(env.io.divert_depth, 0);
  EXPECT_EQ(env.io.take_limit, 10);
  EXPECT_EQ(env.io.input_capacity, 800);
  EXPECT_EQ(env.model.line_count, 0);
  EXPECT_EQ(env.model.text_id, 0);
  EXPECT_EQ(env.model.line_table_id, 0);
  EXPECT_EQ(env.constants.infinity, 1e307);
  EXPECT_EQ(std::string(env.prompts.current, 2), ": ");
  EXPECT_EQ(tv::icell(env, tv::prm::LINLEN), 85);
  EXPECT_EQ(tv::TARVHEAPSZ(env, 1000003), 250000);
  EXPECT_EQ(tv::DELETEPELKA(env), 0) << "no solver environment to delete";
}

// Allocations up to a limit succeed.
std::int64_t g_limit = 0;
bool below_limit(std::int64_t words) { return words <= g_limit; }

TEST(Startup, WorkspaceSizing) {
  g_limit = 1LL << 40;
  EXPECT_EQ(tv::workspace_words(1, below_limit), 262144) << "the target itself, no reduction";
  g_limit = 1234567;
  const std::int64_t words = tv::workspace_words(32, below_limit);
  // 90 % of a size within 10,000 words of the largest that works, a multiple of 8.
  EXPECT_EQ(words % 8, 0);
  EXPECT_LE(words, static_cast<std::int64_t>(1234567 * 0.9));
  EXPECT_GE(words, static_cast<std::int64_t>((1234567 - 10000) * 0.9) - 8);
  g_limit = 63999;
  EXPECT_EQ(tv::workspace_words(32, below_limit), 0) << "not even the probe";
  g_limit = 64000;
  const std::int64_t probe_only = tv::workspace_words(32, below_limit);
  EXPECT_EQ(probe_only, static_cast<std::int64_t>(64000 * 0.9f) / 8 * 8);
}

// The console entry tells a run that an internal stop ended from one that ran
// to its end: the stop inside a command (the model text being read) ends the
// command loop; a stop outside one leaves it, and the export reports it.
TEST(Startup, TheConsoleEntryTellsAnInternalStop) {
  struct Case {
    std::vector<std::string> input;
    int result;
  };
  const Case cases[] = {
      {{"TERSE"}, tv::TARVO_RAN},
      {{"MODEL:", tvtest::INTERNAL_STOP_LINE, "TERSE"}, tv::TARVO_STOPPED},
      {{tvtest::INTERNAL_STOP_LINE}, tv::TARVO_STOPPED},
  };
  for (const Case& c : cases) {
    TVKTYPE* env = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
    ::INIT(env);
    tvtest::host().reset();
    tvtest::host().input.assign(c.input.begin(), c.input.end());
    std::int64_t hh = 0;
    EXPECT_EQ(::TARVO(env, &hh), c.result) << c.input.front();
    if (c.result == tv::TARVO_STOPPED) {
      EXPECT_NE(tvtest::host().output.find(" A TEST STOP"), std::string::npos);
    }
    std::free(env);
  }
  tvtest::host().reset();
}

}  // namespace
