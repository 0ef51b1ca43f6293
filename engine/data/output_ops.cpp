#include "data/output_ops.h"

#include "kernel/internal_stop.h"

namespace tv {

void RUN_OUTPUT_OPS(std::int32_t*, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  if (env.data.output.ends.count <= 0) return;
  not_built("the output operations of data sections (text files, spreadsheets, databases, caller memory)");
}

}  // namespace tv
