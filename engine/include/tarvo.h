// The exported C interface of the engine library libTarvf64_15.so.
//
// Every argument passes by reference, except that a text is a pointer followed
// at once by its length passed by value. Logical values are -1 (true) and 0
// (false). The environment record is opaque to hosts: they allocate
// SIZEOFTVKTYPE() bytes (zero-filled), call INIT, hand over a workspace of
// 4-byte words (TARVHEAPSZ, INTMEM) and run COMMND.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#define TV_EXTERN_C extern "C"
#else
#define TV_EXTERN_C
#endif
#define TV_API TV_EXTERN_C __attribute__((visibility("default")))

typedef struct TVKTYPE TVKTYPE;

// Environment record, start-up and shutdown.
TV_API int64_t SIZEOFTVKTYPE(void);
TV_API void INIT(TVKTYPE* env);
TV_API void WNDPARAM(TVKTYPE* env);
TV_API int64_t TARVHEAPSZ(TVKTYPE* env, const int64_t* bytes);
TV_API void DEBUGMEMF(void);
// The console entry: 1 after the command loop ran to its end, 2 when an
// internal stop ended it, 0 when no workspace could be had.
TV_API int TARVO(TVKTYPE* env, int64_t* host_handle);
// The host's process ends as TARVO returns: TARVO then leaves the workspace,
// the compiled and generated model and the solver library's model to the
// end of the process, which releases them at once, instead of freeing them
// piece by piece (its files are closed all the same). A host that goes on
// after TARVO does not call it.
TV_API void ENDSPROCESS(TVKTYPE* env);
TV_API int DELETEPELKA(TVKTYPE* env);
TV_API void FREELIBRARY(TVKTYPE* env);

// Workspace blocks.
TV_API void INTMEM(int32_t* ws, TVKTYPE* env);
TV_API void SETBLK(const int32_t* type, int64_t* size, int32_t* ws, TVKTYPE* env, int32_t* id, int32_t* err);
TV_API void RLSBLK(TVKTYPE* env, int32_t* id);
TV_API void RLSCOMPANDGEN(int32_t* ws, TVKTYPE* env);
TV_API void RLSGENERATED(int32_t* ws, TVKTYPE* env);
// Machine address of the first word of a live block (0 for any other id).
TV_API void GETBLKADDR(int32_t* ws, TVKTYPE* env, const int32_t* id, int64_t* address);

// Model text and names. LOADMODEL takes the first *count characters of the
// text (up to its NUL; lines end at CR, a CR LF pair, or several CRs before
// one LF) unless the stored text is the same; GTLINE appends line *n and CR
// LF after *position characters of the buffer and advances *position.
TV_API void LOADMODEL(int32_t* ws, TVKTYPE* env, const char* text, int len, const int32_t* count);
TV_API void GTLINE(int32_t* ws, TVKTYPE* env, const int32_t* n, int32_t* position, char* buffer, int len);
TV_API int GETTITLE(int32_t* ws, TVKTYPE* env, char* buffer, int len);
TV_API void GTSCLR(int32_t* ws, TVKTYPE* env, const int32_t* index, char* buffer, int len, int32_t* length);
TV_API void GTROWN(int32_t* ws, TVKTYPE* env, const int32_t* index, char* buffer, int len, int32_t* length);
// The class code of a scalar, -1 when the name is no scalar.
TV_API int32_t GETSCALARCLASS(int32_t* ws, TVKTYPE* env, const char* name, int len);
// Pointer names of the callable host: the desktop build has none.
TV_API int GETPTRNAMES(int64_t* host_handle, const void* a, const void* b, const void* c, int32_t* count1,
                       int32_t* count2);
// The checks of the RANGE command, then the range report.
TV_API void DORANGE(int32_t* ws, TVKTYPE* env);

// Messages and output.
TV_API void ERRMSH(int32_t* ws, TVKTYPE* env, const int32_t* number);
TV_API void DVRTOUT(TVKTYPE* env, const char* name, int len, int32_t* status);
TV_API void RVRTOUT(TVKTYPE* env);

// Command input and the command loop.
TV_API void TAKE(int32_t* ws, TVKTYPE* env, const char* name, int len);
TV_API void DOMEMTAKE(TVKTYPE* env, int32_t* status);
TV_API void UNDOMEMTAKE(TVKTYPE* env);
TV_API void COMMND(int32_t* ws, TVKTYPE* env, const int64_t* host_handle);

// Parameters and configuration.
TV_API void DEFPARAM(TVKTYPE* env);
TV_API void GETCONFIG(TVKTYPE* env, const char* dir1, int len1, const char* dir2, int len2, const int32_t* dirlen,
                      int32_t* found, int32_t* status);
// Writes the configuration file: status 0 written, -1 no place accepted it.
TV_API void PUTCONFIG(TVKTYPE* env, const char* dir1, int len1, const char* dir2, int len2, const int32_t* dirlen,
                      int32_t* status);
// The configuration file's location, NUL-terminated (a blank when there is none).
TV_API void GETCFGLOC(TVKTYPE* env, char* buffer, int len);
// The options exchange: RETTOLS fills entries 0..133 of each array (kind 1
// integer, 2 double, 0 special; current, default, minimum and maximum values,
// -1 for no maximum) and sets count to 134; RECTOLS takes count current values
// back without bound checks.
TV_API void RETTOLS(TVKTYPE* env, int32_t* count, int32_t* kind, double* cur_d, double* def_d, double* min_d,
                    double* max_d, int32_t* cur_i, int32_t* def_i, int32_t* min_i, int32_t* max_i);
TV_API void RECTOLS(TVKTYPE* env, const int32_t* count, const double* cur_d, const int32_t* cur_i);

// Numbered access to engine state: direction 1 sets, any other gets.
TV_API int LINKTOTARV(int32_t* ws, TVKTYPE* env, const int32_t* direction, const int32_t* item, double* dvalue,
                      int32_t* ivalue);

// Model text for the host. LOOK2 lists lines first..last on the output unit
// (the text is not read); GETMODEL needs a buffer of GETMODELSIZE bytes and
// writes no more than len of them.
TV_API void LOOK2(int32_t* ws, TVKTYPE* env, const int32_t* first, const int32_t* last, const int32_t* allowance,
                  const char* text, int len, const int32_t* wrapper, const int32_t* cut_long, const int32_t* numbers,
                  const int32_t* indent);
TV_API void GETMODELSIZE(int32_t* ws, TVKTYPE* env, int32_t* size);
TV_API void GETMODEL(int32_t* ws, TVKTYPE* env, char* buffer, int len);
// The name of set i (attribute i) and its length; at most 64 characters and
// never more than len; length 0 and the buffer untouched for an unknown i.
TV_API void GETSETNAME(int32_t* ws, TVKTYPE* env, const int32_t* i, char* buffer, int len, int32_t* length);
TV_API void GTATTR(int32_t* ws, TVKTYPE* env, const int32_t* i, char* buffer, int len, int32_t* length);

// The solve driver: every action on a model by mode (0 solve and report, 4
// statistics, 5 generate only, 8 solve the submodels listed, ...); count
// submodels from list (0: the whole model); file is the file name of the
// modes that write one; bit 0 of run_flags starts the run clock anew.
// The result: -1 when the model was compiled and generated, 0 otherwise.
TV_API int32_t SOLVER(int32_t* ws, TVKTYPE* env, const int32_t* mode, const int32_t* count, const int32_t* list,
                      const int32_t* outline, const int32_t* argument, const char* file, int len,
                      const int32_t* run_flags);
// The result summary of the last solve; ENDRUN: the summary, the solution
// report and the output operations of the current solution.
TV_API void RESULTSUMMARY(int32_t* ws, TVKTYPE* env);
TV_API void ENDRUN(int32_t* ws, TVKTYPE* env);
// *usable -1 when a usable solution of the current model text is at hand.
TV_API void TSTOPT(int32_t* ws, TVKTYPE* env, int32_t* usable);
// The solutions a K-best solve stored (LINKTOTARV item 79 counts them):
// RESTOREMULTISOL makes solution *k (1-based) current, *err 0 done, 2 for a
// k outside 1..count (nothing changed), 1 when the workspace is short;
// GETMULTIMIPOBJVALS writes the objective of each into values[0..count-1];
// GETMULTIMIPTRADEOFFS the value of the named scalar variable in each, with
// the result -1, or 0 (nothing written) when the name is no scalar's.
TV_API void RESTOREMULTISOL(int32_t* ws, TVKTYPE* env, const int32_t* k, int32_t* err);
TV_API void GETMULTIMIPOBJVALS(int32_t* ws, TVKTYPE* env, double* values);
TV_API int32_t GETMULTIMIPTRADEOFFS(int32_t* ws, TVKTYPE* env, const char* name, int len, double* values);
// The solution report: bit 0 of *show_all every value (else the nonzero
// ones); a caption of *caption_length characters (0: none) and a name
// pattern of *pattern_length (0: all), each buffer's length by value being 1;
// bit 0 of *warnings prints the advisory messages; *chart_skip is for the
// stochastic report.
TV_API void OUTSOL(int32_t* ws, TVKTYPE* env, const int32_t* show_all, const char* caption, int len,
                   const int32_t* caption_length, const char* pattern, int len2, const int32_t* pattern_length,
                   const int32_t* warnings, const int32_t* chart_skip);

// The database user id and password every data-source connection passes:
// *mode 1 keeps the two NUL-terminated texts (each cut to 127 characters),
// any other mode copies the kept texts out, each with a NUL, into buffers of
// the lengths given (128 bytes).
TV_API void DBUSER(TVKTYPE* env, const int32_t* mode, char* user, int len, char* password, int len2);

// Row and attribute values of the solution. Names are NUL-terminated (their
// length by value is 1). The name lists go through a cell holding the
// address of the caller's character array; *capacity comes in as the
// characters available and goes out as those the list needs (status 2 /
// overflow 1 when it did not fit). Bit 0 of *flags: nonzero entries only.
TV_API int32_t GETROWLENGTH(int32_t* ws, TVKTYPE* env, const char* name, int len, int32_t* object);
TV_API void GETROWNAMES(int32_t* ws, TVKTYPE* env, const int32_t* object, const int64_t* address, int32_t* capacity,
                        const int32_t* flags, int32_t* count, int32_t* status);
TV_API void GETROWVALUES(int32_t* ws, TVKTYPE* env, const int32_t* object, const int32_t* flags, int32_t* count,
                         double* values, int32_t* status);
TV_API int32_t GETATTRLENGTH(int32_t* ws, TVKTYPE* env, const char* name, int len, int32_t* attribute);
// 1 when the names were written; 0 (count 0) for an unknown attribute or no solution.
TV_API int32_t GETATTRNAMES(int32_t* ws, TVKTYPE* env, const int32_t* attribute, const int64_t* address,
                            int32_t* capacity, const int32_t* flags, int32_t* count, int32_t* overflow);
// *status 1 (count 0) for an unknown attribute or no solution.
TV_API void GETATTRVALUES(int32_t* ws, TVKTYPE* env, const int32_t* attribute, const int32_t* flags, int32_t* count,
                          double* values, int32_t* status);

// Sets and attributes by name and index.
TV_API int32_t GETSETINDEX(int32_t* ws, TVKTYPE* env, const char* name, int len);
TV_API int32_t GETSETLENGTH(int32_t* ws, TVKTYPE* env, const int32_t* set);
// The member's name, NUL-terminated, in at most *capacity bytes; *capacity
// out and the result: its length.
TV_API int32_t GETSETMEMBERNAME(int32_t* ws, TVKTYPE* env, const int32_t* set, const int32_t* member, int32_t* capacity,
                                char* text, int len);
TV_API int32_t GETINDEXSET(int32_t* ws, TVKTYPE* env, const char* name, int len, const int32_t* capacity, char* text,
                           int len2, int32_t* dimension, int32_t* count);
TV_API int32_t GETATTRINDEX(int32_t* ws, TVKTYPE* env, const char* name, int len);
TV_API int32_t GETATTRSET(int32_t* ws, TVKTYPE* env, const char* name, int len);
TV_API void GETNODELABELS(int32_t* ws, TVKTYPE* env, const int32_t* kind, const int32_t* sets, const int32_t* capacity,
                          char* text, int len, int32_t* count);
// 0 done; 1 no scalar or attribute of that name; 2 no usable solution.
TV_API int32_t GETVARPRIMAL(TVKTYPE* env, const char* name, int len, double* values);
TV_API int32_t GETHISTOGRAM(TVKTYPE* env, const int32_t* n_sample, double* sample, double* weight, const double* low,
                            const double* high, int32_t* n_bins, int32_t* counts, double* frequencies, double* bin_low,
                            double* bin_high, double* bin_center, double* reserved);
// Seconds of the current run.
TV_API double CLOCKGETRUNTIME(TVKTYPE* env);

// The reports of the model browser, on the output unit. SETLISTREPORT and
// BUILDLISTTABLE return -1 (true) or 0. BUILDLISTTABLE's blocks (read with
// GETBLKADDR, released with RLSBLK): cell kinds (0 text, 1 number) and cell
// indices (rows x columns, row by row), cell texts, values, column titles
// and the title positions; then the rows, columns, text bytes and values.
TV_API void ATTRTABLEREPORT(int32_t* ws, TVKTYPE* env, const char* name, int len, int32_t* capacity, int32_t* results);
TV_API void SETTABLEREPORT(int32_t* ws, TVKTYPE* env, const char* text, int len, int32_t* capacity, int32_t* results);
TV_API int32_t SETLISTREPORT(int32_t* ws, TVKTYPE* env, const int32_t* kind, const int32_t* flag, int32_t* results,
                             int32_t* capacity, const char* name, int len);
TV_API int32_t BUILDLISTTABLE(int32_t* ws, TVKTYPE* env, const int32_t* kind, const char* name, int len, int32_t* kinds,
                              int32_t* index, int32_t* texts, int32_t* values, int32_t* titles, int32_t* title_at,
                              int32_t* rows, int32_t* columns, int32_t* text_bytes, int32_t* value_count);

// The matrix picture for a host that draws it: GETPERM orders the columns
// and rows (method 1 lower-triangular, 2..5 in blocks) into four new blocks
// (a, b: the columns and rows in display order; c, d: the display position
// of each), status 0, 1 no room, 2 a library failure, 3 no block structure;
// GETNOPT packs the names of the columns (kind 1) or rows into a character
// block with the end of each in an integer block.
TV_API void GETPERM(int32_t* ws, TVKTYPE* env, const int32_t* method, const int32_t* requested, int32_t* blocks,
                    int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* status);
// GETPERMBLOCKS: the block of each constraint (row_block, LINKTOTARV item
// 68 less one entries) and column (item 67 entries) of the last block
// ordering, 0 the linking part; status 0, 2 a library failure.
TV_API void GETPERMBLOCKS(int32_t* ws, TVKTYPE* env, int32_t* row_block, int32_t* column_block, int32_t* status);
TV_API void GETNOPT(int32_t* ws, TVKTYPE* env, const int32_t* kind, int32_t* text_id, int32_t* end_id, int32_t* count,
                    int32_t* longest, int32_t* status);
// The model debugger: *from_model -1 for a calculation section's @DEBUG
// with *count submodels from list; a host passes 0 and no submodels.
TV_API void DODEBUG(int32_t* ws, TVKTYPE* env, const int32_t* from_model, const int32_t* list, const int32_t* count);
// Imports a model file (kind 1 MPS, 2 MPI, 3 LP; format 1 fixed MPS, 0 free)
// as the model text; status 0 installed, else the reason (a message says it).
TV_API void LOADMPFILE(int32_t* ws, TVKTYPE* env, const char* file, int len, const int32_t* kind, const int32_t* format,
                       int32_t* status);

// Compiles the current model text when it changed since the last
// compilation: -1 when the model is ready, 0 after a reported failure.
// *outline_mode 2 or more fills the model outline while compiling.
TV_API int32_t COMPILE(int32_t* ws, TVKTYPE* env, const int32_t* outline_mode);

// The model browser's two lists (read again after the host service
// NEWOUTLINESREADY): the model outline, filled while a model is compiled
// with the outline mode, and the object view, rebuilt after a solve run
// that compiled the model with a positive outline argument of SOLVER.
// Entry *i (1-based): its kind, its tree level (0 the root), for the outline
// the model line, and its name, at most 255 characters and a NUL (text holds
// at least 256 bytes; len is not read). For an *i out of range the codes are
// -1 and the name is empty. DELETEOUTLINE releases the outline.
TV_API int32_t GETOUTLOBJCOUNT(TVKTYPE* env);
TV_API void GETOUTLOBJ(int32_t* ws, TVKTYPE* env, const int32_t* i, int32_t* kind, int32_t* level, int32_t* line,
                       char* text, int len);
TV_API int32_t GETOBJVWCOUNT(TVKTYPE* env);
TV_API void GETOBJVWOBJ(int32_t* ws, TVKTYPE* env, const int32_t* i, int32_t* kind, int32_t* level, char* text, int len);
TV_API void DELETEOUTLINE(int32_t* ws, TVKTYPE* env);

// -1 while the engine reads a line that must not be shown as it is typed (a
// password), else 0: a console host turns its terminal echo off for it.
TV_API int32_t SECRETINPUT(TVKTYPE* env);
// -1 when the first word of the command line selects a command whose
// argument is a password (a host keeps that argument out of its logs), else 0.
TV_API int32_t SECRETARGUMENT(TVKTYPE* env, const char* line, int len);
// -1 when the model must be compiled or generated again before a run.
TV_API int32_t NEEDTOGENERATE(int32_t* ws, TVKTYPE* env);
