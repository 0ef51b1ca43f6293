#include "value_list.h"

#include <algorithm>
#include <cstdlib>

namespace desk {

namespace {

// realloc that frees nothing when it fails.
template <typename T>
bool grow(T*& p, std::size_t n) {
  void* q = std::realloc(p, std::max<std::size_t>(n, 1) * sizeof(T));
  if (q == nullptr) return false;
  p = static_cast<T*>(q);
  return true;
}

}  // namespace

CVStream::~CVStream() { Clear(); }

int CVStream::Add(const char* name, double value1, double value2) {
  return Add(std::string_view(name != nullptr ? name : ""), value1, value2);
}

int CVStream::Add(std::string_view name, double value1, double value2) {
  if (m_nCount >= m_nCapacity) {
    const int capacity = std::max(2 * m_nCapacity, 64);
    const auto n = static_cast<std::size_t>(capacity);
    if (!grow(m_pValue1, n) || !grow(m_pValue2, n) || !grow(m_pGroup, n)) {
      Clear();
      return 0;
    }
    m_nCapacity = capacity;
  }
  m_pValue1[m_nCount] = value1;
  m_pValue2[m_nCount] = value2;
  m_pGroup[m_nCount] = -1;
  ++m_nCount;
  // The name's bytes and its NUL; the buffer doubles as it fills.
  const auto needed = static_cast<int>(name.size()) + 1;
  if (m_nNameBytes + needed > m_nNameCapacity) {
    int capacity = std::max(m_nNameCapacity, 640);
    while (m_nNameBytes + needed > capacity) capacity *= 2;
    if (!grow(m_pNameBuf, static_cast<std::size_t>(capacity))) {
      Clear();
      return 0;
    }
    m_nNameCapacity = capacity;
  }
  std::copy(name.begin(), name.end(), m_pNameBuf + m_nNameBytes);
  m_nNameBytes += needed;
  m_pNameBuf[m_nNameBytes - 1] = '\0';
  return 1;
}

void CVStream::Clear() {
  std::free(m_pValue1);
  std::free(m_pValue2);
  std::free(m_pGroup);
  std::free(m_pNameBuf);
  std::free(static_cast<void*>(m_ppNames));
  m_pValue1 = m_pValue2 = nullptr;
  m_pGroup = nullptr;
  m_pNameBuf = nullptr;
  m_ppNames = nullptr;
  m_nCount = m_nNameBytes = m_nCapacity = m_nNameCapacity = 0;
}

void CVStream::Compact() {
  if (m_nCount == 0) {
    Clear();
    return;
  }
  const auto n = static_cast<std::size_t>(m_nCount);
  if (!grow(m_pValue1, n) || !grow(m_pValue2, n) || !grow(m_pGroup, n) ||
      !grow(m_pNameBuf, static_cast<std::size_t>(m_nNameBytes)) || !grow(m_ppNames, n)) {
    Clear();
    return;
  }
  m_nCapacity = m_nCount;
  m_nNameCapacity = m_nNameBytes;
  char* p = m_pNameBuf;
  for (int i = 0; i < m_nCount; ++i) {
    m_ppNames[i] = p;
    while (*p != '\0') ++p;
    ++p;
  }
}

}  // namespace desk
