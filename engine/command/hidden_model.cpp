/*
 * Moves a model between its readable lines and the enciphered digit lines, and runs the dialogue
 * that switches hiding on and off. Saving joins the lines with carriage returns, has HIDE_TEXT
 * seal them and prints the digits; decoding collects the digits from the model text, removes those
 * lines and appends the recovered ones in their place. HIDE_CMD changes env.host.hidden_state and
 * the caller's password and length, the values that SAVE_HIDDEN_MODEL takes as arguments.
 */
#include "command/hidden_model.h"

#include <algorithm>
#include <new>
#include <vector>

#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"

namespace tv {
namespace {

// Characters other than these are skipped when digits are collected, so blanks and line ends do no
// harm; a lost digit shows up later as a wrong length.
bool is_cipher_digit(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'); }

// LINLEN at least `width` while the digit lines are written, so that a saved
// hidden model reads back at every allowed line width.
class WidthAtLeast {
 public:
  // The old width is saved in the initializer list, before the body changes it. The destructor
  // puts it back on every way out, also when an exception passes.
  WidthAtLeast(TVKTYPE& env, int width) : env_(env), saved_(icell(env, prm::LINLEN)) {
    icell(env, prm::LINLEN) = std::max(saved_, width);
  }
  ~WidthAtLeast() { icell(env_, prm::LINLEN) = saved_; }
  WidthAtLeast(const WidthAtLeast&) = delete;
  WidthAtLeast& operator=(const WidthAtLeast&) = delete;

 private:
  TVKTYPE& env_;
  std::int32_t saved_;
};

// A line read while a password is asked for: the reader does not echo it
// and the console host does not show it as it is typed.
class SecretInput {
 public:
  explicit SecretInput(TVKTYPE& env) : env_(env) { env.io.secret_input = 1; }
  // The flag is cleared, not restored to an earlier value, so these objects must not be nested.
  ~SecretInput() { env_.io.secret_input = 0; }
  SecretInput(const SecretInput&) = delete;
  SecretInput& operator=(const SecretInput&) = delete;

 private:
  TVKTYPE& env_;
};

// Asks for a password; the answer (the rest of the line as typed) is taken
// and the line wiped, so that nothing of it stays in the input buffers.
// Empty when nothing was typed.
std::string ask_password(TVKTYPE& env, std::string_view prompt) {
  std::string answer;
  {
    SecretInput secret(env);
    PROMPT_LINE(env, prompt);
    // A host that is quitting leaves the answer empty, which HIDE_CMD treats as a command to
    // disregard.
    if (!env.host.host_quit) answer = typed_rest_of_line(env);
  }
  env.text.input_line.blank();
  env.text.input_echo.blank();
  drop_rest_of_line(env);
  return answer;
}

void tell(TVKTYPE& env, std::string_view text) {
  const std::int64_t unit = env.io.screen_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, text);
  PRINT_BLANK_LINES(env, unit, 1);
}

}  // namespace

DecodeStatus DECODE_HIDDEN_MODEL(std::int32_t* ws, TVKTYPE& env, int first_line, std::string& password) {
  if (ws == nullptr) ws = workspace(env);
  std::string plain;
  CipherStatus status;
  try {
    std::string digits;
    for (int n = first_line; n <= env.model.line_count; ++n)
      for (char ch : model_line(ws, env, n))
        if (is_cipher_digit(ch)) digits.push_back(ch);
    // The digits must be collected before this cut, which takes their lines out of the model. They
    // stay out even if deciphering then fails.
    env.model.line_count = std::max(0, first_line - 1);
    trim_model_blocks(ws, env);
    status = UNHIDE_TEXT(digits, hidden_file_key(), plain, password);
  } catch (const std::bad_alloc&) {
    status = CipherStatus::Memory;
  }
  if (status == CipherStatus::Memory) return DecodeStatus::Memory;
  if (status != CipherStatus::Ok) return DecodeStatus::Format;

  // Every carriage return ends one line, so blank lines come back as they were.
  std::size_t from = 0;
  // The text "A", CR, CR, "B", CR gives the lines "A", "" and "B". The last CR brings from to the
  // end, so no extra empty line follows; a text without a final CR still yields its last line.
  while (from < plain.size()) {
    std::size_t cr = plain.find('\r', from);
    if (cr == std::string::npos) cr = plain.size();
    std::string line = plain.substr(from, cr - from);
    std::replace(line.begin(), line.end(), '\t', ' ');
    if (append_model_line(ws, env, line) != StoreStatus::Stored) {
      // Lines appended before the failure stay in the model, and the password has already been
      // handed back.
      trim_model_blocks(ws, env);
      return DecodeStatus::Stopped;
    }
    from = cr + 1;
  }
  trim_model_blocks(ws, env);
  return DecodeStatus::Done;
}

bool hidden_model_too_short(std::int32_t* ws, const TVKTYPE& env) {
  return model_characters(ws, env) < HIDDEN_MIN_CHARACTERS;
}

SaveStatus SAVE_HIDDEN_MODEL(std::int32_t* ws, TVKTYPE& env, const HeldPassword& password, int password_len) {
  if (ws == nullptr) ws = workspace(env);
  if (hidden_model_too_short(ws, env)) return SaveStatus::TooShort;
  const std::int64_t characters = model_characters(ws, env);
  try {
    std::string plain;
    plain.reserve(static_cast<std::size_t>(characters + env.model.line_count));
    for (int n = 1; n <= env.model.line_count; ++n) {
      plain.append(model_line(ws, env, n));
      plain.push_back('\r');
    }
    // Twice the plain length plus 256 is always enough: the two paddings add at most 8 bytes each
    // and the password block with its index 60, so at most 152 extra digits. For 65 plain bytes
    // the record grows to 72, 132 and then 136 bytes, or 272 digits, against room for 386.
    std::int64_t capacity = 2 * (characters + env.model.line_count) + 256;
    std::vector<char> digits(static_cast<std::size_t>(capacity));
    // A negative length would become a huge count when converted to size_t.
    const int len = std::clamp(password_len, 0, HIDDEN_PASSWORD_MAX);
    if (HIDE_TEXT(plain, std::string_view(password.c, static_cast<std::size_t>(len)), hidden_file_key(), digits.data(),
                  capacity) != CipherStatus::Ok)
      return SaveStatus::Memory;
    WidthAtLeast wide(env, HIDDEN_DIGITS_PER_LINE);
    const std::int64_t unit = env.io.output_unit;
    PRINT_LINE(env, unit, "HMODEL2:");
    // HIDE_TEXT has set capacity to the digits really written, so the unused rest of the buffer is
    // not printed. 272 digits make three lines of 80 and one of 32.
    for (std::int64_t at = 0; at < capacity; at += HIDDEN_DIGITS_PER_LINE)
      PRINT_LINE(env, unit,
                 std::string_view(digits.data() + at, static_cast<std::size_t>(std::min<std::int64_t>(
                                                          HIDDEN_DIGITS_PER_LINE, capacity - at))));
    PRINT_LINE(env, unit, "END");
    return SaveStatus::Written;
  } catch (const std::bad_alloc&) {
    return SaveStatus::Memory;
  }
}

// Any positive hidden_state means the model is hidden, and the typed password must then match the
// held one to show it again. Otherwise the password is asked for twice, and the state and length
// change only when both answers agree.
void HIDE_CMD(std::int32_t* ws, TVKTYPE& env, HeldPassword& password, int& password_len) {
  std::string typed;
  while (true) {
    typed = ask_password(env, "Password? ");
    if (typed.empty()) {
      ERRMSH(ws, env, Msg::CommandDisregarded);
      return;
    }
    if (typed.size() <= static_cast<std::size_t>(HIDDEN_PASSWORD_MAX)) break;
    env.run_error.msg_int[1] = HIDDEN_PASSWORD_MAX;
    ERRMSH(ws, env, Msg::PasswordTooLong);
  }
  // The typed text is put into the same form as the held password, so that the two views can be
  // compared.
  HeldPassword padded;
  padded.set(typed);
  if (env.host.hidden_state > 0) {
    if (padded.view() != password.view()) {
      ERRMSH(ws, env, Msg::PasswordIncorrect);
      return;
    }
    env.host.hidden_state = 0;
    tell(env, " Model is no longer hidden.");
    return;
  }
  password = padded;
  const std::string again = ask_password(env, "Please reenter password to verify:");
  if (again.empty()) {
    ERRMSH(ws, env, Msg::CommandDisregarded);
    return;
  }
  if (again != typed) {
    ERRMSH(ws, env, Msg::PasswordVerificationFailed);
    return;
  }
  env.host.hidden_state = 2;
  tell(env, " Model is now hidden.");
  password_len = static_cast<int>(typed.size());
  env.trace_level = 0;
}

}  // namespace tv
