// LP files: every Netlib instance as glpsol writes it in the LP form reads
// and solves to its published optimum; the parts of the form; errors with
// their line.
#include "library_fixture.h"

namespace {

using pxtest::Library;

// The stream is a temporary that ends with its statement, so the text is flushed and the file
// closed before the path goes back to a caller that opens it at once. Opening truncates, so older
// text at the same path is replaced.
std::string write_file(const std::string& name, const std::string& text) {
  const std::string path = pxtest::temp_file(name);
  std::ofstream(path) << text;
  return path;
}

TEST(LpFiles, NetlibInstancesWrittenByGlpsolSolveToTheirOptimum) {
  SKIP_WITHOUT_NETLIB();
  if (std::system("command -v glpsol > /dev/null 2>&1") != 0) GTEST_SKIP() << "glpsol (glpk-utils) is not installed";
  for (const auto& [file, optimum] : pxtest::netlib_instances()) {
    Library src;
    ASSERT_EQ(PXreadMPSFile(src.model, (pxtest::netlib_dir() + "/" + file).c_str(), PX_MPS_FORMAT_FIXED), 0);
    const std::string mps = pxtest::temp_file(file + ".free.mps"), lp = pxtest::temp_file(file + ".lp");
    // glpsol is given free MPS from the library's own writer, so an instance passes through the
    // MPS reader, the MPS writer and glpsol before the LP reader sees it. A wrong optimum can come
    // from any of these steps.
    ASSERT_EQ(PXwriteMPSFile(src.model, mps.c_str(), PX_MPS_FORMAT_FREE), 0);
    const std::string command = "glpsol --freemps " + mps + " --wlp " + lp + " > " + pxtest::temp_file("glpsol.out");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Library lib;
    ASSERT_EQ(PXreadLPFile(lib.model, lp.c_str()), 0) << file;
    int status = -1;
    ASSERT_EQ(PXoptimize(lib.model, PX_METHOD_DUAL, &status), 0);
    double objective = 0;
    PXgetInfo(lib.model, PX_DINFO_POBJ, &objective);
    EXPECT_TRUE(pxtest::close_relative(objective, optimum)) << file << ": " << objective << " against " << optimum;
  }
}

TEST(LpFiles, TheFormsPartsReadAsWritten) {
  const std::string text =
      "\\ a model of every part\n"
      "MAXIMIZE\n"
      " profit: 3 x + 2y - 4 + 0 z\n"
      "  + [ -x ^ 2 - 2 x * y ] / 2\n"
      "subject to\n"
      " cap: x + y <= 4\n"
      " -2 <= x - y <= 8\n"
      " x - z + 2 >= 1\n"
      " pair: x + x + w = 3\n"
      "Bounds\n"
      " y <= 10\n"
      " -inf <= z <= 5\n"
      " w free\n"
      " 1 <= s <= 3\n"
      "Generals\n n\nBinaries\n b\n"
      "Semi-Continuous\n s\n"
      "SOS\n set1: S1:: n:1 b:2\n S2:: x:1 y:2 w:3\n"
      "End\n";
  // The error text is fetched before the result is asserted, so that a failed read prints the
  // parser's own message.
  Library lib;
  const int read = PXreadLPFile(lib.model, write_file("parts.lp", text).c_str());
  int error_line = 0;
  char error_text[256] = "";
  PXgetFileError(lib.model, &error_line, error_text);
  ASSERT_EQ(read, 0) << error_text;
  int n = 0, m = 0;
  PXgetInfo(lib.model, PX_IINFO_NUM_VARS, &n);
  PXgetInfo(lib.model, PX_IINFO_NUM_CONS, &m);
  // A variable becomes a column at its first mention, wherever that is: z has only a zero
  // coefficient in the objective, s first appears under Bounds, and n and b only in their type
  // sections.
  ASSERT_EQ(n, 7);  // x y z w s n b, in the order they come
  // The row with two relations counts once: cap, the ranged row, x - z and pair make four.
  ASSERT_EQ(m, 4);
  char name[64];
  const char* const names[] = {"x", "y", "z", "w", "s", "n", "b"};
  for (int j = 0; j < n; ++j) {
    PXgetVariableNamej(lib.model, j, name);
    EXPECT_STREQ(name, names[j]);
  }
  PXgetConstraintNamei(lib.model, 3, name);
  EXPECT_STREQ(name, "pair");
  int sense = 0;
  // These arrays have fixed sizes, 7 for variables and 4 for rows. The assertions on n and m above
  // end the test on a mismatch, before the library fills them.
  double constant = 0, obj[7], rhs[4], lower[7], upper[7];
  char types[4], var_types[7];
  ASSERT_EQ(
      PXgetLPData(lib.model, &sense, &constant, obj, rhs, types, nullptr, nullptr, nullptr, nullptr, lower, upper), 0);
  EXPECT_EQ(sense, PX_MAX);
  EXPECT_EQ(constant, -4);
  EXPECT_EQ(obj[0], 3);
  EXPECT_EQ(obj[1], 2);
  EXPECT_EQ(std::string(types, 4), "LGGE");
  // A ranged row is reported as G with its lower end as right-hand side. Its upper end, 8, does
  // not show here and is tested by solving the second model below.
  EXPECT_EQ(rhs[1], -2);
  EXPECT_EQ(rhs[2], -1);  // x - z >= -1
  EXPECT_EQ(rhs[3], 3);
  EXPECT_EQ(upper[1], 10);
  // Infinity reads as 1e30 in size, both for the written -inf of z and for the free w.
  EXPECT_EQ(lower[2], -1e30);
  EXPECT_EQ(upper[2], 5);
  EXPECT_EQ(lower[3], -1e30);
  EXPECT_EQ(lower[4], 0);  // semi-continuous: 0 or within [1, 3]
  // b has no line under Bounds; being binary gives it the upper bound 1.
  EXPECT_EQ(upper[6], 1);
  ASSERT_EQ(PXgetVarType(lib.model, var_types), 0);
  // s stays C although it is semi-continuous. That property and its limits 1 and 3 come from
  // PXgetSemiContData below.
  EXPECT_EQ(std::string(var_types, 7), "CCCCCIB");
  int nnz = 0;
  double coef[4];
  int var[4];
  ASSERT_EQ(PXgetLPConstraintDatai(lib.model, 3, nullptr, nullptr, &nnz, var, coef), 0);
  EXPECT_EQ(nnz, 2);  // x twice is 2 x
  EXPECT_EQ(coef[0], 2);
  int quad = 0;
  PXgetInfo(lib.model, PX_IINFO_NUM_QC_NONZ, &quad);
  // The two entries are the terms x ^ 2 and x * y; row -1 stands for the objective.
  EXPECT_EQ(quad, 2);
  int qrow[2], v1[2], v2[2];
  double qc[2];
  ASSERT_EQ(PXgetQCData(lib.model, qrow, v1, v2, qc), 0);
  EXPECT_EQ(qrow[0], -1);
  int sc = 0, sc_var = 0;
  double sc_lo = 0, sc_up = 0;
  ASSERT_EQ(PXgetSemiContData(lib.model, &sc, &sc_var, &sc_lo, &sc_up), 0);
  EXPECT_EQ(sc, 1);
  EXPECT_EQ(sc_var, 4);
  EXPECT_EQ(sc_lo, 1);
  EXPECT_EQ(sc_up, 3);
  // Two sets need three starts, and their members, n b and x y w, add up to five.
  int sets = 0, members = 0, set_type[2], set_start[3], set_members[5];
  ASSERT_EQ(PXgetSETSData(lib.model, &sets, &members, set_type, nullptr, set_start, nullptr, set_members), 0);
  EXPECT_EQ(sets, 2);
  EXPECT_EQ(members, 5);
  EXPECT_EQ(set_type[1], 2);
  double range_lo = 0;
  (void)range_lo;

  // The ranged row holds x - y within [-2, 8]: a model that pushes x - y up
  // stops at 8.
  Library ranged;
  // With y at its default lower bound of 0 and x at most 20, the objective could reach 20 if the
  // upper end of the range were lost. An optimum of 8 therefore shows that both ends were kept.
  ASSERT_EQ(PXreadLPFile(ranged.model,
                         write_file("ranged.lp", "max\n x - y\nst\n -2 <= x - y <= 8\nbounds\n x <= 20\nend\n").c_str()),
            0);
  int status = 0;
  ASSERT_EQ(PXoptimize(ranged.model, PX_METHOD_PRIMAL, &status), 0);
  double objective = 0;
  PXgetInfo(ranged.model, PX_DINFO_POBJ, &objective);
  EXPECT_DOUBLE_EQ(objective, 8);
}

TEST(LpFiles, ErrorsNameTheirLine) {
  const std::vector<std::tuple<const char*, std::string, int>> cases = {
      {"no relation", "min\n x\nst\n x + y\nend\n", 5},
      {"a term without a sign", "min\n x y\nst\n x >= 1\nend\n", 2},
      {"a bad bound", "min\n x\nst\n x >= 1\nbounds\n x <= y\nend\n", 6},
      {"a cube", "min\n [ x ^ 3 ]\nst\n x >= 1\nend\n", 2},
      {"text before a section", "x + y\nmin\n x\nend\n", 1},
  };
  for (const auto& [what, text, line] : cases) {
    Library lib;
    EXPECT_EQ(PXreadLPFile(lib.model, write_file("bad.lp", text).c_str()), PXERR_BAD_FILE) << what;
    int at = 0;
    char message[256] = "";
    PXgetFileError(lib.model, &at, message);
    EXPECT_EQ(at, line) << what << ": " << message;
    // A failed read must not leave a partly built model behind, so even a plain query has to
    // answer that none is loaded.
    int n = 0;
    EXPECT_EQ(PXgetInfo(lib.model, PX_IINFO_NUM_VARS, &n), PXERR_NO_MODEL_LOADED) << what;
  }
  Library lib;
  EXPECT_EQ(PXreadLPFile(lib.model, pxtest::temp_file("missing.lp").c_str()), PXERR_UNABLE_TO_OPEN_FILE);

  // Every cut of a file, and every one with a character changed, reads or
  // fails with a file error; none may crash.
  const std::string good =
      "max\n obj: 2 x + [ x ^ 2 ] / 2 - 3\nst\n c: -1 <= x + y <= 4\n x - y >= -2\nbounds\n y free\n"
      "gen\n y\nsos\n S1:: x:1 y:2\nend\n";
  // The bound is inclusive: cut 0 gives the empty text and the last cut the whole one. The
  // replacement works on a copy, and min keeps its position on the last character in that final
  // round, where cut is one past the end.
  for (std::size_t cut = 0; cut <= good.size(); ++cut)
    for (const std::string& text :
         {good.substr(0, cut), std::string(good).replace(std::min(cut, good.size() - 1), 1, ":")}) {
      Library one;
      const int rc = PXreadLPFile(one.model, write_file("cut.lp", text).c_str());
      // The solver is not run here; only the return code of the read counts.
      EXPECT_TRUE(rc == 0 || rc == PXERR_BAD_FILE || rc == PXERR_INVALID_INSTRUCTION) << cut << ": " << rc;
    }
}

}  // namespace
