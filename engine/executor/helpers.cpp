/*
 * Handles texts in caller-owned fields and workspace blocks, checked number formats, and small
 * numeric and list steps. CHECK_NUMBER_FORMAT turns a format text into a NumberFormat, which
 * apply_number_format or apply_text_format then carries out. Positions, rows and list entries
 * count from 1, hence the - 1 in the subscripts. ROW_DERIVATIVE changes model state while it runs
 * and restores it before returning.
 */
#include "executor/helpers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "executor/model_access.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/upward_services.h"
#include "model/name_table.h"

namespace tv {

namespace {
constexpr std::int32_t TEXT_WIDTH_LIMIT = 800;
constexpr int FORMAT_DIGITS = 2;
constexpr int COMPACT_LIMIT = 8;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

void TEXT_FROM_BLOCK(std::int32_t* ws, const TVKTYPE& env, std::int32_t block, char* buffer, std::int32_t& length) {
  const auto* bytes = reinterpret_cast<const char*>(block_words(ws, env, block));
  // Block lengths count 4-byte words: a block of 10 words is scanned for at most 40 bytes.
  const std::int64_t size = env.blocks.length[block] * 4;
  for (std::int32_t i = 0; i < size && i < TEXT_WIDTH_LIMIT; ++i) {
    buffer[i] = bytes[i];
    if (bytes[i] == '\0') {
      // The NUL is counted: "AB" gives 3 here but 2 from BLOCK_TEXT_LENGTH.
      length = i + 1;
      return;
    }
  }
  // Also reached when the block ends without a NUL; the characters copied so far then stand in
  // buffer unterminated.
  length = -1;
}

std::int32_t BLOCK_TEXT_LENGTH(std::int32_t* ws, const TVKTYPE& env, std::int32_t block) {
  const auto* bytes = reinterpret_cast<const char*>(block_words(ws, env, block));
  const std::int64_t size = env.blocks.length[block] * 4;
  std::int32_t n = 0;
  while (n < size && bytes[n] != '\0') ++n;
  // Without a NUL this is the whole block size; the 800-character limit does not apply here.
  return n;
}

std::int32_t LAST_BLANK_BEFORE(const char* text, std::int32_t first, std::int32_t last) {
  // For "AB CD" with first 1 and last 5 the result is 3; last + 1 cannot be mistaken for a
  // position in the range.
  for (std::int32_t p = last; p >= first; --p)
    if (text[p - 1] == ' ') return p;
  return last + 1;
}

void COPY_CHARS(const char* source, std::int32_t n, char* target) {
  // memmove lets source and target overlap; a count of zero or less copies nothing.
  if (n > 0) std::memmove(target, source, static_cast<std::size_t>(n));
}

int CHECK_NUMBER_FORMAT(std::string& format, bool allow_string, NumberFormat* parsed) {
  NumberFormat f;
  std::size_t i = 0;
  if (format.empty() || format[0] != '%') return -1;
  ++i;
  while (i < format.size() && std::strchr(" #+-", format[i]) != nullptr) {
    if (format[i] == '-') f.left = true;
    if (format[i] == '+') f.plus = true;
    if (format[i] == ' ') f.space = true;
    if (format[i] == '#') f.alternate = true;
    ++i;
  }
  // Returns how many digits were read and leaves out alone when there were none, so an absent
  // width stays -1 while the "." in "%8.f" gives precision 0.
  auto digits = [&](int& out) {
    int n = 0, v = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
      v = v * 10 + (format[i] - '0');
      ++i;
      ++n;
    }
    if (n > 0) out = v;
    return n;
  };
  if (digits(f.width) > FORMAT_DIGITS) return -1;
  if (i < format.size() && format[i] == '.') {
    ++i;
    f.precision = 0;
    if (digits(f.precision) > FORMAT_DIGITS) return -1;
  }
  // Exactly one character, the conversion, must remain: "%5" and "%8.2fx" both fail here.
  if (i + 1 != format.size()) return -1;
  // A reference into the caller's string, so lowering F or S changes that text too.
  char& c = format[i];
  if (c == 'F') c = 'f';
  if (c == 'S') c = 's';
  if (std::strchr("efgEG", c) == nullptr && !(allow_string && c == 's')) return -1;
  f.conversion = c;
  // Written only for an accepted format; after -1 the caller's structure is unchanged.
  if (parsed) *parsed = f;
  return c;
}

std::string apply_number_format(const NumberFormat& f, double value) {
  // The format is rebuilt from its checked parts.
  char pattern[16];
  int n = 0;
  pattern[n++] = '%';
  if (f.left) pattern[n++] = '-';
  if (f.plus) pattern[n++] = '+';
  if (f.space) pattern[n++] = ' ';
  if (f.alternate) pattern[n++] = '#';
  // Width and precision travel as arguments, so the pattern never exceeds 10 characters with its
  // NUL. "%8.2f" becomes "%*.*f" with 8 and 2. The conversion must be a floating-point one, since
  // the value passed is a double.
  pattern[n++] = '*';
  pattern[n++] = '.';
  pattern[n++] = '*';
  pattern[n++] = f.conversion;
  pattern[n] = '\0';
  const int width = f.width < 0 ? 0 : f.width;
  // An absent precision (-1) becomes 6, the C library's own default.
  const int precision = f.precision < 0 ? 6 : f.precision;
  // A fixed form of a large number is long: the field is sized to fit.
  const int length = std::snprintf(nullptr, 0, pattern, width, precision, value);
  // One byte more than the text, for the NUL that snprintf writes; pop_back removes it again. A
  // failed measurement gives an empty string.
  std::string out(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern, width, precision, value);
  out.pop_back();
  return out;
}

std::string apply_text_format(const NumberFormat& f, std::string_view text) {
  std::string s(text);
  // Precision cuts before width pads: "%5.2s" turns "abc" into three blanks and "ab".
  if (f.precision >= 0 && static_cast<int>(s.size()) > f.precision) s.resize(static_cast<std::size_t>(f.precision));
  if (f.width > static_cast<int>(s.size())) {
    const std::string pad(static_cast<std::size_t>(f.width) - s.size(), ' ');
    s = f.left ? s + pad : pad + s;
  }
  return s;
}

std::int32_t RESULT_KIND(const Slot* operands, int count, std::int32_t& pending) {
  // pending ends as the largest positive mark among the operands, or 0. One such mark, or one
  // unresolved tag, makes the whole result unresolved; no operands give a number.
  pending = 0;
  for (int i = 0; i < count; ++i)
    if (operands[i].pending > pending) pending = operands[i].pending;
  for (int i = 0; i < count; ++i)
    if (operands[i].tag == tag::UNRESOLVED || operands[i].pending > 0) return tag::UNRESOLVED;
  return tag::NUMBER;
}

void STRIP_E00(char* field, std::int32_t length) {
  for (std::int32_t i = 0; i + 3 < length; ++i) {
    if (field[i] == 'E' && field[i + 1] == '+' && field[i + 2] == '0' && field[i + 3] == '0') {
      // The field keeps its length: "1.5E+00" becomes "1.5" and four blanks.
      std::memset(field + i, ' ', 4);
      i += 3;
    }
  }
}

std::int32_t LEFT_JUSTIFY(char* text, std::int32_t width) {
  std::int32_t lead = 0;
  while (lead < width && text[lead] == ' ') ++lead;
  if (lead == width) return width;
  // The ranges may overlap, hence memmove; the vacated tail is then blanked so no moved characters
  // remain twice. "  AB " becomes "AB   " and returns 2.
  std::memmove(text, text + lead, static_cast<std::size_t>(width - lead));
  std::memset(text + width - lead, ' ', static_cast<std::size_t>(lead));
  std::int32_t n = width - lead;
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

void DOUBLE_TO_SINGLE(float* target, const double* values, std::int32_t i) {
  target[i - 1] = static_cast<float>(values[i - 1]);
}

void ROW_DERIVATIVE(std::int32_t* ws, TVKTYPE& env, std::int32_t row, std::int32_t variable, double& derivative,
                    std::int32_t& status) {
  // As a power of two, the step makes the division a pure change of exponent. For a row x * x at x
  // = 1 the difference gives 2.000244140625.
  constexpr double STEP = 0.000244140625;  // 2^-12
  const GeneratedTables& g = env.generator.tables;
  if (row < 1 || row > g.numcon || g.row_real_id[RT_RESIDUAL] <= 0) internal_stop("ROW DERIVATIVE OF NO ROW");
  ModelAccess& tables = model_tables(ws, env);
  const double x = tables.variable_value(variable);
  // This value must belong to the variables' current values, because only the shifted point is
  // evaluated here.
  const double stored = reinterpret_cast<const double*>(block_words(ws, env, g.row_real_id[RT_RESIDUAL]))[row - 1];
  tables.set_variable_value(variable, x + STEP);
  double shifted = 0.0;
  std::int32_t st = 0;
  upward().eval_row(ws, env, row, shifted, st);
  // The variable gets its value back whatever the evaluation gave.
  tables.set_variable_value(variable, x);
  if (st != 0) {
    // derivative is left unwritten on this path, so the caller must test status first.
    status = 1;
    return;
  }
  derivative = (shifted - stored) / STEP;
  status = 0;
}

int WILDCARD_COMPARE(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  while (true) {
    // The star is tested before the ends of the texts, so "AB*" also equals "AB". Wildcards count
    // in either argument.
    if (i < a.size() && a[i] == '*') return 0;
    if (i < b.size() && b[i] == '*') return 0;
    if (i >= a.size()) return i >= b.size() ? 0 : -1;
    if (i >= b.size()) return 1;
    const char ca = upper(a[i]), cb = upper(b[i]);
    // Equality through "%" does not carry over: "A%" equals both "AB" and "AC", which differ from
    // each other.
    if (ca != cb && ca != '%' && cb != '%') return ca < cb ? -1 : 1;
    ++i;
  }
}

std::int32_t COMPACT_NAME(char* text, std::int32_t length, std::int32_t& dropped) {
  std::string s;
  for (std::int32_t i = 0; i < length; ++i)
    if (text[i] != ' ') s.push_back(text[i]);
  if (!s.empty() && s.back() == ')') s.pop_back();
  // After an erase the next character moves into place i, so i stays. "X(ABC,DEFG)" loses its ")",
  // then "(" and ",", and ends as "XABCDEFG". dropped is only ever set to 1, so the caller must
  // clear it beforehand.
  for (std::size_t i = 0; s.size() > COMPACT_LIMIT && i < s.size();) {
    if (s[i] == ',' || s[i] == '(') {
      s.erase(i, 1);
      dropped = 1;
    } else {
      ++i;
    }
  }
  // This cut does not set dropped.
  if (s.size() > COMPACT_LIMIT) s.resize(COMPACT_LIMIT);
  std::memset(text, ' ', static_cast<std::size_t>(length));
  std::memcpy(text, s.data(), s.size());
  return static_cast<std::int32_t>(s.size());
}

bool IS_NONE(std::string_view text) {
  return text.size() == 4 && upper(text[0]) == 'N' && upper(text[1]) == 'O' && upper(text[2]) == 'N' &&
         upper(text[3]) == 'E';
}

double ONE_PLUS_MAGNITUDE(double x, double& out) {
  out = std::fabs(x) + 1.0;
  return out;
}

// Entry e keeps its successor in links[e - 1], and 0 ends the chain. With head 1 and links 2, 3, 0
// the call yields 1 and leaves head at 2.
void FREE_LIST_TAKE(std::int32_t& head, std::int32_t& out, std::int32_t* links) {
  out = head;
  if (head <= 0) return;
  head = links[out - 1];
  links[out - 1] = 0;
}

void FREE_LIST_GIVE(std::int32_t& head, std::int32_t entry, std::int32_t* links) {
  // The entry must not be on the list already, or the chain would loop. It becomes the next one
  // taken.
  links[entry - 1] = head;
  head = entry;
}

std::string row_object_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  const NameTable& rows = env.compiler.tables.names[NK_ROW];
  // A number outside the row table gives an empty name.
  if (r < 1 || r > rows.count) return {};
  return std::string(name_cell(ws, env, rows.names_id, r));
}

}  // namespace tv
