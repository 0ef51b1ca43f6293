// A model text compiled in a fresh engine, with its messages and its code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_host.h"

namespace tvtest {

class CompiledModel {
 public:
  explicit CompiledModel(const std::vector<std::string>& lines, bool compile = true,
                         std::int64_t workspace_words = 1000000);

  // Loads the lines as the model text (each line ended by a carriage return).
  void load(const std::vector<std::string>& lines);
  // COMPILE: true when the model compiled.
  bool compile();
  // What the engine wrote while compiling (message bodies included).
  const std::string& messages() const { return messages_; }
  // The numbers of the messages written, in order.
  std::vector<int> message_numbers() const;
  // The compiled code of expression k, one instruction a line as the listing
  // names it ("PUSHV X", "GETNEXT 23"), positions left out.
  std::vector<std::string> expression(int k);
  // Every expression of the model, one after the other.
  std::vector<std::string> code();
  int expressions() const;
  // The words of the listing of positions first..last of a code block.
  std::vector<std::string> listing(std::int32_t block, std::int32_t first, std::int32_t last);

  Engine& engine() { return e_; }
  TVKTYPE& env() { return e_.env(); }
  std::int32_t* ws() { return e_.ws(); }

 private:
  Engine e_;
  std::string messages_;
  std::vector<int> messages_numbers_;
  bool compiled_ = false;
};

// The listing lines of one expression, without the position column.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace tvtest
