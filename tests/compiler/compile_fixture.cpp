/*
 * Compiles a model text in its own engine and turns the engine's printed listing into short
 * strings that tests can compare. Text goes in through load(), compile() copies the messages out
 * of the host, and expression() and code() read instructions back by way of listing() and
 * lines_of(). The host's output is shared by compiling and listing, and each clears it, so
 * messages must be copied before a listing is made.
 */
#include "compile_fixture.h"

#include <sstream>

#include "compiler/compile.h"
#include "compiler/listing.h"
#include "kernel/memory.h"
#include "model/host_model.h"
#include "model/model_state.h"

namespace tvtest {

// A test that has to set a parameter or queue a host answer before compiling passes false and
// calls compile() itself.
CompiledModel::CompiledModel(const std::vector<std::string>& lines, bool compile_now, std::int64_t workspace_words)
    : e_(workspace_words) {
  host().reset();
  tv::RLSCOMPANDGEN(ws(), env());
  load(lines);
  if (compile_now) compile();
}

void CompiledModel::load(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  tv::LOADMODEL(ws(), env(), text, static_cast<std::int32_t>(text.size()));
}

bool CompiledModel::compile() {
  host().output.clear();
  host().calls.clear();
  compiled_ = tv::COMPILE(ws(), env(), 0) != 0;
  messages_ = host().output;
  messages_numbers_.clear();
  // Message numbers are cut from the recorded calls: "EBOX 22" gives 22.
  for (const std::string& c : host().calls)
    if (c.rfind("EBOX ", 0) == 0) messages_numbers_.push_back(std::stoi(c.substr(5)));
  return compiled_;
}

std::vector<int> CompiledModel::message_numbers() const { return messages_numbers_; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t paren = line.find(")   ");
    // An instruction line has its parenthesis at column 10, so the name fills columns 14 to 25 and
    // operands start at 26.
    if (paren == std::string::npos || paren != 10) {
      // A line of its own after an instruction (a submodel, a pair, ...).
      std::istringstream words(line);
      std::string w, joined;
      while (words >> w) joined += (joined.empty() ? "" : " ") + w;
      if (!joined.empty()) out.push_back("  " + joined);
      continue;
    }
    std::istringstream words(line.substr(paren + 4));
    std::string w, joined;
    // The name column holds names with a blank ("PUSH STR", "NOP )").
    const std::string name = line.substr(paren + 4, 12);
    // For an all-blank name find_last_not_of gives npos, and adding 1 wraps to 0, leaving an empty
    // string.
    std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    std::istringstream rest(line.size() > paren + 16 ? line.substr(paren + 16) : std::string());
    joined = trimmed;
    while (rest >> w) joined += " " + w;
    out.push_back(joined);
  }
  return out;
}

std::vector<std::string> CompiledModel::listing(std::int32_t block, std::int32_t first, std::int32_t last) {
  host().output.clear();
  tv::LIST_ILIST(ws(), env(), block, first, last);
  return lines_of(host().output);
}

int CompiledModel::expressions() const { return const_cast<Engine&>(e_).env().compiler.tables.numexp; }

std::vector<std::string> CompiledModel::expression(int k) {
  const TVKTYPE& en = env();
  const std::int32_t* table = tv::block_words(ws(), en, en.compiler.tables.expr_table_id);
  // Entry k is one past expression k's last instruction: entries 1 and 7 list positions 1 to 6.
  return listing(en.compiler.tables.code_block_id, table[k - 1], table[k] - 1);
}

std::vector<std::string> CompiledModel::code() {
  std::vector<std::string> out;
  for (int k = 1; k <= expressions(); ++k) {
    const std::vector<std::string> e = expression(k);
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

}  // namespace tvtest
