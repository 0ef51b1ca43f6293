// Large per-model arrays kept in the C heap beside the workspace, reached
// through 8-byte pointer variables (0 = no allocation), the two capacity
// growth rules, and the 1-based element accessors used on workspace blocks
// and heap arrays alike.
#pragma once

#include <cstdint>
#include <cstring>

namespace tv {

// The largest multiple of 8 below 2^31; the capacity rules never exceed it.
inline constexpr std::int32_t CAP_LIMIT = 2147483640;

// Allocates (variable 0) or resizes (contents kept up to the smaller size) the
// allocation of a pointer variable. 0 on success; 1 on failure, when a fresh
// variable stays 0 and a resized one keeps its old allocation.
std::int32_t CMEM_ALLOC(std::int64_t& pointer, std::int64_t bytes);
// Frees the allocation; the variable keeps its value.
void CMEM_FREE(std::int64_t& pointer);
// Frees the allocation and sets the variable to 0; nothing when it is 0.
void CMEM_RELEASE(std::int64_t& pointer);
// An array of n elements of a block type (1..8): n is rounded up to a multiple
// of 32 and at least 8 bytes are allocated. err is CMEM_ALLOC's result; n is
// the rounded count on success and 0 on failure.
void CMEM_ARRAY(std::int32_t type, std::int32_t& n, std::int64_t& pointer, std::int32_t& err);

// capacity := 2 x capacity, at most CAP_LIMIT.
void CAP_DOUBLE(std::int32_t& capacity);
// Grows a capacity for an extra need; false when even CAP_LIMIT cannot hold it.
bool CAP_GROW(std::int32_t& capacity, std::int32_t need);

inline void ADDR_ADD(std::int64_t address, std::int32_t offset, std::int64_t& result) {
  result = address + static_cast<std::int64_t>(offset);
}
inline void ADDR_OF(const void* variable, std::int64_t& result) {
  result = reinterpret_cast<std::int64_t>(variable);
}

// Element accessors: element i (1-based, sign-extended, unchecked) of the
// array whose first element is given. Bits are copied as they stand.
namespace detail {
template <std::size_t N, typename T>
inline void get_n(const void* first, std::int32_t i, T& value) {
  static_assert(sizeof(T) == N);
  std::memcpy(&value, static_cast<const char*>(first) + (static_cast<std::int64_t>(i) - 1) * N, N);
}
template <std::size_t N, typename T>
inline void put_n(void* first, std::int32_t i, const T& value) {
  static_assert(sizeof(T) == N);
  std::memcpy(static_cast<char*>(first) + (static_cast<std::int64_t>(i) - 1) * N, &value, N);
}
inline void* target(std::int64_t pointer) { return reinterpret_cast<void*>(pointer); }
}  // namespace detail

template <typename T> inline void GET4(const void* a, std::int32_t i, T& v) { detail::get_n<4>(a, i, v); }
template <typename T> inline void PUT4(void* a, std::int32_t i, const T& v) { detail::put_n<4>(a, i, v); }
template <typename T> inline void GET8(const void* a, std::int32_t i, T& v) { detail::get_n<8>(a, i, v); }
template <typename T> inline void PUT8(void* a, std::int32_t i, const T& v) { detail::put_n<8>(a, i, v); }
template <typename T> inline void GET1(const void* a, std::int32_t i, T& v) { detail::get_n<1>(a, i, v); }
template <typename T> inline void PUT1(void* a, std::int32_t i, const T& v) { detail::put_n<1>(a, i, v); }

// The same through a pointer variable, whose current value is read at each call.
template <typename T> inline void GET4P(const std::int64_t& p, std::int32_t i, T& v) { GET4(detail::target(p), i, v); }
template <typename T> inline void PUT4P(const std::int64_t& p, std::int32_t i, const T& v) { PUT4(detail::target(p), i, v); }
template <typename T> inline void GET8P(const std::int64_t& p, std::int32_t i, T& v) { GET8(detail::target(p), i, v); }
template <typename T> inline void PUT8P(const std::int64_t& p, std::int32_t i, const T& v) { PUT8(detail::target(p), i, v); }
template <typename T> inline void GET1P(const std::int64_t& p, std::int32_t i, T& v) { GET1(detail::target(p), i, v); }
template <typename T> inline void PUT1P(const std::int64_t& p, std::int32_t i, const T& v) { PUT1(detail::target(p), i, v); }

}  // namespace tv
