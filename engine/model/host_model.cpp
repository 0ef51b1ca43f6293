/*
 * Keeps the model text in the workspace as one block of characters plus a table of 1-based line
 * starts, and answers the host's queries about it. Line n runs from table entry n - 1 up to entry
 * n, so a length is the difference of two neighbours. LOADMODEL builds both blocks, and GTLINE
 * reads them back. Both blocks are reached through ids in env.model, and a pointer into them holds
 * only until a SETBLK call moves blocks. DORANGE stands apart: it tests the solved model before
 * handing over to the range report.
 */
#include "model/host_model.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "kernel/cmem.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"
#include "kernel/text_scan.h"
#include "kernel/upward_services.h"
#include "model/name_lookup.h"
#include "model/name_table.h"

namespace tv {
namespace {

constexpr std::int32_t FIRST_LINE_TABLE = 32;
constexpr std::int32_t RANGES_ON = 2;  // DUALCO: prices and ranges

// The stored text equals the new one (line feeds skipped, one carriage return
// standing for each stored line end).
bool unchanged(std::int32_t* ws, const TVKTYPE& env, std::string_view text) {
  const ModelHeader& m = env.model;
  // A load that failed or is the first has a line count of 0, so it never matches and the text is
  // stored anew.
  if (m.line_count <= 0 || m.text_id <= 0 || m.line_table_id <= 0) return false;
  // Skipping the first entry leaves, for each line, the 1-based start of the line after it, which
  // marks where the line ends.
  const std::int32_t* ends = block_words(ws, env, m.line_table_id) + 1;
  return COMPARE_STORED_TEXT(ws, env, text, static_cast<int>(text.size()), m.text_id, ends, m.line_count);
}

// A line count of 0 makes GTLINE refuse every line and makes the next LOADMODEL store the text
// again, even if it is the same.
void out_of_memory(std::int32_t* ws, TVKTYPE& env) {
  env.model.line_count = 0;
  ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
}

}  // namespace

void LOADMODEL(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::int32_t count) {
  // A negative count is raised to 0 before the conversion to an unsigned size, where it would
  // become a huge length.
  text = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(0, count))));
  // The host's text ends at its NUL. A NUL with more of the text after it is
  // a byte of the text: it is kept, so that the compilation refuses it at
  // its line instead of the rest of the model being lost unseen.
  const std::size_t last = text.find_last_not_of('\0');
  text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  if (unchanged(ws, env, text)) return;

  ModelHeader& m = env.model;
  // The count stays 0 until the text is complete, so each early return below leaves an empty
  // model, not a half-stored one.
  m.line_count = 0;
  m.text_size = count;
  m.line_table_cap = FIRST_LINE_TABLE;
  std::int64_t size = std::max(0, count);
  std::int32_t err = 0;
  SETBLK(BT_CHAR, size, ws, env, m.text_id, err);
  if (err != MEM_OK) return out_of_memory(ws, env);
  size = m.line_table_cap;
  SETBLK(BT_INT, size, ws, env, m.line_table_id, err);
  if (err != MEM_OK) return out_of_memory(ws, env);
  if (count <= 0) return;

  char* chars = reinterpret_cast<char*>(block_words(ws, env, m.text_id));
  std::int32_t stored = 0, lines = 0, line_start = 0;
  block_words(ws, env, m.line_table_id)[0] = 1;
  auto close_line = [&]() {
    if (m.line_table_cap - (lines + 2) < 3) {
      std::int32_t capacity = m.line_table_cap;
      CAP_DOUBLE(capacity);
      std::int64_t entries = capacity;
      SETBLK(BT_INT, entries, ws, env, m.line_table_id, err);
      if (err != MEM_OK) return false;
      // The new capacity is recorded only once the block has really grown.
      m.line_table_cap = capacity;
    }
    lines += 1;
    // The entry is the start of the following line. "AB", a return and "C" give the table 1, 3, 4,
    // hence lengths 2 and 1.
    block_words(ws, env, m.line_table_id)[lines] = stored + 1;
    line_start = stored;
    return true;
  };
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\r') {
      if (!close_line()) return out_of_memory(ws, env);
      chars = reinterpret_cast<char*>(block_words(ws, env, m.text_id));  // blocks may have moved
      while (k + 1 < text.size() && text[k + 1] == '\r') ++k;
      // Only one line feed is taken, so in "A", CR LF, CR LF, "B" the second return closes an
      // empty line, while "A", CR, CR, "B" has none.
      if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
      continue;
    }
    // At most one character is stored for each one read, so the block of count characters cannot
    // overflow.
    chars[stored++] = c == '\t' ? ' ' : c;
  }
  // The line in progress at the end of the text, when it holds anything.
  if ((stored > line_start || lines == 0) && !close_line()) return out_of_memory(ws, env);
  m.line_count = lines;
  // The table uses lines + 1 entries, the last being the end of the final line; one more is kept.
  size = lines + 2;
  SETBLK(BT_INT, size, ws, env, m.line_table_id, err);
  m.line_table_cap = lines + 2;
  size = std::max(1, stored);
  SETBLK(BT_CHAR, size, ws, env, m.text_id, err);
  m.text_size = stored;
}

void GTLINE(std::int32_t* ws, const TVKTYPE& env, std::int32_t n, std::int32_t& position, char* buffer,
            std::int32_t capacity) {
  const ModelHeader& m = env.model;
  if (n < 1 || n > m.line_count || position < 0) return;
  const std::int32_t* table = block_words(ws, env, m.line_table_id);
  const std::int32_t first = table[n - 1], length = table[n] - first;
  // The sum is formed in 64 bits so that a large position cannot overflow, and the 2 is for CR LF.
  // When the line does not fit, the position stays as it was, which tells the caller.
  if (static_cast<std::int64_t>(position) + length + 2 > capacity) return;
  std::memcpy(buffer + position, reinterpret_cast<const char*>(block_words(ws, env, m.text_id)) + (first - 1),
              static_cast<std::size_t>(length));
  position += length;
  buffer[position++] = '\r';
  buffer[position++] = '\n';
}

std::int32_t GETTITLE(std::int32_t* ws, const TVKTYPE& env, char* buffer, std::int32_t capacity) {
  const ModelHeader& m = env.model;
  if (m.title_id <= 0 || m.title_len <= 0) return 0;
  // A title longer than the buffer is cut, and no NUL is added after it.
  const std::int32_t n = std::min(m.title_len, capacity);
  std::memcpy(buffer, block_words(ws, env, m.title_id), static_cast<std::size_t>(std::max(0, n)));
  return n;
}

namespace {

void table_name(std::int32_t* ws, const TVKTYPE& env, const NameTable& t, std::int32_t i, char* buffer,
                std::int32_t capacity, std::int32_t& length) {
  length = 0;
  if (i < 1 || i > t.count || capacity <= 0) return;
  length = GET_NAME(ws, env, t.names_id, i, buffer, capacity);
}

}  // namespace

void GTSCLR(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, char* buffer, std::int32_t capacity,
            std::int32_t& length) {
  table_name(ws, env, env.compiler.tables.names[NK_SCALAR], i, buffer, capacity, length);
}

void GTROWN(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, char* buffer, std::int32_t capacity,
            std::int32_t& length) {
  table_name(ws, env, env.compiler.tables.names[NK_ROW], i, buffer, capacity, length);
}

std::int32_t GETSCALARCLASS(std::int32_t* ws, const TVKTYPE& env, std::string_view name) {
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  const CompiledTables& c = env.compiler.tables;
  // The kind is tested before the index is used, since the index counts within the name table of
  // that kind. Before the class block exists the answer is also -1.
  if (ref.kind != NK_SCALAR || c.scalar_class_id <= 0) return -1;
  return block_words(ws, env, c.scalar_class_id)[ref.index - 1];
}

std::int64_t GETBLKADDR(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  if (id < 1 || id > env.blocks.nmax || env.blocks.start[id] < 1) return 0;
  // The address holds only while the block stays in place; a later SETBLK may move it.
  return reinterpret_cast<std::int64_t>(block_words(ws, env, id));
}

void DORANGE(std::int32_t* ws, TVKTYPE& env) {
  if (CHECK_MODEL(ws, env, true) != 0) return;
  const GeneratorState& g = env.generator;
  std::optional<Msg> refusal;
  // One solution count above 0 is enough. The tests run in this order and the first that applies
  // gives the only message.
  if (env.solver.solution_count1 <= 0 && env.solver.solution_count2 <= 0) refusal = Msg::SolutionUndefined;
  else if (g.integer_var_count > 0) refusal = Msg::RangeAnalysisOnIntegerModel;
  else if (g.quadratic > 0) refusal = Msg::RangeAnalysisOnQuadratic;
  else if (icell(env, prm::DUALCO) != RANGES_ON) refusal = Msg::RangeReportDisabled;
  if (refusal) return ERRMSH(ws, env, *refusal);
  upward().range_report(ws, env);
}

}  // namespace tv
