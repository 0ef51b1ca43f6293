// The @ functions: one table gives each function its token, the instruction
// it compiles to, the argument counts it accepts and where the executor
// evaluates it. The compiler's view (function_info, by token) and the
// executor's (function_row and stack_arguments, by opcode) are derived
// from it; static_asserts hold it to the fixed token and opcode numbering.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "compiler/instruction_list.h"
#include "compiler/token_table.h"

namespace tv {

// Must fit the signed 16-bit argument fields and stay at or above each row's minimum, because the
// table check compares min_args with max_args as plain numbers. It is a limit for validation, not
// a count of stack slots: a function with an open-ended count that takes its arguments from the
// value stack gets the real number from its count word.
inline constexpr std::int16_t ANY_COUNT = 999;

// Each flag is its own bit, so a row can combine them with |, as in COUNT | WHOLE | STATEMENT = 1
// + 8 + 16 = 25. The enum is unscoped, which lets its values convert to the 16-bit flags field
// without a cast.
enum FunctionFlags : std::uint16_t {
  // Tied to the instruction layout in both directions: the compile-time check demands this flag
  // when the opcode's operands are Operands::Integer and forbids it otherwise. It also decides
  // whether stack_arguments returns w1 or the row's fixed count.
  FN_COUNT_WORD = 1,     // the instruction carries the argument count as w1
  FN_DECLARATION = 2,    // a statement of its own: a row of type 3 (variable domains, ...)
  FN_STOCHASTIC = 4,     // a stochastic declaration: a row of type 4
  FN_WHOLE_OBJECTS = 8,  // attributes and sets may be passed whole
  // Independent of Eval::Statement, so neither can be derived from the other. @BREAK( has this
  // flag but evaluates as Block, while @SYSTEM(, @INSERT( and @INTEGRAL( evaluate as Statement
  // without it.
  FN_STATEMENT = 16,     // a statement of calculation sections (no value)
};

// Where the executor evaluates a function.
enum class Eval : std::uint8_t {
  // These rows take from 0 arguments (@PI() to 6 (@YMD2STM() and carry no count word, so the slot
  // count comes straight from the table.
  Kernel,        // a numeric kernel of fixed arity (executor/math_functions.cpp, by opcode)
  // Also without a count word. Rows of this kind take 2 to 4 arguments, the last being the point
  // and the others the parameters of the family.
  Distribution,  // a function of a distribution family (executor/distributions.h)
  // Mixes both ways of counting: @SMAX(, @SMIN(, @USER( and @MULTINV( depend on the count word,
  // while @IF( or @FORMAT( have one fixed count.
  Value,         // another value function of the function library (executor/functions.cpp)
  // Kept apart from Value because stack_arguments answers -1 for these, even though each row
  // declares one argument.
  SetQuery,      // @SIZE( @IN( @INDEX( (executor/functions.cpp)
  Query,         // a query of the solved model or of its scenarios (executor/statements.cpp)
  Statement,     // a statement of calculation sections (executor/statements.cpp)
  // The row type comes from the flags, not from this value: FN_DECLARATION gives type 3 and
  // FN_STOCHASTIC type 4. @IMPORT( is in this group with neither flag.
  Declaration,   // a declaration row, read by the model generator
  // Such a row must hold opcode 0 and gets no entry in the opcode index, so function_row cannot
  // lead back to it.
  Block,         // @BREAK(: the compiler writes the jump; no instruction of its own
  // Shared by two cases: rows such as @RIM( that do have an opcode, and the default that
  // function_info builds for a token without a row, which has opcode 0.
  None,          // no routine: a run stops at the instruction
};

// One row of the table. Rows are written as positional initialisers, so reordering these fields
// would silently change the meaning of rows whose neighbouring values have compatible types.
struct AtFunction {
  std::int16_t token;
  // Signed because declarations use negative opcodes, down to -60 for @SPDISTTABLE(. It is 0 for a
  // Block row, which has no instruction.
  std::int16_t opcode;
  // Between 0 and max_args, as the table check enforces. For a function evaluated on the value
  // stack without a count word it must equal max_args.
  std::int16_t min_args;
  // Doubles as the exact number of stack slots for evaluated functions without a count word, since
  // stack_arguments returns this field for them.
  std::int16_t max_args;  // ANY_COUNT: no limit
  std::uint16_t flags;
  Eval eval;
};

namespace functions {

// The number of a token by its text; 0 when no token has it.
constexpr std::int16_t token_of(std::string_view text) {
  // A linear search that returns the first match. The table calls it in constant expressions, so
  // the search costs nothing at run time. The text must match in full, including the opening
  // parenthesis: "@ABS(" rather than "@ABS".
  for (const TokenEntry& t : TOKEN_TABLE)
    if (text == t.text) return t.number;
  // A misspelt name in the table therefore becomes token 0, and rows_follow_the_numbering rejects
  // it because tokens must be greater than the starting value 0. The mistake stops compilation
  // instead of leaving a dead row.
  return 0;
}
// Short names that keep the table rows readable. They live in this inner namespace, and only
// AT_FUNCTIONS is brought out into tv by the using declaration below.
inline constexpr std::int16_t ANY = ANY_COUNT;
// Typed as the flags field is, so they go into a row unchanged. Combining them with | yields an
// int, which still fits the braces because the value is a constant within the 16-bit range.
inline constexpr std::uint16_t COUNT = FN_COUNT_WORD, DECLARES = FN_DECLARATION, STOCHASTIC = FN_STOCHASTIC,
                               WHOLE = FN_WHOLE_OBJECTS, STATEMENT = FN_STATEMENT;

// Token, opcode, fewest and most arguments, flags, evaluation; in token order.
inline constexpr AtFunction AT_FUNCTIONS[] = {
    // The size of a set.
    {token_of("@SIZE("), op::SIZE, 1, 1, 0, Eval::SetQuery},
    // Mathematical, financial, probability, set and report functions (tokens 45..93: opcode
    // token + 6, but for @SYSTEM( .. @RIM( and the tokens past 90).
    {token_of("@ABS("), op::ABS, 1, 1, 0, Eval::Kernel},
    {token_of("@SIN("), op::SIN, 1, 1, 0, Eval::Kernel},
    {token_of("@COS("), op::COS, 1, 1, 0, Eval::Kernel},
    {token_of("@TAN("), op::TAN, 1, 1, 0, Eval::Kernel},
    {token_of("@LOG("), op::LOG, 1, 1, 0, Eval::Kernel},
    {token_of("@EXP("), op::EXP, 1, 1, 0, Eval::Kernel},
    {token_of("@FPA("), op::FPA, 2, 2, 0, Eval::Kernel},
    {token_of("@FPL("), op::FPL, 2, 2, 0, Eval::Kernel},
    {token_of("@PSN("), op::PSN, 1, 1, 0, Eval::Kernel},
    {token_of("@PSL("), op::PSL, 1, 1, 0, Eval::Kernel},
    {token_of("@PBN("), op::PBN, 3, 3, 0, Eval::Kernel},
    {token_of("@PEL("), op::PEL, 2, 2, 0, Eval::Kernel},
    {token_of("@PEB("), op::PEB, 2, 2, 0, Eval::Kernel},
    {token_of("@PPS("), op::PPS, 2, 2, 0, Eval::Kernel},
    {token_of("@PPL("), op::PPL, 2, 2, 0, Eval::Kernel},
    {token_of("@PFS("), op::PFS, 3, 3, 0, Eval::Kernel},
    {token_of("@PTD("), op::PTD, 2, 2, 0, Eval::Kernel},
    {token_of("@PCX("), op::PCX, 2, 2, 0, Eval::Kernel},
    {token_of("@PFD("), op::PFD, 3, 3, 0, Eval::Kernel},
    {token_of("@LGM("), op::LGM, 1, 1, 0, Eval::Kernel},
    {token_of("@SIGN("), op::SIGN, 1, 1, 0, Eval::Kernel},
    {token_of("@FLOOR("), op::FLOOR, 1, 1, 0, Eval::Kernel},
    {token_of("@PHG("), op::PHG, 4, 4, 0, Eval::Kernel},
    {token_of("@WRAP("), op::WRAP, 2, 2, 0, Eval::Kernel},
    {token_of("@SMAX("), op::SMAX, 1, ANY, COUNT, Eval::Value},
    {token_of("@SMIN("), op::SMIN, 1, ANY, COUNT, Eval::Value},
    {token_of("@RAND("), op::RAND, 1, 1, 0, Eval::Kernel},
    {token_of("@USER("), op::USER, 0, ANY, COUNT, Eval::Value},
    {token_of("@IN("), op::IN, 1, 1, 0, Eval::SetQuery},
    {token_of("@IF("), op::IF, 3, 3, 0, Eval::Value},
    {token_of("@SQRT("), op::SQRT, 1, 1, 0, Eval::Kernel},
    {token_of("@POW("), op::POW_FN, 2, 2, 0, Eval::Kernel},
    {token_of("@SQR("), op::SQR, 1, 1, 0, Eval::Kernel},
    {token_of("@MOD("), op::MOD, 2, 2, 0, Eval::Kernel},
    {token_of("@DUAL("), op::DUAL, 1, 1, 0, Eval::Query},
    {token_of("@STATUS("), op::STATUS, 0, 0, 0, Eval::Query},
    {token_of("@RANGEU("), op::RANGEU, 1, 1, 0, Eval::Query},
    {token_of("@RANGED("), op::RANGED, 1, 1, 0, Eval::Query},
    {token_of("@FORMAT("), op::FORMAT, 2, 2, 0, Eval::Value},
    {token_of("@STRLEN("), op::STRLEN, 1, 1, 0, Eval::Value},
    {token_of("@NEWLINE("), op::NEWLINE, 1, 1, 0, Eval::Value},
    {token_of("@SYSTEM("), op::SYSTEM, 1, 1, 0, Eval::Statement},
    {token_of("@ITERS("), op::ITERS, 0, 0, 0, Eval::Query},
    {token_of("@NAME("), op::NAME, 1, 1, 0, Eval::Value},
    {token_of("@WRITE("), op::WRITE, 0, ANY, COUNT | STATEMENT, Eval::Statement},
    {token_of("@RIM("), op::RIM, 0, ANY, 0, Eval::None},
    {token_of("@NONZ("), op::NONZ, 1, 1, 0, Eval::None},
    {token_of("@TYPE("), op::TYPE, 1, 1, 0, Eval::None},
    {token_of("@CLASS("), op::CLASS, 1, 1, 0, Eval::None},
    // Statements of calculation sections.
    {token_of("@SET("), op::SET, 1, 2, COUNT | STATEMENT, Eval::Statement},
    {token_of("@STOP("), op::STOP, 0, ANY, COUNT | STATEMENT, Eval::Statement},
    {token_of("@OKBOX("), op::OKBOX, 0, ANY, COUNT | STATEMENT, Eval::Statement},
    {token_of("@PAUSE("), op::PAUSE, 0, ANY, COUNT | STATEMENT, Eval::Statement},
    {token_of("@DIVERT("), op::DIVERT, 0, 1, COUNT | STATEMENT, Eval::Statement},
    {token_of("@RELEASE("), op::RELEASE, 1, 1, STATEMENT, Eval::Statement},
    {token_of("@APISET("), op::APISET, 1, 3, COUNT | STATEMENT, Eval::Statement},
    // Mathematical and inverse-distribution functions (tokens 102..121: opcode token + 5).
    {token_of("@NORMSINV("), op::NORMSINV, 1, 1, 0, Eval::Kernel},
    {token_of("@LOG10("), op::LOG10, 1, 1, 0, Eval::Kernel},
    {token_of("@PI("), op::PI, 0, 0, 0, Eval::Kernel},
    {token_of("@ATAN2("), op::ATAN2, 2, 2, 0, Eval::Kernel},
    {token_of("@ATAN("), op::ATAN, 1, 1, 0, Eval::Kernel},
    {token_of("@ASIN("), op::ASIN, 1, 1, 0, Eval::Kernel},
    {token_of("@ACOS("), op::ACOS, 1, 1, 0, Eval::Kernel},
    {token_of("@NORMSDENS("), op::NORMSDENS, 1, 1, 0, Eval::Kernel},
    {token_of("@NORMINV("), op::NORMINV, 3, 3, 0, Eval::Kernel},
    {token_of("@TRIAINV("), op::TRIAINV, 4, 4, 0, Eval::Kernel},
    {token_of("@EXPOINV("), op::EXPOINV, 2, 2, 0, Eval::Kernel},
    {token_of("@UNIFINV("), op::UNIFINV, 3, 3, 0, Eval::Kernel},
    {token_of("@MULTINV("), op::MULTINV, 3, ANY, COUNT, Eval::Value},
    {token_of("@SINH("), op::SINH, 1, 1, 0, Eval::Kernel},
    {token_of("@COSH("), op::COSH, 1, 1, 0, Eval::Kernel},
    {token_of("@TANH("), op::TANH, 1, 1, 0, Eval::Kernel},
    {token_of("@ASINH("), op::ASINH, 1, 1, 0, Eval::Kernel},
    {token_of("@ACOSH("), op::ACOSH, 1, 1, 0, Eval::Kernel},
    {token_of("@ATANH("), op::ATANH, 1, 1, 0, Eval::Kernel},
    {token_of("@LOGB("), op::LOGB, 2, 2, 0, Eval::Kernel},
    // Dates and standard time (tokens 122..130: opcode token + 158).
    {token_of("@YMD2STM("), op::YMD2STM, 6, 6, 0, Eval::Kernel},
    {token_of("@STM2YR("), op::STM2YR, 1, 1, 0, Eval::Kernel},
    {token_of("@STM2MON("), op::STM2MON, 1, 1, 0, Eval::Kernel},
    {token_of("@STM2DAY("), op::STM2DAY, 1, 1, 0, Eval::Kernel},
    {token_of("@STM2HR("), op::STM2HR, 1, 1, 0, Eval::Kernel},
    {token_of("@STM2MIN("), op::STM2MIN, 1, 1, 0, Eval::Kernel},
    {token_of("@STM2SEC("), op::STM2SEC, 1, 1, 0, Eval::Kernel},
    {token_of("@STM2DWK("), op::STM2DWK, 1, 1, 0, Eval::Kernel},
    {token_of("@STMNOW("), op::STMNOW, 0, 0, 0, Eval::Kernel},
    // The distribution functions: density, inverse and distribution function of 24 families, each
    // taking its family's parameters and the point (tokens 131..202: opcode token + 40).
    {token_of("@PBETAPDF("), op::PBETAPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PCACYPDF("), op::PCACYPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PCHISPDF("), op::PCHISPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PEXPOPDF("), op::PEXPOPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PFDSTPDF("), op::PFDSTPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PGAMMPDF("), op::PGAMMPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PGMBLPDF("), op::PGMBLPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PLAPLPDF("), op::PLAPLPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PLGSTPDF("), op::PLGSTPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PLOGNPDF("), op::PLOGNPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PNORMPDF("), op::PNORMPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PPRTOPDF("), op::PPRTOPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PSTUTPDF("), op::PSTUTPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PTRIAPDF("), op::PTRIAPDF, 4, 4, 0, Eval::Distribution},
    {token_of("@PUNIFPDF("), op::PUNIFPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PWEIBPDF("), op::PWEIBPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PBINOPDF("), op::PBINOPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PGEOMPDF("), op::PGEOMPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PHYPGPDF("), op::PHYPGPDF, 4, 4, 0, Eval::Distribution},
    {token_of("@PLOGRPDF("), op::PLOGRPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PNEGBPDF("), op::PNEGBPDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PPOISPDF("), op::PPOISPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PBTBNPDF("), op::PBTBNPDF, 4, 4, 0, Eval::Distribution},
    {token_of("@PSMSTPDF("), op::PSMSTPDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PBETAINV("), op::PBETAINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PCACYINV("), op::PCACYINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PCHISINV("), op::PCHISINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PEXPOINV("), op::PEXPOINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PFDSTINV("), op::PFDSTINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PGAMMINV("), op::PGAMMINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PGMBLINV("), op::PGMBLINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PLAPLINV("), op::PLAPLINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PLGSTINV("), op::PLGSTINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PLOGNINV("), op::PLOGNINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PNORMINV("), op::PNORMINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PPRTOINV("), op::PPRTOINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PSTUTINV("), op::PSTUTINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PTRIAINV("), op::PTRIAINV, 4, 4, 0, Eval::Distribution},
    {token_of("@PUNIFINV("), op::PUNIFINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PWEIBINV("), op::PWEIBINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PBINOINV("), op::PBINOINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PGEOMINV("), op::PGEOMINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PHYPGINV("), op::PHYPGINV, 4, 4, 0, Eval::Distribution},
    {token_of("@PLOGRINV("), op::PLOGRINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PNEGBINV("), op::PNEGBINV, 3, 3, 0, Eval::Distribution},
    {token_of("@PPOISINV("), op::PPOISINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PBTBNINV("), op::PBTBNINV, 4, 4, 0, Eval::Distribution},
    {token_of("@PSMSTINV("), op::PSMSTINV, 2, 2, 0, Eval::Distribution},
    {token_of("@PBETACDF("), op::PBETACDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PCACYCDF("), op::PCACYCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PCHISCDF("), op::PCHISCDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PEXPOCDF("), op::PEXPOCDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PFDSTCDF("), op::PFDSTCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PGAMMCDF("), op::PGAMMCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PGMBLCDF("), op::PGMBLCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PLAPLCDF("), op::PLAPLCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PLGSTCDF("), op::PLGSTCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PLOGNCDF("), op::PLOGNCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PNORMCDF("), op::PNORMCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PPRTOCDF("), op::PPRTOCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PSTUTCDF("), op::PSTUTCDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PTRIACDF("), op::PTRIACDF, 4, 4, 0, Eval::Distribution},
    {token_of("@PUNIFCDF("), op::PUNIFCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PWEIBCDF("), op::PWEIBCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PBINOCDF("), op::PBINOCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PGEOMCDF("), op::PGEOMCDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PHYPGCDF("), op::PHYPGCDF, 4, 4, 0, Eval::Distribution},
    {token_of("@PLOGRCDF("), op::PLOGRCDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PNEGBCDF("), op::PNEGBCDF, 3, 3, 0, Eval::Distribution},
    {token_of("@PPOISCDF("), op::PPOISCDF, 2, 2, 0, Eval::Distribution},
    {token_of("@PBTBNCDF("), op::PBTBNCDF, 4, 4, 0, Eval::Distribution},
    {token_of("@PSMSTCDF("), op::PSMSTCDF, 2, 2, 0, Eval::Distribution},
    // Rounding (tokens 203..206: opcode token + 93); time, solution and scenario queries
    // (207..212: opcode token - 80).
    {token_of("@INT("), op::INT, 1, 1, 0, Eval::Kernel},
    {token_of("@ROUND("), op::ROUND, 2, 2, 0, Eval::Kernel},
    {token_of("@ROUNDUP("), op::ROUNDUP, 2, 2, 0, Eval::Kernel},
    {token_of("@ROUNDDOWN("), op::ROUNDDOWN, 2, 2, 0, Eval::Kernel},
    {token_of("@TIME("), op::TIME, 0, 0, 0, Eval::Kernel},
    {token_of("@OBJBND("), op::OBJBND, 0, 0, 0, Eval::Query},
    {token_of("@SOLU("), op::SOLU, 0, 3, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@SPLOADSCENE("), op::SPLOADSCENE, 1, 1, STATEMENT, Eval::Statement},
    {token_of("@SPNUMSCENE("), op::SPNMSCEN, 0, 0, 0, Eval::Query},
    {token_of("@SPPRBSCENE("), op::SPPRSCEN, 0, 1, 0, Eval::Query},
    // Variable domains and the other declarations of model sections: rows of type 3.
    {token_of("@GIN("), op::GIN, 1, 1, DECLARES, Eval::Declaration},
    {token_of("@BND("), op::BND, 3, 3, DECLARES, Eval::Declaration},
    {token_of("@BIN("), op::BIN, 1, 1, DECLARES, Eval::Declaration},
    {token_of("@PRIORITY("), op::PRIORITY, 2, 2, DECLARES, Eval::Declaration},
    {token_of("@FREE("), op::FREE, 1, 1, DECLARES, Eval::Declaration},
    {token_of("@SEMIC("), op::SEMIC, 3, 3, DECLARES, Eval::Declaration},
    {token_of("@SOS1("), op::SOS1, 2, 3, DECLARES, Eval::Declaration},
    {token_of("@SOS2("), op::SOS2, 2, 3, DECLARES, Eval::Declaration},
    {token_of("@SOS3("), op::SOS3, 2, 3, DECLARES, Eval::Declaration},
    {token_of("@CARD("), op::CARD, 2, 2, DECLARES, Eval::Declaration},
    // Stochastic declarations: rows of type 4 (opcodes -20 down, @SPDISTTABLE( apart).
    {token_of("@SPSTGVAR("), op::SPSTGVAR, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPSTGRNDV("), op::SPSTGRNDV, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPTABLESHAPE("), op::SPTABLESHAPE, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPTABLERNDV("), op::SPTABLERNDV, 2, ANY, STOCHASTIC, Eval::Declaration},
    {token_of("@SPTABLEOUTC("), op::SPTABLEOUTC, 2, ANY, STOCHASTIC, Eval::Declaration},
    {token_of("@SPTABLEINST("), op::SPTABLEINST, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTNORM("), op::SPDISTNORM, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPSAMPSIZE("), op::SPSAMPSIZE, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPSTGROW("), op::SPSTGROW, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPCORRPEARSON("), op::SPCORRPEARSO, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPCORRKENDALL("), op::SPCORRKENDAL, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPCORRSPEARMAN("), op::SPCORRSPEARM, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTUNIF("), op::SPDISTUNIF, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTTRIA("), op::SPDISTTRIA, 4, 4, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTBINO("), op::SPDISTBINO, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTPOIS("), op::SPDISTPOIS, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTCHIS("), op::SPDISTCHIS, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTEXPO("), op::SPDISTEXPO, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTFDST("), op::SPDISTFDST, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTGEOM("), op::SPDISTGEOM, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTHYPG("), op::SPDISTHYPG, 4, 4, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTSTUT("), op::SPDISTSTUT, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTNEGB("), op::SPDISTNEGB, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTLOGR("), op::SPDISTLOGR, 2, 2, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTBETA("), op::SPDISTBETA, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTCACY("), op::SPDISTCACY, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTGAMM("), op::SPDISTGAMM, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTGMBL("), op::SPDISTGMBL, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTLAPL("), op::SPDISTLAPL, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTLOGN("), op::SPDISTLOGN, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTLGST("), op::SPDISTLGST, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTPRTO("), op::SPDISTPRTO, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTSTPA("), op::SPDISTSTPA, 2, 5, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTWEIB("), op::SPDISTWEIB, 3, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTWLCX("), op::SPDISTWLCX, 2, 3, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTTABLE("), op::SPDISTTABLE, 2, 3, COUNT | STOCHASTIC | WHOLE, Eval::Declaration},
    {token_of("@SPDISTBTBN("), op::SPDISTBTBN, 3, 4, STOCHASTIC, Eval::Declaration},
    {token_of("@SPDISTSMST("), op::SPDISTSMST, 2, 2, STOCHASTIC, Eval::Declaration},
    // Scenario statistics (tokens 261..264: opcode token + 40).
    {token_of("@SPMEAN("), op::SPMEAN, 1, 1, 0, Eval::Query},
    {token_of("@SPSTDDEV("), op::SPSTDDEV, 1, 1, 0, Eval::Query},
    {token_of("@SPMIN("), op::SPMIN, 1, 1, 0, Eval::Query},
    {token_of("@SPMAX("), op::SPMAX, 1, 1, 0, Eval::Query},
    // Declarations and statements of later tokens.
    {token_of("@WARN("), op::WARN, 2, 2, DECLARES, Eval::Declaration},
    {token_of("@IMPORT("), op::IMPORT, 1, 1, 0, Eval::Declaration},
    {token_of("@INDEX("), op::INDEX, 1, 1, 0, Eval::SetQuery},
    {token_of("@SMPI("), op::SMPI, 1, 2, COUNT | STATEMENT, Eval::Statement},
    {token_of("@SMPS("), op::SMPS, 1, 2, COUNT | STATEMENT, Eval::Statement},
    {token_of("@GENSCENE("), op::GENSCEN, 1, 1, COUNT | STATEMENT, Eval::Statement},
    {token_of("@CHART("), op::CHART, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@SPCHANCE("), op::SPCHANCE, 2, 4, COUNT | STOCHASTIC, Eval::Declaration},
    {token_of("@BREAK("), 0, 0, 0, STATEMENT, Eval::Block},
    {token_of("@INSERT("), op::INSERT, 1, 1, 0, Eval::Statement},
    {token_of("@BLOCKROW("), op::BLOCKROW, 2, 2, DECLARES, Eval::Declaration},
    // The chart kinds (tokens 319..334: opcode token - 63).
    {token_of("@CHARTBAR("), op::CHARTBAR, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTBUBBLE("), op::CHARTBUBBLE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTCONTOUR("), op::CHARTCONTOUR, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTCURVE("), op::CHARTCURVE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTHISTO("), op::CHARTHIST, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTLINE("), op::CHARTLINE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTNETARC("), op::CHARTNETARC, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTNETNODE("), op::CHARTNETNODE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTPIE("), op::CHARTPIE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTRADAR("), op::CHARTRADAR, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTSCATTER("), op::CHARTSCATTER, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTSURFACE("), op::CHARTSURFACE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTPCURVE("), op::CHARTPCURVE, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTPCONTOUR("), op::CHARTPCONTOU, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTPSURFACE("), op::CHARTPSURFAC, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@CHARTTORNADO("), op::CHARTTORNADO, 1, ANY, COUNT | WHOLE | STATEMENT, Eval::Statement},
    {token_of("@INTEGRAL("), op::INTEGRAL, 5, 5, WHOLE, Eval::Statement},
};

// Kept as an int so that the loops over rows use the same signed type as the row numbers, where
// negative values mean that no row exists. Derived from the array, then pinned by a static_assert
// so that an accidental loss or addition is noticed.
inline constexpr int FUNCTION_COUNT = static_cast<int>(std::size(AT_FUNCTIONS));

// The opcode that the fixed numbering gives token t (0: none).
constexpr std::int32_t fixed_opcode(int t) {
  // Tokens 45..85 become opcodes 51..91; @SMAX(, token 69, compiles to opcode 75.
  if (t >= 45 && t <= 85) return t + 6;
  // Tokens that no range formula fits. The switch has to come before the stochastic range further
  // down, because @SPDISTTABLE( lies inside that range and must leave here with its own opcode.
  // Two names with the same token number would be a duplicate case label and fail to compile.
  switch (t) {
    case tok::SIZE: return op::SIZE;
    // Tokens 86..90 sit between the ranges 45..85 and 91..121, and each takes its opcode by name.
    case 86: return op::SYSTEM;
    case 87: return op::ITERS;
    case 88: return op::NAME;
    case 89: return op::WRITE;
    case 90: return op::RIM;
    case tok::GIN: return op::GIN;
    case tok::BND: return op::BND;
    case tok::BIN: return op::BIN;
    case tok::PRIORITY: return op::PRIORITY;
    case tok::FREE: return op::FREE;
    case tok::SEMIC: return op::SEMIC;
    case tok::SOS1: return op::SOS1;
    case tok::SOS2: return op::SOS2;
    case tok::SOS3: return op::SOS3;
    case tok::CARD: return op::CARD;
    // Without this case the countdown formula would give token 258 the value -20 - 35 = -55, which
    // already belongs to @SPDISTBTBN(, token 259. Its real opcode is -60.
    case tok::SPDISTTABLE: return op::SPDISTTABLE;
    case tok::WARN: return op::WARN;
    case tok::IMPORT: return op::IMPORT;
    case tok::INDEX: return op::INDEX;
    case tok::SMPI: return op::SMPI;
    case tok::SMPS: return op::SMPS;
    case tok::GENSCENE: return op::GENSCEN;
    case tok::CHART: return op::CHART;
    case tok::SPCHANCE: return op::SPCHANCE;
    case tok::INSERT: return op::INSERT;
    case tok::BLOCKROW: return op::BLOCKROW;
    case tok::INTEGRAL: return op::INTEGRAL;
  }
  // Gives opcodes 96..126. Token 101, @IFC(, also falls in this range and yields 106, but it has
  // no row, so the table check does not ask for it.
  if (t >= 91 && t <= 121) return t + 5;
  // Gives opcodes 280..288; @STMNOW(, token 130, is the last.
  if (t >= 122 && t <= 130) return t + 158;
  // Gives opcodes 171..242 in three blocks of 24 with the families in the same order, so the three
  // functions of one family lie 24 apart: @PBETAPDF( is 131 to 171, @PBETAINV( 155 to 195 and
  // @PBETACDF( 179 to 219.
  if (t >= 131 && t <= 202) return t + 40;
  // Gives opcodes 296..299, directly above 295, the opcode of @INTEGRAL(.
  if (t >= 203 && t <= 206) return t + 93;
  // Gives opcodes 127..132, continuing directly after the 126 that ends the range of tokens
  // 91..121.
  if (t >= 207 && t <= 212) return t - 80;
  // The stochastic declarations count down from -20, @SPDISTTABLE( left out.
  if (t >= tok::FIRST_STOCHASTIC && t <= 260) return -20 - (t - tok::FIRST_STOCHASTIC) + (t > tok::SPDISTTABLE ? 1 : 0);
  // Gives opcodes 301..304 for the four scenario statistics.
  if (t >= 261 && t <= 264) return t + 40;
  // Gives opcodes 256..271 for tokens 319..334.
  if (t >= tok::FIRST_CHART_KIND && t <= tok::LAST_CHART_KIND) return t - 63;
  // Means that the numbering knows no opcode for the token. Tokens outside the cases above,
  // including negative numbers, end here.
  return 0;
}

// The row of each token (-1: none).
constexpr std::array<std::int16_t, TOKEN_COUNT + 1> rows_by_token() {
  // Indexed by the token number itself, hence one element more than TOKEN_COUNT; index 0 stays
  // free because 0 means an unknown token.
  std::array<std::int16_t, TOKEN_COUNT + 1> r{};
  // Zero cannot serve as the empty mark because row 0 is a real function, @SIZE(.
  r.fill(-1);
  // If two rows had the same token, the later one would win here without notice. The strict
  // ordering test in rows_follow_the_numbering is what rules that out.
  for (int i = 0; i < FUNCTION_COUNT; ++i)
    r[static_cast<std::size_t>(AT_FUNCTIONS[i].token)] = static_cast<std::int16_t>(i);
  // Runs during constant evaluation, so a token beyond the array would be an out-of-bounds access
  // and stop compilation.
  return r;
}
// The row of each opcode FIRST_OPCODE.. (-1: none; -2: two rows share it).
constexpr std::array<std::int16_t, OPCODE_COUNT> rows_by_opcode() {
  // Opcodes can be negative, so an entry's index is the opcode minus FIRST_OPCODE. Code that reads
  // the array has to subtract the same base after checking the range.
  std::array<std::int16_t, OPCODE_COUNT> r{};
  r.fill(-1);
  for (int i = 0; i < FUNCTION_COUNT; ++i) {
    const AtFunction& f = AT_FUNCTIONS[i];
    // The opcode 0 of a Block row is a placeholder. Entering it would make the opcode lookup
    // return @BREAK( for an instruction it does not have.
    if (f.eval == Eval::Block) continue;
    // A reference, so the assignment below updates the array in place.
    std::int16_t& slot = r[static_cast<std::size_t>(f.opcode - FIRST_OPCODE)];
    // The first row to use an opcode stores its number; a second turns the entry into -2, and
    // further ones leave it at -2. The duplicate thus stays visible to the table check instead of
    // being hidden by the last writer.
    slot = slot == -1 ? static_cast<std::int16_t>(i) : -2;
  }
  return r;
}
// Both indexes are built at compile time from the table, so a lookup at run time is a single array
// read and the indexes cannot drift from the rows.
inline constexpr auto BY_TOKEN = rows_by_token();
inline constexpr auto BY_OPCODE = rows_by_opcode();

// Every token known, once, in order; each opcode the fixed numbering's, an
// instruction, carrying a count word exactly when its layout has one and
// used by one function; a value function without a count word takes one
// number of arguments.
constexpr bool rows_follow_the_numbering() {
  // Starting at 0 makes the first comparison reject token 0 as well as negative tokens.
  int previous = 0;
  for (const AtFunction& f : AT_FUNCTIONS) {
    // Strictly increasing order proves three things at once: the rows are sorted, no token is
    // repeated, and no name was unknown to token_of.
    if (f.token <= previous) return false;
    previous = f.token;
    // An open-ended row passes as an ordinary range, for example 1 <= 999 for @SMAX(.
    if (f.min_args < 0 || f.min_args > f.max_args) return false;
    if (f.eval == Eval::Block) {
      if (f.opcode != 0) return false;
      // The remaining tests look up the opcode's layout and its index entry, and a Block row has
      // neither.
      continue;
    }
    // The is_opcode test must precede the lines below, which use the opcode to look up its layout
    // and to index BY_OPCODE.
    if (f.opcode != fixed_opcode(f.token) || !is_opcode(f.opcode)) return false;
    const Operands layout = opcode_info(f.opcode).operands;
    // A number can be inside the opcode range and still stand for no instruction; a function must
    // not compile to one of those.
    if (layout == Operands::NoInstruction) return false;
    const bool counted = (f.flags & FN_COUNT_WORD) != 0;
    // Comparing the two booleans catches both mistakes: a flag on an instruction without a count
    // operand, and a count operand on a function whose row does not announce it.
    if (counted != (layout == Operands::Integer)) return false;
    // With this row already entered by rows_by_opcode, a negative entry can only be the -2 left by
    // a second function with the same opcode.
    if (BY_OPCODE[static_cast<std::size_t>(f.opcode - FIRST_OPCODE)] < 0) return false;
    const bool evaluated = f.eval == Eval::Kernel || f.eval == Eval::Distribution || f.eval == Eval::Value;
    // Without a count word the executor has only max_args to go by, so a range would make it take
    // the wrong number of slots. Functions outside the value stack may have a range without a
    // count word, as @SOS1( does with 2 to 3 arguments.
    if (evaluated && !counted && f.min_args != f.max_args) return false;
  }
  return true;
}
// Every function token of 45..264 has a row, but @IFC( (a block of its own).
constexpr bool function_tokens_covered() {
  // The test compares "has no row" with "is @IFC(", so it fails when another token lacks a row and
  // also when @IFC( is given one. Tokens after @SPMAX( are not covered by this loop.
  for (int t = tok::FIRST_FUNCTION; t <= tok::SPMAX; ++t)
    if ((BY_TOKEN[static_cast<std::size_t>(t)] < 0) != (t == tok::IFC)) return false;
  return true;
}

static_assert(rows_follow_the_numbering(), "the @ function table follows the token and opcode numbering");
static_assert(function_tokens_covered(), "every @ function token 45..264 has a row");
// Has to be changed together with any row added or removed. It is also the check that notices a
// dropped row past token 264, such as a chart kind, which the coverage test does not reach.
static_assert(FUNCTION_COUNT == 248, "the @ functions");
// Samples the edges of the irregular ranges. Token 223 starts the countdown at -20; token 260
// gives -20 - 37 + 1 = -56, the 1 making up for the skipped @SPDISTTABLE(; token 334 gives 334 -
// 63 = 271; token 335 lies just past the chart kinds and gets its opcode from the switch.
static_assert(fixed_opcode(tok::SPDISTTABLE) == -60 && fixed_opcode(260) == -56 && fixed_opcode(223) == -20 &&
              fixed_opcode(334) == 271 && fixed_opcode(335) == 295);

}  // namespace functions

using functions::AT_FUNCTIONS;

// The compiler's view: the function of token t; a token without a row takes
// one argument and compiles to no instruction of its own.
constexpr AtFunction function_info(int t) {
  // The range test comes before the array access, so a negative or too large token number is
  // treated like a token without a row.
  const int r = t >= 0 && t <= TOKEN_COUNT ? functions::BY_TOKEN[static_cast<std::size_t>(t)] : -1;
  // The result is returned by value because this row exists nowhere in the table. It echoes the
  // token it was asked for; @IFC( is one of the tokens that get it. Opcode 0 alone does not
  // identify this case, since @BREAK( has it too, but with Eval::Block.
  if (r < 0) return {static_cast<std::int16_t>(t), 0, 1, 1, 0, Eval::None};
  return AT_FUNCTIONS[r];
}

// The executor's view: the row of AT_FUNCTIONS that compiles to opcode op
// (-1: none).
constexpr int function_row(std::int32_t op) {
  // The range test protects the index. The -2 mark cannot come out of here, because the
  // static_assert on the table refuses to compile with a shared opcode, so -1 is the only negative
  // result.
  return is_opcode(op) ? functions::BY_OPCODE[static_cast<std::size_t>(op - FIRST_OPCODE)] : -1;
}

// The value-stack slots that the function library takes for opcode op (w1:
// its count word): its argument count; -1 for an opcode that it does not
// evaluate (statements, queries, declarations, set queries).
constexpr int stack_arguments(std::int32_t op, std::int32_t w1) {
  // Starts from the opcode because the executor has the instruction at hand, not the token.
  const int r = function_row(op);
  if (r < 0) return -1;
  const AtFunction& f = AT_FUNCTIONS[r];
  switch (f.eval) {
    case Eval::Kernel:
    case Eval::Distribution:
    // With a count word the result is w1 as it stands, and the limits in the row are not applied
    // here: @SMAX( with w1 = 7 takes 7 slots. Otherwise w1 is ignored and the fixed count is used,
    // which is exact because the table check made min_args and max_args equal.
    case Eval::Value: return (f.flags & FN_COUNT_WORD) != 0 ? w1 : f.max_args;
    // Also catches an evaluation kind added later, which yields -1 until it is listed above. The
    // evaluated test in rows_follow_the_numbering names the same three kinds and has to be kept in
    // step.
    default: return -1;
  }
}

// One case for each outcome: a fixed kernel, a counted value function, a distribution function,
// and @WRITE(, which carries a count word yet gives -1 because it is a statement.
static_assert(stack_arguments(op::PHG, 0) == 4 && stack_arguments(op::SMAX, 7) == 7 &&
              stack_arguments(op::PBETAPDF, 0) == 3 && stack_arguments(op::WRITE, 2) == -1);

}  // namespace tv
