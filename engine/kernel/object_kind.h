// The kinds of model objects whose names messages and reports show; the
// model store gives the names (model/object_names.h).
#pragma once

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

}  // namespace tv
