// Bodies of the small commands: TAKE, BIP, PAUS, the COM and CAT listings,
// and the stability flag that brackets every command.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

void TAKE_CMD(std::int32_t* ws, TVKTYPE& env);
void BIP_CMD(std::int32_t* ws, TVKTYPE& env);
void PAUSE_CMD(std::int32_t* ws, TVKTYPE& env);
enum class ListForm { Commands = 0, Categories = 1 };
void LIST_COMMANDS(TVKTYPE& env, std::int64_t unit, ListForm form);
// Stores the flag and passes its complement to the host.
void SET_STABILITY_FLAG(TVKTYPE& env, std::int32_t flag);

}  // namespace tv
