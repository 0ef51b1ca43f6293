#include "kernel/run_clock.h"

#include <ctime>

#include "executor/dates.h"

namespace tv {

void FILETAB_INIT(TVKTYPE& env) {
  FileTable& t = env.files;
  for (int i = 1; i <= FILE_TABLE_SLOTS; ++i) {
    t.slot[i].file = 0;
    t.slot[i].buffer_id = 0;
    t.slot[i].next = i < FILE_TABLE_SLOTS ? i + 1 : 0;
    t.slot[i].prev = i - 1;
    t.slot[i].name.blank();
  }
  t.most_recent = 0;
  t.first_free = 1;
  t.capacity = FILE_TABLE_SLOTS;
  env.compiler.include_line_number = 1;
}

void RUNCLOCK_RESET(TVKTYPE& env) {
  env.clock.start = 0.0;
  env.clock.end = 0.0;
  env.clock.elapsed = 0.0;
}

std::int32_t CLOCK_HSEC() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t t = ts.tv_sec;
  localtime_r(&t, &tm);
  const std::int64_t ms = tm.tm_hour * 3600000LL + tm.tm_min * 60000LL + tm.tm_sec * 1000LL +
                          ts.tv_nsec / 1000000;
  return static_cast<std::int32_t>(ms / 10);
}

double CLOCK_SECONDS() {
  return static_cast<double>(static_cast<float>(CLOCK_HSEC()) * 0.01f);
}

std::int32_t TODAY_DAY_NUMBER() {
  time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DAY_NUMBER(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).days;
}

}  // namespace tv
