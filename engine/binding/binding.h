// The solver-library binding layer: one wrapper per library call the engine
// makes. A wrapper takes the engine's by-reference arguments (handle cells,
// value cells, arrays, texts), reads what the library wants by value, and
// returns the library's status unchanged. It keeps no state, records
// nothing and prints nothing; the caller decides what a nonzero status
// means. Texts handed in must end in a NUL.
//
// Notation of the comments: a handle cell holds a handle (PX_ENV_HANDLE,
// PX_MODEL_HANDLE or a copy); an address cell holds the address of an array
// kept outside the workspace.
#pragma once

#include <cstdint>
#include <string>

#include "pelka_constants.h"
#include "state/tvktype.h"

namespace tv {

using HandleCell = std::int64_t;
using AddressCell = std::int64_t;
using i32 = std::int32_t;

// Engine-side statuses of the layer.
inline constexpr int PX_ENGINE_NO_MEMORY = PXERR_OUT_OF_MEMORY;       // a work array of a count
inline constexpr int PX_ENGINE_NAME_DIMENSIONS = 9001;                // PXGETNAMEDATA_F: dimensions failed
inline constexpr int PX_ENGINE_NAME_MEMORY = 9002;                    // PXGETNAMEDATA_F: no address array
inline constexpr int PX_ENGINE_FORMAT3 = PXERR_FORMAT_NOT_SUPPORTED;  // WRITEMODELFILE3_STUB

// ---------------------------------------------------- environment and model
// Return the new handle (0 on failure); the status goes to `status`.
std::int64_t PXCREATEENVPRODCODE_F(i32& status, const i32& product_code, const char* product_name, char* message);
int PXDELETEENV_F(HandleCell& env);  // clears the cell
std::int64_t PXCREATEMODEL_F(const HandleCell& env, i32& status);
int PXDELETEMODEL_F(HandleCell& model);  // clears the cell
std::int64_t PXCOPYMODEL_F(const HandleCell& model, i32& status);
int PXGETVERSIONINFO_F(char* version, char* build);
int PXGETERRORMESSAGE_F(const HandleCell& env, const i32& code, char* text);
// The library's text of an error code (of the engine's environment), up to
// 1000 characters; false when the library has none.
bool LIBRARY_ERROR_TEXT(const TVKTYPE& env, int code, std::string& text);
int PXGETERRORROWINDEX_F(const HandleCell& model, i32& row);
int PXGETFILEERROR_F(const HandleCell& model, i32& line, char* text);

// ------------------------------------------------------------- parameters
int PXSETENVINTPARAMETER_F(const HandleCell& env, const i32& param, const i32& value);
int PXSETENVDOUPARAMETER_F(const HandleCell& env, const i32& param, const double& value);
int PXSETMODELINTPARAMETER_F(const HandleCell& model, const i32& param, const i32& value);
int PXSETMODELDOUPARAMETER_F(const HandleCell& model, const i32& param, const double& value);
int PXSETMODELSTOCINTPARAMETER_F(const HandleCell& model, const i32& param, const i32& value);
int PXSETMODELSTOCDOUPARAMETER_F(const HandleCell& model, const i32& param, const double& value);
int PXGETMODELINTPARAMETER_F(const HandleCell& model, const i32& param, i32& value);
int PXREADMODELPARAMETER_F(const HandleCell& model, const char* file);
int PXWRITEMODELPARAMETER_F(const HandleCell& model, const char* file);
int PXSETXSOLVERLIBRARY_F(const HandleCell& env, const i32& solver, const char* path);

// ------------------------------------------------------------ model loading
// The whole model as instruction code (see PXloadNLPCode for each array):
// row_property is passed only when has_property is nonzero, start_point
// only when has_start is nonzero.
int PXLOADNLPCODE_F(const HandleCell& model, const i32& n_cons, const i32& n_objs, const i32& n_vars,
                    const i32& n_numbers, i32* obj_sense, double* numbers, i32* code, i32* row_start,
                    const i32& n_code_words, const i32& has_property, i32* row_property, i32* row_length,
                    const i32& has_start, double* start_point, i32* obj_start, i32* obj_length, char* row_type,
                    char* var_type, double* lower, double* upper);
// The same with the large arrays held outside the workspace.
int PXLOADNLPCODEPTR_F(const HandleCell& model, const i32& n_cons, const i32& n_objs, const i32& n_vars,
                       const i32& n_numbers, i32* obj_sense, const AddressCell& numbers, const AddressCell& code,
                       const AddressCell& row_start, const i32& n_code_words, const i32& has_property,
                       i32* row_property, const AddressCell& row_length, const i32& has_start,
                       const AddressCell& start_point, i32* obj_start, i32* obj_length, const AddressCell& row_type,
                       const AddressCell& var_type, const AddressCell& lower, const AddressCell& upper);
int PXLOADLPINSTROWWISE_F(const HandleCell& model, const i32& n_cons, const i32& n_objs, const i32& n_vars,
                          char* var_type, double* lower, double* upper);
int PXLOADLPINSTROWWISEPTR_F(const HandleCell& model, const i32& n_cons, const i32& n_objs, const i32& n_vars,
                             const AddressCell& var_type, const AddressCell& lower, const AddressCell& upper);
int PXADDLRWNUMBERS_F(const HandleCell& model, const i32& count, double* values);
int PXADDLRWNUMBERSPTR_F(const HandleCell& model, const i32& count, const AddressCell& values);
int PXADDLRWOBJECTIVE_F(const HandleCell& model, const i32& sense, const i32& length, i32* code, i32& row_index);
int PXADDLRWOBJECTIVEPTR_F(const HandleCell& model, const i32& sense, const i32& length, const AddressCell& code,
                           i32& row_index);
// The row sense is the first character of `sense`.
int PXADDLRWCONSTRAINT_F(const HandleCell& model, const char* sense, const i32& length, i32* code, i32& row_index);
int PXADDLRWCONSTRAINTPTR_F(const HandleCell& model, const char* sense, const i32& length, const AddressCell& code,
                            i32& row_index);
int PXBUILDLRWMODEL_F(const HandleCell& model);
int PXLOADNAMEDATA_TITLE_F(const HandleCell& model, const char* title);
int PXLOADNAMEDATA_OBJNAME_F(const HandleCell& model, const char* obj_name);
int PXLOADNAMEDATA_ROWNAMES_F(const HandleCell& model, char* const* row_names);
int PXLOADNAMEDATA_VARNAMES_F(const HandleCell& model, char* const* var_names);
// The set types go one byte each.
int PXLOADSETSDATA_F(const HandleCell& model, const i32& n_sets, char* set_type, i32* set_card, i32* set_start,
                     i32* set_members);
int PXLOADSEMICONTDATA_F(const HandleCell& model, const i32& n, i32* var, double* lower, double* upper);
int PXSETCONSTRAINTPROPERTY_F(const HandleCell& model, const i32& row, const i32& property);
int PXLOADVARSTARTPOINT_F(const HandleCell& model, double* values);
int PXLOADMIPVARSTARTPOINT_F(const HandleCell& model, double* values);
int PXLOADVARSTARTPOINTPARTIAL_F(const HandleCell& model, const i32& n, i32* var, double* values);
int PXLOADMIPVARSTARTPOINTPARTIAL_F(const HandleCell& model, const i32& n, i32* var, double* values);
int PXLOADVARPRIORITIES_F(const HandleCell& model, i32* priority);
// col_block is passed as null when its first element is -1.
int PXLOADBLOCKSTRUCTURE_F(const HandleCell& model, const i32& n_blocks, i32* row_block, i32* col_block, const i32& type);

// --------------------------------------------------------- stochastic data
int PXSETNUMSTAGES_F(const HandleCell& model, const i32& n_stages);
int PXLOADVARIABLESTAGES_F(const HandleCell& model, i32* stages);
int PXLOADCONSTRAINTSTAGES_F(const HandleCell& model, i32* stages);
// The count of the random variables goes first: a stage code can equal any
// end mark, so the library reads exactly n_params entries.
int PXLOADSTOCPARDATA_F(const HandleCell& model, const i32& n_params, i32* stages, double* values);
int PXLOADSAMPLESIZES_F(const HandleCell& model, i32* sizes);
int PXADDDISCRETEBLOCKS_F(const HandleCell& model, const i32& stage, const i32& n_realizations, double* probability,
                          i32* start, i32* params, double* values, const i32& mode);
int PXADDPARAMDISTINDEP_F(const HandleCell& model, const i32& distribution, const i32& n_params, const i32& param_index,
                          const i32& stage, const i32& kind, double* params, const i32& mode);
int PXLOADCORRELATIONMATRIX_F(const HandleCell& model, const i32& flag, const i32& type, const i32& n, i32* i, i32* j,
                              double* values);
int PXADDCHANCECONSTRAINT_F(const HandleCell& model, const i32& sense, const i32& n_rows, i32* rows,
                            const double& probability, const double& weight);

// ---------------------------------------------------------------- solving
int PXOPTIMIZE_F(const HandleCell& model, const i32& method, i32& status);
int PXOPTIMIZEQP_F(const HandleCell& model, i32& status);
int PXSOLVEMIP_F(const HandleCell& model, i32& status);
// The library's status output goes to a scratch cell; `untouched` is not
// written.
int PXSOLVEMIPBNP_F(const HandleCell& model, const i32& n_blocks, i32& untouched);
int PXSOLVEGOP_F(const HandleCell& model, i32& status);
int PXSOLVESP_F(const HandleCell& model, i32& status);
int PXGETNEXTBESTMIPSOL_F(const HandleCell& model, i32& status);

// -------------------------------------------------------------- callbacks
// The function and the user data are read from address cells.
int PXSETCALLBACK_F(const HandleCell& model, const AddressCell& function, const AddressCell& data);
int PXSETMODELLOGFUNC_F(const HandleCell& model, const AddressCell& function, const AddressCell& data);
int PXSETMIPCALLBACK_F(const HandleCell& model, const AddressCell& function, const AddressCell& data);
int PXSETGOPCALLBACK_F(const HandleCell& model, const AddressCell& function, const AddressCell& data);
// Registers USERCALC_CB with the environment record as user data.
int PXSETUSERCALC_F(const HandleCell& model, TVKTYPE& env);
// `model` is a cell holding the model pointer that the callback received;
// the result is an int or a double by item.
int PXGETCALLBACKINFO_F(const HandleCell& model, const i32& location, const i32& item, void* result);
int PXGETQUICKBACKINFO_F(const HandleCell& model, const i32& location, const i32& item, void* result);
// The library's user-function callback: hands the argument count and values
// to USERCALC_RELAY (an upward service of the solve paths) and returns what
// it returns; nothing is thrown back into the library.
int USERCALC_CB(pxModel model, int nargs, const double* args, void* env, double* result);

// --------------------------------------------------------------- solution
int PXGETSOLUTIONSTATUS_F(const HandleCell& model, i32& status);
int PXGETPRIMALSOLUTION_F(const HandleCell& model, double* primal);
int PXGETDUALSOLUTION_F(const HandleCell& model, double* dual);
int PXGETSLACKS_F(const HandleCell& model, double* slacks);
int PXGETREDUCEDCOSTS_F(const HandleCell& model, double* reduced_costs);
int PXGETMIPSOLUTION_F(const HandleCell& model, double& objective, double* primal);
int PXGETMIPSLACKS_F(const HandleCell& model, double* slacks);
int PXGETDUALMIPSOLUTION_DUAL_F(const HandleCell& model, double* dual);
int PXGETDUALMIPSOLUTION_RC_F(const HandleCell& model, double* reduced_costs);
int PXGETCURRENTMIPSOLUTIONINFO_F(const HandleCell& model, double& f1, double& f2, double& f3, double& f4, double& f5,
                                  double& f6, double& f7, double& f8, double& f9, double& f10, double& f11, double& f12,
                                  double& f13, double& f14, double& f15, double& f16, double& f17, double& f18,
                                  double& f19, double& f20, double& f21, double& f22, double& f23, double& f24,
                                  double& f25);
// The result is an int or a double by item.
int PXGETINFO_F(const HandleCell& model, const i32& item, void* result);

// ---------------------------------------------------------- model queries
// Ten outputs: variables, rows, then (the cone count is not asked) linear,
// quadratic and cone nonzeros, nonlinear nonzeros of rows and objective,
// and the name sizes of variables, rows and cones.
int PXGETDIMENSIONS_F(const HandleCell& model, i32& n_vars, i32& n_cons, i32& n_nonz, i32& n_qc_nonz, i32& n_cone_nonz,
                      i32& n_nlp_nonz, i32& n_nlp_obj_nonz, i32& var_name_len, i32& con_name_len, i32& cone_name_len);
// The variables and constraints only (the name sizes, which take a walk
// over every name, are not asked).
int PXGETDIMENSIONS_COUNT_F(const HandleCell& model, i32& n_vars, i32& n_cons);
int PXGETLPDATA_F(const HandleCell& model, i32& obj_sense, double& obj_const, double* obj, double* rhs, char* row_type,
                  i32* col_start, i32* col_length, double* values, i32* row_index, double* lower, double* upper);
int PXGETLPDATA_OBJ_F(const HandleCell& model, i32& obj_sense, double& obj_const, double* obj);
int PXGETLPDATA_RHS_F(const HandleCell& model, double* rhs);
int PXGETLPDATA_CONTYPES_F(const HandleCell& model, char* row_type);
// Column starts, row indices and values, in this order.
int PXGETLPDATA_MATRIX_F(const HandleCell& model, i32* col_start, i32* row_index, double* values);
int PXGETLPDATA_BOUNDS_F(const HandleCell& model, double* lower, double* upper);
int PXGETLPDATA_BOUNDS2_F(const HandleCell& model, double* lower, double* upper);
int PXGETCONSTRAINTRANGEDATA_F(const HandleCell& model, double* range);
int PXGETLPCONSTRAINTDATAI_F(const HandleCell& model, const i32& row, char* row_type, double& rhs, i32& nnz, i32* var,
                             double* values);
int PXGETLPCONSTRAINTDATAI_NNZ_F(const HandleCell& model, const i32& row, i32& nnz);
int PXGETCONSTRAINTDATAI_F(const HandleCell& model, const i32& row, char* row_type, char* nonlinear, double& rhs);
int PXGETQCDATA_F(const HandleCell& model, i32* row, i32* var1, i32* var2, double* coef);
int PXGETQCDATAI_F(const HandleCell& model, const i32& row, i32& n_terms, i32* var1, i32* var2, double* coef);
int PXGETNLPDATA_F(const HandleCell& model, i32* col_start, i32* row_index, i32* col_nnz, i32& n_nlp_vars,
                   i32* nlp_vars, i32& n_obj_vars, i32* obj_vars, i32& n_nlp_cons, char* con_nonlinear);
// The instruction-list outputs: code and constants (address cells), then
// objective starts and lengths and row starts and lengths.
int PXGETINSTRUCT_F(const HandleCell& model, const AddressCell& code, const AddressCell& numbers, i32* obj_start,
                    i32* obj_length, i32* row_start, i32* row_length);
// vars is passed as null when nnz holds 0.
int PXGETCONEDATAI_F(const HandleCell& model, const i32& cone, char* cone_type, i32& nnz, i32* vars);
int PXGETCONENAMEI_F(const HandleCell& model, const i32& cone, char* name);
int PXGETVARTYPE_F(const HandleCell& model, char* var_type);
int PXGETVARIABLENAMEJ_F(const HandleCell& model, const i32& var, char* name);
int PXGETCONSTRAINTNAMEI_F(const HandleCell& model, const i32& row, char* name);
// Every name: five texts, then the row names packed side by side in
// row_text with their end offsets in row_end, the same for the variables.
int PXGETNAMEDATA_F(const HandleCell& model, char* title, char* obj_name, char* rhs_name, char* range_name,
                    char* bound_name, i32* row_end, char* row_text, i32* var_end, char* var_text);
// Packs `count` NUL-terminated names (starting at the addresses given)
// side by side into `text`; end[i] is the number of characters copied
// through name i.
void PACK_NAMES(char* text, i32* end, char* const* addresses, int count);
int PXGETSETSDATA_F(const HandleCell& model, i32& n_sets, i32& n_members, i32* set_type, i32* set_card, i32* set_start,
                    i32* set_count, i32* set_members);
int PXGETSETSDATA_COUNT_F(const HandleCell& model, i32& n_sets, i32& n_members);
int PXGETSEMICONTDATA_F(const HandleCell& model, i32& n, i32* var, double* lower, double* upper);
int PXGETSEMICONTDATA_COUNT_F(const HandleCell& model, i32& n);
int PXGETCONSTRAINTPROPERTY_F(const HandleCell& model, const i32& row, i32& property);
// col_block is passed as null when its first element is -1.
int PXGETBLOCKSTRUCTURE_F(const HandleCell& model, i32& n_blocks, i32* row_block, i32* col_block, i32& type);
int PXGETBLOCKSTRUCTURE_COUNT_F(const HandleCell& model, i32& n_blocks);

// ------------------------------------------------------ stochastic queries
int PXGETVARIABLESTAGES_F(const HandleCell& model, i32* stages);
int PXGETCONSTRAINTSTAGES_F(const HandleCell& model, i32* stages);
int PXGETSTOCPARDATA_F(const HandleCell& model, i32* stages, double* values);
int PXGETCORRELATIONMATRIX_F(const HandleCell& model, const i32& flag, const i32& type, i32& n, i32* i, i32* j,
                             double* values);
int PXGETCORRELATIONMATRIX_NZ_F(const HandleCell& model, i32& n);
int PXGETSTOCINFO_F(const HandleCell& model, const i32& item, const i32& index, void* result);
int PXGETSTOCPAROUTCOMES_F(const HandleCell& model, const i32& scenario, double* values, double& probability);
int PXGETSTOCPAROUTCOMES_XVAL_F(const HandleCell& model, const i32& scenario, double& probability);
int PXGETCHANCECONSTRAINT_F(const HandleCell& model, const i32& set, char* sense, i32& n_rows, i32* rows,
                            double& probability, double& weight);
int PXGETSTOCCCPINFO_F(const HandleCell& model, const i32& query, const i32& scenario, const i32& set, void* result);
int PXGETSTOCCCPINFO2_F(const HandleCell& model, const i32& query, const i32& scenario, const i32& set, void* result);
int PXGETHISTOGRAM_F(const HandleCell& model, const i32& n_sample, double* sample, double* weight, const double& low,
                     const double& high, i32& n_bins, i32* counts, double* frequencies, double* bin_low,
                     double* bin_high, double* bin_center, double* reserved);

// ------------------------------------------ derived models, scenario results
std::int64_t PXGETDETEQMODEL_F(const HandleCell& model, const i32& kind, i32& status);
std::int64_t PXGETDETEQMODELPTR_F(const HandleCell& model, const i32& kind, i32& status);
std::int64_t PXGETSCENARIOMODEL_F(const HandleCell& model, const i32& scenario, i32& status);
// `dual` is the cell holding the handle of the model that receives the dual.
int PXGETDUALMODEL_F(const HandleCell& model, const HandleCell& dual);
int PXGETSCENARIOPRIMALSOLUTION_F(const HandleCell& model, const i32& scenario, double* primal, double& objective);
int PXGETSCENARIODUALSOLUTION_F(const HandleCell& model, const i32& scenario, double* dual);
int PXGETSCENARIOREDUCEDCOST_F(const HandleCell& model, const i32& scenario, double* reduced_costs);
int PXWRITESCENARIOSOLUTIONFILE_F(const HandleCell& model, const i32& scenario, const char* file);

// --------------------------------------------------------------- analysis
int PXGETOBJECTIVERANGES_F(const HandleCell& model, double* decrease, double* increase);
int PXGETCONSTRAINTRANGES_F(const HandleCell& model, double* decrease, double* increase);
// Each output pair is passed only when the flag before it is nonzero.
int PXGETNLPRANGES_F(const HandleCell& model, i32* kind, const i32& want_a, double* a_dec, double* a_inc,
                     const i32& want_b, double* b_dec, double* b_inc, const i32& want_c, double* c_dec, double* c_inc);
// The search and the set found so far (also after a search that stopped
// early with 2016, 2017 or 2023).
int PXFINDIIS_F(const HandleCell& model, i32& n_suf_rows, i32& n_iis_rows, i32* rows, i32& n_suf_cols, i32& n_iis_cols,
                i32* cols, i32* bound_type, const i32& level);
int PXFINDIUS_F(const HandleCell& model, i32& n_suf, i32& n_ius, i32* cols, const i32& level);
int PXFINDLTF_F(const HandleCell& model, i32* col_order, i32* row_order, i32* col_position, i32* row_position);
int PXDISPLAYBLOCKSTRUCTURE_F(const HandleCell& model, i32& n_blocks, i32* col_order, i32* row_order, i32* col_position,
                              i32* row_position);

// ------------------------------------------------------------------ files
int PXREADMPSFILE_F(const HandleCell& model, const char* file, const i32& format);
int PXREADMPIFILE_F(const HandleCell& model, const char* file);
int PXREADLPFILE_F(const HandleCell& model, const char* file);
int PXWRITEMPSFILE_F(const HandleCell& model, const char* file, const i32& format);
int PXWRITEMPIFILE_F(const HandleCell& model, const char* file);
int PXWRITEPELKAFILE_F(const HandleCell& model, const char* file);
int PXWRITESMPSFILE_F(const HandleCell& model, const char* core, const char* time, const char* stoc, const i32& format);
int PXWRITESMPIFILE_F(const HandleCell& model, const char* core, const char* time, const char* stoc);
// No format 3 writer: both arguments are ignored and 2029 comes back.
int WRITEMODELFILE3_STUB(const HandleCell& model, const char* file);

// --------------------------------------------------------------- sampling
std::int64_t PXSAMPCREATE_F(const HandleCell& env, const i32& distribution, i32& status);
int PXSAMPDELETE_F(HandleCell& sampler);
int PXSAMPSETDISTRPARAM_F(const HandleCell& sampler, const i32& index, const double& value);
int PXSAMPEVALDISTR_F(const HandleCell& sampler, const i32& function, const double& x, double& result);

// ------------------------------------------------------------------ dates
int PXDATEISLEAPYEAR_F(const i32& year);  // the indicator, not a status
int PXDATESETBASEDATE_F(const i32& year, const i32& month, const i32& day);
int PXDATEDIFFSECS_F(const i32& year1, const i32& month1, const i32& day1, const i32& hour1, const i32& minute1,
                     const double& second1, const i32& year2, const i32& month2, const i32& day2, const i32& hour2,
                     const i32& minute2, const double& second2, double& seconds);
int PXDATEYMDHMS_F(const double& seconds, const i32& year, const i32& month, const i32& day, const i32& hour,
                   const i32& minute, const double& second, i32& out_year, i32& out_month, i32& out_day, i32& out_hour,
                   i32& out_minute, double& out_second, i32& weekday);
int PXDATETODAY_F(i32& year, i32& month, i32& day, i32& hour, i32& minute, double& second, i32& weekday);

// ------------------------------------------------- engine-side computations
// Each sets the count to 0 first; 2001 when a work array cannot be had.
int PXGETNLPCONSTRAINTCOUNT_F(const HandleCell& model, i32& count);  // nonlinear rows
int PXGETNLPVARCOUNT_F(const HandleCell& model, i32& count);         // nonlinear variables
int PXGETQCVARCOUNT_F(const HandleCell& model, i32& count);          // variables of quadratic terms
int PXGETQCEXPRESSIONCOUNT_F(const HandleCell& model, i32& count);   // rows with quadratic terms
// The variables in the objective (a large objective counted on `threads`).
int PXGETOBJECTIVENZCOUNT_F(const HandleCell& model, i32& count, int threads = 1);
int PXGETCHANCECONSTRAINT_TOTAL_F(const HandleCell& model, i32& count);  // rows of all sets

}  // namespace tv
