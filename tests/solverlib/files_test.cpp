// Files and bad input: MPS files that are truncated or malformed, files
// that do not exist, parameter files, handles that are null or deleted, and
// numbers in files under a locale with a decimal comma.
#include <clocale>
#include <cstdlib>

#include "library_fixture.h"

namespace {

using pxtest::CodeModel;
using pxtest::Library;

// Exercises the library's file readers and writers, its parameters and its handle checks through
// the public PX calls. Most tests build a model, from text put on disk by write_file or from a
// CodeModel, pass it through a file, and compare what comes back with the source. Others damage a
// valid file and check the status, the reported line and the message. GOOD_MPS is the common
// starting point for the MPS cases; its column positions matter, since it is also read in the
// fixed format. The last test repeats the main round trips while CommaDecimals holds a locale with
// a decimal comma.
const char* const GOOD_MPS =
    "NAME          TINY\n"
    "ROWS\n"
    " N  COST\n"
    " L  LIM1\n"
    " G  LIM2\n"
    "COLUMNS\n"
    "    X         COST         1.0   LIM1         1.0\n"
    "    X         LIM2         1.0\n"
    "    Y         COST         2.0   LIM1         1.0\n"
    "RHS\n"
    "    RHS       LIM1         4.0   LIM2         1.0\n"
    "    RHS       COST        -3.0\n"
    "BOUNDS\n"
    " UP BND       Y            3.0\n"
    "ENDATA\n";

// The stream is a temporary that is destroyed at the end of its statement, so the text is flushed
// and closed before the path is returned. Writing the same name again replaces the earlier
// content, which the loops below rely on.
std::string write_file(const std::string& name, const std::string& text) {
  const std::string path = pxtest::temp_file(name);
  std::ofstream(path) << text;
  return path;
}

TEST(Files, MpsModelReadsWithNamesAndObjectiveConstant) {
  Library lib;
  // The model is min X + 2Y + 3 with X + Y <= 4, X >= 1 and Y <= 3. The right side of -3 on the
  // cost row enters with its sign turned, as the constant +3.
  ASSERT_EQ(PXreadMPSFile(lib.model, write_file("good.mps", GOOD_MPS).c_str(), PX_MPS_FORMAT_FIXED), 0);
  int status = -1;
  ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
  double objective = 0;
  PXgetInfo(lib.model, PX_DINFO_POBJ, &objective);
  EXPECT_DOUBLE_EQ(objective, 4.0);  // x = 1, y = 0, constant 3
  char name[64];
  ASSERT_EQ(PXgetVariableNamej(lib.model, 1, name), 0);
  // Indices count from 0, so 1 is the second column.
  EXPECT_STREQ(name, "Y");
  ASSERT_EQ(PXgetConstraintNamei(lib.model, 1, name), 0);
  // The cost row is not counted among the constraints: LIM1 is 0 and LIM2 is 1, although LIM2 is
  // the third entry in ROWS.
  EXPECT_STREQ(name, "LIM2");

  // A maximised model with an integer column survives a write and a read
  // in both forms.
  CodeModel cm;
  cm.variables(2, 0.0, 10.0);
  cm.var_type[1] = 'I';
  cm.objective(PX_MAX, [](auto& b) { b.linear({{0, 1.0}, {1, 2.0}}, 0.5); });
  // A row is an expression compared with zero, so the constant -4 stands for x + y <= 4.
  cm.row('L', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -4.0); });
  Library src;
  ASSERT_EQ(cm.load(src.model), 0);
  // Reading uses the format the file was written in, and a new Library makes sure that the data
  // comes from the file.
  for (int format : {PX_MPS_FORMAT_FIXED, PX_MPS_FORMAT_FREE}) {
    const std::string path = pxtest::temp_file("max" + std::to_string(format) + ".mps");
    ASSERT_EQ(PXwriteMPSFile(src.model, path.c_str(), format), 0);
    Library back;
    ASSERT_EQ(PXreadMPSFile(back.model, path.c_str(), format), 0);
    int sense = 0;
    double constant = 0, obj[2];
    ASSERT_EQ(PXgetLPData(back.model, &sense, &constant, obj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr),
              0);
    // The sense and the coefficients are checked together: a maximisation turned into a
    // minimisation with negated costs is the same problem but would fail here.
    EXPECT_EQ(sense, PX_MAX);
    EXPECT_DOUBLE_EQ(constant, 0.5);
    EXPECT_DOUBLE_EQ(obj[1], 2.0);
    char types[2];
    ASSERT_EQ(PXgetVarType(back.model, types), 0);
    EXPECT_EQ(types[0], 'C');
    EXPECT_EQ(types[1], 'I');
  }
}

TEST(Files, BadMpsFilesGiveAnErrorWithTheLine) {
  // Kept intact to find positions; each case edits its own copy, so the offsets stay valid.
  const std::string good = GOOD_MPS;
  struct Case {
    const char* what;
    std::string text;
    // False where the test asks for no line number: the input ends too early or was never MPS.
    bool line_known;
  };
  // The truncated case stops at a line end, so the lines that remain are well formed and the fault
  // is what is absent. The search for the unknown row runs on into the next line to hit the LIM2
  // in COLUMNS rather than the one in ROWS, and only its four letters are replaced. The bound case
  // replaces zero characters, which inserts a line whose text starts after column 70.
  const std::vector<Case> cases = {
      {"truncated in COLUMNS", good.substr(0, good.find("    Y")), false},
      {"bad number", std::string(GOOD_MPS).replace(good.find("4.0"), 3, "4.x"), true},
      {"unknown row", std::string(GOOD_MPS).replace(good.find("LIM2         1.0\n    Y"), 4, "LIMX"), true},
      {"unknown section", std::string(GOOD_MPS).replace(good.find("BOUNDS"), 6, "BOUNCE"), true},
      {"bound beyond the fixed fields",
       std::string(GOOD_MPS).replace(good.find(" UP BND"), 0, std::string(70, ' ') + "Z\n"), true},
      {"text in the first field of an RHS line",
       std::string(GOOD_MPS).replace(good.find("    RHS       COST"), 4, " GARBAGE  "), true},
      {"a set name in the first field of an RHS line",
       std::string(GOOD_MPS).replace(good.find("    RHS       COST"), 18, " GARBAGE      COST"), true},
      {"not an MPS file", "hello\nworld\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    // A new library for each case keeps an earlier error text or model from satisfying the checks.
    Library lib;
    const int rc = PXreadMPSFile(lib.model, write_file("bad.mps", c.text).c_str(), PX_MPS_FORMAT_FIXED);
    EXPECT_EQ(rc, PXERR_BAD_FILE) << c.what;
    int line = -1;
    char text[256] = "";
    ASSERT_EQ(PXgetFileError(lib.model, &line, text), 0);
    EXPECT_STRNE(text, "") << c.what;
    // The message is expected to be indented by four spaces.
    EXPECT_EQ(std::string(text).substr(0, 4), "    ") << c.what;
    if (c.line_known) {
      EXPECT_GT(line, 0) << c.what << ": " << text;
    }
    // The wording of the case name selects this check, so renaming those two cases would drop it
    // without notice. Lines count from 1: NAME is 1, RHS is 10, and the edited COST entry is 12.
    if (std::string(c.what).find("first field") != std::string::npos) {
      EXPECT_EQ(line, 12) << c.what;
      EXPECT_NE(std::string(text).find("Text in the first field of an RHS line at line 12:  GARBAGE"), std::string::npos)
          << text;
    }
    // A failed read must leave no partial model behind, so even the number of variables is
    // refused.
    int n = 0;
    EXPECT_EQ(PXgetInfo(lib.model, PX_IINFO_NUM_VARS, &n), PXERR_NO_MODEL_LOADED) << c.what;
  }
  Library lib;
  // A file that cannot be opened has a status of its own, apart from one with bad content. No test
  // here may write missing.mps.
  EXPECT_EQ(PXreadMPSFile(lib.model, pxtest::temp_file("missing.mps").c_str(), PX_MPS_FORMAT_FIXED),
            PXERR_UNABLE_TO_OPEN_FILE);
}

TEST(Files, ParametersAreTypedAndSurviveAParameterFile) {
  Library lib;
  // Must come before the second model is created, because that model is expected to take over the
  // 77.
  EXPECT_EQ(PXsetEnvIntParameter(lib.env, 1030, 77), 0);
  EXPECT_EQ(PXsetEnvDouParameter(lib.env, 1030, 77.0), PXERR_INVALID_PARAMETER) << "wrong type";
  EXPECT_EQ(PXsetEnvIntParameter(lib.env, 4242, 1), PXERR_INVALID_PARAMETER) << "unknown number";
  // Number 6609 is refused on the environment but accepted on a model, by the stochastic setter
  // and by the plain integer setter further down. The stochastic setter in turn refuses the
  // ordinary 1030.
  EXPECT_EQ(PXsetEnvIntParameter(lib.env, 6609, 1), PXERR_INVALID_PARAMETER) << "stochastic on env";
  EXPECT_EQ(PXsetModelStocIntParameter(lib.model, 6609, 1), 0);
  EXPECT_EQ(PXsetModelStocIntParameter(lib.model, 1030, 1), PXERR_INVALID_PARAMETER);
  int status = 0;
  pxModel second = PXcreateModel(lib.env, &status);
  int value = 0;
  ASSERT_EQ(PXgetModelIntParameter(second, 1030, &value), 0);
  EXPECT_EQ(value, 77) << "a new model starts with the environment's values";
  ASSERT_EQ(PXsetModelDouParameter(second, 1254, 1e-9), 0);
  ASSERT_EQ(PXsetModelIntParameter(second, 6609, 3), 0);
  const std::string path = pxtest::temp_file("params.par");
  ASSERT_EQ(PXwriteModelParameter(second, path.c_str()), 0);
  // Reading must replace values already set: lib.model holds 1 for 6609 from above and has to end
  // with 3.
  ASSERT_EQ(PXreadModelParameter(lib.model, path.c_str()), 0);
  ASSERT_EQ(PXgetModelIntParameter(lib.model, 1030, &value), 0);
  EXPECT_EQ(value, 77);
  ASSERT_EQ(PXgetModelIntParameter(lib.model, 6609, &value), 0);
  EXPECT_EQ(value, 3);
  double tol = 0;
  ASSERT_EQ(PXgetModelDouParameter(lib.model, 1254, &tol), 0);
  EXPECT_DOUBLE_EQ(tol, 1e-9);
  EXPECT_EQ(PXreadModelParameter(lib.model, write_file("bad.par", "1030 x\n").c_str()), PXERR_BAD_FILE);
}

TEST(Files, NullAndDeletedHandlesGiveAnErrorStatus) {
  int status = -1;
  pxEnv env = PXcreateEnvProdCode(&status, nullptr, "", nullptr);
  pxModel model = PXcreateModel(env, &status);
  pxModel copy = PXcopyModel(model, &status);
  ASSERT_NE(copy, nullptr);
  // Deleting clears the caller's variable, so the old handle value is saved first; otherwise the
  // loop below would test null twice and no deleted model.
  pxModel kept_model = model;
  ASSERT_EQ(PXdeleteModel(&model), 0);
  EXPECT_EQ(model, nullptr) << "the cell is cleared";
  pxEnv kept_env = env;
  // The copy is not deleted on its own. It is still alive here and has to become invalid together
  // with its environment.
  ASSERT_EQ(PXdeleteEnv(&env), 0);
  EXPECT_EQ(env, nullptr);
  double x = 0;
  int n = 0;
  // The deleted model, the copy that went with its environment, and null.
  for (pxModel m : {kept_model, copy, static_cast<pxModel>(nullptr)}) {
    EXPECT_EQ(PXoptimize(m, 0, &status), PXERR_INVALID_HANDLE);
    EXPECT_EQ(PXgetPrimalSolution(m, &x), PXERR_INVALID_HANDLE);
    EXPECT_EQ(PXgetInfo(m, PX_IINFO_NUM_VARS, &n), PXERR_INVALID_HANDLE);
    EXPECT_EQ(PXsetModelIntParameter(m, 1030, 1), PXERR_INVALID_HANDLE);
    // The handle is checked before the file: x.mps need not exist, and the answer is still the
    // handle error.
    EXPECT_EQ(PXreadMPSFile(m, "x.mps", 0), PXERR_INVALID_HANDLE);
    EXPECT_EQ(PXsolveMIP(m, &status), PXERR_INVALID_HANDLE);
    // PXdeleteModel takes the address of a handle. A cell holding a null or stale handle is an
    // invalid handle, while a missing address, as in the last check on PXdeleteEnv, is
    // PXERR_INVALID_NULL.
    pxModel cell = m;
    EXPECT_EQ(PXdeleteModel(&cell), PXERR_INVALID_HANDLE);
  }
  // The function returns a handle, so the reason for a null result arrives through status.
  EXPECT_EQ(PXcreateModel(kept_env, &status), nullptr);
  EXPECT_EQ(status, PXERR_INVALID_HANDLE);
  EXPECT_EQ(PXsetEnvIntParameter(kept_env, 1030, 1), PXERR_INVALID_HANDLE);
  EXPECT_EQ(PXdeleteEnv(&kept_env), PXERR_INVALID_HANDLE);
  EXPECT_EQ(PXdeleteEnv(nullptr), PXERR_INVALID_NULL);
}

TEST(Files, EveryErrorCodeHasAText) {
  for (int code : {PXERR_OUT_OF_MEMORY,       PXERR_UNABLE_TO_OPEN_FILE,  PXERR_BAD_FILE,
                   PXERR_INVALID_INDEX,       PXERR_INVALID_PARAMETER,    PXERR_INVALID_HANDLE,
                   PXERR_INVALID_NULL,        PXERR_NO_MODEL_LOADED,      PXERR_NOT_SUPPORTED,
                   PXERR_INVALID_INPUT,       PXERR_NO_SOLUTION,          PXERR_INVALID_INSTRUCTION,
                   PXERR_ITERATION_LIMIT,     PXERR_TIME_LIMIT,           PXERR_NOT_CONVEX,
                   PXERR_NUMERIC_ERROR,       PXERR_USER_INTERRUPT,       PXERR_FORMAT_NOT_SUPPORTED,
                   PXERR_DUPLICATE_VARIABLES, PXERR_UNSUPPORTED_FUNCTION, PXERR_BOUNDS_OUT_OF_RANGE,
                   PXERR_NONLINEAR_ROW}) {
    // Cleared for each code, so that a call which writes nothing fails the length check instead of
    // passing on the text of the code before. The texts are available without an environment.
    char text[1000] = "";
    EXPECT_EQ(PXgetErrorMessage(nullptr, code, text), 0) << code;
    EXPECT_GT(std::strlen(text), 5u) << code;
  }
  char text[1000];
  // An unknown number is refused as bad input instead of receiving a general text.
  EXPECT_EQ(PXgetErrorMessage(nullptr, 1234, text), PXERR_INVALID_INPUT);
}

}  // namespace

namespace {

TEST(Files, MpiFilesCarryNonlinearModelsWhole) {
  // min x*y + exp(z)  s.t.  x + y >= 1 (named), sin(x) + z <= 2, z free,
  // y integer.
  CodeModel cm;
  cm.variables(3, 0.0, 10.0);
  // At -1e30 the bound counts as infinite, which makes z free.
  cm.lower[2] = -1e30;
  cm.var_type[1] = 'I';
  cm.objective(PX_MIN, [](auto& b) { b.var(0).var(1).op(PX_INS_MULTIPLY).var(2).op(PX_INS_EXP).op(PX_INS_PLUS); });
  // The marker and its words 0, 3 and 4 do not change the row's value, but they are part of the
  // code and must come back from the file.
  cm.row('G', [](auto& b) { b.op(PX_INS_USER_MARKER, 0).op(3).op(4).linear({{0, 1.0}, {1, 1.0}}, -1.0); });
  cm.row('L', [](auto& b) { b.var(0).op(PX_INS_SIN).var(2).op(PX_INS_PLUS).num(2).op(PX_INS_MINUS); });
  Library src;
  ASSERT_EQ(cm.load(src.model), 0);
  char row_a[] = "BALANCE", row_b[] = "CURVE";
  char* rows[] = {row_a, row_b};
  ASSERT_EQ(PXloadNameData(src.model, "Small model", nullptr, nullptr, nullptr, nullptr, rows, nullptr, nullptr), 0);
  const std::string path = pxtest::temp_file("model.mpi");
  ASSERT_EQ(PXwriteMPIFile(src.model, path.c_str()), 0);
  Library back;
  ASSERT_EQ(PXreadMPIFile(back.model, path.c_str()), 0);

  // Gathers the model's code, constants, types, bounds and sense in a tuple, so that two models
  // can be compared with one ==. The two counts are asked for first because they size the buffers
  // that PXgetInstruct fills.
  auto instruct = [](pxModel m) {
    int words = 0, numbers = 0;
    PXgetInfo(m, PX_IINFO_NUM_CODE_WORDS, &words);
    PXgetInfo(m, PX_IINFO_NUM_NUMBERS, &numbers);
    std::vector<int> code(static_cast<std::size_t>(words)), row_start(2), row_length(2);
    std::vector<double> values(static_cast<std::size_t>(numbers)), lower(3), upper(3);
    std::vector<char> row_type(2), var_type(3);
    int sense = 0, obj_start = 0, obj_length = 0;
    EXPECT_EQ(PXgetInstruct(m, &sense, row_type.data(), var_type.data(), code.data(), values.data(), nullptr,
                            &obj_start, &obj_length, row_start.data(), row_length.data(), lower.data(), upper.data()),
              0);
    return std::make_tuple(code, values, row_type, var_type, lower, upper, sense);
  };
  // Equality is exact, so the order of the constants and the last digit of each number must
  // survive the text form.
  EXPECT_EQ(instruct(back.model), instruct(src.model));
  char name[64];
  ASSERT_EQ(PXgetConstraintNamei(back.model, 1, name), 0);
  EXPECT_STREQ(name, "CURVE");
  int nlp = 0;
  PXgetInfo(back.model, PX_IINFO_NUM_NLP_CONS, &nlp);
  // Counts constraints alone: the sine row is nonlinear, the marked row is linear, and the
  // nonlinear objective does not add to it.
  EXPECT_EQ(nlp, 1);

  // A damaged copy names its line.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string damaged = text.str();
  // SIN occurs in neither the title nor the row names, so the edit hits the instruction. The new
  // word has the same length and leaves the line structure as it was.
  damaged.replace(damaged.find("SIN"), 3, "SUN");
  const std::string bad = pxtest::temp_file("bad.mpi");
  std::ofstream(bad) << damaged;
  Library broken;
  EXPECT_EQ(PXreadMPIFile(broken.model, bad.c_str()), PXERR_BAD_FILE);
  int line = 0;
  char message[256];
  PXgetFileError(broken.model, &line, message);
  EXPECT_GT(line, 1);
  EXPECT_NE(std::string(message).find("SUN"), std::string::npos) << message;

  // A title that does not open its line is the rest of that line.
  const std::string joined = pxtest::temp_file("joined.mpi");
  // The smallest model that loads: no variables, and an objective that pushes the constant 0. The
  // title has two blanks between its words and is expected back with one.
  std::ofstream(joined) << "MPI 1 TITLE Two  words\nVARIABLES 0\nNUMBERS 1\n 0\nOBJECTIVE - MIN 2\n"
                           "  PUSHNUM 0\nEND\n";
  Library titled;
  ASSERT_EQ(PXreadMPIFile(titled.model, joined.c_str()), 0);
  char title[64] = "", unused[64];
  ASSERT_EQ(PXgetNameData(titled.model, title, unused, unused, unused, unused, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(title, "Two words");
}

TEST(Files, TextFormatWritesThePlainRowSyntax) {
  CodeModel cm;
  cm.variables(2, 0.0, 1e30);
  cm.upper[1] = 4;
  cm.var_type[0] = 'B';
  // A binary variable needs its upper bound set here, since variables() gave both columns 1e30.
  cm.upper[0] = 1;
  cm.objective(PX_MAX, [](auto& b) { b.linear({{0, 3.0}, {1, 2.0}}, 0.0); });
  cm.row('L', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -4.0); });
  // The constant +1 moves to the right side with its sign turned: C1 - C2 + 1 >= 0 is written as
  // C1 - C2 >= -1.
  cm.row('G', [](auto& b) { b.linear({{0, 1.0}, {1, -1.0}}, 1.0); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  const std::string path = pxtest::temp_file("model.qtx");
  ASSERT_EQ(PXwritePELKAFile(lib.model, path.c_str()), 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Unnamed columns and rows get the names C1 and R1 onward, counted from 1, and a coefficient of
  // 1 is left out. The binary column shows up as INT without a line for its bound of 1, while the
  // upper bound of 4 on C2 becomes SUB.
  EXPECT_EQ(text.str(), "MAX 3 C1 + 2 C2\nST\nR1) C1 + C2 <= 4\nR2) C1 - C2 >= -1\nEND\nINT C1\nSUB C2 4\n");

  // The syntax has no exponent part: very small and very large numbers are
  // written out in full.
  CodeModel wide;
  wide.variables(1, 0.0, 1e30);
  wide.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.25e-7}}, 0.0); });
  wide.row('G', [](auto& b) { b.linear({{0, 1.0}}, -2.5e20); });
  Library w;
  ASSERT_EQ(wide.load(w.model), 0);
  ASSERT_EQ(PXwritePELKAFile(w.model, path.c_str()), 0);
  std::ifstream again(path);
  std::stringstream wide_text;
  wide_text << again.rdbuf();
  // The infinite upper bound produces no SUB line, and the large number appears with its exact
  // digits.
  EXPECT_EQ(wide_text.str(), "MIN 0.000000125 C1\nST\nR1) C1 >= 250000000000000000000\nEND\n");
}

}  // namespace

namespace {

TEST(Files, EveryPrefixOfAModelFileReadsOrFailsCleanly) {
  // MPS: every cut of the file either reads (a cut at a line end after
  // ENDATA) or is reported with its text; none may crash.
  const std::string mps = GOOD_MPS;
  // Each position gives two inputs: the text cut there, starting with an empty file, and the whole
  // text with that character turned into a blank at odd positions or a tab at even ones. Both
  // formats are tried because tabs and columns matter differently to them.
  for (int format : {PX_MPS_FORMAT_FREE, PX_MPS_FORMAT_FIXED})
    for (std::size_t cut = 0; cut < mps.size(); ++cut)
      for (const std::string& text : {mps.substr(0, cut), std::string(mps).replace(cut, 1, cut % 2 ? " " : "\t")}) {
        Library lib;
        const int rc = PXreadMPSFile(lib.model, write_file("cut.mps", text).c_str(), format);
        // Success is allowed because changing a blank, for instance, may do no harm. What was
        // loaded is not compared.
        EXPECT_TRUE(rc == PXERR_BAD_FILE || rc == 0) << cut;
      }
  // MPI of a small nonlinear model, cut and with one character changed.
  CodeModel cm;
  cm.variables(2);
  cm.objective(PX_MIN, [](auto& b) { b.var(0).op(PX_INS_EXP).var(1).op(PX_INS_PLUS); });
  cm.row('G', [](auto& b) { b.linear({{0, 1.0}, {1, 2.0}}, -1.0); });
  Library src;
  ASSERT_EQ(cm.load(src.model), 0);
  const std::string path = pxtest::temp_file("prefix.mpi");
  ASSERT_EQ(PXwriteMPIFile(src.model, path.c_str()), 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string mpi = text.str();
  for (std::size_t cut = 0; cut < mpi.size(); ++cut) {
    // A 9 can land in a count, an index or an instruction word. The file may then still be well
    // formed as text while its code is invalid, which is why a third status is accepted below.
    for (const std::string& damaged : {mpi.substr(0, cut), std::string(mpi).replace(cut, 1, "9")}) {
      Library lib;
      const int rc = PXreadMPIFile(lib.model, write_file("cut.mpi", damaged).c_str());
      EXPECT_TRUE(rc == 0 || rc == PXERR_BAD_FILE || rc == PXERR_INVALID_INSTRUCTION) << cut << ": " << rc;
    }
  }
}

}  // namespace

namespace {

// The C locale set to one whose decimal mark is a comma (from the system,
// or generated for the tests into PXTEST_LOCALES), and back to "C" after.
class CommaDecimals {
 public:
  // Tries the locales of the system first. If none fits, LOCPATH, where the C library looks for
  // locale data, is pointed at the generated ones for a second try. The old path is copied before
  // that, since setenv may invalidate the pointer that getenv returned.
  CommaDecimals() {
    if (try_locales()) return;
    const char* path = std::getenv("LOCPATH");
    if (path != nullptr) saved_path_ = path;
    had_path_ = path != nullptr;
    ::setenv("LOCPATH", PXTEST_LOCALES, 1);
    try_locales();
  }
  ~CommaDecimals() {
    // The locale belongs to the whole process, so without this the tests that run later would
    // inherit the comma.
    std::setlocale(LC_ALL, "C");
    if (had_path_) ::setenv("LOCPATH", saved_path_.c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  // A copy would reset the locale in its own destructor while the first object still counts on the
  // comma.
  CommaDecimals(const CommaDecimals&) = delete;
  CommaDecimals& operator=(const CommaDecimals&) = delete;
  // False when neither try found a usable locale; the test then has nothing to show and skips
  // itself.
  bool active() const { return active_; }

 private:
  // The same locale goes by two spellings. That setlocale accepts a name is not enough: the
  // decimal mark it brings is compared with a comma as well.
  bool try_locales() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
      if (std::setlocale(LC_ALL, name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0)
        return active_ = true;
    // Undoes a locale that was accepted but has another decimal mark.
    std::setlocale(LC_ALL, "C");
    return false;
  }
  bool active_ = false, had_path_ = false;
  std::string saved_path_;
};

// A file that cannot be opened gives an empty string, so the comparisons below fail instead of
// passing unnoticed.
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Files, NumbersKeepTheirPointUnderACommaDecimalLocale) {
  // Has to live to the end of the test, so that reading and writing both happen under the comma.
  // Its destructor also runs when the test is skipped.
  const CommaDecimals comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";

  // Readers: values with a point and beyond the largest double (an
  // infinite bound).
  struct Read {
    const char* what;
    std::function<int(pxModel)> read;
  };
  // Both texts describe one model: cost 1.5, coefficient 0.25, right side 2.75. A reader that
  // follows the locale would stop at the point and take 1.5 as 1. The upper bounds exceed the
  // range of a double, about 1.8e308, and must be accepted as infinite.
  const Read reads[] = {
      {"MPS",
       [](pxModel m) {
         return PXreadMPSFile(m,
                              write_file("comma.mps",
                                         "NAME T\nROWS\n N COST\n L LIM\nCOLUMNS\n X COST 1.5 LIM 0.25\n"
                                         "RHS\n RHS LIM 2.75\nBOUNDS\n UP BND X 1.5e400\nENDATA\n")
                                  .c_str(),
                              PX_MPS_FORMAT_FREE);
       }},
      {"LP",
       [](pxModel m) {
         return PXreadLPFile(
             m, write_file("comma.lp",
                           "Minimize\n obj: 1.5 x\nSubject To\n c: 0.25 x <= 2.75\nBounds\n x <= 2.5e999\nEnd\n")
                    .c_str());
       }},
  };
  for (const Read& r : reads) {
    Library lib;
    ASSERT_EQ(r.read(lib.model), 0) << r.what;
    int sense = 0, start[2] = {}, length[1] = {}, row[1] = {};
    double constant = 0, obj = 0, rhs = 0, value = 0, lower = 0, upper = 0;
    char type = 0;
    ASSERT_EQ(PXgetLPData(lib.model, &sense, &constant, &obj, &rhs, &type, start, length, &value, row, &lower, &upper), 0)
        << r.what;
    // Exact comparison is fair, as 1.5, 0.25 and 2.75 have exact binary forms.
    EXPECT_EQ(obj, 1.5) << r.what;
    EXPECT_EQ(value, 0.25) << r.what;
    EXPECT_EQ(rhs, 2.75) << r.what;
    // Accepts a true infinity as well as the library's own 1e30.
    EXPECT_GE(upper, 1e30) << r.what;
  }

  // Writers write a point, and what they write reads back.
  CodeModel cm;
  cm.variables(1, 0.0, 1e30);
  cm.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.5}}, 0.0); });
  // The row is exp(x) - 0.75 >= 0, which puts a fraction into the MPI file's constants. The plain
  // row syntax gets a linear model of its own further down.
  cm.row('G', [](auto& b) { b.var(0).op(PX_INS_EXP).num(0.75).op(PX_INS_MINUS); });
  Library src;
  ASSERT_EQ(cm.load(src.model), 0);
  ASSERT_EQ(PXsetModelDouParameter(src.model, 1254, 0.125), 0);
  const std::string mpi = pxtest::temp_file("comma.mpi"), params = pxtest::temp_file("comma.par"),
                    text = pxtest::temp_file("comma.qtx");
  ASSERT_EQ(PXwriteMPIFile(src.model, mpi.c_str()), 0);
  ASSERT_EQ(PXwriteModelParameter(src.model, params.c_str()), 0);
  EXPECT_NE(file_text(mpi).find("0.75"), std::string::npos);
  // Parameter files hold the number, a blank and the value on a line.
  EXPECT_NE(file_text(params).find("1254 0.125"), std::string::npos);
  CodeModel linear;
  linear.variables(1, 0.0, 1e30);
  linear.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.5}}, 0.0); });
  linear.row('G', [](auto& b) { b.linear({{0, 0.25}}, -2.75); });
  Library lin;
  ASSERT_EQ(linear.load(lin.model), 0);
  ASSERT_EQ(PXwritePELKAFile(lin.model, text.c_str()), 0);
  EXPECT_EQ(file_text(text), "MIN 1.5 C1\nST\nR1) 0.25 C1 >= 2.75\nEND\n");

  Library back;
  // The comma is still in force here, so a writer and a reader that agreed on commas would pass
  // this step; the text searches above rule that out.
  ASSERT_EQ(PXreadMPIFile(back.model, mpi.c_str()), 0);
  ASSERT_EQ(PXreadModelParameter(back.model, params.c_str()), 0);
  double tol = 0, number = 0;
  ASSERT_EQ(PXgetModelDouParameter(back.model, 1254, &tol), 0);
  EXPECT_EQ(tol, 0.125);
  int words = 0, numbers = 0;
  PXgetInfo(back.model, PX_IINFO_NUM_CODE_WORDS, &words);
  PXgetInfo(back.model, PX_IINFO_NUM_NUMBERS, &numbers);
  std::vector<int> code(static_cast<std::size_t>(words));
  std::vector<double> values(static_cast<std::size_t>(numbers));
  ASSERT_EQ(PXgetInstruct(back.model, nullptr, nullptr, nullptr, code.data(), values.data(), nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr),
            0);
  // Looks for the constant anywhere in the pool, so the test does not depend on the order of the
  // numbers. If it is absent, number stays 0 and the check fails.
  for (double v : values) number = v == 0.75 ? v : number;
  EXPECT_EQ(number, 0.75);
  // A parameter file written by hand.
  ASSERT_EQ(PXreadModelParameter(back.model, write_file("hand.par", "1254 2.5e-3\n").c_str()), 0);
  ASSERT_EQ(PXgetModelDouParameter(back.model, 1254, &tol), 0);
  // Covers a point and an exponent together: stopping at the point would give 2, and losing the
  // exponent 2.5.
  EXPECT_EQ(tol, 0.0025);
}

}  // namespace
