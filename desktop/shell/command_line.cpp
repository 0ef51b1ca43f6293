#include "command_line.h"

namespace desk {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A switch begins with "-". On Linux a path begins with "/", so "/" begins a
// switch only in the forms no path takes: the letter alone ("/O FILE") or
// the automation words.
bool is_flag(const std::string& a) {
  if (a.empty()) return false;
  if (a[0] == '-') return true;
  if (a[0] != '/') return false;
  const std::string word = lower(a.substr(1));
  return word == "o" || word == "l" || word == "t" || word == "automation" || word == "embedding";
}

// The value of a switch: leading blanks skipped, up to the first double
// quote (consumed) or the end, at most 255 characters.
std::string switch_value(const std::string& text, std::size_t from) {
  while (from < text.size() && text[from] == ' ') ++from;
  std::string v;
  for (std::size_t i = from; i < text.size() && text[i] != '"'; ++i) {
    if (v.size() == CommandLine::kValueLimit) break;
    v.push_back(text[i]);
  }
  return v;
}

}  // namespace

bool CommandLine::StartedForAutomation(const QStringList& args) {
  CommandLine line;
  line.Parse(args);
  return line.automation;
}

void CommandLine::Parse(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const std::string a = args[i].toLocal8Bit().toStdString();
    if (!is_flag(a)) {
      file = a;
      continue;
    }
    std::size_t p = 1;
    while (p < a.size() && a[p] == ' ') ++p;
    if (p >= a.size()) continue;
    const std::string word = lower(a.substr(p));
    if (word == "automation" || word == "embedding") {
      automation = true;
      continue;
    }
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(a[p])));
    std::optional<std::string>* target = letter == 'o' ? &open : letter == 'l' ? &log : letter == 't' ? &take : nullptr;
    if (target == nullptr) continue;
    std::string value = switch_value(a, p + 1);
    // "-o FILE": the value is the next argument.
    if (value.empty() && i + 1 < args.size() && !is_flag(args[i + 1].toLocal8Bit().toStdString()))
      value = switch_value(args[++i].toLocal8Bit().toStdString(), 0);
    *target = value;
  }
}

}  // namespace desk
