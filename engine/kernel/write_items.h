// The items a write list writes (@WRITE, @WRITEFOR) while an output
// operation evaluates it: the evaluator collects them here instead of
// printing them, and the operation's target writes them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/tvktype.h"

namespace tv {

struct WriteItem {
  bool is_text = false;
  double number = 0.0;
  std::string text;
};

struct WriteItems {
  std::vector<WriteItem> items;
  std::int32_t per_row = 1;  // the items of one member of the last @WRITEFOR (at least 1)
};

// The list in force while an output operation evaluates its write list; null
// otherwise (then written items print at once).
inline WriteItems* write_capture(const TVKTYPE& env) {
  return reinterpret_cast<WriteItems*>(env.executor.write_capture);
}

// Collects written items into `items` while it lives.
class WriteCapture {
 public:
  WriteCapture(TVKTYPE& env, WriteItems& items) : env_(env), saved_(env.executor.write_capture) {
    env.executor.write_capture = reinterpret_cast<std::intptr_t>(&items);
  }
  ~WriteCapture() { env_.executor.write_capture = saved_; }
  WriteCapture(const WriteCapture&) = delete;
  WriteCapture& operator=(const WriteCapture&) = delete;

 private:
  TVKTYPE& env_;
  std::intptr_t saved_;
};

}  // namespace tv
