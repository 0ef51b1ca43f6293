/*
 * Stores named pairs of values in parallel arrays that share one index, with the names laid end to
 * end in a single byte block. Appending doubles whichever storage is full, and a failed allocation
 * there empties the list. Pointers to the names exist only once the list is compacted, and the
 * next append drops them.
 */
#include "value_list.h"

#include <algorithm>
#include <new>

namespace desk {

bool CVStream::Grow() {
  const int capacity = std::max(2 * m_nCapacity, kFirstCapacity);
  try {
    const auto n = static_cast<std::size_t>(capacity);
    m_value1.resize(n);
    m_value2.resize(n);
    m_group.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only after all three arrays have grown, so it never exceeds any of them.
  m_nCapacity = capacity;
  return true;
}

bool CVStream::PutNameByte(char c) {
  if (m_nNameBytes >= m_nNameCapacity) {
    const int capacity = std::max(2 * m_nNameCapacity, kFirstNameCapacity);
    try {
      m_nameBuf.resize(static_cast<std::size_t>(capacity));
    } catch (const std::bad_alloc&) {
      return false;
    }
    m_nNameCapacity = capacity;
  }
  m_nameBuf[static_cast<std::size_t>(m_nNameBytes++)] = c;
  return true;
}

int CVStream::Add(std::string_view name, double value1, double value2) {
  if (m_nCount >= m_nCapacity && !Grow()) {
    Clear();
    return 0;
  }
  const auto k = static_cast<std::size_t>(m_nCount);
  m_value1[k] = value1;
  m_value2[k] = value2;
  m_group[k] = -1;
  ++m_nCount;
  m_names.clear();  // the pointers would not survive the name buffer's growth
  for (char c : name) {
    // The entry is already counted here, so clearing keeps a half-written name from staying
    // behind.
    if (!PutNameByte(c)) {
      Clear();
      return 0;
    }
  }
  if (!PutNameByte('\0')) {
    Clear();
    return 0;
  }
  return 1;
}

void CVStream::Clear() {
  m_value1 = {};
  m_value2 = {};
  m_group = {};
  m_nameBuf = {};
  m_names = {};
  m_nCount = m_nNameBytes = m_nCapacity = m_nNameCapacity = 0;
}

void CVStream::Compact() {
  if (m_nCount == 0) {
    Clear();
    return;
  }
  const auto n = static_cast<std::size_t>(m_nCount);
  for (auto* v : {&m_value1, &m_value2}) {
    v->resize(n);
    v->shrink_to_fit();
  }
  m_group.resize(n);
  m_group.shrink_to_fit();
  m_nameBuf.resize(static_cast<std::size_t>(m_nNameBytes));
  m_nameBuf.shrink_to_fit();
  m_nCapacity = m_nCount;
  m_nNameCapacity = m_nNameBytes;
  // Built after the shrink, which may move the bytes. Names "ab" and "c" give pointers to offsets
  // 0 and 3.
  m_names.assign(n, nullptr);
  const char* p = m_nameBuf.data();
  for (std::size_t i = 0; i < n; ++i) {
    m_names[i] = p;
    while (*p != '\0') ++p;
    ++p;
  }
}

}  // namespace desk
