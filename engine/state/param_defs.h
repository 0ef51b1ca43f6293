// The engine's user parameters: keyword, type, defaults, bounds and the
// description shown in the SET listing. Indices are 1-based; entry 0 is empty.
// A maximum of -1 means that the parameter has no maximum.
#pragma once

#include <cstdint>

namespace tv {

// Describes the solver's user parameters in one constant table and works out where the working
// value of each one is kept. The enumerators in prm are subscripts into PARAM_DEFS, so enumerator
// values and row order have to agree. The type in a row decides which of its number fields apply
// and, through has_int_cell and has_double_cell, whether the value lives among the integer cells,
// the double cells or both. count_cells then gives the size of each group, and cell_slot turns a
// parameter index into a 0-based position inside a group. Everything is constexpr, so there is no
// start-up order to respect, and the static_asserts stop the build when table, enumerators and
// counts drift apart.
enum class ParamType : std::int8_t { Special = 0, Int = 1, Double = 2 };

// One row of the table, filled by position, so the order of the fields is part of the table's
// format: moving a field here means rewriting each row below. Both number trios are present in
// every row, and the type tells which one to read.
struct ParamDef {
  // Six characters and the terminating NUL. A seven-character keyword would not fit and does not
  // compile; a shorter one leaves a NUL inside the first six places, which param_keys_consistent
  // rejects.
  char key[7];
  // Read this before any bound. In a Double row the integer trio is all zeros, so its imax of 0 is
  // a filler and not a limit; the same holds for the double trio of an Int row.
  ParamType type;
  // Default, minimum and maximum for Int rows and for the integer side of Special rows. An imax of
  // -1 is the no-maximum marker, so a range check has to test for it before comparing: taken
  // literally, it would reject ITRLIM at its own default of 0.
  std::int32_t idef, imin, imax;
  // The same trio for Double rows, with -1.0 as the no-maximum marker. HURDLE is Special and has
  // zeros in all three, so its dmax of 0.0 is neither a limit of a Double row nor the marker.
  double ddef, dmin, dmax;
  // Points at a string literal, so nothing owns or frees it. Code that prints descriptions has to
  // test for nullptr first: entry 0 and the last five parameters, XSOLVR to IPSTRT, have none.
  const char* desc;  // nullptr: not shown in the listing
};

// Counts the real parameters and leaves out the empty entry 0, so arrays subscripted by parameter
// index need PARAM_COUNT + 1 elements and loops run from 1 to PARAM_COUNT inclusive.
inline constexpr int PARAM_COUNT = 134;

// Parameter indices, named by keyword.
namespace prm {
// A plain enum, not an enum class, so that an enumerator converts to int by itself and can be used
// directly as a subscript or passed to cell_slot; the surrounding namespace keeps the short names
// out of tv.
enum : int {
  // Each value is the row number of the same keyword in PARAM_DEFS. Inserting a parameter in the
  // middle means renumbering all later enumerators and placing the row at the same position; the
  // checks below compare only a few anchor rows with their enumerators, so the order in between
  // has to be kept by hand.
  ILFTOL = 1, FLFTOL = 2, INFTOL = 3, FNFTOL = 4, RELINT = 5, NOPTOL = 6, ITRSLW = 7, DERCMP = 8, ITRLIM = 9, TIMLIM = 10, OBJCTS = 11, MXMEMB = 12, CUTAPP = 13, ABSINT = 14, HEURIS = 15, HURDLE = 16, IPTOLA = 17, IPTOLR = 18, TIM2RL = 19, NODESL = 20, LENPAG = 21, LINLEN = 22, TERSEO = 23, STAWIN = 24, SPLASH = 25, OROUTE = 26, WNLINE = 27, WNTRIM = 28, STABAR = 29, FILFMT = 30, TOOLBR = 31, CHKDUP = 32, ECHOIN = 33, ERRDLG = 34, USEPNM = 35, NSTEEP = 36, NCRASH = 37, NSLPDR = 38, SELCON = 39, PRBLVL = 40, SOLVEL = 41, REDUCE = 42, SCALEM = 43, PRIMPR = 44, DUALPR = 45, DUALCO = 46, RCMPSN = 47, MREGEN = 48, BRANDR = 49, BRANPR = 50, CUTOFF = 51, STRONG = 52, REOPTB = 53, REOPTX = 54, MAXCTP = 55, RCTLIM = 56, GUBCTS = 57, FLWCTS = 58, LFTCTS = 59, PLOCTS = 60, DISCTS = 61, KNPCTS = 62, LATCTS = 63, GOMCTS = 64, COFCTS = 65, GCDCTS = 66, SCLRLM = 67, SCLRDL = 68, PRNCLR = 69, MULTIS = 70, USEQPR = 71, GLOBAL = 72, LNRISE = 73, LNBIGM = 74, LNDLTA = 75, BASCTS = 76, MAXCTR = 77, HUMNTM = 78, DECOMP = 79, GLBOPT = 80, GLBDLT = 81, GLBVBD = 82, GLBUBD = 83, GLBBRN = 84, GLBBXS = 85, GLBREF = 86, SUBOUT = 87, NLPVER = 88, DBGCLD = 89, DBGWRM = 90, LCRASH = 91, BCROSS = 92, LOWMEM = 93, FILOUT = 94, DBGLVL = 95, UNARYM = 96, LINEAR = 97, LOPTOL = 98, SECORD = 99, NONNEG = 100, BIGMVL = 101, KILLSC = 102, TATSLV = 103, KBESTS = 104, LCORES = 105, LCORE1 = 106, LCORE2 = 107, LCORE3 = 108, LCORE4 = 109, SCALEW = 110, REFRAQ = 111, SPSMSZ = 112, SPSCON = 113, SPSEED = 114, SPMTHD = 115, SPEXPV = 116, SPMAXS = 117, PRECIS = 118, LOOPOP = 119, HEUCUT = 120, NUMBIN = 121, SPBIGM = 122, NSLPSV = 123, FORCEB = 124, NTHRDS = 125, MTMODE = 126, BNPBLK = 127, BNPHEU = 128, REPROD = 129, XSOLVR = 130, CLRAPI = 131, SPERRC = 132, BASEYR = 133, IPSTRT = 134
};
}  // namespace prm

// The values follow the field order of ParamDef. LINLEN, for example, is an Int with default 85
// and range 64 to 800, and RELINT is a Double with default 8e-6 and range 1e-32 to 1.0. A minimum
// of -1 is an ordinary value, unlike a maximum of -1: SPMAXS has both, so it accepts -1 and
// upwards without limit. Entry 0 exists to make the subscripts 1-based; its type is Special, so
// the cell functions must not be asked about it.
inline constexpr ParamDef PARAM_DEFS[PARAM_COUNT + 1] = {
    {"", ParamType::Special, 0, 0, 0, 0.0, 0.0, 0.0, nullptr},
    {"ILFTOL", ParamType::Double, 0, 0, 0, 3e-6, 1e-16, -1.0, "Initial linear feasibility tolerance"},
    {"FLFTOL", ParamType::Double, 0, 0, 0, 1e-7, 1e-16, -1.0, "Final linear feasibility tolerance"},
    {"INFTOL", ParamType::Double, 0, 0, 0, 0.001, 0.0, -1.0, "Initial nonlinear feasibility tolerance"},
    {"FNFTOL", ParamType::Double, 0, 0, 0, 1e-6, 0.0, -1.0, "Final nonlinear feasibility tolerance"},
    {"RELINT", ParamType::Double, 0, 0, 0, 8e-6, 1e-32, 1.0, "Relative integrality tolerance"},
    {"NOPTOL", ParamType::Double, 0, 0, 0, 1e-7, 0.0, 1.0, "Nonlinear optimality tolerance"},
    {"ITRSLW", ParamType::Int, 5, 2, -1, 0.0, 0.0, 0.0, "Iteration limit for slow progress"},
    {"DERCMP", ParamType::Int, 0, 0, 4, 0.0, 0.0, 0.0, "Deriv (0:Tvk,1:BackA,2:FrwdA,3:CentD,4:FrwdD)"},
    {"ITRLIM", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Iteration limit (0:no limit)"},
    {"TIMLIM", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Solver time limit in seconds (0:no limit)"},
    {"OBJCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Objective cuts (1:yes, 0:no)"},
    {"MXMEMB", ParamType::Int, 32, 1, -1, 0.0, 0.0, 0.0, "Memory limit in bytes (N/A on some machines)"},
    {"CUTAPP", ParamType::Int, 2, 0, 2, 0.0, 0.0, 0.0, "Cuts appl. (0:root, 1:all, 2:solver chooses)"},
    {"ABSINT", ParamType::Double, 0, 0, 0, 1e-6, 1e-32, 1.0, "Absolute integrality tolerance"},
    {"HEURIS", ParamType::Int, 3, 0, 100, 0.0, 0.0, 0.0, "IP heuristic level (0:none, 100:advanced)"},
    {"HURDLE", ParamType::Special, 0, 0, 1, 0.0, 0.0, 0.0, "IP hurdle value (use 'NONE' to disable)"},
    {"IPTOLA", ParamType::Double, 0, 0, 0, 0.0, 0.0, -1.0, "IP absolute optimality tolerance"},
    {"IPTOLR", ParamType::Double, 0, 0, 0, 1e-5, 0.0, 1.0, "IP relative optimality tolerance"},
    {"TIM2RL", ParamType::Int, 100, 0, -1, 0.0, 0.0, 0.0, "Seconds before switching to IP rel opt tol"},
    {"NODESL", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "Node selection (0:TARVO,1:DFS,2:worst,3:best)"},
    {"LENPAG", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Terminal page length limit (0:none)"},
    {"LINLEN", ParamType::Int, 85, 64, 800, 0.0, 0.0, 0.0, "Terminal page width (0:none)"},
    {"TERSEO", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "Output level (0:verb,1:terse,2:errors,3:none)"},
    {"STAWIN", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Post status window (Windows only)"},
    {"SPLASH", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Display splash screen (Windows only)"},
    {"OROUTE", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Route output to command window (Windows only)"},
    {"WNLINE", ParamType::Int, 800, 200, -1, 0.0, 0.0, 0.0, "Max command window lines (Windows only)"},
    {"WNTRIM", ParamType::Int, 400, 100, -1, 0.0, 0.0, 0.0, "Min command window lines (Windows only)"},
    {"STABAR", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Display status bar (Windows only)"},
    {"FILFMT", ParamType::Int, 1, 0, 2, 0.0, 0.0, 0.0, "File format (0:Tvk,1:Tv4,2:Qtx, Windows Only)"},
    {"TOOLBR", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Display toolbar (Windows only)"},
    {"CHKDUP", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Check for model names duplicated in data"},
    {"ECHOIN", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Echo command input to terminal"},
    {"ERRDLG", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Route errors to a dialog box (Windows only)"},
    {"USEPNM", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Allow direct use of set members in formulas"},
    {"NSTEEP", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Steepest edge selection for NLPs"},
    {"NCRASH", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Crash to get a good starting point, Method 1 (1:yes,0:no)"},
    {"NSLPDR", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Use SLP search direction for NLPs"},
    {"SELCON", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Selective constraint evaluation"},
    {"PRBLVL", ParamType::Int, 0, 0, 7, 0.0, 0.0, 0.0, "Integer probing level (0:TARVO,1:none,7:high)"},
    {"SOLVEL", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "Linear solver (0:TARVO,1:primal,2:dual,3:bar)"},
    {"REDUCE", ParamType::Int, 2, 0, 2, 0.0, 0.0, 0.0, "Reduce linear models (0:no, 1:yes, 2:TARVO)"},
    {"SCALEM", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Scale linear models (1:yes, 0:no)"},
    {"PRIMPR", ParamType::Int, 0, 0, 2, 0.0, 0.0, 0.0, "Primal pricing (0:TARVO, 1:devex, 2:partial)"},
    {"DUALPR", ParamType::Int, 0, 0, 4, 0.0, 0.0, 0.0, "Dual pricing (0:TVK,1:Dnt,2:stp,3:dvx,4:~dvx)"},
    {"DUALCO", ParamType::Int, 1, 0, 3, 0.0, 0.0, 0.0, "Dual comp (0:no,1:pr,2:pr+rng,3:pr,opt only)"},
    {"RCMPSN", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Use R/C type names for MPS reads (1:yes, 0:no)"},
    {"MREGEN", ParamType::Int, 2, 0, 2, 0.0, 0.0, 0.0, "Model regeneration (0:mod,1:mod/ext,2:always)"},
    {"BRANDR", ParamType::Int, 0, 0, 2, 0.0, 0.0, 0.0, "Branch direction (0:both,1:up,2:down)"},
    {"BRANPR", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Branch priority (0:TARVO decides,1:binary)"},
    {"CUTOFF", ParamType::Double, 0, 0, 0, 1e-9, 0.0, -1.0, "Cutoff solution values smaller than this"},
    {"STRONG", ParamType::Int, 10, 0, -1, 0.0, 0.0, 0.0, "Strong branching level"},
    {"REOPTB", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "IP warm start LP(0:TARVO,1:primal,2:dual,3:barrier)"},
    {"REOPTX", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "IP cold start LP(0:TARVO,1:primal,2:dual,3:barrier)"},
    {"MAXCTP", ParamType::Int, 100, 0, -1, 0.0, 0.0, 0.0, "Max top cuts passes"},
    {"RCTLIM", ParamType::Double, 0, 0, 0, 0.75, 0.0, -1.0, "Relative cuts limit"},
    {"GUBCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "GUB cuts (1:yes, 0:no)"},
    {"FLWCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Flow cuts (1:yes, 0:no)"},
    {"LFTCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Lift cuts (1:yes, 0:no)"},
    {"PLOCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Plant location cuts (1:yes, 0:no)"},
    {"DISCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Disaggregation cuts (1:yes, 0:no)"},
    {"KNPCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Knapsack cover cuts (1:yes, 0:no)"},
    {"LATCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Lattice cuts (1:yes, 0:no)"},
    {"GOMCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Gomory cuts (1:yes, 0:no)"},
    {"COFCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Coefficient reduction cuts (1:yes, 0:no)"},
    {"GCDCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Greatest common divisor cuts (1:yes, 0:no)"},
    {"SCLRLM", ParamType::Int, 1000, 0, -1, 0.0, 0.0, 0.0, "Syntax coloring line limit (Windows only)"},
    {"SCLRDL", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Syntax coloring time delay (Windows only)"},
    {"PRNCLR", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Parenthesis coloring (1:yes, 0:no, Windows only)"},
    {"MULTIS", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "NLP multi-start attempts (0:TARVO,n:attempts)"},
    {"USEQPR", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Use quadratic recognition (1:yes, 0:no)"},
    {"GLOBAL", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Use global solver on NLPs (1:yes, 0:no)"},
    {"LNRISE", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "Linearization(0:TARVO,1:no,2:math,3:math+log)"},
    {"LNBIGM", ParamType::Double, 0, 0, 0, 100000.0, 0.0, -1.0, "Linearization Big M"},
    {"LNDLTA", ParamType::Double, 0, 0, 0, 1e-6, 0.0, -1.0, "Linearization Delta"},
    {"BASCTS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Basis cuts (1:yes,0:no)"},
    {"MAXCTR", ParamType::Int, 2, 0, -1, 0.0, 0.0, 0.0, "Max tree cuts passes"},
    {"HUMNTM", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Minimum heuristic time limit (seconds)"},
    {"DECOMP", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Matrix decomposition (1:yes, 0:no)"},
    {"GLBOPT", ParamType::Double, 0, 0, 0, 1e-5, 0.0, 1.0, "Global solver optimality tolerance"},
    {"GLBDLT", ParamType::Double, 0, 0, 0, 1e-7, 0.0, -1.0, "Global solver delta tolerance"},
    {"GLBVBD", ParamType::Double, 0, 0, 0, 10000000000.0, 0.0, -1.0, "Global solver variable bound limit"},
    {"GLBUBD", ParamType::Int, 2, 0, 2, 0.0, 0.0, 0.0, "Global solver bound use (0:no, 1:all, 2:some)"},
    {"GLBBRN", ParamType::Int, 5, 0, 5, 0.0, 0.0, 0.0, "Global solver branch selection (see doc)"},
    {"GLBBXS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Global solver box (0:depth, 1:worst bnd)"},
    {"GLBREF", ParamType::Int, 3, 0, 3, 0.0, 0.0, 0.0, "Global solver reformulation (0:none, 3:max)"},
    {"SUBOUT", ParamType::Int, 2, 0, 3, 0.0, 0.0, 0.0, "Fixed var reduct (0:no,1:yes,2:linear only but linear only' with global or multistart,3:linear only)"},
    {"NLPVER", ParamType::Int, 0, 0, 2, 0.0, 0.0, 0.0, "NLP solver version (no longer supported)"},
    {"DBGCLD", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "Debug cold solver(0:TARVO,1:primal,2:dual,3:barrier)"},
    {"DBGWRM", ParamType::Int, 0, 0, 3, 0.0, 0.0, 0.0, "Debug warm solver(0:TARVO,1:primal,2:dual,3:barrier)"},
    {"LCRASH", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Crash to get a good starting point, Method 1 (1:yes, 0:no)"},
    {"BCROSS", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Vertex crossover with barrier solver (1:yes, 0:no)"},
    {"LOWMEM", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Opt for less memory usage (1:yes, 0:no)"},
    {"FILOUT", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Fill workbook ranges and databases (1:yes, 0:no)"},
    {"DBGLVL", ParamType::Int, 15, 1, 15, 0.0, 0.0, 0.0, "Debug output level (1:little, 15:all)"},
    {"UNARYM", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Unary minus priority (1:high, 0:low)"},
    {"LINEAR", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Assume linearity (saves memory) (1:yes, 0:no)"},
    {"LOPTOL", ParamType::Double, 0, 0, 0, 1e-7, 1e-16, -1.0, "Linear optimality tolerance"},
    {"SECORD", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Use second order derivatives (1:yes, 0:no)"},
    {"NONNEG", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Variables default to nonnegative(1:yes, 0:no)"},
    {"BIGMVL", ParamType::Double, 0, 0, 0, 100000000.0, 10.0, -1.0, "Big M coef magnitude for integer programs"},
    {"KILLSC", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Kill scripts on iter/time limits (1:yes, 0:no)"},
    {"TATSLV", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "@SOLVE time limit in seconds (0:no limit)"},
    {"KBESTS", ParamType::Int, 1, 1, 64, 0.0, 0.0, 0.0, "Number of MIP K-Best solutions to generate"},
    {"LCORES", ParamType::Int, 1, 1, 4, 0.0, 0.0, 0.0, "Number of concurrent LP solvers to run"},
    {"LCORE1", ParamType::Int, 1, 1, 3, 0.0, 0.0, 0.0, "LP solver core 1 (1:primal1,2:dual,3:barrier,4:primal2)"},
    {"LCORE2", ParamType::Int, 2, 1, 4, 0.0, 0.0, 0.0, "LP solver core 2 (1:primal1,2:dual,3:barrier,4:primal2)"},
    {"LCORE3", ParamType::Int, 3, 1, 4, 0.0, 0.0, 0.0, "LP solver core 3 (1:primal1,2:dual,3:barrier,4:primal2)"},
    {"LCORE4", ParamType::Int, 4, 1, 4, 0.0, 0.0, 0.0, "LP solver core 4 (1:primal1,2:dual,3:barrier,4:primal2)"},
    {"SCALEW", ParamType::Double, 0, 0, 0, 1000000000000.0, 0.0, -1.0, "Coefficient ratio limit for scaling error"},
    {"REFRAQ", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Basis refactor frequency (0:TARVO, >0 iters)"},
    {"SPSMSZ", ParamType::Int, 2, 1, -1, 0.0, 0.0, 0.0, "Default SP sample size per stage"},
    {"SPSCON", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Apply sampling to continuous only (1:yes, 0:no)"},
    {"SPSEED", ParamType::Int, 1031, 1, -1, 0.0, 0.0, 0.0, "SP random number seed"},
    {"SPMTHD", ParamType::Int, 0, 0, 4, 0.0, 0.0, 0.0, "SP solve method (0:TARVO, 1:Deteq, 2:Benders)"},
    {"SPEXPV", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, "Calculate all SP expected values (1:yes, 0:no)"},
    {"SPMAXS", ParamType::Int, 40000, -1, -1, 0.0, 0.0, 0.0, "Max scenarios before auto sampling(-1:no lim)"},
    {"PRECIS", ParamType::Int, 7, 1, 17, 0.0, 0.0, 0.0, "Precision (in digits) for standard reports"},
    {"LOOPOP", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Perform loop optimizations during compile"},
    {"HEUCUT", ParamType::Int, 0, 0, 2, 0.0, 0.0, 0.0, "Heuristics cutoff (0:TARVO,1:Time,2:Iterations)"},
    {"NUMBIN", ParamType::Int, 0, 0, -1, 0.0, 0.0, 0.0, "Number of histogram bins (0:TARVO decides)"},
    {"SPBIGM", ParamType::Double, 0, 0, 0, 100000000.0, 0.0, -1.0, "Stochastic solver Big M coefficient"},
    {"NSLPSV", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Use SLP solver for NLPs (1:yes, 0:no)"},
    {"FORCEB", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Enforce var bnds in CALC and DATA(1:yes, 0:no)"},
    {"NTHRDS", ParamType::Int, 1, -1, 32, 0.0, 0.0, 0.0, "Number of threads (0:Use all, >0:# threads)"},
    {"MTMODE", ParamType::Int, -1, -1, 4, 0.0, 0.0, 0.0, "Thread mode(-1:TVK,0:solver off,1:pref par,2:par only,3:pref con,4:con only)"},
    {"BNPBLK", ParamType::Int, 0, -1, -1, 0.0, 0.0, 0.0, "BNP blocks (-1:row,0:off,1:user,>1:# of blks)"},
    {"BNPHEU", ParamType::Int, 1, 1, 2, 0.0, 0.0, 0.0, "Block finding heuristic (1:GP1,2:GP2)"},
    {"REPROD", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, "Favor reproducibility over speed (1:yes, 0:no)"},
    {"XSOLVR", ParamType::Special, 0, 0, 6, 0.0, 0.0, 0.0, nullptr},
    {"CLRAPI", ParamType::Int, 0, 0, 1, 0.0, 0.0, 0.0, nullptr},
    {"SPERRC", ParamType::Int, 1, 0, 1, 0.0, 0.0, 0.0, nullptr},
    {"BASEYR", ParamType::Int, 2000, -1000000000, -1, 0.0, 0.0, 0.0, nullptr},
    {"IPSTRT", ParamType::Int, 3, 0, 6, 0.0, 0.0, 0.0, nullptr},};

// Checks the spelling of the keywords during compilation and returns false at the first character
// that is not an upper-case letter or a digit. Digits are needed for keywords such as TIM2RL and
// LCORE1.
constexpr bool param_keys_consistent() {
  // Starts at 1 because the empty key of entry 0 would fail the test. All six characters are
  // looked at, so a NUL from a keyword that is too short also counts as a failure.
  for (int i = 1; i <= PARAM_COUNT; ++i)
    for (int k = 0; k < 6; ++k)
      if (!((PARAM_DEFS[i].key[k] >= 'A' && PARAM_DEFS[i].key[k] <= 'Z') ||
            (PARAM_DEFS[i].key[k] >= '0' && PARAM_DEFS[i].key[k] <= '9')))
        return false;
  // Anchors both ends of the table and the two Special rows to their enumerators. A row added or
  // dropped without renumbering moves the later ones, so that HURDLE or XSOLVR, for instance,
  // would land on a row of another type. Subscript 5 is the sixth and last character of a key.
  return PARAM_DEFS[prm::ILFTOL].key[0] == 'I' && PARAM_DEFS[prm::IPSTRT].key[5] == 'T' &&
         PARAM_DEFS[prm::HURDLE].type == ParamType::Special &&
         PARAM_DEFS[prm::XSOLVR].type == ParamType::Special;
}
// Also catches a table that is too short: rows without an initializer are zero-filled, so the last
// key would hold NULs and fail. A table with too many rows already fails to compile against its
// declared bound.
static_assert(param_keys_consistent(), "parameter table keywords");
// Makes the last enumerator and the array size move together. A parameter appended at the end
// needs a new row, a new enumerator, a higher PARAM_COUNT, this assertion and the last-row anchor
// above moved on to it, and new expected cell counts below.
static_assert(prm::IPSTRT == PARAM_COUNT, "parameter count");

// Working cells: the integer parameters, the hurdle flag and XSOLVR have an
// integer cell; the double parameters and the hurdle value a double cell.
constexpr bool has_int_cell(int p) { return PARAM_DEFS[p].type != ParamType::Double; }
// HURDLE is named explicitly because its type alone gives it only the integer cell. It is the one
// parameter for which both functions are true; XSOLVR, the other Special, has an integer cell
// only.
constexpr bool has_double_cell(int p) {
  return PARAM_DEFS[p].type == ParamType::Double || p == prm::HURDLE;
}
// Sizes one group of cells: true counts the integer cells, false the double cells. The two results
// add up to PARAM_COUNT + 1, since HURDLE is counted in both.
constexpr int count_cells(bool integer) {
  int n = 0;
  // The bool result adds 0 or 1. Starting at 0 would count the empty entry as an integer cell,
  // because its type is not Double.
  for (int p = 1; p <= PARAM_COUNT; ++p) n += integer ? has_int_cell(p) : has_double_cell(p);
  return n;
}
// Slots returned by cell_slot for the integer group run from 0 to this count less 1.
inline constexpr int INT_CELL_COUNT = count_cells(true);
inline constexpr int DOUBLE_CELL_COUNT = count_cells(false);
// There are 20 Double rows, so 134 - 20 = 114 integer cells, and 20 + 1 for the hurdle value = 21
// double cells. Turning one Int row into a Double would give 113 and 22 and also shift the slots
// of later parameters, so a failure here signals that the cell layout has changed.
static_assert(INT_CELL_COUNT == 114 && DOUBLE_CELL_COUNT == 21, "working cell counts");

// Slot of parameter p among the cells of its kind, in index order; -1 when none.
constexpr int cell_slot(int p, bool integer) {
  // Counts the cells of the chosen kind that lie before p, which is the 0-based slot of p if it
  // has such a cell. ITRSLW is parameter 7 and follows six Double rows, so its integer slot is 0.
  // HURDLE is parameter 16 with seven Double and eight Int rows before it, so it has integer slot
  // 8 and double slot 7.
  int n = 0;
  // Stops before p, so p itself is not counted. The scan grows with p; code that needs slots
  // repeatedly can keep the result, which is fixed for a given table.
  for (int q = 1; q < p; ++q) n += integer ? has_int_cell(q) : has_double_cell(q);
  // The test on p comes last because n is a count even when p has no cell of this kind: for ITRSLW
  // and the double group n is 6, which is really the slot of ABSINT, and the answer is -1. Callers
  // must check for -1 before subscripting, and p has to lie in 1 to PARAM_COUNT: for 0 and the
  // integer group the result would be 0, the slot of ITRSLW.
  return (integer ? has_int_cell(p) : has_double_cell(p)) ? n : -1;
}

}  // namespace tv
