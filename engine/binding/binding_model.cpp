// Binding layer: environment and model, parameters, files, sampling, dates.
#include "binding/binding.h"
#include "binding/binding_cells.h"
#include "pelka.h"

namespace tv {

using namespace binding;

// Wraps the library's environment, model, file, sampler and date calls, nearly all one to one; the
// exceptions are a fixed stub and a helper that turns an error code into a string. Creation
// functions return the new handle as an integer cell and report through status, whereas the plain
// forwards return the library's result directly. An environment has to exist before a model or
// sampler can be made from it, since both take its cell. Deletion goes through a local handle that
// is written back to the caller's cell.
std::int64_t PXCREATEENVPRODCODE_F(i32& status, const i32& product_code, const char* product_name, char* message) {
  return cell_of(PXcreateEnvProdCode(&status, &product_code, product_name, message));
}

// The library takes the address of a handle, and the cell is not one, so a local copy goes in and
// its value afterwards is stored back. This happens on failure too: the cell then shows what the
// library left in the handle.
int PXDELETEENV_F(HandleCell& cell) {
  pxEnv e = env(cell);
  const int rc = PXdeleteEnv(&e);
  cell = cell_of(e);
  return rc;
}

std::int64_t PXCREATEMODEL_F(const HandleCell& e, i32& status) { return cell_of(PXcreateModel(env(e), &status)); }

// Same copy, delete and write back as PXDELETEENV_F. Copies of the handle in other cells are not
// updated.
int PXDELETEMODEL_F(HandleCell& cell) {
  pxModel m = model(cell);
  const int rc = PXdeleteModel(&m);
  cell = cell_of(m);
  return rc;
}

std::int64_t PXCOPYMODEL_F(const HandleCell& m, i32& status) { return cell_of(PXcopyModel(model(m), &status)); }

int PXGETVERSIONINFO_F(char* version, char* build) { return PXgetVersionInfo(version, build); }

int PXGETERRORMESSAGE_F(const HandleCell& e, const i32& code, char* text) {
  return PXgetErrorMessage(env(e), code, text);
}

// Fetches the library's message for code through the environment stored in e. text is assigned
// after a successful fetch; on false it keeps its former value.
bool LIBRARY_ERROR_TEXT(const TVKTYPE& e, int code, std::string& text) {
  constexpr int TEXT_CHARS = 1000;
  // Zero-filled, with one element beyond TEXT_CHARS for the terminator.
  char buf[TEXT_CHARS + 1] = {};
  if (PXgetErrorMessage(env(e.run.px_env), code, buf) != 0) return false;
  // Puts the terminator back in the last element, so the string built next stops after at most
  // 1000 characters, within the array.
  buf[TEXT_CHARS] = '\0';
  text = buf;
  return true;
}

int PXGETERRORROWINDEX_F(const HandleCell& m, i32& row) { return PXgetErrorRowIndex(model(m), &row); }

int PXGETFILEERROR_F(const HandleCell& m, i32& line, char* text) { return PXgetFileError(model(m), &line, text); }

// The value type is fixed by the function, not by param, so the caller must pick the integer or
// double form that suits the parameter.
int PXSETENVINTPARAMETER_F(const HandleCell& e, const i32& param, const i32& value) {
  return PXsetEnvIntParameter(env(e), param, value);
}

int PXSETENVDOUPARAMETER_F(const HandleCell& e, const i32& param, const double& value) {
  return PXsetEnvDouParameter(env(e), param, value);
}

int PXSETMODELINTPARAMETER_F(const HandleCell& m, const i32& param, const i32& value) {
  return PXsetModelIntParameter(model(m), param, value);
}

int PXSETMODELDOUPARAMETER_F(const HandleCell& m, const i32& param, const double& value) {
  return PXsetModelDouParameter(model(m), param, value);
}

int PXSETMODELSTOCINTPARAMETER_F(const HandleCell& m, const i32& param, const i32& value) {
  return PXsetModelStocIntParameter(model(m), param, value);
}

int PXSETMODELSTOCDOUPARAMETER_F(const HandleCell& m, const i32& param, const double& value) {
  return PXsetModelStocDouParameter(model(m), param, value);
}

int PXGETMODELINTPARAMETER_F(const HandleCell& m, const i32& param, i32& value) {
  return PXgetModelIntParameter(model(m), param, &value);
}

int PXREADMODELPARAMETER_F(const HandleCell& m, const char* file) { return PXreadModelParameter(model(m), file); }

int PXWRITEMODELPARAMETER_F(const HandleCell& m, const char* file) { return PXwriteModelParameter(model(m), file); }

int PXSETXSOLVERLIBRARY_F(const HandleCell& e, const i32& solver, const char* path) {
  return PXsetXSolverLibrary(env(e), solver, path);
}

int PXREADMPSFILE_F(const HandleCell& m, const char* file, const i32& format) {
  return PXreadMPSFile(model(m), file, format);
}

int PXREADMPIFILE_F(const HandleCell& m, const char* file) { return PXreadMPIFile(model(m), file); }

int PXREADLPFILE_F(const HandleCell& m, const char* file) { return PXreadLPFile(model(m), file); }

int PXWRITEMPSFILE_F(const HandleCell& m, const char* file, const i32& format) {
  return PXwriteMPSFile(model(m), file, format);
}

int PXWRITEMPIFILE_F(const HandleCell& m, const char* file) { return PXwriteMPIFile(model(m), file); }

int PXWRITEPELKAFILE_F(const HandleCell& m, const char* file) { return PXwritePELKAFile(model(m), file); }

int PXWRITESMPSFILE_F(const HandleCell& m, const char* core, const char* time, const char* stoc, const i32& format) {
  return PXwriteSMPSFile(model(m), core, time, stoc, format);
}

int PXWRITESMPIFILE_F(const HandleCell& m, const char* core, const char* time, const char* stoc) {
  return PXwriteSMPIFile(model(m), core, time, stoc);
}

// Does no work: both arguments are unnamed and unused, and each call reports PX_ENGINE_FORMAT3.
int WRITEMODELFILE3_STUB(const HandleCell&, const char*) { return PX_ENGINE_FORMAT3; }

std::int64_t PXSAMPCREATE_F(const HandleCell& e, const i32& distribution, i32& status) {
  return cell_of(PXsampCreate(env(e), distribution, &status));
}

int PXSAMPDELETE_F(HandleCell& cell) {
  pxSampler s = sampler(cell);
  const int rc = PXsampDelete(&s);
  cell = cell_of(s);
  return rc;
}

int PXSAMPSETDISTRPARAM_F(const HandleCell& s, const i32& index, const double& value) {
  return PXsampSetDistrParam(sampler(s), index, value);
}

int PXSAMPEVALDISTR_F(const HandleCell& s, const i32& function, const double& x, double& result) {
  return PXsampEvalDistr(sampler(s), function, x, &result);
}

// There is no output argument, so the library's answer is the return value itself.
int PXDATEISLEAPYEAR_F(const i32& year) { return PXdateIsLeapYear(year); }

int PXDATESETBASEDATE_F(const i32& year, const i32& month, const i32& day) {
  return PXdateSetBaseDate(year, month, day);
}

// The first six fields describe one moment and the next six the other. Seconds are doubles and can
// carry fractions; the result goes to the last argument.
int PXDATEDIFFSECS_F(const i32& year1, const i32& month1, const i32& day1, const i32& hour1, const i32& minute1,
                     const double& second1, const i32& year2, const i32& month2, const i32& day2, const i32& hour2,
                     const i32& minute2, const double& second2, double& seconds) {
  return PXdateDiffSecs(year1, month1, day1, hour1, minute1, second1, year2, month2, day2, hour2, minute2, second2,
                        &seconds);
}

// The six fields after seconds are inputs and the out_ ones are results; weekday is one more
// output, without the prefix.
int PXDATEYMDHMS_F(const double& seconds, const i32& year, const i32& month, const i32& day, const i32& hour,
                   const i32& minute, const double& second, i32& out_year, i32& out_month, i32& out_day, i32& out_hour,
                   i32& out_minute, double& out_second, i32& weekday) {
  return PXdateYmdhms(seconds, year, month, day, hour, minute, second, &out_year, &out_month, &out_day, &out_hour,
                      &out_minute, &out_second, &weekday);
}

int PXDATETODAY_F(i32& year, i32& month, i32& day, i32& hour, i32& minute, double& second, i32& weekday) {
  return PXdateToday(&year, &month, &day, &hour, &minute, &second, &weekday);
}

}  // namespace tv
