// What the tests of the solve paths share: a model typed at the prompt and
// the commands after it, and counting texts in the output.
#pragma once

#include <string>
#include <vector>

namespace tvtest {

// MODEL:, the model's lines, END, then the commands.
inline std::vector<std::string> with_model(std::vector<std::string> model, const std::vector<std::string>& commands) {
  model.insert(model.begin(), "MODEL:");
  model.push_back("END");
  model.insert(model.end(), commands.begin(), commands.end());
  return model;
}

inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace tvtest
