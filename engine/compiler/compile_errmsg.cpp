// The message of each run-time status of a calculation section.
#include <array>

#include "compiler/compile.h"
#include "kernel/messages.h"

namespace tv {
namespace {

constexpr int UNEXPECTED_STATUS_MESSAGE = 172;

// Message of executor status k (1..122), entry k - 1.
constexpr std::array<std::int16_t, 122> STATUS_MESSAGE = {
    65,  70,  269, 67,  69,  172, 353, 71,  279, 73,   // 1-10
    74,  75,  64,  172, 68,  87,  121, 225, 175, 140,  // 11-20
    221, 0,   217, 184, 222, 236, 216, 212, 257, 258,  // 21-30
    261, 90,  109, 262, 267, 268, 33,  143, 226, 149,  // 31-40
    30,  48,  53,  227, 54,  164, 34,  36,  27,  163,  // 41-50
    177, 154, 40,  159, 102, 133, 141, 142, 167, 162,  // 51-60
    166, 126, 38,  45,  124, 16,  55,  56,  57,  29,   // 61-70
    156, 59,  138, 139, 7,   144, 107, 283, 286, 287,  // 71-80
    288, 289, 290, 291, 292, 293, 294, 295, 296, 297,  // 81-90
    298, 299, 300, 301, 302, 312, 313, 314, 320, 85,   // 91-100
    255, 306, 183, 224, 105, 149, 47,  329, 330, 331,  // 101-110
    335, 338, 339, 100, 247, 315, 355, 356, 358, 361,  // 111-120
    191, 94};                                          // 121-122

}  // namespace

void COMPILE_ERRMSG(std::int32_t* ws, TVKTYPE& env, std::int32_t code) {
  const int message = code >= 1 && code <= 122 ? STATUS_MESSAGE[static_cast<std::size_t>(code - 1)]
                                               : UNEXPECTED_STATUS_MESSAGE;
  env.compiler.cells.calc_running = 1;
  ERRMSH(ws, env, message);
  env.compiler.cells.calc_running = 0;
}

// The engine library's answer; the callable build links its own copy.
bool IS_CALLABLE_BUILD() { return false; }

}  // namespace tv
