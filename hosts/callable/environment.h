// One environment of the callable library: the engine instance it runs, the
// lines of the script being run, the caller's data pointers, the callbacks
// and the figures the engine reported last. The engine's host handle holds
// the environment's address, so that every service finds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tarvd.h"
#include "tarvfd.h"

namespace tvd {

// Status record slots and status values the figures read.
inline constexpr int RECORD_SIZE = 16, VALUES_SIZE = 6;
inline constexpr int RECORD_INTERRUPT = 5;

// A registered area of the caller's memory.
struct Pointer {
  enum class Kind { Numbers, Text };
  void* address = nullptr;
  Kind kind = Kind::Numbers;
  // doubles (numbers) or characters before the NUL (text); below 0: not
  // known, nothing checked
  std::int64_t size = 0;
};

}  // namespace tvd

struct TVDenv {
  TVKTYPE* engine = nullptr;
  std::int32_t* workspace = nullptr;
  std::int64_t handle = 0;  // the engine's host handle: this record's address

  // The script being run: the next line to hand out.
  std::vector<std::string> lines;
  std::size_t next_line = 0;
  std::atomic<bool> running{false};
  std::atomic<std::thread::id> runner{};

  std::vector<tvd::Pointer> pointers;

  TVDsolverCallback solver_callback = nullptr;
  void* solver_data = nullptr;
  TVDerrorCallback error_callback = nullptr;
  void* error_data = nullptr;

  // The latest status record and values of the solver, the model counts by
  // STATUPD code (1 variables .. 8 model class), the interrupt request.
  std::int32_t record[tvd::RECORD_SIZE] = {};
  double values[tvd::VALUES_SIZE] = {};
  std::int32_t counts[9] = {};
  bool interrupt = false;
  bool log_open = false;
};

namespace tvd {

// The environment of a host handle as the engine passes it; null before
// the engine has been given one.
TVDenv* of(const std::int64_t* handle);

// True while another thread runs a script of the environment: its pointers,
// callbacks and log file are not changed then. The callbacks of the running
// script may change them.
bool busy_elsewhere(const TVDenv& env);

int create(TVDenv*& env);
int destroy(TVDenv*& env);
int open_log(TVDenv& env, std::string_view path);
int close_log(TVDenv& env);
int execute(TVDenv& env, std::string_view script);
int set_pointer(TVDenv& env, void* address, Pointer::Kind kind, std::int64_t size, int& number);
int clear_pointers(TVDenv& env);
int callback_info(const TVDenv& env, int item, void* value);
int variable_values(TVDenv& env, std::string_view name, double* values, std::int64_t capacity, int& count);

}  // namespace tvd
