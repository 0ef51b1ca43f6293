// What the analyses of a model (ranges, irreducible sets) share with the
// LP solve: the settings of the model's parameters, the log, and the
// linear program of a model at a point.
#pragma once

#include <string>

#include "../../backends/lp_backend.h"
#include "solve/outcome.h"
#include "store/store.h"

namespace pelka {

// The LP settings of the model's parameters for a method (PX_METHOD_*).
backend::LpSettings lp_settings(const Model& m, int method);

// Whether every row and the objective are linear, or some are quadratic
// (none nonlinear), or some nonlinear.
enum class ModelForm { linear, quadratic, nonlinear };
ModelForm model_form(const Model& m);
bool has_integers(const Model& m);

// The linear program of the model (a minimisation), the nonlinear rows
// and objective replaced by their linearisation at x (the gradients of
// the rows' code, derivatives.h). PXERR_NUMERIC_ERROR when a row does not
// evaluate there.
int linearised_lp(const Model& m, const double* x, backend::LpProblem& lp);

}  // namespace pelka
