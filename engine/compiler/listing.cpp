/*
 * Turns compiled instruction words back into readable lines on the output unit. LIST_MODEL_CODE
 * groups the expressions by owning submodel and hands the word range of each to LIST_ILIST, which
 * also serves the procedures out of a code block of their own. LIST_ILIST walks a range with a
 * Lister, whose instruction() prints one instruction and reports where the next begins, so the
 * walk stays in step only while each length is right. An instruction that cannot be listed ends
 * its own range; no status comes back, and LIST_MODEL_CODE goes on with the next range.
 */
#include "compiler/listing.h"

#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace tv {
namespace {

constexpr int NAME_COLUMNS = 12;
const std::string INDENT(20, ' ');
const std::string PAIR_INDENT(16, ' ');
// Indexed by the operand plus 2: -2 gives MN, 0 gives EQ and 4 gives ST.
constexpr const char* ROW_TYPES[] = {"MN", "GT", "EQ", "LT", "MX", "VT", "ST"};

struct Lister {
  std::int32_t* ws;
  TVKTYPE& env;
  std::int32_t block;

  // Positions are 1-based. The block address is fetched again for each word, so no pointer is held
  // across the printing calls.
  std::int32_t at(std::int64_t p) const { return block_words(ws, env, block)[p - 1]; }
  void line(const std::string& text) const { PRINT_LINE(env, env.io.output_unit, text); }

  std::string name_of(NameKind kind, std::int32_t k) const {
    const NameTable& t = env.compiler.tables.names[kind];
    // A number outside 1..count yields an empty name, so the line is still printed and the name
    // block is not read out of range.
    if (k < 1 || k > t.count) return {};
    return std::string(name_cell(ws, env, t.names_id, k));
  }
  std::string variable_name(std::int32_t v) const {
    char buf[256];
    const std::int32_t n = VAR_NAME(ws, env, v, buf, static_cast<std::int32_t>(sizeof buf));
    // The result of VAR_NAME is used as the text length; a negative one counts as 0 and gives an
    // empty name.
    return std::string(buf, static_cast<std::size_t>(std::max(n, 0)));
  }

  // The head of an instruction line: position, name.
  static std::string head(std::int64_t p, std::int32_t code) {
    std::string name(opcode_name(code));
    // Pads a short name and cuts a long one, so that operands start in the same column.
    name.resize(NAME_COLUMNS, ' ');
    return fmt_i(p, 10) + ")   " + name;
  }

  // Lists one instruction; false ends the listing.
  bool instruction(std::int64_t p, std::int64_t& next) {
    const std::int32_t code = at(p);
    // The code is tested first because opcode_info is consulted only for a valid opcode. next
    // stays untouched on failure.
    if (!is_opcode(code) || opcode_info(code).operands == Operands::NoInstruction) {
      ERRMSH(ws, env, Msg::OptimizerFailure);
      return false;
    }
    // Words taken by a double constant, 2 when the setting is not positive. The same k goes to
    // instruction_words below, so printing and stepping agree.
    const int k = env.constants.words_per_double > 0 ? env.constants.words_per_double : 2;
    std::vector<std::int32_t> words;
    const Operands layout = opcode_info(code).operands;
    const std::string h = head(p, code);
    // With layout None the word at p + 1 is not an operand of this instruction, so it is not read.
    const std::int32_t w1 = layout == Operands::None ? 0 : at(p + 1);
    switch (layout) {
      case Operands::None: line(h); break;
      case Operands::Integer: line(h + fmt_i(w1, 10)); break;
      case Operands::RowType: line(h + (w1 >= -2 && w1 <= 4 ? std::string(ROW_TYPES[w1 + 2]) : fmt_i(w1, 10))); break;
      case Operands::Double: {
        std::int32_t w[4] = {};
        for (int i = 0; i < k; ++i) w[i] = at(p + 1 + i);
        line(h + fmt_g(INTS_TO_DOUBLE(w, k), 20, 10));
        break;
      }
      case Operands::Variable:
        if (w1 < 1) return halt();
        line(h + variable_name(w1));
        break;
      case Operands::AttributeSet:
        // The second operand decides whether the entry is valid, although only the first is
        // printed.
        if (at(p + 2) < 1) {
          line(" ********* I LIST BAD **********");
          return false;
        }
        line(h + name_of(NK_ATTRIBUTE, w1));
        break;
      case Operands::Set:
      case Operands::SetOrNone: line(h + name_of(NK_SET, w1)); break;
      case Operands::Row: line(h + name_of(NK_ROW, w1)); break;
      case Operands::Submodel:
        if (w1 < 1) return halt();
        line(h + name_of(NK_SUBMODEL, w1));
        break;
      case Operands::Text: line(h + fmt_i(w1, 10)); break;
      case Operands::SubmodelList:
        line(h);
        // w1 is the number of members, which start at p + 2: for w1 = 3 they are the words p + 2,
        // p + 3 and p + 4.
        for (std::int32_t i = 1; i <= w1; ++i) line(INDENT + name_of(NK_SUBMODEL, at(p + 1 + i)));
        break;
      case Operands::RankList:
        line(h);
        for (std::int32_t i = 1; i <= w1; ++i) {
          // Pairs of object and order follow the count: pair 1 is at p + 2 and p + 3, pair 2 at p
          // + 4 and p + 5. An order of 4 or -4 makes the object an attribute, otherwise a set; a
          // negative order means decreasing.
          const std::int32_t object = at(p + 2 * i), order = at(p + 2 * i + 1);
          line(INDENT + name_of(order == 4 || order == -4 ? NK_ATTRIBUTE : NK_SET, object));
          if (order < 0) line("                      (DECREASING)");
        }
        break;
      case Operands::AttributeRef:
        line(h);
        line(INDENT + name_of(NK_ATTRIBUTE, w1));
        break;
      case Operands::SetRef:
        line(h);
        line(INDENT + name_of(NK_SET, w1));
        break;
      case Operands::DataIO: {
        line(h + (w1 == 1 ? "OUTPUT  " : "INPUT   ") + "   LHS=" + fmt_i(at(p + 2), 8) + "   RHS=" + fmt_i(at(p + 3), 8));
        // Only the output form lists its items; the input form ends with the head line.
        if (w1 != 1) break;
        std::int64_t q = p + 4;
        // r counts the items shown, while q advances over skipped pairs too. With a count of 2 and
        // the pairs item, skip, item, three pairs are read.
        for (std::int32_t r = 0; r < at(p + 3); q += 2) {
          const std::int32_t item = at(q), mod = at(q + 1);
          if (item == IO_SKIP_ITEM) continue;
          ++r;
          switch (item) {
            case IO_STATUS: line(PAIR_INDENT + "@STATUS()"); break;
            case IO_ITERS: line(PAIR_INDENT + "@ITERS()"); break;
            case IO_TIME: line(PAIR_INDENT + "@TIME()"); break;
            case IO_OBJBND: line(PAIR_INDENT + "@OBJBND()"); break;
            default: line(PAIR_INDENT + "OBJ=" + fmt_i(item, 8) + " MOD=" + fmt_i(mod, 8)); break;
          }
        }
        break;
      }
      case Operands::NoInstruction: return false;
    }
    // Moved back by one word so that base[p] is the word at 1-based position p.
    const std::int32_t* base = block_words(ws, env, block) - 1;
    next = p + instruction_words(base, p, k);
    return true;
  }

  // Returns false so that a case can end the listing with a single return statement.
  bool halt() const {
    line("*** HALTING TRANSLATION DUE TO ERROR ***");
    host().PRINTB();
    return false;
  }
};

}  // namespace

void LIST_ILIST(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t first, std::int32_t last) {
  if (code_block <= 0) return;
  Lister l{ws, env, code_block};
  std::int64_t p = first;
  // last is inclusive; a range with last below first lists nothing and goes straight to PRINTB.
  while (p <= last) {
    std::int64_t next = p + 1;
    if (!l.instruction(p, next)) return;
    p = next;
  }
  host().PRINTB();
}

void LIST_MODEL_CODE(std::int32_t* ws, TVKTYPE& env) {
  const CompiledTables& t = env.compiler.tables;
  const CompileCells& cells = env.compiler.cells;
  // The range list holds two words per submodel, its first and last expression.
  const std::int32_t submodels = cells.submodel_ranges.count / 2;
  // Submodel number of each expression, 0 for the main model; element 0 is unused. The words 5 and
  // 8 for submodel 1 set owner[5] to owner[8] to 1.
  std::vector<std::int32_t> owner(static_cast<std::size_t>(t.numexp) + 1, 0);
  for (std::int32_t k = 1; k <= submodels; ++k) {
    const std::int32_t a = block_words(ws, env, cells.submodel_ranges.id)[2 * k - 2];
    const std::int32_t b = block_words(ws, env, cells.submodel_ranges.id)[2 * k - 1];
    for (std::int32_t e = a; e <= b && e <= t.numexp; ++e) owner[static_cast<std::size_t>(e)] = k;
  }
  // Pass 0 takes the expressions that no range claimed and prints no heading.
  for (std::int32_t k = 0; k <= submodels; ++k) {
    std::vector<std::int32_t> list;
    for (std::int32_t e = 1; e <= t.numexp; ++e)
      if (owner[static_cast<std::size_t>(e)] == k) list.push_back(e);
    if (k > 0) {
      PRINT_LINE(env, env.io.output_unit,
                 "SUBMODEL: " + std::string(name_cell(ws, env, t.names[NK_SUBMODEL].names_id, k)));
    }
    if (list.empty()) continue;
    PRINT_LINE(env, env.io.output_unit, "EXPRESSION POINTERS:");
    // Expression e occupies table[e - 1] to table[e] - 1, so the table has one entry beyond the
    // last expression. Entries 1, 8, 15 put expression 2 at 8..14.
    const std::int32_t* table = block_words(ws, env, t.expr_table_id);
    for (std::int32_t e : list)
      PRINT_LINE(env, env.io.output_unit, fmt_i(e, 10) + fmt_i(table[e - 1], 10) + fmt_i(table[e] - 1, 10));
    for (std::int32_t e : list) {
      // The table is looked up afresh on each turn, so no pointer is kept across LIST_ILIST.
      const std::int32_t first = block_words(ws, env, t.expr_table_id)[e - 1];
      const std::int32_t last = block_words(ws, env, t.expr_table_id)[e] - 1;
      LIST_ILIST(ws, env, t.code_block_id, first, last);
    }
  }
  const WordList& index = cells.procedure_index;
  // The index also ends with an extra entry, the end of the last procedure, hence p < count.
  for (std::int32_t p = 1; p < index.count; ++p) {
    const std::int32_t first = block_words(ws, env, index.id)[p - 1];
    const std::int32_t last = block_words(ws, env, index.id)[p] - 1;
    // A start that is not positive marks a procedure with no code to list.
    if (first <= 0) continue;
    PRINT_LINE(env, env.io.output_unit,
               "PROCEDURE: " + std::string(name_cell(ws, env, t.names[NK_PROCEDURE].names_id, p)));
    LIST_ILIST(ws, env, t.procedure_list.id, first, last);
  }
}

}  // namespace tv
