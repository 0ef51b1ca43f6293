// The scalar model (the generated model as one instruction program in the
// solver library's instruction code), its variable-type array, the parallel
// scalarizer that builds it, the linear-program path that hands the rows to
// the library one by one, and the lists of convex and concave rows.
#pragma once

#include <cstdint>

#include "generator/model_view.h"
#include "state/tvktype.h"

namespace tv {

// Frees the arrays of the scalar model; counts back to 0. Harmless twice.
void RLS_SCALAR_MODEL(TVKTYPE& env);
void FREE_CONVEX_ROW_LISTS(TVKTYPE& env);
// Row and convexity (1 convex, 2 concave); status 1 when the lists cannot grow.
void ADD_CONVEX_ROW(TVKTYPE& env, std::int32_t row, std::int32_t convexity, std::int32_t& status);
// Passes the convex and concave rows to the solver model: the first nonzero
// library status, 0 when every call succeeded.
std::int32_t SET_CONVEX_ROWS(std::int32_t* ws, TVKTYPE& env);

// The variable types and bounds of the unfixed variables in their solver
// order, one extra continuous variable last (the dummy row's). status 0, 2
// when the heap is short.
void BUILDVTYPEARRAY_P(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// Turns every generated row into its instruction code, in parallel. status 0;
// 6 heap exhausted; 9, 10, 11 a stop (interrupt, time limit, third stop
// case); else the failing row's status (row_status), with the row in
// RowFailure.
struct RowFailure {
  std::int32_t row = 0;
  std::int32_t line = 0;
  std::int32_t position = 0;
  std::int32_t variable = 0;
};
void SCALARIZEMODEL_P(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status, RowFailure& failure);
// With more than one thread a row whose top-level sum has split_minimum
// members or more is scalarized in pieces of piece_members members on every
// thread (by default 32768 and 16384; tests make them small). The model is
// the same either way.
void SET_ROW_PIECE_SIZES(std::int32_t split_minimum, std::int32_t piece_members);
// With more than one thread the model's arrays are reserved before the rows
// are written, and each block of rows goes to its place there as soon as
// the rows before it are done; by default for more than a model of its
// rows and columns is likely to need, and tests make the room small (0: the
// default). The rows that the room cannot hold take their places once
// every row is done, the arrays grown first: the model is the same either
// way.
void SET_ROW_REGION_ROOM(std::int64_t words, std::int64_t constants);
// Sums of plain terms are written by the row scalarizer's kernels
// (ModelView::sum_kernel) unless a test turns them off: the model is the
// same either way.
void SET_SUM_KERNELS(bool on);
// Once the solver library holds a linear model, the scalar model's code,
// constants, rows and variable arrays go (the library keeps its own form
// of them; the row map stays), unless a test or a listing keeps them.
// While the library loads the model it may give the pages of the code,
// the constants, the row spans, the bounds and the start point back to the
// system (they read as zeros after), all but those of the rows whose code
// it keeps (not linear).
void RELEASE_LOADED_SCALAR_MODEL(TVKTYPE& env);
void SET_SCALAR_MODEL_KEPT(bool on);
bool SCALAR_MODEL_KEPT();

// Loads the model into the solver library row by row as a linear program
// (the LINEAR parameter). status 0; 6 heap exhausted; 7 a library call
// failed (PX_ERROR_CODE, PX_ROUTINE_NAME); 8 a row is not linear (its name in
// PX_ROUTINE_NAME); 9, 10, 11 a stop; 16 a row that does not evaluate; else a
// row's status.
void GENERATE_LP(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status, RowFailure& failure);

// The solver's number of each row position (0 the objective), known once
// the model is loaded: the objective's position (model_maps.cpp). status 0.
void BUILD_ROW_MAP(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// The heap array behind a pointer cell.
template <typename T>
inline T* heap(std::int64_t cell) {
  return reinterpret_cast<T*>(cell);
}

}  // namespace tv
