// The dual of a linear program (PXgetDualModel): solved, it reaches the
// primal's optimum (strong duality) for every row sense, ranges, every kind
// of bound and both objective senses; models that are not linear programs
// are refused.
#include <cstdio>
#include <string>

#include "library_fixture.h"

namespace {

using pxtest::Library;

// The primal read from free MPS text, its dual built into a second model.
struct PrimalAndDual {
  Library primal;
  pxModel dual = nullptr;
  explicit PrimalAndDual(const std::string& mps, const std::string& name) {
    const std::string file = pxtest::temp_file(name + ".mps");
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(mps.c_str(), f);
    std::fclose(f);
    EXPECT_EQ(PXreadMPSFile(primal.model, file.c_str(), PX_MPS_FORMAT_FREE), 0) << name;
    int status = -1;
    dual = PXcreateModel(primal.env, &status);
    EXPECT_EQ(status, 0);
  }
};

// Rows of every sense (ranged G, L and E rows among them, E with either
// sign of range), a free row, bounds LO, UP, MI, FR, FX, a negative upper
// bound, an objective constant; each model in both senses.
const char* const kRows = R"(ROWS
 N COST
 G SUPPLY
 L CAP
 E BAL
 G BAND
 L WINDOW
 E SPREAD
 E SQUEEZE
 N SPARE
COLUMNS
 X COST 2 SUPPLY 1
 X CAP 1 BAND 1
 X SPREAD 1 SPARE 1
 Y COST -3 SUPPLY 1
 Y BAL 1 WINDOW 1
 Y SQUEEZE 1
 Z COST 1 CAP 1
 Z BAL -1 WINDOW 2
 Z SPREAD -1
 W COST 4 SUPPLY 2
 W BAND -1 SQUEEZE 1
 V COST -1 CAP 1
 V BAL 1
 F COST 1 SUPPLY 1
 F CAP -1
RHS
 RHS COST -5 SUPPLY 2
 RHS CAP 10 BAL 1
 RHS BAND 1 WINDOW 8
 RHS SPREAD 0 SQUEEZE 3
RANGES
 RNG BAND 4 WINDOW 5
 RNG SPREAD 2 SQUEEZE -1.5
BOUNDS
 LO BND X 1
 UP BND X 6
 UP BND Y 4
 MI BND Z
 UP BND Z 3
 FR BND W
 FX BND V 2
 LO BND F -2
 UP BND F -0.5
ENDATA
)";

TEST(DualModel, SolvedDualReachesThePrimalOptimum) {
  for (const bool maximise : {false, true}) {
    const std::string sense = maximise ? "OBJSENSE\n    MAX\n" : "";
    const std::string mps = "NAME DUALS\n" + sense + kRows;
    PrimalAndDual m(mps, maximise ? "dual_max" : "dual_min");
    const double primal = pxtest::lp_optimum(m.primal.model);
    ASSERT_EQ(PXgetDualModel(m.primal.model, m.dual), 0);
    EXPECT_NEAR(pxtest::lp_optimum(m.dual), primal, 1e-7) << (maximise ? "max" : "min");
  }
}

TEST(DualModel, NetlibDualsReachThePublishedOptima) {
  SKIP_WITHOUT_NETLIB();
  for (const auto& [file, value] : pxtest::netlib_instances()) {
    Library lib;
    ASSERT_EQ(PXreadMPSFile(lib.model, (pxtest::netlib_dir() + "/" + file).c_str(), PX_MPS_FORMAT_FIXED), 0);
    int status = -1;
    pxModel dual = PXcreateModel(lib.env, &status);
    ASSERT_EQ(PXgetDualModel(lib.model, dual), 0) << file;
    EXPECT_TRUE(pxtest::close_relative(pxtest::lp_optimum(dual), value)) << file;
  }
}

TEST(DualModel, RefusesWhatIsNotALinearProgram) {
  const std::string integer = R"(NAME INT
ROWS
 N OBJ
 L C1
COLUMNS
 M1 'MARKER' 'INTORG'
 X OBJ -1 C1 1
 M2 'MARKER' 'INTEND'
RHS
 RHS C1 3.5
ENDATA
)";
  PrimalAndDual m(integer, "dual_integer");
  EXPECT_EQ(PXgetDualModel(m.primal.model, m.dual), PXERR_NOT_SUPPORTED);
  EXPECT_EQ(PXgetDualModel(m.primal.model, m.primal.model), PXERR_INVALID_HANDLE);
  int status = -1;
  pxModel empty = PXcreateModel(m.primal.env, &status);
  EXPECT_EQ(PXgetDualModel(empty, m.dual), PXERR_NO_MODEL_LOADED);
}

}  // namespace
