#include "tolerances.h"

#include "shell/app.h"
#include "shell/engine_calls.h"

namespace desk {

bool CTARVOTolerances::Load() {
  if (g_pApp == nullptr || g_pApp->env() == nullptr) return false;
  std::int32_t count = kSize;
  engine().RETTOLS(g_pApp->env(), &count, m_kind.data(), m_curD.data(), m_defD.data(), m_minD.data(), m_maxD.data(),
                   m_curI.data(), m_defI.data(), m_minI.data(), m_maxI.data());
  m_count = count;
  return true;
}

}  // namespace desk
