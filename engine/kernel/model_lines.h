// Reading the stored model text: the line table (entry k: the 1-based start
// of line k in the text block; entry count + 1: the next free position) and
// the text block of env.model. Views are valid until the next allocation.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/memory.h"
#include "state/tvktype.h"

namespace tv {

// The form of a listing of model lines (LOOK2).
struct LookOptions {
  int width_allowance = 0;  // m: a line reaching LINLEN - 2m is too long
  bool wrapper = false;     // " MODEL:" before and " END" after
  bool cut_long = false;    // cut a line at the width instead of refusing it
  bool numbers = false;     // "n]" in front of each line
  int indent = 0;           // blanks before the line number
};

// The position after the last stored character (1 for an empty text).
inline std::int32_t model_next_free(std::int32_t* ws, const TVKTYPE& env) {
  if (env.model.line_table_id <= 0) return 1;
  return block_words(ws, env, env.model.line_table_id)[env.model.line_count];
}

// Line n (1..count) of the model text; empty for any other n.
inline std::string_view model_line(std::int32_t* ws, const TVKTYPE& env, int n) {
  if (n < 1 || n > env.model.line_count || env.model.line_table_id <= 0) return {};
  const std::int32_t* table = block_words(ws, env, env.model.line_table_id);
  const char* text = reinterpret_cast<const char*>(block_words(ws, env, env.model.text_id));
  return {text + table[n - 1] - 1, static_cast<std::size_t>(table[n] - table[n - 1])};
}

// The characters stored, line ends not counted.
inline std::int64_t model_characters(std::int32_t* ws, const TVKTYPE& env) { return model_next_free(ws, env) - 1; }

}  // namespace tv
