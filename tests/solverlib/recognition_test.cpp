// The recognition of rows: the forms of a table of row shapes (as the
// library has always recognised them, bit for bit), the linear scanner
// against the full recognizer on random linear rows, and whole programs on
// one thread against eight (long rows in pieces, first failing row).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"

namespace {

using namespace pelka;

// Compares doubles exactly where == would not do: 0.0 and -0.0 differ here, and a NaN equals
// itself. The table below expects both a negative zero and a NaN constant.
std::uint64_t bits(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// Builds postfix code by chained calls. A number goes into the pool and the code holds its index
// there; equal numbers are not merged, so each num() adds an entry.
struct Code {
  std::vector<double> numbers;
  std::vector<std::int32_t> code;
  Code& num(double v) {
    code.push_back(PX_INS_PUSHNUM);
    code.push_back(static_cast<std::int32_t>(numbers.size()));
    numbers.push_back(v);
    return *this;
  }
  Code& var(int j) {
    code.push_back(PX_INS_PUSHVAR);
    code.push_back(j);
    return *this;
  }
  Code& op(int c) {
    code.push_back(c);
    return *this;
  }
  // For instructions followed by an operand word, such as a marker's number or the argument count
  // of PX_INS_MAX.
  Code& op(int c, int operand) {
    code.push_back(c);
    code.push_back(operand);
    return *this;
  }
  // The context points into numbers without copying them, so it must be taken after the last num()
  // call, which may move the array, and used while this object lives.
  EvalContext context(std::int32_t n_vars) const {
    EvalContext ctx;
    ctx.numbers = numbers.data();
    ctx.n_numbers = static_cast<std::int64_t>(numbers.size());
    ctx.n_vars = n_vars;
    return ctx;
  }
};

struct Lin {
  int var;
  std::uint64_t coef;
};
struct Quad {
  int var1, var2;
  std::uint64_t coef;
};
// A common shape for results that the recognizers store differently, so that they can be compared
// and printed. Coefficients and the constant are bit patterns, which makes equality exact; the
// order of the terms counts as well.
struct Form {
  RowKind kind;
  std::uint64_t constant;
  std::vector<Lin> lin;
  std::vector<Quad> quad;
  std::vector<int> nl;
};

bool operator==(const Lin& a, const Lin& b) { return a.var == b.var && a.coef == b.coef; }
bool operator==(const Quad& a, const Quad& b) { return a.var1 == b.var1 && a.var2 == b.var2 && a.coef == b.coef; }
bool operator==(const Form& a, const Form& b) {
  return a.kind == b.kind && a.constant == b.constant && a.lin == b.lin && a.quad == b.quad && a.nl == b.nl;
}
// Lets a failed comparison print both forms. Variables appear in decimal and bit patterns in
// hexadecimal, and the stream is set back to decimal at the end.
std::ostream& operator<<(std::ostream& os, const Form& f) {
  os << "kind " << static_cast<int>(f.kind) << " constant " << std::hex << f.constant << " lin";
  for (const Lin& t : f.lin) os << " " << std::dec << t.var << ":" << std::hex << t.coef;
  os << " quad";
  for (const Quad& t : f.quad) os << " " << std::dec << t.var1 << "*" << t.var2 << ":" << std::hex << t.coef;
  os << " nl";
  for (int v : f.nl) os << " " << std::dec << v;
  return os << std::dec;
}

// For a single recognised row: its linear terms lie in the caller's array lin, the quadratic and
// nonlinear parts are read through r.
Form form_of(const RowResult& r, const LinearTerm* lin) {
  Form f{r.kind, bits(r.constant), {}, {}, {}};
  for (std::int64_t k = 0; k < r.n_lin; ++k) f.lin.push_back({lin[k].var, bits(lin[k].coef)});
  for (std::int64_t k = 0; k < r.n_quad; ++k) f.quad.push_back({r.quad[k].var1, r.quad[k].var2, bits(r.quad[k].coef)});
  for (std::int64_t k = 0; k < r.n_nl; ++k) f.nl.push_back(r.nl[k]);
  return f;
}

// For a row of a whole program: its terms are stretches, given by begin and count, of arrays that
// the rows of the analysis share.
Form form_of(const Analysis& a, const RowForm& r) {
  Form f{r.kind, bits(r.constant), {}, {}, {}};
  for (std::int64_t k = 0; k < r.lin.count; ++k) {
    const LinearTerm& t = a.lin[static_cast<std::size_t>(r.lin.begin + k)];
    f.lin.push_back({t.var, bits(t.coef)});
  }
  const SmallSpan quad = a.quad_of(r), nl = a.nl_of(r);
  for (std::int64_t k = 0; k < quad.count; ++k) {
    const QuadTerm& t = a.quad[static_cast<std::size_t>(quad.begin + k)];
    f.quad.push_back({t.var1, t.var2, bits(t.coef)});
  }
  for (std::int64_t k = 0; k < nl.count; ++k) f.nl.push_back(a.nl[static_cast<std::size_t>(nl.begin + k)]);
  return f;
}

constexpr RowKind L = RowKind::linear, Q = RowKind::quadratic, N = RowKind::nonlinear;

// Each shape runs through RowRecognizer and then through the full Recognizer, and both must
// reproduce the expected form to the last bit. A change in the order of floating-point operations
// can therefore fail here although the values agree on paper.
TEST(Recognition, RowShapesGiveTheFormsTheyAlwaysGave) {
  // The forms the recognizer gave before rows were scanned, in variables
  // x0, x1, x2 (coefficients and constants as bits).
  struct Shape {
    const char* name;
    std::function<void(Code&)> build;
    Form expected;
  };
  const std::vector<Shape> shapes = {
      {"2 x0 - 3 x1 + 4 as the generator writes it",
       [](Code& b) { b.num(2).var(0).op(PX_INS_MULTIPLY).num(-3).var(1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS).num(4).op(PX_INS_PLUS); },
       {L, 0x4010000000000000ULL, {{0, 0x4000000000000000ULL}, {1, 0xc008000000000000ULL}}, {}, {}}},
      {"folded constants",
       [](Code& b) {
         // (4 x0 - 6 x1) / 2 gives 2 x0 - 3 x1.
         b.var(0).num(4).op(PX_INS_MULTIPLY).var(1).num(6).op(PX_INS_MULTIPLY).op(PX_INS_MINUS).num(2).op(PX_INS_DIVIDE);
         // IF(1, 4, 5) folds to 4. x1 * 0 * x1 has to vanish altogether: a zero factor must not
         // leave the row quadratic.
         b.num(1).num(4).num(5).op(PX_INS_IF).op(PX_INS_PLUS).var(1).num(0).op(PX_INS_MULTIPLY).var(1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
       },
       {L, 0x4010000000000000ULL, {{0, 0x4000000000000000ULL}, {1, 0xc008000000000000ULL}}, {}, {}}},
      {"folded products",
       [](Code& b) { b.num(3).num(2).num(5).op(PX_INS_PLUS).op(PX_INS_MULTIPLY).var(0).op(PX_INS_MULTIPLY).num(8).num(4).op(PX_INS_DIVIDE).op(PX_INS_MINUS); },
       {L, 0xc000000000000000ULL, {{0, 0x4035000000000000ULL}}, {}, {}}},
      {"repeated variables summed",
       [](Code& b) {
         // x0 + x0 - 3 x1 + 2 x1 + x2 - x2 sums to 2 x0 - x1. x2 cancels and disappears from the
         // list instead of staying with a zero coefficient.
         b.var(0).var(0).op(PX_INS_PLUS).num(3).var(1).op(PX_INS_MULTIPLY).op(PX_INS_MINUS).var(1).num(2).op(PX_INS_MULTIPLY);
         b.op(PX_INS_PLUS).var(2).op(PX_INS_PLUS).var(2).op(PX_INS_MINUS);
       },
       {L, 0x0000000000000000ULL, {{0, 0x4000000000000000ULL}, {1, 0xbff0000000000000ULL}}, {}, {}}},
      {"unsorted",
       [](Code& b) { b.num(5).var(2).op(PX_INS_MULTIPLY).var(0).op(PX_INS_PLUS).var(1).op(PX_INS_MINUS).num(0.1).op(PX_INS_PLUS); },
       {L, 0x3fb999999999999aULL, {{0, 0x3ff0000000000000ULL}, {1, 0xbff0000000000000ULL}, {2, 0x4014000000000000ULL}}, {}, {}}},
      {"nested differences",
       [](Code& b) { b.var(0).var(1).var(2).num(4).op(PX_INS_MINUS).op(PX_INS_MINUS).op(PX_INS_MINUS); },
       {L, 0xc010000000000000ULL, {{0, 0x3ff0000000000000ULL}, {1, 0xbff0000000000000ULL}, {2, 0x3ff0000000000000ULL}}, {}, {}}},
      {"signs and zeros",
       [](Code& b) {
         // Gives -2 x0 - x2. The term -0.0 * x1 is dropped like one with a plain zero, and the
         // constant ends as positive zero.
         b.var(0).op(PX_INS_NEGATE).num(2).op(PX_INS_MULTIPLY).num(0).op(PX_INS_MINUS).num(-0.0).var(1).op(PX_INS_MULTIPLY);
         b.op(PX_INS_PLUS).var(2).op(PX_INS_POSATE).num(-1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS);
       },
       {L, 0x0000000000000000ULL, {{0, 0xc000000000000000ULL}, {2, 0xbff0000000000000ULL}}, {}, {}}},
      {"percent and division",
       [](Code& b) { b.var(0).op(PX_INS_PERCENT).var(1).num(3).op(PX_INS_DIVIDE).op(PX_INS_PLUS).num(7).op(PX_INS_NEGATE).op(PX_INS_PLUS); },
       {L, 0xc01c000000000000ULL, {{0, 0x3f847ae147ae147bULL}, {1, 0x3fd5555555555555ULL}}, {}, {}}},
      {"markers",
       [](Code& b) {
         // The markers, the bare codes 3 and 4 and the NOOP leave the value untouched, so x0 + x1
         // - 1 remains.
         b.op(PX_INS_USER_MARKER, -101).var(0).op(PX_INS_USER_MARKER, 0).op(3).op(4).var(1).op(PX_INS_PLUS);
         b.op(PX_INS_NOOP).op(PX_INS_USER_MARKER, -200).num(1).op(PX_INS_MINUS);
       },
       {L, 0xbff0000000000000ULL, {{0, 0x3ff0000000000000ULL}, {1, 0x3ff0000000000000ULL}}, {}, {}}},
      {"constant only", [](Code& b) { b.num(5).num(2).op(PX_INS_POWER); }, {L, 0x4039000000000000ULL, {}, {}, {}}},
      {"scaled sum",
       [](Code& b) {
         // -2 (x0 + x1 - 1) - 0.5 x2: the factor also reaches the constant inside the parentheses,
         // which becomes 2.
         b.num(-2).var(0).var(1).op(PX_INS_PLUS).num(1).op(PX_INS_MINUS).op(PX_INS_MULTIPLY).var(2).num(0.5);
         b.op(PX_INS_MULTIPLY).op(PX_INS_MINUS);
       },
       {L, 0x4000000000000000ULL, {{0, 0xc000000000000000ULL}, {1, 0xc000000000000000ULL}, {2, 0xbfe0000000000000ULL}}, {}, {}}},
      {"negative zero constant",
       [](Code& b) { b.var(0).op(PX_INS_NEGATE).var(1).op(PX_INS_MINUS).var(2).num(-1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS); },
       {L, 0x8000000000000000ULL, {{0, 0xbff0000000000000ULL}, {1, 0xbff0000000000000ULL}, {2, 0xbff0000000000000ULL}}, {}, {}}},
      {"infinite coefficient",
       [](Code& b) { b.var(0).num(1e308).op(PX_INS_MULTIPLY).num(10).op(PX_INS_MULTIPLY).var(1).op(PX_INS_PLUS); },
       {L, 0x0000000000000000ULL, {{0, 0x7ff0000000000000ULL}, {1, 0x3ff0000000000000ULL}}, {}, {}}},
      {"infinite number",
       [](Code& b) { b.num(std::numeric_limits<double>::infinity()).var(0).op(PX_INS_MULTIPLY).var(1).op(PX_INS_PLUS); },
       {L, 0xfff8000000000000ULL, {{0, 0x7ff0000000000000ULL}, {1, 0x3ff0000000000000ULL}}, {}, {}}},
      {"random value", [](Code& b) { b.var(0).op(PX_INS_PUSHRNDV, 0).op(PX_INS_PLUS).num(2).op(PX_INS_MINUS); },
       {L, 0xc000000000000000ULL, {{0, 0x3ff0000000000000ULL}}, {}, {}}},
      {"quadratic",
       [](Code& b) {
         // x0 x1 + 2 x2 - x0^2 + 3. Quadratic terms come out sorted by variable pair, so the
         // square, written last, stands first.
         b.var(0).var(1).op(PX_INS_MULTIPLY).num(2).var(2).op(PX_INS_MULTIPLY).op(PX_INS_PLUS).var(0).num(2).op(PX_INS_POWER);
         b.op(PX_INS_MINUS).num(3).op(PX_INS_PLUS);
       },
       {Q, 0x4008000000000000ULL, {{2, 0x4000000000000000ULL}}, {{0, 0, 0xbff0000000000000ULL}, {0, 1, 0x3ff0000000000000ULL}}, {}}},
      {"quadratic of sums",
       [](Code& b) {
         // (x0 + 1)(x1 - 2) + (x2 + x0)^2 expands to x0^2 + x0 x1 + 2 x0 x2 + x2^2 - 2 x0 + x1 -
         // 2. The mixed term of the square is one entry with coefficient 2, its lower variable
         // first.
         b.var(0).num(1).op(PX_INS_PLUS).var(1).num(2).op(PX_INS_MINUS).op(PX_INS_MULTIPLY).var(2).var(0).op(PX_INS_PLUS);
         b.op(PX_INS_SQR).op(PX_INS_PLUS);
       },
       {Q, 0xc000000000000000ULL, {{0, 0xc000000000000000ULL}, {1, 0x3ff0000000000000ULL}},
        {{0, 0, 0x3ff0000000000000ULL}, {0, 1, 0x3ff0000000000000ULL}, {0, 2, 0x4000000000000000ULL}, {2, 2, 0x3ff0000000000000ULL}}, {}}},
      {"nonlinear: the linear part stays",
       [](Code& b) {
         // One nonlinear term makes the row nonlinear, and then x2 * x2 is no longer kept as a
         // quadratic term: x2 joins x1 in the nonlinear list. In the next shape x0 occurs both
         // linearly and inside exp and is listed as nonlinear alone.
         b.num(3).var(0).op(PX_INS_MULTIPLY).var(1).op(PX_INS_SIN).op(PX_INS_PLUS).var(2).var(2).op(PX_INS_MULTIPLY);
         b.op(PX_INS_PLUS).num(1).op(PX_INS_MINUS);
       },
       {N, 0xbff0000000000000ULL, {{0, 0x4008000000000000ULL}}, {}, {1, 2}}},
      {"linear and nonlinear in one variable",
       [](Code& b) { b.var(0).var(0).op(PX_INS_EXP).op(PX_INS_PLUS).num(2).var(1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS); },
       {N, 0x0000000000000000ULL, {{1, 0x4000000000000000ULL}}, {}, {0}}},
      {"division by a variable", [](Code& b) { b.var(0).var(1).op(PX_INS_DIVIDE).var(2).op(PX_INS_PLUS); },
       {N, 0x0000000000000000ULL, {{2, 0x3ff0000000000000ULL}}, {}, {0, 1}}},
      {"largest of values", [](Code& b) { b.var(0).var(1).num(2).op(PX_INS_MAX, 3).var(2).op(PX_INS_MINUS); },
       {N, 0x0000000000000000ULL, {{2, 0xbff0000000000000ULL}}, {}, {0, 1}}},
  };
  for (const Shape& s : shapes) {
    Code b;
    s.build(b);
    const EvalContext ctx = b.context(3);
    const auto length = static_cast<std::int64_t>(b.code.size());
    // linear_bound() gives the room to provide for linear terms; the extra entry keeps the buffer
    // non-empty even for a bound of 0.
    std::vector<LinearTerm> lin(static_cast<std::size_t>(linear_bound(b.code.data(), length)) + 1);
    RowResult res;
    RowRecognizer rec;
    ASSERT_EQ(rec.recognize(ctx, b.code.data(), length, lin.data(), res), 0) << s.name;
    EXPECT_EQ(form_of(res, lin.data()), s.expected) << s.name;
    EXPECT_EQ(res.random, std::string(s.name) == "random value") << s.name;
    // Reuses res and lin, so whatever concerns the first recognizer has to be checked before this
    // point.
    Recognizer full;
    ASSERT_EQ(full.recognize(ctx, b.code.data(), length, lin.data(), res), 0) << s.name;
    EXPECT_EQ(form_of(res, lin.data()), s.expected) << s.name << " (full recognizer)";
  }
}

// A random linear expression over n variables in postfix code, in the
// shapes the scanner takes: pushes, sums, differences, multiples and
// quotients by constants (zero included), signs and markers.
void random_linear(std::mt19937& g, Code& b, int n, int depth) {
  // Zeros of both signs test dropped terms and, as divisors, produce failing rows. Dividing twice
  // by 1e-300 overflows, which gives another kind of failure.
  const double values[] = {0.0, -0.0, 1.0, -1.0, 2.5, -3.0, 0.1, 1e-300, 7.0, -0.5};
  auto value = [&] { return values[g() % 10]; };
  // At depth 0 the choice is between the two leaves, a variable or a number, which ends the
  // recursion.
  const auto pick = depth <= 0 ? g() % 2 : g() % 9;
  switch (pick) {
    case 0: b.var(static_cast<int>(g() % static_cast<unsigned>(n))); break;
    case 1: b.num(value()); break;
    case 2:
    case 3:
      // Two complete operands followed by their operator; each call leaves one value on the stack.
      random_linear(g, b, n, depth - 1);
      random_linear(g, b, n, depth - 1);
      b.op(pick == 2 ? PX_INS_PLUS : PX_INS_MINUS);
      break;
    case 4:
      b.num(value());
      random_linear(g, b, n, depth - 1);
      b.op(PX_INS_MULTIPLY);
      break;
    case 5:
      random_linear(g, b, n, depth - 1);
      b.num(value());
      b.op(g() % 2 ? PX_INS_MULTIPLY : PX_INS_DIVIDE);
      break;
    case 6:
      random_linear(g, b, n, depth - 1);
      b.op(g() % 2 ? PX_INS_NEGATE : PX_INS_POSATE);
      break;
    case 7:
      b.op(PX_INS_USER_MARKER, g() % 2 ? -101 : 1);
      random_linear(g, b, n, depth - 1);
      break;
    default:  // a sum of terms, as the generator writes it
      // One to six terms, each joined to the running sum as soon as it is pushed, so the stack
      // stays shallow. The first term has nothing to be joined to and gets no operator.
      for (int k = 0, terms = 1 + static_cast<int>(g() % 6); k < terms; ++k) {
        const bool scaled = g() % 2;
        if (scaled) b.num(value());
        b.var(static_cast<int>(g() % static_cast<unsigned>(n)));
        if (scaled) b.op(PX_INS_MULTIPLY);
        if (k > 0) b.op(g() % 4 ? PX_INS_PLUS : PX_INS_MINUS);
      }
      break;
  }
}

TEST(Recognition, ScannerGivesWhatTheRecognizerGivesOnRandomLinearRows) {
  // The fixed seed repeats the same generator sequence, so a reported trial number can be found
  // again.
  std::mt19937 g(12345);
  int scanned = 0, failed = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    Code b;
    random_linear(g, b, 1 + static_cast<int>(g() % 6), 1 + static_cast<int>(g() % 5));
    // Rows use between one and six variables, so a context of six covers them.
    const EvalContext ctx = b.context(6);
    const auto length = static_cast<std::int64_t>(b.code.size());
    const auto room = static_cast<std::size_t>(linear_bound(b.code.data(), length));
    // Separate buffers, so that neither result can overwrite the other before they are compared.
    std::vector<LinearTerm> lin_scan(room + 1), lin_full(room + 1);
    RowResult scan, full;
    LinearScanner scanner;
    Recognizer recognizer;
    // The full recognizer is the reference: its return code decides whether the scanner has to
    // accept the row or decline it.
    const int rc = recognizer.recognize(ctx, b.code.data(), length, lin_full.data(), full);
    if (rc != 0) {
      // A division by zero or a constant too large: the scanner leaves
      // the row to the recognizer, which reports it.
      EXPECT_EQ(rc, PXERR_NUMERIC_ERROR);
      EXPECT_FALSE(scanner.scan(ctx, b.code.data(), length, lin_scan.data(), scan));
      ++failed;
      continue;
    }
    ASSERT_TRUE(scanner.scan(ctx, b.code.data(), length, lin_scan.data(), scan)) << "trial " << trial;
    ++scanned;
    ASSERT_EQ(form_of(scan, lin_scan.data()), form_of(full, lin_full.data())) << "trial " << trial;
  }
  // Both outcomes must really occur, or the test would show nothing about one of them.
  EXPECT_GT(scanned, 15000);
  EXPECT_GT(failed, 0);
}

// A program of rows for recognise_rows: its code, spans and context.
struct Program2 {
  Code b;
  std::vector<std::int32_t> start, length;
  // The first n_obj rows added are objectives, the later ones constraints.
  std::int32_t n_obj = 0;
  std::int32_t n_vars = 0;
  // Appends the code that f writes and records its span: the start is the code size before the
  // call, the length the growth during it.
  void row(const std::function<void(Code&)>& f) {
    start.push_back(static_cast<std::int32_t>(b.code.size()));
    f(b);
    length.push_back(static_cast<std::int32_t>(b.code.size()) - start.back());
  }
  // Passes pointers into the span arrays, with the constraint part beginning n_obj entries in, so
  // rows must not be added during the call.
  int recognise(int threads, Analysis& a, std::vector<std::uint8_t>& keep, std::int32_t& error_row) const {
    CodeRows rows;
    rows.obj_start = start.data();
    rows.obj_length = length.data();
    rows.n_obj = n_obj;
    rows.row_start = start.data() + n_obj;
    rows.row_length = length.data() + n_obj;
    rows.n_rows = static_cast<std::int32_t>(start.size()) - n_obj;
    return recognise_rows(b.context(n_vars), b.code.data(), rows, threads, nullptr, a, keep, &error_row);
  }
};

// Objectives come first, so constraint i is found at index n_obj + i, the order in which the rows
// were added.
std::vector<Form> forms(const Analysis& a) {
  std::vector<Form> out;
  for (const RowForm& f : a.obj) out.push_back(form_of(a, f));
  for (const RowForm& f : a.con) out.push_back(form_of(a, f));
  return out;
}

TEST(Recognition, LongRowsInPiecesGiveWhatOneThreadGives) {
  // Rows long enough to be cut into pieces on eight threads: sums with
  // constants between their terms, differences, zero, negative and repeated
  // coefficients, variables numbered like instruction codes (the cuts must
  // not be fooled), and rows that leave the shapes a piece takes (a final
  // quotient, a value left below the sum, a nonlinear tail): those go whole.
  const int n = 40000;
  Program2 p;
  // Enough for the highest index used: n in the short rows and 1189 among the variables numbered
  // like codes.
  p.n_vars = n + 1200;
  p.n_obj = 1;
  std::mt19937 g(7);
  // Writes n terms that leave one value on the stack. With codes set, the variables come from the
  // 200 numbers from 990 to 1189 and repeat heavily; otherwise about a third are drawn at random
  // and the rest follow j.
  auto sum = [&](Code& b, bool with_constants, bool codes) {
    for (int j = 0; j < n; ++j) {
      const int var = codes ? 990 + static_cast<int>(g() % 200) : static_cast<int>(g() % 3 == 0 ? g() % n : j);
      const double c[] = {1.0, -2.0, 0.0, 3.5, -0.0, 1.0};
      const double coef = c[g() % 6];
      // A coefficient of 1 is written as the bare variable, so terms of two different lengths
      // alternate irregularly.
      if (coef == 1.0) b.var(var);
      else b.num(coef).var(var).op(PX_INS_MULTIPLY);
      if (j > 0) b.op(g() % 5 ? PX_INS_PLUS : PX_INS_MINUS);
      // After about one term in fifty a constant is added or subtracted. -0.0 is among them
      // because its sign can show in the bits of the final constant.
      if (with_constants && g() % 50 == 0) b.num(g() % 2 ? -0.0 : 0.25).op(g() % 2 ? PX_INS_PLUS : PX_INS_MINUS);
    }
  };
  // (Short rows between them, so many that the rows are planned on the
  // threads, a stretch each: long rows fall into several stretches.)
  auto short_rows = [&](int count) {
    // Row i reads x(i mod n) - x(i mod n + 1) - i, so neighbouring rows differ and a mix-up of
    // rows would show.
    for (int i = 0; i < count; ++i) p.row([&](Code& b) { b.var(i % n).num(-1).var(i % n + 1).op(PX_INS_MULTIPLY).op(PX_INS_PLUS).num(i).op(PX_INS_MINUS); });
  };
  p.row([&](Code& b) { b.op(PX_INS_USER_MARKER, -101); sum(b, false, false); });
  p.row([&](Code& b) { sum(b, true, false); b.num(100).op(PX_INS_MINUS); });
  short_rows(90000);
  p.row([&](Code& b) { sum(b, true, true); b.num(-0.0).op(PX_INS_MINUS); });
  // Here a value lies on the stack below the whole sum and is joined to it by the very last
  // instruction.
  p.row([&](Code& b) { b.num(-0.0); sum(b, true, true); b.op(PX_INS_PLUS); });
  short_rows(90000);
  // The final division applies to the whole sum, so every coefficient and the constant depend on
  // it.
  p.row([&](Code& b) { sum(b, false, true); b.num(4).op(PX_INS_DIVIDE); });
  short_rows(90000);
  p.row([&](Code& b) { b.var(1).num(2).op(PX_INS_MULTIPLY); sum(b, true, false); b.op(PX_INS_PLUS); });
  // The exponential at the end makes the whole row nonlinear and moves x0 out of its linear part.
  p.row([&](Code& b) { sum(b, false, false); b.var(0).op(PX_INS_EXP).op(PX_INS_PLUS); });
  short_rows(3000);

  Analysis one, eight;
  std::vector<std::uint8_t> keep_one, keep_eight;
  std::int32_t row = 0;
  ASSERT_EQ(p.recognise(1, one, keep_one, row), 0);
  ASSERT_EQ(p.recognise(8, eight, keep_eight, row), 0);
  const std::vector<Form> f1 = forms(one), f8 = forms(eight);
  ASSERT_EQ(f1.size(), f8.size());
  for (std::size_t r = 0; r < f1.size(); ++r) EXPECT_EQ(f1[r], f8[r]) << "row " << r;
  // The flags telling which rows keep their code must not depend on the thread count either.
  EXPECT_EQ(keep_one, keep_eight);
  // Counted with the objective as row 0: one long row, 90000 short, two long, 90000 short, one
  // long, 90000 short and one long follow, so the row with the exponential is 1 + 1 + 90000 + 2 +
  // 90000 + 1 + 90000 + 1 = 270006.
  EXPECT_EQ(keep_one[270006], 1) << "the nonlinear long row keeps its code";
  EXPECT_EQ(one.con_nonz, eight.con_nonz);
  EXPECT_EQ(one.nlp_con_nonz, eight.nlp_con_nonz);
  // Makes sure that the first constraint really is long; two empty results would also agree.
  EXPECT_GT(f1[1].lin.size(), 10000u);
}

TEST(Recognition, TheFirstFailingRowIsReportedOnAnyThreadCount) {
  // Rows fail far apart, in different blocks and chunks (and stretches of
  // the plan); the first counts.
  Program2 p;
  p.n_vars = 10;
  p.n_obj = 1;
  p.row([](Code& b) { b.var(0); });
  for (int i = 0; i < 300000; ++i)
    p.row([&](Code& b) {
      // The single value under PLUS makes this row fail too. A thread may reach it before the
      // division by zero in row 70001, but neither its error code nor its number may win.
      if (i == 150001) b.var(0).op(PX_INS_PLUS);                           // stack underflow
      else if (i == 70001) b.var(1).num(0).op(PX_INS_DIVIDE);              // division by zero
      else b.var(i % 10).num(2).op(PX_INS_MULTIPLY).num(1).op(PX_INS_MINUS);
    });
  for (int threads : {1, 3, 8}) {
    Analysis a;
    std::vector<std::uint8_t> keep;
    // -2 is no row number, so a call that leaves the output unset is noticed.
    std::int32_t row = -2;
    EXPECT_EQ(p.recognise(threads, a, keep, row), PXERR_NUMERIC_ERROR) << threads;
    // The reported number counts constraints from 0 without the objective, so it equals i,
    // although the row is entry 70002 of the program.
    EXPECT_EQ(row, 70001) << threads;
  }
}

}  // namespace
