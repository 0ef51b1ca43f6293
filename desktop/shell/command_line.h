// The program's command line: -o MODEL (open), -l LOG (log output), -t FILE
// (take commands), introduced by - or /, the value joined to the letter or
// in the next argument; -Automation and -Embedding start the program for
// automation.
#pragma once

#include <QStringList>

#include <optional>
#include <string>

namespace desk {

struct CommandLine {
  static constexpr std::size_t kValueLimit = 255;

  std::optional<std::string> open, log, take;
  bool automation = false;
  std::string file;  // a plain argument (a document to open)

  void Parse(const QStringList& args);
  static bool StartedForAutomation(const QStringList& args);
};

}  // namespace desk
