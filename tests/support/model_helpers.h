// Helpers of the command-level tests: the stored model lines, a run of the
// command loop, and the messages it gave.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "command/model_text.h"
#include "support/recording_host.h"

namespace tvtest {

using Lines = std::vector<std::string>;

inline Lines model_lines(Engine& e) {
  Lines out;
  for (int n = 1; n <= e.env().model.line_count; ++n) out.emplace_back(tv::model_line(e.ws(), e.env(), n));
  return out;
}

// Runs the lines through the command loop (the host closes after the last);
// the messages given are counted from the host's error-dialog calls.
inline std::string run_lines(Engine& e, const Lines& lines) {
  host().calls.clear();
  return e.run(lines);
}

// The objective values of the solution summaries in the output, in order.
inline std::vector<double> objectives(const std::string& out) {
  std::vector<double> v;
  const std::regex re("Objective value: +([-0-9.E+]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
    v.push_back(std::stod((*it)[1]));
  return v;
}

inline bool has_message(int number) { return host().count("EBOX " + std::to_string(number)) > 0; }

}  // namespace tvtest
