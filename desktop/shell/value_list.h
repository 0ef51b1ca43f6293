// CVStream: the application's list of solution values for charts. The
// engine's RECVAR appends one entry (a name and two values) per call and
// RLSVAR empties it; the solution report and chart builder clears it, tags
// the entries with group numbers, compacts it and reads it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace desk {

class CVStream {
 public:
  static constexpr int kFirstCapacity = 64;       // entries
  static constexpr int kFirstNameCapacity = 640;  // bytes

  // Appends an entry (group -1): the name's characters and a NUL go into
  // the one block of names. 1 on success; 0 when memory ran out, and then
  // the whole list is cleared.
  int Add(std::string_view name, double value1, double value2);
  // Frees everything; all counts and capacities 0.
  void Clear();
  // Trims the arrays to the entries and builds the table of names (with no
  // entries it clears).
  void Compact();

  int Count() const { return m_nCount; }
  double Value1(int i) const { return m_value1[static_cast<std::size_t>(i)]; }
  double Value2(int i) const { return m_value2[static_cast<std::size_t>(i)]; }
  const double* Values1() const { return m_value1.data(); }
  const double* Values2() const { return m_value2.data(); }
  int Group(int i) const { return m_group[static_cast<std::size_t>(i)]; }
  void SetGroup(int i, int group) { m_group[static_cast<std::size_t>(i)] = group; }
  const int* Groups() const { return m_group.data(); }
  // The name of entry i: valid after Compact until the next Add or Clear.
  const char* Name(int i) const { return m_names[static_cast<std::size_t>(i)]; }

  int Capacity() const { return m_nCapacity; }
  int NameBytes() const { return m_nNameBytes; }
  int NameCapacity() const { return m_nNameCapacity; }

 private:
  bool Grow();
  bool PutNameByte(char c);

  std::vector<double> m_value2;
  std::vector<double> m_value1;
  std::vector<int> m_group;
  std::vector<char> m_nameBuf;
  std::vector<const char*> m_names;
  int m_nCount = 0;
  int m_nNameBytes = 0;
  int m_nCapacity = 0;
  int m_nNameCapacity = 0;
};

}  // namespace desk
