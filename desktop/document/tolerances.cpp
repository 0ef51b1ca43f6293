/*
 * Copies the engine's parameter table into parallel arrays, lets callers edit the current values,
 * and sends them back in one call. Load must succeed before Store or Restore has any effect, since
 * both depend on the count it sets. The field functions parse typed text and check it against the
 * limits held in such a record.
 */
#include "tolerances.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "shell/app.h"
#include "shell/engine_calls.h"

namespace desk {

// Parameter numbers index the engine's arrays, so a key added or moved in the list would shift
// every later parameter onto the wrong slot.
static_assert(prm::kCount == 134, "the engine's parameter table holds 134 parameters");
static_assert(prm::HURDLE == 16 && prm::XSOLVR == 130, "the two special parameters");

CTARVOTolerances::CTARVOTolerances() {
  if (g_pApp != nullptr && g_pApp->env() != nullptr) Load();
}

bool CTARVOTolerances::Load() {
  if (g_pApp == nullptr || g_pApp->env() == nullptr) return false;
  std::int32_t count = kSize;
  // count goes in as the array size, 140, and what the call leaves in it becomes the number of
  // valid slots.
  engine().RETTOLS(g_pApp->env(), &count, m_kind.data(), m_curD.data(), m_defD.data(), m_minD.data(), m_maxD.data(),
                   m_curI.data(), m_defI.data(), m_minI.data(), m_maxI.data());
  m_count = count;
  return true;
}

void CTARVOTolerances::Store() const {
  // A record that was never loaded holds zeros; this test keeps them from overwriting the engine's
  // values.
  if (m_count <= 0 || g_pApp == nullptr || g_pApp->env() == nullptr) return;
  engine().RECTOLS(g_pApp->env(), &m_count, m_curD.data(), m_curI.data());
}

void CTARVOTolerances::Restore() {
  for (int j = 0; j < m_count; ++j) {
    const auto k = static_cast<std::size_t>(j);
    m_curD[k] = m_defD[k];
    m_curI[k] = m_defI[k];
  }
}

std::int32_t CTARVOTolerances::IntUpperLimit(int parameter) const {
  const std::int32_t max = MaxInt(parameter);
  return max == -1 ? kIntNoMaximum : max;
}

double CTARVOTolerances::RealUpperLimit(int parameter) const {
  // The kind is tested first, so the table's own maximum is ignored for a special parameter.
  if (Kind(parameter) == kKindSpecial) return kRealFieldLimit;
  const double max = MaxReal(parameter);
  return max == -1.0 ? kRealFieldLimit : max;
}

double CTARVOTolerances::RealLowerLimit(int parameter) const {
  return Kind(parameter) == kKindSpecial ? -kRealFieldLimit : MinReal(parameter);
}

// --- option field texts ---------------------------------------------------------------

bool IsNoBoundText(const QString& text) {
  const QString t = text.trimmed().toUpper();
  return t == QLatin1String("N") || t == QLatin1String("NO") || t == QLatin1String("NON") || t == QLatin1String("NONE");
}

std::int32_t ParseIntOrNone(const QString& text, bool& is_none, bool& is_error) {
  is_error = false;
  is_none = IsNoBoundText(text);
  if (is_none) return 0;
  const QByteArray bytes = text.toLatin1();
  char* end = nullptr;
  // strtol sets errno only on failure, so an old value must be cleared. ERANGE catches overflow
  // where long has 32 bits, the comparisons where it has 64. Leftover text is an error too: "12 "
  // fails on its trailing blank.
  errno = 0;
  const long v = std::strtol(bytes.constData(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v > std::numeric_limits<std::int32_t>::max() ||
      v < std::numeric_limits<std::int32_t>::min()) {
    is_error = true;
    return -1;
  }
  return static_cast<std::int32_t>(v);
}

double ParseRealOrNone(const QString& text, bool& is_none, bool& is_error) {
  is_error = false;
  is_none = IsNoBoundText(text);
  if (is_none) return 0.0;
  const QByteArray bytes = text.toLatin1();
  char* end = nullptr;
  const double v = std::strtod(bytes.constData(), &end);
  // strtod accepts "inf" and "nan"; a NaN would pass both comparisons, so isfinite has to reject
  // it.
  if (*end != '\0' || !std::isfinite(v) || v > kRealFieldLimit || v < -kRealFieldLimit) {
    is_error = true;
    return -1.0;
  }
  return v;
}

bool HasNonBlankText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p)
    if (*p != ' ' && *p != '\r' && *p != '\n') return true;
  return false;
}

bool ValuesDiffer(const double& a, const double& b) {
  constexpr double epsilon = 1e-10;
  if (a == b) return false;
  // No ratio exists for a zero b, so the tolerance is absolute here. Otherwise it is relative:
  // 1000 and 1000.00000001 count as equal, 1000 and 1000.000001 as different.
  if (b == 0.0) return std::fabs(a) > epsilon;
  if (std::fabs(a) > 2 * std::fabs(b) || std::fabs(b) / 2 > std::fabs(a)) return true;
  const double r = a / b;
  return r > 1 + epsilon || r < 1 - epsilon;
}

// The bounds are the parameter's own: a minimum of 1 is a real minimum (the
// engine refuses 0 there, and would refuse it again reading the saved file).
bool IsValidIntField(const CTARVOTolerances& record, const QString& text, int parameter) {
  bool none = false, error = false;
  const std::int32_t v = ParseIntOrNone(text, none, error);
  // A no-bound text arrives as 0 and must still fit the limits, so "none" is refused where the
  // minimum is 1. The error flag is needed because the -1 returned with it could lie within the
  // bounds.
  return !error && v <= record.IntUpperLimit(parameter) && v >= record.IntLowerLimit(parameter);
}

bool IsValidRealField(const CTARVOTolerances& record, const QString& text, int parameter) {
  bool none = false, error = false;
  const double v = ParseRealOrNone(text, none, error);
  return !error && v <= record.RealUpperLimit(parameter) && v >= record.RealLowerLimit(parameter);
}

}  // namespace desk
