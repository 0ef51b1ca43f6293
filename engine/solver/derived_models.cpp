#include "solver/derived_models.h"

#include <string>
#include <vector>

#include "binding/binding.h"
#include "compiler/model_import.h"
#include "generator/generate_model.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/upward_services.h"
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

// What every derived model shares: D current, its figures posted, its
// translation installed and listed, then everything put back.
void show_derived_model(std::int32_t* ws, TVKTYPE& env, std::int64_t derived) {
  const CurrentModelSwap swap(env, derived);
  std::int32_t status = 0;
  POST_MODEL_STATS(env, status);
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  std::vector<std::string> lines;
  TRANSLATE_MODEL(ws, env, lines, status);
  if (status > 0) return;
  const ModelTextAside aside(env);
  REPLACE_MODEL_TEXT(ws, env, lines, status);
  if (status > 0) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return;
  }
  upward().list_model_lines(ws, env, 1, env.model.line_count, LookOptions{});
  PRINT_BLANK_LINES(env, unit, 1);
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
  // they too make the model other than a linear program. Stochastic
  // declarations are not part of this system yet, so the stage count needs
  // no test here.
  if (nl > 0 || nl_obj > 0 || qc > 0 || cone > 0 || integers > 0) {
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
  show_derived_model(ws, env, dual);
}

}  // namespace tv
