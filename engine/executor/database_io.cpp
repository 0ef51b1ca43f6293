#include "executor/database_io.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "database/db_export.h"
#include "database/db_input.h"

namespace tv {
namespace {

constexpr std::int32_t STATUS_REFERENCE_EXPECTED = 25;  // (222) an object is needed

// The handlers leave their message inserts in the environment record; the
// run's record carries them to the message.
std::int32_t failed(Machine& m, std::int32_t code) {
  LOAD_EXEC_ERROR(m.ws, m.env, m.record);
  return code;
}

}  // namespace

std::int32_t database_statement(RunFrame& f, std::int32_t ip) {
  Machine& m = f.m;
  const std::int32_t output = f.word(ip + 1), n = f.word(ip + 2), count = f.word(ip + 3);
  const int texts = output != 0 ? n : count;
  const int slots = output != 0 ? n : n + count;
  if (slots > m.sp) return run_status::TEXT_EXPECTED;
  std::vector<std::string> args;
  for (int k = texts - 1; k >= 0; --k) {
    if (m.below(k).tag != tag::TEXT) return run_status::TEXT_EXPECTED;
    args.push_back(m.text_of(m.below(k)));
  }
  std::int32_t st = 0;
  if (output == 0) {
    std::vector<db::InTarget> targets;
    for (int k = slots - 1; k >= count; --k) {
      const Slot& s = m.below(k);
      if (s.tag == tag::SCALAR) targets.push_back({NK_SCALAR, s.ref});
      else if (s.tag == tag::ATTRIBUTE) targets.push_back({NK_ATTRIBUTE, s.ref});
      else if (s.tag == tag::SET) targets.push_back({NK_SET, s.ref});
      else return STATUS_REFERENCE_EXPECTED;
    }
    if (m.execute) st = db::ODBC_IN(m.ws, m.env, targets, args, db::InputStore::Calc);
    m.sp -= std::min(slots, m.sp);
    return st == 0 ? run_status::OK : failed(m, db::odbc_in_run_code(st));
  }
  std::vector<db::IoItem> items;
  for (std::int32_t p = ip + 4, r = 0; r < count; p += 2) {
    if (f.word(p) == IO_SKIP_ITEM) continue;
    items.push_back({f.word(p), f.word(p + 1)});
    ++r;
  }
  if (m.execute) st = db::ODBC_OUT(m.ws, m.env, args, items, {});
  m.sp -= std::min(slots, m.sp);
  return st == 0 ? run_status::OK : failed(m, db::odbc_out_run_code(st));
}

}  // namespace tv
