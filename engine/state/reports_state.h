// The reports region of the environment record.
#pragma once

#include <cstdint>

namespace tv {

struct ReportsState {
  std::int32_t reserved;
};

}  // namespace tv
