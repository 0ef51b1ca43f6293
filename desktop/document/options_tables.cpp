// The nine pages of the options sheet: every control with the parameter it
// edits, how its value is shown and read back, and its place in the page's
// check of bounds.
#include "options_fields.h"
#include "tolerances.h"

namespace desk::options {
namespace {

// The base of the other makers: it sets the five members that every kind of control shares and
// leaves the rest at their defaults, so a maker built on it changes only what differs. The makers
// are constexpr so that the static_assert near the end can examine the finished tables.
constexpr FieldLayout check(int id, int param, const char* label, const char* group) {
  FieldLayout f;
  f.id = id;
  f.ctl = Ctl::Check;
  f.param = param;
  f.label = label;
  f.group = group;
  return f;
}

// The offset turns a stored value into a list position: position = value + offset. The debugger
// levels use -1, so a stored 1 is position 0, "1-Min", and 15 is position 14, "15-Max". With the
// default of 0 both are equal, and the items must then stand in the order of the stored values
// from 0 up. The span does not copy the items, so they have to be static arrays.
constexpr FieldLayout list(int id, int param, const char* label, const char* group, std::span<const char* const> items,
                           int offset = 0) {
  FieldLayout f = check(id, param, label, group);
  f.ctl = Ctl::List;
  f.items = items;
  f.offset = offset;
  return f;
}

// The three spans run in parallel: item, button id and stored value at one position belong
// together, so their lengths must match. The field takes the id of its first button, which is also
// the key of the group in COptionsPage, so ids must not be empty. The label stays blank because
// the group's caption names the choice.
constexpr FieldLayout radio(int param, const char* group, std::span<const char* const> items, std::span<const int> ids,
                            std::span<const std::int32_t> values) {
  FieldLayout f = check(ids[0], param, "", group);
  f.ctl = Ctl::Radio;
  f.items = items;
  f.button_ids = ids;
  f.button_values = values;
  return f;
}

// The order is the field's place in the page's check of bounds and has nothing to do with its row
// in the table. On each page the orders above 0 run from 1 without gaps or repeats; keep it so
// when a field is added or removed. The spin id names the up-down control beside the field, and 0
// means that none is given.
constexpr FieldLayout edit(int id, int param, const char* label, const char* group, int order, int spin = 0) {
  FieldLayout f = check(id, param, label, group);
  f.ctl = Ctl::IntEdit;
  f.order = order;
  f.spin_id = spin;
  return f;
}

// Passes no spin id on, so a real field has no up-down control.
constexpr FieldLayout real(int id, int param, const char* label, const char* group, int order) {
  FieldLayout f = edit(id, param, label, group, order);
  f.ctl = Ctl::RealEdit;
  return f;
}

// Takes a finished field by value and returns the changed copy, as the two modifiers below do, so
// modifiers can be wrapped around any maker. Both flags are off unless asked for, and the word
// table is held by a span, so it must be static too.
constexpr FieldLayout words(FieldLayout f, std::span<const Word> w, bool at_or_below = false, bool auto_words = false) {
  f.words = w;
  f.words_at_or_below = at_or_below;
  f.auto_words = auto_words;
  return f;
}

constexpr FieldLayout digits(FieldLayout f) {
  f.digits_only = true;
  return f;
}

// The counterpart of a word table for real fields: words are matched to 32-bit whole numbers, so
// the tables here give them to integer fields only.
constexpr FieldLayout none_at_zero(FieldLayout f) {
  f.none_at_zero = true;
  return f;
}

// Each entry pairs a stored number with the text that stands for it in an edit field.
constexpr Word kNone[] = {{0, "None"}};
constexpr Word kSolverDecides[] = {{0, "Solver Decides"}};
constexpr Word kMultistart[] = {{0, "Solver Decides"}, {1, "Off"}};
// Three stored values have a name; a count of 2 or more has none and stays a number, which is what
// the Integer page's rule for the heuristic list relies on.
constexpr Word kBlocks[] = {{0, "Off"}, {1, "Specified"}, {-1, "Row Names"}};
// Here "None" is -1, not 0 as in kNone, so the two tables cannot be exchanged.
constexpr Word kNoLimit[] = {{-1, "None"}};

// --- Interface ------------------------------------------------------------------------
constexpr const char* kOutputLevels[] = {"Verbose", "Terse", "Errors Only", "Nothing"};
// Must keep step with the two arrays below. The buttons do not stand in the order of their values:
// a stored 0 selects the second one, "tvk (text only)", and a stored 1 the first.
constexpr const char* kFileFormats[] = {"tv4 (extended)", "tvk (text only)", "qtx (PELKA)"};
constexpr int kFileFormatIds[] = {1001, 1002, 1217};
constexpr std::int32_t kFileFormatValues[] = {1, 0, 2};

// The check starts with the page size (orders 1 and 2), although those fields come last in the
// table. If both Length and Line Limit are out of bounds, Length, order 1, comes before Line
// Limit, order 6.
constexpr FieldLayout kInterface[] = {
    check(1003, prm::ERRDLG, "Errors in Dialogs", "General"),
    check(1105, prm::FILOUT, "Fill Out Ranges", "General"),
    check(1094, prm::SPLASH, "Splash Screen", "General"),
    check(1097, prm::STABAR, "Status Bar", "General"),
    check(1092, prm::STAWIN, "Status Window", "General"),
    check(1098, prm::TOOLBR, "Toolbar", "General"),
    list(1104, prm::TERSEO, "Output Level:", "General", kOutputLevels),
    radio(prm::FILFMT, "&File Format:", kFileFormats, kFileFormatIds, kFileFormatValues),
    digits(edit(1194, prm::SCLRLM, "Line Limit:", "&Syntax Coloring", 6)),
    digits(edit(1195, prm::SCLRDL, "Delay:", "&Syntax Coloring", 0)),
    check(1099, prm::PRNCLR, "Paren Match", "&Syntax Coloring"),
    none_at_zero(real(1172, prm::CUTOFF, "Show as 0:", "Solution &Display:", 7)),
    edit(1173, prm::PRECIS, "Precision:", "Solution &Display:", 3, 1113),
    check(1096, prm::OROUTE, "Send Reports to Command Window", "Command Window"),
    check(1089, prm::ECHOIN, "Echo Input", "Command Window"),
    edit(1070, prm::WNLINE, "Maximum:", "Line Count Limits:", 4, 1112),
    edit(1076, prm::WNTRIM, "Minimum:", "Line Count Limits:", 5, 1009),
    words(edit(1081, prm::LENPAG, "Length:", "Page Size Limits:", 1, 1011), kNone),
    words(edit(1086, prm::LINLEN, "Width:", "Page Size Limits:", 2, 1013), kNone),
};

// --- General Solver -------------------------------------------------------------------
constexpr const char* kThreadModes[] = {"Solver Decides", "Off in Solver",     "Prefer Parallel",
                                        "Paralllel Only", "Prefer Concurrent", "Concurrent Only"};
// Fifteen levels numbered from 1, hence the offset of -1 where the list is used.
constexpr const char* kDebugLevels[] = {"1-Min", "2",  "3",  "4",  "5",  "6",  "7",     "8",
                                        "9",     "10", "11", "12", "13", "14", "15-Max"};
// Shared by the cold start and the warm start list, so a change of the items alters both.
constexpr const char* kStartSolvers[] = {"Solver Decides", "Primal", "Dual", "Barrier"};
constexpr const char* kDualComputations[] = {"None", "Prices", "Prices & Ranges", "Prices, Opt Only"};

// Starts as a plain integer field and changes only the kind of control, because 0 is shown as "Max
// Available". COptGeneralDlg finds this field by the number 1072, so the id has to be changed in
// both places.
constexpr FieldLayout threads() {
  FieldLayout f = edit(1072, prm::NTHRDS, "Threads:", "Multithreading:", 3, 1113);
  f.ctl = Ctl::Threads;
  return f;
}

// The mode list uses offset 1: a stored -1 is "Solver Decides", 0 is "Off in Solver" and 4 is
// "Concurrent Only". The three runtime limits set the at-or-below flag with their word "None",
// which the page sizes on the Interface page leave off.
constexpr FieldLayout kGeneral[] = {
    threads(),
    list(1171, prm::MTMODE, "Mode:", "Multithreading:", kThreadModes, 1),
    words(edit(1071, prm::ITRLIM, "&Iterations:", "Runtime Limits:", 1, 1110), kNone, true),
    words(edit(1077, prm::TIMLIM, "&Time (sec):", "Runtime Limits:", 2, 1111), kNone, true),
    list(1226, prm::DBGLVL, "O&utput Level:", "&Debugger:", kDebugLevels, -1),
    list(1166, prm::DBGCLD, "Cold Start Sol&ver:", "&Debugger:", kStartSolvers),
    list(1167, prm::DBGWRM, "&Warm Start Solver:", "&Debugger:", kStartSolvers),
    words(edit(1078, prm::TATSLV, "Time (sec):", "@SOLVE Time Limit:", 4, 1112), kNone, true),
    check(1169, prm::KILLSC, "Kill scripts on limit", "@SOLVE Time Limit:"),
    list(1164, prm::DUALCO, "Dua&l Computations:", "Other", kDualComputations),
    real(1241, prm::SCALEW, "Scaling Warning Threshold:", "Other", 5),
    check(1168, prm::NONNEG, "Variables assumed &non-negative", "Other"),
    check(1165, prm::RCMPSN, "Use &R/C format names for MPS I/O", "Other"),
    check(1170, prm::REPROD, "Favor reproducibility over performance", "Other"),
};

// --- Linear Solver --------------------------------------------------------------------
constexpr const char* kMethods[] = {"Solver Decides", "Primal Simplex", "Dual Simplex", "Barrier"};
// "Solver Decides" is value 2 here, while in most other lists it is 0; moving it to the front
// would change the meaning of stored settings.
constexpr const char* kReduction[] = {"Off", "On", "Solver Decides"};
constexpr const char* kPrimalPricing[] = {"Solver Decides", "Devex", "Partial"};
constexpr const char* kDualPricing[] = {"Solver Decides", "Dantzig", "Steepest-edge", "Devex", "Approx Devex"};
// With offset -1 a stored 1 reads "Off" and a stored 4 reads "4". COptLinearDlg uses the position
// itself: from 1 on it enables Core 1 and Core 2, from 2 on Core 3, and at 3 Core 4.
constexpr const char* kCores[] = {"Off", "2", "3", "4"};
// The first core has one choice fewer than the others; the three they share keep the same
// positions, so a stored 2 is "Dual" in both lists.
constexpr const char* kCore1[] = {"Primal1", "Dual", "Barrier"};
constexpr const char* kCoreN[] = {"Primal1", "Dual", "Barrier", "Primal2"};

// COptLinearDlg addresses five of these lists by number: 1165 for the cores to use, and 1166,
// 1171, 1168 and 1169 for cores 1 to 4. It also casts 1165 to a combo box, so that field must stay
// a list.
constexpr FieldLayout kLinear[] = {
    list(1159, prm::SOLVEL, "&Method:", "Method", kMethods),
    list(1160, prm::REDUCE, "Model &Reduction:", "Method", kReduction),
    real(1079, prm::ILFTOL, "&Initial Linear Feasibility Tol:", "Tolerances", 2),
    real(1069, prm::FLFTOL, "&Final Linear Feasibility Tol:", "Tolerances", 1),
    real(1080, prm::LOPTOL, "&Linear Optimality Tolerance:", "Tolerances", 3),
    list(1162, prm::PRIMPR, "Primal Solver:", "&Pricing Strategies:", kPrimalPricing),
    list(1163, prm::DUALPR, "Dual Solver:", "&Pricing Strategies:", kDualPricing),
    list(1165, prm::LCORES, "Cores to Use:", "Multi-&Core:", kCores, -1),
    list(1166, prm::LCORE1, "Core 1:", "Multi-&Core:", kCore1, -1),
    list(1171, prm::LCORE2, "Core 2:", "Multi-&Core:", kCoreN, -1),
    list(1168, prm::LCORE3, "Core 3:", "Multi-&Core:", kCoreN, -1),
    list(1169, prm::LCORE4, "Core 4:", "Multi-&Core:", kCoreN, -1),
    words(edit(1081, prm::REFRAQ, "&Basis Refactor Frequency:", "Other", 4, 1239), kSolverDecides),
    check(1227, prm::BCROSS, "&Barrier Crossover", "Other"),
    check(1164, prm::DECOMP, "Matrix D&ecomposition", "Other"),
    check(1161, prm::SCALEM, "&Scale Model", "Other"),
};

// --- Nonlinear Solver -----------------------------------------------------------------
constexpr const char* kDerivatives[] = {"Solver Decides", "Backward Analytical", "Forward Analytical",
                                        "Central Differences", "Forward Differences"};

// The final feasibility tolerance is checked before the initial one (orders 1 and 2), the reverse
// of their rows.
constexpr FieldLayout kNonlinear[] = {
    real(1099, prm::INFTOL, "&Initial Nonl Feasibility Tol:", "Tolerances", 2),
    real(1100, prm::FNFTOL, "&Final Nonl Feasibility Tol:", "Tolerances", 1),
    real(1074, prm::NOPTOL, "&Nonlinear Optimality Tol:", "Tolerances", 3),
    edit(1084, prm::ITRSLW, "S&low Progress Iteration Limit:", "Tolerances", 4, 1007),
    list(1215, prm::DERCMP, "First Order:", "&Derivatives:", kDerivatives),
    check(1231, prm::SECORD, "Use Second Order", "&Derivatives:"),
    check(1144, prm::NCRASH, "Crash Initial Solution 1", "Strategies"),
    check(1147, prm::LCRASH, "Crash Initial Solution 2", "Strategies"),
    check(1146, prm::USEQPR, "Quadratic Recognition", "Strategies"),
    check(1150, prm::SELCON, "Selective Constraint Eval", "Strategies"),
    check(1145, prm::NSLPDR, "SLP Directions", "Strategies"),
    check(1151, prm::NSLPSV, "SLP Solver", "Strategies"),
    check(1143, prm::NSTEEP, "Steepest Edge", "Strategies"),
};

// --- Integer Pre-Solver ---------------------------------------------------------------
constexpr const char* kHeuristicCutoff[] = {"Solver Decides", "Time", "Iterations"};
// Again the solver's own choice comes last, as value 2.
constexpr const char* kCutApplication[] = {"Root Only", "All Nodes", "Solver Decides"};
// The digits in the texts equal the stored values, so no offset is needed: 0 is "Solver Decides"
// and 7 is "7 - Highest".
constexpr const char* kProbing[] = {"Solver Decides", "1 - None", "2 - Lowest", "3", "4", "5", "6", "7 - Highest"};

// Some ids also occur on other pages, such as 1173, which is Precision on the Interface page and
// the root passes here. That does no harm, because each page looks controls up in its own map.
constexpr FieldLayout kPresolve[] = {
    edit(1186, prm::HEURIS, "Level:", "&Heuristics", 4, 1190),
    list(1196, prm::HEUCUT, "Cutoff Criterion:", "&Heuristics", kHeuristicCutoff),
    edit(1192, prm::HUMNTM, "Min Seconds:", "&Heuristics", 3, 1193),
    list(1174, prm::CUTAPP, "Application:", "Constraint &Cuts:", kCutApplication),
    real(1175, prm::RCTLIM, "Relative Limit:", "Constraint &Cuts:", 5),
    edit(1173, prm::MAXCTP, "Root:", "&Max Passes:", 1, 1189),
    edit(1194, prm::MAXCTR, "Tree:", "&Max Passes:", 2, 1195),
    check(1188, prm::BASCTS, "Basis", "&Types:"),
    check(1176, prm::COFCTS, "Coefficient Reduction", "&Types:"),
    check(1177, prm::DISCTS, "Disaggregation", "&Types:"),
    check(1178, prm::FLWCTS, "Flow Cover", "&Types:"),
    check(1180, prm::GCDCTS, "GCD", "&Types:"),
    check(1179, prm::GOMCTS, "Gomory", "&Types:"),
    check(1181, prm::GUBCTS, "GUB", "&Types:"),
    check(1182, prm::KNPCTS, "Knapsack Cover", "&Types:"),
    check(1183, prm::LATCTS, "Lattice", "&Types:"),
    check(1184, prm::LFTCTS, "Lifting", "&Types:"),
    check(1191, prm::OBJCTS, "Objective", "&Types:"),
    check(1185, prm::PLOCTS, "Plant Location", "&Types:"),
    list(1187, prm::PRBLVL, "&Probing Level:", "Probing", kProbing),
};

// --- Integer Solver -------------------------------------------------------------------
constexpr const char* kDirections[] = {"Both", "Up", "Down"};
constexpr const char* kPriorities[] = {"TARVO Decides", "Binary"};
constexpr const char* kLpSolvers[] = {"TARVO Decides", "Primal", "Dual", "Barrier"};
constexpr const char* kNodeSelection[] = {"TARVO Decides", "Depth First", "Worst Bound", "Best Bound"};
// Stored as 1 and 2, so the list takes offset -1.
constexpr const char* kBlockHeuristics[] = {"GP1", "GP2"};

// A real field with a control kind of its own. Its order of 1 puts it first in the page's check,
// although it stands in the middle of the table.
constexpr FieldLayout hurdle() {
  FieldLayout f = real(1075, prm::HURDLE, "Hurdle:", "&Tolerances:", 1);
  f.ctl = Ctl::Hurdle;
  return f;
}

// COptIntegerDlg reads the text of 1079 and enables the list 1274 only when the whole text is a
// number of at least 2: "3" enables it, while "Off" or an empty field does not. Either id can
// change only together with that rule.
constexpr FieldLayout kInteger[] = {
    list(1159, prm::BRANDR, "Direction:", "&Branching:", kDirections),
    list(1160, prm::BRANPR, "Priority:", "&Branching:", kPriorities),
    none_at_zero(real(1086, prm::ABSINT, "Absolute Integrality:", "&Integrality:", 5)),
    real(1085, prm::RELINT, "Relative Integrality:", "&Integrality:", 4),
    real(1088, prm::BIGMVL, "BigM Threshold:", "&Integrality:", 6),
    list(1161, prm::REOPTB, "Warm Start:", "&LP Solver:", kLpSolvers),
    list(1162, prm::REOPTX, "Cold Start:", "&LP Solver:", kLpSolvers),
    real(1087, prm::IPTOLA, "Absolute:", "O&ptimality:", 2),
    real(1080, prm::IPTOLR, "Relative:", "O&ptimality:", 3),
    edit(1077, prm::TIM2RL, "Time to Relative:", "O&ptimality:", 7),
    hurdle(),
    list(1163, prm::NODESL, "Node Selection:", "&Tolerances:", kNodeSelection),
    edit(1076, prm::STRONG, "Strong Branch:", "&Tolerances:", 8),
    edit(1078, prm::KBESTS, "Number:", "&K-Best Solutions:", 0, 1238),
    words(edit(1079, prm::BNPBLK, "Blocks:", "Branch-and-Price Solver:", 0, 1239), kBlocks, false, true),
    list(1274, prm::BNPHEU, "Heuristic:", "Branch-and-Price Solver:", kBlockHeuristics, -1),
};

// --- Global Solver --------------------------------------------------------------------
constexpr const char* kBoundUse[] = {"None", "All", "Selected"};
constexpr const char* kBranching[] = {"Abs Width",   "Local Width",   "Global Width",
                                      "Global Dist", "Abs Violation", "Rel Violation"};
constexpr const char* kBoxSelection[] = {"Depth First", "Worst Bound"};
constexpr const char* kReformulation[] = {"None", "Low", "Medium", "High"};

// Attempts, the last row, is checked first. Its words cover 0, "Solver Decides", and 1, "Off"; a
// stored 5 has no word.
constexpr FieldLayout kGlobal[] = {
    check(1207, prm::GLOBAL, "Use Global Solver", "&Global Solver Options"),
    real(1210, prm::GLBVBD, "Value:", "Variable Upper Bound:", 2),
    list(1211, prm::GLBUBD, "Application:", "Variable Upper Bound:", kBoundUse),
    real(1208, prm::GLBOPT, "Optimality:", "Tolerances:", 3),
    real(1209, prm::GLBDLT, "Delta:", "Tolerances:", 4),
    list(1212, prm::GLBBRN, "Branching:", "Strategies:", kBranching),
    list(1213, prm::GLBBXS, "Box Selection:", "Strategies:", kBoxSelection),
    list(1214, prm::GLBREF, "Reformulation:", "Strategies:", kReformulation),
    words(edit(1206, prm::MULTIS, "Attempts:", "&Multistart Solver:", 1, 1199), kMultistart, false, true),
};

// --- Model Generator ------------------------------------------------------------------
constexpr const char* kUnaryMinus[] = {"Low", "High"};
// In step with the items above and the values below; the first id, 1222, also serves as the id of
// the whole field.
constexpr int kUnaryMinusIds[] = {1222, 1223};
constexpr std::int32_t kUnaryMinusValues[] = {0, 1};
constexpr const char* kSubstitution[] = {"None", "Always", "Always, but linear only with global and multi",
                                         "Linear rows only"};
constexpr const char* kRegeneration[] = {"Only when text changes", "When text changes or with external references",
                                         "Always"};
constexpr const char* kLinearization[] = {"Solver Decides", "None", "Math Only", "Math and Logical"};

// The memory limit in the first row is the parameter that the sheet's OnOK compares with the saved
// one and the one in effect, since a new limit needs a restart.
constexpr FieldLayout kGenerator[] = {
    words(edit(1082, prm::MXMEMB, "Generator &Memory Limit (MB):", "Generator", 1, 1109), kNone, true),
    radio(prm::UNARYM, "Unary Minus &Priority:", kUnaryMinus, kUnaryMinusIds, kUnaryMinusValues),
    list(1167, prm::SUBOUT, "Fi&xed Var Reduction:", "Generator", kSubstitution),
    list(1166, prm::MREGEN, "Mod&el Regeneration:", "Generator", kRegeneration),
    list(1201, prm::LNRISE, "&Degree:", "Lineari&zation:", kLinearization),
    real(1202, prm::LNBIGM, "&Big M:", "Lineari&zation:", 2),
    real(1203, prm::LNDLTA, "Delt&a:", "Lineari&zation:", 3),
    check(1220, prm::USEPNM, "Allow &unrestricted use of primitive set member names", "Other"),
    check(1224, prm::LINEAR, "Assume model is &linear", "Other"),
    check(1091, prm::CHKDUP, "Check for duplicate &names in data and model", "Other"),
    check(1170, prm::FORCEB, "Enforce bounds in CALC and DATA", "Other"),
    check(1169, prm::LOOPOP, "Loop optimization", "Other"),
    check(1168, prm::LOWMEM, "Minimize memor&y usage", "Other"),
};

// --- SP Solver ------------------------------------------------------------------------
constexpr const char* kSpMethods[] = {"Solver Decides", "Deterministic Equivalent", "Nested Benders"};

// The word table and none_means both give "None" the value -1, so they have to be changed
// together.
constexpr FieldLayout scenario_limit() {
  FieldLayout f = words(edit(1246, prm::SPMAXS, "Max Scenarios Limit:", "Solver", 3, 1247), kNoLimit, false, true);
  f.none_means = -1;
  return f;
}

// The two sampling numbers are checked first, then the scenario limit, then the coefficient, so
// here the orders follow the rows.
constexpr FieldLayout kSp[] = {
    edit(1241, prm::SPSMSZ, "Default Sample Size/Stage:", "Sampling", 1, 1242),
    edit(1244, prm::SPSEED, "Random Generator Seed:", "Sampling", 2, 1245),
    check(1243, prm::SPSCON, "Sample Continuous Only", "Sampling"),
    list(1249, prm::SPMTHD, "SP Solver Method:", "Solver", kSpMethods),
    scenario_limit(),
    real(1248, prm::SPBIGM, "Big M Coefficient:", "Solver", 4),
    check(1240, prm::SPEXPV, "Calculate all expected value statistics", "Solver"),
};

// The accessors below pick pages by position, so a page inserted in the middle shifts the ones
// after it and their indices must follow. A new page also needs its Make function and a place in
// the sheet's tab order and in both of its walks over the pages, for applying and for the
// defaults. Titles become the tab captions and are read as Latin-1.
constexpr PageLayout kPages[] = {
    {kInterfacePage, "Interface", kInterface},
    {kGeneralPage, "General Solver", kGeneral},
    {kLinearPage, "Linear Solver", kLinear},
    {kNonlinearPage, "Nonlinear Solver", kNonlinear},
    {kPresolvePage, "Integer Pre-Solver", kPresolve},
    {kIntegerPage, "Integer Solver", kInteger},
    {kGlobalPage, "Global Solver", kGlobal},
    {kGeneratorPage, "Model Generator", kGenerator},
    {kSpPage, "SP Solver", kSp},
};

// Every list and radio value the tables show lies within the parameter's
// range in the engine's table (checked against the engine by the tests).
constexpr bool unique_ids(std::span<const FieldLayout> fields) {
  // Compares each pair once: the 19 fields of the Interface page take 171 comparisons, all done
  // while compiling. Only the field's own id takes part; spin ids and the further buttons of a
  // radio group do not. A table of one field passes.
  for (std::size_t i = 0; i < fields.size(); ++i)
    for (std::size_t j = i + 1; j < fields.size(); ++j)
      if (fields[i].id == fields[j].id) return false;
  return true;
}
// COptionsPage keeps its controls in a map by id, where two fields with one id could not both be
// found. A duplicate within a page therefore stops the build, while the same id on two pages is
// allowed.
static_assert(unique_ids(kInterface) && unique_ids(kGeneral) && unique_ids(kLinear) && unique_ids(kNonlinear) &&
                  unique_ids(kPresolve) && unique_ids(kInteger) && unique_ids(kGlobal) && unique_ids(kGenerator) &&
                  unique_ids(kSp),
              "a page's control ids are its own");

}  // namespace

// The accessors return references into the static table, not copies. COptionsPage keeps such a
// reference for its whole life, so the layout must outlive every page.
const PageLayout& InterfacePageLayout() { return kPages[0]; }
const PageLayout& GeneralPageLayout() { return kPages[1]; }
const PageLayout& LinearPageLayout() { return kPages[2]; }
const PageLayout& NonlinearPageLayout() { return kPages[3]; }
const PageLayout& PresolvePageLayout() { return kPages[4]; }
const PageLayout& IntegerPageLayout() { return kPages[5]; }
const PageLayout& GlobalPageLayout() { return kPages[6]; }
const PageLayout& GeneratorPageLayout() { return kPages[7]; }
const PageLayout& SpPageLayout() { return kPages[8]; }

}  // namespace desk::options
