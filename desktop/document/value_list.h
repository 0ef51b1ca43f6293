// CVStream: the list into which the engine reports solution values for
// charts. The host service RECVAR appends an entry (a name, a first value
// on the primal side, a second on the dual side), RLSVAR empties it; the
// solution report and chart builder tags the entries with group numbers,
// compacts the list and reads it.
#pragma once

#include <cstdint>
#include <string_view>

namespace desk {

class CVStream {
 public:
  CVStream() = default;
  ~CVStream();
  CVStream(const CVStream&) = delete;
  CVStream& operator=(const CVStream&) = delete;

  // Appends an entry (a NUL-terminated name): 1, or 0 when memory ran out
  // (the list is then empty).
  int Add(const char* name, double value1, double value2);
  int Add(std::string_view name, double value1, double value2);
  void Clear();
  // Shrinks the arrays to the entries and points a name at every entry.
  void Compact();

  int Count() const { return m_nCount; }
  double Value1(int i) const { return m_pValue1[i]; }
  double Value2(int i) const { return m_pValue2[i]; }
  int Group(int i) const { return m_pGroup[i]; }
  void SetGroup(int i, int group) { m_pGroup[i] = group; }
  // Valid after Compact.
  const char* Name(int i) const { return m_ppNames[i]; }
  int Capacity() const { return m_nCapacity; }
  int NameCapacity() const { return m_nNameCapacity; }
  int NameBytes() const { return m_nNameBytes; }

 private:
  double* m_pValue2 = nullptr;
  double* m_pValue1 = nullptr;
  std::int32_t* m_pGroup = nullptr;
  char* m_pNameBuf = nullptr;
  char** m_ppNames = nullptr;
  int m_nCount = 0;
  int m_nNameBytes = 0;
  int m_nCapacity = 0;
  int m_nNameCapacity = 0;
};

}  // namespace desk
