#include "reports/look.h"

#include <algorithm>
#include <string>

#include "command/params.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"

namespace tv {

void LOOK2(std::int32_t* ws, TVKTYPE& env, int first, int last, const LookOptions& o) {
  if (ws == nullptr) ws = workspace(env);
  const int lo = std::max(first, 1), hi = std::min(last, env.model.line_count);
  if (hi < lo) return;
  const bool own_syntax = env.host.model_syntax != 1;
  const std::int64_t unit = env.io.output_unit;
  if (o.wrapper && own_syntax) PRINT_LINE(env, unit, " MODEL:");
  const int linlen = icell(env, prm::LINLEN);
  int w = 1;
  for (int v = hi; v >= 10; v /= 10) ++w;
  const std::int32_t* starts = block_words(ws, env, env.model.line_table_id);
  const char* text = reinterpret_cast<const char*>(block_words(ws, env, env.model.text_id));
  for (int n = lo; n <= hi; ++n) {
    std::string prefix;
    if (o.numbers && own_syntax) {
      prefix.assign(static_cast<std::size_t>(o.indent), ' ');
      std::string num = std::to_string(n);
      prefix.append(static_cast<std::size_t>(w) - std::min<std::size_t>(num.size(), w), ' ');
      prefix += num;
      prefix += ']';
    }
    const char* line = text + (starts[n - 1] - 1);
    const std::size_t length = static_cast<std::size_t>(starts[n] - starts[n - 1]);
    const std::size_t room = static_cast<std::size_t>(std::max(0, linlen - static_cast<int>(prefix.size())));
    const std::size_t piece = std::min(length, room);
    if (!o.cut_long && static_cast<int>(prefix.size() + piece) >= linlen - 2 * o.width_allowance) {
      env.run_error.msg_int[1] = n;
      ERRMSH(ws, env, 113);
      return;
    }
    PRINT_LINE(env, unit, prefix + std::string(line, piece));
    if (!o.cut_long) {
      for (std::size_t at = piece; at < length; at += static_cast<std::size_t>(linlen))
        PRINT_LINE(env, unit, std::string(line + at, std::min<std::size_t>(linlen, length - at)));
    }
  }
  if (o.wrapper && own_syntax) PRINT_LINE(env, unit, " END");
}

}  // namespace tv
