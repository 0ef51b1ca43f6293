// The executor region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

struct ExecutorState {
  std::int32_t reserved;
};

}  // namespace tv
