// Numbered access to engine state for the host: direction 1 sets, any other
// gets. Items without an entry get -1 and -1.0 and ignore a set.
#include <cstdint>
#include <cstdio>

#include "command/params.h"
#include "command/state_access.h"
#include "compiler/model_syntax.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"

namespace tv {
namespace {

enum class Kind { None, Int, Double, IntGet };

struct Item {
  Kind kind;
  std::int32_t* icell;
  double* dcell;
};

Item item_of(std::int32_t* ws, TVKTYPE& env, int item, std::int32_t& scratch) {
  (void)ws;
  auto pi = [&](int p) { return Item{Kind::Int, &icell(env, p), nullptr}; };
  auto pd = [&](int p) { return Item{Kind::Double, nullptr, &dcell(env, p)}; };
  auto get = [&](std::int64_t v) {
    scratch = static_cast<std::int32_t>(v);
    return Item{Kind::IntGet, &scratch, nullptr};
  };
  const BlockTable& t = env.blocks;
  switch (item) {
    case 1: return pi(prm::TERSEO);
    case 2: return pd(prm::IPTOLR);
    case 3: return pi(prm::HURDLE);
    case 4: return pd(prm::HURDLE);
    case 5: return Item{Kind::Int, &env.model.line_count, nullptr};
    case 10: return get((t.total - t.free) % (1LL << 30));
    case 11: return get(t.total);
    case 16: return pi(prm::LINLEN);
    case 17: return pd(prm::ILFTOL);
    case 18: return pd(prm::FLFTOL);
    case 19: return pd(prm::INFTOL);
    case 20: return pd(prm::FNFTOL);
    case 23: return pd(prm::RELINT);
    case 24: return pi(prm::LENPAG);
    case 26: return Item{Kind::Int, &env.host.hidden_state, nullptr};
    case 29: return Item{Kind::Int, &env.trace_level, nullptr};
    case 34: return pi(prm::OROUTE);
    case 35: return pi(prm::STAWIN);
    case 36: return pi(prm::WNLINE);
    case 37: return pi(prm::WNTRIM);
    case 38: return pi(prm::ITRLIM);
    case 39: return pi(prm::TIMLIM);
    case 41: return pi(prm::ERRDLG);
    case 60: return pi(prm::SCLRLM);
    case 62: return pi(prm::SCLRDL);
    case 63: return pi(prm::PRNCLR);
    case 64: return pd(prm::CUTOFF);
    case 66: return pi(prm::MXMEMB);
    case 73: return pi(prm::LNRISE);
    case 75: return get(t.total / (1LL << 20) * 4);
    case 78: return pi(prm::MREGEN);
    case 80: return get((t.total - t.free) / (1LL << 30));
    case 81: return Item{Kind::Int, &env.host.output_suppressed, nullptr};
    default: return Item{Kind::None, nullptr, nullptr};
  }
}

// Items whose cells belong to parts of the engine that do not keep them yet.
bool is_pending_item(int item) {
  static constexpr int PENDING[] = {6,  7,  8,  21, 22, 25, 27, 28, 30, 31, 32, 33, 40, 51, 52,
                                    53, 54, 61, 65, 67, 68, 69, 70, 76, 77, 79, 83, 85, 86, 88};
  for (int p : PENDING)
    if (p == item) return true;
  return false;
}

}  // namespace

int LINKTOTARV(std::int32_t* ws, TVKTYPE& env, int direction, int item, double& dvalue,
               std::int32_t& ivalue) {
  const bool set = direction == 1;
  // Items held in 64-bit cells: truncated on get, sign-extended on set.
  auto unit_item = [&](std::int64_t& cell) {
    if (set) cell = ivalue; else ivalue = static_cast<std::int32_t>(cell);
  };
  switch (item) {
    case 14: { std::int64_t c = env.io.host_console_code; unit_item(c); env.io.host_console_code = static_cast<std::int32_t>(c); return 0; }
    case 15: unit_item(env.io.input_unit); return 0;
    case 42: unit_item(env.io.output_unit); return 0;
    case 43: unit_item(env.io.screen_unit); return 0;
    case 72:
      if (set) SET_MODEL_SYNTAX(env, ivalue); else ivalue = env.host.model_syntax;
      return 0;
    case 87:
      if (set) env.host.stability = ivalue != 0 ? -1 : 0; else ivalue = env.host.stability != 0 ? 1 : 0;
      return 0;
    default: break;
  }
  std::int32_t scratch = 0;
  const Item it = item_of(ws, env, item, scratch);
  if (it.kind == Kind::None && is_pending_item(item)) {
    char what[64];
    std::snprintf(what, sizeof what, "state item %d", item);
    not_built(what);
  }
  switch (it.kind) {
    case Kind::None:
      if (!set) {
        ivalue = -1;
        dvalue = -1.0;
      }
      break;
    case Kind::Int:
      if (set) *it.icell = ivalue; else ivalue = *it.icell;
      break;
    case Kind::IntGet:
      if (!set) ivalue = *it.icell;
      break;
    case Kind::Double:
      if (set) *it.dcell = dvalue; else dvalue = *it.dcell;
      break;
  }
  return 0;
}

}  // namespace tv
