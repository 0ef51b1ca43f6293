#include "solver/derived_models.h"

#include <cstring>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "compiler/model_import.h"
#include "generator/generate_model.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/upward_services.h"
#include "pelka_constants.h"
#include "solver/model_statistics.h"

namespace tv {

namespace {

// The derived model D made current for the frame's duration: on leaving,
// D is deleted and the user's solver model is current again.
class CurrentModelSwap {
 public:
  CurrentModelSwap(TVKTYPE& env, std::int64_t derived) : env_(env), saved_(env.run.px_model), derived_(derived) {
    env_.run.px_model = derived_;
  }
  ~CurrentModelSwap() {
    HandleCell cell = derived_;
    if (cell != 0) PXDELETEMODEL_F(cell);
    env_.run.px_model = saved_;
  }
  CurrentModelSwap(const CurrentModelSwap&) = delete;
  CurrentModelSwap& operator=(const CurrentModelSwap&) = delete;

 private:
  TVKTYPE& env_;
  std::int64_t saved_;
  std::int64_t derived_;
};

// The user's model text set aside while a derived text is installed; put
// back (the derived text released) on leaving.
class ModelTextAside {
 public:
  explicit ModelTextAside(TVKTYPE& env)
      : env_(env), saved_(env.model), syntax_(env.host.model_syntax), hidden_(env.host.hidden_state) {
    // The installation must not release the user's text.
    env_.model.text_id = 0;
    env_.model.line_table_id = 0;
  }
  ~ModelTextAside() {
    ModelHeader& m = env_.model;
    RLSBLK(env_, m.text_id);
    RLSBLK(env_, m.line_table_id);
    m.line_count = saved_.line_count;
    m.text_id = saved_.text_id;
    m.line_table_id = saved_.line_table_id;
    m.text_size = saved_.text_size;
    m.line_table_cap = saved_.line_table_cap;
    env_.host.model_syntax = syntax_;
    env_.host.hidden_state = hidden_;
  }
  ModelTextAside(const ModelTextAside&) = delete;
  ModelTextAside& operator=(const ModelTextAside&) = delete;

 private:
  TVKTYPE& env_;
  ModelHeader saved_;
  std::int32_t syntax_, hidden_;
};

// Where a derived model's listing has its blank lines.
enum class Spacing { DualModel, ScenarioModel, None };

// What every derived model shares: D current, its figures posted, its
// translation listed as the model text for a while, then everything put
// back. The user's compiled and generated model are never touched (a
// calculation section that asked for the derived model goes on with them);
// the library's model has had settings for the derived one, so the next run
// generates the model again, while the solution at hand stays.
void show_derived_model(std::int32_t* ws, TVKTYPE& env, std::int64_t derived, Spacing spacing) {
  const CurrentModelSwap swap(env, derived);
  RLSBLK(env, env.generator.saved_text_id);
  env.generator.saved_text_len = 0;
  std::int32_t status = 0;
  POST_MODEL_STATS(env, status);
  const std::int64_t unit = env.io.output_unit;
  if (spacing == Spacing::DualModel) PRINT_BLANK_LINES(env, unit, 1);
  std::vector<std::string> lines;
  TRANSLATE_MODEL(ws, env, lines, status);
  if (status > 0) return;
  const ModelTextAside aside(env);
  INSTALL_MODEL_LINES(ws, env, lines, status);
  if (status > 0) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return;
  }
  if (spacing == Spacing::ScenarioModel) PRINT_BLANK_LINES(env, unit, 1);
  upward().list_model_lines(ws, env, 1, env.model.line_count, LookOptions{});
  if (spacing != Spacing::None) PRINT_BLANK_LINES(env, unit, 1);
}

// The checks the scenario and the deterministic-equivalent models share:
// a stochastic program, not hidden.
bool stochastic_and_shown(std::int32_t* ws, TVKTYPE& env) {
  if (env.compiler.tables.stochastic < 0) {
    ERRMSH(ws, env, Msg::NotStochastic);
    return false;
  }
  if (env.host.hidden_state > 0) {
    ERRMSH(ws, env, Msg::CommandHiddenModel);
    return false;
  }
  return true;
}

// The scenarios of the user's model, as the library counts them; -1 after
// message 191.
std::int32_t library_scenarios(std::int32_t* ws, TVKTYPE& env) {
  double count = 0.0;
  if (const int rc = PXGETSTOCINFO_F(env.run.px_model, PX_DSINFO_NUM_SCENARIOS, 0, &count); rc != 0) {
    API_FAILURE(ws, env, rc, "PXgetStocInfo");
    return -1;
  }
  return count < 2147483647.0 ? static_cast<std::int32_t>(count) : 2147483647;
}

// The library builds the derived stochastic models under these settings.
void derived_model_settings(TVKTYPE& env, const char* pane) {
  host().SETPANE0LOCK2(&env, pane, static_cast<int>(std::strlen(pane)));
  int flags = 0;
  for (const std::int32_t param : {PX_PARAM_RESERVED_1043, PX_PARAM_SP_RESERVED_6642})
    if (const int rc = PXSETMODELINTPARAMETER_F(env.run.px_model, param, 100); rc != 0) {
      env.text.msg_text1.set("PXsetModelIntParameter");
      REPORT_API_ERROR(env, rc, flags);
    }
}

}  // namespace

void GEN_DUAL_MODEL(std::int32_t* ws, TVKTYPE& env) {
  if (env.host.hidden_state > 0) {
    ERRMSH(ws, env, Msg::CommandHiddenModel);
    return;
  }
  const std::int64_t model = env.run.px_model;
  std::int32_t vars = 0, cons = 0, nonz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, c = 0;
  if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nonz, qc, cone, nl, nl_obj, a, b, c); rc != 0)
    return API_FAILURE(ws, env, rc, "PXgetDimensions");
  std::int32_t integers = 0;
  for (const std::int32_t item : {PX_IINFO_NUM_INT, PX_IINFO_NUM_BIN}) {
    std::int32_t count = 0;
    if (const int rc = PXGETINFO_F(model, item, &count); rc != 0) return API_FAILURE(ws, env, rc, "PXgetInfoI");
    integers += count;
  }
  // Quadratic and cone terms are counted apart from the nonlinear ones:
  // they too make the model other than a linear program, and so do
  // stochastic declarations.
  if (nl > 0 || nl_obj > 0 || qc > 0 || cone > 0 || integers > 0 || env.compiler.tables.stochastic >= 0) {
    ERRMSH(ws, env, Msg::DualNeedsLinear);
    return;
  }
  std::int32_t status = 0;
  LOADNAMES(ws, env, 0, status);
  if (status == 1) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return;
  }
  if (status == 2) {
    ERRMSH(ws, env, Msg::ApiError);
    return;
  }
  const std::int64_t dual = PXCREATEMODEL_F(env.run.px_env, status);
  if (dual == 0 || status != 0) return API_FAILURE(ws, env, status, "PXcreateModel");
  if (const int rc = PXGETDUALMODEL_F(model, dual); rc != 0) {
    HandleCell cell = dual;
    PXDELETEMODEL_F(cell);
    return API_FAILURE(ws, env, rc, "PXgetDualModel");
  }
  show_derived_model(ws, env, dual, Spacing::DualModel);
}

void GEN_SCENARIO_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t scenario) {
  if (!stochastic_and_shown(ws, env)) return;
  const std::int32_t count = library_scenarios(ws, env);
  if (count < 0) return;
  if (count == 0) return ERRMSH(ws, env, Msg::NotStochastic);
  if (scenario < 1 || scenario > count) {
    env.run_error.msg_int[1] = scenario;
    return ERRMSH(ws, env, Msg::ScenarioIndexOutOfRange);
  }
  derived_model_settings(env, "Generating scenario...");
  std::int32_t status = 0;
  const std::int64_t model = PXGETSCENARIOMODEL_F(env.run.px_model, scenario - 1, status);
  if (status != 0 || model == 0) {
    if (model != 0) {
      HandleCell cell = model;
      PXDELETEMODEL_F(cell);
    }
    env.run_error.msg_int[1] = status;
    return ERRMSH(ws, env, Msg::ScenarioModelFailed);
  }
  show_derived_model(ws, env, model, Spacing::ScenarioModel);
}

void GEN_DETEQ_MODEL(std::int32_t* ws, TVKTYPE& env) {
  if (!stochastic_and_shown(ws, env)) return;
  derived_model_settings(env, "Generating deterministic equivalent...");
  // A multistage program's, or the single-stage one of a model of
  // chance-constrained sets alone.
  const std::int32_t kind = env.compiler.tables.stochastic > 0 ? 1 : 2;
  std::int32_t status = 0;
  const std::int64_t model = PXGETDETEQMODEL_F(env.run.px_model, kind, status);
  if (status != 0 || model == 0) {
    if (model != 0) {
      HandleCell cell = model;
      PXDELETEMODEL_F(cell);
    }
    env.run_error.msg_int[1] = status;
    return ERRMSH(ws, env, Msg::DeterministicEquivalentFailed);
  }
  if (library_scenarios(ws, env) <= 0) {
    HandleCell cell = model;
    PXDELETEMODEL_F(cell);
    return;
  }
  show_derived_model(ws, env, model, Spacing::None);
}

}  // namespace tv
