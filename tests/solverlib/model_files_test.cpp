// Model files written and read back: every Netlib instance through both
// MPS forms and MPI, names that hold blanks or look like generated ones,
// numbers at the ends of the double range, bounds that MPS reads in its
// own way, and files that are damaged in the ways files are.
#include "library_fixture.h"
#include "support/loaded_lp.h"

#include <sys/wait.h>

namespace {

using pxtest::CodeModel;
using pxtest::Library;

// Everything the library holds of a linear model, names included.
using LpData = tvtest::LoadedLp;

// Equality of two LpData values is the round-trip check in these tests, so the names have to be
// read too: a writer that keeps the numbers but alters a name must fail.
LpData lp_data(pxModel m) { return tvtest::read_loaded_lp(m, true); }

// Uses EXPECT, not ASSERT, because a fatal assertion cannot stand in a function that returns a
// value. A failed optimize is therefore recorded and the caller still gets a number. Callers that
// expect something other than an optimum pass status_out and ignore the result.
double solve(pxModel m, int* status_out = nullptr) {
  int status = -1;
  EXPECT_EQ(PXoptimize(m, PX_METHOD_DUAL, &status), 0);
  if (status_out != nullptr) *status_out = status;
  double objective = 0;
  PXgetInfo(m, PX_DINFO_POBJ, &objective);
  return objective;
}

// Binary mode and a std::string keep the bytes as given, NULs and gzip data included. The stream
// is a temporary, closed at the end of its statement, so the file is complete before its path is
// returned.
std::string write_file(const std::string& name, const std::string& text) {
  const std::string path = pxtest::temp_file(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Binary again, so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fetches the detail text the model keeps about its last file failure, for the writers as well as
// the readers. It starts empty, so a call that fills nothing in yields "". Tests that also need
// the line number call PXgetFileError themselves.
std::string file_error(pxModel m) {
  int line = 0;
  char text[256] = "";
  PXgetFileError(m, &line, text);
  return text;
}

TEST(ModelFiles, EveryNetlibInstanceReadsBackAsTheSameModelFromBothMpsFormsAndMpi) {
  SKIP_WITHOUT_NETLIB();
  for (const auto& [file, optimum] : pxtest::netlib_instances()) {
    Library src;
    ASSERT_EQ(PXreadMPSFile(src.model, (pxtest::netlib_dir() + "/" + file).c_str(), PX_MPS_FORMAT_FIXED), 0) << file;
    const LpData original = lp_data(src.model);
    for (int format : {PX_MPS_FORMAT_FIXED, PX_MPS_FORMAT_FREE}) {
      // The format number is part of the name, so the two forms of one instance go to separate
      // files.
      const std::string path = pxtest::temp_file(file + std::to_string(format) + ".mps");
      ASSERT_EQ(PXwriteMPSFile(src.model, path.c_str(), format), 0) << file;
      Library back;
      ASSERT_EQ(PXreadMPSFile(back.model, path.c_str(), format), 0) << file << ": " << file_error(back.model);
      // This compares exactly, with no tolerance: the written digits must give back the same
      // doubles. The solve below checks separately, within a relative tolerance, that the model is
      // the one with the known optimum, which a misreading shared by both reads would miss.
      EXPECT_TRUE(lp_data(back.model) == original) << file << " in form " << format;
      EXPECT_TRUE(pxtest::close_relative(solve(back.model), optimum)) << file;
    }
    const std::string mpi = pxtest::temp_file(file + ".mpi");
    ASSERT_EQ(PXwriteMPIFile(src.model, mpi.c_str()), 0);
    Library back;
    ASSERT_EQ(PXreadMPIFile(back.model, mpi.c_str()), 0) << file << ": " << file_error(back.model);
    EXPECT_TRUE(lp_data(back.model) == original) << file << " as MPI";
  }
}

// A line of the fixed form, each field in its columns.
std::string fixed_line(const char* f1, const char* f2, const char* f3 = "", const char* f4 = "", const char* f5 = "",
                       const char* f6 = "") {
  // The widths put the fields in columns 2-3, 5-12, 15-22, 25-36, 40-47 and 50-61. They are
  // minimum widths: a name over 8 characters or a number over 12 would push the later fields out
  // of place.
  char buf[128];
  std::snprintf(buf, sizeof buf, " %-2s %-8s  %-8s  %12s   %-8s  %12s", f1, f2, f3, f4, f5, f6);
  std::string line = buf;
  // Unused trailing fields leave only blanks, which are cut so that a short line ends at its last
  // field.
  line.erase(line.find_last_not_of(' ') + 1);
  return line + "\n";
}

// A fixed-form file whose names hold blanks; read by its words, its lines
// would split wrongly.
const std::string BLANK_NAMES = "NAME          WITH BLANKS\nROWS\n" + fixed_line("N", "TOT COST") +
                                fixed_line("G", "NEED 1") + fixed_line("L", "CAP A") + "COLUMNS\n" +
                                fixed_line("", "X 1", "TOT COST", "1", "NEED 1", "1") +
                                fixed_line("", "X 1", "CAP A", "1").insert(36, std::string(40, ' ') + "SEQ00042") +
                                fixed_line("", "X_1", "TOT COST", "2", "NEED 1", "1") + "RHS\n" +
                                fixed_line("", "RHS", "NEED 1", "2", "CAP A", "0.5") + "BOUNDS\n" +
                                fixed_line("UP", "BND", "X 1", "5") + "ENDATA\n";

TEST(ModelFiles, FixedFormNamesHoldBlanksAndNoWriterMergesThem) {
  Library lib;
  // The second "X 1" line is 36 characters long before its newline. The 40 blanks inserted there
  // put SEQ00042 at column 77, beyond the last field, which ends at 61, so the reader has to pass
  // over it.
  ASSERT_EQ(PXreadMPSFile(lib.model, write_file("blanks.mps", BLANK_NAMES).c_str(), PX_MPS_FORMAT_FIXED), 0)
      << file_error(lib.model);
  const LpData read = lp_data(lib.model);
  // "X 1" and "X_1" differ only in the blank. A writer that put an underscore for it would make
  // one column of two.
  EXPECT_EQ(read.var_names, (std::vector<std::string>{"X 1", "X_1"}));
  // The objective row TOT COST is not among the constraint rows.
  EXPECT_EQ(read.row_names, (std::vector<std::string>{"NEED 1", "CAP A"}));
  EXPECT_DOUBLE_EQ(read.upper[0], 5);
  // X 1 <= 0.5 by CAP A, so X_1 makes up the rest: 0.5 + 2 * 1.5.
  EXPECT_DOUBLE_EQ(solve(lib.model), 3.5);

  const std::string fixed = pxtest::temp_file("blanks_out.mps");
  ASSERT_EQ(PXwriteMPSFile(lib.model, fixed.c_str(), PX_MPS_FORMAT_FIXED), 0);
  Library back;
  ASSERT_EQ(PXreadMPSFile(back.model, fixed.c_str(), PX_MPS_FORMAT_FIXED), 0) << file_error(back.model);
  EXPECT_TRUE(lp_data(back.model) == read);

  // The free form cannot hold a blank in a name: it refuses and names it,
  // and the file already there keeps what it holds.
  const std::string kept = write_file("kept.mps", "keep me\n");
  // The refusal has to come before the target file is opened for writing, since opening would
  // already empty it.
  EXPECT_EQ(PXwriteMPSFile(lib.model, kept.c_str(), PX_MPS_FORMAT_FREE), PXERR_NAMES_NOT_WRITABLE);
  EXPECT_NE(file_error(lib.model).find("\"TOT COST\""), std::string::npos) << file_error(lib.model);
  EXPECT_EQ(read_text(kept), "keep me\n");
  char text[1000];
  // The error code must have a message text of its own, and it is available with a null first
  // argument.
  EXPECT_EQ(PXgetErrorMessage(nullptr, PXERR_NAMES_NOT_WRITABLE, text), 0);

  // MPI keeps every name as it is.
  const std::string mpi = pxtest::temp_file("blanks.mpi");
  ASSERT_EQ(PXwriteMPIFile(lib.model, mpi.c_str()), 0);
  Library from_mpi;
  ASSERT_EQ(PXreadMPIFile(from_mpi.model, mpi.c_str()), 0);
  EXPECT_TRUE(lp_data(from_mpi.model) == read);
}

TEST(ModelFiles, GeneratedNamesNeverTakeTheModelsOwn) {
  // Variable 0 is called C2 and variable 1 has no name; the objective has
  // no name and a row is called OBJ; a row is called "-".
  CodeModel cm;
  cm.variables(2, 0.0, 10.0);
  cm.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.0}, {1, 3.0}}, 0.0); });
  // The constant belongs to the left side: x + y - 2 >= 0, so the right-hand side becomes 2.
  // Likewise the next row says x <= 1.
  cm.row('G', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -2.0); });
  cm.row('L', [](auto& b) { b.linear({{0, 1.0}}, -1.0); });
  cm.row('G', [](auto& b) { b.linear({{1, 1.0}}, 0.0); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  // An empty string stands for no name. Numbering columns from 1 would call the second one C2,
  // which the first already has, and a default objective name of OBJ would clash with the first
  // row.
  char c2[] = "C2", empty[] = "", obj[] = "OBJ", dash[] = "-";
  char* vars[] = {c2, empty};
  char* rows[] = {obj, empty, dash};
  ASSERT_EQ(PXloadNameData(lib.model, nullptr, nullptr, nullptr, nullptr, nullptr, rows, vars, nullptr), 0);
  const double optimum = solve(lib.model);
  EXPECT_DOUBLE_EQ(optimum, 4.0);  // x = 1, y = 1
  for (int format : {PX_MPS_FORMAT_FIXED, PX_MPS_FORMAT_FREE}) {
    const std::string path = pxtest::temp_file("generated" + std::to_string(format) + ".mps");
    ASSERT_EQ(PXwriteMPSFile(lib.model, path.c_str(), format), 0);
    Library back;
    ASSERT_EQ(PXreadMPSFile(back.model, path.c_str(), format), 0) << file_error(back.model) << read_text(path);
    const LpData d = lp_data(back.model);
    // Two columns written under one name would come back as one, or not be read at all.
    EXPECT_EQ(d.vars, 2);
    EXPECT_EQ(d.var_names[0], "C2");
    // Just the clash is ruled out, not a certain name, so the way names are generated may change.
    // The unnamed second row is left unchecked for the same reason.
    EXPECT_NE(d.var_names[1], "C2");
    EXPECT_EQ(d.row_names[0], "OBJ");
    EXPECT_EQ(d.row_names[2], "-");
    EXPECT_DOUBLE_EQ(solve(back.model), optimum);
  }
  // Two columns of one name cannot both be written in the free form.
  char a[] = "A", a2[] = "A";
  char* twice[] = {a, a2};
  ASSERT_EQ(PXloadNameData(lib.model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, twice, nullptr), 0);
  EXPECT_EQ(PXwriteMPSFile(lib.model, pxtest::temp_file("twice.mps").c_str(), PX_MPS_FORMAT_FREE),
            PXERR_NAMES_NOT_WRITABLE);
  // The fixed form writes generated names for all instead, and the model
  // reads back whole.
  const std::string fixed = pxtest::temp_file("twice_fixed.mps");
  ASSERT_EQ(PXwriteMPSFile(lib.model, fixed.c_str(), PX_MPS_FORMAT_FIXED), 0);
  Library back;
  ASSERT_EQ(PXreadMPSFile(back.model, fixed.c_str(), PX_MPS_FORMAT_FIXED), 0);
  // The names are not compared here, since the generated ones replace "A"; the equal optimum shows
  // that the columns were not merged.
  EXPECT_DOUBLE_EQ(solve(back.model), optimum);
}

TEST(ModelFiles, NumbersAndBoundsReadBackAsWritten) {
  // Subnormal and extreme coefficients.
  CodeModel cm;
  cm.variables(2, 0.0, 1e30);
  // The range [-1e30, -2] lies wholly below zero. A reader left with the usual MPS lower bound of
  // 0 would get crossed bounds.
  cm.lower[1] = -1e30;
  cm.upper[1] = -2.0;
  // The first value is the smallest positive double and the second is subnormal too. C conversion
  // functions may report a range error for such numbers although the result is usable, so a reader
  // must not take that alone as a failure.
  cm.objective(PX_MIN, [](auto& b) { b.linear({{0, 4.9406564584124654e-324}, {1, 1e-310}}, 0.0); });
  // The first coefficient is the largest finite double. Rounded to 15 digits it would be written
  // as 1.79769313486232e308, which reads back as infinity; 17 digits are enough for any double.
  // The constant makes the right-hand side the smallest normal double.
  cm.row('L', [](auto& b) { b.linear({{0, 1.7976931348623157e308}, {1, 0.1}}, -2.2250738585072014e-308); });
  // A column with bounds [0, -1]: the model is infeasible and must stay so.
  CodeModel empty_range;
  empty_range.variables(2, 0.0, 1e30);
  // Many MPS readers take a negative UP bound without a lower one as opening the lower bound to
  // minus infinity. Then x = 2, y = -1 would satisfy x + y >= 1 and the model would turn feasible,
  // so the writer has to state the lower bound of 0.
  empty_range.upper[1] = -1.0;
  empty_range.objective(PX_MIN, [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, 0.0); });
  empty_range.row('G', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -1.0); });
  for (const CodeModel* model : {&cm, &empty_range}) {
    Library lib;
    ASSERT_EQ(model->load(lib.model), 0);
    const LpData original = lp_data(lib.model);
    int status = -1;
    if (model == &empty_range) {
      // solve also expects PXoptimize to return 0 here: infeasibility is a status, not an error.
      solve(lib.model, &status);
      EXPECT_EQ(status, PX_STATUS_INFEASIBLE);
    }
    for (int format : {PX_MPS_FORMAT_FIXED, PX_MPS_FORMAT_FREE}) {
      const std::string path = pxtest::temp_file("numbers" + std::to_string(format) + ".mps");
      ASSERT_EQ(PXwriteMPSFile(lib.model, path.c_str(), format), 0);
      Library back;
      ASSERT_EQ(PXreadMPSFile(back.model, path.c_str(), format), 0) << file_error(back.model) << read_text(path);
      const LpData d = lp_data(back.model);
      // These are exact comparisons against what the library held after loading, not against the
      // CodeModel.
      EXPECT_EQ(d.obj, original.obj);
      EXPECT_EQ(d.values, original.values);
      EXPECT_EQ(d.rhs, original.rhs);
      EXPECT_EQ(d.lower, original.lower) << read_text(path);
      EXPECT_EQ(d.upper, original.upper);
      if (model == &empty_range) {
        solve(back.model, &status);
        EXPECT_EQ(status, PX_STATUS_INFEASIBLE) << "format " << format;
      }
    }
  }
  // A value the reader refuses is never written.
  CodeModel bad;
  bad.variables(1);
  bad.objective(PX_MIN, [](auto& b) { b.linear({{0, std::numeric_limits<double>::infinity()}}, 0.0); });
  Library inf;
  // Loading accepts the infinite coefficient, so the writer is the one that has to stop it.
  ASSERT_EQ(bad.load(inf.model), 0);
  EXPECT_EQ(PXwriteMPSFile(inf.model, pxtest::temp_file("inf.mps").c_str(), PX_MPS_FORMAT_FREE), PXERR_NUMERIC_ERROR);
}

const char* const SMALL =
    "NAME          SMALL\n"
    "ROWS\n"
    " N  COST\n"
    " G  LIM\n"
    "COLUMNS\n"
    "    X         COST         1.0   LIM          1.0\n"
    "    Y         COST         2.0   LIM          1.0\n"
    "RHS\n"
    "    RHS       LIM          1.0\n"
    "BOUNDS\n"
    " UP BND       X            inf\n"
    "ENDATA\n";

TEST(ModelFiles, DamagedFilesSayWhatIsWrong) {
  const std::string small = SMALL;
  struct Case {
    const char* what;
    std::string text;
    const char* says;  // a part of the error text
    int line;          // 0: not checked
  };
  // The NUL is added as a char, because inside a literal it would end the text when converted to
  // std::string.
  const std::string nul_line = std::string("    X         COST         1.0   LIM") + '\0' + "         1.0\n";
  const std::vector<Case> cases = {
      {"duplicate entry", std::string(small).replace(small.find("    Y"), 0, "    X         LIM          3.0\n"),
       "twice", 7},
      {"duplicate objective", std::string(small).replace(small.find("    Y"), 0, "    X         COST         3.0\n"),
       "twice", 7},
      {"inf in the matrix", std::string(small).replace(small.find("2.0"), 3, "inf"), "not finite", 7},
      {"NUL inside a line",
       std::string(small).replace(small.find("    X"), small.find("    Y") - small.find("    X"), nul_line), "NUL", 6},
  };
  for (const Case& c : cases) {
    Library lib;
    EXPECT_EQ(PXreadMPSFile(lib.model, write_file("damaged.mps", c.text).c_str(), PX_MPS_FORMAT_FREE), PXERR_BAD_FILE)
        << c.what;
    int line = 0;
    char text[256] = "";
    PXgetFileError(lib.model, &line, text);
    EXPECT_NE(std::string(text).find(c.says), std::string::npos) << c.what << ": " << text;
    if (c.line != 0) {
      EXPECT_EQ(line, c.line) << c.what << ": " << text;
    }
  }
  // The file as it stands reads, with "inf" as a bound.
  Library good;
  ASSERT_EQ(PXreadMPSFile(good.model, write_file("small.mps", small).c_str(), PX_MPS_FORMAT_FREE), 0);
  EXPECT_DOUBLE_EQ(solve(good.model), 1.0);

  // The cases above need no instance files; the compressed ones below start from a real one.
  SKIP_WITHOUT_NETLIB();
  const std::string gz = read_text(pxtest::netlib_dir() + "/afiro.mps.gz");
  std::string corrupt = gz;
  // XOR with a nonzero value changes each of the 40 bytes. Starting a third of the way in leaves
  // the beginning intact, so the file is still recognized as gzip and fails while unpacking.
  for (std::size_t k = corrupt.size() / 3; k < corrupt.size() / 3 + 40; ++k)
    corrupt[k] = static_cast<char>(corrupt[k] ^ 0x5a);
  const std::vector<std::pair<std::string, std::string>> compressed = {{gz.substr(0, gz.size() / 2), "cut short"},
                                                                       {corrupt, "damaged"}};
  for (const auto& [bytes, says] : compressed) {
    Library lib;
    EXPECT_EQ(PXreadMPSFile(lib.model, write_file("broken.mps.gz", bytes).c_str(), PX_MPS_FORMAT_FIXED), PXERR_BAD_FILE);
    const std::string text = file_error(lib.model);
    EXPECT_NE(text.find(says), std::string::npos) << text;
    // Text that breaks off also lacks its ENDATA line. Reporting that would hide the real cause,
    // the broken compression.
    EXPECT_EQ(text.find("ENDATA"), std::string::npos) << text;
  }
  // The unary plus turns both lambdas into plain function pointers of one type, which the braced
  // list needs.
  for (auto read : {+[](pxModel m, const char*f) { return PXreadMPSFile(m, f, PX_MPS_FORMAT_FIXED); },
                    +[](pxModel m, const char*f) { return PXreadMPIFile(m, f); }}) {
    Library lib;
    const std::string folder = pxtest::temp_file("a_folder");
    std::filesystem::create_directories(folder);
    // On Linux a directory can be opened for reading and only fails at the first read, so a
    // successful open does not prove there is a file.
    EXPECT_EQ(read(lib.model, folder.c_str()), PXERR_UNABLE_TO_OPEN_FILE);
    EXPECT_NE(file_error(lib.model).find("folder"), std::string::npos) << file_error(lib.model);
  }
}

// min x^2 + y^2 + xy - 3x - 3y  s.t.  x + y <= 3: (1, 1), -3. Reading the
// cross term twice or not at all moves the optimum (-2.25, -4.5).
TEST(ModelFiles, QuadraticObjectivesReadFromQuadobjAndQmatrix) {
  // QUADOBJ gives one triangle of the symmetric Q in 1/2 x'Qx, so the single X-Y entry of 1 stands
  // for both halves and yields xy. The diagonal 2s yield x^2 and y^2.
  const std::string fixed = "NAME          QP\nROWS\n" + fixed_line("N", "OBJ") + fixed_line("L", "LIM") + "COLUMNS\n" +
                            fixed_line("", "X 1", "OBJ", "-3", "LIM", "1") +
                            fixed_line("", "Y 1", "OBJ", "-3", "LIM", "1") + "RHS\n" +
                            fixed_line("", "RHS", "LIM", "3") + "QUADOBJ\n" + fixed_line("", "X 1", "X 1", "2") +
                            fixed_line("", "X 1", "Y 1", "1") + fixed_line("", "Y 1", "Y 1", "2") + "ENDATA\n";
  const std::string free_head =
      "NAME QP\nROWS\n N OBJ\n L LIM\nCOLUMNS\n X OBJ -3 LIM 1\n Y OBJ -3 LIM 1\nRHS\n RHS LIM 3\n";
  // QMATRIX lists the full matrix, so X Y and Y X both appear for the same cross term.
  const std::string qmatrix = free_head + "QMATRIX\n X X 2\n X Y 1\n Y X 1\n Y Y 2\nENDATA\n";
  for (const auto& [text, format] : {std::pair{fixed, PX_MPS_FORMAT_FIXED}, std::pair{qmatrix, PX_MPS_FORMAT_FREE}}) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, write_file("qp.mps", text).c_str(), format), 0) << file_error(lib.model);
    int status = -1;
    ASSERT_EQ(PXoptimizeQP(lib.model, &status), 0) << format;
    EXPECT_EQ(status, PX_STATUS_OPTIMAL);
    double objective = 0;
    PXgetInfo(lib.model, PX_DINFO_POBJ, &objective);
    EXPECT_NEAR(objective, -3.0, 1e-7) << format;
  }
  const struct {
    const char* lines;
    const char* says;
  } bad[] = {{" X Z 1\n", "Unknown column Z"}, {" X Y inf\n", "not finite"}, {" X Y\n", "Bad quadratic line"}};
  for (const auto& c : bad) {
    Library lib;
    const std::string text = free_head + "QUADOBJ\n X X 2\n" + c.lines + "ENDATA\n";
    EXPECT_EQ(PXreadMPSFile(lib.model, write_file("bad_qp.mps", text).c_str(), PX_MPS_FORMAT_FREE), PXERR_BAD_FILE);
    int line = 0;
    char detail[256] = "";
    PXgetFileError(lib.model, &line, detail);
    EXPECT_EQ(line, 12) << c.lines;
    EXPECT_NE(std::string(detail).find(c.says), std::string::npos) << detail;
  }
}

TEST(ModelFiles, TextFormatKeepsTheObjectiveConstantAndDistinctNames) {
  CodeModel cm;
  cm.variables(2, 0.0, 1e30);
  cm.objective(PX_MIN, [](auto& b) { b.linear({{0, 2.0}, {1, 1.0}}, -7.5); });
  cm.row('G', [](auto& b) { b.linear({{0, 1.0}, {1, 1.0}}, -1.0); });
  Library lib;
  ASSERT_EQ(cm.load(lib.model), 0);
  char ab[] = "a b", a_b[] = "A_B", row[] = "STOCK";
  char* vars[] = {ab, a_b};
  char* rows[] = {row};
  ASSERT_EQ(PXloadNameData(lib.model, nullptr, nullptr, nullptr, nullptr, nullptr, rows, vars, nullptr), 0);
  const std::string path = pxtest::temp_file("constant.qtx");
  ASSERT_EQ(PXwritePELKAFile(lib.model, path.c_str()), 0);
  // The whole text is fixed, so a change to the format must change this string. "a b" becomes AB,
  // not A_B, which would merge it with the other variable. The constant is the coefficient of an
  // extra variable that SLB and SUB hold at 1. The default bounds 0 and 1e30 give no lines.
  EXPECT_EQ(read_text(path),
            "MIN 2 AB + A_B - 7.5 OBJECTIVE_CONSTANT\nST\n_STOCK) AB + A_B >= 1\nEND\n"
            "SLB OBJECTIVE_CONSTANT 1\nSUB OBJECTIVE_CONSTANT 1\n");
}

TEST(ModelFiles, PxsolveExitsNonZeroUnlessOptimal) {
  // LIM asks for X >= 5 while the bound holds X at 1 or less.
  const std::string infeasible = write_file("infeasible.mps",
                                            "NAME X\nROWS\n N  COST\n G  LIM\nCOLUMNS\n    X COST 1 LIM 1\nRHS\n    "
                                            "RHS LIM 5\nBOUNDS\n UP BND X 1\nENDATA\n");
  // Feasible as an LP (x = 0.5), not with x integer.
  const std::string integer_infeasible = write_file(
      "integer_infeasible.mps",
      "NAME X\nROWS\n N  COST\n E  LIM\nCOLUMNS\n    M MARKER 'MARKER' 'INTORG'\n    X COST 1 LIM 2\n"
      "    M MARKER 'MARKER' 'INTEND'\nRHS\n    RHS LIM 1\nBOUNDS\n UP BND X 10\nENDATA\n");
  const std::string optimal = write_file("optimal.mps", SMALL);
  for (const auto& [file, code] : {std::pair{infeasible, 1}, std::pair{integer_infeasible, 1}, std::pair{optimal, 0}}) {
    const std::string command = std::string(PXSOLVE_PATH) + " -f free " + file + " > " + pxtest::temp_file("out.txt");
    // std::system returns a wait status, not the exit code, hence the macros. Expecting exactly 1
    // also tells an infeasible model from a program the shell cannot find, which gives 127.
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), code) << file;
  }
}

}  // namespace
