/*
 * Keeps a generation's stochastic declarations in growable workspace blocks, reached through an
 * id, a count and a capacity. GROW_SP_STAGES makes the stage tables, the push helpers append
 * through grow_gen_list, TRIM_STOCDATA gives back spare room once recording is over, and
 * RESET_STOCDATA releases the blocks. Declarations from calculation sections live apart, in
 * env.generator.stochastic_calc, as variable-length records of 4-byte words, so
 * RECORD_CALC_DECLARATION and the two routines that walk the records must agree on one layout.
 * Growing a block may move it, so its address is looked up after the growth.
 */
#include "model/stochastic_data.h"

#include <algorithm>
#include <cstring>

#include "kernel/memory.h"
#include "model/model_tables.h"

namespace tv {
namespace {

// Clearing the whole list with the block keeps count and capacity from describing storage that is
// gone; the next push then starts from capacity 0.
void release(TVKTYPE& env, GenList& list) {
  RLSBLK(env, list.id);
  list = GenList{};
}

void release(TVKTYPE& env, NameTable& table) {
  RLSBLK(env, table.names_id);
  RLSBLK(env, table.hash_id);
  table = NameTable{};
}

// A stage block of `capacity` entries, new entries `fill`.
bool make_stage_block(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t capacity, std::int32_t fill) {
  // An existing block counts as success and keeps its entries, so repeated calls do not wipe
  // stages already recorded. With no capacity there is nothing to allocate.
  if (id > 0 || capacity <= 0) return true;
  std::int64_t size = capacity;
  std::int32_t err = 0;
  SETBLK(BT_INT, size, ws, env, id, err);
  if (err != 0) return false;
  std::fill_n(block_words(ws, env, id), capacity, fill);
  return true;
}

}  // namespace

// Leaves env.generator.stochastic_calc alone; RLS_CALC_DECLARATIONS releases that list.
void RESET_STOCDATA(TVKTYPE& env) {
  StochasticData& d = env.generator.stochastic;
  for (GenList* l : {&d.def_start, &d.def_data, &d.outcome_table, &d.outcome_value, &d.instance_def, &d.bindings,
                     &d.binding_line, &d.correlation_vars, &d.correlation_coef, &d.sample_sizes, &d.chance_sense,
                     &d.chance_values, &d.chance_rows, &d.chance_solver_rows, &d.row_declarations})
    release(env, *l);
  for (NameTable* t : {&d.definitions, &d.instances, &d.chance_sets}) release(env, *t);
  for (std::int32_t& id : env.compiler.tables.vars.stoc_id) RLSBLK(env, id);
  for (std::int32_t& id : env.generator.tables.row_stoc_id) RLSBLK(env, id);
  ScenarioStore& store = d.store;
  for (std::int32_t* id :
       {&store.values_id, &store.parts_id, &store.rv_mean_id, &store.rv_stddev_id, &store.rv_min_id, &store.rv_max_id})
    RLSBLK(env, *id);
  // Comes after the releases above, which still need the ids that this assignment clears.
  store = ScenarioStore{};
  d.current_scenario = d.selected_scenario = 0;
  d.scenario_probability = -1.0;
  d.scenario_objective = 0.0;
  // -1 rather than 0, because 0 is a valid stage: a first GROW_SP_STAGES for stage 0 raises it to
  // 0 and gives the sample-size list one entry.
  env.compiler.tables.stochastic = -1;
  env.generator.unstaged_count = 0;
  d.correlation_type = corr_type::NONE;
  d.random_count = d.declared = d.handed_over = 0;
  d.scenario_count = 0;
  d.infeasible_scenario = -1;
  // The environment's infinity may not be set yet; the engine's constant then stands in, so the
  // figures below are a large negative number in either case.
  const double none = -(env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY);
  d.ev = d.ws = d.evpi = d.em = d.evmu = none;
  std::fill(std::begin(d.deteq_counts), std::end(d.deteq_counts), -1);
}

// After a reset, stage 2 raises the last stage from -1 to 2 and appends three zero sample sizes,
// for stages 0 to 2. A later call for stage 1 changes neither.
void GROW_SP_STAGES(std::int32_t* ws, TVKTYPE& env, std::int32_t stage, std::int32_t& status) {
  status = 0;
  VariableTables& v = env.compiler.tables.vars;
  GeneratedTables& g = env.generator.tables;
  // Table 0 starts as unset, since 0 would read as a real stage; the other two start at 0.
  const std::int32_t fills[VAR_STOC_TABLES] = {UNSET_MARK, 0, 0};
  for (int t = 0; t < VAR_STOC_TABLES; ++t)
    if (!make_stage_block(ws, env, v.stoc_id[t], v.capacity, fills[t])) {
      status = 1;
      return;
    }
  const std::int32_t row_fills[ROW_STOC_TABLES] = {UNSET_MARK, 0, 0};
  for (int t = 0; t < ROW_STOC_TABLES; ++t)
    if (!make_stage_block(ws, env, g.row_stoc_id[t], g.row_capacity, row_fills[t])) {
      status = 1;
      return;
    }
  // Set before the test on the stage, so that a call with a negative stage still makes
  // has_stochastic_data true without raising the stage count.
  env.generator.stochastic.declared = 1;
  if (stage < 0) return;
  std::int32_t& last = env.compiler.tables.stochastic;
  last = std::max(last, stage);
  GenList& sizes = env.generator.stochastic.sample_sizes;
  // Sizes already in the list stay as they are; new stages are appended with 0.
  while (sizes.count < last + 1)
    if (!push_int(ws, env, sizes, 0)) {
      status = 1;
      return;
    }
}

// Each element type must match the one its list was filled with, as SETBLK sizes the block by it.
// A failure part way leaves the lists already handled trimmed and consistent.
bool TRIM_STOCDATA(std::int32_t* ws, TVKTYPE& env) {
  StochasticData& d = env.generator.stochastic;
  const struct {
    GenList* list;
    std::int32_t type;
  } lists[] = {{&d.def_start, BT_INT},        {&d.def_data, BT_DOUBLE},      {&d.outcome_table, BT_INT},
               {&d.outcome_value, BT_DOUBLE}, {&d.instance_def, BT_INT},     {&d.bindings, BT_INT},
               {&d.binding_line, BT_INT},     {&d.correlation_vars, BT_INT}, {&d.correlation_coef, BT_DOUBLE},
               {&d.sample_sizes, BT_INT},     {&d.chance_sense, BT_INT},     {&d.chance_values, BT_DOUBLE},
               {&d.chance_rows, BT_INT},      {&d.row_declarations, BT_INT}};
  for (const auto& l : lists) {
    // Skips lists without a block and those with at most one spare entry. A list of 10 entries
    // with capacity 130 goes down to 11.
    if (l.list->id <= 0 || l.list->capacity <= l.list->count + 1) continue;
    std::int64_t size = l.list->count + 1;
    std::int32_t err = 0;
    SETBLK(l.type, size, ws, env, l.list->id, err);
    if (err != 0) return false;
    // The capacity has to follow the block, or a later push would take the room just given up as
    // still there and write past the end.
    l.list->capacity = static_cast<std::int32_t>(size);
  }
  return true;
}

bool has_stochastic_data(const TVKTYPE& env) { return is_stochastic(env) || env.generator.stochastic.declared != 0; }

bool grow_gen_list(std::int32_t* ws, TVKTYPE& env, GenList& list, std::int32_t type, std::int32_t need) {
  // Added in 64 bits, so a large count plus need cannot wrap round and pass as fitting.
  if (static_cast<std::int64_t>(list.count) + need <= list.capacity) return true;
  // A new list asked for one entry gets 64; when those are full, the next push asks for 2 * (64 +
  // 1) = 130. Doubling keeps the number of reallocations small.
  std::int64_t cap = std::max<std::int64_t>(64, 2 * (static_cast<std::int64_t>(list.capacity) + need));
  // Keeps the new capacity within the 32-bit field that holds it.
  if (cap > 2147483000) return false;
  std::int32_t err = 0;
  SETBLK(type, cap, ws, env, list.id, err);
  if (err != 0) return false;
  list.capacity = static_cast<std::int32_t>(cap);
  return true;
}

bool push_int(std::int32_t* ws, TVKTYPE& env, GenList& list, std::int32_t value) {
  if (!grow_gen_list(ws, env, list, BT_INT, 1)) return false;
  // The address is taken after the growth, which may have moved the block.
  block_words(ws, env, list.id)[list.count++] = value;
  return true;
}

bool push_double(std::int32_t* ws, TVKTYPE& env, GenList& list, double value) {
  if (!grow_gen_list(ws, env, list, BT_DOUBLE, 1)) return false;
  reinterpret_cast<double*>(block_words(ws, env, list.id))[list.count++] = value;
  return true;
}

// Null means that no block was ever made; a list with a block may still have a count of 0, so
// callers need the count as well.
std::int32_t* int_list(std::int32_t* ws, const TVKTYPE& env, const GenList& list) {
  return list.id > 0 ? block_words(ws, env, list.id) : nullptr;
}

double* double_list(std::int32_t* ws, const TVKTYPE& env, const GenList& list) {
  return list.id > 0 ? reinterpret_cast<double*>(block_words(ws, env, list.id)) : nullptr;
}

namespace {

// A record: its length in words, the opcode, the line, the argument count,
// the row reference's length and the two texts' lengths; then per argument
// its tag, number, unresolved count and value (two words); the row
// reference; the texts, four characters a word.
constexpr std::int32_t CALC_DECLARATION_HEADER = 7;
constexpr std::int32_t WORDS_PER_ARGUMENT = 5;

// Rounds up to whole words: 5 characters take 2 words, an empty text none. No NUL is stored, as
// the header keeps the exact length.
std::int32_t text_words(const std::string& t) { return static_cast<std::int32_t>((t.size() + 3) / 4); }

}  // namespace

bool RECORD_CALC_DECLARATION(std::int32_t* ws, TVKTYPE& env, const RecordedDeclaration& d) {
  const auto n = static_cast<std::int32_t>(d.args.size());
  const auto row = static_cast<std::int32_t>(d.row.size());
  // Two arguments, a row reference of 3 numbers, a text of 5 characters and an empty second text
  // make 7 + 10 + 3 + 2 + 0 = 22 words.
  const std::int64_t size = CALC_DECLARATION_HEADER + static_cast<std::int64_t>(WORDS_PER_ARGUMENT) * n + row +
                            text_words(d.text) + text_words(d.text2);
  if (size > 1000000) return false;
  CalcDeclarations& list = env.generator.stochastic_calc;
  // Room for the whole record is made at once, before the pointer is taken, so nothing moves while
  // the words are written.
  if (!grow_gen_list(ws, env, list.words, BT_INT, static_cast<std::int32_t>(size))) return false;
  std::int32_t* w = block_words(ws, env, list.words.id) + list.words.count;
  *w++ = static_cast<std::int32_t>(size);
  for (std::int32_t x :
       {d.opcode, d.line, n, row, static_cast<std::int32_t>(d.text.size()), static_cast<std::int32_t>(d.text2.size())})
    *w++ = x;
  for (const RecordedArgument& a : d.args) {
    *w++ = a.tag;
    *w++ = a.ref;
    *w++ = a.pending;
    // Copied bytewise because records are word-aligned, and a value may start at an address that
    // is no multiple of 8.
    std::memcpy(w, &a.value, sizeof(double));
    w += 2;
  }
  for (std::int32_t x : d.row) *w++ = x;
  for (const std::string* t : {&d.text, &d.text2}) {
    const std::int32_t words = text_words(*t);
    // Zeroes the last word's unused bytes, so the padding has defined content.
    std::memset(w, 0, static_cast<std::size_t>(words) * 4);
    std::memcpy(w, t->data(), t->size());
    w += words;
  }
  // The count moves last, once the record is complete; readers stop at the count.
  list.words.count += static_cast<std::int32_t>(size);
  ++list.count;
  return true;
}

// Start with `at` 0 and pass it back unchanged. The assignments replace the old contents of `d`,
// so one object can serve for the whole walk.
bool READ_CALC_DECLARATION(std::int32_t* ws, const TVKTYPE& env, std::int32_t& at, RecordedDeclaration& d) {
  const CalcDeclarations& list = env.generator.stochastic_calc;
  if (list.words.id <= 0 || at >= list.words.count) return false;
  const std::int32_t* w = block_words(ws, env, list.words.id) + at;
  const std::int32_t size = w[0];
  d.opcode = w[1];
  d.line = w[2];
  const std::int32_t n = w[3], row = w[4], t1 = w[5], t2 = w[6];
  w += CALC_DECLARATION_HEADER;
  d.args.resize(static_cast<std::size_t>(n));
  for (RecordedArgument& a : d.args) {
    a.tag = w[0];
    a.ref = w[1];
    a.pending = w[2];
    std::memcpy(&a.value, w + 3, sizeof(double));
    w += WORDS_PER_ARGUMENT;
  }
  d.row.assign(w, w + row);
  w += row;
  d.text.assign(reinterpret_cast<const char*>(w), static_cast<std::size_t>(t1));
  w += (t1 + 3) / 4;
  d.text2.assign(reinterpret_cast<const char*>(w), static_cast<std::size_t>(t2));
  at += size;
  return true;
}

void SLIDE_CALC_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, std::int32_t variable_tag, std::int32_t below,
                             std::int32_t by) {
  const CalcDeclarations& list = env.generator.stochastic_calc;
  if (list.words.id <= 0) return;
  std::int32_t* words = block_words(ws, env, list.words.id);
  // The first word of a record is its length, which carries the walk over the row reference and
  // texts without decoding them.
  for (std::int32_t at = 0; at < list.words.count; at += words[at]) {
    std::int32_t* a = words + at + CALC_DECLARATION_HEADER;
    // Word 3 of the record is the argument count. With `below` 10 and `by` 3, variable 14 becomes
    // 11 while 10 stays; arguments of other tags are left alone.
    for (std::int32_t k = 0; k < words[at + 3]; ++k, a += WORDS_PER_ARGUMENT)
      if (a[0] == variable_tag && a[1] > below) a[1] -= by;
  }
}

void RLS_CALC_DECLARATIONS(TVKTYPE& env) {
  CalcDeclarations& list = env.generator.stochastic_calc;
  release(env, list.words);
  // The record count lies outside the word list, so releasing the words does not clear it.
  list.count = 0;
}

}  // namespace tv
