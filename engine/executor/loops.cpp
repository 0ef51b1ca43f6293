/*
 * Keeps a machine's open set loops as two stacks that move together: frames in m.loops and
 * one-based index entries in m.index. open_loop pushes a frame that stands before the first
 * member, so next_member has to run before the indices mean anything, and close_loop drops the
 * innermost frame with its entries. A frame's step is -1 for a primitive set and the dimension for
 * a derived one, and both later calls rely on that.
 */
#include "executor/loops.h"

#include <algorithm>
#include <cstdlib>

#include "kernel/internal_stop.h"
#include "kernel/upward_services.h"

namespace tv {

std::int32_t ensure_generated(Machine& m, ModelAccess& model, std::int32_t set) {
  if (model.set_generated(set)) return run_status::OK;
  std::int32_t st = 0;
  upward().generate_set(m.ws, m.env, set, st);
  if (st != 0) {
    m.record.code[1] = set;
    return run_status::SET_NOT_GENERATED;
  }
  return run_status::OK;
}

std::int32_t open_loop(Machine& m, ModelAccess& model, std::int32_t set) {
  const std::int32_t st = ensure_generated(m, model, set);
  if (st != run_status::OK) return st;
  const std::int32_t d = std::max(model.set_dimension(set), 1);
  const int entries = d;
  // Both limits are tested before anything is pushed, so an overflow leaves the frames as they
  // were.
  if (m.loop_count >= LOOP_FRAME_LIMIT || m.index_count + entries > INDEX_FRAME_LIMIT)
    return run_status::STACK_OVERFLOW;
  const std::int32_t n = model.set_size(set);
  LoopFrame& lf = m.loops[m.loop_count++];
  // A derived set of dimension 2 with 3 members starts at -1 with limit 6. next_member then visits
  // 1, 3 and 5, which (position + 1) / 2 turns into members 1, 2 and 3. With no members the first
  // step already passes the limit.
  lf = model.set_is_primitive(set) ? LoopFrame{-1, 0, n, set} : LoopFrame{d, 1 - d, d * n, set};
  for (int i = 0; i < entries; ++i) m.index[++m.index_count] = 0;
  return run_status::OK;
}

bool next_member(Machine& m, ModelAccess& model) {
  if (m.loop_count == 0) internal_stop("LOOP FRAME UNDERFLOW");
  LoopFrame& lf = m.loops[m.loop_count - 1];
  lf.position += std::abs(lf.step);
  if (lf.position > lf.limit) return false;
  if (lf.step < 0) {
    m.index[m.index_count] = lf.position;
  } else {
    const std::int32_t d = lf.step;
    model.set_member(lf.set, (lf.position + d - 1) / d, &m.index[m.index_count - d + 1]);
  }
  return true;
}

void close_loop(Machine& m) {
  if (m.loop_count == 0) internal_stop("LOOP FRAME UNDERFLOW");
  const LoopFrame& lf = m.loops[--m.loop_count];
  m.index_count -= std::max(lf.step, 1);
}

std::int32_t attribute_element_of_tuple(Machine& m, ModelAccess& model, std::int32_t attribute, std::int32_t set) {
  const int d = std::max(model.set_dimension(set), 1);
  if (m.sp < d) internal_stop("VALUE STACK UNDERFLOW");
  std::int32_t tuple[INDEX_FRAME_LIMIT];
  bool pending = false;
  for (int i = 0; i < d; ++i) {
    const Slot& s = m.stack[m.sp - d + 1 + i];
    if (s.tag == tag::UNRESOLVED || s.pending > 0) pending = true;
    tuple[i] = static_cast<std::int32_t>(s.value);
  }
  // The tuple is popped before the outcome is known, so the returns below all leave the same
  // depth.
  m.sp -= d;
  if (pending) return 0;
  const std::int32_t member = model.member_index(set, tuple);
  const std::int32_t v = member > 0 ? model.attribute_element(attribute, member) : 0;
  if (v < 1) {
    // Message 70 names the attribute through one of its variables.
    m.record.code[0] = model.attribute_element(attribute, 1);
    m.record.code[1] = set;
    m.record.code[2] = m.position;
    return -1;
  }
  return v;
}

}  // namespace tv
