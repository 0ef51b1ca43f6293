#include "generator/set_generation.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/evalexp.h"
#include "executor/fast_numeric.h"
#include "executor/model_access.h"
#include "kernel/cmem.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/stop_check.h"
#include "kernel/thread_count.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"
#include "model/set_hash.h"
#include "model/set_members.h"

namespace tv {
namespace {

constexpr std::int32_t WORK_LIST_LIMIT = 256;

void out_of_memory(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status) {
  ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  env.run_error.msg_int[2] = set;
  ERRMSH(ws, env, Msg::SetOutOfMemory);
  status = 1;
}

// The stop check between condition evaluations: false (with the message)
// when the user interrupted or the time limit passed.
bool poll(std::int32_t* ws, TVKTYPE& env, std::int32_t c, std::int32_t& status) {
  NZELKUPC_RELAY(env);
  const std::int32_t stop_code = CHECK_STOP(env);
  if (stop_code == STOP_INTERRUPT || stop_code == STOP_TIME_LIMIT) {
    env.run_error.msg_int[2] = c;
    ERRMSH(ws, env, stop_code == STOP_INTERRUPT ? Msg::UserInterrupt : Msg::SolverTimeLimit);
    status = 1;
    return false;
  }
  return true;
}

// The membership condition of set c for one candidate tuple (the index frame).
bool condition_value(std::int32_t* ws, TVKTYPE& env, std::int32_t c, std::int32_t first, std::int32_t last,
                     const std::vector<std::int32_t>& tuple, double& value, std::int32_t& status) {
  std::int32_t stop = 0, st = 0;
  double aux = 0.0;
  EVALEXP(ws, env, env.compiler.tables.condition_code.id, first, last, tuple.data(),
          static_cast<std::int32_t>(tuple.size()), 0, 0, stop, st, aux, value);
  if (st > 0) {
    // The message of each evaluator status 1..18; a list that could not grow
    // is the generator's own failure, and a set not generated yet (the
    // evaluator has reported it) adds only the condition's message.
    using M = Msg;
    static constexpr Msg MESSAGE[19] = {M::GeneratorOutOfMemory /* 0: not an error */,
                                        M::UndefinedArithmetic,
                                        M::AttributeSubscriptOutOfRange,
                                        M::TextArgumentExpected,
                                        M::NumericArgumentExpected,
                                        M::UndefinedArithmetic,
                                        M::TextHandlesExhausted,
                                        M::GeneratorOutOfMemory /* LIST_FULL */,
                                        M::ValueStackOverflow,
                                        M::GeneratorOutOfMemory /* SET_NOT_READY: none */,
                                        M::SetSubscriptOutOfRange,
                                        M::RowInstanceNotFound,
                                        M::ReferenceArgumentExpected,
                                        M::DualsDisabled,
                                        M::RangeOnSubstitutedRow,
                                        M::StringArithmeticUnsupported,
                                        M::FormatMisused,
                                        M::SystemMemoryShort,
                                        M::InMisused};
    static_assert(message_number(MESSAGE[8]) == 85 && message_number(MESSAGE[18]) == 52);
    if (st == eval_status::LIST_FULL) {
      out_of_memory(ws, env, c, status);
      return false;
    }
    if (st <= 18 && st != eval_status::SET_NOT_READY) ERRMSH(ws, env, MESSAGE[st]);
    if (st != eval_status::SET_NOT_READY) {
      env.run_error.msg_int[2] = c;
      ERRMSH(ws, env, Msg::SetConditionFailed);
    }
    status = 1;
    return false;
  }
  return poll(ws, env, c, status);
}

// The parents of a derived set and how their members combine: candidate i
// (0-based, the last parent varying fastest) is a tuple of the parents'
// primitive member numbers.
struct Parents {
  std::int32_t* ws;
  const TVKTYPE& env;
  std::vector<std::int32_t> sets, counts;
  std::vector<char> primitive;

  Parents(std::int32_t* w, const TVKTYPE& e, std::int32_t c) : ws(w), env(e) {
    const std::int32_t a = set_entry(ws, env, ST_PARENT_START, c);
    const std::int32_t np = set_entry(ws, env, ST_PARENT_START, c + 1) - a;
    for (std::int32_t k = 0; k < np; ++k) {
      const std::int32_t p = block_words(ws, env, env.compiler.tables.parent_list.id)[a + k - 1];
      sets.push_back(p);
      counts.push_back(member_count(ws, env, p));
      primitive.push_back(SET_IS_PRIMITIVE(ws, env, p) ? 1 : 0);
    }
  }
  std::int64_t candidates() const {
    std::int64_t n = 1;
    for (std::int32_t k : counts) n *= std::max(k, 0);
    return n;
  }
  // The tuple of candidate i into t (dimension of the set entries).
  void tuple(std::int64_t i, std::int32_t* t) const {
    std::int32_t counter[INDEX_SCOPE_LIMIT];
    for (std::size_t k = sets.size(); k-- > 0;) {
      counter[k] = static_cast<std::int32_t>(i % counts[k]) + 1;
      i /= counts[k];
    }
    for (std::size_t k = 0; k < sets.size(); ++k) {
      if (primitive[k]) {
        *t++ = counter[k];
        continue;
      }
      std::int32_t dim = 0;
      MEMBER_INDICES(ws, env, sets[k], counter[k], dim, t);
      t += std::max(dim, 0);
    }
  }
  // The tuples of candidates i, i + 1, .. i + n - 1 into t, t + width, ..:
  // the first's counted from i, the others on from it (a derived parent's
  // tuple read from its member store). Nothing may move the workspace's
  // blocks meanwhile.
  void tuples(std::int64_t i, std::int64_t n, std::int32_t* t, std::int64_t width) const {
    const std::size_t np = sets.size();
    const std::int32_t* store[INDEX_SCOPE_LIMIT];
    std::int32_t dim[INDEX_SCOPE_LIMIT];
    for (std::size_t k = 0; k < np; ++k) {
      store[k] = nullptr;
      dim[k] = 1;
      if (primitive[k]) continue;
      dim[k] = SET_DIMENSION(ws, env, sets[k]);
      if (set_entry(ws, env, ST_ITSDNS, sets[k]) < 0 || dim[k] > INDEX_SCOPE_LIMIT) {
        // A dense parent keeps no tuples to read.
        for (std::int64_t l = 0; l < n; ++l) tuple(i + l, t + l * width);
        return;
      }
      store[k] = block_words(ws, env, hash_entry(ws, env, SH_IHSMLIST, sets[k]));
    }
    std::int32_t counter[INDEX_SCOPE_LIMIT];
    for (std::size_t k = np; k-- > 0;) {
      counter[k] = static_cast<std::int32_t>(i % counts[k]) + 1;
      i /= counts[k];
    }
    for (std::int64_t l = 0; l < n; ++l) {
      std::int32_t* o = t + l * width;
      for (std::size_t k = 0; k < np; ++k) {
        if (store[k] == nullptr) {
          *o++ = counter[k];
          continue;
        }
        const std::int32_t* from = store[k] + static_cast<std::int64_t>(counter[k] - 1) * dim[k];
        for (std::int32_t j = 0; j < dim[k]; ++j) *o++ = from[j];
      }
      for (std::size_t k = np; k-- > 0;) {
        if (++counter[k] <= counts[k]) break;
        counter[k] = 1;
      }
    }
  }
};

constexpr std::int64_t CANDIDATE_BLOCK = 1 << 20;
constexpr std::int64_t CANDIDATES_PER_POLL = 4096;
constexpr std::int64_t PARALLEL_CANDIDATES = 1 << 14;

// The members of set c at once: every candidate of the parents' product (a
// condition, when there is one, evaluated on the fast numeric code, in
// parallel over the candidates; a candidate it cannot evaluate goes to the
// serial evaluator), then added in their order (SET_HASH_ADD_MEMBERS).
bool build_at_once(std::int32_t* ws, TVKTYPE& env, std::int32_t c, const Parents& parents, bool dense,
                   const FastExpression* condition, std::int32_t cond_first, std::int32_t cond_last,
                   std::int32_t& status) {
  const std::int32_t d = SET_DIMENSION(ws, env, c);
  const std::int64_t total = parents.candidates();
  std::vector<std::int32_t> members;
  std::vector<std::uint8_t> verdict;  // 1 accepted, 0 rejected, 2 for the serial evaluator
  std::int64_t appended = dense ? -1 : 0;
  std::vector<std::int32_t> tuple(static_cast<std::size_t>(d));
  const std::int32_t threads = THREAD_COUNT(env);
  const std::int64_t room = std::min<std::int64_t>(env.blocks.free, CAP_LIMIT);
  if (condition == nullptr) {
    // Every candidate is a member: their tuples written straight into the
    // member store on every thread, each thread a megabyte of it at a time
    // (the pages it faults in lie apart from the others', and a thread that
    // falls behind holds up no more than its last megabyte).
    if (total * d > room) {
      out_of_memory(ws, env, c, status);
      return false;
    }
    std::int32_t st = 0;
    SET_HASH_ADD_MEMBERS_FILLED(
        ws, env, c, total, appended < 0 ? total : appended,
        [&](std::int32_t* to) {
          constexpr std::int64_t CHUNK = 4096;
          const std::int64_t chunks = (total + CHUNK - 1) / CHUNK;
          const auto grab = static_cast<int>(std::max<std::int64_t>(1, (std::int64_t{1} << 20) / (4 * d * CHUNK)));
#pragma omp parallel for schedule(dynamic, grab) num_threads(threads) if (threads > 1 && total >= PARALLEL_CANDIDATES)
          for (std::int64_t k = 0; k < chunks; ++k)
            parents.tuples(k * CHUNK, std::min(CHUNK, total - k * CHUNK), to + k * CHUNK * d, d);
        },
        st);
    if (st != 0) {
      out_of_memory(ws, env, c, status);
      return false;
    }
    return true;
  }
  // What the threads found in a batch of candidates: how many it accepts
  // (their lanes in `taken` from the batch's first candidate on), the lane
  // of its first rejection (`lanes` for none), and whether a lane needs the
  // serial evaluator (then the batch is gone through lane by lane).
  struct Batch {
    std::int32_t accepted, first_rejection;
    bool serial;
  };
  constexpr std::int64_t BATCH = FastExpression::FAST_BATCH;
  static_assert(CANDIDATE_BLOCK % CANDIDATES_PER_POLL == 0 && CANDIDATES_PER_POLL % BATCH == 0);
  std::vector<std::int32_t> taken;
  std::vector<Batch> found;
  for (std::int64_t i0 = 0; i0 < total; i0 += CANDIDATE_BLOCK) {
    const std::int64_t n = std::min(total - i0, CANDIDATE_BLOCK);
    const std::int64_t batches = (n + BATCH - 1) / BATCH;
    verdict.resize(static_cast<std::size_t>(n));
    taken.resize(static_cast<std::size_t>(n));
    found.resize(static_cast<std::size_t>(batches));
    // Batches of candidates, the condition over a whole batch at once.
    const std::int32_t width = d + 1;
#pragma omp parallel num_threads(threads) if (threads > 1 && n >= PARALLEL_CANDIDATES)
    {
      Machine m(ws, env);
      ModelAccess& model = model_tables(ws, env);
      std::vector<std::int32_t> frames(static_cast<std::size_t>(BATCH * width));
      std::vector<double> scratch, values(static_cast<std::size_t>(BATCH));
      std::vector<std::uint8_t> ok(static_cast<std::size_t>(BATCH));
#pragma omp for schedule(dynamic, 16)
      for (std::int64_t b = 0; b < batches; ++b) {
        const std::int64_t lo = b * BATCH;
        const auto lanes = static_cast<std::int32_t>(std::min(BATCH, n - lo));
        parents.tuples(i0 + lo, lanes, frames.data() + 1, width);
        condition->evaluate_batch(m, model, frames.data(), width, nullptr, lanes, scratch, values.data(), ok.data());
        Batch f{0, lanes, false};
        for (std::int32_t l = 0; l < lanes; ++l) {
          const double value = values[static_cast<std::size_t>(l)];
          const std::uint8_t v = !ok[static_cast<std::size_t>(l)] ? 2 : value == 0.0 || value != value ? 0 : 1;
          verdict[static_cast<std::size_t>(lo + l)] = v;
          if (v == 1) taken[static_cast<std::size_t>(lo + f.accepted++)] = l;
          else if (v == 2) f.serial = true;
          else if (f.first_rejection == lanes) f.first_rejection = l;
        }
        found[static_cast<std::size_t>(b)] = f;
      }
    }
    for (std::int64_t b = 0; b < batches; ++b) {
      const std::int64_t lo = b * BATCH;
      const auto lanes = static_cast<std::int32_t>(std::min(BATCH, n - lo));
      const Batch& f = found[static_cast<std::size_t>(b)];
      if (!f.serial) {
        // The batch at once: no lane of it has anything to do before its
        // turn but the stop check of its first.
        if ((i0 + lo) % CANDIDATES_PER_POLL == 0 && !poll(ws, env, c, status)) return false;
        const std::int64_t before = static_cast<std::int64_t>(members.size()) / d;
        if (appended < 0 && f.first_rejection < lanes) {
          appended = before + f.first_rejection;
          set_entry(ws, env, ST_ITSDNS, c) = 0;
        }
        if (f.accepted == 0) continue;
        // The members must fit the workspace's member store in the end.
        if ((before + f.accepted) * d > room) {
          out_of_memory(ws, env, c, status);
          return false;
        }
        members.resize(static_cast<std::size_t>((before + f.accepted) * d));
        std::int32_t* to = members.data() + before * d;
        if (f.accepted == lanes) {
          parents.tuples(i0 + lo, lanes, to, d);
          continue;
        }
        for (std::int32_t j = 0; j < f.accepted; ++j)
          parents.tuple(i0 + lo + taken[static_cast<std::size_t>(lo + j)], to + j * d);
        continue;
      }
      for (std::int64_t i = lo; i < lo + lanes; ++i) {
        std::uint8_t v = verdict[static_cast<std::size_t>(i)];
        if (v == 2) {
          parents.tuple(i0 + i, tuple.data());
          double value = 0.0;
          if (!condition_value(ws, env, c, cond_first, cond_last, tuple, value, status)) return false;
          v = value == 0.0 || value != value ? 0 : 1;
        } else if ((i0 + i) % CANDIDATES_PER_POLL == 0 && !poll(ws, env, c, status)) {
          return false;
        }
        if (v != 1) {
          if (appended < 0) {
            appended = static_cast<std::int64_t>(members.size()) / d;
            set_entry(ws, env, ST_ITSDNS, c) = 0;
          }
          continue;
        }
        const std::size_t at = members.size();
        if (static_cast<std::int64_t>(at) + d > room) {
          out_of_memory(ws, env, c, status);
          return false;
        }
        members.resize(at + static_cast<std::size_t>(d));
        parents.tuple(i0 + i, members.data() + at);
      }
    }
  }
  const std::int64_t count = static_cast<std::int64_t>(members.size()) / d;
  std::int32_t st = 0;
  SET_HASH_ADD_MEMBERS(ws, env, c, members.data(), count, appended < 0 ? count : appended, st);
  if (st != 0) {
    out_of_memory(ws, env, c, status);
    return false;
  }
  return true;
}

// Every combination of the parents' members (filtered by the condition).
bool build_derived_set(std::int32_t* ws, TVKTYPE& env, std::int32_t c, std::int32_t& status) {
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t a = set_entry(ws, env, ST_PARENT_START, c);
  const std::int32_t np = set_entry(ws, env, ST_PARENT_START, c + 1) - a;
  std::vector<std::int32_t> parents(static_cast<std::size_t>(np));
  bool dense = true;
  bool empty = false;
  for (std::int32_t k = 0; k < np; ++k) {
    const std::int32_t p = block_words(ws, env, t.parent_list.id)[a + k - 1];
    parents[static_cast<std::size_t>(k)] = p;
    if (!SET_IS_PRIMITIVE(ws, env, p) && set_entry(ws, env, ST_ITSDNS, p) >= 0) dense = false;
    if (member_count(ws, env, p) <= 0) empty = true;
  }
  const std::int32_t cond_first = set_entry(ws, env, ST_CONDITION_START, c);
  const std::int32_t cond_last = set_entry(ws, env, ST_CONDITION_START, c + 1) - 1;
  const bool conditional = cond_last >= cond_first;
  set_entry(ws, env, ST_ITSDNS, c) = dense ? -1 : 0;
  // A set built from nothing, without a condition or with one the fast
  // numeric code covers, takes its members at once.
  FastExpression fast;
  const bool at_once = !empty && member_count(ws, env, c) == 0 &&
                       (!conditional ||
                        fast.compile(ws, env, model_tables(ws, env), block_words(ws, env, t.condition_code.id),
                                     cond_first, cond_last, SET_DIMENSION(ws, env, c), 0, 0, FastMode::Condition));
  if (at_once) {
    bool built = false;
    try {
      built = build_at_once(ws, env, c, Parents(ws, env, c), dense, conditional ? &fast : nullptr, cond_first,
                            cond_last, status);
    } catch (const std::bad_alloc&) {
      out_of_memory(ws, env, c, status);
    }
    if (!built) return false;
    dense = set_entry(ws, env, ST_ITSDNS, c) != 0;
    if (conditional) {
      // The condition's line, as the serial evaluator leaves it.
      const std::int32_t* code = block_words(ws, env, t.condition_code.id);
      for (std::int32_t p = cond_first; p <= cond_last;) {
        if (code[p - 1] == op::LINEMARK && p < cond_last) env.executor.current_line = code[p];
        const std::int64_t w = instruction_words(
            code - 1, p, env.constants.words_per_double > 0 ? env.constants.words_per_double : 2);
        p += w > 0 ? static_cast<std::int32_t>(w) : 1;
      }
    }
  } else if (!empty) {
    std::vector<std::int32_t> counter(static_cast<std::size_t>(np), 1);
    std::vector<std::int32_t> tuple;
    while (true) {
      tuple.clear();
      for (std::int32_t k = 0; k < np; ++k) {
        const std::int32_t p = parents[static_cast<std::size_t>(k)];
        if (SET_IS_PRIMITIVE(ws, env, p)) {
          tuple.push_back(counter[static_cast<std::size_t>(k)]);
        } else {
          std::int32_t dim = 0;
          std::int32_t idx[INDEX_SCOPE_LIMIT];
          MEMBER_INDICES(ws, env, p, counter[static_cast<std::size_t>(k)], dim, idx);
          tuple.insert(tuple.end(), idx, idx + std::max(dim, 0));
        }
      }
      bool accepted = true;
      if (conditional) {
        double value = 0.0;
        if (!condition_value(ws, env, c, cond_first, cond_last, tuple, value, status)) return false;
        if (value == 0.0 || value != value) {
          accepted = false;
          dense = false;
          set_entry(ws, env, ST_ITSDNS, c) = 0;
        }
      }
      std::int32_t st = 0;
      if (accepted) {
        if (dense) SET_HASH_APPEND(ws, env, c, tuple.data(), st);
        else SET_HASH_ADD_MEMBER(ws, env, c, tuple.data(), st);
      }
      if (st != 0) {
        out_of_memory(ws, env, c, status);
        return false;
      }
      std::int32_t k = np - 1;
      while (k >= 0) {
        if (++counter[static_cast<std::size_t>(k)] <= member_count(ws, env, parents[static_cast<std::size_t>(k)]))
          break;
        counter[static_cast<std::size_t>(k)] = 1;
        --k;
      }
      if (k < 0) break;
    }
  }
  set_entry(ws, env, ST_INXNTR, c) = 0;
  // Candidates accepted while the set still looked dense went in without a
  // hash; when a rejection came later and no member after it, nothing has
  // built the hash yet, and every lookup of the set needs it.
  if (!dense && !SET_HASH_COMPLETE(ws, env, c)) {
    out_of_memory(ws, env, c, status);
    return false;
  }
  if (dense) {
    // A dense set keeps its tuples but no hash.
    const std::int32_t n = member_count(ws, env, c);
    hash_entry(ws, env, SH_CAPACITY, c) = n;
    if (n > 0) resize_set_block(ws, env, SH_IHSMLIST, c, std::int64_t{n} * SET_DIMENSION(ws, env, c));
    for (SetHashTable h : {SH_BUCKETS, SH_AUX_ID}) {
      std::int32_t id = hash_entry(ws, env, h, c);
      RLSBLK(env, id);
      hash_entry(ws, env, h, c) = 0;
    }
    hash_entry(ws, env, SH_BUCKET_COUNT, c) = 0;
    hash_entry(ws, env, SH_AUX_SIZE, c) = 0;
  }
  return true;
}

}  // namespace

void GENERATE_SET(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t& status) {
  status = 0;
  if (set_entry(ws, env, ST_GENERATED, set) > 0) return;
  std::vector<std::int32_t> work{set};
  while (!work.empty()) {
    const std::int32_t c = work.back();
    bool pushed = false;
    const std::int32_t a = set_entry(ws, env, ST_PARENT_START, c);
    const std::int32_t b = set_entry(ws, env, ST_PARENT_START, c + 1);
    for (std::int32_t k = a; k < b; ++k) {
      const std::int32_t p = block_words(ws, env, env.compiler.tables.parent_list.id)[k - 1];
      if (set_entry(ws, env, ST_GENERATED, p) > 0) continue;
      if (static_cast<std::int32_t>(work.size()) >= WORK_LIST_LIMIT) {
        ERRMSH(ws, env, Msg::ValueStackOverflow);
        env.run_error.msg_int[2] = c;
        ERRMSH(ws, env, Msg::SetConditionFailed);
        status = 1;
        return;
      }
      work.push_back(p);
      pushed = true;
    }
    if (pushed) continue;
    work.pop_back();
    if (set_entry(ws, env, ST_GENERATED, c) > 0) continue;
    if (member_count(ws, env, c) <= 0) {
      host().WINDOZ();
      if (SET_IS_PRIMITIVE(ws, env, c)) {
        set_entry(ws, env, ST_ITSDNS, c) = -1;
        set_entry(ws, env, ST_GENERATED, c) = 1;
        continue;
      }
      if (!build_derived_set(ws, env, c, status)) return;
    }
    if (SET_IS_PRIMITIVE(ws, env, c)) set_entry(ws, env, ST_ITSDNS, c) = -1;
    if (set_entry(ws, env, ST_INANTR, c) <= 0 && !RESERVE_SET_ATTRIBUTES(ws, env, c, member_count(ws, env, c))) {
      out_of_memory(ws, env, c, status);
      return;
    }
    set_entry(ws, env, ST_GENERATED, c) = 1;
  }
}

}  // namespace tv
