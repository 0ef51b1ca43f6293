#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "binding/api_params.h"
#include "command/state_access.h"
#include "compiler/compile_services.h"
#include "kernel/params.h"
#include "support/model_fixture.h"
#include "support/recording_host.h"

namespace {

using tv::SetParamStatus;
namespace prm = tv::prm;

struct SetCase {
  const char* key;
  std::int32_t ivalue;
  double dvalue;
  SetParamStatus want;
};

TEST(Parameters, BoundsBySetParamByName) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const SetCase cases[] = {
      {"ITRLIM", 2147483640, 0, SetParamStatus::Set},  // no maximum: the cap
      {"ITRLIM", 2147483641, 0, SetParamStatus::OutOfRange},
      {"ITRLIM", -1, 0, SetParamStatus::OutOfRange},
      {"LINLEN", 800, 0, SetParamStatus::Set},
      {"LINLEN", 63, 0, SetParamStatus::OutOfRange},
      {"NTHRDS", -1, 0, SetParamStatus::Set},  // OMP_NUM_THREADS
      {"NTHRDS", -2, 0, SetParamStatus::OutOfRange},
      {"ILFTOL", 0, 1e307, SetParamStatus::Set},  // the engine's infinity
      {"ILFTOL", 0, 2e307, SetParamStatus::OutOfRange},
      {"ILFTOL", 0, nan, SetParamStatus::OutOfRange},
      {"ILFTOL", 0, 1e-17, SetParamStatus::OutOfRange},
      {"RELINT", 0, 1.0, SetParamStatus::Set},
      {"RELINT", 0, 1.0000001, SetParamStatus::OutOfRange},
      {"HURDLE", 1, -123.0, SetParamStatus::Set},
      {"HURDLE", 2, 0.0, SetParamStatus::OutOfRange},
      {"XSOLVR", 6, 0, SetParamStatus::Set},
      {"XSOLVR", 7, 0, SetParamStatus::OutOfRange},
      {"BASEYR", -1000000000, 0, SetParamStatus::Set},
      {"ITRLIX", 5, 0, SetParamStatus::UnknownKeyword},
      {"itrlim", 5, 0, SetParamStatus::UnknownKeyword},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.key);
    tvtest::Engine e;
    TVKTYPE& env = e.env();
    const int p = tv::PARAM_INDEX(c.key);
    const std::int32_t before_i = p ? env.params.ivalue[p] : 0;
    EXPECT_EQ(tv::SET_PARAM_BY_NAME(e.ws(), env, c.key, c.ivalue, c.dvalue), c.want);
    if (c.want == SetParamStatus::Set) {
      if (tv::PARAM_DEFS[p].type == tv::ParamType::Double) {
        EXPECT_EQ(tv::dcell(env, p), c.dvalue);
      } else {
        EXPECT_EQ(env.params.ivalue[p], c.ivalue);
      }
    } else {
      EXPECT_EQ(env.host.last_message_number, c.want == SetParamStatus::OutOfRange ? 129 : 130);
      if (p) {
        EXPECT_EQ(env.params.ivalue[p], before_i);
      }
    }
  }
}

TEST(Parameters, DefaultsAndTheModuleName) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tv::SET_PARAM_BY_NAME(e.ws(), env, "XSOLVR", 3, 0);
  env.params.xsolvr_module.set("/opt/solver.so");
  tv::SET_PARAM_BY_NAME(e.ws(), env, "ITRLIM", 7, 0);
  EXPECT_EQ(tv::icell(env, prm::ITRLIM), 7);
  EXPECT_EQ(tv::SET_PARAM_BY_NAME(e.ws(), env, "DEFAUL", 0, 0), SetParamStatus::Set);
  for (int p = 1; p <= tv::PARAM_COUNT; ++p) EXPECT_EQ(tv::PARAM_MARK(env, p), ' ') << p;
  EXPECT_EQ(tv::icell(env, prm::ITRLIM), 0);
  EXPECT_EQ(env.params.xsolvr_module.c[0], '\0');

  // XSOLVR back to 0 by any road empties the module name at the next transfer.
  tv::SET_PARAM_BY_NAME(e.ws(), env, "XSOLVR", 2, 0);
  env.params.xsolvr_module.set("/opt/solver.so");
  tv::icell(env, prm::XSOLVR) = 0;
  tv::PARAMS_FROM_CELLS(env);
  EXPECT_EQ(env.params.xsolvr_module.c[0], '\0');
}

TEST(Parameters, MarksAndHostServices) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tvtest::host().calls.clear();
  tv::SET_PARAM_BY_NAME(e.ws(), env, "STAWIN", 0, 0);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "STABAR", 0, 0);
  tv::SET_PARAM_BY_NAME(e.ws(), env, "SPLASH", 0, 0);
  EXPECT_EQ(tvtest::host().count("SHOWSTATUSWINDOW"), 1);
  EXPECT_EQ(tvtest::host().count("DISPLAYSTATUSBAR"), 1);
  EXPECT_EQ(tvtest::host().calls.back(), "DISPLAYSTATUSBAR 0");
  // The hurdle counts as changed exactly when it is on, whatever its value.
  tv::SET_PARAM_BY_NAME(e.ws(), env, "HURDLE", 0, 5.0);
  EXPECT_EQ(tv::PARAM_MARK(env, prm::HURDLE), ' ');
  tv::SET_PARAM_BY_NAME(e.ws(), env, "HURDLE", 1, 0.0);
  EXPECT_EQ(tv::PARAM_MARK(env, prm::HURDLE), '*');
}

TEST(Parameters, RegenerationTest) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tv::SAVE_GEN_PARAMS(env);
  EXPECT_FALSE(tv::GEN_PARAMS_CHANGED(env));
  tv::SET_PARAM_BY_NAME(e.ws(), env, "ITRLIM", 9, 0);  // not one of the twenty
  EXPECT_FALSE(tv::GEN_PARAMS_CHANGED(env));
  tv::SET_PARAM_BY_NAME(e.ws(), env, "LNBIGM", 0, 100000.0 + 1e-10);
  EXPECT_TRUE(tv::GEN_PARAMS_CHANGED(env));
  tv::SAVE_GEN_PARAMS(env);
  EXPECT_FALSE(tv::GEN_PARAMS_CHANGED(env));
  // A change of the custom solver-parameter list counts until the model's data is reset.
  std::int32_t status = 0;
  tv::APISET_STORE(e.ws(), env, 35, 0, 100, status);
  EXPECT_TRUE(tv::GEN_PARAMS_CHANGED(env));
  tv::RESET_MODEL_DATA(e.ws(), env, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(tv::GEN_PARAMS_CHANGED(env));
  // A change by number counts as one made by SET.
  double d = 0;
  std::int32_t lnrise = 2;
  tv::LINKTOTARV(e.ws(), env, 1, 73, d, lnrise);
  EXPECT_TRUE(tv::GEN_PARAMS_CHANGED(env));
  tv::SAVE_GEN_PARAMS(env);
  EXPECT_FALSE(tv::GEN_PARAMS_CHANGED(env));
  // A NaN always differs, even from a saved NaN.
  env.params.dvalue[prm::SPBIGM] = std::numeric_limits<double>::quiet_NaN();
  env.params.gen_saved_d[17] = env.params.dvalue[prm::SPBIGM];
  EXPECT_TRUE(tv::GEN_PARAMS_CHANGED(env));
}

// The counts of the compiled model that the host reads by number: scalars,
// attributes, rows and sets; a set is ignored.
TEST(StateAccessor, CountsOfTheCompiledModel) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  auto get = [&](int item) {
    double d = 0;
    std::int32_t i = 0;
    tv::LINKTOTARV(e.ws(), env, 0, item, d, i);
    return i;
  };
  for (int item : {31, 32, 33, 77}) EXPECT_EQ(get(item), 0) << item;
  tvtest::ModelFixture m(e);
  m.primitive_set("CITY", {"A", "B"});
  m.attribute("X");
  m.attribute("Y");
  m.primitive_set("DAY", {"MO"});
  m.scalar("Z");
  m.row("R1");
  m.number_variables();
  EXPECT_EQ(get(31), 1);
  EXPECT_EQ(get(32), 2);
  EXPECT_EQ(get(33), 1);
  EXPECT_EQ(get(77), 2);
  double d = 0;
  std::int32_t v = 40;
  tv::LINKTOTARV(e.ws(), env, 1, 77, d, v);
  EXPECT_EQ(get(77), 2);
}

// Each kind of item the host reaches by number: a set goes to the cell it
// names and a get reads it back; an item without an entry reads -1 and
// ignores a set; a reported item ignores a set.
TEST(StateAccessor, EveryKindOfItemSetsAndGets) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  auto get = [&](int item, double& d) {
    std::int32_t i = 0;
    d = 0;
    tv::LINKTOTARV(e.ws(), env, 0, item, d, i);
    return i;
  };
  auto set = [&](int item, std::int32_t i, double d) { tv::LINKTOTARV(e.ws(), env, 1, item, d, i); };
  double d = 0;
  set(1, 3, 0.0);  // a parameter's integer cell (TERSEO)
  EXPECT_EQ(tv::icell(env, prm::TERSEO), 3);
  EXPECT_EQ(get(1, d), 3);
  set(2, 0, 0.25);  // a parameter's double cell (IPTOLR)
  EXPECT_EQ(tv::dcell(env, prm::IPTOLR), 0.25);
  get(2, d);
  EXPECT_EQ(d, 0.25);
  set(29, 2, 0.0);  // an integer cell of the record (the trace level)
  EXPECT_EQ(env.trace_level, 2);
  set(29, 0, 0.0);
  set(42, 7, 0.0);  // a 64-bit cell (the output unit), truncated on a get
  EXPECT_EQ(env.io.output_unit, 7);
  EXPECT_EQ(get(42, d), 7);
  const std::int64_t total = env.blocks.total;
  set(11, 5, 0.0);  // reported: the set is ignored
  EXPECT_EQ(env.blocks.total, total);
  EXPECT_EQ(get(11, d), static_cast<std::int32_t>(total));
  for (int none : {0, 9, 12, 89, 1000}) {  // no entry
    set(none, 5, 5.0);
    EXPECT_EQ(get(none, d), -1) << none;
    EXPECT_EQ(d, -1.0) << none;
  }
  set(87, 1, 0.0);  // the stability flag: -1 in the record, 1 to the host
  EXPECT_EQ(env.host.stability, -1);
  EXPECT_EQ(get(87, d), 1);
}

}  // namespace
