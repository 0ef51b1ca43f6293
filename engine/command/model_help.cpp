// The MODEL help text: how a model is typed, the symbols, the @ functions of
// the modelling language by category and an example. The list belongs to
// the help text only; the compiler and the executor define the functions.
#include <iterator>

#include "command/help_texts.h"

namespace tv {
namespace {

// The text goes out through help_lines, so the line breaks and leading blanks typed here are part
// of the help's layout. The ~ in the raw string's delimiter lets quotes and parentheses stand in
// the text unescaped.
constexpr std::string_view INTRODUCTION = R"~( MODEL command:

 Starts the input of a model from the keyboard.  Constraints
 end with a semicolon.  A model may have an objective of the
 form:

    "MIN = expression" or "MAX = expression". 

 The end of a model is signified with the word "END".

 Other useful symbols are:

    Relation   Order   Infix
        >        (       +
        <        )       -
        =                /
                         *
                         ^
)~";

// The line break straight after the opening delimiter belongs to the text: model_help_lines adds
// no blank line of its own between the last category and this example.
constexpr std::string_view EXAMPLE = R"~(

 The following is an example of a valid model:

     MODEL:
     ! A product mix of two products, with labour limited;
       MAX = 20 * STANDARD + 30 * DELUXE;
       STANDARD < 50; DELUXE < 60;
       STANDARD + 2 * DELUXE < LABOUR;
       STANDARD > MINIMUM;
       LABOUR = 120;
       MINIMUM = 10;
     END)~";

// The distributions: the arguments before X in the CDF, INV and PDF entries
// and the arguments of the stochastic declaration.
struct Distribution {
  // Joined to a prefix to form the function names: BETA gives @PBETACDF, @PBETAINV, @PBETAPDF and
  // @SPDISTBETA.
  std::string_view code;
  // Held without the closing X, which add_distributions appends: "A, B" is shown as "( A, B, X)".
  std::string_view cdf_args;
  // One string serves both INV and PDF, again without the X. It can't be merged with cdf_args,
  // because the GMBL row has different texts in the two.
  std::string_view inv_pdf_args;
  // The complete argument list, shown as it stands with nothing appended. Its order is independent
  // of the other two: GAMM has SCALE first there and SHAPE first here.
  std::string_view sp_args;
};

// Row order is display order, both under Distributions and in the stochastic declarations.
// add_stochastic swaps the rows at positions 1 and 2 by number, so a row inserted ahead of them,
// or a reordering there, must be matched in that function.
constexpr Distribution DISTRIBUTIONS[] = {
    {"BETA", "A, B", "A, B", "A, B, RNDV"},
    {"BTBN", "N, ALPHA, BETA", "N, ALPHA, BETA", "N, ALPHA, BETA"},
    {"BINO", "N, P", "N, P", "N, P, RNDV"},
    {"CACY", "LOC, SCALE", "LOC, SCALE", "LOC, SCALE, RNDV"},
    {"CHIS", "DF", "DF", "DF, RNDV"},
    {"EXPO", "LAMDA", "LAMDA", "LAMDA, RNDV"},
    {"FDST", "DF1, DF2", "DF1, DF2", "DF1, DF2, RNDV"},
    {"GAMM", "SCALE, SHAPE", "SCALE, SHAPE", "SHAPE, SCALE, RNDV"},
    {"GEOM", "P", "P", "P, RNDV"},
    {"GMBL", "LOC, SCALE", "LOC, SHAPE", "LOC, SHAPE, RNDV"},
    {"HYPG", "N, NDEF, K", "N, NDEF, K", "N, NDEF, K, RNDV"},
    {"LAPL", "LOC, SCALE", "LOC, SCALE", "LOC, SCALE, RNDV"},
    {"LGST", "LOC, SCALE", "LOC, SCALE", "LOC, SCALE, RNDV"},
    {"LOGN", "MU, SIGMA", "MU, SIGMA", "MU, SIGMA, RNDV"},
    {"LOGR", "P", "P", "P, RNDV"},
    {"NEGB", "R, P", "R, P", "R, P, RNDV"},
    {"NORM", "MU, SIGMA", "MU, SIGMA", "MU, SIGMA, RNDV"},
    {"POIS", "LAMBDA", "LAMBDA", "LAMDA, RNDV"},
    {"PRTO", "SCALE, SHAPE", "SCALE, SHAPE", "SCALE, SHAPE, RNDV"},
    {"SMST", "ALPHA", "ALPHA", "ALPHA, RNDV"},
    {"STUT", "DF", "DF", "DF, RNDV"},
    {"TRIA", "LOW, HIGH, MODE", "LOW, HIGH, MODE", "L, U, M, RNDV"},
    {"UNIF", "LOW, HIGH", "LOW, HIGH", "L, U, RNDV"},
    {"WEIB", "SCALE, SHAPE", "SCALE, SHAPE", "SHAPE, SCALE, RNDV"},
};
// Stops the build when a row is added or dropped, the moment to recheck the positions
// add_stochastic relies on. 24 rows make 72 lines under Distributions and 24 under Stochastic.
static_assert(std::size(DISTRIBUTIONS) == 24);

// Where a category's entries come from.
enum class Entries { Listed, Distributions, Stochastic };

// One heading of the help and the source of the lines below it.
struct Category {
  std::string_view heading;
  // Picks the branch in model_help_lines; entries is read for Listed alone.
  Entries kind;
  // A view that owns nothing. It points at the constant arrays below, which live as long as the
  // program, and is empty for the two computed kinds.
  std::span<const std::string_view> entries;  // for Listed
};

// Here and in the lists below each string is one finished help line, less the indent that
// add_entry puts in front. The span in CATEGORIES takes its length from the array, so a new entry
// needs no count changed elsewhere.
constexpr std::string_view CHARTING[] = {
    "@CHARTBAR( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND1', X1)",
    "@CHARTBUBBLE( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEG1', X1, Y1, SIZE1)",
    "@CHARTCONTOUR( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND', X, Y, Z)",
    "@CHARTCURVE( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND1', X1, Y1)",
    "@CHARTHISTO( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND', BINS, X)",
    "@CHARTLINE( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND1', X1)",
    "@CHARTNETARC( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND1', X1, Y1, X2, Y2)",
    "@CHARTNETNODE( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND1', X1, Y1, I1, J1)",
    "@CHARTPIE( 'TITLE', 'LEGEND', X)",
    "@CHARTRADAR( 'TITLE', 'LEGEND1', X1)",
    "@CHARTSCATTER( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'LEGEND1', X1, Y1)",
    "@CHARTSURFACE( 'TITLE', 'X-AXIS', 'Y-AXIS',' 'Z-AXIS', 'LEGEND', X, Y, Z)",
    "@CHARTTORNADO( 'TITLE', 'X-AXIS', 'Y-AXIS',' BASE, 'LEGENDH', HIGH, 'LEGENDL', LOW)",
};
// Several strings share a source line only to save space: each still becomes a help line of its
// own, read left to right and then down, nine in this list.
constexpr std::string_view DATES[] = {
    "@YMD2STM( YR, MO, DA, HR, MN, SC)", "@STM2YR( SCALAR_TIME)",  "@STM2MON( SCALAR_TIME)",
    "@STM2DAY( SCALAR_TIME)",            "@STM2HR( SCALAR_TIME)",  "@STM2MIN( SCALAR_TIME)",
    "@STM2SEC( SCALAR_TIME)",            "@STM2DWK( SCALAR_TIME)", "@TIME()",
};
constexpr std::string_view FILES[] = {
    "@FILE( 'FILE')",
    "@ODBC( 'DATASOURCE', 'TABLE',' 'COL1'[, ..., 'COLN'])",
    "@OLE( 'XLSFILE', 'RANGE1'[, ..., 'RANGEN'])",
    "@POINTER( N)",
    "@TEXT( 'FILE')",
};
constexpr std::string_view FINANCIAL[] = {"@FPA( I, N)", "@FPL( I, N)"};
constexpr std::string_view MATHEMATICAL[] = {
    "@ABS( X)",        "@EXP( X)",         "@FLOOR( X)",          "@INT( X)",
    "@INTEGRAL( PROC, X, XL, XU, Y)",      "@LGM( N)",            "@LOG( X)",
    "@LOG10( X)",      "@LOGB( X, B)",     "@MOD( XN, XD)",       "@POSD( X)",
    "@POW( X, Y)",     "@ROUND( X, NDIG)", "@ROUNDDOWN( X, NDIG)", "@ROUNDUP( X, NDIG)",
    "@SIGN( X)",       "@SMAX( X1, ..., XN)", "@SMIN( X1, ..., XN)", "@SQR( X)",
    "@SQRT( X)",
};
constexpr std::string_view PROBABILITY[] = {
    "@PEB( ARRIVAL, SERVERS)", "@PEL( ARRIVAL, SERVERS)", "@PFS( ARRIVAL, SERVERS, C)",
    "@PPL( ARRIVAL, X)",       "@PSL( Z)",                "@QRAND( SEED)",
    "@RAND( SEED)",
};
constexpr std::string_view PROGRAMMING[] = {
    "@APISET( N, 'INT|DOUBLE', V)", "@BREAK()",           "@DEBUG( SUBMOD)",
    "@DIVERT( 'FILE')",             "@ELSE",              "@GEN( SUBMOD)",
    "@GENXDUAL( SUBMOD)",           "@GENXDET( SUBMOD)",  "@IFC( COND: EXP BLOCK)",
    "@PAUSE( 'TEXT')",              "@PIC( SUBMOD)",      "@RELEASE( X)",
    "@SET( PARAM, VAL)",            "@SMPI( 'FILE', SUBMOD)", "@SMPS( 'FILE', SUBMOD)",
    "@SOLU( 0/1, VAR/ROW, 'HEAD')", "@SOLVE( SUBMOD)",    "@STATS( SUBMOD)",
    "@STOP( 'TEXT')",               "@WHILE( COND: EXP BLOCK)",
};
// Brackets, bars and dots are printed as typed; no code here expands them.
constexpr std::string_view REPORT[] = {
    "@DUAL( VAR1|ROW1[, ..., VARN|ROWN])",
    "@FORMAT( X, 'FRMT-STR')",
    "@ITERS()",
    "@NAME( VAR|ROW)",
    "@NEWLINE( N)",
    "@OBJBND()",
    "@RANGED( VAR1|ROW1[, ..., VARN|ROWN])",
    "@RANGEU( VAR1|ROW1[, ..., VARN|ROWN])",
    "@STATUS()",
    "@STRLEN( STRING)",
    "@TABLE( ATTR/SET)",
    "@WRITE( OBJ1[, ..., OBJN])",
    "@WRITEFOR( SET [| COND]: OBJ1[, ..., OBJN])",
};
constexpr std::string_view SET_HANDLING[] = {
    "@IN( SET, MEMBER)", "@INDEX( PRIMSET, MEMBER)", "@INSERT( DERIVEDSET, MEMBER)",
    "@SIZE( SET)",       "@WRAP( INDEX, SETSIZE)",
};
constexpr std::string_view SET_LOOPING[] = {
    "@FOR( SET | COND: EXP)", "@MAX( SET | COND: EXP)", "@MIN( SET | COND: EXP)",
    "@PROD( SET | COND: EXP)", "@SUM( SET | COND: EXP)",
};
constexpr std::string_view TRIGONOMETRIC[] = {
    "@ACOS( X)", "@ACOSH( X)", "@ASIN( X)", "@ASINH( X)", "@ATAN( X)",
    "@ATAN2( Y, X)", "@ATANH( X)", "@COS( X)", "@COSH( X)", "@PI()",
    "@SIN( X)", "@SINH( X)", "@TAN( X)", "@TANH( X)",
};
constexpr std::string_view VARIABLE_DOMAIN[] = {
    "@BIN( VAR)",  "@BND( LB, X, UB)",         "@CARD( 'GROUP_NAME', X|N)",
    "@FREE( VAR)", "@GIN( VAR)",               "@SEMIC( LB, X, UB)",
    "@SOS1( 'GROUP_NAME', X)", "@SOS2( 'GROUP_NAME', X)", "@SOS3( 'GROUP_NAME', X)",
};
constexpr std::string_view OTHER[] = {
    "@BLOCKROW( BLOCK, ROW)", "@IF( COND, TRUE, FALSE)", "@RANK( ATTR1[, ..., ATTRN])",
    "@SORT( ATTR1[, ..., ATTRN])", "@USER( X1, ..., XN)", "@WARN( 'TEXT', COND)",
};

// The stochastic declarations, group by group; the distributions' own
// declarations form the second group.
constexpr std::string_view STOCHASTIC_STAGES[] = {
    "@SPSTGRNDV( STG, RNDV)", "@SPSTGROW( STG, ROW)", "@SPSTGVAR( STG, VAR)"};
// An array even for a single entry, so that it converts to a span and can stand in
// add_stochastic's list of groups.
constexpr std::string_view STOCHASTIC_TABLE[] = {"@SPDISTTABLE( OUTC_TBLE, RNDV_ATTR[, PROB_ATTR])"};
constexpr std::string_view STOCHASTIC_SHAPES[] = {
    "@SPTABLESHAPE( 'NAME', NOUTCOMES, NRNDVS)",
    "@SPTABLEOUTC( 'NAME', PROB, VAL1[,...,VALN])",
    "@SPTABLEINST( 'PARENT_NAME', 'INST_NAME')",
    "@SPTABLERNDV( 'INST_NAME', RNDV1[,...,RNDVN])",
};
constexpr std::string_view STOCHASTIC_CORRELATIONS[] = {
    "@SPCORRKENDALL( RNDV1, RNDV2, RHO)", "@SPCORRPEARSON( RNDV1, RNDV2, RHO)",
    "@SPCORRSPEARMAN( RNDV1, RNDV2, RHO)"};
constexpr std::string_view STOCHASTIC_SAMPLES[] = {"@SPSAMPSIZE( STG, SAMPSZ)"};
constexpr std::string_view STOCHASTIC_SCENES[] = {"@SPLOADSCENE( NSCENE)", "@SPNUMSCENE()",
                                                  "@SPPRBSCENE( [NSCENE])"};
// Pushed as it stands, not through add_entry, so it carries its whole indent of ten blanks,
// against five for an entry.
constexpr std::string_view STOCHASTIC_SEPARATOR = "          ---";

// Table order is display order. The headings hold their own four blanks and colon. The two
// categories with {} take their lines from add_distributions and add_stochastic.
constexpr Category CATEGORIES[] = {
    {"    Charting:", Entries::Listed, CHARTING},
    {"    Date, Time and Calendar:", Entries::Listed, DATES},
    {"    Distributions:", Entries::Distributions, {}},
    {"    External Files:", Entries::Listed, FILES},
    {"    Financial:", Entries::Listed, FINANCIAL},
    {"    Mathematical:", Entries::Listed, MATHEMATICAL},
    {"    Probabilty:", Entries::Listed, PROBABILITY},
    {"    Programming:", Entries::Listed, PROGRAMMING},
    {"    Report:", Entries::Listed, REPORT},
    {"    Set Handling:", Entries::Listed, SET_HANDLING},
    {"    Set Looping:", Entries::Listed, SET_LOOPING},
    {"    Stochastic:", Entries::Stochastic, {}},
    {"    Trigonometric:", Entries::Listed, TRIGONOMETRIC},
    {"    Variable Domain:", Entries::Listed, VARIABLE_DOMAIN},
    {"    Other:", Entries::Listed, OTHER},
};
static_assert(std::size(CATEGORIES) == 15);

// One blank more than the headings have, so entries sit just inside them.
constexpr std::string_view ENTRY_INDENT = "     ";

// Both views are copied into a new string, so the finished lines don't depend on the tables.
void add_entry(std::vector<std::string>& lines, std::string_view entry) {
  lines.push_back(std::string(ENTRY_INDENT) + std::string(entry));
}

// Takes a span so that lists of different lengths share one function; an empty span adds nothing.
void add_listed(std::vector<std::string>& lines, std::span<const std::string_view> entries) {
  for (std::string_view e : entries) add_entry(lines, e);
}

// Follows the spacing of the hand-typed entries, a blank after the opening parenthesis and none
// before the closing one: "@PNORMCDF" with "MU, SIGMA, X" gives "@PNORMCDF( MU, SIGMA, X)".
std::string call(std::string_view name, std::string_view args) {
  return std::string(name) + "( " + std::string(args) + ")";
}

// Three lines for each row, kept together, so the list runs by distribution and not by CDF, INV
// and PDF.
void add_distributions(std::vector<std::string>& lines) {
  for (const Distribution& d : DISTRIBUTIONS) {
    const std::string p = "@P" + std::string(d.code);
    add_entry(lines, call(p + "CDF", std::string(d.cdf_args) + ", X"));
    add_entry(lines, call(p + "INV", std::string(d.inv_pdf_args) + ", X"));
    add_entry(lines, call(p + "PDF", std::string(d.inv_pdf_args) + ", X"));
  }
}

// The separator goes between groups, never before the first or after the last. The result is 45
// lines: 3 for the stages, 1 separator, 24 declarations, then 17 for the five remaining groups
// with a separator ahead of each.
void add_stochastic(std::vector<std::string>& lines) {
  add_listed(lines, STOCHASTIC_STAGES);
  lines.emplace_back(STOCHASTIC_SEPARATOR);
  // The distributions' declarations in the table's order, except that BINO
  // comes before BTBN.
  for (std::size_t i = 0; i < std::size(DISTRIBUTIONS); ++i) {
    std::size_t k = i;
    // Position 1 reads row 2 (BINO) and position 2 reads row 1 (BTBN); other positions read their
    // own row, so each row still appears exactly once.
    if (i == 1 || i == 2) k = 3 - i;
    // No X is appended here, unlike in add_distributions: BINO gives "@SPDISTBINO( N, P, RNDV)".
    add_entry(lines, call("@SPDIST" + std::string(DISTRIBUTIONS[k].code), DISTRIBUTIONS[k].sp_args));
  }
  // The arrays differ in length and so in type; converting each to a span gives the braced list
  // the single element type the loop needs.
  for (std::span<const std::string_view> group :
       {std::span<const std::string_view>(STOCHASTIC_TABLE), std::span<const std::string_view>(STOCHASTIC_SHAPES),
        std::span<const std::string_view>(STOCHASTIC_CORRELATIONS), std::span<const std::string_view>(STOCHASTIC_SAMPLES),
        std::span<const std::string_view>(STOCHASTIC_SCENES)}) {
    lines.emplace_back(STOCHASTIC_SEPARATOR);
    add_listed(lines, group);
  }
}

}  // namespace

// Builds a new list on each call, in the order introduction, categories, example. The strings are
// copies, so the caller may keep or change them.
std::vector<std::string> model_help_lines() {
  std::vector<std::string> lines;
  // emplace_back, because a string_view turns into a std::string only by explicit construction,
  // which push_back would not do.
  for (std::string_view l : help_lines(INTRODUCTION)) lines.emplace_back(l);
  for (std::size_t c = 0; c < std::size(CATEGORIES); ++c) {
    // A blank line between categories, with none added before the first: 14 for the 15 categories.
    if (c > 0) lines.emplace_back();
    const Category& cat = CATEGORIES[c];
    lines.emplace_back(cat.heading);
    // There is no default branch: a new kind without a case here would show its heading with
    // nothing under it.
    switch (cat.kind) {
      case Entries::Listed: add_listed(lines, cat.entries); break;
      case Entries::Distributions: add_distributions(lines); break;
      case Entries::Stochastic: add_stochastic(lines); break;
    }
  }
  for (std::string_view l : help_lines(EXAMPLE)) lines.emplace_back(l);
  return lines;
}

}  // namespace tv
