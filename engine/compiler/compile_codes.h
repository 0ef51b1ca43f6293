// Compile error codes. COMPILER ends a statement that fails with a code; the
// compile driver shows the code in its trace and prints its message. The code
// of a compile error is the number of its message less ten; a failure of the
// model-text reader reaches the driver as the code of its own message.
#pragma once

#include <cstdint>

#include "compiler/model_text_input.h"
#include "kernel/message_numbers.h"

namespace tv {

inline constexpr std::int32_t COMPILE_MESSAGE_OFFSET = 10;

// The code of the compile error that message m reports.
constexpr std::int32_t compile_code(Msg m) { return message_number(m) - COMPILE_MESSAGE_OFFSET; }
// The message of compile code n.
constexpr Msg compile_message(std::int32_t code) { return Msg{code + COMPILE_MESSAGE_OFFSET}; }
// The code of a failure whose messages are printed already (the set
// generation, called while compiling, reports its own): the statement fails
// without a message of its own.
inline constexpr std::int32_t COMPILE_REPORTED = 100000;

// The message of a failure of the model-text reader (an IncludeStatus).
constexpr Msg include_message(std::int32_t status) {
  switch (status) {
    case INCLUDE_BAD_DIRECTIVE: return Msg::FileNameInadmissible;
    case INCLUDE_NO_SLOT: return Msg::TooManyFilesOpen;
    case INCLUDE_CANNOT_OPEN: return Msg::FileOpenFailed;
    default: return Msg::FileReadFailed;
  }
}

static_assert(compile_code(Msg::SyntaxError) == 1 && compile_code(Msg::MissingRightParenthesis) == 2 &&
              compile_code(Msg::FunctionNotInModelSection) == 73 && compile_message(197) == Msg::MissingLeftParenthesis);
// The reader's status n is compile code n + 35.
static_assert(compile_code(include_message(INCLUDE_BAD_DIRECTIVE)) == 36 &&
              compile_code(include_message(INCLUDE_NO_SLOT)) == 37 &&
              compile_code(include_message(INCLUDE_CANNOT_OPEN)) == 38 &&
              compile_code(include_message(INCLUDE_READ_ERROR)) == 39);

}  // namespace tv
