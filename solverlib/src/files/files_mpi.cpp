// MPI files: the model's instruction code as text, so that nonlinear
// models travel whole. The format (one item a line unless said):
//
//   * comment lines start with "*"
//   MPI 1
//   TITLE text                          (optional)
//   VARIABLES n                         then n lines: name type lower upper
//   NUMBERS k                           then k lines: value
//   OBJECTIVE name MIN|MAX length       then its code (below)
//   ROW name type length range property then its code
//   START                               (optional) then n lines: value
//   END
//
// Code is written as words separated by blanks over as many lines as it
// takes: an instruction by its name (or "#code" for the second of two
// codes of one name), followed by its operand words as integers.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/row_code.h"
#include "code/code_walk.h"
#include "files/line_source.h"
#include "files/model_file.h"
#include "store/guard.h"
#include "store/number_text.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

// A name as one word: "-" for a row or variable without a name; a blank,
// a control character, "%" and a name "-" itself are written as %XX, so
// that every name reads back as it was.
std::string token_name(const std::string& s) {
  // An empty name has to become some word, or the reader would take the next field of the line as
  // the name. A name that is just "-" is escaped below to "%2D", so the two cases stay apart.
  if (s.empty()) return "-";
  std::string out;
  // The loop variable is unsigned so that bytes from 0x80 up compare as large values and pass
  // through unchanged; as a signed char they would be negative and fall under the "<= 0x20" test.
  // Examples: "a b" becomes "a%20b", "50%" becomes "50%25", and "-x" stays as it is.
  for (unsigned char c : s) {
    if (c <= 0x20 || c == 0x7f || c == '%' || (c == '-' && s.size() == 1)) {
      // Room for "%", two hex digits and the closing zero.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The inverse of token_name. The test for "-" looks at the word as written, before decoding, so
// "%2D" gives the name "-" and not the empty one. A "%" without two hex digits after it is kept as
// an ordinary character.
std::string read_name(const std::string& word) {
  if (word == "-") return "";
  std::string out;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (word[k] == '%' && k + 2 < word.size() && std::isxdigit(static_cast<unsigned char>(word[k + 1])) &&
        std::isxdigit(static_cast<unsigned char>(word[k + 2]))) {
      unsigned char c = 0;
      std::from_chars(word.data() + k + 1, word.data() + k + 3, c, 16);
      out += static_cast<char>(c);
      // Skips the two digits; the loop's own step passes the "%".
      k += 2;
    } else {
      out += word[k];
    }
  }
  return out;
}

template <class T>
std::string own_name(const std::vector<T>& names, std::size_t k) {
  // The list of names may be shorter than the model, or empty. An index past its end gives an
  // empty name, which token_name writes as "-".
  return k < names.size() ? names[k] : std::string();
}

// The name a code is written with.
std::string code_word(int code) {
  const InstructionInfo* info = instruction_info(code);
  // Must agree with MpiReader::opcode, which takes the first table entry of a name. If a name
  // stands in the table for code 7 and later for code 9, then 7 is written by the name and 9 as
  // "#9"; the bare name for 9 would read back as 7.
  for (const InstructionInfo& other : INSTRUCTIONS)
    if (std::string(other.name) == info->name) {
      if (other.code != code) return "#" + std::to_string(code);
      break;
    }
  return info->name;
}

// Writes the code of one row or objective, eight instructions to a line, each with its operands
// whatever their number. The line breaks carry no meaning: the reader goes by the length given in
// the header line.
void write_code(std::FILE* out, const Program& p, const RowCode& r) {
  const std::int32_t* code = p.code.data() + r.start;
  int on_line = 0;
  for (std::int64_t pos = 0; pos < r.length; ++pos) {
    const int words = operand_words(code, pos, r.length);
    // A negative operand count means the instruction's extent is not known here. Its word is then
    // written as a bare number, the operand loop does not run, and the walk goes on one word
    // further.
    std::string item = words < 0 ? "#" + std::to_string(code[pos]) : code_word(code[pos]);
    for (int k = 0; k < words; ++k) item += " " + std::to_string(code[pos + 1 + k]);
    std::fprintf(out, "%s%s", on_line == 0 ? "  " : " ", item.c_str());
    if (++on_line == 8) {
      std::fprintf(out, "\n");
      on_line = 0;
    }
    // Steps over the operands only, since the loop itself steps over the instruction: at pos 0
    // with 2 operands this gives 2, and the next instruction is read at 3.
    pos += words > 0 ? words : 0;
  }
  // Ends a line that is only partly filled. Code of length 0 still gets a line of its own, which
  // is blank and yields no words on reading.
  if (on_line != 0 || r.length == 0) std::fprintf(out, "\n");
}

// Splits the file into words, then parses them in one pass. Call load() first and read() only if
// it succeeded; an object serves one file, as load() appends to the words and the position is
// never set back. After a failure of either, line() and text() describe it.
class MpiReader {
 public:
  // The words of the file; false (with the source's error) when it cannot
  // be read to its end.
  bool load(LineSource& in) {
    std::string_view line;
    while (in.next(line)) {
      // Only a "*" in the first column makes a comment. After leading blanks it is an ordinary
      // word.
      if (!line.empty() && line[0] == '*') continue;
      bool first = true;
      std::size_t i = 0;
      while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Blanks at the end of a line leave an empty stretch here, which must not become a word.
        if (j > i) {
          // The full line is stored with its first word only. That saves a copy for every other
          // word, and an empty line field tells read() that the word did not open its line.
          words_.push_back(
              {std::string(line.substr(i, j - i)), in.line_number(), first ? std::string(line) : std::string()});
          first = false;
        }
        i = j;
      }
    }
    // next() returns false both at the end of the file and on a read error; only the error code
    // tells them apart.
    if (in.error() == 0) return true;
    line_ = in.line_number();
    text_ = in.error_text();
    return false;
  }

  // Each branch takes exactly the words that belong to its item, so that the top of the loop
  // always finds a keyword. Parts of the model are appended as they are read, so the model has to
  // be empty at the start, and after a failure it is left half filled for the caller to reset.
  // Words after END are not looked at.
  int read(Model& m) {
    Program& p = m.program;
    Names& names = m.names;
    std::string word;
    if (!next(word) || word != "MPI" || !next(word)) return fail("Not an MPI file");
    while (next(word)) {
      if (word == "TITLE") {
        // The rest of the line is the title, as it stands when TITLE opens
        // the line.
        const std::string& line = words_[at_ - 1].line;
        std::string title;
        while (at_ < words_.size() && words_[at_].line_number == line_)
          title += (title.empty() ? "" : " ") + words_[at_++].text;
        // Taking the title from the full line keeps runs of blanks inside it, as in "TITLE a   b";
        // only the ends are trimmed. The words joined above serve when TITLE stands further along
        // a line, where they come out with single blanks.
        names.title = line.empty() ? title : trim(line.substr(line.find("TITLE") + 5));
      } else if (word == "VARIABLES") {
        std::int64_t n;
        if (!integer(n) || n < 0) return fail("Bad variable count");
        p.n_vars = static_cast<std::int32_t>(n);
        for (std::int64_t j = 0; j < n; ++j) {
          std::string name, type;
          double lo, up;
          // The tests run from left to right and each takes the next word, so their order is the
          // order of the fields in the file.
          if (!next(name) || !next(type) || type.size() != 1 || !number(lo) || !number(up))
            return fail("Bad variable line");
          if (type[0] != 'C' && type[0] != 'I' && type[0] != 'B') return fail("Bad variable type");
          names.vars.push_back(read_name(name));
          p.var_type.push_back(type[0]);
          p.lower.push_back(lo);
          p.upper.push_back(up);
        }
      } else if (word == "NUMBERS") {
        std::int64_t n;
        if (!integer(n) || n < 0) return fail("Bad number count");
        for (std::int64_t k = 0; k < n; ++k) {
          double v;
          if (!number(v)) return fail("Bad number");
          p.numbers.push_back(v);
        }
      } else if (word == "OBJECTIVE") {
        std::string name, sense;
        std::int64_t length;
        if (!next(name) || !next(sense) || !integer(length) || (sense != "MIN" && sense != "MAX"))
          return fail("Bad objective line");
        names.obj_name = read_name(name);
        p.obj_sense.push_back(sense == "MAX" ? PX_MAX : PX_MIN);
        RowCode r;
        if (int rc = code(p, length, r); rc != 0) return rc;
        // Appended after the code is read, because code() is what fills in its start and length.
        p.objectives.push_back(r);
      } else if (word == "ROW") {
        std::string name, type;
        std::int64_t length, property;
        double range;
        if (!next(name) || !next(type) || type.size() != 1 || !integer(length) || !number(range) || !integer(property))
          return fail("Bad row line");
        if (std::string("GLEN").find(type[0]) == std::string::npos) return fail("Bad row type");
        // Names, types, ranges, properties and rows are parallel lists with one entry for each
        // ROW, so each has to be appended to even when the value is zero or the name empty.
        names.rows.push_back(read_name(name));
        p.row_type.push_back(type[0]);
        p.row_range.push_back(range);
        p.row_property.push_back(static_cast<std::int32_t>(property));
        RowCode r;
        if (int rc = code(p, length, r); rc != 0) return rc;
        p.rows.push_back(r);
      } else if (word == "START") {
        // START has no count of its own: it takes as many values as VARIABLES announced, and so
        // must come after it.
        for (std::int32_t j = 0; j < p.n_vars; ++j) {
          double v;
          if (!number(v)) return fail("Bad start value");
          p.start_point.push_back(v);
        }
      } else if (word == "END") {
        bool ranged = false;
        // An empty list stands for "no ranges", and write_mpi writes 0 for each row in that case.
        // A list of zeros only is therefore emptied again, while a single nonzero range keeps the
        // whole list.
        for (double r : p.row_range) ranged = ranged || r != 0.0;
        if (!ranged) p.row_range.clear();
        return 0;
      } else {
        // A wrong count further up often shows here: with "VARIABLES 1" and two variable lines,
        // the second name is taken for a keyword.
        return fail("Unknown item " + word);
      }
    }
    return fail("The file ends before END");
  }

  int line() const { return line_; }
  const std::string& text() const { return text_; }

 private:
  struct Word {
    std::string text;
    int line_number;
    std::string line;  // the whole line, kept with the first word of a line
  };

  static std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
  }

  // Each word taken sets the current line, so an error reports the line of the last word read. At
  // the end of the words the line stays where it was.
  bool next(std::string& word) {
    if (at_ >= words_.size()) return false;
    word = words_[at_].text;
    line_ = words_[at_].line_number;
    ++at_;
    return true;
  }

  bool number(double& v) {
    std::string w;
    if (!next(w)) return false;
    return parse_number(w, v);
  }

  // The value passes through 32 bits before it is widened, so the casts back to std::int32_t in
  // read(), operand() and code() lose nothing.
  bool integer(std::int64_t& v) {
    std::string w;
    if (!next(w)) return false;
    std::int32_t i = 0;
    if (!parse_integer(w, i)) return false;
    v = i;
    return true;
  }

  static int opcode(const std::string& w) {
    if (!w.empty() && w[0] == '#') {
      int code = -1;
      return parse_integer(std::string_view(w).substr(1), code) ? code : -1;
    }
    for (const InstructionInfo& i : INSTRUCTIONS)
      if (w == i.name) return i.code;
    return -1;
  }

  int operand(Program& p, std::int64_t& v) {
    if (!integer(v)) return fail("Bad operand");
    p.code.push_back(static_cast<std::int32_t>(v));
    return 0;
  }

  // Reads `length` words of code into the program.
  int code(Program& p, std::int64_t length, RowCode& r) {
    if (length < 0) return fail("Bad code length");
    // The start is an offset and not a pointer, since the shared code vector may move as it grows.
    r.start = static_cast<std::int64_t>(p.code.size());
    r.length = static_cast<std::int32_t>(length);
    // Counts the words stored, operands included, which is the unit of the length in the header.
    auto read = [&] { return static_cast<std::int64_t>(p.code.size()) - r.start; };
    while (read() < length) {
      std::string w;
      if (!next(w)) return fail("The code ends early");
      const int op = opcode(w);
      const InstructionInfo* info = instruction_info(op);
      if (info == nullptr) return fail("Unknown instruction " + w);
      p.code.push_back(op);
      std::int64_t v = 0, more = 0;
      switch (info->operands) {
        case Operands::none: break;
        case Operands::one: more = 1; break;
        case Operands::marker:
          if (int rc = operand(p, v); rc != 0) return rc;
          // The first operand decides how many follow: a marker with operand 0 takes 4 words in
          // all, any other takes 2.
          more = v == 0 ? 2 : 0;
          break;
        case Operands::semidefinite:
          if (int rc = operand(p, v); rc != 0) return rc;
          // The second operand is a count of triples. With 2 the instruction has 1 + 2 + 6 = 9
          // words. A negative count is refused, as it would otherwise pass for no triples.
          if (int rc = operand(p, v); rc != 0 || v < 0) return rc != 0 ? rc : fail("Bad operand");
          more = 3 * v;
          break;
      }
      for (std::int64_t k = 0; k < more; ++k)
        if (int rc = operand(p, v); rc != 0) return rc;
    }
    // Instructions are read whole, so the last one can run past the length: a length of 3 ending
    // in a marker with operand 0 stores 4 words or more and is refused.
    if (read() != length) return fail("Code longer than its row");
    return 0;
  }

  int fail(const std::string& what) {
    text_ = "    " + what + " at line " + std::to_string(line_);
    return PXERR_BAD_FILE;
  }

  std::vector<Word> words_;
  std::size_t at_ = 0;
  int line_ = 0;
  std::string text_;
};

}  // namespace
}  // namespace pelka

namespace pelka {
namespace {

void write_mpi(std::FILE* out, const Model& m) {
  Program whole;
  // The result may refer to "whole", which therefore has to live as long as p is used.
  const Program& p = program_with_code(m, whole);
  std::fprintf(out, "* Model in instruction code\nMPI 1\n");
  std::string title = m.names.title;
  // A line break in the title would split it, and the rest would be read as an item of its own.
  for (char& c : title)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (!title.empty()) std::fprintf(out, "TITLE %s\n", title.c_str());
  std::fprintf(out, "VARIABLES %d\n", p.n_vars);
  for (std::int32_t j = 0; j < p.n_vars; ++j) {
    const auto k = static_cast<std::size_t>(j);
    std::fprintf(out, "  %s %c %s %s\n", token_name(own_name(m.names.vars, k)).c_str(), p.var_type[k],
                 number_text(p.lower[k]).c_str(), number_text(p.upper[k]).c_str());
  }
  std::fprintf(out, "NUMBERS %zu\n", p.numbers.size());
  for (double v : p.numbers) std::fprintf(out, "  %s\n", number_text(v).c_str());
  for (std::size_t k = 0; k < p.objectives.size(); ++k) {
    std::fprintf(out, "OBJECTIVE %s %s %d\n", token_name(m.names.obj_name).c_str(),
                 p.obj_sense[k] == PX_MAX ? "MAX" : "MIN", p.objectives[k].length);
    write_code(out, p, p.objectives[k]);
  }
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    std::fprintf(out, "ROW %s %c %d %s %d\n", token_name(own_name(m.names.rows, i)).c_str(), p.row_type[i],
                 p.rows[i].length, number_text(p.row_range.empty() ? 0.0 : p.row_range[i]).c_str(), p.row_property[i]);
    write_code(out, p, p.rows[i]);
  }
  if (!p.start_point.empty()) {
    std::fprintf(out, "START\n");
    for (double v : p.start_point) std::fprintf(out, "  %s\n", number_text(v).c_str());
  }
  std::fprintf(out, "END\n");
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXwriteMPIFile(pxModel handle, const char* file) {
  return write_model_file(handle, file, [](std::FILE* out, const Model& model) { write_mpi(out, model); });
}

int PXreadMPIFile(pxModel handle, const char* file) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  LineSource in;
  if (int rc = in.open(file); rc != 0) {
    reset_model_data(*m);
    m->file_error_line = 0;
    m->file_error_text = in.error_text();
    return rc;
  }
  reset_model_data(*m);
  MpiReader reader;
  int rc = reader.load(in) ? reader.read(*m) : PXERR_BAD_FILE;
  if (rc != 0) {
    // Drops what was read before the error. The line and text are set after the reset, so that it
    // cannot wipe them.
    reset_model_data(*m);
    m->file_error_line = reader.line();
    m->file_error_text = reader.text();
    return rc;
  }
  std::int32_t row = -1;
  // Code that parses may still fail to evaluate. The model counts as loaded only once the analysis
  // has succeeded as well.
  rc = analyse_program(m->program, context_of(m->program), m->analysis, &row);
  if (rc != 0) {
    reset_model_data(*m);
    m->error_row = row;
    m->file_error_line = 0;
    m->file_error_text = "    The code of row " + std::to_string(row) + " does not evaluate";
    return rc;
  }
  m->loaded = true;
  m->file_error_line = 0;
  m->file_error_text.clear();
  return 0;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXwriteMPIFile(pxModel handle, const char* file) {
  return guarded([&] { return api::PXwriteMPIFile(handle, file); });
}
extern "C" int PXreadMPIFile(pxModel handle, const char* file) {
  return guarded([&] { return api::PXreadMPIFile(handle, file); });
}
