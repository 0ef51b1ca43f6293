// CTARVOTolerances: a snapshot of the engine's whole parameter table (its
// current, default, minimum and maximum values and each parameter's kind),
// read and written in one call each through the options exchange; and the
// text functions with which every option field is parsed, compared and
// checked against the parameter's bounds.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace desk {

// The engine's parameters in the order of its parameter table: parameter p
// sits in slot p - 1 of the record.
#define DESK_PARAMETER_KEYS(X)                                                                           \
  X(ILFTOL) X(FLFTOL) X(INFTOL) X(FNFTOL) X(RELINT) X(NOPTOL) X(ITRSLW) X(DERCMP) X(ITRLIM) X(TIMLIM)    \
  X(OBJCTS) X(MXMEMB) X(CUTAPP) X(ABSINT) X(HEURIS) X(HURDLE) X(IPTOLA) X(IPTOLR) X(TIM2RL) X(NODESL)    \
  X(LENPAG) X(LINLEN) X(TERSEO) X(STAWIN) X(SPLASH) X(OROUTE) X(WNLINE) X(WNTRIM) X(STABAR) X(FILFMT)    \
  X(TOOLBR) X(CHKDUP) X(ECHOIN) X(ERRDLG) X(USEPNM) X(NSTEEP) X(NCRASH) X(NSLPDR) X(SELCON) X(PRBLVL)    \
  X(SOLVEL) X(REDUCE) X(SCALEM) X(PRIMPR) X(DUALPR) X(DUALCO) X(RCMPSN) X(MREGEN) X(BRANDR) X(BRANPR)    \
  X(CUTOFF) X(STRONG) X(REOPTB) X(REOPTX) X(MAXCTP) X(RCTLIM) X(GUBCTS) X(FLWCTS) X(LFTCTS) X(PLOCTS)    \
  X(DISCTS) X(KNPCTS) X(LATCTS) X(GOMCTS) X(COFCTS) X(GCDCTS) X(SCLRLM) X(SCLRDL) X(PRNCLR) X(MULTIS)    \
  X(USEQPR) X(GLOBAL) X(LNRISE) X(LNBIGM) X(LNDLTA) X(BASCTS) X(MAXCTR) X(HUMNTM) X(DECOMP) X(GLBOPT)    \
  X(GLBDLT) X(GLBVBD) X(GLBUBD) X(GLBBRN) X(GLBBXS) X(GLBREF) X(SUBOUT) X(NLPVER) X(DBGCLD) X(DBGWRM)    \
  X(LCRASH) X(BCROSS) X(LOWMEM) X(FILOUT) X(DBGLVL) X(UNARYM) X(LINEAR) X(LOPTOL) X(SECORD) X(NONNEG)    \
  X(BIGMVL) X(KILLSC) X(TATSLV) X(KBESTS) X(LCORES) X(LCORE1) X(LCORE2) X(LCORE3) X(LCORE4) X(SCALEW)    \
  X(REFRAQ) X(SPSMSZ) X(SPSCON) X(SPSEED) X(SPMTHD) X(SPEXPV) X(SPMAXS) X(PRECIS) X(LOOPOP) X(HEUCUT)    \
  X(NUMBIN) X(SPBIGM) X(NSLPSV) X(FORCEB) X(NTHRDS) X(MTMODE) X(BNPBLK) X(BNPHEU) X(REPROD) X(XSOLVR)    \
  X(CLRAPI) X(SPERRC) X(BASEYR) X(IPSTRT)

namespace prm {
enum : int {
  kNone = 0,
#define DESK_PARAMETER_ENUM(key) key,
  DESK_PARAMETER_KEYS(DESK_PARAMETER_ENUM)
#undef DESK_PARAMETER_ENUM
  kCount = IPSTRT
};
}  // namespace prm

// The names the shell has used since its first version.
inline constexpr int prm_MXMEMB = prm::MXMEMB;
inline constexpr int prm_STAWIN = prm::STAWIN;
inline constexpr int prm_SPLASH = prm::SPLASH;
inline constexpr int prm_STABAR = prm::STABAR;
inline constexpr int prm_FILFMT = prm::FILFMT;
inline constexpr int prm_TOOLBR = prm::TOOLBR;
inline constexpr int prm_TERSEO = prm::TERSEO;
inline constexpr int prm_PRECIS = prm::PRECIS;
inline constexpr int prm_NUMBIN = prm::NUMBIN;

// Parameter kinds in the record.
inline constexpr std::int32_t kKindSpecial = 0, kKindInteger = 1, kKindReal = 2;

// An integer maximum of -1 means no maximum: the largest value the engine's
// setter (and so its configuration reader) takes then.
inline constexpr std::int32_t kIntNoMaximum = 2147483640;
// The limits of a real field without a bound of its own.
inline constexpr double kRealFieldLimit = 1e200;

class CTARVOTolerances {
 public:
  static constexpr int kSize = 140;

  // Loads when the engine's environment exists; otherwise stays empty (count 0).
  CTARVOTolerances();

  // Reads the whole table from the engine; false when no engine is running.
  bool Load();
  // Sends the current values of the first Count() parameters to the engine
  // (no bound checks: callers validate first).
  void Store() const;
  // Current values := defaults for every valid slot; nothing reaches the engine.
  void Restore();

  int Count() const { return m_count; }
  std::int32_t Kind(int parameter) const { return m_kind[slot(parameter)]; }
  std::int32_t Int(int parameter) const { return m_curI[slot(parameter)]; }
  double Real(int parameter) const { return m_curD[slot(parameter)]; }
  void SetInt(int parameter, std::int32_t v) { m_curI[slot(parameter)] = v; }
  void SetReal(int parameter, double v) { m_curD[slot(parameter)] = v; }
  std::int32_t DefaultInt(int parameter) const { return m_defI[slot(parameter)]; }
  std::int32_t MinInt(int parameter) const { return m_minI[slot(parameter)]; }
  std::int32_t MaxInt(int parameter) const { return m_maxI[slot(parameter)]; }
  double DefaultReal(int parameter) const { return m_defD[slot(parameter)]; }
  double MinReal(int parameter) const { return m_minD[slot(parameter)]; }
  double MaxReal(int parameter) const { return m_maxD[slot(parameter)]; }

  // The integer bounds a field is checked against (a maximum of -1 read as
  // none); the real ones likewise (the hurdle is unbounded).
  std::int32_t IntUpperLimit(int parameter) const;
  std::int32_t IntLowerLimit(int parameter) const { return MinInt(parameter); }
  double RealUpperLimit(int parameter) const;
  double RealLowerLimit(int parameter) const;

 private:
  static std::size_t slot(int parameter) { return static_cast<std::size_t>(parameter - 1); }

  std::int32_t m_count = 0;
  std::array<double, kSize> m_curD{}, m_defD{}, m_minD{}, m_maxD{};
  std::array<std::int32_t, kSize> m_curI{}, m_defI{}, m_minI{}, m_maxI{};
  std::array<std::int32_t, kSize> m_kind{};
};

// --- option field texts ---------------------------------------------------------------
// True when the text, upper-cased and trimmed at both ends, is exactly "N", "NO", "NON" or "NONE".
bool IsNoBoundText(const QString& text);
// A decimal integer covering the whole text (leading blanks skipped; an empty
// text is 0); a no-bound text gives 0 with is_none. On an error (anything left
// over, or a number outside 32 bits): is_error and -1.
std::int32_t ParseIntOrNone(const QString& text, bool& is_none, bool& is_error);
// The same for a real; a value beyond 1e200 in magnitude, or not finite, is an error (-1.0).
double ParseRealOrNone(const QString& text, bool& is_none, bool& is_error);
// True when the text holds a character other than blank, carriage return and line feed.
bool HasNonBlankText(const char* text);
// True when a and b count as different option values (relative to 1e-10).
bool ValuesDiffer(const double& a, const double& b);
// True when the text is an acceptable value of the integer (real) parameter:
// it parses, and lies within the parameter's bounds.
bool IsValidIntField(const CTARVOTolerances& record, const QString& text, int parameter);
bool IsValidRealField(const CTARVOTolerances& record, const QString& text, int parameter);

}  // namespace desk
