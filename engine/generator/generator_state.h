// The generator region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

struct GeneratorState {
  std::int32_t reserved;
};

}  // namespace tv
