// The parameter table, its working cells and the routines that move values
// between them and set them by keyword.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "state/param_defs.h"
#include "state/tvktype.h"

namespace tv {

namespace detail {
template <bool Integer>
constexpr std::array<std::int16_t, PARAM_COUNT + 1> make_slots() {
  std::array<std::int16_t, PARAM_COUNT + 1> s{};
  s[0] = -1;
  for (int p = 1; p <= PARAM_COUNT; ++p) s[p] = static_cast<std::int16_t>(cell_slot(p, Integer));
  return s;
}
inline constexpr auto INT_SLOTS = make_slots<true>();
inline constexpr auto DOUBLE_SLOTS = make_slots<false>();
}  // namespace detail

// The working cell of parameter p (prm::LINLEN, ...), which engine routines read.
inline std::int32_t& icell(TVKTYPE& env, int p) { return env.params.icell[detail::INT_SLOTS[p]]; }
inline double& dcell(TVKTYPE& env, int p) { return env.params.dcell[detail::DOUBLE_SLOTS[p]]; }
inline std::int32_t icell(const TVKTYPE& env, int p) { return env.params.icell[detail::INT_SLOTS[p]]; }
inline double dcell(const TVKTYPE& env, int p) { return env.params.dcell[detail::DOUBLE_SLOTS[p]]; }

// Status of SET_PARAM_BY_NAME.
enum class SetParamStatus : int { Set = 0, UnknownKeyword = 1, OutOfRange = 2 };

void DEFPARAM(TVKTYPE& env);
void PARAMS_TO_CELLS(TVKTYPE& env);
void PARAMS_FROM_CELLS(TVKTYPE& env);
void RESET_PARAM(TVKTYPE& env, int index);
int PARAM_INDEX(std::string_view keyword);  // 0 when unknown
SetParamStatus SET_PARAM_BY_NAME(std::int32_t* ws, TVKTYPE& env, std::string_view keyword, std::int32_t ivalue,
                                 double dvalue);
char PARAM_MARK(const TVKTYPE& env, int index);  // '*' when not at its default
void SAVE_GEN_PARAMS(TVKTYPE& env);
bool GEN_PARAMS_CHANGED(const TVKTYPE& env);

// The twenty parameters whose change forces the model to be generated again.
inline constexpr int GEN_PARAMS[GEN_PARAM_COUNT] = {prm::CHKDUP, prm::USEPNM, prm::USEQPR, prm::LNRISE, prm::LNBIGM,
                                                    prm::LNDLTA, prm::SUBOUT, prm::MULTIS, prm::GLOBAL, prm::UNARYM,
                                                    prm::NONNEG, prm::KBESTS, prm::SPSMSZ, prm::SPSCON, prm::SPSEED,
                                                    prm::SPMAXS, prm::LOOPOP, prm::SPBIGM, prm::FORCEB, prm::BNPBLK};

// The integer maximum that a maximum of -1 stands for.
inline constexpr std::int32_t INT_PARAM_CAP = 2147483640;

}  // namespace tv
