// Writing one catalogue entry: its lines with the inserts filled in, and the
// entries whose lines are chosen by their inserts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/fortran_format.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/message_catalogue.h"
#include "kernel/messages.h"
#include "kernel/object_kind.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"
#include "state/fixed_text.h"
#include "state/param_defs.h"

namespace tv {
namespace {

// put cuts each finished line to this many characters, inserts included, before PRINT_LINE gets
// it.
constexpr std::size_t MESSAGE_LINE_LEN = 1000;
constexpr std::int32_t SOLVER_TEXT_WIDTH = 200;  // line width for the solver library's texts

// The text up to its first NUL, cut or padded to n characters (n < 0: as it stands).
std::string text_insert(std::string_view text, int n) {
  std::string s(text.substr(0, text.find('\0')));
  // resize does both jobs: with n = 4, "ABCDEF" becomes "ABCD" and "AB" gains two blanks. An n of
  // 0 gives an empty string.
  if (n >= 0) s.resize(static_cast<std::size_t>(n), ' ');
  return s;
}

// Unlike text_insert this only shortens and never pads; a negative n means no limit, which is what
// an insert without a length passes.
std::string cut(std::string s, int n) {
  if (n >= 0 && s.size() > static_cast<std::size_t>(n)) s.resize(static_cast<std::size_t>(n));
  return s;
}

std::string first_word(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s.substr(0, s.find(' ')));
}

// Leaves kind untouched when the name is not in the table, so a caller may read it only after a
// true result.
bool object_kind(std::string_view name, ObjectKind& kind) {
  static constexpr struct {
    std::string_view name;
    ObjectKind kind;
  } KINDS[] = {{"SET", ObjectKind::Set},        {"ROW", ObjectKind::Row},    {"VAR", ObjectKind::Variable},
               {"ATTR", ObjectKind::Attribute}, {"SOS", ObjectKind::SosSet}, {"CHANCE", ObjectKind::ChanceSet}};
  for (const auto& k : KINDS)
    if (k.name == name) {
      kind = k.kind;
      return true;
    }
  return false;
}

// Splits an entry's body into template lines, numbered from 0 in table order, and writes them one
// by one or all together. The lines are views into the entry's body, so that text must outlive the
// writer.
class BodyWriter {
 public:
  BodyWriter(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, const MessageEntry& entry)
      : ws_(ws), env_(env), unit_(unit) {
    std::string_view body = entry.body;
    // An empty body still gives one empty line, and a body ending in '\n' gives an empty last
    // line, so size is at least 1.
    while (true) {
      const std::size_t nl = body.find('\n');
      lines_.push_back(body.substr(0, nl));
      if (nl == std::string_view::npos) break;
      body.remove_prefix(nl + 1);
    }
  }

  std::size_t size() const { return lines_.size(); }
  // Template line k with its inserts filled in.
  std::string fill(std::size_t k) {
    if (k >= lines_.size()) internal_stop("MESSAGE LINE OUT OF RANGE");
    return fill_inserts(lines_[k]);
  }
  void put(const std::string& text) { PRINT_LINE(env_, unit_, std::string_view(text).substr(0, MESSAGE_LINE_LEN)); }
  // Writes template line k (a {POS} line writes the position marker).
  void write(std::size_t k) {
    // The marker counts only when it is the whole line; within other text it would reach insert as
    // an unknown key and stop. An index past the end falls through to fill, which stops on it.
    if (k < lines_.size() && lines_[k] == "{POS}") {
      SHOW_ERROR_POSITION(env_, unit_, env_.run_error.msg_int[1]);
      return;
    }
    put(fill(k));
  }
  void write_all() {
    for (std::size_t k = 0; k < lines_.size(); ++k) write(k);
  }
  // A line that the solver library's text completes, written 200 wide.
  void write_wide(const std::string& text) {
    // linlen refers to the live parameter cell, so the wider setting holds for everything that
    // reads it until it is put back. Callers pass text that is already filled in, so
    // width-dependent inserts still see the normal line width.
    std::int32_t& linlen = icell(env_, prm::LINLEN);
    const std::int32_t saved = linlen;
    linlen = SOLVER_TEXT_WIDTH;
    put(text);
    linlen = saved;
  }
  std::string name(ObjectKind kind, int index, int max_chars = -1) {
    return cut(upward().object_name(ws_, env_, kind, index), max_chars);
  }
  TVKTYPE& env() { return env_; }
  std::int32_t* ws() { return ws_; }

 private:
  std::string fill_inserts(std::string_view line);
  std::string insert(std::string_view key, int a, int b);

  std::int32_t* ws_;
  TVKTYPE& env_;
  std::int64_t unit_;
  std::vector<std::string_view> lines_;
};

// One pass from left to right: inserted text goes straight to the output and is not scanned again,
// so a brace inside a name or an input line prints as it stands.
std::string BodyWriter::fill_inserts(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '{') {
      out.push_back(line[i++]);
      continue;
    }
    const std::size_t close = line.find('}', i);
    // Every '{' opens an insert; there is no escape for a literal one, and a missing '}' stops the
    // engine.
    if (close == std::string_view::npos) internal_stop("MESSAGE INSERT");
    std::string_view field = line.substr(i + 1, close - i - 1);
    i = close + 1;
    // -1 marks an argument that was not given. {VAR:2:16} yields key VAR with 2 and 16, {T1}
    // yields T1 with -1 and -1.
    int args[2] = {-1, -1};
    const std::size_t colon = field.find(':');
    const std::string_view key = field.substr(0, colon);
    if (colon != std::string_view::npos) {
      std::string rest(field.substr(colon + 1));
      const std::size_t second = rest.find(':');
      args[0] = std::atoi(rest.substr(0, second).c_str());
      if (second != std::string::npos) args[1] = std::atoi(rest.substr(second + 1).c_str());
    }
    out += insert(key, args[0], args[1]);
  }
  return out;
}

std::string BodyWriter::insert(std::string_view key, int a, int b) {
  const TVKTYPE& env = env_;
  const auto& ints = env.run_error.msg_int;
  const auto& reals = env.run_error.msg_real;
  auto int_at = [&](int k) {
    // The index may come from a character of the key or from an argument. A non-digit, or the -1
    // of a missing argument, falls outside the range and stops here instead of reading beyond the
    // array.
    if (k < 0 || k > 4) internal_stop("MESSAGE INSERT INDEX");
    return ints[k];
  };
  auto real_at = [&](int k) {
    if (k < 1 || k > 3) internal_stop("MESSAGE INSERT INDEX");
    // Reals are numbered from 1 in the templates and from 0 in the array, so {R1} reads reals[0].
    return reals[k - 1];
  };
  if (key == "T1") return text_insert(env.text.msg_text1.view(), a);
  if (key == "T2") return text_insert(env.text.msg_text2.view(), a);
  if (key == "W2") return first_word(env.text.msg_text2.view());
  if (key.size() == 2 && key[0] == 'I') return fmt_i(int_at(key[1] - '0'), a);
  // Widened before the sign is dropped, because -2147483648 has no positive counterpart in 32
  // bits.
  if (key == "ABS") return std::to_string(std::llabs(static_cast<long long>(int_at(a))));
  if (key.size() == 2 && key[0] == 'R') return free_real(real_at(key[1] - '0'));
  if (key.size() == 3 && key.substr(0, 2) == "RS") return shortest_real(real_at(key[2] - '0'));
  if (key == "CAP") return fmt_i(env.io.input_capacity, a);
  if (key == "LINES") return fmt_i(env.model.line_count, a);
  if (key == "ELINE") return fmt_i(env.host.error_line, a);
  if (key == "INF") return fmt_e(env.constants.infinity, 12, 4, 3);
  if (key == "INFG" || key == "TRUNC") {
    char buf[32];
    if (key == "INFG") std::snprintf(buf, sizeof buf, "%.3g", env.constants.infinity);
    else std::snprintf(buf, sizeof buf, "%d", env.host.truncated_count);
    return buf;
  }
  if (key == "INPUT") {
    // A line width of 80 allows 75 characters and one of 300 allows 196. The floor of 0 below
    // matters because cut would take a negative width as no limit.
    const int width = std::min(icell(env, prm::LINLEN) - 5, 196);
    return cut(std::string(trim_right(env.text.input_line.view())), std::max(width, 0));
  }
  if (key == "IWORD") {
    // Clamped before use as a size, since a negative width would turn into a huge unsigned one. A
    // word running past the line width is cut there.
    const std::size_t width = static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 0));
    return first_word(env.text.input_line.view().substr(0, width));
  }
  if (key == "OWNER") {
    // A variable's name is its attribute's name followed by its members.
    const std::string var = name(ObjectKind::Variable, int_at(a));
    // "X(1,2)" gives "X"; a name without a parenthesis is kept whole, as find then returns npos.
    return var.substr(0, var.find('('));
  }
  ObjectKind kind;
  if (object_kind(key, kind)) return name(kind, int_at(a), b);
  internal_stop("UNKNOWN MESSAGE INSERT");
}

// The solver library's text for an error code; false when it has none.
bool solver_text(const TVKTYPE& env, int code, std::string& text) {
  return upward().library_error_text(env, code, text);
}

// A set of the compiled model.
bool valid_set_index(const TVKTYPE& env, int index) {
  // Sets count from 1, so 0 and negative numbers fail; callers then leave out the lines that
  // depend on the set.
  return index >= 1 && index <= env.compiler.tables.names[NK_SET].count;
}

void write_parameter_value_invalid(BodyWriter& w) {
  w.write(0);
  const int p = w.env().run_error.msg_int[2];
  // Checked before the table is indexed; a number outside 1..PARAM_COUNT gets the first line
  // alone.
  if (p < 1 || p > PARAM_COUNT) return;
  const ParamDef& d = PARAM_DEFS[p];
  if (d.type == ParamType::Double) {
    w.write(1);
    // An upper limit of -1 stands for no limit, as does one at or above the engine's infinity;
    // both print as "+inf.".
    if (d.dmax == -1.0 || d.dmax >= w.env().constants.infinity) w.put("    " + free_real(d.dmin) + " to +inf.");
    else w.put("    " + free_real(d.dmin) + " to " + free_real(d.dmax));
  } else if (d.type == ParamType::Int) {
    w.write(2);
    if (d.imax == -1) w.put(" " + free_int(d.imin) + " to +inf.");
    else w.put(" " + free_int(d.imin) + " to " + free_int(d.imax));
  }
}

// The generator's list of rows whose fixed variable had no unique root.
void write_non_unique_roots(BodyWriter& w) {
  const GeneratorState& g = w.env().generator;
  const int n = g.nonunique_roots_count;
  w.put(w.fill(0) + fmt_i(n, 12));
  w.write(n > 3 ? 1 : n >= 2 ? 2 : 3);
  for (int k = 0; k < std::min(n, 3); ++k) {
    // The block holds row and variable side by side, so k = 2 reads words 4 and 5. The pointer is
    // fetched on each pass and both numbers are copied out before any name is looked up.
    const std::int32_t* pairs = block_words(w.ws(), w.env(), g.nonunique_roots_id);
    const int row = pairs[2 * k], var = pairs[2 * k + 1];
    const std::string row_name = w.name(ObjectKind::Row, row);
    w.put(w.fill(4) + row_name + ", " + w.name(ObjectKind::Variable, var));
  }
  w.write(5);
  w.write(6);
}

// The database link's text whole, over as many lines as it takes, broken
// at blanks where it can be.
void write_server_text(BodyWriter& w) {
  w.write(0);
  w.write(1);
  const std::string text(trim_right(w.env().text.msg_text2.view()));
  // Two columns go to the indent, so a line width of 80 leaves 78 for text; the floor of 20 keeps
  // the pieces usable and the loop advancing.
  const std::size_t width = static_cast<std::size_t>(std::max(icell(w.env(), prm::LINLEN) - 2, 20));
  std::size_t from = 0;
  // The body runs at least once, so an empty text still writes one line.
  do {
    std::size_t n = std::min(width, text.size() - from);
    if (from + n < text.size()) {
      // The search starts at the character just after the piece, so a word that exactly fills the
      // width stays whole. A blank at or before from is refused because n would become 0 or less;
      // the piece is then cut at full width.
      const std::size_t blank = text.rfind(' ', from + n);
      if (blank != std::string::npos && blank > from) n = blank - from;
    }
    w.put("  " + text.substr(from, n));
    from += n;
    while (from < text.size() && text[from] == ' ') ++from;
  } while (from < text.size());
}

// The numbers passed to write and fill are positions in the entry's body, so reordering or adding
// lines in the table means changing the matching case here.
void write_custom(BodyWriter& w, Msg id) {
  const auto& ints = w.env().run_error.msg_int;
  switch (id) {
    case Msg::ModelIllDefined:
      for (std::size_t k : {0u, 1u, 2u}) w.write(k);
      w.write(ints[2] > 0 ? 3 : 4);
      return;
    case Msg::NonUniqueRoots: return write_non_unique_roots(w);
    case Msg::UndefinedArithmetic: {
      w.write(0);
      // The row only when the solve named a row of the solver library's
      // model (a calculation section's failure names none).
      const int row = upward().model_row_of_solver_row(w.ws(), w.env(), ints[1]);
      if (row > 0) w.put(w.fill(1) + w.name(ObjectKind::Row, row));
      return;
    }
    case Msg::ParameterValueInvalid: return write_parameter_value_invalid(w);
    case Msg::NamesInModelAndData:
      w.write(0);
      // Each of the three slots stands alone: a zero is skipped and later ones are still listed.
      for (int k = 1; k <= 3; ++k)
        if (ints[k] != 0) w.put(w.fill(1) + w.name(ObjectKind::PrimitiveMember, ints[k]));
      return;
    case Msg::RangeCountWrong:
      if (ints[1] > 0 && ints[2] > 0) {
        w.write(0);
        w.write(1);
      } else {
        w.write(2);
      }
      return;
    case Msg::ModelFileLineInvalid:
      if (ints[1] <= 0) return w.write(4);
      w.write(0);
      if (!trim_right(w.env().text.msg_text2.view()).empty())
        for (std::size_t k : {1u, 2u, 3u}) w.write(k);
      return;
    case Msg::ApiError: {
      w.write(0);
      w.write(1);
      std::string text;
      if (solver_text(w.env(), ints[1], text)) w.write_wide(w.fill(2) + text);
      return;
    }
    case Msg::PoorlyScaled:
      for (std::size_t k : {0u, 1u, 2u, 3u, 4u}) w.write(k);
      w.write(ints[2] == 0 ? 10 : 5);
      w.write(6);
      w.write(7);
      w.write(ints[4] == 0 ? 10 : 8);
      w.write(9);
      return;
    case Msg::ReferenceArgumentExpected:
      w.write(0);
      w.write(1);
      if (ints[1] >= 1 && ints[1] <= 8) w.write(static_cast<std::size_t>(1 + ints[1]));
      return;
    case Msg::CalcExpressionInvalid:
      w.write(0);
      w.write(1);
      if (w.env().host.compiling >= 1)
        for (std::size_t k : {2u, 3u, 4u, 5u}) w.write(k);
      return;
    case Msg::ApiParameterNotSet:
      w.write(0);
      w.write(1);
      w.write(ints[2] == 0 ? 2 : 4);
      w.write(ints[2] == 0 ? 3 : 5);
      return;
    case Msg::MemberRepeated: {
      w.write(0);
      // The lower bound matters because text_insert takes a negative length as the whole text.
      const int n = std::clamp(ints[3], 0, 64);
      w.put(w.fill(1) + text_insert(w.env().text.msg_text2.view(), n));
      w.write(2);
      w.write(3);
      return;
    }
    case Msg::DeterministicEquivalentFailed:
    case Msg::ScenarioModelFailed: {
      w.write(0);
      std::string text;
      // The code is tested first, so the library is asked only about positive ones. Without a text
      // both lead-in lines are left out.
      if (ints[1] > 0 && solver_text(w.env(), ints[1], text)) {
        w.write(1);
        w.write_wide(w.fill(2) + text);
      }
      return;
    }
    case Msg::OdbcServerError: return write_server_text(w);
    case Msg::StageWithoutRecourse: return w.write(ints[1] > 0 ? 0 : 1);
    case Msg::InsertMemberInvalid:
      w.write(0);
      if (valid_set_index(w.env(), ints[2])) w.write(1);
      return;
    case Msg::InsertIntoPrimitive:
      w.write(0);
      w.write(1);
      if (valid_set_index(w.env(), ints[2])) {
        w.write(2);
        w.write(3);
      }
      return;
    // An entry marked custom in the table needs a case above, or writing it stops the engine.
    default: internal_stop("CUSTOM MESSAGE WITHOUT RENDERER");
  }
}

}  // namespace

void write_message_body(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, const MessageEntry& entry) {
  BodyWriter w(ws, env, unit, entry);
  // Only body lines are written here; the entry's ending is not acted on.
  if (entry.custom) write_custom(w, entry.id);
  else w.write_all();
}

}  // namespace tv
