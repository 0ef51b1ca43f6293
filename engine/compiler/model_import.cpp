/*
 * Loads a model file through the solver library and rebuilds it as model text. IMPORT_FILE_CMD
 * gets the name and LOADMPFILE runs the steps: release the generated model, recreate the library
 * model, read the file, translate, install. TRANSLATE_MODEL queries the library for names, rows,
 * bounds and sets, and uses one list of legal variable names for both rows and declarations so
 * that the spellings match. The text is replaced only after the whole translation has succeeded,
 * whereas the generated model is released before the file is read.
 */
#include "compiler/model_import.h"

#include <algorithm>
#include <cstring>

#include "binding/binding.h"
#include "compiler/compile_services.h"
#include "compiler/model_syntax.h"
#include "compiler/model_text_writer.h"
#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/scan.h"
#include "model/model_state.h"

namespace tv {

namespace {

// Bounds at or beyond this magnitude count as infinite.
constexpr double LIBRARY_INFINITY = 1e30;

// The texts a library name buffer holds side by side (PXGETNAMEDATA_F).
struct PackedNames {
  // Offset just past each name in text; a name begins where the previous one ends. With text
  // "ABCDE" and ends 2 and 5, name 0 is "AB" and name 1 is "CDE".
  std::vector<std::int32_t> end;
  std::string text;
  std::string operator[](std::size_t i) const {
    const std::int32_t from = i == 0 ? 0 : end[i - 1];
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end[i] - from));
  }
};

// Clips infinite bounds to one spelling: -2e30 is also written as -1e+30.
std::string bound_text(double x) {
  if (x <= -LIBRARY_INFINITY) return "-1e+30";
  if (x >= LIBRARY_INFINITY) return "1e+30";
  return number_text(x);
}

std::string c_text(const char* buffer) { return std::string(buffer, strnlen(buffer, 800)); }

// The statements of the model's variables: types, bounds, semicontinuous
// variables, special ordered and cardinality sets.
std::int32_t declarations(TVKTYPE& env, const std::vector<std::string>& names, const std::vector<char>& used,
                          std::vector<std::string>& lines) {
  const std::int64_t model = env.run.px_model;
  const std::size_t n = names.size();
  // The extra element keeps data() usable for a model with no variables.
  std::vector<double> lower(n + 1), upper(n + 1);
  std::vector<char> types(n + 1, 'C');
  auto failed = [&](int rc, const char* routine) {
    // Leaves the return code and routine name in the message cells; the returned TEXT_LIBRARY
    // makes writer_failure print ApiError.
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set(routine);
    return TEXT_LIBRARY;
  };
  if (const int rc = PXGETLPDATA_BOUNDS_F(model, lower.data(), upper.data()); rc != 0) return failed(rc, "PXgetLPData");
  if (const int rc = PXGETVARTYPE_F(model, types.data()); rc != 0) return failed(rc, "PXgetVarType");
  for (std::size_t j = 0; j < n; ++j) {
    const std::string& x = names[j];
    const double lo = lower[j], up = upper[j];
    const bool free_lower = lo <= -LIBRARY_INFINITY, free_upper = up >= LIBRARY_INFINITY;
    // A binary variable gets no bound statement, whatever bounds the library reports.
    if (types[j] == 'B') {
      lines.push_back("@BIN( " + x + ");");
      continue;
    }
    // No continue here: an integer variable may need a bound statement as well.
    if (types[j] == 'I') lines.push_back("@GIN( " + x + ");");
    // The range 0 to infinity is the default and normally needs no statement; bounds 0 and 40 take
    // the @BND branch. The last branch writes the default range out for a variable that is not
    // integer and whose used flag is 0, which puts its name into the text.
    if (free_lower && free_upper) lines.push_back("@FREE( " + x + ");");
    else if (lo != 0.0 || !free_upper)
      lines.push_back("@BND( " + bound_text(lo) + ", " + x + ", " + bound_text(up) + ");");
    else if (types[j] != 'I' && used[j] == 0) lines.push_back("@BND( 0, " + x + ", 1e+30);");
  }
  // The count is asked for first because it sizes the arrays of the second call.
  std::int32_t semis = 0;
  if (const int rc = PXGETSEMICONTDATA_COUNT_F(model, semis); rc != 0) return failed(rc, "PXgetSemiContData");
  if (semis > 0) {
    std::vector<std::int32_t> var(static_cast<std::size_t>(semis));
    std::vector<double> lo(var.size()), up(var.size());
    if (const int rc = PXGETSEMICONTDATA_F(model, semis, var.data(), lo.data(), up.data()); rc != 0)
      return failed(rc, "PXgetSemiContData");
    // An index outside the variables is skipped, since names is indexed with it.
    for (std::size_t k = 0; k < var.size(); ++k)
      if (var[k] >= 0 && static_cast<std::size_t>(var[k]) < n)
        lines.push_back("@SEMIC( " + bound_text(lo[k]) + ", " + names[static_cast<std::size_t>(var[k])] + ", " +
                        bound_text(up[k]) + ");");
  }
  std::int32_t sets = 0, members = 0;
  if (const int rc = PXGETSETSDATA_COUNT_F(model, sets, members); rc != 0) return failed(rc, "PXgetSETSData");
  if (sets > 0) {
    // member has at least one element so that data() is usable even when the sets are empty.
    std::vector<std::int32_t> type(static_cast<std::size_t>(sets)), card(type.size()), start(type.size() + 1),
        count(type.size()), member(static_cast<std::size_t>(std::max(members, 1)));
    if (const int rc = PXGETSETSDATA_F(model, sets, members, type.data(), card.data(), start.data(), count.data(),
                                       member.data());
        rc != 0)
      return failed(rc, "PXgetSETSData");
    for (std::int32_t s = 0; s < sets; ++s) {
      const std::int32_t t = type[static_cast<std::size_t>(s)];
      // Type 4 is a cardinality set; other types are clamped to 1..3, so 0 becomes @SOS1 and 7
      // becomes @SOS3.
      const std::string function = t == 4 ? "@CARD" : "@SOS" + std::to_string(std::clamp(t, 1, 3));
      // Numbered by position across both kinds, which keeps the names distinct: an SOS set
      // followed by a cardinality set gives 'SOS1' and 'CARD2'.
      const std::string set = "'" + std::string(t == 4 ? "CARD" : "SOS") + std::to_string(s + 1) + "'";
      for (std::int32_t k = start[static_cast<std::size_t>(s)];
           k < start[static_cast<std::size_t>(s)] + count[static_cast<std::size_t>(s)]; ++k) {
        // The members of set s are a slice of one shared array: start 3 with count 2 reads
        // member[3] and member[4].
        const std::int32_t j = member[static_cast<std::size_t>(k)];
        if (j >= 0 && static_cast<std::size_t>(j) < n)
          lines.push_back(function + "( " + set + ", " + names[static_cast<std::size_t>(j)] + ");");
      }
      // The cardinality itself is a further statement with a number in place of a variable; a
      // negative value writes none.
      if (t == 4 && card[static_cast<std::size_t>(s)] >= 0)
        lines.push_back(function + "( " + set + ", " + std::to_string(card[static_cast<std::size_t>(s)]) + ");");
    }
  }
  return TEXT_OK;
}

// The message of a writer status.
void writer_failure(std::int32_t* ws, TVKTYPE& env, std::int32_t status) {
  // Expects a status other than TEXT_OK: whatever has no case of its own is reported as a value
  // stack overflow.
  switch (status) {
    case TEXT_LIBRARY: ERRMSH(ws, env, Msg::ApiError); break;
    case TEXT_MEMORY: ERRMSH(ws, env, Msg::SystemMemoryShort); break;
    case TEXT_CODE: ERRMSH(ws, env, Msg::MpiCodeUnsupported); break;
    default: ERRMSH(ws, env, Msg::ValueStackOverflow); break;
  }
}

}  // namespace

void TRANSLATE_MODEL(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& lines, std::int32_t& status) {
  status = 0;
  lines.clear();
  const std::int64_t model = env.run.px_model;
  std::int32_t vars = 0, cons = 0, nz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, var_chars = 0, con_chars = 0,
               cone_chars = 0, objectives = 0;
  if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nz, qc, cone, nl, nl_obj, var_chars, con_chars, cone_chars);
      rc != 0) {
    status = TEXT_LIBRARY;
    return API_FAILURE(ws, env, rc, "PXgetDimensions");
  }
  // When the library cannot tell the number of objectives, one is assumed.
  if (PXGETINFO_F(model, PX_IINFO_NUM_OBJS, &objectives) != 0) objectives = 1;
  const std::int32_t range = cons + 1;
  const char caption[] = " Generating TARVO equivalent ...";
  host().PXBPOST(&env, &range, caption, static_cast<int>(sizeof caption - 1));
  struct Remove {
    // Runs on every return below, failures included, after the message of that return has been
    // issued.
    ~Remove() { host().PXBREMV(); }
  } remove;

  // Every name of the model at once; the variables and the rows share one
  // name space in the model text.
  char title[800] = {}, objective[800] = {}, rhs_name[800] = {}, range_name[800] = {}, bound_name[800] = {};
  PackedNames columns, rows;
  columns.end.assign(static_cast<std::size_t>(vars) + 1, 0);
  rows.end.assign(static_cast<std::size_t>(cons) + 1, 0);
  // Negative character counts are taken as 0, and the extra character leaves room for a
  // terminator.
  columns.text.assign(static_cast<std::size_t>(std::max(var_chars, 0)) + 1, '\0');
  rows.text.assign(static_cast<std::size_t>(std::max(con_chars, 0)) + 1, '\0');
  if (const int rc = PXGETNAMEDATA_F(model, title, objective, rhs_name, range_name, bound_name, rows.end.data(),
                                     rows.text.data(), columns.end.data(), columns.text.data());
      rc != 0) {
    status = TEXT_LIBRARY;
    return API_FAILURE(ws, env, rc, "PXgetNameData");
  }
  // One converter serves variables, objective and rows. The variables pass through it first, so
  // their final names exist before any row is written.
  LegalNames legal(true);
  std::vector<std::string> names(static_cast<std::size_t>(vars));
  for (std::size_t j = 0; j < names.size(); ++j) names[j] = legal(columns[j]);
  std::string heading = c_text(title);
  // A title's text ends at these characters: they become blanks.
  for (char& ch : heading)
    if (ch == ';' || ch == ')' || ch == ',' || ch == '!') ch = ' ';
  // For a blank title find_last_not_of gives npos, and npos + 1 wraps to 0: the heading is emptied
  // and no TITLE line is written.
  heading.erase(heading.find_last_not_of(' ') + 1);
  if (heading.find_first_not_of(' ') != std::string::npos) lines.push_back("TITLE " + heading + ";");

  ModelTextWriter writer(ws, env, names);
  if (objectives > 0) {
    const std::string name = c_text(objective);
    // Row -1 is the objective. An empty name stays empty and does not go through the converter.
    const std::int32_t st = writer.row(-1, name.empty() ? std::string() : legal(name), lines);
    if (st != TEXT_OK) {
      status = st;
      return writer_failure(ws, env, st);
    }
  }
  for (std::int32_t i = 0; i < cons; ++i) {
    const std::int32_t at = i + 1;
    host().PXBUPDT(&at);
    const std::int32_t st = writer.row(i, legal(rows[static_cast<std::size_t>(i)]), lines, &legal);
    if (st != TEXT_OK) {
      // lines keeps the statements written so far, so the caller must check status before using
      // them.
      status = st;
      return writer_failure(ws, env, st);
    }
  }
  // Has to follow the rows, because it reads the used flags from the writer.
  if (const std::int32_t st = declarations(env, names, writer.used(), lines); st != TEXT_OK) {
    status = st;
    return writer_failure(ws, env, st);
  }
}

void REPLACE_MODEL_TEXT(std::int32_t* ws, TVKTYPE& env, const std::vector<std::string>& lines, std::int32_t& status) {
  // The release comes before the installation, so a failed installation does not bring the
  // compiled model back.
  RLSCOMPANDGEN(ws, env);
  INSTALL_MODEL_LINES(ws, env, lines, status);
  if (status != 0) return;
  // These settings change only once the new text is in place; syntax 0 matches the language the
  // lines are written in.
  env.host.hidden_state = 0;
  SET_MODEL_SYNTAX(env, 0);
  host().NULLNAME();
}

void INSTALL_MODEL_LINES(std::int32_t* ws, TVKTYPE& env, const std::vector<std::string>& lines, std::int32_t& status) {
  status = 0;
  std::int64_t characters = 0;
  for (const std::string& l : lines) characters += static_cast<std::int64_t>(l.size());
  ModelHeader& m = env.model;
  // Set to 0 before allocating, so that a failure leaves a model without lines and not a count
  // that disagrees with the blocks.
  m.line_count = 0;
  // An empty text still asks for one character.
  std::int64_t size = std::max<std::int64_t>(characters, 1);
  std::int32_t err = 0;
  SETBLK(BT_CHAR, size, ws, env, m.text_id, err);
  std::int64_t entries = static_cast<std::int64_t>(lines.size()) + 2;
  if (err == 0) SETBLK(BT_INT, entries, ws, env, m.line_table_id, err);
  if (err != 0) {
    status = 1;
    return;
  }
  // Both addresses are taken after the second SETBLK, so neither is held across an allocation.
  char* text = reinterpret_cast<char*>(block_words(ws, env, m.text_id));
  std::int32_t* table = block_words(ws, env, m.line_table_id);
  std::int64_t at = 0;
  // Start positions are 1-based and lines are stored without separators; the entry after the last
  // line marks the end. Lines of 5 and 3 characters give 1, 6, 9.
  table[0] = 1;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::memcpy(text + at, lines[k].data(), lines[k].size());
    at += static_cast<std::int64_t>(lines[k].size());
    table[k + 1] = static_cast<std::int32_t>(at + 1);
  }
  m.text_size = at;
  m.line_table_cap = static_cast<std::int32_t>(entries);
  m.line_count = static_cast<std::int32_t>(lines.size());
}

void LOADMPFILE(std::int32_t* ws, TVKTYPE& env, std::string_view file, std::int32_t kind, std::int32_t format,
                std::int32_t& status) {
  status = 0;
  const char* caption = kind == IMPORT_MPS   ? "Loading MPS file ..."
                        : kind == IMPORT_MPI ? "Loading MPI file ..."
                                             : "Loading LP format file ...";
  host().SETPANE0LOCK2(&env, caption, static_cast<int>(std::strlen(caption)));
  struct Remove {
    ~Remove() { host().PXBREMV(); }
  } remove;
  // Called on each path before a message is printed.
  auto unlock = [] { host().SETPANE0UNLOCK("", 0); };
  // Trailing blanks are dropped; an all-blank name becomes empty through the wrap of npos + 1.
  const std::string name(file.substr(0, file.find_last_not_of(' ') + 1));
  // The library's model is replaced: the generated model goes with it.
  RLSGENERATED(ws, env);
  switch (RECREATE_PX_MODEL(env)) {
    case 0: break;
    case 2:
      unlock();
      ERRMSH(ws, env, Msg::CannotOpenFile);
      status = 6;
      return;
    case 3:
      unlock();
      API_FAILURE(ws, env, env.run_error.msg_int[0], "PXdeleteModel");
      status = 6;
      return;
    default:
      unlock();
      ERRMSH(ws, env, Msg::ModelStructureNotCreated);
      status = 1;
      return;
  }
  const std::int64_t model = env.run.px_model;
  const int rc = kind == IMPORT_MPS   ? PXREADMPSFILE_F(model, name.c_str(), format)
                 : kind == IMPORT_MPI ? PXREADMPIFILE_F(model, name.c_str())
                                      : PXREADLPFILE_F(model, name.c_str());
  unlock();
  // Only a file that really does not exist is reported as not found. One that exists but cannot be
  // opened falls through to the general error below.
  if (rc == PXERR_UNABLE_TO_OPEN_FILE && !FILE_EXISTS(name.c_str())) {
    env.text.msg_text1.set(name.substr(0, 200));
    ERRMSH(ws, env, Msg::CannotOpenFile);
    status = 4;
    return;
  }
  if (rc != 0) {
    // Preset so that the message has defined values if the library supplies no line or text.
    std::int32_t line = 0;
    char text[257] = {};
    PXGETFILEERROR_F(model, line, text);
    env.run_error.msg_int[0] = rc;
    env.run_error.msg_int[1] = line;
    env.text.msg_text2.set(c_text(text).substr(0, 196));
    ERRMSH(ws, env, Msg::ModelFileLineInvalid);
    status = 3;
    return;
  }
  std::vector<std::string> lines;
  std::int32_t st = 0;
  TRANSLATE_MODEL(ws, env, lines, st);
  if (st != 0) {
    // TRANSLATE_MODEL has already printed its message; REPLACE_MODEL_TEXT only returns a status,
    // so its failure is reported here.
    status = 5;
    return;
  }
  REPLACE_MODEL_TEXT(ws, env, lines, st);
  if (st != 0) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    status = 5;
  }
}

void IMPORT_FILE_CMD(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t format) {
  bool too_long = false;
  const std::string name = ASK_FILE_NAME(env, too_long);
  // An empty answer ends the command without a message.
  if (name.empty()) return;
  if (too_long || !FILE_EXISTS(name.c_str())) {
    env.text.msg_text1.set(name);
    return ERRMSH(ws, env, Msg::CannotOpenFile);
  }
  // Not examined afterwards, since LOADMPFILE reports its own failures.
  std::int32_t status = 0;
  LOADMPFILE(ws, env, name, kind, format, status);
}

}  // namespace tv
