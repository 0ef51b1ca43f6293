/*
 * Runs the spreadsheet and the database link statements through one routine, link_statement, which
 * a Link record of function pointers fits to either handler. The operands are checked and
 * collected first, then the handler runs if the machine is executing, and last the slots are
 * dropped and a nonzero status becomes a run code. Spreadsheet output can span two statements: one
 * starts the capture of the write list and a later output ends it.
 */
#include "executor/link_statement.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "compiler/instruction_list.h"
#include "database/db_export.h"
#include "database/db_input.h"
#include "executor/exec_error.h"
#include "spreadsheet/sheet_export.h"
#include "spreadsheet/sheet_input.h"

namespace tv {
namespace {

// The handlers of one link and how their statuses become run codes.
struct Link {
  std::int32_t (*input)(std::int32_t* ws, TVKTYPE& env, const std::vector<InTarget>& targets,
                        std::vector<std::string> texts, InputStore store);
  std::int32_t (*output)(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> texts,
                         const std::vector<LinkItem>& items, std::span<const double> caller_values);
  std::int32_t (*input_code)(std::int32_t status);
  std::int32_t (*output_code)(std::int32_t status);
  bool write_list;  // output without items takes the section's write list
};

// The run codes of the spreadsheet handlers' statuses (1..22 for input,
// 1..20 for output).
constexpr std::int32_t OLE_IN_RUN_CODE[] = {22, 37, 38, 39, 37, 41, 42, 43, 44,  45, 46,
                                            47, 48, 49, 50, 51, 52, 53, 54, 116, 58, 65};
constexpr std::int32_t OLE_OUT_RUN_CODE[] = {42, 55, 22, 39, 40, 56, 58,  20, 57, 58,
                                             59, 60, 58, 61, 24, 41, 104, 43, 49, 19};

// Status s reads entry s - 1, and a status past the table reads its last entry: input status 30
// gives code 65. The lookups need a status of at least 1; link_statement asks for a code only when
// the status is not 0.
constexpr Link SPREADSHEET{
    sheet::OLE_IN,
    sheet::OLE_OUT,
    [](std::int32_t st) { return OLE_IN_RUN_CODE[std::min(st, 22) - 1]; },
    [](std::int32_t st) { return OLE_OUT_RUN_CODE[std::min(st, 20) - 1]; },
    true,
};

constexpr Link DATABASE{
    db::ODBC_IN, db::ODBC_OUT, db::odbc_in_run_code, db::odbc_out_run_code, false,
};

std::int32_t link_statement(RunFrame& f, std::int32_t ip, const Link& link) {
  Machine& m = f.m;
  const std::int32_t output = f.word(ip + 1);
  if (link.write_list && output == IO_BEGIN_WRITE_LIST) {
    if (m.execute) f.begin_io_capture();
    return run_status::OK;
  }
  std::vector<std::string> texts;
  std::vector<InTarget> targets;
  std::vector<LinkItem> items;
  int slots = 0;
  if (const std::int32_t bad = take_link_operands(f, ip, texts, targets, items, slots); bad != run_status::OK)
    return bad;
  std::int32_t st = 0;
  if (output == 0) {
    if (m.execute) st = link.input(m.ws, m.env, targets, texts, InputStore::Calc);
  } else {
    // index_values returns a temporary vector that lives until this call ends, so the handler may
    // read the span but must not keep it.
    if (m.execute) st = link.output(m.ws, m.env, texts, items, index_values(m));
    if (link.write_list) f.end_io_capture();
  }
  // The handlers leave their message inserts in the environment record; the
  // run's record carries them to the message.
  if (st != 0) LOAD_EXEC_ERROR(m.ws, m.env, m.record);
  // The slots go after a handler's failure too, so the stack depth does not depend on its status.
  m.sp -= std::min(slots, m.sp);
  if (st == 0) return run_status::OK;
  return output == 0 ? link.input_code(st) : link.output_code(st);
}

}  // namespace

std::int32_t take_link_operands(RunFrame& f, std::int32_t ip, std::vector<std::string>& texts,
                                std::vector<InTarget>& targets, std::vector<LinkItem>& items, int& slots) {
  Machine& m = f.m;
  const std::int32_t output = f.word(ip + 1), n = f.word(ip + 2), count = f.word(ip + 3);
  const int text_count = output != 0 ? n : count;
  slots = output != 0 ? n : n + count;
  if (slots > m.sp) return run_status::TEXT_EXPECTED;
  // below(0) is the top slot, so counting down gives the texts in the order they were pushed. For
  // input with n = 2 and count = 3 the texts are at 2, 1, 0 and the targets at 4, 3.
  for (int k = text_count - 1; k >= 0; --k) {
    if (m.below(k).tag != tag::TEXT) return run_status::TEXT_EXPECTED;
    texts.push_back(m.text_of(m.below(k)));
  }
  if (output == 0) {
    for (int k = slots - 1; k >= count; --k) {
      const Slot& s = m.below(k);
      if (s.tag == tag::SCALAR) targets.push_back({NK_SCALAR, s.ref});
      else if (s.tag == tag::ATTRIBUTE) targets.push_back({NK_ATTRIBUTE, s.ref});
      else if (s.tag == tag::SET) targets.push_back({NK_SET, s.ref});
      else return LINK_REFERENCE_EXPECTED;
    }
    return run_status::OK;
  }
  for (std::int32_t p = ip + 4, r = 0; r < count; p += 2) {
    // A skipped pair moves p but not r, because count is the number of real items: count = 2 with
    // one skip before the last item reads three pairs.
    if (f.word(p) == IO_SKIP_ITEM) continue;
    items.push_back({f.word(p), f.word(p + 1)});
    ++r;
  }
  return run_status::OK;
}

std::int32_t spreadsheet_statement(RunFrame& f, std::int32_t ip) { return link_statement(f, ip, SPREADSHEET); }

std::int32_t database_statement(RunFrame& f, std::int32_t ip) { return link_statement(f, ip, DATABASE); }

}  // namespace tv
