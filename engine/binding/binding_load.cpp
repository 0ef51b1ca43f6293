// Binding layer: model loading and stochastic data.
#include "binding/binding.h"
#include "binding/binding_cells.h"
#include "pelka.h"

namespace tv {

using namespace binding;

// Hands model data from the engine's cells and arrays to the library, one library call per
// function, and returns the library's code unchanged. Scalars arrive by reference, and outputs are
// references whose address is passed on. Functions with PTR in their name take arrays as address
// cells and reach the same library call as their plain counterpart. An argument that may be absent
// is signalled either by a separate flag or by a marker in the array itself. Nothing is kept
// between calls here; what a sequence of calls builds up lives behind the model handle.
int PXLOADNLPCODE_F(const HandleCell& m, const i32& n_cons, const i32& n_objs, const i32& n_vars, const i32& n_numbers,
                    i32* obj_sense, double* numbers, i32* code, i32* row_start, const i32& n_code_words,
                    const i32& has_property, i32* row_property, i32* row_length, const i32& has_start,
                    double* start_point, i32* obj_start, i32* obj_length, char* row_type, char* var_type, double* lower,
                    double* upper) {
  // has_property and has_start decide whether row_property and start_point count as supplied; with
  // a flag of 0 the library sees null, whatever the array holds.
  return PXloadNLPCode(model(m), n_cons, n_objs, n_vars, n_numbers, obj_sense, numbers, code, row_start, n_code_words,
                       has_property != 0 ? row_property : nullptr, row_length, has_start != 0 ? start_point : nullptr,
                       obj_start, obj_length, row_type, var_type, lower, upper);
}

// Same call as PXLOADNLPCODE_F with most arrays given as address cells. obj_sense, row_property,
// obj_start and obj_length are still ordinary arrays, so a caller mixes both kinds.
int PXLOADNLPCODEPTR_F(const HandleCell& m, const i32& n_cons, const i32& n_objs, const i32& n_vars,
                       const i32& n_numbers, i32* obj_sense, const AddressCell& numbers, const AddressCell& code,
                       const AddressCell& row_start, const i32& n_code_words, const i32& has_property,
                       i32* row_property, const AddressCell& row_length, const i32& has_start,
                       const AddressCell& start_point, i32* obj_start, i32* obj_length, const AddressCell& row_type,
                       const AddressCell& var_type, const AddressCell& lower, const AddressCell& upper) {
  // The element type given to address must match the array behind the cell: a cell carries no
  // type, so the compiler cannot catch a double array read as i32.
  return PXloadNLPCode(model(m), n_cons, n_objs, n_vars, n_numbers, obj_sense, address<double>(numbers),
                       address<i32>(code), address<i32>(row_start), n_code_words,
                       has_property != 0 ? row_property : nullptr, address<i32>(row_length),
                       has_start != 0 ? address<double>(start_point) : nullptr, obj_start, obj_length,
                       address<char>(row_type), address<char>(var_type), address<double>(lower), address<double>(upper));
}

int PXLOADLPINSTROWWISE_F(const HandleCell& m, const i32& n_cons, const i32& n_objs, const i32& n_vars, char* var_type,
                          double* lower, double* upper) {
  // The two arguments after var_type are fixed at 0, so a caller cannot set them.
  return PXloadLPInstRowWise(model(m), n_cons, n_objs, n_vars, var_type, 0, 0, lower, upper);
}

int PXLOADLPINSTROWWISEPTR_F(const HandleCell& m, const i32& n_cons, const i32& n_objs, const i32& n_vars,
                             const AddressCell& var_type, const AddressCell& lower, const AddressCell& upper) {
  return PXloadLPInstRowWise(model(m), n_cons, n_objs, n_vars, address<char>(var_type), 0, 0, address<double>(lower),
                             address<double>(upper));
}

// The last library argument is fixed at null and not offered to callers; the address cell form
// below does the same.
int PXADDLRWNUMBERS_F(const HandleCell& m, const i32& count, double* values) {
  return PXaddLRWNumbers(model(m), count, values, nullptr);
}

int PXADDLRWNUMBERSPTR_F(const HandleCell& m, const i32& count, const AddressCell& values) {
  return PXaddLRWNumbers(model(m), count, address<double>(values), nullptr);
}

int PXADDLRWOBJECTIVE_F(const HandleCell& m, const i32& sense, const i32& length, i32* code, i32& row_index) {
  return PXaddLRWobjective(model(m), sense, length, code, &row_index);
}

int PXADDLRWOBJECTIVEPTR_F(const HandleCell& m, const i32& sense, const i32& length, const AddressCell& code,
                           i32& row_index) {
  return PXaddLRWobjective(model(m), sense, length, address<i32>(code), &row_index);
}

int PXADDLRWCONSTRAINT_F(const HandleCell& m, const char* sense, const i32& length, i32* code, i32& row_index) {
  // Only the first character of sense is passed, so the string needs at least one, and the rest is
  // ignored: LE acts as L.
  return PXaddLRWconstraint(model(m), sense[0], length, code, &row_index);
}

int PXADDLRWCONSTRAINTPTR_F(const HandleCell& m, const char* sense, const i32& length, const AddressCell& code,
                            i32& row_index) {
  return PXaddLRWconstraint(model(m), sense[0], length, address<i32>(code), &row_index);
}

// Passes nothing but the model, so whatever it works from has to be in the model before this call.
int PXBUILDLRWMODEL_F(const HandleCell& m) { return PXbuildLRWModel(model(m)); }

// This and the three functions below share one library call and fill a single slot each, with null
// in the other seven. The slot alone tells row names from variable names, which have the same type
// here, so a shifted null would still compile.
int PXLOADNAMEDATA_TITLE_F(const HandleCell& m, const char* title) {
  return PXloadNameData(model(m), title, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int PXLOADNAMEDATA_OBJNAME_F(const HandleCell& m, const char* obj_name) {
  return PXloadNameData(model(m), nullptr, obj_name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int PXLOADNAMEDATA_ROWNAMES_F(const HandleCell& m, char* const* row_names) {
  return PXloadNameData(model(m), nullptr, nullptr, nullptr, nullptr, nullptr, row_names, nullptr, nullptr);
}

int PXLOADNAMEDATA_VARNAMES_F(const HandleCell& m, char* const* var_names) {
  return PXloadNameData(model(m), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, var_names, nullptr);
}

int PXLOADSETSDATA_F(const HandleCell& m, const i32& n_sets, char* set_type, i32* set_card, i32* set_start,
                     i32* set_members) {
  return PXloadSETSData(model(m), n_sets, set_type, set_card, set_start, set_members);
}

int PXLOADSEMICONTDATA_F(const HandleCell& m, const i32& n, i32* var, double* lower, double* upper) {
  return PXloadSemiContData(model(m), n, var, lower, upper);
}

int PXSETCONSTRAINTPROPERTY_F(const HandleCell& m, const i32& row, const i32& property) {
  return PXsetConstraintProperty(model(m), row, property);
}

// No length is passed, so the array has to match what the model expects; the partial forms below
// carry a count and an index array instead.
int PXLOADVARSTARTPOINT_F(const HandleCell& m, double* values) { return PXloadVarStartPoint(model(m), values); }

int PXLOADMIPVARSTARTPOINT_F(const HandleCell& m, double* values) { return PXloadMIPVarStartPoint(model(m), values); }

int PXLOADVARSTARTPOINTPARTIAL_F(const HandleCell& m, const i32& n, i32* var, double* values) {
  return PXloadVarStartPointPartial(model(m), n, var, values);
}

int PXLOADMIPVARSTARTPOINTPARTIAL_F(const HandleCell& m, const i32& n, i32* var, double* values) {
  return PXloadMIPVarStartPointPartial(model(m), n, var, values);
}

int PXLOADVARPRIORITIES_F(const HandleCell& m, i32* priority) { return PXloadVarPriorities(model(m), priority); }

int PXLOADBLOCKSTRUCTURE_F(const HandleCell& m, const i32& n_blocks, i32* row_block, i32* col_block, const i32& type) {
  // A first entry of -1 marks col_block as absent and turns it into null, while 0 or 2 there
  // passes the array as it is. The entry is read in either case, so the caller must give an array
  // of at least one element.
  return PXloadBlockStructure(model(m), n_blocks, row_block, col_block[0] == -1 ? nullptr : col_block, type);
}

int PXSETNUMSTAGES_F(const HandleCell& m, const i32& n_stages) { return PXsetNumStages(model(m), n_stages); }

int PXLOADVARIABLESTAGES_F(const HandleCell& m, i32* stages) { return PXloadVariableStages(model(m), stages); }

int PXLOADCONSTRAINTSTAGES_F(const HandleCell& m, i32* stages) { return PXloadConstraintStages(model(m), stages); }

int PXLOADSTOCPARDATA_F(const HandleCell& m, const i32& n_params, i32* stages, double* values) {
  return PXloadStocParData(model(m), n_params, stages, values);
}

int PXLOADSAMPLESIZES_F(const HandleCell& m, i32* sizes) { return PXloadSampleSizes(model(m), sizes); }

int PXADDDISCRETEBLOCKS_F(const HandleCell& m, const i32& stage, const i32& n_realizations, double* probability,
                          i32* start, i32* params, double* values, const i32& mode) {
  // The two nulls between start and params fill library arguments that this layer does not offer.
  return PXaddDiscreteBlocks(model(m), stage, n_realizations, probability, start, nullptr, nullptr, params, values, mode);
}

int PXADDPARAMDISTINDEP_F(const HandleCell& m, const i32& distribution, const i32& n_params, const i32& param_index,
                          const i32& stage, const i32& kind, double* params, const i32& mode) {
  return PXaddParamDistIndep(model(m), distribution, n_params, param_index, stage, kind, params, mode);
}

int PXLOADCORRELATIONMATRIX_F(const HandleCell& m, const i32& flag, const i32& type, const i32& n, i32* i, i32* j,
                              double* values) {
  return PXloadCorrelationMatrix(model(m), flag, type, n, i, j, values);
}

// probability and weight come by const reference like the integers, so the engine passes each
// scalar in the same way.
int PXADDCHANCECONSTRAINT_F(const HandleCell& m, const i32& sense, const i32& n_rows, i32* rows,
                            const double& probability, const double& weight) {
  return PXaddChanceConstraint(model(m), sense, n_rows, rows, probability, weight);
}

}  // namespace tv
