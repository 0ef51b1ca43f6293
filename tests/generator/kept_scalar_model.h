// While one lives, the generated scalar model stays after the solver
// library has loaded it, for a test to look at its words and listing.
#pragma once

#include "generator/scalar_model.h"

namespace tvtest {

struct KeptScalarModel {
  KeptScalarModel() { tv::SET_SCALAR_MODEL_KEPT(true); }
  ~KeptScalarModel() { tv::SET_SCALAR_MODEL_KEPT(false); }
  KeptScalarModel(const KeptScalarModel&) = delete;
  KeptScalarModel& operator=(const KeptScalarModel&) = delete;
};

}  // namespace tvtest
