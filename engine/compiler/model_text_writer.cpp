/*
 * Turns a model held by the solver library back into statements of the model language.
 * ModelTextWriter::row() writes one constraint or the objective: it asks the library whether the
 * row is nonlinear, gets the body from code_text() (postfix instructions) or linear_text()
 * (coefficients), and lets wrap() break the statement into lines. Both body builders mark the
 * columns they name in used_. Instruction code and row ranges are fetched on first need and kept,
 * so the model must stay unchanged while a writer is in use. LegalNames supplies unique names;
 * errors come back as status codes with details left in env_.
 */
#include "compiler/model_text_writer.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "binding/binding.h"
#include "kernel/text_format.h"
#include "kernel/text_scan.h"
#include "pelka_constants.h"

namespace tv {

namespace {

// Bounds a name that gets a numeric suffix; the stem is shortened so that stem and suffix together
// stay within it.
constexpr std::size_t NAME_LIMIT = 64;
// Target width for wrap(). A line goes past it only where there is no blank to break at.
constexpr std::size_t LINE_WIDTH = 72;

// Words that open sections and statements: never a name of ours.
constexpr const char* RESERVED[] = {"MAX",  "MIN",     "END",      "SETS",      "ENDSETS",      "DATA", "ENDDATA",
                                    "INIT", "ENDINIT", "CALC",     "ENDCALC",   "TITLE",        "MODEL",
                                    "SUBMODEL", "ENDSUBMODEL", "PROCEDURE", "ENDPROCEDURE"};

// Precedence of a written expression: an atom needs no parentheses anywhere.
enum Level : int { SUM = 1, PRODUCT = 2, UNARY = 3, POWER = 4, ATOM = 5 };

// A partly written expression with the level of its loosest outer operator, which is all an
// enclosing operator needs to decide on parentheses.
struct Piece {
  std::string text;
  int level = ATOM;
};

// Adds parentheses when the piece binds more loosely than its place requires: "A + B" (SUM) asked
// for at PRODUCT becomes "(A + B)", while "A * B" is left as it is.
std::string wrapped(const Piece& p, int at_least) { return p.level >= at_least ? p.text : "(" + p.text + ")"; }

// The function of the language that an instruction is written as, with
// its argument count (-1: the operand word gives it).
struct Function {
  // The argument count is not kept here; code_text() takes it from pelka::instruction_info.
  std::int16_t code;
  const char* name;
};

// Reached only from the default branch of the switch in code_text(), so an instruction that has
// its own case there needs no entry. Arguments are written in the order they were pushed.
constexpr Function FUNCTIONS[] = {
    {PX_INS_ABS, "@ABS"}, {PX_INS_SQRT, "@SQRT"}, {PX_INS_LOG10, "@LOG10"}, {PX_INS_LN, "@LOG"},
    {PX_INS_SIN, "@SIN"}, {PX_INS_COS, "@COS"}, {PX_INS_TAN, "@TAN"}, {PX_INS_ATAN2, "@ATAN2"},
    {PX_INS_ATAN, "@ATAN"}, {PX_INS_ASIN, "@ASIN"}, {PX_INS_ACOS, "@ACOS"}, {PX_INS_EXP, "@EXP"},
    {PX_INS_MOD, "@MOD"}, {PX_INS_IF, "@IF"}, {PX_INS_PSN, "@PSN"}, {PX_INS_PSL, "@PSL"},
    {PX_INS_LGM, "@LGM"}, {PX_INS_SIGN, "@SIGN"}, {PX_INS_FLOOR, "@FLOOR"}, {PX_INS_TRUNC, "@FLOOR"},
    {PX_INS_FPA, "@FPA"}, {PX_INS_FPL, "@FPL"}, {PX_INS_PEL, "@PEL"}, {PX_INS_PEB, "@PEB"},
    {PX_INS_PPS, "@PPS"}, {PX_INS_PPL, "@PPL"}, {PX_INS_PTD, "@PTD"}, {PX_INS_PCX, "@PCX"},
    {PX_INS_WRAP, "@WRAP"}, {PX_INS_PFS, "@PFS"}, {PX_INS_PFD, "@PFD"}, {PX_INS_PHG, "@PHG"},
    {PX_INS_RAND, "@RAND"}, {PX_INS_USER, "@USER"}, {PX_INS_MIN, "@SMIN"}, {PX_INS_MAX, "@SMAX"},
    {PX_INS_NORMSDENS, "@NORMSDENS"}, {PX_INS_NORMINV, "@NORMINV"}, {PX_INS_TRIAINV, "@TRIAINV"},
    {PX_INS_EXPOINV, "@EXPOINV"}, {PX_INS_UNIFINV, "@UNIFINV"}, {PX_INS_MULTINV, "@MULTINV"},
    {PX_INS_SQR, "@SQR"}, {PX_INS_SINH, "@SINH"}, {PX_INS_COSH, "@COSH"}, {PX_INS_TANH, "@TANH"},
    {PX_INS_ASINH, "@ASINH"}, {PX_INS_ACOSH, "@ACOSH"}, {PX_INS_ATANH, "@ATANH"}, {PX_INS_LOGB, "@LOGB"},
    {PX_INS_NORMSINV, "@NORMSINV"}, {PX_INS_INT, "@INT"}, {PX_INS_EP_ROUND, "@ROUND"},
    {PX_INS_EP_ROUNDUP, "@ROUNDUP"}, {PX_INS_EP_ROUNDDOWN, "@ROUNDDOWN"}, {PX_INS_EP_PBN, "@PBN"},
    // The distributions: density, inverse and distribution function of
    // each family.
    {PX_INS_EP_BTDENS, "@PBETAPDF"}, {PX_INS_EP_PBTINV, "@PBETAINV"}, {PX_INS_EP_PBT, "@PBETACDF"},
    {PX_INS_EP_CCDENS, "@PCACYPDF"}, {PX_INS_EP_PCCINV, "@PCACYINV"}, {PX_INS_EP_PCC, "@PCACYCDF"},
    {PX_INS_EP_CXDENS, "@PCHISPDF"}, {PX_INS_EP_PCXINV, "@PCHISINV"}, {PX_INS_EP_EXPDENS, "@PEXPOPDF"},
    {PX_INS_EP_EXPNINV, "@PEXPOINV"}, {PX_INS_EP_EXPN, "@PEXPOCDF"}, {PX_INS_EP_FDENS, "@PFDSTPDF"},
    {PX_INS_EP_PFDINV, "@PFDSTINV"}, {PX_INS_EP_GADENS, "@PGAMMPDF"}, {PX_INS_EP_PGAINV, "@PGAMMINV"},
    {PX_INS_EP_PGA, "@PGAMMCDF"}, {PX_INS_EP_GUDENS, "@PGMBLPDF"}, {PX_INS_EP_PGUINV, "@PGMBLINV"},
    {PX_INS_EP_PGU, "@PGMBLCDF"}, {PX_INS_EP_LADENS, "@PLAPLPDF"}, {PX_INS_EP_PLAINV, "@PLAPLINV"},
    {PX_INS_EP_PLA, "@PLAPLCDF"}, {PX_INS_EP_LGTDENS, "@PLGSTPDF"}, {PX_INS_EP_LGTINV, "@PLGSTINV"},
    {PX_INS_EP_LGT, "@PLGSTCDF"}, {PX_INS_EP_LGNMDENS, "@PLOGNPDF"}, {PX_INS_EP_LGNMINV, "@PLOGNINV"},
    {PX_INS_EP_LGNM, "@PLOGNCDF"}, {PX_INS_EP_NRMDENS, "@PNORMPDF"}, {PX_INS_EP_NRMINV, "@PNORMINV"},
    {PX_INS_EP_NRM, "@PNORMCDF"}, {PX_INS_EP_PTDENS, "@PPRTOPDF"}, {PX_INS_EP_PPTINV, "@PPRTOINV"},
    {PX_INS_EP_PPT, "@PPRTOCDF"}, {PX_INS_EP_TDENS, "@PSTUTPDF"}, {PX_INS_EP_PTDINV, "@PSTUTINV"},
    {PX_INS_EP_TRIADENS, "@PTRIAPDF"}, {PX_INS_EP_TRIANINV, "@PTRIAINV"}, {PX_INS_EP_TRIAN, "@PTRIACDF"},
    {PX_INS_EP_UNIFDENS, "@PUNIFPDF"}, {PX_INS_EP_UNIFMINV, "@PUNIFINV"}, {PX_INS_EP_UNIFM, "@PUNIFCDF"},
    {PX_INS_EP_WBDENS, "@PWEIBPDF"}, {PX_INS_EP_PWBINV, "@PWEIBINV"}, {PX_INS_EP_PWB, "@PWEIBCDF"},
    {PX_INS_EP_BNDENS, "@PBINOPDF"}, {PX_INS_EP_PBNINV, "@PBINOINV"}, {PX_INS_PBN, "@PBINOCDF"},
    {PX_INS_EP_GEDENS, "@PGEOMPDF"}, {PX_INS_EP_PGEINV, "@PGEOMINV"}, {PX_INS_EP_PGE, "@PGEOMCDF"},
    {PX_INS_EP_HGDENS, "@PHYPGPDF"}, {PX_INS_EP_PHGINV, "@PHYPGINV"}, {PX_INS_EP_LGDENS, "@PLOGRPDF"},
    {PX_INS_EP_PLGINV, "@PLOGRINV"}, {PX_INS_EP_PLG, "@PLOGRCDF"}, {PX_INS_EP_NGBNDENS, "@PNEGBPDF"},
    {PX_INS_EP_NGBNINV, "@PNEGBINV"}, {PX_INS_EP_NGBN, "@PNEGBCDF"}, {PX_INS_EP_PSDENS, "@PPOISPDF"},
    {PX_INS_EP_PPSINV, "@PPOISINV"}, {PX_INS_EP_BBDENS, "@PBTBNPDF"}, {PX_INS_EP_PBBINV, "@PBTBNINV"},
    {PX_INS_EP_PBB, "@PBTBNCDF"}, {PX_INS_EP_PSSDENS, "@PSMSTPDF"}, {PX_INS_EP_SSINV, "@PSMSTINV"},
    {PX_INS_EP_PSS, "@PSMSTCDF"},
};

// Every instruction the generator writes for a function of the language has
// its entry (a new one gets its entry and the count with it), and every
// entry is a library instruction.
static_assert(std::size(FUNCTIONS) == 123);
// Evaluated at compile time by the assertion below, so a wrong code stops the build instead of
// surfacing while a model is written.
constexpr bool functions_valid() {
  for (const Function& f : FUNCTIONS)
    if (!pelka::is_instruction(f.code)) return false;
  return true;
}
static_assert(functions_valid(), "every function code is a library instruction");

// A linear search in which the first entry with the code wins. A null result makes code_text()
// report the instruction as unsupported.
const char* function_name(std::int32_t code) {
  for (const Function& f : FUNCTIONS)
    if (f.code == code) return f.name;
  return nullptr;
}

}  // namespace

std::string number_text(double x) { return DBL_TO_TEXT(x); }

// The reserved words count as names already given out, so a model name that equals one of them
// receives a suffix like any duplicate.
LegalNames::LegalNames(bool keep_blanks) : keep_blanks_(keep_blanks) {
  for (const char* word : RESERVED) taken_.insert(word);
}

// Each call uses up the name it returns: the same input a second time gives a different result.
// Call it once per object and keep the answer.
std::string LegalNames::operator()(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  // A name of blanks only has no first non-blank position and becomes empty, which is replaced by
  // "_" further down.
  name = first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1);
  std::string text;
  // Closing parentheses and null characters are dropped in either mode, inner blanks only when
  // keep_blanks_ is off. Different inputs can therefore meet in one text, such as "A B" and "AB",
  // and the suffix loop has to separate them.
  for (char ch : name)
    if ((keep_blanks_ || ch != ' ') && ch != ')' && ch != '\0') text += ch;
  if (text.empty()) text = "_";
  int length = static_cast<int>(text.size());
  // The buffer handed to LEGALIZE_NAME is one blank longer than the name; the resize to length
  // afterwards takes the surplus off.
  text.push_back(' ');
  bool unchanged = true;
  LEGALIZE_NAME(text.data(), static_cast<int>(text.size()), length, true, unchanged);
  text.resize(static_cast<std::size_t>(length));
  std::string legal = text;
  // The insert both tests and reserves the name, so the loop ends with legal already recorded.
  // Numbering starts at 2: a second "COST" becomes "COST_2".
  for (int k = 2; !taken_.insert(legal).second; ++k) {
    const std::string suffix = "_" + std::to_string(k);
    // The stem is cut, never the suffix: a 64-character name keeps 62 characters before "_2" and
    // 61 before "_10". Each try starts from text again, so suffixes do not pile up.
    legal = text.substr(0, NAME_LIMIT - suffix.size()) + suffix;
  }
  return legal;
}

// used_ takes its size from names_ after the move, so names_ has to be declared ahead of it in the
// class. The position of a name in the vector is its column index in the library model.
ModelTextWriter::ModelTextWriter(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> column_names)
    : ws_(ws), env_(env), names_(std::move(column_names)), used_(names_.size(), 0) {
  std::int32_t cols = 0;
  PXGETDIMENSIONS_COUNT_F(env_.run.px_model, cols, rows_);
  // Work arrays for the terms of one row, reused by every call of linear_text(). The extra element
  // keeps data() a real address for a model without columns.
  vars_.resize(names_.size() + 1);
  coefs_.resize(names_.size() + 1);
}

// Keeps the library's return code and the routine name for the error message and gives callers one
// status to pass on.
std::int32_t ModelTextWriter::failed(int rc, const char* routine) {
  env_.run_error.msg_int[1] = rc;
  env_.text.msg_text1.set(routine);
  return TEXT_LIBRARY;
}

// The instruction code of the whole model, once.
std::int32_t ModelTextWriter::load_code() {
  // Set only after the last library call has succeeded, so a failed load is tried again at the
  // next nonlinear row.
  if (code_loaded_) return TEXT_OK;
  const std::int64_t model = env_.run.px_model;
  std::int32_t words = 0, numbers = 0;
  if (const int rc = PXGETINFO_F(model, PX_IINFO_NUM_CODE_WORDS, &words); rc != 0) return failed(rc, "PXgetInfo");
  if (const int rc = PXGETINFO_F(model, PX_IINFO_NUM_NUMBERS, &numbers); rc != 0) return failed(rc, "PXgetInfo");
  // The sizes come from the two queries above, and PXGETINSTRUCT_F fills the arrays in place. The
  // extra element gives a valid address even when a count is zero.
  code_.assign(static_cast<std::size_t>(words) + 1, 0);
  numbers_.assign(static_cast<std::size_t>(numbers) + 1, 0.0);
  row_start_.assign(static_cast<std::size_t>(rows_) + 1, 0);
  row_length_.assign(static_cast<std::size_t>(rows_) + 1, 0);
  std::int32_t obj_start[2] = {}, obj_length[2] = {};
  // The library takes these two buffers as addresses in 64-bit integers, so neither vector may be
  // resized before the call below is done.
  const std::int64_t code_cell = reinterpret_cast<std::int64_t>(code_.data());
  const std::int64_t number_cell = reinterpret_cast<std::int64_t>(numbers_.data());
  if (const int rc = PXGETINSTRUCT_F(model, code_cell, number_cell, obj_start, obj_length, row_start_.data(),
                                     row_length_.data());
      rc != 0)
    return failed(rc, "PXgetInstruct");
  obj_start_ = obj_start[0];
  obj_length_ = obj_length[0];
  code_loaded_ = true;
  return TEXT_OK;
}

// Postfix code back into an expression.
std::int32_t ModelTextWriter::code_text(std::int32_t start, std::int32_t length, std::string& text) {
  // Holds the operands written so far. Each instruction takes its arguments off the top and pushes
  // one combined piece, so well-formed code ends with a single piece.
  std::vector<Piece> stack;
  // Returns the top n pieces in the order they were pushed, so args[0] is the left operand. It
  // does not check the depth itself.
  auto pop = [&](std::size_t n) {
    std::vector<Piece> args(stack.end() - static_cast<std::ptrdiff_t>(n), stack.end());
    stack.resize(stack.size() - n);
    return args;
  };
  // Gives "@MOD( X, 3)" for two arguments and "@RAND()" for none. A call is an ATOM, and its
  // arguments need no parentheses between the commas.
  auto call = [&](const std::string& name, const std::vector<Piece>& args) {
    std::string t = name + "(";
    for (std::size_t k = 0; k < args.size(); ++k) t += (k == 0 ? " " : ", ") + args[k].text;
    return Piece{t + ")", ATOM};
  };
  // A right operand with a sign of its own is always put in parentheses.
  auto binary = [&](const char* op, int level, bool right_strict) {
    // The left operand may have the operator's own level, because operators of one level are read
    // from left to right: (A - B) - C is written A - B - C.
    std::vector<Piece> a = pop(2);
    const Piece& b = a[1];
    // right_strict is for operators where regrouping changes the value: A - (B - C) must keep its
    // parentheses, while A + (B - C) may lose them. The separate test for UNARY is needed because
    // that level ranks above PRODUCT and would pass, giving "A * -2" instead of "A * (-2)".
    const std::string right = b.level == UNARY ? "(" + b.text + ")" : wrapped(b, right_strict ? level + 1 : level);
    return Piece{wrapped(a[0], level) + " " + op + " " + right, level};
  };
  // The parentheses are part of the text, so the result counts as an ATOM and can stand inside any
  // other operator.
  auto relation = [&](const char* op) {
    std::vector<Piece> a = pop(2);
    return Piece{"( " + wrapped(a[0], SUM) + " " + op + " " + wrapped(a[1], SUM) + ")", ATOM};
  };
  // Leaves the instruction code in the message area, so the message can say which one has no
  // written form.
  auto unsupported = [&](std::int32_t code) {
    env_.run_error.msg_int[1] = code;
    return TEXT_CODE;
  };
  const std::int32_t end = start + length;
  for (std::int32_t at = start; at < end; ++at) {
    const std::int32_t code = code_[static_cast<std::size_t>(at)];
    const pelka::InstructionInfo* info = pelka::instruction_info(code);
    if (info == nullptr) return unsupported(code);
    // Stays 0 for an instruction without an operand word, and also when the code ends before that
    // word, so nothing past the row's code is read.
    const std::int32_t operand = info->operands == pelka::Operands::one && at + 1 < end ? code_[static_cast<std::size_t>(at) + 1] : 0;
    // The argument count of the instruction.
    const std::size_t n = info->stack_args >= 0 ? static_cast<std::size_t>(info->stack_args) : static_cast<std::size_t>(std::max(operand, 0));
    // A negative stack_args means that the operand word gives the count. The test must come before
    // the switch, since pop() relies on the pieces being there.
    if (stack.size() < n) return TEXT_DEPTH;
    switch (code) {
      case PX_INS_NOOP: break;
      case PX_INS_USER_MARKER:
        // The marker takes the word after it, and two more when that word is 0, so the next
        // instruction is 2 or 4 words on. The continue passes by the operand step at the end of
        // the loop, which would otherwise skip one word too many.
        at += 1;
        if (at < end && code_[static_cast<std::size_t>(at)] == 0) at += 2;
        continue;
      case PX_INS_PUSHNUM: {
        const double x = numbers_[static_cast<std::size_t>(operand)];
        // A negative constant carries a sign and is therefore UNARY, which turns it into "(-2) ^
        // 2" under a power and "A - (-2)" on the right of a minus.
        stack.push_back({number_text(x), x < 0.0 ? UNARY : ATOM});
        break;
      }
      case PX_INS_PUSHVAR:
        // The operand is a column index and is checked here because it indexes both used_ and
        // names_.
        if (operand < 0 || operand >= static_cast<std::int32_t>(names_.size())) return unsupported(code);
        used_[static_cast<std::size_t>(operand)] = 1;
        stack.push_back({names_[static_cast<std::size_t>(operand)], ATOM});
        break;
      case PX_INS_PLUS: case PX_INS_SUM: stack.push_back(binary("+", SUM, false)); break;
      case PX_INS_MINUS: stack.push_back(binary("-", SUM, true)); break;
      case PX_INS_MULTIPLY: case PX_INS_MULTMULT: stack.push_back(binary("*", PRODUCT, false)); break;
      // Strict on the right, so that A / (B * C) does not turn into A / B * C.
      case PX_INS_DIVIDE: stack.push_back(binary("/", PRODUCT, true)); break;
      case PX_INS_POWER: {
        std::vector<Piece> a = pop(2);
        // Both sides must be atoms, so a nested power always shows its grouping and the text does
        // not depend on the direction in which "^" associates.
        stack.push_back({wrapped(a[0], ATOM) + " ^ " + wrapped(a[1], ATOM), POWER});
        break;
      }
      case PX_INS_EQUAL: stack.push_back(relation("#EQ#")); break;
      case PX_INS_NOTEQUAL: stack.push_back(relation("#NE#")); break;
      case PX_INS_LTOREQ: stack.push_back(relation("#LE#")); break;
      case PX_INS_GTOREQ: stack.push_back(relation("#GE#")); break;
      case PX_INS_LTHAN: stack.push_back(relation("#LT#")); break;
      case PX_INS_GTHAN: stack.push_back(relation("#GT#")); break;
      case PX_INS_AND: case PX_INS_EXTAND: stack.push_back(relation("#AND#")); break;
      case PX_INS_OR: case PX_INS_EXTOR: stack.push_back(relation("#OR#")); break;
      case PX_INS_NOT: {
        std::vector<Piece> a = pop(1);
        stack.push_back({"( #NOT# " + wrapped(a[0], ATOM) + ")", ATOM});
        break;
      }
      case PX_INS_NEGATE: {
        std::vector<Piece> a = pop(1);
        // The operand must be an ATOM: the negative of X ^ 2 becomes "-(X ^ 2)", which leaves no
        // doubt about what the sign applies to.
        stack.push_back({"-" + wrapped(a[0], ATOM), UNARY});
        break;
      }
      // A plus sign changes nothing, so the operand stays on the stack as it is.
      case PX_INS_POSATE: break;
      case PX_INS_PERCENT: {
        std::vector<Piece> a = pop(1);
        stack.push_back({wrapped(a[0], PRODUCT) + " / 100", PRODUCT});
        break;
      }
      case PX_INS_PI: stack.push_back({"@PI()", ATOM}); break;
      // The constant is written as a number, in the same format as the other constants.
      case PX_INS_E: stack.push_back({number_text(std::exp(1.0)), ATOM}); break;
      case PX_INS_TRUE: stack.push_back({"1", ATOM}); break;
      case PX_INS_AVG: {
        std::vector<Piece> a = pop(2);
        // Only the sum is inside the parentheses, so the piece is a PRODUCT because of the
        // division: A and B give "( A + B) / 2".
        stack.push_back({"( " + a[0].text + " + " + wrapped(a[1], SUM) + ") / 2", PRODUCT});
        break;
      }
      case PX_INS_NPV: {
        std::vector<Piece> a = pop(2);
        stack.push_back({wrapped(a[1], PRODUCT) + " / ( 1 + " + wrapped(a[0], SUM) + ")", PRODUCT});
        break;
      }
      case PX_INS_SUMPROD: {
        std::vector<Piece> a = pop(3);
        // The deepest piece is the running total and the two above it are the factors. The total
        // needs no parentheses, as it stands leftmost in a sum.
        stack.push_back({a[0].text + " + " + wrapped(a[1], PRODUCT) + " * " + wrapped(a[2], PRODUCT), SUM});
        break;
      }
      case PX_INS_SUMIF: {
        std::vector<Piece> a = pop(3);
        // The condition and the value become an @IF that adds 0 when the condition fails, so the
        // total underneath is carried on either way.
        stack.push_back({a[0].text + " + @IF( " + a[1].text + ", " + a[2].text + ", 0)", SUM});
        break;
      }
      case PX_INS_VLOOK: {
        std::vector<Piece> a = pop(4);
        // The deepest piece is the value kept when the comparison fails. Chained instructions
        // therefore nest, each earlier result becoming the last argument of the next @IF.
        stack.push_back({"@IF( " + wrapped(a[1], SUM) + " #GE# " + wrapped(a[2], SUM) + ", " + a[3].text + ", " +
                             a[0].text + ")",
                         ATOM});
        break;
      }
      case PX_INS_LSQ: {
        std::vector<Piece> a = pop(2);
        stack.push_back({"( " + a[0].text + " - " + wrapped(a[1], PRODUCT) + ") ^ 2", POWER});
        break;
      }
      case PX_INS_LOGX: case PX_INS_LNX: {
        std::vector<Piece> a = pop(1);
        // One instruction stands for x times its logarithm, so the operand's text is written
        // twice. Nested uses make the statement grow quickly.
        stack.push_back({wrapped(a[0], PRODUCT) + " * " + (code == PX_INS_LOGX ? "@LOG10( " : "@LOG( ") + a[0].text + ")",
                         PRODUCT});
        break;
      }
      case PX_INS_LNPSNX: case PX_INS_LNCPSN: {
        std::vector<Piece> a = pop(1);
        stack.push_back({std::string(code == PX_INS_LNPSNX ? "@LOG( @PSN( " : "@LOG( 1 - @PSN( ") + a[0].text + "))", ATOM});
        break;
      }
      case PX_INS_XEXPNAX: {
        std::vector<Piece> a = pop(2);
        // Written as x * @EXP( -a * x), with x the lower piece and a the upper one; x appears
        // twice.
        stack.push_back({wrapped(a[0], PRODUCT) + " * @EXP( -" + wrapped(a[1], ATOM) + " * " + wrapped(a[0], PRODUCT) + ")",
                         PRODUCT});
        break;
      }
      case PX_INS_XNEXPMX: {
        std::vector<Piece> a = pop(2);
        // Here the upper piece is the exponent n of x ^ n * @EXP( -x), not a factor inside the
        // exponential as in the case above.
        stack.push_back({wrapped(a[0], ATOM) + " ^ " + wrapped(a[1], ATOM) + " * @EXP( -" + wrapped(a[0], ATOM) + ")",
                         PRODUCT});
        break;
      }
      case PX_INS_EP_RADIANS: case PX_INS_EP_DEGREES: {
        std::vector<Piece> a = pop(1);
        stack.push_back({wrapped(a[0], PRODUCT) + (code == PX_INS_EP_RADIANS ? " * @PI() / 180" : " * 180 / @PI()"),
                         PRODUCT});
        break;
      }
      case PX_INS_EP_ERF: {
        std::vector<Piece> a = pop(1);
        // Uses the identity erf(x) = 2 * P(x * sqrt(2)) - 1, P being the standard normal
        // distribution function. The trailing "- 1" makes the whole a SUM.
        stack.push_back({"2 * @PSN( " + wrapped(a[0], PRODUCT) + " * @SQRT( 2)) - 1", SUM});
        break;
      }
      case PX_INS_EP_MLTNMINV: {
        std::vector<Piece> a = pop(2);
        stack.push_back({"@ROUNDUP( " + wrapped(a[0], PRODUCT) + " * " + wrapped(a[1], PRODUCT) + ", 0)", ATOM});
        break;
      }
      default: {
        const char* name = function_name(code);
        // An instruction with neither a case above nor a table entry ends the row with an error
        // rather than with an incomplete expression.
        if (name == nullptr) return unsupported(code);
        stack.push_back(call(name, pop(n)));
        break;
      }
    }
    // Steps over the operand word, which would otherwise be read as an instruction.
    if (info->operands == pelka::Operands::one) ++at;
  }
  // Nothing left, or more than one piece, means the code was no single expression. text is
  // assigned only after this test.
  if (stack.size() != 1) return TEXT_DEPTH;
  text = stack.back().text;
  return TEXT_OK;
}

// The linear terms of a row (or the objective) as text.
std::int32_t ModelTextWriter::linear_text(std::int32_t row, std::string& text, double& rhs, char& type) {
  const std::int64_t model = env_.run.px_model;
  std::int32_t nnz = 0;
  // A negative row stands for the objective. The library returns it as one coefficient per column,
  // so the nonzero ones are packed into vars_ and coefs_ to share the loop below with the
  // constraints.
  if (row < 0) {
    std::vector<double> obj(names_.size() + 1, 0.0);
    double constant = 0.0;
    if (const int rc = PXGETLPDATA_OBJ_F(model, sense_, constant, obj.data()); rc != 0) return failed(rc, "PXgetLPData");
    for (std::size_t j = 0; j < names_.size(); ++j)
      if (obj[j] != 0.0) {
        vars_[static_cast<std::size_t>(nnz)] = static_cast<std::int32_t>(j);
        coefs_[static_cast<std::size_t>(nnz++)] = obj[j];
      }
    // The constant is treated as if moved to the right side, hence the changed sign; row() turns
    // it back when it writes the objective. This call also sets sense_, which row() needs for MAX
    // or MIN.
    rhs = -constant;
    type = 'N';
  } else if (const int rc = PXGETLPCONSTRAINTDATAI_F(model, row, &type, rhs, nnz, vars_.data(), coefs_.data()); rc != 0) {
    return failed(rc, "PXgetLPConstraintDatai");
  }
  text.clear();
  for (std::int32_t k = 0; k < nnz; ++k) {
    const double a = coefs_[static_cast<std::size_t>(k)];
    const auto j = static_cast<std::size_t>(vars_[static_cast<std::size_t>(k)]);
    // A skipped term is not marked in used_, so a column whose only coefficient is an explicit
    // zero does not count as named by this row.
    if (a == 0.0 || j >= names_.size()) continue;
    used_[j] = 1;
    const double m = std::fabs(a);
    // The sign goes into the separator and the number is written as its absolute value; a factor
    // of 1 is left out. Coefficients 3, -1 and -2 give "3 * X - Y - 2 * Z".
    if (!text.empty()) text += a < 0.0 ? " - " : " + ";
    else if (a < 0.0) text += "-";
    if (m != 1.0) text += number_text(m) + " * ";
    text += names_[j];
  }
  return TEXT_OK;
}

// A statement over as many lines as it needs, broken at blanks.
void ModelTextWriter::wrap(std::string_view head, const std::string& body, std::vector<std::string>& out) const {
  std::string line(head);
  std::size_t at = 0;
  while (body.size() - at + line.size() > LINE_WIDTH) {
    const std::size_t room = LINE_WIDTH > line.size() ? LINE_WIDTH - line.size() : 0;
    // Searches back from the last position that still fits. After a 6-character head there is room
    // for 66 characters, and a blank exactly at that point gives a line of 72.
    std::size_t cut = body.rfind(' ', at + room);
    // No blank within the room: the next one further on is taken, so a long word makes a long line
    // but is never split. With no blank left at all, the rest goes out as one line.
    if (cut == std::string::npos || cut <= at) cut = body.find(' ', at + room);
    if (cut == std::string::npos || cut <= at) break;
    line += body.substr(at, cut - at);
    out.push_back(line);
    line = "  ";
    // The blank at the break is dropped; the indent of the next line takes its place.
    at = cut + 1;
  }
  out.push_back(line + body.substr(at));
}

std::int32_t ModelTextWriter::row(std::int32_t row, std::string_view label, std::vector<std::string>& out,
                                  LegalNames* more) {
  const std::int64_t model = env_.run.px_model;
  bool nonlinear = false;
  char type = 'N';
  double rhs = 0.0;
  if (row >= 0) {
    char flag = 0;
    if (const int rc = PXGETCONSTRAINTDATAI_F(model, row, &type, &flag, rhs); rc != 0)
      return failed(rc, "PXgetConstraintDatai");
    nonlinear = flag != 0;
    // Any other row type puts no limit on the row, so nothing is written and the call still
    // succeeds.
    if (type != 'L' && type != 'G' && type != 'E') return TEXT_OK;
  } else {
    std::int32_t vars = 0, cons = 0, nz = 0, qc = 0, cone = 0, nl = 0, nl_obj = 0, a = 0, b = 0, c = 0, q_obj = 0;
    if (const int rc = PXGETDIMENSIONS_F(model, vars, cons, nz, qc, cone, nl, nl_obj, a, b, c); rc != 0)
      return failed(rc, "PXgetDimensions");
    // A failed query for the objective's quadratic terms counts as none and is not an error.
    if (qc > 0 && PXGETQCDATAI_F(model, -1, q_obj, nullptr, nullptr, nullptr) != 0) q_obj = 0;
    nonlinear = nl_obj > 0 || q_obj > 0;
  }
  std::string body;
  if (nonlinear) {
    if (const std::int32_t st = load_code(); st != TEXT_OK) return st;
    const std::int32_t start = row < 0 ? obj_start_ : row_start_[static_cast<std::size_t>(row)];
    const std::int32_t length = row < 0 ? obj_length_ : row_length_[static_cast<std::size_t>(row)];
    if (const std::int32_t st = code_text(start, length, body); st != TEXT_OK) return st;
    if (row < 0) {
      // sense_ is otherwise set by linear_text(), which this path does not call, so it is fetched
      // here before the head is built.
      std::int32_t sense = PX_MIN;
      double constant = 0.0;
      std::vector<double> obj(names_.size() + 1);
      if (const int rc = PXGETLPDATA_OBJ_F(model, sense, constant, obj.data()); rc != 0) return failed(rc, "PXgetLPData");
      sense_ = sense;
    }
    // A nonlinear row is compared with 0, and the ends of its range below are counted from 0 as
    // well.
    rhs = 0.0;
  } else {
    if (const std::int32_t st = linear_text(row, body, rhs, type); st != TEXT_OK) return st;
  }
  std::string head = label.empty() ? std::string() : "[" + std::string(label) + "] ";
  if (row < 0) {
    head += sense_ == PX_MAX ? "MAX = " : "MIN = ";
    // rhs holds the negated constant, so the signs look reversed: a constant of 5 arrives as -5
    // and is written " + 5". With an empty body the number stands alone, with "-" only if it is
    // negative.
    if (!nonlinear && rhs != 0.0) body += (body.empty() ? (rhs > 0.0 ? "-" : "") : (rhs > 0.0 ? " - " : " + ")) + number_text(std::fabs(rhs));
    if (body.empty()) body = "0";
    wrap(head, body + ";", out);
    return TEXT_OK;
  }
  // A row without terms still needs a left side; it is written as 0 so that the condition is kept.
  if (body.empty()) body = "0";
  // One call returns the ranges of all rows, so only the first constraint written pays for it.
  if (!ranges_loaded_) {
    ranges_.assign(static_cast<std::size_t>(rows_) + 1, 0.0);
    if (const int rc = PXGETCONSTRAINTRANGEDATA_F(model, ranges_.data()); rc != 0)
      return failed(rc, "PXgetConstraintRangeData");
    ranges_loaded_ = true;
  }
  const double range = ranges_[static_cast<std::size_t>(row)];
  if (range == 0.0) {
    wrap(head, body + (type == 'L' ? " <= " : type == 'G' ? " >= " : " = ") + number_text(rhs) + ";", out);
    return TEXT_OK;
  }
  // A ranged row: its two ends as two statements.
  double lower = rhs, upper = rhs;
  // The range extends away from rhs on the side the type leaves open, and for an equality its sign
  // picks the side. With rhs 10 and range 4, 'G' gives 10 to 14 and 'L' gives 6 to 10; 'E' gives
  // 10 to 14, or 6 to 10 for a range of -4.
  if (type == 'G' || (type == 'E' && range > 0.0)) upper = rhs + std::fabs(range);
  else lower = rhs - std::fabs(range);
  wrap(head, body + " >= " + number_text(lower) + ";", out);
  // The second statement needs a label of its own. With more given, the label passes through
  // LegalNames and cannot repeat one already given out; without it, uniqueness is up to the
  // caller.
  const std::string second = more != nullptr ? (*more)(std::string(label) + "_R") : std::string(label) + "_R";
  wrap(label.empty() ? std::string() : "[" + second + "] ", body + " <= " + number_text(upper) + ";", out);
  return TEXT_OK;
}

}  // namespace tv
