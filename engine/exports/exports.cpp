// The engine's exported C interface: one-line forwards inside one catch-all
// wrapper that reports an internal stop and ends the call.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <span>
#include <string_view>

#include "binding/binding.h"
#include "command/command_table.h"
#include "command/commnd.h"
#include "command/config.h"
#include "command/state_access.h"
#include "command/tolerances.h"
#include "compiler/compile.h"
#include "compiler/model_import.h"
#include "database/db_connection.h"
#include "exports/startup.h"
#include "generator/generate_model.h"
#include "kernel/command_input.h"
#include "kernel/diversion.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "model/host_model.h"
#include "model/model_state.h"
#include "model/outline.h"
#include "reports/grid_reports.h"
#include "reports/look.h"
#include "reports/queries.h"
#include "reports/solution_report.h"
#include "solver/debugger.h"
#include "solver/picture.h"
#include "solver/result_summary.h"
#include "solver/solve_driver.h"
#include "solver/stored_solutions.h"
#include "tarvo.h"

namespace {

// Prints text through the engine's line writer when there is a record, and on stderr when env is
// null or the printing itself throws. It runs inside the handlers of guarded, so an exception that
// got out of here would leave the C interface; the inner catch-all swallows it and goes on to the
// stderr line.
void report(TVKTYPE* env, const char* text) {
  if (env != nullptr) {
    try {
      tv::PRINT_LINE(*env, env->io.screen_unit, std::string(" ") + text);
      // Without this return a text already printed on the screen unit would appear on stderr as
      // well.
      return;
    } catch (...) {
    }
  }
  std::fprintf(stderr, " %s\n", text);
}

// Runs f and turns an exception into one reported line and the fallback value. R is taken from the
// fallback unless the caller names it, and f's result is converted to R, so the fallback's type
// matters: a plain 0 makes R an int. The guard undoes nothing: cells that f wrote before the
// exception keep what was written.
template <typename R, typename F>
R guarded(TVKTYPE* env, R fallback, F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    report(env, e.what());
  } catch (...) {
    // Catches whatever is not derived from std::exception; such an object has no what() text,
    // hence the fixed words.
    report(env, "UNEXPECTED EXCEPTION");
  }
  // Reached after a report; a normal run has returned from inside the try block.
  return fallback;
}

// The form for bodies without a result. It wraps f in a lambda that returns 0 and hands it to the
// three-argument form, so both share the same handlers. The caller gets no sign of an exception
// through a return value: status and output cells stay as they were when it was thrown.
template <typename F>
void guarded(TVKTYPE* env, F&& f) {
  guarded(env, 0, [&] {
    f();
    return 0;
  });
}

std::string_view text_arg(const char* text, int len) {
  // Tested before the cast below, where a negative length would become a huge unsigned one.
  if (text == nullptr || len <= 0) return {};
  std::string_view s(text, static_cast<std::size_t>(len));
  // Cuts the text at its first NUL. With len 8 and the characters A, B, NUL and five more, the
  // view is "AB"; without a NUL, find gives npos and substr keeps all len characters. Trailing
  // blanks stay. The view points into the caller's memory, so it is valid no longer than that.
  return s.substr(0, s.find('\0'));
}

// A caller's buffer of len bytes (none when it is null or len is not positive).
std::span<char> caller_buffer(char* buffer, int len) {
  return buffer != nullptr && len > 0 ? std::span<char>(buffer, static_cast<std::size_t>(len)) : std::span<char>();
}

// A NUL-terminated text whose length by value is not its length (the
// callers pass 1): read up to its NUL, at most one text buffer.
std::string_view nul_text(const char* text) {
  if (text == nullptr) return {};
  // The limit is tested before the character is read, so the scan looks at no more than TEXT_LEN
  // characters; a text with no NUL among them comes back as its first TEXT_LEN characters.
  std::size_t n = 0;
  while (n < tv::TEXT_LEN && text[n] != '\0') ++n;
  return {text, n};
}

// The caller's character array behind an address cell.
std::span<char> address_buffer(const int64_t* address, const int32_t* capacity) {
  // A null pointer, a cell holding address 0 and a capacity of 0 or less all give an empty span,
  // so the cast below is made from a nonzero address and a positive count.
  if (address == nullptr || *address == 0 || capacity == nullptr || *capacity <= 0) return {};
  return {reinterpret_cast<char*>(*address), static_cast<std::size_t>(*capacity)};
}

}  // namespace

// The size of the record in bytes as this library was built. It is a compile-time constant that
// touches no record, so it needs neither env nor the guard.
int64_t SIZEOFTVKTYPE(void) { return static_cast<int64_t>(sizeof(TVKTYPE)); }
// As in the other forwards that write *env, env must point to a record here: guarded copes with a
// null env when it reports, but the body dereferences it.
void INIT(TVKTYPE* env) { guarded(env, [&] { tv::INIT(*env); }); }
void WNDPARAM(TVKTYPE* env) { guarded(env, [&] { tv::WNDPARAM(*env); }); }
// Only sets a flag in the record; nothing is shut down or released by this call.
void ENDSPROCESS(TVKTYPE* env) { guarded(env, [&] { env->host.process_ends = 1; }); }
int64_t TARVHEAPSZ(TVKTYPE* env, const int64_t* bytes) {
  // The type is named because a plain 0 would make R an int and squeeze the 64-bit result into 32
  // bits.
  return guarded<int64_t>(env, 0, [&] { return tv::TARVHEAPSZ(*env, *bytes); });
}
void DEBUGMEMF(void) {}
// A stop that leaves the command loop is reported here and ends the run.
int TARVO(TVKTYPE* env, int64_t* host_handle) {
  return guarded(env, tv::TARVO_STOPPED, [&] { return tv::TARVO(*env, host_handle); });
}
int DELETEPELKA(TVKTYPE* env) { return guarded(env, 0, [&] { return tv::DELETEPELKA(*env); }); }
void FREELIBRARY(TVKTYPE* env) { guarded(env, [&] { tv::FREELIBRARY(*env); }); }

void INTMEM(int32_t* ws, TVKTYPE* env) {
  guarded(env, [&] {
    tv::INTMEM(ws, *env);
    // Entry 0 of the block starts holds the address of the workspace itself. It is set after
    // tv::INTMEM has returned, so it holds ws whatever that call left there; if the call throws,
    // this line is not reached.
    env->blocks.start[0] = reinterpret_cast<int64_t>(ws);
  });
}
void SETBLK(const int32_t* type, int64_t* size, int32_t* ws, TVKTYPE* env, int32_t* id,
            int32_t* err) {
  guarded(env, [&] { tv::SETBLK(*type, *size, ws, *env, *id, *err); });
}
void RLSBLK(TVKTYPE* env, int32_t* id) { guarded(env, [&] { tv::RLSBLK(*env, *id); }); }
void RLSCOMPANDGEN(int32_t* ws, TVKTYPE* env) { guarded(env, [&] { tv::RLSCOMPANDGEN(ws, *env); }); }
void RLSGENERATED(int32_t* ws, TVKTYPE* env) { guarded(env, [&] { tv::RLSGENERATED(ws, *env); }); }
void GETBLKADDR(int32_t* ws, TVKTYPE* env, const int32_t* id, int64_t* address) {
  // The address goes out as a 64-bit integer. The cell is written once the call has returned, so
  // an exception leaves its old content.
  guarded(env, [&] { *address = tv::GETBLKADDR(ws, *env, *id); });
}

void LOADMODEL(int32_t* ws, TVKTYPE* env, const char* text, int len, const int32_t* count) {
  // text_arg ends the model text at the first NUL, even when len counts further; count is passed
  // on separately and is not adjusted to the cut.
  guarded(env, [&] { tv::LOADMODEL(ws, *env, text_arg(text, len), *count); });
}
void GTLINE(int32_t* ws, TVKTYPE* env, const int32_t* n, int32_t* position, char* buffer, int len) {
  guarded(env, [&] { tv::GTLINE(ws, *env, *n, *position, buffer, len); });
}
int GETTITLE(int32_t* ws, TVKTYPE* env, char* buffer, int len) {
  return guarded(env, 0, [&] { return tv::GETTITLE(ws, *env, buffer, len); });
}
void GTSCLR(int32_t* ws, TVKTYPE* env, const int32_t* index, char* buffer, int len, int32_t* length) {
  guarded(env, [&] { tv::GTSCLR(ws, *env, *index, buffer, len, *length); });
}
void GTROWN(int32_t* ws, TVKTYPE* env, const int32_t* index, char* buffer, int len, int32_t* length) {
  guarded(env, [&] { tv::GTROWN(ws, *env, *index, buffer, len, *length); });
}
int32_t GETSCALARCLASS(int32_t* ws, TVKTYPE* env, const char* name, int len) {
  // An exception gives -1 here, where GETTITLE and the name lookups further down give 0.
  return guarded(env, -1, [&] { return tv::GETSCALARCLASS(ws, *env, text_arg(name, len)); });
}
void DORANGE(int32_t* ws, TVKTYPE* env) { guarded(env, [&] { tv::DORANGE(ws, *env); }); }

int32_t SOLVER(int32_t* ws, TVKTYPE* env, const int32_t* mode, const int32_t* count, const int32_t* list,
               const int32_t* outline, const int32_t* argument, const char* file, int len,
               const int32_t* run_flags) {
  return guarded<int32_t>(env, 0, [&] {
    // The scalars come by address and are read here, so none of those pointers may be null. list
    // is handed on as a pointer, unread, and a null file becomes an empty name.
    return tv::SOLVER(ws, *env, *mode, *count, list, *outline, *argument, text_arg(file, len), *run_flags);
  });
}
int32_t COMPILE(int32_t* ws, TVKTYPE* env, const int32_t* outline_mode) {
  return guarded<int32_t>(env, 0, [&] { return tv::COMPILE(ws, *env, *outline_mode); });
}
int32_t GETOUTLOBJCOUNT(TVKTYPE* env) { return guarded<int32_t>(env, 0, [&] { return tv::GETOUTLOBJCOUNT(*env); }); }
// The unnamed last int holds the place of the text's length in the argument list; its value is not
// used. GETOBJVWOBJ does the same.
void GETOUTLOBJ(int32_t* ws, TVKTYPE* env, const int32_t* i, int32_t* kind, int32_t* level, int32_t* line,
                char* text, int) {
  guarded(env, [&] { tv::GETOUTLOBJ(ws, *env, *i, *kind, *level, *line, text); });
}
int32_t GETOBJVWCOUNT(TVKTYPE* env) { return guarded<int32_t>(env, 0, [&] { return tv::GETOBJVWCOUNT(*env); }); }
void GETOBJVWOBJ(int32_t* ws, TVKTYPE* env, const int32_t* i, int32_t* kind, int32_t* level, char* text, int) {
  guarded(env, [&] { tv::GETOBJVWOBJ(ws, *env, *i, *kind, *level, text); });
}
void DELETEOUTLINE(int32_t* ws, TVKTYPE* env) { guarded(env, [&] { tv::DELETEOUTLINE(ws, *env); }); }
void RESULTSUMMARY(int32_t* ws, TVKTYPE* env) { guarded(env, [&] { tv::RESULTSUMMARY(ws, *env); }); }
void GETPERM(int32_t* ws, TVKTYPE* env, const int32_t* method, const int32_t* requested, int32_t* blocks,
             int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* status) {
  guarded(env, [&] { tv::GETPERM(ws, *env, *method, *requested, *blocks, *a, *b, *c, *d, *status); });
}
void GETPERMBLOCKS(int32_t* ws, TVKTYPE* env, int32_t* row_block, int32_t* column_block, int32_t* status) {
  guarded(env, [&] { tv::GETPERMBLOCKS(ws, *env, row_block, column_block, *status); });
}
void GETNOPT(int32_t* ws, TVKTYPE* env, const int32_t* kind, int32_t* text_id, int32_t* end_id, int32_t* count,
             int32_t* longest, int32_t* status) {
  guarded(env, [&] { tv::GETNOPT(ws, *env, *kind, *text_id, *end_id, *count, *longest, *status); });
}
void DODEBUG(int32_t* ws, TVKTYPE* env, const int32_t* from_model, const int32_t* list, const int32_t* count) {
  // The flag counts as set for every nonzero value, so 1 and -1 mean the same.
  guarded(env, [&] { tv::DODEBUG(ws, *env, *from_model != 0, list, *count); });
}
void LOADMPFILE(int32_t* ws, TVKTYPE* env, const char* file, int len, const int32_t* kind, const int32_t* format,
                int32_t* status) {
  guarded(env, [&] { tv::LOADMPFILE(ws, *env, text_arg(file, len), *kind, *format, *status); });
}
void ENDRUN(int32_t* ws, TVKTYPE* env) { guarded(env, [&] { tv::ENDRUN(ws, *env); }); }
void TSTOPT(int32_t* ws, TVKTYPE* env, int32_t* usable) {
  // The answer is returned by the engine's function and stored in the caller's cell, which keeps
  // its old value when the call throws.
  guarded(env, [&] { *usable = tv::TSTOPT(ws, *env); });
}
void RESTOREMULTISOL(int32_t* ws, TVKTYPE* env, const int32_t* k, int32_t* err) {
  guarded(env, [&] { *err = tv::RESTOREMULTISOL(ws, *env, *k); });
}
void GETMULTIMIPOBJVALS(int32_t* ws, TVKTYPE* env, double* values) {
  guarded(env, [&] { tv::GETMULTIMIPOBJVALS(ws, *env, values); });
}
int32_t GETMULTIMIPTRADEOFFS(int32_t* ws, TVKTYPE* env, const char* name, int len, double* values) {
  return guarded<int32_t>(env, 0, [&] { return tv::GETMULTIMIPTRADEOFFS(ws, *env, text_arg(name, len), values); });
}
// The buffers' lengths by value are 1 as the callers pass them; the counts
// give the characters.
void OUTSOL(int32_t* ws, TVKTYPE* env, const int32_t* show_all, const char* caption, int,
            const int32_t* caption_length, const char* pattern, int, const int32_t* pattern_length,
            const int32_t* warnings, const int32_t* chart_skip) {
  guarded(env, [&] {
    // The count behind the pointer takes the place of the length by value: a caption_length of 12
    // gives at most 12 characters, fewer if a NUL comes first, and 0 gives an empty caption.
    const std::string_view c = text_arg(caption, *caption_length);
    const std::string_view p = text_arg(pattern, *pattern_length);
    // chart_skip is the one pointer here that may be null to mean a value, namely 0.
    tv::OUTSOL_CHARTS(ws, *env, *show_all, c, p, *warnings, chart_skip != nullptr ? *chart_skip : 0);
  });
}

void ERRMSH(int32_t* ws, TVKTYPE* env, const int32_t* number) {
  guarded(env, [&] { tv::ERRMSH(ws, *env, tv::Msg{*number}); });
}
void DVRTOUT(TVKTYPE* env, const char* name, int len, int32_t* status) {
  guarded(env, [&] { *status = tv::DVRTOUT(*env, text_arg(name, len)); });
}
void RVRTOUT(TVKTYPE* env) { guarded(env, [&] { tv::RVRTOUT(*env); }); }

void TAKE(int32_t* ws, TVKTYPE* env, const char* name, int len) {
  guarded(env, [&] { tv::TAKE(ws, *env, text_arg(name, len)); });
}
void DOMEMTAKE(TVKTYPE* env, int32_t* status) {
  guarded(env, [&] { *status = tv::DOMEMTAKE(*env); });
}
void UNDOMEMTAKE(TVKTYPE* env) { guarded(env, [&] { tv::UNDOMEMTAKE(*env); }); }
void COMMND(int32_t* ws, TVKTYPE* env, const int64_t* host_handle) {
  guarded(env, [&] { tv::COMMND(ws, *env, host_handle); });
}

void DEFPARAM(TVKTYPE* env) { guarded(env, [&] { tv::DEFPARAM(*env); }); }
void GETCONFIG(TVKTYPE* env, const char* dir1, int len1, const char* dir2, int len2,
               const int32_t* dirlen, int32_t* found, int32_t* status) {
  guarded(env, [&] {
    // One count serves both directories, and a null dirlen counts as 0, which makes both texts
    // empty.
    const int n = dirlen ? *dirlen : 0;
    // Each text is limited by its own buffer as well as by the count: with len1 256 and a count of
    // 20 it has at most 20 characters, with len1 10 at most 10.
    tv::GETCONFIG(*env, text_arg(dir1, std::min(len1, n)), text_arg(dir2, std::min(len2, n)),
                  *found, *status);
  });
}

void PUTCONFIG(TVKTYPE* env, const char* dir1, int len1, const char* dir2, int len2,
               const int32_t* dirlen, int32_t* status) {
  guarded(env, [&] {
    // The same rule as in GETCONFIG: a shared count, 0 when dirlen is null, limited by each
    // buffer's length.
    const int n = dirlen ? *dirlen : 0;
    tv::PUTCONFIG(*env, text_arg(dir1, std::min(len1, n)), text_arg(dir2, std::min(len2, n)), *status);
  });
}
void GETCFGLOC(TVKTYPE* env, char* buffer, int len) {
  guarded(env, [&] { tv::GETCFGLOC(*env, buffer, len); });
}
void RETTOLS(TVKTYPE* env, int32_t* count, int32_t* kind, double* cur_d, double* def_d,
             double* min_d, double* max_d, int32_t* cur_i, int32_t* def_i, int32_t* min_i,
             int32_t* max_i) {
  // The braces fill the argument by position. Several of the pointers have the same type, so two
  // of them swapped would still compile and put values in the wrong arrays; keep this order in
  // step with the type that tv::RETTOLS takes.
  guarded(env, [&] {
    *count = tv::RETTOLS(*env, {kind, cur_d, def_d, min_d, max_d, cur_i, def_i, min_i, max_i});
  });
}
void RECTOLS(TVKTYPE* env, const int32_t* count, const double* cur_d, const int32_t* cur_i) {
  guarded(env, [&] { tv::RECTOLS(*env, *count, cur_d, cur_i); });
}

int LINKTOTARV(int32_t* ws, TVKTYPE* env, const int32_t* direction, const int32_t* item,
               double* dvalue, int32_t* ivalue) {
  // Both value cells are dereferenced whatever direction and item say, so neither pointer may be
  // null.
  return guarded(env, 0, [&] { return tv::LINKTOTARV(ws, *env, *direction, *item, *dvalue, *ivalue); });
}

// The unnamed text and its length are accepted and ignored; the range and the options alone reach
// the engine's function.
void LOOK2(int32_t* ws, TVKTYPE* env, const int32_t* first, const int32_t* last,
           const int32_t* allowance, const char*, int, const int32_t* wrapper,
           const int32_t* cut_long, const int32_t* numbers, const int32_t* indent) {
  guarded(env, [&] {
    // Starts from the type's own defaults, so an option that is not assigned below keeps its
    // default.
    tv::LookOptions o;
    o.width_allowance = *allowance;
    o.wrapper = *wrapper != 0;
    o.cut_long = *cut_long != 0;
    o.numbers = *numbers != 0;
    o.indent = *indent;
    tv::LOOK2(ws, *env, *first, *last, o);
  });
}
void GETMODELSIZE(int32_t* ws, TVKTYPE* env, int32_t* size) {
  guarded(env, [&] { *size = tv::GETMODELSIZE(ws, *env); });
}
void GETMODEL(int32_t* ws, TVKTYPE* env, char* buffer, int len) {
  guarded(env, [&] {
    tv::GETMODEL(ws, *env, caller_buffer(buffer, len));
  });
}
void GETSETNAME(int32_t* ws, TVKTYPE* env, const int32_t* i, char* buffer, int len, int32_t* length) {
  // A null buffer or a length of 0 or less arrives as an empty span; the length cell is set from
  // the result after the call.
  guarded(env, [&] { *length = tv::GETSETNAME(ws, *env, *i, caller_buffer(buffer, len)); });
}
void GTATTR(int32_t* ws, TVKTYPE* env, const int32_t* i, char* buffer, int len, int32_t* length) {
  guarded(env, [&] { *length = tv::GTATTR(ws, *env, *i, caller_buffer(buffer, len)); });
}

void DBUSER(TVKTYPE* env, const int32_t* mode, char* user, int len, char* password, int len2) {
  // Both texts go on as pointer and length, without the cut at a NUL that text_arg makes, and both
  // buffers are writable.
  guarded(env, [&] { tv::db::DBUSER(*env, *mode, user, len, password, len2); });
}

// Takes the row by name and has object as a writable cell; GETROWNAMES and GETROWVALUES take an
// object number and no name. GETATTRLENGTH and its two companions are laid out the same way for
// attributes.
int32_t GETROWLENGTH(int32_t* ws, TVKTYPE* env, const char* name, int, int32_t* object) {
  return guarded(env, 0, [&] { return tv::GETROWLENGTH(ws, *env, nul_text(name), *object); });
}
void GETROWNAMES(int32_t* ws, TVKTYPE* env, const int32_t* object, const int64_t* address, int32_t* capacity,
                 const int32_t* flags, int32_t* count, int32_t* status) {
  // The span is built before the call starts, so its length is the capacity the caller passed in,
  // even if the capacity cell is changed during the call.
  guarded(env, [&] { tv::GETROWNAMES(ws, *env, *object, address_buffer(address, capacity), *capacity, *flags, *count, *status); });
}
void GETROWVALUES(int32_t* ws, TVKTYPE* env, const int32_t* object, const int32_t* flags, int32_t* count,
                  double* values, int32_t* status) {
  guarded(env, [&] { tv::GETROWVALUES(ws, *env, *object, *flags, *count, values, *status); });
}
int32_t GETATTRLENGTH(int32_t* ws, TVKTYPE* env, const char* name, int, int32_t* attribute) {
  return guarded(env, 0, [&] { return tv::GETATTRLENGTH(ws, *env, nul_text(name), *attribute); });
}
int32_t GETATTRNAMES(int32_t* ws, TVKTYPE* env, const int32_t* attribute, const int64_t* address,
                     int32_t* capacity, const int32_t* flags, int32_t* count, int32_t* overflow) {
  return guarded(env, 0, [&] {
    return tv::GETATTRNAMES(ws, *env, *attribute, address_buffer(address, capacity), *capacity, *flags, *count, *overflow);
  });
}
void GETATTRVALUES(int32_t* ws, TVKTYPE* env, const int32_t* attribute, const int32_t* flags, int32_t* count,
                   double* values, int32_t* status) {
  guarded(env, [&] { tv::GETATTRVALUES(ws, *env, *attribute, *flags, *count, values, *status); });
}
int32_t GETSETINDEX(int32_t* ws, TVKTYPE* env, const char* name, int) {
  return guarded(env, 0, [&] { return tv::GETSETINDEX(ws, *env, nul_text(name)); });
}
int32_t GETSETLENGTH(int32_t* ws, TVKTYPE* env, const int32_t* set) {
  return guarded(env, 0, [&] { return tv::GETSETLENGTH(ws, *env, *set); });
}
// The size of text is given by the capacity cell; the length by value at the end is not used.
int32_t GETSETMEMBERNAME(int32_t* ws, TVKTYPE* env, const int32_t* set, const int32_t* member, int32_t* capacity,
                         char* text, int) {
  return guarded(env, 0, [&] { return tv::GETSETMEMBERNAME(ws, *env, *set, *member, *capacity, text); });
}
int32_t GETINDEXSET(int32_t* ws, TVKTYPE* env, const char* name, int, const int32_t* capacity, char* text, int,
                    int32_t* dimension, int32_t* count) {
  return guarded(env, 0, [&] {
    // The two texts are bounded in different ways: name is read up to its NUL, while the output
    // text is as long as capacity says, and empty when that is 0 or less.
    return tv::GETINDEXSET(ws, *env, nul_text(name), caller_buffer(text, *capacity), *dimension, *count);
  });
}
int32_t GETATTRINDEX(int32_t* ws, TVKTYPE* env, const char* name, int) {
  return guarded(env, 0, [&] { return tv::GETATTRINDEX(ws, *env, nul_text(name)); });
}
int32_t GETATTRSET(int32_t* ws, TVKTYPE* env, const char* name, int) {
  return guarded(env, 0, [&] { return tv::GETATTRSET(ws, *env, nul_text(name)); });
}
void GETNODELABELS(int32_t* ws, TVKTYPE* env, const int32_t* kind, const int32_t* sets, const int32_t* capacity,
                   char* text, int, int32_t* count) {
  guarded(env, [&] { tv::GETNODELABELS(ws, *env, *kind, sets, caller_buffer(text, *capacity), *count); });
}
int32_t GETVARPRIMAL(TVKTYPE* env, const char* name, int, double* values) {
  // An exception gives 2 here, so a caller can tell it from a returned 0, which it cannot do with
  // GETATTRINDEX.
  return guarded(env, 2, [&] { return tv::GETVARPRIMAL(*env, nul_text(name), values); });
}
int32_t GETHISTOGRAM(TVKTYPE* env, const int32_t* n_sample, double* sample, double* weight, const double* low,
                     const double* high, int32_t* n_bins, int32_t* counts, double* frequencies, double* bin_low,
                     double* bin_high, double* bin_center, double* reserved) {
  return guarded(env, -1, [&] {
    // The sample arrays go on as they came; the one thing taken from the record is the px_model
    // handle.
    return tv::PXGETHISTOGRAM_F(env->run.px_model, *n_sample, sample, weight, *low, *high, *n_bins, counts,
                                frequencies, bin_low, bin_high, bin_center, reserved);
  });
}
double CLOCKGETRUNTIME(TVKTYPE* env) { return guarded(env, 0.0, [&] { return tv::CLOCKGETRUNTIME(*env); }); }

void ATTRTABLEREPORT(int32_t* ws, TVKTYPE* env, const char* name, int, int32_t* capacity, int32_t* results) {
  guarded(env, [&] {
    // A negative capacity is raised to 0 before the cast; -1 cast directly would become the
    // largest size_t and give a span without a real bound. The capacity cell itself is passed on
    // unchanged.
    tv::ATTRTABLEREPORT(ws, *env, nul_text(name), *capacity,
                        std::span<int32_t>(results, static_cast<std::size_t>(std::max(*capacity, 0))));
  });
}
void SETTABLEREPORT(int32_t* ws, TVKTYPE* env, const char* text, int, int32_t* capacity, int32_t* results) {
  guarded(env, [&] {
    tv::SETTABLEREPORT(ws, *env, nul_text(text), *capacity,
                       std::span<int32_t>(results, static_cast<std::size_t>(std::max(*capacity, 0))));
  });
}
int32_t SETLISTREPORT(int32_t* ws, TVKTYPE* env, const int32_t* kind, const int32_t* flag, int32_t* results,
                      int32_t* capacity, const char* name, int) {
  return guarded(env, 0, [&] {
    const std::span<int32_t> list(results, static_cast<std::size_t>(std::max(*capacity, 0)));
    // True becomes -1 and false 0. The fallback is 0 too, so an exception looks like false to the
    // caller.
    return tv::SETLISTREPORT(ws, *env, *kind, *flag, list, *capacity, nul_text(name)) ? -1 : 0;
  });
}
int32_t BUILDLISTTABLE(int32_t* ws, TVKTYPE* env, const int32_t* kind, const char* name, int, int32_t* kinds,
                       int32_t* index, int32_t* texts, int32_t* values, int32_t* titles, int32_t* title_at,
                       int32_t* rows, int32_t* columns, int32_t* text_bytes, int32_t* value_count) {
  return guarded(env, 0, [&] {
    tv::ListTableBlocks b;
    // The results gather in the local b and are copied out after the call. The ten cells are
    // therefore written even when ok is false, and left untouched when the call throws; none of
    // their pointers may be null.
    const bool ok = tv::BUILDLISTTABLE(ws, *env, *kind, nul_text(name), b);
    *kinds = b.kinds;
    *index = b.index;
    *texts = b.texts;
    *values = b.values;
    *titles = b.titles;
    *title_at = b.title_at;
    *rows = b.rows;
    *columns = b.columns;
    *text_bytes = b.text_bytes;
    *value_count = b.value_count;
    return ok ? -1 : 0;
  });
}

// Reads one flag and calls nothing that could throw, so it stands without the guard. It tests env
// itself, and a null record counts as no secret input.
int32_t SECRETINPUT(TVKTYPE* env) { return env != nullptr && env->io.secret_input ? -1 : 0; }

// Tells whether the command that starts this line takes a secret argument: it isolates the first
// word, puts it in capitals and looks it up. For "  abc def" first is 2, the rest is "abc def",
// and the word looked up is "ABC".
int32_t SECRETARGUMENT(TVKTYPE* env, const char* line, int len) {
  return guarded(env, 0, [&] {
    std::string_view typed = text_arg(line, len);
    const std::size_t first = typed.find_first_not_of(' ');
    // An empty or all-blank line has no command word; without this test remove_prefix would be
    // called with npos, which is beyond the view.
    if (first == std::string_view::npos) return 0;
    typed.remove_prefix(first);
    // A copy, because the capitals are written in place and the line belongs to the caller. A line
    // of one word has no further blank, and substr then takes all of it. Only blanks separate
    // words, so a tab stays part of the word.
    std::string word(typed.substr(0, typed.find(' ')));
    // Changes the letters a to z alone, by their character codes: 'a' is 97 and becomes 65, 'A'.
    // Digits, signs and bytes beyond ASCII stay as typed, whatever the locale.
    for (char& ch : word)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    // The result is -1 or 0 as in SECRETINPUT; an exception during the lookup also gives 0.
    return tv::takes_secret_argument(tv::match_command_word(word)) ? -1 : 0;
  });
}

int32_t NEEDTOGENERATE(int32_t* ws, TVKTYPE* env) {
  // An exception gives 0, the same as a 0 returned by the engine's function; the line printed by
  // report tells the two apart.
  return guarded(env, 0, [&] { return tv::NEEDTOGENERATE(ws, *env); });
}
