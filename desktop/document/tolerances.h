// CTARVOTolerances: a snapshot of the engine's parameter table (its current,
// default, minimum and maximum values), read through the options exchange.
#pragma once

#include <array>
#include <cstdint>

namespace desk {

// Parameter numbers the desktop reads (the engine's parameter table order).
inline constexpr int prm_MXMEMB = 12;
inline constexpr int prm_STAWIN = 24;
inline constexpr int prm_SPLASH = 25;
inline constexpr int prm_STABAR = 29;
inline constexpr int prm_FILFMT = 30;
inline constexpr int prm_TOOLBR = 31;

class CTARVOTolerances {
 public:
  static constexpr int kSize = 140;

  // Reads every parameter from the engine; false when no engine is running.
  bool Load();
  std::int32_t Int(int parameter) const { return m_curI[static_cast<std::size_t>(parameter - 1)]; }
  double Real(int parameter) const { return m_curD[static_cast<std::size_t>(parameter - 1)]; }
  int Count() const { return m_count; }

 private:
  int m_count = 0;
  std::array<std::int32_t, kSize> m_kind{}, m_curI{}, m_defI{}, m_minI{}, m_maxI{};
  std::array<double, kSize> m_curD{}, m_defD{}, m_minD{}, m_maxD{};
};

}  // namespace desk
