// Names of model objects as messages and reports show them.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/object_kind.h"
#include "state/tvktype.h"

namespace tv {

// The name of object `index` of the kind, without trailing blanks.
std::string object_name(std::int32_t* ws, TVKTYPE& env, ObjectKind kind, int index);

}  // namespace tv
