// Names of model objects as messages and reports show them.
#pragma once

#include <cstdint>
#include <string>

#include "state/tvktype.h"

namespace tv {

enum class ObjectKind {
  Set,              // a set's name
  Attribute,        // an attribute's name
  Row,              // a row's name followed by its member names in parentheses
  Variable,         // a variable's name followed by its member names in parentheses
  PrimitiveMember,  // a member of a primitive set
  SosSet,           // an SOS or cardinality set
  ChanceSet,        // a chance-constraint set
};

// The name of object `index` of the kind, without trailing blanks.
std::string object_name(std::int32_t* ws, TVKTYPE& env, ObjectKind kind, int index);

}  // namespace tv
