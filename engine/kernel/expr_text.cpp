/*
 * Builds generated text on a stack of strings and writes it out as report lines. A stack operation
 * traces its entry, checks the object count, changes objects_, traces its exit and returns a
 * status; one that returns early leaves no exit trace. Traces go to the current output unit and
 * appear from trace level 2 up. PRINT_WRAPPED_TEXT cuts text into lines and hands each to
 * PRINT_LONG_LINE, which widens LINLEN when a line needs it. The name cleaner and word reader work
 * on their arguments alone.
 */
#include "kernel/expr_text.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "kernel/line_writer.h"
#include "kernel/params.h"

namespace tv {

namespace {

constexpr int TRACE_STACK_LEVEL = 2;
// The longest line the line writer takes (its buffer less the NUL).
constexpr std::size_t LONGEST_LINE = INPUT_LINE_CAPACITY + OUTPUT_LINE_LEN + 1;

bool tracing(const TVKTYPE& env) { return env.trace_level >= TRACE_STACK_LEVEL; }

}  // namespace

void ExprTextStack::SHOW_TEXT_STACK() {
  const std::int64_t unit = env_.io.output_unit;
  PRINT_BLANK_LINES(env_, unit, 1);
  PRINT_LONG_LINE(env_, unit, " SHOW STACK, NOBJS= " + std::to_string(count()));
  char handle[32];
  // With fewer than two objects a null pointer is printed, since object(2) would index past the
  // vector.
  std::snprintf(handle, sizeof handle, "%p", count() >= 2 ? static_cast<const void*>(object(2).data()) : nullptr);
  PRINT_LONG_LINE(env_, unit, std::string(" SHOW STACK, nobjhand(2)= ") + handle);
  for (std::int32_t k = count(); k >= 1; --k) {
    PRINT_LONG_LINE(env_, unit, "   OBJECT #:" + std::to_string(k));
    PRINT_LONG_LINE(env_, unit, "   OBJ TEXT:" + object(k));
  }
}

void ExprTextStack::trace_enter(const char* name, std::string_view text, bool with_text) {
  if (!tracing(env_)) return;
  const std::int64_t unit = env_.io.output_unit;
  PRINT_BLANK_LINES(env_, unit, 1);
  PRINT_LONG_LINE(env_, unit, std::string(" ENTER ") + name + ":");
  if (with_text) PRINT_LONG_LINE(env_, unit, "    STRING:" + std::string(text));
  SHOW_TEXT_STACK();
}

void ExprTextStack::trace_exit(const char* name) {
  if (!tracing(env_)) return;
  const std::int64_t unit = env_.io.output_unit;
  PRINT_BLANK_LINES(env_, unit, 1);
  // A null name, as PREPENDSTRINGTOOBJ passes, leaves out the EXIT line but still shows the stack.
  if (name != nullptr) PRINT_LONG_LINE(env_, unit, std::string(" EXIT ") + name + ":");
  SHOW_TEXT_STACK();
}

std::int32_t ExprTextStack::PUSHSTRING(std::string_view text) {
  trace_enter("PUSHSTRING", text, true);
  if (count() >= EXPR_STACK_LIMIT) return EXPR_TEXT_FULL;
  try {
    // If this allocation fails the vector is unchanged, so the caller still has the stack it had
    // before.
    objects_.emplace_back(text);
  } catch (const std::bad_alloc&) {
    return EXPR_TEXT_NO_MEMORY;
  }
  trace_exit("PUSHSTRING");
  return EXPR_TEXT_OK;
}

std::int32_t ExprTextStack::APPENDSTRINGTOOBJ(std::int32_t k, std::string_view text) {
  trace_enter("APPENDSTRINGTOOBJ", text, true);
  // An object number outside 1..count() gets the no-memory status too; there is no separate one
  // for it.
  if (k < 1 || k > count()) return EXPR_TEXT_NO_MEMORY;
  // With "( " on top, appending ") + X" removes the object and the text is not kept either. A top
  // of " (" begins with a blank, so it is appended to as usual.
  if (!text.empty() && text[0] == ')' && k == count() && object(k).size() == 2 && object(k)[0] == '(') {
    objects_.pop_back();
  } else {
    try {
      object(k).append(text);
    } catch (const std::bad_alloc&) {
      return EXPR_TEXT_NO_MEMORY;
    }
  }
  trace_exit("APPENDSTRINGTOOBJ");
  return EXPR_TEXT_OK;
}

std::int32_t ExprTextStack::PREPENDSTRINGTOOBJ(std::int32_t k, std::string_view text) {
  trace_enter("PREPENDSTRINGTOOBJ", text, true);
  if (k < 1 || k > count()) return EXPR_TEXT_NO_MEMORY;
  try {
    std::string joined;
    joined.reserve(text.size() + object(k).size());
    // The joined text is built aside and swapped in last, so a failed allocation leaves object k
    // whole.
    joined.append(text).append(object(k));
    object(k).swap(joined);
  } catch (const std::bad_alloc&) {
    return EXPR_TEXT_NO_MEMORY;
  }
  trace_exit(nullptr);
  return EXPR_TEXT_OK;
}

std::int32_t ExprTextStack::APPENDTOPTWOOBJS() {
  trace_enter("APPENDTOPTWOOBJS", {}, false);
  if (count() < 2) return EXPR_TEXT_OK;
  std::string& lower = object(count() - 1);
  std::string& top = object(count());
  // These are a sum or product that has only its neutral start: " 0 +" below " X" leaves " X". The
  // swap needs no memory and puts the unwanted text on top, where pop_back removes it.
  if (lower == " 0 +" || lower == " 1 *") {
    lower.swap(top);
  } else {
    try {
      lower.append(top);
    } catch (const std::bad_alloc&) {
      return EXPR_TEXT_NO_MEMORY;
    }
  }
  objects_.pop_back();
  trace_exit("APPENDTOPTWOOBJS");
  return EXPR_TEXT_OK;
}

std::int32_t ExprTextStack::WRAPTOPWITHPARENS() {
  trace_enter("WRAPTOPWITHPARENS", {}, false);
  if (count() < 1) return EXPR_TEXT_OK;
  try {
    std::string wrapped;
    // Three more characters: the blank and "(" in front and the ")" behind.
    wrapped.reserve(object(count()).size() + 3);
    wrapped.append(" (").append(object(count())).append(")");
    object(count()).swap(wrapped);
  } catch (const std::bad_alloc&) {
    return EXPR_TEXT_NO_MEMORY;
  }
  trace_exit("WRAPTOPWITHPARENS");
  return EXPR_TEXT_OK;
}

void PRINT_LONG_LINE(TVKTYPE& env, std::int64_t unit, std::string_view text) {
  // A reference to the parameter cell itself, so the assignments below change the setting and the
  // saved value must be put back.
  std::int32_t& linlen = icell(env, prm::LINLEN);
  if (static_cast<std::int64_t>(text.size()) <= linlen) {
    PRINT_LINE(env, unit, text);
    return;
  }
  const std::int32_t saved = linlen;
  linlen = static_cast<std::int32_t>(std::min(text.size(), LONGEST_LINE));
  PRINT_LINE(env, unit, text);
  linlen = saved;
}

void PRINT_WRAPPED_TEXT(TVKTYPE& env, std::string_view label, std::string_view text) {
  const std::int64_t unit = env.io.output_unit;
  // The floor of 4 keeps the unsigned width - 2 from wrapping round to a huge number.
  const std::size_t width = static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 4));
  std::string line(1, ' ');
  std::size_t indent = 1;
  if (!label.empty()) {
    line += '[';
    line += label;
    line += ']';
  }
  // A line holds something beyond its indent once a label or a word is on it.
  bool holds = !label.empty();
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t start = p;
    while (p < text.size() && text[p] == ' ') ++p;
    while (p < text.size() && text[p] != ' ') ++p;
    if (p < text.size()) ++p;  // the blank that ends the word
    std::string_view word = text.substr(start, p - start);
    // With LINLEN 20, " [EQ]aaaa bbbb " has 15 characters; adding "cccc " makes 20, over 18, so
    // the line is printed and "cccc " starts the next. An overlong word on a fresh line skips
    // this, so no empty line precedes it.
    if (holds && line.size() + word.size() > width - 2) {
      PRINT_LONG_LINE(env, unit, line);
      line.assign(2, ' ');
      indent = 2;
      holds = false;
    }
    // The line already ends in a separating blank, so the word's leading blanks go: "A   B" prints
    // as "A B". Blanks right after the indent or the label stay.
    if (line.size() > indent && line.back() == ' ') {
      const std::size_t first = word.find_first_not_of(' ');
      word.remove_prefix(first == std::string_view::npos ? word.size() : first);
    }
    line += word;
    holds = true;
  }
  PRINT_LONG_LINE(env, unit, line);
}

std::string MAKE_NAME_LEGAL(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 1);
  // For example "2X(I)" becomes "_2X_I": "_" is put before the digit, "(" turns into "_" and ")"
  // is dropped.
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') out += '_';
  for (const char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    else if (c != ' ' && c != ')') out += '_';
  }
  return out;
}

void MAKE_NAME_LEGAL(const char* text, char* result, std::int32_t& length) {
  if (length <= 0) return;
  // The result is complete before the copy begins, so text and result may be the same buffer. No
  // NUL is written after it.
  const std::string legal = MAKE_NAME_LEGAL(std::string_view(text, static_cast<std::size_t>(length)));
  std::copy(legal.begin(), legal.end(), result);
  length = static_cast<std::int32_t>(legal.size());
}

std::string NEXT_WORD(std::string_view text, std::int32_t end, std::int32_t& position) {
  std::string word;
  const std::int32_t last = std::min(end, static_cast<std::int32_t>(text.size()));
  bool seen = false;
  while (position < last) {
    // The position counts characters already taken. From 0, " AB CD" gives " AB " and position 4,
    // then "CD" and position 6.
    ++position;
    const char c = text[static_cast<std::size_t>(position - 1)];
    word += c;
    if (c != ' ') seen = true;
    else if (seen) break;
  }
  return word;
}

}  // namespace tv
