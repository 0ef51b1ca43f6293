// Text built piece by piece for generated model text: a stack of growable
// text objects on which operands are pushed, joined, bracketed and given
// prefixes and suffixes (the unparser of scalar rows and the formulation
// report build statements on it), the printer that writes one object as
// word-wrapped report lines under a bracketed label, the name cleaner that
// makes a model name legal, and the word reader of model-text translation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv {

inline constexpr int EXPR_STACK_LIMIT = 2048;

// Statuses of the stack operations.
enum ExprTextStatus : std::int32_t {
  EXPR_TEXT_OK = 0,
  EXPR_TEXT_NO_MEMORY = 1,  // the stack is left as it was
  EXPR_TEXT_FULL = 2,       // PUSHSTRING on a stack of 2048 objects
};

// Objects are numbered 1..count(); the top is object count(). A stack made
// with one object is how a statement is held while it is built.
class ExprTextStack {
 public:
  explicit ExprTextStack(TVKTYPE& env) : env_(env) {}

  std::int32_t count() const { return static_cast<std::int32_t>(objects_.size()); }
  const std::string& object(std::int32_t k) const { return objects_[static_cast<std::size_t>(k - 1)]; }
  std::string& object(std::int32_t k) { return objects_[static_cast<std::size_t>(k - 1)]; }
  void clear() { objects_.clear(); }
  // Drops the top k objects.
  void pop(std::int32_t k) { objects_.resize(objects_.size() - static_cast<std::size_t>(std::min(k, count()))); }

  std::int32_t PUSHSTRING(std::string_view text);
  // Appends to object k. A text that begins with ")" appended to a top
  // object of exactly two characters that begins with "(" removes that
  // object instead.
  std::int32_t APPENDSTRINGTOOBJ(std::int32_t k, std::string_view text);
  std::int32_t PREPENDSTRINGTOOBJ(std::int32_t k, std::string_view text);
  // Joins the two top objects, lower first; a lower object that is exactly
  // " 0 +" or " 1 *" gives way to the top one.
  std::int32_t APPENDTOPTWOOBJS();
  // The top object becomes " (" + text + ")".
  std::int32_t WRAPTOPWITHPARENS();

 private:
  void trace_enter(const char* name, std::string_view text, bool with_text);
  void trace_exit(const char* name);
  void SHOW_TEXT_STACK();

  TVKTYPE& env_;
  std::vector<std::string> objects_;
};

// Prints the text as lines of at most LINLEN characters: one blank, the
// label in brackets (when there is one), then the words of the text; later
// lines begin with two blanks. A word is a run of blanks, non-blanks and the
// one blank that follows. Nothing is lost: a word longer than a line, and a
// label of any length, is written whole on a line of its own. An empty text
// prints one line with the label (an empty line without one).
void PRINT_WRAPPED_TEXT(TVKTYPE& env, std::string_view label, std::string_view text);

// A legal name of the model language from any name: "_" in front of a
// leading digit; A-Z and 0-9 kept, blanks and ")" dropped, any other
// character made "_". The result may be one character longer.
std::string MAKE_NAME_LEGAL(std::string_view name);
// The same into a buffer that holds at least length + 1 characters; length
// becomes the result's length. Nothing happens for a length of 0 or less.
void MAKE_NAME_LEGAL(const char* text, char* result, std::int32_t& length);

// The next word of text[1..end] after the position: the characters taken one
// by one, stopping after a blank that follows a non-blank. The word keeps its
// leading blanks and its ending blank; the position is left on the ending
// blank, or at the end.
std::string NEXT_WORD(std::string_view text, std::int32_t end, std::int32_t& position);

// Writes one line to the unit whatever its length (up to the line writer's
// largest line), with LINLEN raised for that line when it is longer.
void PRINT_LONG_LINE(TVKTYPE& env, std::int64_t unit, std::string_view text);

}  // namespace tv
