/*
 * Prints help for a command code by splitting its text into lines and sending each through
 * HelpPrinter, which prints it or replaces a marker line with a shared passage or a live listing.
 * HELP widens LINLEN first and hands the printer the former value, so the width must be set up
 * before the printer.
 */
#include "command/help.h"

#include <string>

#include "binding/api_params.h"
#include "command/command_table.h"
#include "command/config.h"
#include "command/help_texts.h"
#include "command/set_command.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"

namespace tv {
namespace {

// LINLEN at the help width for one text, put back on every way out.
class HelpWidth {
 public:
  explicit HelpWidth(TVKTYPE& env) : env_(env), saved_(icell(env, prm::LINLEN)) {
    // Changes the live cell, so the saved value must be read first, as the initializer list does.
    icell(env, prm::LINLEN) = HELP_LINE_WIDTH;
  }
  ~HelpWidth() { icell(env_, prm::LINLEN) = saved_; }
  HelpWidth(const HelpWidth&) = delete;
  HelpWidth& operator=(const HelpWidth&) = delete;
  std::int32_t saved() const { return saved_; }

 private:
  TVKTYPE& env_;
  std::int32_t saved_;
};

class HelpPrinter {
 public:
  HelpPrinter(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, std::int32_t linlen_shown)
      : ws_(ws), env_(env), unit_(unit), linlen_shown_(linlen_shown) {}

  void text(std::string_view text) {
    for (std::string_view line : help_lines(text)) this->line(line);
  }

  void line(std::string_view line) {
    // A passage goes back through text and line, so its own empty lines and markers are handled
    // like those of the main text.
    if (const std::string_view passage = help_passage(line); !passage.empty()) return text(passage);
    if (line == help_marker::PARAMETER_LISTING) return PARAM_LISTING(env_, unit_, linlen_shown_);
    if (line == help_marker::APISET_LISTING) {
      blank();
      APISET_LIST(ws_, env_);  // always on the screen
      return blank();
    }
    if (line == help_marker::CONFIG_LOCATION) return CFGLOC_LINE(env_, unit_);
    // An empty line counts too, since the search then also finds nothing.
    if (line.find_first_not_of(' ') == std::string_view::npos) return blank();
    PRINT_LINE(env_, unit_, line);
  }

  void blank() { PRINT_BLANK_LINES(env_, unit_, 1); }

 private:
  std::int32_t* ws_;
  TVKTYPE& env_;
  std::int64_t unit_;
  std::int32_t linlen_shown_;
};

}  // namespace

void HELP(std::int32_t* ws, TVKTYPE& env, int code, std::int64_t unit) {
  HelpWidth width(env);
  // The parameter listing receives the caller's LINLEN; read from the cell at this point it would
  // be 132.
  HelpPrinter print(ws, env, unit, width.saved());
  if (code < 1) {
    print.text(HELP_GENERAL_TEXT);
  } else {
    print.blank();
    if (code == cmd::MODEL) {
      for (const std::string& line : model_help_lines()) print.line(line);
    } else {
      // Empty means that the code has no entry, which selects the default text.
      const std::string_view text = help_text(code);
      print.text(text.empty() ? HELP_DEFAULT_TEXT : text);
    }
  }
  print.blank();
}

void HELP_FOR_CODE(std::int32_t* ws, TVKTYPE& env, int code) {
  HELP(ws, env, code, env.io.screen_unit);
  if (env.io.output_unit != env.io.screen_unit) HELP(ws, env, code, env.io.output_unit);
}

}  // namespace tv
