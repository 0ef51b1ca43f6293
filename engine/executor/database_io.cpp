/*
 * Executes one database instruction of a section. take_link_operands decodes the operands into
 * texts, targets and items, the direction word picks the input or output handler, and the operand
 * slots then leave the stack.
 */
#include "executor/database_io.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "database/db_export.h"
#include "database/db_input.h"
#include "executor/link_operands.h"

namespace tv {
namespace {

// The handlers leave their message inserts in the environment record; the
// run's record carries them to the message.
std::int32_t failed(Machine& m, std::int32_t code) {
  LOAD_EXEC_ERROR(m.ws, m.env, m.record);
  return code;
}

}  // namespace

std::int32_t database_statement(RunFrame& f, std::int32_t ip) {
  Machine& m = f.m;
  std::vector<std::string> args;
  std::vector<db::InTarget> targets;
  std::vector<db::IoItem> items;
  int slots = 0;
  if (const std::int32_t bad = take_link_operands(f, ip, args, targets, items, slots); bad != run_status::OK) return bad;
  std::int32_t st = 0;
  if (f.word(ip + 1) == 0) {
    // With m.execute off the handler is skipped and st stays 0, yet the slots are still dropped.
    if (m.execute) st = db::ODBC_IN(m.ws, m.env, targets, args, db::InputStore::Calc);
    // Dropped before the status is tested, so a failure leaves the same stack depth as success.
    m.sp -= std::min(slots, m.sp);
    return st == 0 ? run_status::OK : failed(m, db::odbc_in_run_code(st));
  }
  if (m.execute) st = db::ODBC_OUT(m.ws, m.env, args, items, index_values(m));
  m.sp -= std::min(slots, m.sp);
  return st == 0 ? run_status::OK : failed(m, db::odbc_out_run_code(st));
}

}  // namespace tv
