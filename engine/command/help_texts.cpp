/*
 * Holds the wording of the command help as constant text and finds it by command code or by
 * marker. A text is looked up with a binary search over a table sorted by code, then cut into
 * lines, and a line that is nothing but a marker stands for a passage that several commands share
 * or for a listing made while printing. HelpPrinter in help.cpp drives this: it asks for the text,
 * splits it and offers each line to the passage lookup. The tables never change at run time, so
 * the functions may be called in any order.
 */
#include "command/help_texts.h"

#include <algorithm>
#include <iterator>

#include "command/command_table.h"

namespace tv {
namespace {

// The line break right after the opening parenthesis is part of the text: splitting gives an empty
// first line, which prints as a blank one. DEL and ALT therefore put their marker directly under
// the last line of their own text; an empty line there as well would print two blank lines.
constexpr std::string_view LINE_RANGE_PASSAGE = R"~(
 The form of LINERANGE is either:

    LINENUMBER

 or,

    LINENUMBER1 LINENUMBER2)~";

// Shared by SOLU and NONZ, which is why it shows both forms; a change here appears in the help of
// both. No line of a passage may be the marker of that same passage, because the printer expands
// passage lines in the same way as any others and would never come to an end.
constexpr std::string_view SOLUTION_REPORT_PASSAGE = R"~(
 An optional text string and/or a VAR/ROW/ATTR name may be
 given in the command, as follows:

    SOLU "TEXT" NAME
          -or-
    NONZ "TEXT" NAME

 The string "TEXT" is printed at the start of the report,
 and only the variables, attributes or rows whose names
 match the NAME string are printed.)~";

// Unlike the two passages above, this one starts with words and not with a line break. SMPI and
// RMPI supply the blank line themselves by leaving an empty line before the marker, so adding a
// break here would double the gap in both.
constexpr std::string_view MPI_PASSAGE = R"~( MPI format serves to move models to and from the PELKA API
 solver library.  MPI files are meant for porting models
 only, not for keeping them for later use: the SAVE command
 keeps models in the native TARVO format.)~";

// Two table entries, RVRT and REV, refer to this one text, since the table maps each code to a
// single text and has no notion of an alias. Asking for help on REV therefore also shows the
// heading with RVRT.
constexpr std::string_view RVRT_TEXT = R"~( RVRT command:

 Undoes a "DIVERT" command: later output goes back to the
 terminal, or to the previous divert file when more than one
 divert file is open.)~";

// Serves both MIN and MAX, so the heading names the two. The blanks at the start of the lines
// belong to the output: indenting the literal to match the surrounding code would shift the
// printed models to the right.
constexpr std::string_view MIN_MAX_TEXT = R"~( MIN/MAX commands:

 TARVO can also read models written in PELKA syntax.  The MIN
 and MAX commands are used to enter such models.  For
 example, the TARVO model:

    MAX= 20*X + 30*Y;
    X<50;
    Y<60;
    X+2*Y<120;
    END

 would be written using PELKA syntax as follows:

    MAX 20X + 30Y
    ST
    X<50
    Y<60
    X+2Y<120
    END

 The TARVO syntax is recommended, but models written in
 PELKA syntax are accepted.)~";

// Entries must stand in ascending order of their codes, whatever the alphabet says. The raw
// strings use ~ as delimiter because a text may contain a closing parenthesis followed by a quote,
// as "RVRT (REVERT)" does under DIV, which would end a plain raw string early. A marker needs a
// line to itself, without blanks around it. No text begins or ends with a line break, because HELP
// already prints a blank line before and after it.
constexpr HelpText TEXTS[] = {
    {cmd::LOOK, R"~( LOOK command:

 Use "LOOK" to examine all or part of the current model.

    LOOK ALL

 shows the whole model, and

    LOOK line1,line2

 shows lines line1 through line2.)~"},
    {cmd::QUIT, R"~( QUIT command:

 "QUIT" exits TARVO.  Any model that has not been saved is
 lost.)~"},
    {cmd::COM, R"~( COMMAND command:

 Lists all the TARVO commands by category.)~"},
    {cmd::CAT, R"~( CATEGORY command:

 Lists the categories of commands and, optionally, the
 commands in the categories chosen.)~"},
    {cmd::TAKE, R"~( TAKE command:

 Takes a series of commands from a file.  The file must look
 exactly like terminal input.  A file written by the "SAVE"
 command can be read back with TAKE.)~"},
    {cmd::GO, R"~( GO command:

 Solves the current model.)~"},
    {cmd::DEL, R"~( DELETE command:

 Type   "DELETE  linerange"  to  delete  selected  lines from
 the current model.
#LINE-RANGE#)~"},
    {cmd::EXT, R"~( EXTEND command:

 Adds lines to the end of the current model.  End the input
 by typing "END".)~"},
    {cmd::ALT, R"~( ALTER command:

 "ALTER" edits the current model.  Its form is:

    "ALTER linerange 'oldtext'newtext'".
#LINE-RANGE#)~"},
    {cmd::DIV, R"~( DIVERT command:

 You are asked for the name of a file.  All later high-volume
 output, such as solution reports, goes to that file until a
 "RVRT (REVERT)" command is given.)~"},
    {cmd::RVRT, RVRT_TEXT},
    {cmd::REV, RVRT_TEXT},
    {cmd::EDIT, R"~( Switches  TARVO  to full  screen  edit  mode.   Cursor keys,

 move you through the model.  Other useful EDIT features
 follow:

    <Home>             Moves to start of model text
    <End>              Moves to end of model text
    <PgUp>/<PgDn>      Moves a pageful through the model text
    Cntrl-S            Moves to start of current line
    Cntrl-E            Moves to end of current line
    Cntrl-right arrow  Moves to end of current word
    Shift-left  arrow  Moves to start of current word
    Cntrl-P            Moves to matching parenthesis

 Note:  EDIT is only available on PC DOS versions of TARVO.)~"},
    {cmd::SOLU, R"~( SOLUTION command:

 Prints the standard solution report.  The "DIVERT" command
 sends the report to disk, and "NONZ" gives nonzero values
 only.

 "SOLU" does not solve the problem, so the "GO" command must
 be used first.
#SOLUTION-REPORT#)~"},
    {cmd::NONZ, R"~( NONZEROES command:

 Prints a short solution report: only the variables that are
 nonzero and the rows that are binding.  "NONZ" does not
 solve the problem, so "GO" must come first.  "NONZ" makes
 sense only when the conversational style is "TERSE".
#SOLUTION-REPORT#)~"},
    {cmd::SAVE, R"~( SAVE command:

 Saves the current model in a file in text format.  The
 model can be read back with the "TAKE" command.)~"},
    {cmd::GENL, R"~( GENL command:

 Identical to "GEN", except that the generated model is
 written in PELKA-compatible format.  Variable names longer
 than 8 characters are compressed to fit that limit, which
 can make names no longer unique; TARVO warns when that
 happens.

 The "DIVERT" command can capture the generated model in a
 text file.)~"},
    {cmd::GEN, R"~( GEN command:

 Generates and displays the optimization problem derived
 from the model.  Variables that appear linearly are shown
 exactly.  Variables that appear nonlinearly in a row have a
 "?" in place of their coefficient.  When every variable can
 be solved for directly, no model is generated.)~"},
    {cmd::HELP, R"~( HELP command:

 "HELP" alone lists general information about TARVO, and
 "HELP  command" gives help on the command named.)~"},
    {cmd::PAGE, R"~( PAGE command:

 Sets the page or screen size in lines.  "PAGE 25" makes
 output pause before the 25th line of a report; a carriage
 return then prints the next batch of lines.  A page size of
 0 means no limit (for hard-copy terminals).)~"},
    {cmd::IPTOL, R"~( Form is:  IPTOL  F;   where  F  is a  nonnegative  fraction.

 When another integer solution is sought, only solutions
 better than the best one found so far by the fraction F
 are considered.)~"},
    {cmd::RANGE, R"~( RANGE command:

 Prints a range report on the right-hand sides and the
 objective coefficients.  "WIDTH" sets the width of the
 report, and "DIVERT" can send it to a file.  The command is
 disabled unless TARVO is set to compute ranges, which is
 done with "SET DUALCO 2"; range computation slows solving.)~"},
    {cmd::TERS, R"~( TERSE command:

 Switches the conversational style to terse: the solution
 report is no longer printed automatically at the optimum,
 and the solution can be browsed with commands such as
 "NONZ".  "VERBOSE" undoes "TERSE".)~"},
    {cmd::VERB, R"~( VERBOSE command:

 Returns the conversational style to the default "VERBOSE"
 style.)~"},
    {cmd::BAT, R"~( BATCH command:

 Toggles terminal echoing.  In batch mode the output is
 easier to read, and the run stops at the first major error.)~"},
    {cmd::MEM, R"~( MEM command:

 Prints summary statistics of the memory used by the model
 generator, which is separate from the memory used by the
 solver engine.)~"},
    {cmd::SMPS, R"~( SMPS command:

 Saves a linear or quadratic program to a file in free MPS
 format.  The model can be read back with the FRMPS command.
 MPS is a scalar format, so every set and subscripted
 variable is removed: MPS is therefore not recommended for
 saving typical TARVO models.)~"},
    {cmd::PAUS, R"~( PAUSE command:

 In a take file, pauses until a carriage return is typed at
 the terminal.  Any text after PAUSE on the line is shown on
 the terminal.)~"},
    {cmd::TIME, R"~( TIME command:

 Displays the cumulative CPU time since TARVO was started.)~"},
    {cmd::MIN, MIN_MAX_TEXT},
    {cmd::MAX, MIN_MAX_TEXT},
    {cmd::BIP, R"~( BIP command:

 Form is:  BIP  F;   where  F  is a  number.  When  searching
 for another integer solution, only solutions better than F
 are considered: larger than F when maximizing, smaller than
 F when minimizing.

 "BIP NONE" removes any BIP value previously set.)~"},
    {cmd::WIDTH, R"~( WIDTH command

 Sets the line width for input and output: "WIDTH N" sets
 the terminal width to N characters.  A wider terminal lets
 long variable names, which would otherwise be cut in the
 solution report, be shown in full.)~"},
    {cmd::HIDE, R"~( HIDE command:

 Hides the text of a model from the user, for example to
 protect the ideas in it.

 Once a model is hidden, commands that would show its text
 (for example LOOK and EDIT) are disabled, and disk copies
 of hidden models are encrypted.  The model can still be
 solved, and its solution reports generated.

 HIDE prompts for a password of up to 56 characters.
 Issuing HIDE again with the correct password returns the
 model to the normal unhidden state.)~"},
    {cmd::SET, R"~( SET command:

 Type:

    SET <tolerance-index> <new-value>

 or,

    SET <tolerance-name> <new-value>

 These commands override the default tolerance values.  The
 tolerances are listed below, together with their current
 settings and a short description of the use of each of
 them.

 Tolerance:
#PARAMETER-LISTING#

 All tolerances return to their default values when you
 type:

    SET DEFAULT

 The current value of a tolerance is shown when the value is
 left out of the command:

    SET <tolerance-name>

 or,

    SET <tolerance-index>

 The FREEZE command saves the current tolerance values to
 disk, so that later TARVO sessions start with the same
 values.)~"},
    {cmd::FREEZE, R"~( FREEZE command:

 Saves all current tolerance settings to disk.  They are
 reloaded automatically the next time TARVO starts, so that
 non-default values carry over from one run of the program
 to the next.  The SET command describes the tolerances.)~"},
    {cmd::STATS, R"~( STATS command:

 The STATS  command displays summary statistics regarding the
 properties of the generated model.)~"},
    {cmd::PICTURE, R"~( PICTURE command:

 Shows an abbreviated picture of the coefficients of the
 model in matrix form, which is useful when debugging
 models.  The following letter codes stand for linear
 coefficients:

    Letter Code      Coefficient Interval
    -------------------------------------
         Z              ( 0.0   , 0.1e-5)
         Y              [ 0.1e-5, 0.1e-4)
         X              [ 0.1e-4, 0.0001)
         W              [ 0.0001, 0.001 )
         V              [ 0.001 , 0.01  )
         U              [ 0.01  , 0.1   )
         T              [ 0.1   , 1.0   )
         A              [ 1.0   , 10.0  )
         B              [ 10.0  , 100.0 )
         C              [ 100.0 , 1000.0)
         D              [ 1000.0, 1.0e+4)
         E              [ 1.0e+4, 1.0e+5)
         F              [ 1.0e+5, 1.0e+6)
         G                  >= 1.0e+6

 Integer-valued linear coefficients from 1 to 9 are shown as
 they are, and every nonlinear coefficient is shown as a
 question mark.  Zero left-hand-side coefficients are not
 shown; zero right-hand-side values are shown.)~"},
    {cmd::RMPS, R"~( RMPS command:

 Reads an MPS file and converts the model to TARVO format.
 Characters that are not valid in variable names are changed
 to underscores.)~"},
    {cmd::FRMPS, R"~( FRMPS command:

 Reads a free-format MPS file and converts the model to
 TARVO format.  Characters that are not valid in variable
 names are changed to underscores, and names longer than 32
 characters are cut.)~"},
    {cmd::DBUID, R"~( DBUID command:

 Takes the user id that a database may need when it is
 reached through the @ODBC() function.  The DBPWD command
 takes the password.

 The user id lasts only until the program ends, and must be
 entered again after the next start.)~"},
    {cmd::DBPWD, R"~( DBPWD command:

 Takes the password that a database may need when it is
 reached through the @ODBC() function.  The DBUID command
 takes the user id.

 The password lasts only until the program ends, and must be
 entered again after the next start.)~"},
    {cmd::DEBUG, R"~( DEBUG command:

 Tracks down formulation errors in models that are
 infeasible or unbounded.  The model must be a linear
 program, with no integer variables and no nonlinear
 equations.

 For an infeasible model, DEBUG finds a smallest set of
 constraints and/or variable bounds that must be repaired:
 the Necessary constraints and bounds.  It may also find a
 Sufficient set, where fixing any one member removes the
 infeasibility.

 For an unbounded model, DEBUG finds Necessary and
 Sufficient sets of variables; bounding them makes the
 model bounded.)~"},
    {cmd::SMPI, R"~( SMPI command:

 Saves a model in MPI format.

#MPI-FORMAT#)~"},
    {cmd::APISET, R"~( APISET command:

 Changes default values of parameters of the PELKA API
 solver library, giving access to parameters that TARVO
 itself does not offer.  Its syntax is:

    APISET param-id {int|double} param-value

 where param-id is the id code of the parameter and
 param-value its new value.  You must state whether the
 parameter is an integer or a double.  These values are not
 stored in the configuration file from one run to the next.
#APISET-LISTING#)~"},
    {cmd::DUAL, R"~( DUAL command:

 Generates the dual formulation of the current model, in
 which the row names become the variable names.  Naming
 every row is recommended: an unnamed row gets a default
 name made of an underscore followed by the internal index
 of the row, which says little.)~"},
    {cmd::XDETEQ, R"~( XDETEQ command:

 Generates the explicit deterministic equivalent ("deteq")
 of the current model, which must be a stochastic
 programming model.  The deteq is the explicit math program
 that TARVO generates to solve the stochastic program.)~"},
    {cmd::RMPI, R"~( RMPI command:

 Reads a model in MPI format, converting it to TARVO format.

#MPI-FORMAT#)~"},
    {cmd::SHOWNL, R"~( SHOWNL command:

 Shows the nonlinear rows in a model.

 Like GEN, the command displays the generated model, but it
 shows only the rows that contain nonlinearities.  This
 helps in removing nonlinearities to reach a purely linear
 model.)~"},
    {cmd::RLPF, R"~( RLPF command:

 Reads a model in LP format, converting it to TARVO format.)~"},
    {cmd::LISTFIX, R"~( LISTFIX command:

 Lists all fixed variables that get substituted out of a model.
 The variable's name, value and substitution row are listed.)~"},
};

// The binary search relies on this order. With codes 10, 30, 20 a search for 20 would meet 30 in
// the middle, turn left and end on 30, so the entry would exist but not be found, and its command
// would get the default text without any error.
constexpr bool codes_ascending() {
  // Starts at the second entry because each one is compared with its predecessor. Equal codes fail
  // as well as falling ones: 7 after 7 returns false, so a command cannot have two entries of
  // which only the first would be found.
  for (std::size_t i = 1; i < std::size(TEXTS); ++i)
    if (TEXTS[i].code <= TEXTS[i - 1].code) return false;
  return true;
}
// The check runs while compiling, so a misplaced entry stops the build and costs nothing at run
// time. A new text goes in at the place its code demands, not simply at the end, and the entry
// count asserted below has to be raised with it.
static_assert(codes_ascending(), "help texts in code order");
// 47 commands have a text of their own besides MODEL; RVRT and REV, MIN and
// MAX share one.
static_assert(std::size(TEXTS) == 51);

}  // namespace

// The span refers to the constant table itself, not to a copy: it stays valid for the whole run,
// cannot be used to change an entry, and yields the entries in code order.
std::span<const HelpText> help_texts() { return TEXTS; }

// An empty view is the only sign that a code has no text, so an entry with an empty text would
// look the same as a missing one. MODEL has no entry and gives an empty view here; HELP deals with
// it beforehand by building its lines separately. A zero or negative code needs no special
// treatment as long as no entry carries it.
std::string_view help_text(int code) {
  // Finds the first entry whose code is not below the one sought, in at most six comparisons for
  // 51 entries. The comparison takes the table entry first and the bare code second, which is the
  // order in which lower_bound passes them.
  const auto it = std::lower_bound(std::begin(TEXTS), std::end(TEXTS), code,
                                   [](const HelpText& t, int c) { return t.code < c; });
  // The end test must come first, since the end position may not be dereferenced. With codes 10,
  // 20 and 40, a search for 30 stops at 40 and fails the equality test, while a search for 50
  // reaches the end; both give an empty view.
  return it != std::end(TEXTS) && it->code == code ? it->text : std::string_view{};
}

// The printer calls this for each line it handles, so an ordinary line is a normal argument and
// simply gives an empty view. The comparison covers the whole line and is exact: one extra blank,
// and the marker would be printed as it stands. Markers for listings also come back empty, and the
// printer tests for those afterwards. A further passage needs its own comparison here and must not
// be empty, or it would pass for no match.
std::string_view help_passage(std::string_view marker) {
  if (marker == help_marker::LINE_RANGE) return LINE_RANGE_PASSAGE;
  if (marker == help_marker::SOLUTION_REPORT) return SOLUTION_REPORT_PASSAGE;
  if (marker == help_marker::MPI_FORMAT) return MPI_PASSAGE;
  return {};
}

// The pieces are views into the argument, without copies, so the characters behind it must outlive
// the result. The result holds at least one line: empty text gives a single empty line, and text
// that ends in a line break gives an empty line after it.
std::vector<std::string_view> help_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (true) {
    // Traced for "ab", two line breaks and "c": the first search finds position 2 and stores "ab";
    // the next starts at 3, finds a break right there and stores an empty line; the last starts at
    // 4, finds none and stores "c".
    const std::size_t nl = text.find('\n', from);
    lines.push_back(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
    // Tested after the line is stored, so that a last line without a break is kept, and before the
    // step forward: npos plus one wraps round to zero, and the loop would start again from the
    // beginning without end.
    if (nl == std::string_view::npos) break;
    // Skips the break itself. After a break at the very end this equals the length of the text,
    // which find and substr both accept as a start; the next round then stores the empty last line
    // and stops.
    from = nl + 1;
  }
  return lines;
}

}  // namespace tv
