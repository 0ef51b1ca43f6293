// Set loops and attribute elements on a machine's frame, shared by the
// interpreters: SETUP, GETNEXT and POPSET, and the member tuple of PUSHS.
#pragma once

#include <cstdint>

#include "executor/model_access.h"
#include "executor/value_stack.h"

namespace tv {

// Makes sure a set has its members (SET_NOT_GENERATED when it cannot be
// generated; the set goes to the record's code 2).
std::int32_t ensure_generated(Machine& m, ModelAccess& model, std::int32_t set);
// SETUP: a loop frame and its index entries; STACK_OVERFLOW when more than
// 20 frames or 60 index entries would be open.
std::int32_t open_loop(Machine& m, ModelAccess& model, std::int32_t set);
// GETNEXT: true while the innermost loop has a next member (its indices set).
bool next_member(Machine& m, ModelAccess& model);
// POPSET.
void close_loop(Machine& m);
// PUSHS: the member tuple on top (the set's dimension of slots) is replaced
// by the variable of the attribute at that member; 0 with the tuple popped
// when one of its slots is not known; -1 when the tuple is no member (the
// record then holds a variable of the attribute, the set and the position).
std::int32_t attribute_element_of_tuple(Machine& m, ModelAccess& model, std::int32_t attribute, std::int32_t set);

}  // namespace tv
