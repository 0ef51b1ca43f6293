// The workspace block memory manager. Every model table lives in a block of
// the workspace (one array of 4-byte words, 1-based positions); routines hold
// block ids, never addresses, because a block may move whenever any block is
// allocated or grown.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Element types of blocks and their sizes in bytes.
enum BlockType : std::int32_t {
  BT_CHAR = 1,    // 1 byte
  BT_INT = 2,     // 4 bytes: the workspace word itself
  BT_SHORT = 3,   // 2 bytes
  BT_FOUR = 4,    // 4 bytes
  BT_FOUR2 = 5,   // 4 bytes
  BT_DOUBLE = 6,  // 8 bytes
  BT_EIGHT = 7,   // 8 bytes
  BT_EIGHT2 = 8,  // 8 bytes
};
inline constexpr std::int32_t BLOCK_ELEMENT_SIZE[9] = {2, 1, 4, 2, 4, 4, 8, 8, 8};

// Statuses of the allocating routines.
enum MemStatus : std::int32_t {
  MEM_OK = 0,
  MEM_PARTIAL = 1,  // all remaining words granted; the size holds what was granted
  MEM_EXHAUSTED = 2,
  MEM_NO_ID = 3,
};

inline constexpr int BOTTOM_SENTINEL = 1;
inline constexpr int TOP_SENTINEL = 2;

// Lays out an empty block table over the whole workspace: every old block id
// is void. The model store's INTMEM (model/model_state.h) wraps it.
void LAYOUT_BLOCKS(std::int32_t* ws, TVKTYPE& env);
// Allocates (id <= 0), resizes or releases (size <= 0) a block; size is in
// elements and is written back rounded (or as granted).
void SETBLK(std::int32_t type, std::int64_t& size, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err);
void GETBLK(std::int32_t type, std::int64_t& size, std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t& err);
// Sets every word of a block to 0, giving its whole pages back to the
// system (they read as zeros and take no memory until written).
void ZERO_BLOCK(std::int32_t* ws, const TVKTYPE& env, std::int32_t id);
// Gives the workspace's pages back to the system on the engine's threads,
// as far as its blocks have reached since they were laid out, when they are
// more than one; the blocks read as zeros after. For a process that ends
// next: its end would free them on one thread.
void RETURN_WORKSPACE_PAGES(std::int32_t* ws, const TVKTYPE& env);
// Releases a block and sets the caller's id variable to 0; nothing when id < 1.
void RLSBLK(TVKTYPE& env, std::int32_t& id);
void CMPACT(std::int32_t* ws, TVKTYPE& env);
void MOVBLK(std::int32_t* ws, TVKTYPE& env, std::int64_t to, std::int64_t from, std::int64_t length);
void SHIFTUP(std::int32_t* ws, std::int64_t target_end, std::int64_t source_end, std::int64_t count);
void COPY_BLK(std::int32_t* ws, TVKTYPE& env, std::int32_t source, std::int32_t& target, std::int32_t& err);
void MEM_REPORT(TVKTYPE& env);

// The workspace whose base the block table keeps in entry 0.
inline std::int32_t* workspace(const TVKTYPE& env) { return reinterpret_cast<std::int32_t*>(env.blocks.start[0]); }
// Word position of the first word of block id.
inline std::int64_t block_start(const TVKTYPE& env, std::int32_t id) { return env.blocks.start[id]; }
// Address of the first word of block id (valid until the next allocation).
inline std::int32_t* block_words(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  return ws + (env.blocks.start[id] - 1);
}

}  // namespace tv
