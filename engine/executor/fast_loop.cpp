// Calculation loops on the fast numeric code: a set loop of a calculation
// section whose body is an optional condition and assignments to attribute
// elements (or scalars) of numeric expressions runs its members here instead
// of through the dispatch loop, with the same loop state, the same stores,
// the same statement counts and the same stop checks. A member whose
// condition or value the fast code cannot give goes back to the dispatch
// loop at that very instruction (nothing of that statement is done yet), so
// a failure is reported exactly as before.
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <sys/mman.h>

#include "compiler/instruction_list.h"
#include "executor/fast_numeric.h"
#include "executor/loops.h"
#include "executor/run_frame.h"
#include "executor/run_stops.h"
#include "kernel/host.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"
#include "model/model_tables.h"
#include "model/value_storage.h"

namespace tv {
namespace {

constexpr std::int32_t STATUS_ITEM_ALIVE = 9;  // keeps the status window alive, no figure
constexpr std::int32_t CONDITIONS_PER_ALIVE = 4096;

struct Assignment {
  std::int32_t begrow = 0;  // where the dispatch loop takes over
  std::int32_t line = 0;    // its line mark, 0 none
  FastElement target;
  FastExpression value;
};

struct FastLoop {
  std::int32_t set = 0;
  std::int32_t popset = 0;
  std::int32_t begcnd = 0;  // 0: no condition
  FastExpression condition;
  std::vector<Assignment> assignments;
};

// Marks variable v as data. A table page's first touch by this thread is a
// write (an atomic or of nothing): a page never touched gets a page of its
// own at once, where reading it first would map the system's shared zero
// page and the store after that copy it and stop every thread of the run to
// flush the old mapping. page: the page this thread touched last.
void mark_data(std::int32_t* types, std::int32_t v, std::uintptr_t& page) {
  std::int32_t& type = types[v - 1];
  constexpr int PAGE_BITS = 12;
  if (const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(&type) >> PAGE_BITS; p != page) {
    std::atomic_ref<std::int32_t>(type).fetch_or(0, std::memory_order_relaxed);
    page = p;
  }
  if (type < VAR_TYPE_DATA) type = VAR_TYPE_DATA;
}

// Reads the loop opened at `setup`; false when it is not a loop of the fast
// kind. frame_count: the frame positions once the loop is open.
bool read_loop(RunFrame& f, std::int32_t setup, std::int32_t last, std::int32_t frame_count, FastLoop& l) {
  Machine& m = f.m;
  const std::int32_t* code = f.words_at(1);
  auto word = [&](std::int32_t q) { return code[q - 1]; };
  const int k = m.env.constants.words_per_double > 0 ? m.env.constants.words_per_double : 2;
  if (setup + 3 > last || word(setup + 2) != op::GETNEXT) return false;
  l.set = word(setup + 1);
  const std::int32_t getnext = setup + 2;
  const std::int32_t popset = getnext + 1 + word(getnext + 1);
  if (popset > last || popset - 2 <= getnext + 1 || word(popset) != op::POPSET) return false;
  // The body ends in the GOTO back to GETNEXT.
  const std::int32_t go = popset - 2;
  if (word(go) != op::GOTO || go + 1 + word(go + 1) != getnext) return false;
  l.popset = popset;
  const std::int32_t base = frame_count - std::max(f.model.set_dimension(l.set), 1);
  std::int32_t p = getnext + 2;
  if (word(p) == op::BEGCND) {
    std::int32_t q = p + 1;
    while (q < go && word(q) != op::ENDCND) {
      const std::int64_t n = instruction_words(code - 1, q, k);
      if (n <= 0) return false;
      q += static_cast<std::int32_t>(n);
    }
    if (q + 2 >= go || word(q + 1) != op::IFGOTO || q + 2 + word(q + 2) != getnext) return false;
    if (!l.condition.compile(m.ws, m.env, f.model, code, p + 1, q - 1, frame_count, l.set, base, FastMode::Calculation))
      return false;
    l.begcnd = p;
    p = q + 3;
  }
  while (p < go) {
    Assignment a;
    if (word(p) != op::BEGROW) return false;
    a.begrow = p++;
    if (word(p) == op::LINEMARK) {
      a.line = word(p + 1);
      p += 2;
    }
    if (!compile_fast_element(m.ws, m.env, f.model, code, p, go - 1, frame_count, l.set, base, a.target)) return false;
    const std::int32_t value_first = ++p;
    std::int32_t q = value_first;
    while (q < go && word(q) != op::ENDROW) {
      const std::int64_t n = instruction_words(code - 1, q, k);
      if (n <= 0) return false;
      q += static_cast<std::int32_t>(n);
    }
    if (q + 1 >= go || word(q + 1) != row_type::EQUAL) return false;
    if (!a.value.compile(m.ws, m.env, f.model, code, value_first, q - 1, frame_count, l.set, base, FastMode::Calculation))
      return false;
    l.assignments.push_back(std::move(a));
    p = q + 2;
  }
  return p == go && !l.assignments.empty();
}

// A loop whose members do not depend on each other: every assignment's
// target is an element of the loop's own member, each of its own attribute,
// and nothing the loop reads is an attribute it assigns.
bool independent_members(const FastLoop& l) {
  for (std::size_t i = 0; i < l.assignments.size(); ++i) {
    const Assignment& a = l.assignments[i];
    if (a.target.scalar > 0 || !a.target.own) return false;
    for (std::size_t j = 0; j < l.assignments.size(); ++j) {
      if (j != i && l.assignments[j].target.attribute == a.target.attribute) return false;
      if (l.assignments[j].value.reads(a.target.attribute)) return false;
    }
    if (l.begcnd > 0 && l.condition.reads(a.target.attribute)) return false;
  }
  return true;
}

constexpr std::int32_t PARALLEL_LOOP_MEMBERS = 1 << 15;
constexpr std::int32_t LOOP_BLOCK = 1 << 20;
constexpr std::int32_t LOOP_CHUNK = 4096;  // members a thread takes at a time

// What the fast code found for one member of a parallel block.
enum MemberState : std::uint8_t { SKIPPED, DONE, GIVEN_UP };

}  // namespace

bool run_fast_loop(RunFrame& f, std::int32_t setup, std::int32_t& ip, std::int32_t last, std::int32_t& status) {
  Machine& m = f.m;
  status = run_status::OK;
  if (!m.execute || m.sp != 0) return false;
  const std::int32_t set = f.word(setup + 1);
  if (set < 1 || set > f.model.set_count()) return false;
  // The loop is opened as the dispatch loop opens it (its set generated on
  // the way), then read.
  const std::int32_t st = open_loop(m, f.model, set);
  if (st != run_status::OK) {
    status = st;
    ip = setup + 1;
    return true;
  }
  FastLoop l;
  if (!read_loop(f, setup, last, m.index_count, l)) {
    // The dispatch loop runs it; the loop is open already.
    ip = setup + 1;
    return true;
  }
  VariableTables& vars = m.env.compiler.tables.vars;
  auto* values = reinterpret_cast<double*>(block_words(m.ws, m.env, vars.real_id[VT_VALUE]));
  std::int32_t* types = block_words(m.ws, m.env, vars.int_id[VT_TYPE]);
  LoopFrame& lf = m.loops[m.loop_count - 1];
  std::int32_t conditions = 0;
  auto alive = [&] {
    const double none = 0.0;
    host().STATUPD(&m.env.host.host_handle, &STATUS_ITEM_ALIVE, &none);
  };
  const std::int32_t members = f.model.set_size(set);
  const std::int32_t threads = THREAD_COUNT(m.env);
  // (Only over the engine's own tables: each thread reads them through its
  // own access.)
  if (members >= PARALLEL_LOOP_MEMBERS && &f.model == &model_tables(m.ws, m.env) && independent_members(l)) {
    // Blocks of members evaluated on every thread (each expression over a
    // batch of members at once), then stored in order up to the first member
    // the fast code gave up on.
    const auto na = static_cast<std::int32_t>(l.assignments.size());
    const std::int32_t d = lf.step < 0 ? 1 : lf.step;
    const std::int32_t base = m.index_count - d;
    // (Not cleared: each member's entries are written on the thread that
    // evaluates it before they are read. What a member's state says is kept
    // only where it says something: a loop without a condition keeps no
    // states (every member before the first given up is done), and only a
    // member given up keeps the assignment it stopped at.)
    const std::size_t block = static_cast<std::size_t>(std::min(members, LOOP_BLOCK));
    const auto results = std::make_unique_for_overwrite<double[]>(block * static_cast<std::size_t>(na));
    const auto state = std::make_unique_for_overwrite<std::uint8_t[]>(l.begcnd > 0 ? block : 0);
    const auto stopped_at = std::make_unique_for_overwrite<std::int32_t[]>(block);
    for (std::int32_t b0 = 1; b0 <= members; b0 += LOOP_BLOCK) {
      const std::int32_t b1 = std::min(members, b0 + LOOP_BLOCK - 1);
      const std::int32_t count = b1 - b0 + 1;
      std::int32_t first_given_up = count;
      std::int64_t done = 0;
#pragma omp parallel num_threads(threads)
      {
        Machine local(m.ws, m.env);
        ModelAccess& model = model_tables(m.ws, m.env);
        constexpr std::int32_t B = FastExpression::FAST_BATCH;
        const std::int32_t width = m.index_count + 1;
        std::vector<std::int32_t> frames(static_cast<std::size_t>(B) * static_cast<std::size_t>(width));
        for (std::int32_t q = 0; q < B; ++q)
          std::copy(m.index, m.index + width, frames.data() + static_cast<std::ptrdiff_t>(q) * width);
        std::int32_t lane_member[B];
        std::vector<double> scratch, got(static_cast<std::size_t>(B));
        std::vector<std::uint8_t> ok(static_cast<std::size_t>(B));
        MemberState lane_state[B];
        const std::int32_t batches = (count + B - 1) / B;
#pragma omp for schedule(dynamic, LOOP_CHUNK / B) reduction(min : first_given_up)
        for (std::int32_t b = 0; b < batches; ++b) {
          const std::int32_t i0 = b * B;
          const std::int32_t lanes = std::min(B, count - i0);
          for (std::int32_t q = 0; q < lanes; ++q) {
            lane_member[q] = b0 + i0 + q;
            model.set_member(set, lane_member[q], frames.data() + static_cast<std::ptrdiff_t>(q) * width + base + 1);
            lane_state[q] = DONE;
          }
          if (l.begcnd > 0) {
            l.condition.evaluate_batch(local, model, frames.data(), width, lane_member, lanes, scratch, got.data(),
                                       ok.data());
            for (std::int32_t q = 0; q < lanes; ++q) {
              if (!ok[static_cast<std::size_t>(q)]) {
                lane_state[q] = GIVEN_UP;
                stopped_at[static_cast<std::size_t>(i0 + q)] = -1;
              } else if (got[static_cast<std::size_t>(q)] == 0.0) {
                lane_state[q] = SKIPPED;
              }
            }
          }
          for (std::int32_t j = 0; j < na; ++j) {
            l.assignments[static_cast<std::size_t>(j)].value.evaluate_batch(
                local, model, frames.data(), width, lane_member, lanes, scratch, got.data(), ok.data());
            for (std::int32_t q = 0; q < lanes; ++q) {
              if (lane_state[q] != DONE) continue;
              const auto i = static_cast<std::size_t>(i0 + q);
              if (!ok[static_cast<std::size_t>(q)]) {
                lane_state[q] = GIVEN_UP;
                stopped_at[i] = j;
                continue;
              }
              results[i * static_cast<std::size_t>(na) + static_cast<std::size_t>(j)] = got[static_cast<std::size_t>(q)];
            }
          }
          for (std::int32_t q = 0; q < lanes; ++q) {
            if (lane_state[q] == GIVEN_UP) first_given_up = std::min(first_given_up, i0 + q);
            if (l.begcnd > 0) state[static_cast<std::size_t>(i0 + q)] = lane_state[q];
          }
        }
        // Each thread stores one stretch of members: the variable tables'
        // pages that the stores fault in lie apart, each thread's under
        // page tables of its own (stretches handed out in small chunks put
        // every thread on the same page table's lock).
        const int team = omp_get_num_threads();
        const std::int32_t stretch = (first_given_up + team - 1) / team;
#pragma omp for schedule(static, 1) reduction(+ : done)
        for (std::int32_t c = 0; c < team; ++c) {
          const std::int32_t i0 = std::min(first_given_up, c * stretch);
          const std::int32_t i1 = std::min(first_given_up, i0 + stretch);
          std::uintptr_t page = 0;
          for (std::int32_t i = i0; i < i1; ++i) {
            if (l.begcnd > 0 && state[static_cast<std::size_t>(i)] != DONE) continue;
            ++done;
            for (std::int32_t j = 0; j < na; ++j) {
              const std::int32_t v = fast_element_variable(l.assignments[static_cast<std::size_t>(j)].target, model,
                                                           frames.data(), b0 + i);
              values[v - 1] =
                  results[static_cast<std::size_t>(i) * static_cast<std::size_t>(na) + static_cast<std::size_t>(j)];
              mark_data(types, v, page);
            }
          }
        }
        // After the last block the results' pages go back to the system on
        // every thread, each a stretch of them, before the one thread that
        // frees the results would give them back page by page (unless a
        // member was given up: its first assignments are stored from them).
        if (b1 == members && first_given_up == count && team > 1) {
          constexpr std::uintptr_t PAGE = 4096;
          const auto first = reinterpret_cast<std::uintptr_t>(results.get());
          const std::uintptr_t bytes = block * static_cast<std::size_t>(na) * sizeof(double);
          const auto k = static_cast<std::uintptr_t>(omp_get_thread_num()), n = static_cast<std::uintptr_t>(team);
          const std::uintptr_t lo = (first + bytes * k / n + PAGE - 1) & ~(PAGE - 1),
                               hi = std::min((first + bytes * (k + 1) / n + PAGE - 1) & ~(PAGE - 1),
                                             (first + bytes) & ~(PAGE - 1));
          if (hi > lo) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
        }
      }
      if (l.begcnd > 0) {
        conditions += first_given_up;
        alive();
      }
      f.cells.statements_run += static_cast<std::int32_t>(done) * na;
      if (done > 0) {
        for (const Assignment& a : l.assignments)
          if (a.line > 0) m.line = a.line;
      }
      // The jumps back to the loop's head, and the stop check when they pass
      // the dispatch loop's count.
      const std::int64_t jumps = f.jumps + done;
      f.jumps = static_cast<std::int32_t>(jumps % JUMPS_PER_STOP_CHECK);
      if (jumps >= JUMPS_PER_STOP_CHECK) {
        const std::int32_t code = CHECK_STOP(m.env);
        if (code != STOP_NONE) {
          status = STOP_RUN_STATUS(code);
          ip = l.popset;
          return true;
        }
      }
      if (first_given_up < count) {
        // The dispatch loop takes over at that member, where the fast code
        // stopped: its assignments before that one are stored.
        const std::int32_t member = b0 + first_given_up;
        lf.position = lf.step < 0 ? member : (member - 1) * d + 1;
        f.model.set_member(set, member, m.index + base + 1);
        const std::int32_t j = stopped_at[static_cast<std::size_t>(first_given_up)];
        if (j < 0) {
          ip = l.begcnd - 1;
          return true;
        }
        const double* x = results.get() + static_cast<std::size_t>(first_given_up) * static_cast<std::size_t>(na);
        std::uintptr_t page = 0;
        for (std::int32_t k = 0; k < j; ++k) {
          const Assignment& a = l.assignments[static_cast<std::size_t>(k)];
          if (a.line > 0) m.line = a.line;
          const std::int32_t v = fast_element_variable(a.target, f.model, m.index, member);
          values[v - 1] = x[k];
          mark_data(types, v, page);
          ++f.cells.statements_run;
        }
        ip = l.assignments[static_cast<std::size_t>(j)].begrow - 1;
        return true;
      }
    }
    lf.position = lf.limit;
    ip = l.popset - 1;
    return true;
  }
  std::uintptr_t page = 0;
  while (next_member(m, f.model)) {
    const std::int32_t member = lf.step < 0 ? lf.position : (lf.position + lf.step - 1) / lf.step;
    if (l.begcnd > 0) {
      if (conditions++ % CONDITIONS_PER_ALIVE == 0) alive();
      double c = 0.0;
      if (!l.condition.evaluate(m, f.model, m.index, member, c)) {
        ip = l.begcnd - 1;
        return true;
      }
      if (c == 0.0) continue;
    }
    for (const Assignment& a : l.assignments) {
      if (a.line > 0) m.line = a.line;
      const std::int32_t v = fast_element_variable(a.target, f.model, m.index, member);
      double x = 0.0;
      if (v < 1 || v > vars.capacity || !a.value.evaluate(m, f.model, m.index, member, x)) {
        ip = a.begrow - 1;
        return true;
      }
      values[v - 1] = x;
      mark_data(types, v, page);
      ++f.cells.statements_run;
    }
    // The jump back to the loop's head, counted as the dispatch loop counts it.
    if (++f.jumps >= JUMPS_PER_STOP_CHECK) {
      const std::int32_t code = CHECK_STOP(m.env);
      if (code != STOP_NONE) {
        status = STOP_RUN_STATUS(code);
        ip = l.popset;
        return true;
      }
      f.jumps = 0;
    }
  }
  ip = l.popset - 1;
  return true;
}

}  // namespace tv
