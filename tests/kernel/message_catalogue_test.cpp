/*
 * Runs ERRMSH on numbered messages and compares the screen text caught by the recording host with
 * an expected header and body. write_message turns the error dialog off, empties the captured
 * output, runs one message and splits the text, so a test sets its inserts in the engine's
 * environment first and reads the result afterwards. One test sweeps a range of numbers against
 * the catalogue; the others check how inserts, the compiled model and a stop inside a body change
 * what comes out. The host is reached without an engine and outlives each one, so old output or
 * calls must be cleared before new ones are examined.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/internal_stop.h"
#include "kernel/message_catalogue.h"
#include "kernel/messages.h"
#include "kernel/upward_services.h"
#include "kernel/params.h"
#include "support/model_fixture.h"
#include "support/recording_host.h"

namespace {

using tvtest::host;

struct Written {
  std::string header;
  std::vector<std::string> body;  // without the header block and the trailing blank lines
  // Set when ERRMSH threw NotBuilt; header and body then hold whatever was written before the
  // stop.
  bool not_built = false;
};

// Writes one message with headers on the screen and splits what came out.
Written write_message(tvtest::Engine& e, int number) {
  // With ERRDLG at 1 the header does not appear in the captured text, and the split below would
  // take body lines for it.
  tv::icell(e.env(), tv::prm::ERRDLG) = 0;
  host().output.clear();
  Written w;
  try {
    tv::ERRMSH(e.ws(), e.env(), tv::Msg{number});
  } catch (const tv::NotBuilt&) {
    // Only NotBuilt is caught, so another exception still fails the test. The text written up to
    // the throw stays in the host's output and is split as usual.
    w.not_built = true;
  }
  std::vector<std::string> lines;
  std::istringstream in(host().output);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // A blank line, the header, a blank line, then the body.
  if (lines.size() >= 3) {
    // For message 5 the lines are "", " [Error Code:    5]", "", "  There is no current model."
    // and "": index 1 is the header, the body starts at index 3, and the loop below drops the last
    // blank. With fewer than three lines both fields stay empty, so a silent message fails the
    // header comparison.
    w.header = lines[1];
    w.body.assign(lines.begin() + 3, lines.end());
  }
  while (!w.body.empty() && w.body.back().empty()) w.body.pop_back();
  return w;
}

// Puts the inserts into a known state before a message. Zero matters as a value here, because some
// entries choose their lines by it: 334 names a stage only when msg_int[1] is not zero. The
// print-once counter must go back to zero too, or an earlier message on the same engine could
// silence a later one.
void neutral_inserts(TVKTYPE& env) {
  for (int k = 0; k < 5; ++k) env.run_error.msg_int[k] = 0;
  for (double& r : env.run_error.msg_real) r = 0.0;
  env.text.msg_text1.set("FILE.TXT");
  env.text.msg_text2.set("NAME");
  env.host.print_once_count = 0;
  tv::icell(env, tv::prm::LINLEN) = 132;
}

const std::vector<std::string> GENERIC = {"  An unexpected error occurred.  Please contact PELKA.",
                                          "  Systems Technical Support."};
const std::vector<std::string> SOLVER_FAILURE = {
    "  The optimizer failed due to a serious error.  Please refer",
    "  to your documentation under Appendix B, \"Error Messages\"."};

// Tells whether an entry may stop for want of a name table. The search uses only the opening of a
// placeholder, brace to colon, so what follows the colon does not matter. A custom entry counts
// whatever its text holds.
bool takes_object_names(const tv::MessageEntry& m) {
  const std::string body = m.body;
  for (const char* k : {"{SET:", "{ROW:", "{VAR:", "{ATTR:", "{SOS:", "{CHANCE:", "{OWNER:"})
    if (body.find(k) != std::string::npos) return true;
  return m.custom;
}

// Every number prints under its header: the catalogue text, the generic text
// of retired and unused numbers, or the solver-failure text. Entries that name
// model objects stop loudly while the name tables are not there.
TEST(MessageCatalogue, EveryNumberPrints) {
  tvtest::Engine e;
  int entries = 0;
  std::vector<int> numbers;
  // Starts below zero so that a negative number is covered as well; the four numbers added next
  // lie around ten thousand, and SOLVER_FAILURE_BASE decides which of them expect the solver text.
  for (int n = -1; n <= 400; ++n) numbers.push_back(n);
  for (int n : {9998, 9999, 10000, 10045}) numbers.push_back(n);
  for (int n : numbers) {
    SCOPED_TRACE(n);
    neutral_inserts(e.env());
    const Written w = write_message(e, n);
    char header[32];
    // The number is right-aligned in five places: 7 gives " [Error Code:    7]", while 10045 fills
    // the field.
    std::snprintf(header, sizeof header, " [Error Code:%5d]", n);
    EXPECT_EQ(w.header, header);
    const tv::MessageEntry* m = tv::find_message(n);
    // The solver range is tested before the catalogue lookup counts, since a number there has no
    // entry to expect and would otherwise be held to the generic text.
    if (n >= tv::SOLVER_FAILURE_BASE) {
      EXPECT_EQ(w.body, SOLVER_FAILURE);
    } else if (m == nullptr) {
      EXPECT_EQ(w.body, GENERIC);
    } else {
      ++entries;
      // A number is either in the catalogue or retired, not both.
      EXPECT_FALSE(tv::is_retired_message(n));
      if (w.not_built)
        EXPECT_TRUE(takes_object_names(*m));
      else
        EXPECT_FALSE(w.body.empty());
    }
  }
  // Catches an entry whose number lies outside the sweep: it would be part of CATALOGUE_SIZE but
  // not be counted above.
  EXPECT_EQ(entries, tv::CATALOGUE_SIZE);
  for (int r : {9, 10, 25, 79, 95, 96, 97, 98, 99, 142, 333}) {
    EXPECT_TRUE(tv::is_retired_message(r));
    EXPECT_EQ(tv::find_message(r), nullptr);
  }
}

TEST(MessageCatalogue, HeaderOfAWideNumber) {
  tvtest::Engine e;
  // Six digits do not fit the five places, so the field is filled with asterisks instead of being
  // widened or cut.
  EXPECT_EQ(write_message(e, 123456).header, " [Error Code:*****]");
  EXPECT_EQ(write_message(e, 123456).body, SOLVER_FAILURE);
}

// One message with the inserts that differ from the neutral ones. The expected body leaves out
// trailing blank lines, as write_message does, but keeps blank lines in the middle.
struct TextCase {
  int number;
  std::function<void(TVKTYPE&)> inserts;
  std::vector<std::string> body;
};

// Texts with their inserts, and the entries whose lines depend on them.
TEST(MessageCatalogue, TextsWithInserts) {
  // Six characters longer than the 64 that messages 37 and 117 print, so a missing cut would show
  // in the body.
  const std::string name70(70, 'N');
  const std::string name64(64, 'N');
  // A number is repeated where an insert selects the lines. Message 182 with msg_int[1] at 0
  // prints one line without a number, although msg_text2 still holds "NAME"; at 7 it adds the line
  // number, and a msg_text2 that is not blank adds the invalid line.
  const TextCase cases[] = {
      {29, [](TVKTYPE& env) { env.run_error.msg_int[2] = 12; },
       {"  Invalid number of initialization values in a DATA/INIT/CALC",
        "  statement.  The required number of values is:          12."}},
      {7, [](TVKTYPE& env) { env.text.msg_text1.set("a.tvk"); },
       {" Unable to open file:", "    a.tvk"}},
      {48, [](TVKTYPE& env) { env.text.msg_text1.set("a.tvk"); },
       {"  Unable to open file:", "    a.tvk"}},
      {37, [&](TVKTYPE& env) { env.text.msg_text2.set(name70); },
       {"  Name already in use: " + name64, "   Choose a different name."}},
      {117, [&](TVKTYPE& env) { env.text.msg_text1.set(name70); },
       {"  Invalid command: " + name64, "  Type 'COM' to see valid commands."}},
      {3, [](TVKTYPE& env) { env.text.msg_text2.set(std::string(60, 'x')); },
       {"  Overlength line, characters may have been lost off end.",
        "  Use carriage returns to break up over several input lines",
        "  so that line length does not exceed: 800", "", " " + std::string(40, 'x')}},
      {4, [](TVKTYPE& env) { env.model.line_count = 12; },
       {"  Valid lines are 1 to    12. Type 'ALL' to reference all lines."}},
      {130, [](TVKTYPE& env) { env.text.msg_text2.set("ITRLIX 5"); },
       {"  The following parameter name was not recognized: ITRLIX"}},
      {136, [](TVKTYPE& env) { env.run_error.msg_int[1] = 4; },
       {"  Error (4) performing @TEXT() output operation."}},
      {167, [](TVKTYPE& env) { env.run_error.msg_int[2] = 3; },
       {"  Incorrect number of ranges specified."}},
      {167, [](TVKTYPE& env) { env.run_error.msg_int[1] = 2; env.run_error.msg_int[2] = 3; },
       {"  Incorrect number of ranges specified:            2",
        "  Number of ranges required:                       3"}},
      {182, [](TVKTYPE& env) { env.run_error.msg_int[1] = 7; env.text.msg_text2.blank(); },
       {"  Error in MPS, MPI or LP file on line number:            7"}},
      {182, [](TVKTYPE& env) { env.run_error.msg_int[1] = 7; env.text.msg_text2.set("ROWS x"); },
       {"  Error in MPS, MPI or LP file on line number:            7", "",
        "  Text of invalid line:", " ROWS x"}},
      {182, [](TVKTYPE&) {}, {"  Error in MPS, MPI or LP file."}},
      {191, [](TVKTYPE& env) { env.run_error.msg_int[1] = 2007; env.text.msg_text1.set("PXsolve"); },
       {"  The PELKA API returned the following error code:        2007",
        "  PELKA API routine: PXsolve",
        "  A null or deleted handle was passed to the library."}},
      {191, [](TVKTYPE& env) { env.run_error.msg_int[1] = 77; env.text.msg_text1.set("PXsolve"); },
       {"  The PELKA API returned the following error code:          77",
        "  PELKA API routine: PXsolve"}},
      {222, [](TVKTYPE& env) { env.run_error.msg_int[1] = 6; },
       {"  A variable or row reference argument was expected", "  for the following function:",
        "     @RANGED()"}},
      {222, [](TVKTYPE& env) { env.run_error.msg_int[1] = 9; },
       {"  A variable or row reference argument was expected", "  for the following function:"}},
      {225, [](TVKTYPE&) {},
       {"  Invalid format for a CALC expression.  CALC expressions",
        "  must be simple assignments, e.g., x = f(...);"}},
      {231, [](TVKTYPE& env) { env.run_error.msg_int[1] = 35; env.run_error.msg_int[3] = 100; },
       {"  Unable to set Pelka API parameter:", "       id:           35",
        "     type:          INT", "    value:          100"}},
      {231, [](TVKTYPE& env) { env.run_error.msg_int[1] = 35; env.run_error.msg_int[2] = 1;
                               // msg_int[2] at 1 selects the DOUBLE form, whose value comes from
                               // msg_real[0]; at 0, as in the case above, the value is the integer
                               // in msg_int[3].
                               env.run_error.msg_real[0] = 0.5; },
       {"  Unable to set Pelka API parameter:", "       id:           35",
        "     type:       DOUBLE", "    value:   0.500000000000000"}},
      {234, [](TVKTYPE& env) { env.host.truncated_count = 3; },
       {"3 large number(s) were truncated to a value of: 1e+307"}},
      {315, [](TVKTYPE& env) { env.text.msg_text2.set("MONDAY TUESDAY"); env.run_error.msg_int[3] = 6; },
       {"  The following set member:", "    MONDAY", "  appears more than once in set:"}},
      {316, [](TVKTYPE& env) { env.run_error.msg_int[1] = 2010; },
       {"  Unable to generate the deterministic equivalent.", "",
        "  The input to the library is invalid."}},
      {321, [](TVKTYPE&) {}, {"  Unable to generate individual scenario model."}},
      {334, [](TVKTYPE&) {}, {"  No recourse variables assigned to at least one stage."}},
      {334, [](TVKTYPE& env) { env.run_error.msg_int[1] = 2; },
       {"  No recourse variables assigned to stage:           2"}},
      {258, [](TVKTYPE& env) { env.host.error_line = 17; env.text.msg_text2.set("STOP here"); },
       {"  Model execution halted.  STOP statement encountered", "  at line:           17", "",
        " STOP here"}},
      {66, [](TVKTYPE&) {},
       {"   Warning: Total fixed rows with non-unique roots:            0",
        "   The non-unique root row and variable pair is:",
        "   The solution is not unique and may not be optimal."}},
      {102, [](TVKTYPE& env) { env.text.input_line.set("XCOST(2) = 5"); },
       {"  Unrecognized model object name: XCOST(2)"}},
      {57, [](TVKTYPE& env) { env.text.msg_text1.set("d.txt"); env.text.input_line.set(std::string(100, 'v'));
                              // The 100 characters are cut to suit the line length: four blanks
                              // and 59 characters make 63, one less than 64.
                              tv::icell(env, tv::prm::LINLEN) = 64; },
       {"  Invalid input encountered in @TEXT data file:", "", "    d.txt", "", "  on line:", "",
        "    " + std::string(59, 'v')}},
      {129, [](TVKTYPE& env) { env.run_error.msg_int[2] = tv::prm::RELINT; },
       {"  The parameter value is not valid.", "  A decimal value was expected in the range of:",
        "       1.00000000000000E-032 to    1.00000000000000"}},
      {129, [](TVKTYPE& env) { env.run_error.msg_int[2] = tv::prm::ILFTOL; },
       {"  The parameter value is not valid.", "  A decimal value was expected in the range of:",
        "       1.00000000000000E-016 to +inf."}},
      {129, [](TVKTYPE& env) { env.run_error.msg_int[2] = tv::prm::LINLEN; },
       {"  The parameter value is not valid.", "  An integer value was expected in the range of:",
        "           64 to          800"}},
      {129, [](TVKTYPE& env) { env.run_error.msg_int[2] = tv::prm::HURDLE; },
       {"  The parameter value is not valid."}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.number);
    // A new engine for each case, because neutral_inserts does not reset fields such as
    // line_count, truncated_count or error_line that some cases set.
    tvtest::Engine e;
    neutral_inserts(e.env());
    // Must follow neutral_inserts, which would overwrite the case's own values.
    c.inserts(e.env());
    const Written w = write_message(e, c.number);
    EXPECT_EQ(w.body, c.body);
  }
}

// Messages 355 and 356 name the set of MSG_INT2 only when the compiled model has it.
TEST(MessageCatalogue, SetLineOnlyForASetOfTheModel) {
  tvtest::Engine e;
  tvtest::ModelFixture m(e);
  m.primitive_set("CITY", {"A", "B"});
  const std::vector<std::string> head355 = {"  Invalid set member for insertion in to set:"};
  const std::vector<std::string> head356 = {
      "  Inserting members into primitive sets is not currently",
      "  supported.  Use a derived set instead."};
  // The model has one set, so 0 stands for no set, 1 is CITY and 2 lies just past the last one.
  for (int set : {0, 1, 2}) {
    SCOPED_TRACE(set);
    // The engine is kept through the loop, so the inserts are reset before msg_int[2] receives the
    // set number.
    neutral_inserts(e.env());
    e.env().run_error.msg_int[2] = set;
    std::vector<std::string> want355 = head355, want356 = head356;
    if (set == 1) {
      want355.push_back("    CITY");
      // 356 puts a blank line and a label before the name, where 355 adds just the indented name.
      want356.insert(want356.end(), {"", "  Set name: CITY"});
    }
    EXPECT_EQ(write_message(e, 355).body, want355);
    EXPECT_EQ(write_message(e, 356).body, want356);
  }
}

// A stop inside a message body ends the host's recording and restores the
// flags that the message changed, so later output is not swallowed.
TEST(MessageCatalogue, StopInsideABodyClosesTheRecording) {
  tvtest::Engine e;
  host().calls.clear();
  // Known values that the last two checks expect back, so a setting left behind by the message
  // would show.
  e.env().host.stability = -1;
  e.env().host.output_suppressed = 1;
  // Message 69 names the model row of a solver row through the solve
  // driver's map, here one that stops.
  tv::UpwardServices& up = tv::upward();
  // The table of services is shared, so the real function is kept and put back for the tests that
  // run later in the same process.
  const auto saved = up.model_row_of_solver_row;
  up.model_row_of_solver_row = [](std::int32_t*, TVKTYPE&, std::int32_t) -> std::int32_t {
    tv::not_built("a map that stops");
  };
  e.env().run_error.msg_int[1] = 1;
  // An EXPECT rather than an ASSERT, so the test goes on to restore the map even when this check
  // fails.
  EXPECT_THROW(tv::ERRMSH(e.ws(), e.env(), tv::Msg::UndefinedArithmetic), tv::NotBuilt);
  up.model_row_of_solver_row = saved;
  // One call opens the recording and one ends it; the last call of all must be the closing "RECORD
  // 0".
  EXPECT_EQ(host().count("RECORD"), 2);
  EXPECT_EQ(host().calls.back(), "RECORD 0");
  EXPECT_EQ(e.env().host.stability, -1);
  EXPECT_EQ(e.env().host.output_suppressed, 1);
}

}  // namespace
