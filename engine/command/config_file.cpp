// The line format of the configuration file, for reader and writer:
//   ! TARVO Custom Configuration Data:
//   KEYWRD=  5000                 an integer parameter
//   KEYWRD=  0.10000000E-04       a double parameter (16 characters)
//   XSOLVR=  3 module-name        the external solver and its module
// Characters 1 to 6 are the keyword (upper case), character 7 is ignored and
// the rest is read in free form: items separated by blanks or a comma, a name
// bare or between apostrophes or quotes. Lines whose first six characters are
// no keyword are skipped; a keyword without a value is a bad line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "command/c_locale.h"
#include "command/config.h"
#include "kernel/file_layer.h"
#include "kernel/fortran_format.h"
#include "kernel/params.h"

namespace tv {
namespace {

constexpr std::string_view HEADER = "! TARVO Custom Configuration Data:";
constexpr int KEY_LEN = 6;
constexpr int EXPONENT_DIGITS_LIMIT = 99;  // G16.8 writes two exponent digits

// The free-form items of the rest of a line.
class FreeItems {
 public:
  explicit FreeItems(std::string_view text) : s_(text) {}

  enum class Item { None, Value, Bad };
  // The next item. None at the end of the line (or for a null item between
  // commas), Bad for a quoted name without its closing quote.
  Item next(std::string& out) {
    out.clear();
    while (p_ < s_.size() && s_[p_] == ' ') ++p_;
    if (p_ >= s_.size()) return Item::None;
    if (s_[p_] == ',') {
      ++p_;
      return Item::None;
    }
    const char q = s_[p_];
    if (q == '\'' || q == '"') {
      for (std::size_t i = p_ + 1; i < s_.size(); ++i) {
        if (s_[i] != q) {
          out.push_back(s_[i]);
        } else if (i + 1 < s_.size() && s_[i + 1] == q) {
          out.push_back(q);  // a doubled quote stands for itself
          ++i;
        } else {
          p_ = i + 1;
          end_item();
          return Item::Value;
        }
      }
      return Item::Bad;
    }
    while (p_ < s_.size() && s_[p_] != ' ' && s_[p_] != ',') out.push_back(s_[p_++]);
    end_item();
    return Item::Value;
  }

 private:
  void end_item() {
    while (p_ < s_.size() && s_[p_] == ' ') ++p_;
    if (p_ < s_.size() && s_[p_] == ',') ++p_;
  }
  std::string_view s_;
  std::size_t p_ = 0;
};

bool parse_int(const std::string& item, std::int32_t& v) {
  std::string_view s = item;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// A real in free form: also with the exponent letter D, and, as older files
// may hold it, a three-digit exponent without its letter (0.1+100).
bool parse_real(const std::string& item, double& v) {
  std::string s = item;
  if (!s.empty() && s.front() == '+') s.erase(0, 1);
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  for (std::size_t i = 1; i < s.size(); ++i) {
    if ((s[i] == '+' || s[i] == '-') && s[i - 1] != 'E' && s[i - 1] != 'e') {
      s.insert(i, 1, 'E');
      break;
    }
  }
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

enum class LineResult { Applied, Error };

// One parameter line: the value by the parameter's type through the setter,
// which checks its bounds.
LineResult read_line(TVKTYPE& env, int p, std::string_view rest) {
  const std::string_view key(PARAM_DEFS[p].key, KEY_LEN);
  FreeItems items(rest);
  std::string item;
  const FreeItems::Item got = items.next(item);
  // A keyword without a value changes nothing and is reported as a bad line
  // (message 132 after reading); the lines after it are still read.
  if (got == FreeItems::Item::None) return LineResult::Error;
  if (got == FreeItems::Item::Bad) return LineResult::Error;
  std::int32_t iv = 0;
  double dv = 0.0;
  SetParamStatus status;
  if (p == prm::XSOLVR) {
    if (!parse_int(item, iv)) return LineResult::Error;
    std::string name;
    const bool named = items.next(name) == FreeItems::Item::Value;
    status = SET_PARAM_BY_NAME(nullptr, env, key, iv, 0.0);
    if (status == SetParamStatus::Set) {
      env.params.xsolvr_module.blank();
      if (named) env.params.xsolvr_module.set(name);
      else env.params.xsolvr_module.c[0] = '\0';
    }
  } else if (PARAM_DEFS[p].type == ParamType::Int) {
    if (!parse_int(item, iv)) return LineResult::Error;
    status = SET_PARAM_BY_NAME(nullptr, env, key, iv, 0.0);
  } else {
    if (!parse_real(item, dv)) return LineResult::Error;
    // Reading a hurdle value turns the hurdle on.
    status = SET_PARAM_BY_NAME(nullptr, env, key, p == prm::HURDLE ? 1 : 0, dv);
  }
  return status == SetParamStatus::Set ? LineResult::Applied : LineResult::Error;
}

// Reads one line of any length; false at the end of the file.
bool get_line(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(c == '\0' ? ' ' : static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// A double in G16.8; a value whose exponent needs three digits is written
// with its exponent letter, so that it reads back.
std::string real_field(double v) {
  if (std::isfinite(v) && v != 0.0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7e", v);  // d.ddddddde+xx: the exponent of 0.dddddddd is one more
    const int x = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    if (x > EXPONENT_DIGITS_LIMIT || x < -EXPONENT_DIGITS_LIMIT) return fmt_e(v, 16, 8, 3);
  }
  return fmt_g(v, 16, 8);
}

// The module name bare, or between apostrophes when it holds a separator.
std::string name_field(std::string_view name) {
  if (name.find_first_of(" ,/'\"") == std::string_view::npos) return std::string(name);
  std::string out = "'";
  for (char c : name) {
    out.push_back(c);
    if (c == '\'') out.push_back(c);
  }
  return out + "'";
}

// The line of parameter p, or empty when it is at its default.
std::string param_line(const TVKTYPE& env, int p) {
  const ParamDef& d = PARAM_DEFS[p];
  const std::string key = std::string(d.key, KEY_LEN) + "=";
  const std::int32_t iv = env.params.ivalue[p];
  const double dv = env.params.dvalue[p];
  if (p == prm::HURDLE) return iv != 0 ? key + real_field(dv) : std::string();
  if (p == prm::XSOLVR)
    return iv != 0 ? key + "  " + std::to_string(iv) + " " + name_field(env.params.xsolvr_module.trimmed())
                   : std::string();
  if (d.type == ParamType::Int) return iv != d.idef ? key + "  " + std::to_string(iv) : std::string();
  return !(dv == d.ddef) ? key + real_field(dv) : std::string();
}

}  // namespace

void READ_CONFIG_FILE(TVKTYPE& env, std::string_view path, std::int32_t& found, std::int32_t& status) {
  const CLocaleScope c_locale;
  status = 0;
  found = 0;
  PARAMS_FROM_CELLS(env);
  const std::string name(path.substr(0, path.find('\0')));
  if (FILE_EXISTS(name.c_str())) {
    found = 1;
    std::FILE* f = std::fopen(name.c_str(), "r");
    if (f == nullptr) {
      status = 1;
    } else {
      std::string line;
      while (get_line(f, line)) {
        line.resize(std::max<std::size_t>(line.size(), KEY_LEN + 1), ' ');
        const int p = PARAM_INDEX(std::string_view(line).substr(0, KEY_LEN));
        if (p == 0) continue;
        if (read_line(env, p, std::string_view(line).substr(KEY_LEN + 1)) == LineResult::Error) status = 1;
      }
      if (std::ferror(f)) status = 1;
      std::fclose(f);
    }
  }
  PARAMS_TO_CELLS(env);
}

bool WRITE_CONFIG_FILE(TVKTYPE& env, bool create, std::string_view path) {
  const CLocaleScope c_locale;
  const std::string name(path.substr(0, path.find('\0')));
  if (!create && !FILE_EXISTS(name.c_str())) return false;
  // Written beside the file it replaces: a failed write keeps the old one.
  ReplacingFile out(name);
  if (!out.ready()) return false;
  std::FILE* f = std::fopen(out.path().c_str(), "w");
  if (f == nullptr) return false;
  bool ok = std::fprintf(f, "%s\n", std::string(HEADER).c_str()) >= 0;
  for (int p = 1; ok && p <= PARAM_COUNT; ++p) {
    const std::string line = param_line(env, p);
    if (!line.empty()) ok = std::fprintf(f, "%s\n", line.c_str()) >= 0;
  }
  ok = std::fflush(f) == 0 && std::ferror(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok && out.commit();
}

}  // namespace tv
