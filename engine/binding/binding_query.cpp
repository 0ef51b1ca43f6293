// Binding layer: model and stochastic queries, derived models, analysis.
#include "binding/binding.h"
#include "binding/binding_cells.h"
#include "pelka.h"

namespace tv {

using namespace binding;

// Reads data back from a model, and in some functions derives another model or analyses the
// structure, through calls into the library. One library call often serves several functions here:
// a full form, forms that ask for one part, and count forms that pass null for the arrays. Callers
// can thus take the counts first, size their arrays, and call again for the contents. The arrays
// belong to the caller and are passed on as they are. Functions that return a model handle report
// through status; the others return the library's code.
int PXGETDIMENSIONS_F(const HandleCell& m, i32& n_vars, i32& n_cons, i32& n_nonz, i32& n_qc_nonz, i32& n_cone_nonz,
                      i32& n_nlp_nonz, i32& n_nlp_obj_nonz, i32& var_name_len, i32& con_name_len, i32& cone_name_len) {
  return PXgetDimensions(model(m), &n_vars, &n_cons, nullptr, &n_nonz, &n_qc_nonz, &n_cone_nonz, &n_nlp_nonz,
                         &n_nlp_obj_nonz, &var_name_len, &con_name_len, &cone_name_len);
}

// Asks for the variable and row counts and nothing else, with null in the remaining nine slots.
int PXGETDIMENSIONS_COUNT_F(const HandleCell& m, i32& n_vars, i32& n_cons) {
  return PXgetDimensions(model(m), &n_vars, &n_cons, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
}

int PXGETLPDATA_F(const HandleCell& m, i32& obj_sense, double& obj_const, double* obj, double* rhs, char* row_type,
                  i32* col_start, i32* col_length, double* values, i32* row_index, double* lower, double* upper) {
  return PXgetLPData(model(m), &obj_sense, &obj_const, obj, rhs, row_type, col_start, col_length, values, row_index,
                     lower, upper);
}

// This function and those below it, down to the bounds, ask PXgetLPData for one part of the model.
// The slot decides what comes back, so the number of nulls in front matters: rhs needs three and
// row_type four.
int PXGETLPDATA_OBJ_F(const HandleCell& m, i32& obj_sense, double& obj_const, double* obj) {
  return PXgetLPData(model(m), &obj_sense, &obj_const, obj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
}

int PXGETLPDATA_RHS_F(const HandleCell& m, double* rhs) {
  return PXgetLPData(model(m), nullptr, nullptr, nullptr, rhs, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
}

int PXGETLPDATA_CONTYPES_F(const HandleCell& m, char* row_type) {
  return PXgetLPData(model(m), nullptr, nullptr, nullptr, nullptr, row_type, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
}

// This wrapper takes row_index before values, the library the other way round. col_length is
// passed as null, so column extents have to come from col_start alone.
int PXGETLPDATA_MATRIX_F(const HandleCell& m, i32* col_start, i32* row_index, double* values) {
  return PXgetLPData(model(m), nullptr, nullptr, nullptr, nullptr, nullptr, col_start, nullptr, values, row_index,
                     nullptr, nullptr);
}

int PXGETLPDATA_BOUNDS_F(const HandleCell& m, double* lower, double* upper) {
  return PXgetLPData(model(m), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lower,
                     upper);
}

// Another name for the same query; it goes through PXGETLPDATA_BOUNDS_F, so a change there reaches
// both.
int PXGETLPDATA_BOUNDS2_F(const HandleCell& m, double* lower, double* upper) {
  return PXGETLPDATA_BOUNDS_F(m, lower, upper);
}

int PXGETCONSTRAINTRANGEDATA_F(const HandleCell& m, double* range) { return PXgetConstraintRangeData(model(m), range); }

int PXGETLPCONSTRAINTDATAI_F(const HandleCell& m, const i32& row, char* row_type, double& rhs, i32& nnz, i32* var,
                             double* values) {
  return PXgetLPConstraintDatai(model(m), row, row_type, &rhs, &nnz, var, values);
}

// Gives the entry count of one row, so that var and values can be sized before
// PXGETLPCONSTRAINTDATAI_F fetches the entries.
int PXGETLPCONSTRAINTDATAI_NNZ_F(const HandleCell& m, const i32& row, i32& nnz) {
  return PXgetLPConstraintDatai(model(m), row, nullptr, nullptr, &nnz, nullptr, nullptr);
}

int PXGETCONSTRAINTDATAI_F(const HandleCell& m, const i32& row, char* row_type, char* nonlinear, double& rhs) {
  return PXgetConstraintDatai(model(m), row, row_type, nonlinear, &rhs);
}

int PXGETQCDATA_F(const HandleCell& m, i32* row, i32* var1, i32* var2, double* coef) {
  return PXgetQCData(model(m), row, var1, var2, coef);
}

// Restricted to one row, with the term count as an output. PXGETQCDATA_F returns no count, so its
// arrays must be sized beforehand.
int PXGETQCDATAI_F(const HandleCell& m, const i32& row, i32& n_terms, i32* var1, i32* var2, double* coef) {
  return PXgetQCDatai(model(m), row, &n_terms, var1, var2, coef);
}

int PXGETNLPDATA_F(const HandleCell& m, i32* col_start, i32* row_index, i32* col_nnz, i32& n_nlp_vars, i32* nlp_vars,
                   i32& n_obj_vars, i32* obj_vars, i32& n_nlp_cons, char* con_nonlinear) {
  return PXgetNLPData(model(m), col_start, row_index, col_nnz, &n_nlp_vars, nlp_vars, &n_obj_vars, obj_vars,
                      &n_nlp_cons, con_nonlinear);
}

// code and numbers come as addresses held in cells, the four index arrays as plain pointers.
// Library slots without a counterpart here are null.
int PXGETINSTRUCT_F(const HandleCell& m, const AddressCell& code, const AddressCell& numbers, i32* obj_start,
                    i32* obj_length, i32* row_start, i32* row_length) {
  return PXgetInstruct(model(m), nullptr, nullptr, nullptr, address<i32>(code), address<double>(numbers), nullptr,
                       obj_start, obj_length, row_start, row_length, nullptr, nullptr);
}

int PXGETCONEDATAI_F(const HandleCell& m, const i32& cone, char* cone_type, i32& nnz, i32* vars) {
  // nnz is both input and output, and it is read before the call: 0 withholds vars, while 5 passes
  // vars to be filled. A caller can therefore set nnz to 0, size vars from the result and call
  // again, but must never leave nnz uninitialised.
  return PXgetConeDatai(model(m), cone, cone_type, &nnz, nnz == 0 ? nullptr : vars);
}

int PXGETCONENAMEI_F(const HandleCell& m, const i32& cone, char* name) { return PXgetConeNamei(model(m), cone, name); }

int PXGETVARTYPE_F(const HandleCell& m, char* var_type) { return PXgetVarType(model(m), var_type); }

int PXGETVARIABLENAMEJ_F(const HandleCell& m, const i32& var, char* name) {
  return PXgetVariableNamej(model(m), var, name);
}

int PXGETCONSTRAINTNAMEI_F(const HandleCell& m, const i32& row, char* name) {
  return PXgetConstraintNamei(model(m), row, name);
}

int PXGETSETSDATA_F(const HandleCell& m, i32& n_sets, i32& n_members, i32* set_type, i32* set_card, i32* set_start,
                    i32* set_count, i32* set_members) {
  return PXgetSETSData(model(m), &n_sets, &n_members, set_type, set_card, set_start, set_count, set_members);
}

// Gives both totals without the contents, so that the arrays of PXGETSETSDATA_F can be sized from
// them.
int PXGETSETSDATA_COUNT_F(const HandleCell& m, i32& n_sets, i32& n_members) {
  return PXgetSETSData(model(m), &n_sets, &n_members, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int PXGETSEMICONTDATA_F(const HandleCell& m, i32& n, i32* var, double* lower, double* upper) {
  return PXgetSemiContData(model(m), &n, var, lower, upper);
}

int PXGETSEMICONTDATA_COUNT_F(const HandleCell& m, i32& n) {
  return PXgetSemiContData(model(m), &n, nullptr, nullptr, nullptr);
}

int PXGETCONSTRAINTPROPERTY_F(const HandleCell& m, const i32& row, i32& property) {
  return PXgetConstraintProperty(model(m), row, &property);
}

int PXGETBLOCKSTRUCTURE_F(const HandleCell& m, i32& n_blocks, i32* row_block, i32* col_block, i32& type) {
  // col_block is an output, yet its first entry is read beforehand: -1 there makes the library get
  // null. An array that is to be filled must therefore start with some other value, such as 0,
  // since a leftover -1 would suppress it.
  return PXgetBlockStructure(model(m), &n_blocks, row_block, col_block[0] == -1 ? nullptr : col_block, &type);
}

int PXGETBLOCKSTRUCTURE_COUNT_F(const HandleCell& m, i32& n_blocks) {
  return PXgetBlockStructure(model(m), &n_blocks, nullptr, nullptr, nullptr);
}

int PXGETVARIABLESTAGES_F(const HandleCell& m, i32* stages) { return PXgetVariableStages(model(m), stages); }

int PXGETCONSTRAINTSTAGES_F(const HandleCell& m, i32* stages) { return PXgetConstraintStages(model(m), stages); }

int PXGETSTOCPARDATA_F(const HandleCell& m, i32* stages, double* values) {
  return PXgetStocParData(model(m), stages, values);
}

int PXGETCORRELATIONMATRIX_F(const HandleCell& m, const i32& flag, const i32& type, i32& n, i32* i, i32* j,
                             double* values) {
  return PXgetCorrelationMatrix(model(m), flag, type, &n, i, j, values);
}

// Passes 0 and -1 for flag and type and null for the arrays, so n is the one output.
int PXGETCORRELATIONMATRIX_NZ_F(const HandleCell& m, i32& n) {
  return PXgetCorrelationMatrix(model(m), 0, -1, &n, nullptr, nullptr, nullptr);
}

// result has no type at this level. The caller must point it at storage of the kind and size that
// the requested item needs; the compiler would not notice a mismatch.
int PXGETSTOCINFO_F(const HandleCell& m, const i32& item, const i32& index, void* result) {
  return PXgetStocInfo(model(m), item, index, result);
}

int PXGETSTOCPAROUTCOMES_F(const HandleCell& m, const i32& scenario, double* values, double& probability) {
  return PXgetStocParOutcomes(model(m), scenario, values, &probability);
}

int PXGETSTOCPAROUTCOMES_XVAL_F(const HandleCell& m, const i32& scenario, double& probability) {
  return PXgetStocParOutcomes(model(m), scenario, nullptr, &probability);
}

int PXGETCHANCECONSTRAINT_F(const HandleCell& m, const i32& set, char* sense, i32& n_rows, i32* rows,
                            double& probability, double& weight) {
  return PXgetChanceConstraint(model(m), set, sense, &n_rows, rows, &probability, &weight);
}

// The result is untyped here too, with the same duty on the caller to match the storage to the
// query.
int PXGETSTOCCCPINFO_F(const HandleCell& m, const i32& query, const i32& scenario, const i32& set, void* result) {
  return PXgetStocCCPInfo(model(m), query, scenario, set, result);
}

// Forwards to PXGETSTOCCCPINFO_F unchanged, so a change there reaches both.
int PXGETSTOCCCPINFO2_F(const HandleCell& m, const i32& query, const i32& scenario, const i32& set, void* result) {
  return PXGETSTOCCCPINFO_F(m, query, scenario, set, result);
}

// n_bins is passed by address, unlike n_sample, so the library can change the caller's value.
int PXGETHISTOGRAM_F(const HandleCell& m, const i32& n_sample, double* sample, double* weight, const double& low,
                     const double& high, i32& n_bins, i32* counts, double* frequencies, double* bin_low,
                     double* bin_high, double* bin_center, double* reserved) {
  return PXgetHistogram(model(m), n_sample, sample, weight, low, high, &n_bins, counts, frequencies, bin_low, bin_high,
                        bin_center, reserved);
}

// The return value is the model handle, not a code, so status has to be checked before the cell is
// used.
std::int64_t PXGETDETEQMODEL_F(const HandleCell& m, const i32& kind, i32& status) {
  return cell_of(PXgetDeteqModel(model(m), kind, &status));
}

// Takes the same arguments as PXGETDETEQMODEL_F but calls a different library function, so the two
// must stay separate.
std::int64_t PXGETDETEQMODELPTR_F(const HandleCell& m, const i32& kind, i32& status) {
  return cell_of(PXgetDeteqModelPtr(model(m), kind, &status));
}

std::int64_t PXGETSCENARIOMODEL_F(const HandleCell& m, const i32& scenario, i32& status) {
  return cell_of(PXgetScenarioModel(model(m), scenario, &status));
}

// Both models are passed as handles by value and neither cell is written, so dual must already
// hold a model handle.
int PXGETDUALMODEL_F(const HandleCell& m, const HandleCell& dual) { return PXgetDualModel(model(m), model(dual)); }

int PXGETSCENARIOPRIMALSOLUTION_F(const HandleCell& m, const i32& scenario, double* primal, double& objective) {
  return PXgetScenarioPrimalSolution(model(m), scenario, primal, &objective);
}

int PXGETSCENARIODUALSOLUTION_F(const HandleCell& m, const i32& scenario, double* dual) {
  return PXgetScenarioDualSolution(model(m), scenario, dual);
}

int PXGETSCENARIOREDUCEDCOST_F(const HandleCell& m, const i32& scenario, double* reduced_costs) {
  return PXgetScenarioReducedCost(model(m), scenario, reduced_costs);
}

int PXWRITESCENARIOSOLUTIONFILE_F(const HandleCell& m, const i32& scenario, const char* file) {
  return PXwriteScenarioSolutionFile(model(m), scenario, file);
}

int PXGETOBJECTIVERANGES_F(const HandleCell& m, double* decrease, double* increase) {
  return PXgetObjectiveRanges(model(m), decrease, increase);
}

int PXGETCONSTRAINTRANGES_F(const HandleCell& m, double* decrease, double* increase) {
  return PXgetConstraintRanges(model(m), decrease, increase);
}

int PXFINDLTF_F(const HandleCell& m, i32* col_order, i32* row_order, i32* col_position, i32* row_position) {
  return PXfindLtf(model(m), col_order, row_order, col_position, row_position);
}

// n_blocks goes by address, the one difference in arguments from PXFINDLTF_F, whose four arrays
// come in the same order.
int PXDISPLAYBLOCKSTRUCTURE_F(const HandleCell& m, i32& n_blocks, i32* col_order, i32* row_order, i32* col_position,
                              i32* row_position) {
  return PXdisplayBlockStructure(model(m), &n_blocks, col_order, row_order, col_position, row_position);
}

}  // namespace tv
