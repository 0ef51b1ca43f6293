// The HELP texts as data: one text per command that has help of its own,
// the general text, and the MODEL text with its function list.
//
// A text is its lines separated by '\n'; an empty line prints as a blank
// line. A line that is one of the markers below stands for lines that HELP
// puts in its place.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

namespace help_marker {
inline constexpr std::string_view LINE_RANGE = "#LINE-RANGE#";                // end of DEL and ALT
inline constexpr std::string_view SOLUTION_REPORT = "#SOLUTION-REPORT#";      // end of SOLU and NONZ
inline constexpr std::string_view MPI_FORMAT = "#MPI-FORMAT#";                // end of SMPI and RMPI
inline constexpr std::string_view PARAMETER_LISTING = "#PARAMETER-LISTING#";  // inside SET
inline constexpr std::string_view APISET_LISTING = "#APISET-LISTING#";        // end of APISET
inline constexpr std::string_view CONFIG_LOCATION = "#CONFIG-LOCATION#";      // general text
}  // namespace help_marker

struct HelpText {
  int code;               // COMMAND_TABLE code
  std::string_view text;  // lines separated by '\n'
};

// The texts of commands with help of their own, in code order (MODEL's is
// built by model_help_lines).
std::span<const HelpText> help_texts();
// The text of a code; empty when the command has none (the default text).
std::string_view help_text(int code);
// The shared passages that the markers LINE_RANGE, SOLUTION_REPORT and
// MPI_FORMAT stand for; empty for any other line.
std::string_view help_passage(std::string_view marker);

inline constexpr std::string_view HELP_GENERAL_TEXT =
    "\n"
    " TARVO solves mathematical models that are entered in their\n"
    " natural form.  Its solvers handle linear and nonlinear\n"
    " models, as well as models with integer variables.\n"
    "\n"
    " For a list of the commands that are available, type\n"
    " \"COMMANDS\".  For help on a single command, type \"HELP name\",\n"
    " where name is the name of the command.  For more help on\n"
    " entering a formulation, type \"HELP MODEL\".\n"
    "\n"
    "#CONFIG-LOCATION#\n";
inline constexpr std::string_view HELP_DEFAULT_TEXT = "\n No help available on this command";

// The MODEL text: introduction, symbols, the @ functions by category and an
// example model.
std::vector<std::string> model_help_lines();

// Splits a text into its lines.
std::vector<std::string_view> help_lines(std::string_view text);

}  // namespace tv
