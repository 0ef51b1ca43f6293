// A small host of the engine library: it records the text the engine writes
// and hands out scripted command lines.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "tarvo.h"

namespace smallhost {

struct Host {
  std::string output;
  std::deque<std::string> input;  // command lines; empty: the host closes
  std::vector<std::string> calls;
  // The caller's @POINTER arrays by number: GETPTRVALS copies from them
  // (a pointer not here, or asked for more than it holds, is refused);
  // PUTPTRVALS writes them anew.
  std::map<int32_t, std::vector<double>> pointers;
};
Host& host();

// An engine instance created as a host creates one.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  TVKTYPE* env() { return env_; }
  int32_t* ws() { return ws_; }
  // Runs the command loop over the lines and returns what was written.
  std::string run(const std::vector<std::string>& lines);
  // LINKTOTARV get and set of an integer or a double item.
  int32_t get_int(int32_t item);
  double get_double(int32_t item);
  void set_int(int32_t item, int32_t value);
  void set_double(int32_t item, double value);

 private:
  void link(int32_t direction, int32_t item, double& d, int32_t& v);
  TVKTYPE* env_;
  int32_t* ws_;
};

}  // namespace smallhost
