// The compile-and-generate step and the generator driver: whether the model
// must be generated again, the generation itself (sets, the rows of every
// expression, the variable order, the rows as instruction code or as a
// linear program, the declarations) and the loading into the solver
// library.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// TRUE (-1) when the model must be generated (again), FALSE (0) when the last
// generated model is still valid.
std::int32_t NEEDTOGENERATE(std::int32_t* ws, TVKTYPE& env);

// Closes the gap between the model's own variables and those of the set
// attributes, so that the variables are numbered 1..count.
void SLIDE_VECTORS(std::int32_t* ws, TVKTYPE& env);

// Generates the model (count 0: the model itself; k > 0 also the k listed
// submodels; negative: no set generation) and loads it into the solver
// library. TRUE (-1) on success, FALSE (0) after a printed message.
std::int32_t GENERATE_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& count, const std::int32_t* submodels);

// Compiles (unless `compiled`) and generates when NEEDTOGENERATE says so;
// `skipped` -1 when nothing had to be done, 0 when generation ran. TRUE on
// success.
std::int32_t COMPILE_AND_GENERATE(std::int32_t* ws, TVKTYPE& env, std::int32_t count, const std::int32_t* submodels,
                                  bool compiled, std::int32_t& skipped, std::int32_t compile_argument);

// The model class (1 LP .. 9 MINLP) of a loaded model from the solver
// library's counts: its quadratic terms, its cone nonzeros (the variables of
// its semidefinite rows, which class with the quadratic models unless the
// model has other nonlinear parts), its nonlinear nonzeros of the rows and
// the objective, its integer variables and all its variables.
std::int32_t MODEL_CLASS_OF(std::int32_t quadratic_nonzeros, std::int32_t cone_nonzeros,
                            std::int32_t nonlinear_nonzeros, std::int32_t integers, std::int32_t variables);

// Hands the names of the generated model to the solver library (mode 1:
// generic names C1.., R1..). status 0; 1 workspace exhausted; 2 a library
// call failed (PX_ERROR_CODE, PX_ROUTINE_NAME).
void LOADNAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t mode, std::int32_t& status);

// The trace listing of the scalar model: the raw words of each row, the
// variables, the constants and a decoded listing of each row.
void DUMP_SCALAR_MODEL(std::int32_t* ws, TVKTYPE& env);
void PRINT_SCALAR_ROW_HEAD(std::int32_t* ws, TVKTYPE& env);
void LIST_SCALAR_CODE(std::int32_t* ws, TVKTYPE& env, std::int32_t start, std::int32_t count);

}  // namespace tv
