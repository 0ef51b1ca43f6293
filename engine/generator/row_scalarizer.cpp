#include "generator/row_scalarizer.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "compiler/instruction_list.h"
#include "executor/functions.h"
#include "executor/model_access.h"
#include "generator/stochastic_declarations.h"
#include "kernel/internal_stop.h"
#include "pelka_constants.h"

namespace tv {
namespace {

struct CodePair {
  std::int16_t opcode;
  std::int16_t scalar;
};

// Compiled opcodes and the scalar instructions they become.
constexpr CodePair SCALAR_CODES[] = {
    {op::NEGATE, PX_INS_NEGATE},
    {op::NOT, PX_INS_NOT},
    {op::ADD, PX_INS_PLUS},
    {op::SUB, PX_INS_MINUS},
    {op::MUL, PX_INS_MULTIPLY},
    {op::DIV, PX_INS_DIVIDE},
    {op::POW, PX_INS_POWER},
    {op::POW_FN, PX_INS_POWER},
    {op::CMPEQ, PX_INS_EQUAL},
    {op::CMPNE, PX_INS_NOTEQUAL},
    {op::CMPLE, PX_INS_LTOREQ},
    {op::CMPGE, PX_INS_GTOREQ},
    {op::CMPLT, PX_INS_LTHAN},
    {op::CMPGT, PX_INS_GTHAN},
    {op::AND, PX_INS_AND},
    {op::OR, PX_INS_OR},
    {op::ABS, PX_INS_ABS},
    {op::SQRT, PX_INS_SQRT},
    {op::LOG10, PX_INS_LOG10},
    {op::LOG, PX_INS_LN},
    {op::SIN, PX_INS_SIN},
    {op::COS, PX_INS_COS},
    {op::TAN, PX_INS_TAN},
    {op::ATAN2, PX_INS_ATAN2},
    {op::ATAN, PX_INS_ATAN},
    {op::ASIN, PX_INS_ASIN},
    {op::ACOS, PX_INS_ACOS},
    {op::EXP, PX_INS_EXP},
    {op::MOD, PX_INS_MOD},
    {op::IF, PX_INS_IF},
    {op::PI, PX_INS_PI},
    {op::PSN, PX_INS_PSN},
    {op::PSL, PX_INS_PSL},
    {op::LGM, PX_INS_LGM},
    {op::SIGN, PX_INS_SIGN},
    {op::FLOOR, PX_INS_FLOOR},
    {op::FPA, PX_INS_FPA},
    {op::FPL, PX_INS_FPL},
    {op::PEL, PX_INS_PEL},
    {op::PEB, PX_INS_PEB},
    {op::PPS, PX_INS_PPS},
    {op::PPL, PX_INS_PPL},
    {op::PTD, PX_INS_PTD},
    {op::PCX, PX_INS_PCX},
    {op::WRAP, PX_INS_WRAP},
    {op::PBN, PX_INS_EP_PBN},
    {op::PFS, PX_INS_PFS},
    {op::PFD, PX_INS_PFD},
    {op::PHG, PX_INS_PHG},
    {op::RAND, PX_INS_RAND},
    {op::USER, PX_INS_USER},
    {op::SMAX, PX_INS_MAX},
    {op::SMIN, PX_INS_MIN},
    {op::NORMSDENS, PX_INS_NORMSDENS},
    {op::NORMINV, PX_INS_NORMINV},
    {op::TRIAINV, PX_INS_TRIAINV},
    {op::EXPOINV, PX_INS_EXPOINV},
    {op::UNIFINV, PX_INS_UNIFINV},
    {op::MULTINV, PX_INS_MULTINV},
    {op::SQR, PX_INS_SQR},
    {op::SINH, PX_INS_SINH},
    {op::COSH, PX_INS_COSH},
    {op::TANH, PX_INS_TANH},
    {op::ASINH, PX_INS_ASINH},
    {op::ACOSH, PX_INS_ACOSH},
    {op::ATANH, PX_INS_ATANH},
    {op::LOGB, PX_INS_LOGB},
    {op::NORMSINV, PX_INS_NORMSINV},
    {op::INT, PX_INS_INT},
    {op::ROUND, PX_INS_EP_ROUND},
    {op::ROUNDUP, PX_INS_EP_ROUNDUP},
    {op::ROUNDDOWN, PX_INS_EP_ROUNDDOWN},
};

// The distribution functions by family, in the order of their opcodes
// (densities from PBETAPDF, inverses from PBETAINV, distribution functions
// from PBETACDF): density, inverse and distribution code of each family.
constexpr std::int16_t DISTRIBUTION_CODES[24][3] = {
    {PX_INS_EP_BTDENS, PX_INS_EP_PBTINV, PX_INS_EP_PBT},        // beta
    {PX_INS_EP_CCDENS, PX_INS_EP_PCCINV, PX_INS_EP_PCC},        // Cauchy
    {PX_INS_EP_CXDENS, PX_INS_EP_PCXINV, PX_INS_PCX},           // chi-square
    {PX_INS_EP_EXPDENS, PX_INS_EP_EXPNINV, PX_INS_EP_EXPN},     // exponential
    {PX_INS_EP_FDENS, PX_INS_EP_PFDINV, PX_INS_PFD},            // F
    {PX_INS_EP_GADENS, PX_INS_EP_PGAINV, PX_INS_EP_PGA},        // gamma
    {PX_INS_EP_GUDENS, PX_INS_EP_PGUINV, PX_INS_EP_PGU},        // Gumbel
    {PX_INS_EP_LADENS, PX_INS_EP_PLAINV, PX_INS_EP_PLA},        // Laplace
    {PX_INS_EP_LGTDENS, PX_INS_EP_LGTINV, PX_INS_EP_LGT},       // logistic
    {PX_INS_EP_LGNMDENS, PX_INS_EP_LGNMINV, PX_INS_EP_LGNM},    // lognormal: its density is EP_LGNMDENS
    {PX_INS_EP_NRMDENS, PX_INS_EP_NRMINV, PX_INS_EP_NRM},       // normal
    {PX_INS_EP_PTDENS, PX_INS_EP_PPTINV, PX_INS_EP_PPT},        // Pareto
    {PX_INS_EP_TDENS, PX_INS_EP_PTDINV, PX_INS_PTD},            // Student t
    {PX_INS_EP_TRIADENS, PX_INS_EP_TRIANINV, PX_INS_EP_TRIAN},  // triangular
    {PX_INS_EP_UNIFDENS, PX_INS_EP_UNIFMINV, PX_INS_EP_UNIFM},  // uniform
    {PX_INS_EP_WBDENS, PX_INS_EP_PWBINV, PX_INS_EP_PWB},        // Weibull
    {PX_INS_EP_BNDENS, PX_INS_EP_PBNINV, PX_INS_PBN},           // binomial
    {PX_INS_EP_GEDENS, PX_INS_EP_PGEINV, PX_INS_EP_PGE},        // geometric
    {PX_INS_EP_HGDENS, PX_INS_EP_PHGINV, PX_INS_PHG},           // hypergeometric
    {PX_INS_EP_LGDENS, PX_INS_EP_PLGINV, PX_INS_EP_PLG},        // logarithmic
    {PX_INS_EP_NGBNDENS, PX_INS_EP_NGBNINV, PX_INS_EP_NGBN},    // negative binomial
    {PX_INS_EP_PSDENS, PX_INS_EP_PPSINV, PX_INS_PPS},           // Poisson
    {PX_INS_EP_BBDENS, PX_INS_EP_PBBINV, PX_INS_EP_PBB},        // beta-binomial
    {PX_INS_EP_PSSDENS, PX_INS_EP_SSINV, PX_INS_EP_PSS},        // symmetric stable
};

// A new opcode with a scalar form gets its entry in SCALAR_CODES (and the
// count here with it); every entry is a library instruction and names its
// opcode once. The distribution table covers the distribution opcodes.
static_assert(std::size(SCALAR_CODES) == 72);
static_assert(op::PSMSTCDF - op::PBETAPDF + 1 == 3 * std::size(DISTRIBUTION_CODES));
constexpr bool scalar_tables_valid() {
  for (std::size_t i = 0; i < std::size(SCALAR_CODES); ++i) {
    if (!pelka::is_instruction(SCALAR_CODES[i].scalar)) return false;
    for (std::size_t j = i + 1; j < std::size(SCALAR_CODES); ++j)
      if (SCALAR_CODES[i].opcode == SCALAR_CODES[j].opcode) return false;
  }
  for (const auto& family : DISTRIBUTION_CODES)
    for (const std::int16_t code : family)
      if (!pelka::is_instruction(code)) return false;
  return true;
}
static_assert(scalar_tables_valid(), "every scalar code is a library instruction, every opcode named once");

bool counted(std::int32_t opcode) {
  return opcode == op::SMAX || opcode == op::SMIN || opcode == op::USER || opcode == op::MULTINV;
}

constexpr double PI_VALUE = 3.141592653589793;

}  // namespace

namespace {

// The scalar code of every compiled opcode, 0 where there is none.
constexpr std::array<std::int16_t, OPCODE_COUNT> scalar_codes() {
  std::array<std::int16_t, OPCODE_COUNT> r{};
  for (const CodePair& p : SCALAR_CODES) r[static_cast<std::size_t>(p.opcode - FIRST_OPCODE)] = p.scalar;
  for (std::int32_t opcode = op::PBETAPDF; opcode <= op::PSMSTCDF; ++opcode) {
    const std::int32_t k = opcode - op::PBETAPDF;
    const std::int32_t kind = k / 24;  // 0 density, 1 inverse, 2 distribution
    r[static_cast<std::size_t>(opcode - FIRST_OPCODE)] = DISTRIBUTION_CODES[k % 24][kind];
  }
  return r;
}
constexpr std::array<std::int16_t, OPCODE_COUNT> SCALAR_CODE_OF = scalar_codes();

// The operand layout of every opcode, a byte each (the interpreter's loop
// reads it for every instruction).
constexpr std::array<Operands, OPCODE_COUNT> layouts() {
  std::array<Operands, OPCODE_COUNT> r{};
  for (std::int32_t c = FIRST_OPCODE; c <= LAST_OPCODE; ++c)
    r[static_cast<std::size_t>(c - FIRST_OPCODE)] = opcode_info(c).operands;
  return r;
}
constexpr std::array<Operands, OPCODE_COUNT> LAYOUT_OF = layouts();

}  // namespace

std::int32_t scalar_code(std::int32_t opcode) {
  return is_opcode(opcode) ? SCALAR_CODE_OF[static_cast<std::size_t>(opcode - FIRST_OPCODE)] : 0;
}

RowRunner::RowRunner(const ModelView& view)
    : v_(view), m_(view.ws, view.env), model_(model_tables(view.ws, view.env)) {}

// ------------------------------------------------------------ the stack

std::int32_t RowRunner::push_const(double value) {
  if (m_.sp >= VALUE_STACK_SLOTS) return row_status::STACK_FULL;
  m_.push_number(value);
  kind_[m_.sp] = K_CONST;
  start_[m_.sp] = code_ != nullptr ? static_cast<std::int32_t>(code_->size()) : 0;
  return row_status::OK;
}

void RowRunner::emit_constant(double value) {
  code_->push_back(sc::PUSHNUM);
  code_->push_back(base_ + static_cast<std::int32_t>(constants_->size() - const_from_));
  constants_->push_back(value);
}

// Writes the pending constant of slot k at its place in the code; the code of
// the slots above it moves two words up.
void RowRunner::materialize(std::int32_t k) {
  if (below_piece(k)) result_->broken = true;
  RowBuffer<std::int32_t>& c = *code_;
  const auto at = static_cast<std::size_t>(start_[k]);
  const std::size_t tail = c.size() - at;
  constants_->push_back(m_.stack[k].value);
  c.resize(c.size() + 2);
  std::int32_t* w = c.data() + at;
  if (tail > 0) std::memmove(w + 2, w, tail * sizeof(std::int32_t));
  w[0] = sc::PUSHNUM;
  w[1] = base_ + static_cast<std::int32_t>(constants_->size() - 1 - const_from_);
  kind_[k] = K_CODE;
  for (std::int32_t j = k + 1; j <= m_.sp; ++j) start_[j] += 2;
}

VariableStamps::~VariableStamps() {
  if (data_ != nullptr) munmap(data_, bytes_);
}

void VariableStamps::allocate(std::size_t n) {
  const std::size_t bytes = std::max<std::size_t>(n, 1) * sizeof(std::int32_t);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  if (data_ != nullptr) munmap(data_, bytes_);
  data_ = static_cast<std::int32_t*>(p);
  bytes_ = bytes;
  written_ = std::make_unique<bool[]>((std::max<std::size_t>(n, 1) + STAMPS_PER_PAGE - 1) / STAMPS_PER_PAGE);
}

void VariableStamps::write_page(std::size_t page) {
  // The page's first stamp keeps its zero; the store is what counts.
  *static_cast<volatile std::int32_t*>(data_ + page * STAMPS_PER_PAGE) = 0;
  written_[page] = true;
}

void RowRunner::note_variable(std::int32_t var) {
  // A short list is searched; a long one stamps its variables (the stamps,
  // one per variable, only in a runner that meets such a row).
  constexpr std::size_t SEARCHED = 32;
  if (row_vars_.size() < SEARCHED) {
    if (std::find(row_vars_.begin(), row_vars_.end(), var) != row_vars_.end()) return;
    row_vars_.push_back(var);
    return;
  }
  if (stamp_.empty()) stamp_.allocate(static_cast<std::size_t>(v_.variables) + 1);
  if (stamped_ != stamp_now_) {
    // The row's list just grew long: its variables so far are stamped.
    stamped_ = stamp_now_;
    for (const std::int32_t v : row_vars_) stamp_[static_cast<std::size_t>(v)] = stamp_now_;
  }
  std::int32_t& s = stamp_[static_cast<std::size_t>(var)];
  if (s == stamp_now_) return;
  s = stamp_now_;
  row_vars_.push_back(var);
}

std::int32_t RowRunner::push_variable(std::int32_t var) {
  if (var < 1 || var > v_.variables) return row_status::CODE;
  if (listed_ != nullptr && (*listed_)(var)) note_variable(var);
  const std::int32_t col = v_.column_of(var);
  if (col < 0) return push_const(v_.value(var));
  if (m_.sp >= VALUE_STACK_SLOTS) return row_status::STACK_FULL;
  if (in_row_) note_variable(var);
  m_.stack[++m_.sp] = Slot{0.0, tag::SCALAR, var, 1};
  if (emitting()) {
    kind_[m_.sp] = K_CODE;
    start_[m_.sp] = static_cast<std::int32_t>(code_->size());
    if (col >= v_.core_columns) {
      // A random variable: the solver library's stochastic parameter.
      code_->push_back(sc::PUSHRNDV);
      code_->push_back(col - v_.core_columns);
      result_->random = true;
    } else {
      code_->push_back(sc::PUSHVAR);
      code_->push_back(col);
    }
  } else {
    kind_[m_.sp] = K_VAR;
    start_[m_.sp] = code_ != nullptr ? static_cast<std::int32_t>(code_->size()) : 0;
  }
  return row_status::OK;
}

// PUSHS attribute set: the subscripts on top name the member.
std::int32_t RowRunner::push_element(std::int32_t attribute, std::int32_t set) {
  const SetView& s = v_.sets[static_cast<std::size_t>(set)];
  const std::int32_t d = std::max(s.dim, 1);
  if (m_.sp < d) internal_stop("VALUE STACK UNDERFLOW");
  std::int32_t tuple[SET_COMPONENT_LIMIT];
  for (std::int32_t k = 0; k < d; ++k) {
    const std::int32_t slot = m_.sp - d + 1 + k;
    if (kind_[slot] == K_TEXT) return row_status::TEXT;
    if (kind_[slot] != K_CONST) {
      result_->unknown = kind_[slot] == K_VAR && m_.stack[slot].ref > 0 ? m_.stack[slot].ref : -1;
      return row_status::UNKNOWN;
    }
    const double x = m_.stack[slot].value;
    tuple[k] = x >= 1.0 && x <= 2147483647.0 && x == std::floor(x) ? static_cast<std::int32_t>(x) : 0;
  }
  m_.sp -= d;
  return push_member_element(attribute, set, v_.member_of(set, tuple));
}

// PUSHSR object in a declaration: the subscripts on top name the row; the
// slot refers to the row's entry in row_refs_.
std::int32_t RowRunner::push_row_reference(std::int32_t object) {
  const std::int32_t d = model_.row_dimension(object);
  if (m_.sp < d) internal_stop("VALUE STACK UNDERFLOW");
  const auto at = static_cast<std::int32_t>(row_refs_.size());
  row_refs_.push_back(object);
  row_refs_.push_back(d);
  for (std::int32_t k = 0; k < d; ++k) {
    const std::int32_t slot = m_.sp - d + 1 + k;
    if (kind_[slot] == K_TEXT) return row_status::TEXT;
    if (kind_[slot] != K_CONST) {
      result_->unknown = kind_[slot] == K_VAR && m_.stack[slot].ref > 0 ? m_.stack[slot].ref : -1;
      return row_status::UNKNOWN;
    }
    row_refs_.push_back(static_cast<std::int32_t>(std::lround(m_.stack[slot].value)));
  }
  m_.sp -= d;
  m_.stack[++m_.sp] = Slot{0.0, tag::ROW, at, 0};
  kind_[m_.sp] = K_CONST;
  start_[m_.sp] = 0;
  return row_status::OK;
}

std::vector<std::int32_t> RowRunner::row_reference(std::int32_t ref) const {
  std::vector<std::int32_t> row;
  if (ref < 0 || static_cast<std::size_t>(ref) + 2 > row_refs_.size()) return row;
  const auto at = static_cast<std::size_t>(ref);
  const auto d = static_cast<std::size_t>(row_refs_[at + 1]);
  row.push_back(row_refs_[at]);
  row.insert(row.end(), row_refs_.begin() + static_cast<std::ptrdiff_t>(at + 2),
             row_refs_.begin() + static_cast<std::ptrdiff_t>(at + 2 + d));
  return row;
}

// The element of attribute at member of set (0 no member, -1 a subscript
// outside the set).
std::int32_t RowRunner::push_member_element(std::int32_t attribute, std::int32_t set, std::int32_t member) {
  (void)set;
  if (member < 0) {
    // A subscript outside the set: the message names the attribute.
    result_->variable = v_.attribute_variable(attribute, 1);
    return row_status::SUBSCRIPT;
  }
  const std::int32_t var = member > 0 ? v_.attribute_variable(attribute, member) : 0;
  return var > 0 ? push_variable(var) : push_const(0.0);
}

std::int32_t RowRunner::push_site_member(const ElementSite& e, std::int32_t member) {
  if (member < 0) {
    result_->variable = e.variable(1);
    return row_status::SUBSCRIPT;
  }
  const std::int32_t var = e.variable(member);
  return var > 0 ? push_variable(var) : push_const(0.0);
}

// The member of an element site from the frame (0 no member, -1 a
// subscript outside its set): that of an open loop when the site is its own.
std::int32_t RowRunner::site_member(const ElementSite& e) const {
  auto open_loop = [&](std::int32_t base, std::int32_t set) -> const Loop* {
    for (std::int32_t i = loop_count_; i-- > 0;)
      if (loops_[i].base == base && loops_[i].set == set) return &loops_[i];
    return nullptr;
  };
  if (e.own_base >= 0)
    if (const Loop* l = open_loop(e.own_base, e.set)) return l->member;
  if (e.of_loop_base >= 0)
    if (const Loop* l = open_loop(e.of_loop_base, e.of_loop_set)) return (l->member - 1) / e.of_stride % e.of_count + 1;
  const SetView& sv = v_.sets[static_cast<std::size_t>(e.set)];
  if (sv.dense && e.factor_count == 0) {
    // Every combination: the member in mixed radix, as member_of finds it.
    std::int64_t m = 0;
    for (std::int32_t k = 0; k < e.dim; ++k) {
      const std::int32_t slot = e.slots[k];
      if (slot > m_.index_count) internal_stop("INDEX FRAME POSITION");
      const std::int32_t x = slot < 0 ? -slot : m_.index[slot];
      const std::int32_t count = sv.primitive ? sv.count : sv.component_count[k];
      if (x < 1 || x > count) return -1;
      m = m * count + (x - 1);
    }
    return m < sv.count ? static_cast<std::int32_t>(m + 1) : 0;
  }
  std::int32_t tuple[SET_COMPONENT_LIMIT];
  for (std::int32_t k = 0; k < e.dim; ++k) {
    const std::int32_t slot = e.slots[k];
    if (slot < 0) {
      tuple[k] = -slot;
      continue;
    }
    if (slot > m_.index_count) internal_stop("INDEX FRAME POSITION");
    const std::int32_t x = m_.index[slot];
    tuple[k] = x >= 1 ? x : 0;
  }
  if (e.factor_count > 0) {
    // A product set: the member from its parents' members (-1 as soon as a
    // component lies outside its set, 0 when a parent has no such member).
    std::int64_t member = 0;
    bool absent = false;
    for (std::int32_t k = 0; k < e.factor_count; ++k) {
      const SiteFactor& f = e.factors[k];
      std::int32_t mk;
      if (f.primitive) {
        mk = tuple[f.first] >= 1 && tuple[f.first] <= f.count ? tuple[f.first] : -1;
      } else if (const Loop* l = f.loop_base >= 0 ? open_loop(f.loop_base, f.set) : nullptr) {
        mk = l->member;
      } else {
        mk = v_.member_of(f.set, tuple + f.first);
      }
      if (mk < 0) return -1;
      absent = absent || mk == 0;
      member = member * f.count + (mk - 1);
    }
    return absent ? 0 : static_cast<std::int32_t>(member + 1);
  }
  return v_.member_of(e.set, tuple);
}

// BEGSUBSCR PUSHX.. ENDSUBSCR PUSHS in one step: the subscripts are frame
// values (integers), the member that of an open loop when the site is its
// own.
std::int32_t RowRunner::push_site(const ElementSite& e) {
  m_.position = e.pushs;
  if (m_.sp + e.dim > VALUE_STACK_SLOTS) return row_status::STACK_FULL;
  return push_site_member(e, site_member(e));
}

// What one element site of a sum kernel's term stands for: a column
// (column >= 0) or a constant value; false when it is neither plainly (no
// member, a subscript outside its set, a random variable): the term then
// runs as code.
bool RowRunner::site_term(const ElementSite& e, std::int32_t& column, double& value) const {
  const std::int32_t member = site_member(e);
  if (member <= 0) return false;
  const std::int32_t var = e.variable(member);
  if (var < 1 || var > v_.variables) return false;
  column = v_.column_of(var);
  if (column >= v_.core_columns) return false;
  if (column < 0) value = v_.value(var);
  return true;
}

// The members of the innermost loop, a sum with this kernel, while each
// term is a coefficient times a column: their words as the code of the term
// and its ADD would write them (a coefficient 1 leaves the column alone, any
// other is a constant before or after it, as written, and a MULTIPLY), the
// sum so far being code on top of the stack.
void RowRunner::run_sum_kernel(const SumKernel& kr) {
  if (kind_[m_.sp] != K_CODE || m_.sp + 2 + SET_COMPONENT_LIMIT > VALUE_STACK_SLOTS) return;
  Loop& l = loops_[loop_count_ - 1];
  RowBuffer<std::int32_t>& code = *code_;
  RowBuffer<double>& constants = *constants_;
  const ElementSite& first = v_.site(kr.site);
  const ElementSite* second = kr.second > 0 ? &v_.site(kr.second) : nullptr;
  std::int32_t* slots = m_.index + l.base + 1;
  bool any = false;
  while (l.next < l.count) {
    const std::int32_t member = l.single > 0 ? l.single : l.list != nullptr ? l.list[l.next] : l.next + 1;
    l.member = member;
    v_.tuple_of(l.set, member, slots);
    std::int32_t column = -1, column2 = -1;
    double value = 0.0, value2 = 0.0;
    if (!site_term(first, column, value)) break;
    // The column and its coefficient, and whether the coefficient comes first.
    std::int32_t col = column;
    double coefficient = 1.0;
    bool before = false;
    if (second != nullptr) {
      if (!site_term(*second, column2, value2)) break;
      if ((column >= 0) == (column2 >= 0)) break;
      col = column >= 0 ? column : column2;
      coefficient = column >= 0 ? value2 : value;
      before = column < 0;
    } else if (kr.number) {
      if (column < 0) break;
      coefficient = kr.value;
      before = kr.number_first;
    } else if (column < 0) {
      break;
    }
    if (coefficient == 1.0) {
      code.push_back(sc::PUSHVAR);
      code.push_back(col);
    } else {
      constants.push_back(coefficient);
      const std::int32_t k = base_ + static_cast<std::int32_t>(constants.size() - 1 - const_from_);
      if (before) {
        code.push_back(sc::PUSHNUM);
        code.push_back(k);
      }
      code.push_back(sc::PUSHVAR);
      code.push_back(col);
      if (!before) {
        code.push_back(sc::PUSHNUM);
        code.push_back(k);
      }
      code.push_back(sc::MULTIPLY);
    }
    code.push_back(sc::PLUS);
    ++l.next;
    any = true;
  }
  if (any) m_.stack[m_.sp] = Slot{0.0, tag::UNRESOLVED, -1, 1};
}

// ------------------------------------------------------------ loops

std::int32_t RowRunner::open_loop(std::int32_t ip) {
  if (loop_count_ >= LOOP_FRAME_LIMIT) return row_status::LOOPS;
  const std::int32_t set = v_.word(ip + 1);
  if (set < 1 || set >= static_cast<std::int32_t>(v_.sets.size())) return row_status::CODE;
  const SetView& s = v_.sets[static_cast<std::size_t>(set)];
  Loop& l = loops_[loop_count_];
  l.set = set;
  l.dim = s.dim;
  l.slots = std::max(s.dim, 1);
  l.base = m_.index_count;
  l.next = 0;
  l.member = 0;
  l.skip_from = l.skip_to = 0;
  l.count = s.count;
  l.list = nullptr;
  l.single = 0;
  l.pending = 0;
  if (m_.index_count + l.slots > INDEX_FRAME_LIMIT) return row_status::FRAME;
  if (const LoopRestriction* r = v_.restriction_of(ip)) {
    l.skip_from = r->skip_from;
    l.skip_to = r->skip_to;
    const double x = r->outer_position > 0 ? m_.index[r->outer_position] : r->constant;
    const std::int32_t value = x >= 1.0 && x <= 2147483647.0 && x == std::floor(x) ? static_cast<std::int32_t>(x) : 0;
    if (r->index == nullptr) {
      l.single = value >= 1 && value <= s.count ? value : 0;
      l.count = l.single > 0 ? 1 : 0;
    } else if (value >= 1 && value < static_cast<std::int32_t>(r->index->start.size())) {
      const std::int32_t a = r->index->start[static_cast<std::size_t>(value - 1)];
      l.list = r->index->members.data() + a;
      l.count = r->index->start[static_cast<std::size_t>(value)] - a;
    } else {
      l.count = 0;
    }
  }
  if (loop_count_ == 0 && !emit_ && piece_ != nullptr) {
    // A range of the defining loop's members.
    if (!piece_started_) {
      piece_started_ = true;
      l.next = std::min(piece_->from, l.count);
      l.count = std::min(piece_->to, l.count);
    } else {
      result_->broken = true;
    }
  }
  if (loop_count_ == 0 && emitting()) {
    if (piece_ != nullptr && ip == piece_->setup && !piece_started_) {
      // The piece's members of the row's sum. A later piece starts from the
      // sum so far as code: what came before it is the first piece's.
      piece_started_ = true;
      l.next = std::min(piece_->from, l.count);
      l.count = std::min(piece_->to, l.count);
      floor_sp_ = m_.sp;
      if (!piece_->first) {
        code_->resize(row_code_from_);
        constants_->resize(const_from_);
        for (std::int32_t k = 1; k <= m_.sp; ++k) start_[k] = static_cast<std::int32_t>(row_code_from_);
        if (m_.sp >= 1) {
          m_.stack[m_.sp] = Slot{0.0, tag::UNRESOLVED, -1, 1};
          kind_[m_.sp] = K_CODE;
        }
      }
    } else if (piece_ == nullptr && split_minimum_ > 0 && v_.sum_loop(ip) && l.count >= split_minimum_) {
      result_->split_setup = ip;
      result_->split_count = l.count;
      return row_status::SPLIT;
    }
  }
  for (std::int32_t k = 1; k <= l.slots; ++k) m_.index[m_.index_count + k] = -2147483640;
  m_.index_count += l.slots;
  ++loop_count_;
  return row_status::OK;
}

bool RowRunner::next_member() {
  Loop& l = loops_[loop_count_ - 1];
  if (l.next >= l.count) return false;
  const std::int32_t member = l.single > 0 ? l.single : l.list != nullptr ? l.list[l.next] : l.next + 1;
  ++l.next;
  l.member = member;
  std::int32_t* slots = m_.index + l.base + 1;
  v_.tuple_of(l.set, member, slots);
  return true;
}

std::int32_t RowRunner::close_loop(std::int32_t ip) {
  if (loop_count_ <= 0) return row_status::CODE;
  Loop& l = loops_[loop_count_ - 1];
  const std::int32_t pending = l.pending;
  const bool reduces = ip >= 4 && (v_.word(ip - 3) == op::MAX || v_.word(ip - 3) == op::MIN) &&
                       v_.word(ip - 2) == op::GOTO && v_.word(ip - 4) != op::NOP_RPAREN;
  m_.index_count = l.base;
  --loop_count_;
  if (emitting() && reduces) {
    if (pending == 0) return row_status::EMPTY_MAX;
    if (pending > 1 || pending < -1) return reduce(pending > 0 ? sc::MAX : sc::MIN, pending > 0 ? pending : -pending);
  }
  return row_status::OK;
}

// ------------------------------------------------------------ operators

// An operator in evaluation mode, or one whose operands are all constants:
// the executor's own function computes it.
std::int32_t RowRunner::apply(std::int32_t opcode, std::int32_t w1) {
  const std::int32_t before = m_.sp;
  // A value not known yet (a variable met in evaluation mode) stays unknown;
  // it carries the first unknown variable among its operands.
  const int arity = function_arity(opcode, w1);
  bool unknown = false;
  std::int32_t carried = -1;
  for (std::int32_t k = std::max(1, before - std::max(arity, 0) + 1); k <= before; ++k)
    if (kind_[k] == K_VAR) {
      if (!unknown) carried = m_.stack[k].ref;
      unknown = true;
    }
  if (unknown && arity >= 1 && arity <= before) {
    // Nothing to compute: an unknown operand makes the result unknown.
    const std::int32_t first = before - arity + 1;
    const std::int32_t at = start_[first];
    m_.sp = first;
    m_.stack[first] = Slot{0.0, tag::UNRESOLVED, carried, 1};
    kind_[first] = K_VAR;
    start_[first] = at;
    return row_status::OK;
  }
  std::int32_t st = run_status::OK;
  if (!apply_function(m_, model_, opcode, w1, st)) return row_status::CODE;
  if (st != run_status::OK) {
    if (st == run_status::WRONG_KIND) return row_status::TEXT;
    if (st == run_status::TOO_MANY_TEXTS || st == run_status::NO_TEXT_MEMORY) return row_status::MEMORY;
    if (st == run_status::STACK_OVERFLOW) return row_status::STACK_FULL;
    return row_status::DOMAIN;
  }
  const std::int32_t n = before - m_.sp + 1;  // operands consumed
  const std::int32_t first = m_.sp;
  const std::int32_t at = n >= 1 && first >= 1 ? start_[first]
                                               : (code_ != nullptr ? static_cast<std::int32_t>(code_->size()) : 0);
  const Slot& r = m_.stack[m_.sp];
  kind_[m_.sp] = unknown ? K_VAR : r.tag == tag::TEXT ? K_TEXT : K_CONST;
  if (r.tag != tag::TEXT && r.tag != tag::NUMBER) m_.stack[m_.sp].tag = tag::NUMBER;
  start_[m_.sp] = at;
  return row_status::OK;
}

// Reduces the top n operands with MAX or MIN (emit mode).
std::int32_t RowRunner::reduce(std::int32_t code, std::int32_t n) {
  bool constant = true;
  for (std::int32_t k = m_.sp - n + 1; k <= m_.sp; ++k) constant = constant && kind_[k] == K_CONST;
  const std::int32_t first = m_.sp - n + 1;
  if (constant) {
    double x = m_.stack[first].value;
    for (std::int32_t k = first + 1; k <= m_.sp; ++k)
      x = code == sc::MAX ? std::max(x, m_.stack[k].value) : std::min(x, m_.stack[k].value);
    const std::int32_t at = start_[first];
    m_.sp = first - 1;
    push_const(x);
    start_[m_.sp] = at;
    return row_status::OK;
  }
  for (std::int32_t k = first; k <= m_.sp; ++k) {
    if (kind_[k] == K_TEXT) return row_status::TEXT;
    if (kind_[k] == K_CONST) materialize(k);
  }
  code_->push_back(code);
  code_->push_back(n);
  const std::int32_t at = start_[first];
  m_.sp = first;
  m_.stack[first] = Slot{0.0, tag::UNRESOLVED, -1, 1};
  kind_[first] = K_CODE;
  start_[first] = at;
  return row_status::OK;
}

// An operator in emit mode with n operands on top.
std::int32_t RowRunner::emit_op(std::int32_t opcode, std::int32_t w1, std::int32_t n) {
  if (m_.sp < n) internal_stop("VALUE STACK UNDERFLOW");
  const std::int32_t first = m_.sp - n + 1;
  bool constant = true;
  for (std::int32_t k = first; k <= m_.sp; ++k) constant = constant && (kind_[k] == K_CONST || kind_[k] == K_TEXT);
  if (constant) return apply(opcode, w1);
  // Identities of sums and products: 0 + e, e + 0, e - 0, 1 * e, e * 1.
  if (n == 2) {
    const std::int32_t a = first, b = m_.sp;
    const auto is = [&](std::int32_t k, double x) { return kind_[k] == K_CONST && m_.stack[k].value == x; };
    const bool keep_b = (opcode == op::ADD && is(a, 0.0)) || (opcode == op::MUL && is(a, 1.0));
    const bool keep_a = ((opcode == op::ADD || opcode == op::SUB) && is(b, 0.0)) || (opcode == op::MUL && is(b, 1.0));
    if (keep_b) {
      m_.stack[a] = m_.stack[b];
      kind_[a] = kind_[b];
      start_[a] = start_[b];
      --m_.sp;
      return row_status::OK;
    }
    if (keep_a) {
      --m_.sp;
      return row_status::OK;
    }
  }
  // @IF with a constant condition keeps one branch.
  if (opcode == op::IF && kind_[first] == K_CONST) {
    const std::int32_t c = first, a = first + 1, b = first + 2;
    if (below_piece(a)) result_->broken = true;
    const bool take_a = m_.stack[c].value != 0.0;
    RowBuffer<std::int32_t>& code = *code_;
    const std::size_t a0 = static_cast<std::size_t>(start_[a]), b0 = static_cast<std::size_t>(start_[b]);
    Slot keep;
    Kind keep_kind;
    if (take_a) {
      if (kind_[b] == K_CODE) dirty_ = true;
      code.resize(b0);
      keep = m_.stack[a];
      keep_kind = kind_[a];
    } else {
      if (kind_[a] == K_CODE) dirty_ = true;
      code.erase(a0, b0);
      keep = m_.stack[b];
      keep_kind = kind_[b];
    }
    m_.sp = c;
    m_.stack[c] = keep;
    kind_[c] = keep_kind;
    start_[c] = static_cast<std::int32_t>(a0);
    return row_status::OK;
  }
  const std::int32_t code = scalar_code(opcode);
  if (code == 0) return row_status::CODE;
  for (std::int32_t k = first; k <= m_.sp; ++k) {
    if (kind_[k] == K_TEXT) return row_status::TEXT;
    if (kind_[k] == K_CONST) materialize(k);
  }
  code_->push_back(code);
  if (counted(opcode)) code_->push_back(w1);
  if (opcode == op::POW_FN) {
    code_->push_back(sc::MARKER);
    code_->push_back(sc::POWER_FN);
  }
  const std::int32_t at = start_[first];
  m_.sp = first;
  m_.stack[first] = Slot{0.0, tag::UNRESOLVED, -1, 1};
  kind_[first] = K_CODE;
  start_[first] = at;
  return row_status::OK;
}

std::int32_t compact_code_constants(std::int32_t* code, std::size_t words, double* constants, std::size_t count,
                                    std::int32_t base) {
  std::vector<std::int32_t> renumber(count, -1);
  std::vector<double> kept;
  for (std::size_t p = 0; p < words; ++p) {
    const std::int32_t w = code[p];
    if (p + 1 >= words) break;
    if (w == sc::PUSHNUM) {
      const auto k = static_cast<std::size_t>(code[p + 1] - base);
      if (renumber[k] < 0) {
        renumber[k] = static_cast<std::int32_t>(kept.size());
        kept.push_back(constants[k]);
      }
      code[p + 1] = base + renumber[k];
      ++p;
    } else if (w == sc::PUSHVAR || w == sc::PUSHRNDV || w == sc::MARKER || w == sc::MAX || w == sc::MIN ||
               w == sc::USER || w == sc::MULTINV) {
      ++p;
    }
  }
  std::copy(kept.begin(), kept.end(), constants);
  return static_cast<std::int32_t>(kept.size());
}

// Keeps only the constants that the row's code still refers to.
void RowRunner::compact_constants(std::size_t code_from, std::size_t const_from) {
  RowBuffer<std::int32_t>& code = *code_;
  RowBuffer<double>& consts = *constants_;
  const std::int32_t kept = compact_code_constants(code.data() + code_from, code.size() - code_from,
                                                   consts.data() + const_from, consts.size() - const_from, base_);
  consts.resize(const_from + static_cast<std::size_t>(kept));
}

// ------------------------------------------------------------ the run

// The start of a statement while defining: a row runs its body to learn its
// variables (or, when it fixes nothing, is handed on at once and ip moves
// past it); a declaration statement notes the stack below its arguments.
std::int32_t RowRunner::begin_statement(std::int32_t& ip, std::int32_t& statement_sp) {
  if (piece_ != nullptr && loop_count_ == 0) result_->broken = true;
  const std::int32_t end = v_.endrow_of(ip);
  if (end <= 0) return row_status::CODE;
  const std::int32_t type = v_.word(end + 1);
  if (type >= row_type::MINIMIZE && type <= row_type::MAXIMIZE) {
    if (skip_plain_ && type != row_type::EQUAL && v_.plain_row(ip)) {
      // A row that fixes nothing, whose body cannot stop on a value
      // not known yet: defined without its variables.
      ++result_->skipped;
      if (const std::int32_t line = v_.row_line(ip); line > 0) result_->line = m_.line = line;
      const std::int32_t st = (*row_sink_)(ip, type, m_.index + 1, m_.index_count, nullptr, 0);
      ip = end + 1;
      return st;
    }
    // The row's body runs to learn its variables.
    in_row_ = true;
    row_begrow_ = ip;
    row_sp_ = m_.sp;
    row_loops_ = loop_count_;
    row_frame_count_ = m_.index_count;
    row_vars_.clear();
    ++stamp_now_;
    return row_status::OK;
  }
  // A declaration statement (variable domains, stochastic data).
  statement_sp = m_.sp;
  in_declaration_ = true;
  row_refs_.clear();
  ++depth_;
  return row_status::OK;
}

// The text operand at ip (w1 characters) as a text slot; ip moves past it.
std::int32_t RowRunner::push_text(std::int32_t& ip, std::int32_t length) {
  const auto* chars = reinterpret_cast<const char*>(v_.words_at(ip + 2));
  std::int32_t block = 0;
  if (m_.sp >= VALUE_STACK_SLOTS) return row_status::STACK_FULL;
  if (m_.new_text(std::string_view(chars, static_cast<std::size_t>(std::max(length, 0))), block) != run_status::OK)
    return row_status::MEMORY;
  // Making the text may have moved blocks (on the engine's thread).
  v_.refresh_if_moved();
  m_.stack[++m_.sp] = Slot{static_cast<double>(length), tag::TEXT, block, 0};
  kind_[m_.sp] = K_TEXT;
  start_[m_.sp] = code_ != nullptr ? static_cast<std::int32_t>(code_->size()) : 0;
  ip += text_operand_words(length);
  return row_status::OK;
}

// The conditional jump: pops the condition and jumps by offset when it is
// 0 or NaN; a condition not known yet (a variable's) stops the run.
std::int32_t RowRunner::branch_unless(std::int32_t& ip, std::int32_t offset) {
  if (m_.sp < 1) internal_stop("VALUE STACK UNDERFLOW");
  const Kind c = kind_[m_.sp];
  const double x = m_.stack[m_.sp].value;
  --m_.sp;
  if (c == K_TEXT) return row_status::TEXT;
  if (c != K_CONST) {
    result_->unknown = c == K_VAR && m_.stack[m_.sp + 1].ref > 0 ? m_.stack[m_.sp + 1].ref : -1;
    return row_status::UNKNOWN;
  }
  if (x == 0.0 || x != x) ip = ip + offset - 1;
  return row_status::OK;
}

// The end of a statement while defining: a row's end hands the row on; a
// declaration's end drops its arguments.
std::int32_t RowRunner::end_statement(std::int32_t type, std::int32_t statement_sp) {
  if (in_row_) return end_row(type);
  m_.sp = statement_sp;
  m_.release_texts();
  in_declaration_ = false;
  --depth_;
  return row_status::OK;
}

// The end of an expression's run: its one value, a constant or code.
std::int32_t RowRunner::end_expression() {
  if (m_.sp != 1) return m_.sp < 1 ? row_status::CODE : row_status::STACK_FULL;
  if (kind_[1] == K_TEXT) return row_status::TEXT;
  if (kind_[1] == K_VAR) return row_status::CODE;
  if (kind_[1] == K_CONST) materialize(1);
  return row_status::OK;
}

// Infinity as a constant; while emitting code nothing is pushed, and a
// negation right after it is skipped too.
std::int32_t RowRunner::push_infinity(std::int32_t& ip, std::int32_t last) {
  if (emitting()) {
    if (ip < last && v_.word(ip + 1) == op::NEGATE) ++ip;
    return row_status::OK;
  }
  return push_const(v_.env.constants.infinity > 0.0 ? v_.env.constants.infinity : ENGINE_INFINITY);
}

// The loop's next member (after the loop's sum kernel, where it has one);
// past the last member ip jumps by offset to the loop's end. True when the
// run stops here: a piece before the last ends with its members.
bool RowRunner::step_loop(std::int32_t& ip, std::int32_t offset) {
  if (kernels_ && emitting() && loop_count_ > 0)
    if (const SumKernel* kr = v_.sum_kernel(ip - 1)) run_sum_kernel(*kr);
  if (next_member()) return false;
  if (piece_started_ && loop_count_ == 1 && !piece_->last) {
    result_->ends_in_code = m_.sp == floor_sp_ && kind_[floor_sp_] == K_CODE;
    return true;
  }
  ip = ip + offset - 1;
  return false;
}

// @MAX and @MIN: inside a loop of emitted code the operands gather and are
// reduced 128 at a time; elsewhere applied or emitted as a pair.
std::int32_t RowRunner::max_min(std::int32_t opc, std::int32_t w1) {
  if (emitting() && loop_count_ > 0) {
    Loop& l = loops_[loop_count_ - 1];
    l.pending += opc == op::MAX ? 1 : -1;
    if (l.pending >= 128 || l.pending <= -128) {
      const std::int32_t st = reduce(opc == op::MAX ? sc::MAX : sc::MIN, 128);
      l.pending = opc == op::MAX ? 1 : -1;
      return st;
    }
    return row_status::OK;
  }
  return emitting() ? emit_op(opc, w1, 2) : apply(opc, w1);
}

// @WARN: the text and the condition; a condition not known yet waits for the
// variables the analysis fixes.
std::int32_t RowRunner::declare_warning(std::int32_t statement_sp) {
  if (m_.sp <= statement_sp) internal_stop("VALUE STACK UNDERFLOW");
  if (kind_[m_.sp] != K_CONST) {
    result_->unknown = kind_[m_.sp] == K_VAR && m_.stack[m_.sp].ref > 0 ? m_.stack[m_.sp].ref : -1;
    result_->warning = true;
    return row_status::UNKNOWN;
  }
  if (piece_ != nullptr && loop_count_ == 0) result_->broken = true;
  return (*declaration_sink_)(op::WARN, m_, m_.sp - statement_sp);
}

// The operators without a case of their own in the run: a row or a whole
// attribute as an argument of a declaration, the stochastic declarations,
// and the functions and operators, applied or emitted. ip moves past the
// operand when the operator has one.
std::int32_t RowRunner::other_operator(std::int32_t opc, std::int32_t w1, bool has_operand, bool defining,
                                       std::int32_t statement_sp, std::int32_t& ip) {
  if (defining && in_declaration_ && opc == op::PUSHSR) {
    ++ip;
    return push_row_reference(w1);
  }
  if (defining && in_declaration_ && opc == op::PSHATREF) {
    ++ip;
    if (m_.sp >= VALUE_STACK_SLOTS) return row_status::STACK_FULL;
    m_.stack[++m_.sp] = Slot{0.0, tag::ATTRIBUTE, w1, 0};
    kind_[m_.sp] = K_CONST;
    start_[m_.sp] = 0;
    return row_status::OK;
  }
  if (is_stochastic_declaration(opc)) {
    if (!defining) return row_status::CODE;
    if (piece_ != nullptr && loop_count_ == 0) result_->broken = true;
    if (has_operand) ++ip;
    return (*declaration_sink_)(opc, m_, m_.sp - statement_sp);
  }
  if (opc <= op::ENDROW) {
    // Every declaration of a model section has its case in the run.
    if (defining) internal_stop("DECLARATION WITHOUT A BODY IN THE GENERATOR");
    return row_status::CODE;
  }
  const int n = function_arity(opc, w1);
  if (n < 0) return row_status::CODE;
  if (m_.sp < n) internal_stop("VALUE STACK UNDERFLOW");
  const std::int32_t st = emitting() ? emit_op(opc, w1, n) : apply(opc, w1);
  if (has_operand) ++ip;
  return st;
}

std::int32_t RowRunner::run(std::int32_t ip, std::int32_t last, bool defining) {
  const std::int32_t k = v_.words_per_double;
  std::int32_t statement_sp = 0;
  for (; ip <= last; ++ip) {
    const std::int32_t opc = v_.word(ip);
    if (opc == sc::MARKER) {
      ++ip;
      continue;
    }
    if (!is_opcode(opc)) return row_status::CODE;
    m_.position = ip;
    const Operands layout = LAYOUT_OF[static_cast<std::size_t>(opc - FIRST_OPCODE)];
    const std::int32_t w1 = layout != Operands::None && layout != Operands::NoInstruction &&
                                    layout != Operands::Double && ip < last
                                ? v_.word(ip + 1)
                                : 0;
    std::int32_t st = row_status::OK;
    switch (opc) {
      case op::BEGROW:
        if (defining) st = begin_statement(ip, statement_sp);
        break;
      case op::ENDROW:
        ++ip;
        if (!defining) return end_expression();
        st = end_statement(w1, statement_sp);
        break;
      case op::LINEMARK:
        result_->line = w1;
        m_.line = w1;
        ++ip;
        break;
      case op::ROWNAME:
      case op::NOP_RPAREN:
        if (opc == op::NOP_RPAREN && emitting() && w1 == op::MAX) {
          code_->push_back(sc::MARKER);
          code_->push_back(sc::MAX_CLOSE);
        }
        ++ip;
        break;
      case op::BEGFOR:
      case op::ENDFOR:
      case op::NOP: break;
      case op::BEGSUBSCR:
        if (const ElementSite* e = v_.element_at(ip)) {
          st = push_site(*e);
          ip = e->end;
          break;
        }
        ++depth_;
        break;
      case op::BEGCND:
        // The condition of a loop restricted to the members that meet it.
        if (loop_count_ > 0 && loops_[loop_count_ - 1].skip_from == ip) {
          ip = loops_[loop_count_ - 1].skip_to;
          break;
        }
        ++depth_;
        break;
      case op::STOPGEN: ++depth_; break;
      case op::BEGINGEN:
      case op::ENDCND:
      case op::ENDSUBSCR: --depth_; break;
      case op::CONVEXROW:
      case op::QCONVEXROW: result_->convexity = 1; break;
      case op::CONCAVEROW: result_->convexity = 2; break;
      case op::PUSHN:
        st = push_const(INTS_TO_DOUBLE(v_.words_at(ip + 1), k));
        ip += k;
        break;
      case op::PUSHV:
        ++ip;
        st = push_variable(w1);
        break;
      case op::PUSHS:
        st = push_element(w1, v_.word(ip + 2));
        ip += 2;
        break;
      case op::PUSHX:
        ++ip;
        if (w1 < 1 || w1 > m_.index_count) internal_stop("INDEX FRAME POSITION");
        st = push_const(m_.index[w1]);
        break;
      case op::PUSHZ:
        ++ip;
        if (w1 != 1) internal_stop("MULTIPLE 0 PUSH");
        st = push_const(0.0);
        break;
      case op::PUSH_STR: st = push_text(ip, w1); break;
      case op::PUSH_INF: st = push_infinity(ip, last); break;
      case op::PI: st = push_const(PI_VALUE); break;
      case op::SETUP:
        ++ip;
        st = open_loop(ip - 1);
        break;
      case op::GETNEXT:
        ++ip;
        if (step_loop(ip, w1)) return row_status::OK;  // the piece is done
        break;
      case op::GOTO:
        ++ip;
        ip = ip + w1 - 1;
        break;
      case op::IFGOTO:
        ++ip;
        st = branch_unless(ip, w1);
        break;
      case op::POPSET: st = close_loop(ip); break;
      case op::MAX:
      case op::MIN: st = max_min(opc, w1); break;
      case op::PUSHSETN:
      case op::IN:
      case op::INDEX:
      case op::SIZE:
      case op::DUPETOS:
        st = apply(opc, w1);
        if (layout != Operands::None) ++ip;
        break;
      case op::BIN:
      case op::GIN:
      case op::FREE:
      case op::BND:
      case op::SEMIC:
      case op::SLBND:
      case op::SUBND:
      case op::SOS1:
      case op::SOS2:
      case op::SOS3:
      case op::CARD:
      case op::PRIORITY:
      case op::BLOCKROW:
        if (!defining) return row_status::CODE;
        if (piece_ != nullptr && loop_count_ == 0) result_->broken = true;
        st = (*declaration_sink_)(opc, m_, m_.sp - statement_sp);
        break;
      case op::WARN:
        if (!defining) return row_status::CODE;
        st = declare_warning(statement_sp);
        break;
      default: st = other_operator(opc, w1, layout != Operands::None, defining, statement_sp, ip); break;
    }
    if (st != row_status::OK) return st;
  }
  return row_status::OK;
}

// A row's run starts from an empty stack with the frame and no loop open.
void RowRunner::start_row(const std::int32_t* frame, std::int32_t frame_len, bool emit, RowBuffer<std::int32_t>* code,
                          RowBuffer<double>* constants) {
  m_.sp = 0;
  m_.index_count = frame_len;
  std::copy(frame, frame + frame_len, m_.index + 1);
  loop_count_ = 0;
  depth_ = 0;
  emit_ = emit;
  code_ = code;
  constants_ = constants;
}

std::int32_t RowRunner::scalarize(std::int32_t begrow, const std::int32_t* frame, std::int32_t frame_len,
                                  RowBuffer<std::int32_t>& code, RowBuffer<double>& constants, std::int32_t base,
                                  RowResult& result, std::int32_t split_minimum, const SumPiece* piece) {
  result = RowResult{};
  if (frame_len > INDEX_FRAME_LIMIT) return row_status::FRAME;
  start_row(frame, frame_len, true, &code, &constants);
  dirty_ = false;
  const_from_ = constants.size();
  base_ = base;
  result_ = &result;
  split_minimum_ = split_minimum;
  piece_ = piece;
  piece_started_ = false;
  floor_sp_ = 0;
  const std::size_t code_from = code.size();
  row_code_from_ = code_from;
  code.push_back(sc::MARKER);
  code.push_back(sc::ROW_OPEN);
  std::int32_t st = row_status::OK;
  try {
    st = run(begrow + 1, v_.code_words(), false);
  } catch (...) {
    m_.release_texts();
    throw;
  }
  m_.release_texts();
  result.position = m_.position;
  result.dirty = dirty_;
  if (st == row_status::OK && dirty_ && piece == nullptr) compact_constants(code_from, const_from_);
  piece_ = nullptr;
  split_minimum_ = 0;
  return st;
}

void RowRunner::row_variables(std::int32_t begrow, const std::int32_t* frame, std::int32_t frame_len,
                              const std::function<bool(std::int32_t)>& listed, std::vector<std::int32_t>& vars) {
  vars.clear();
  const std::int32_t end = v_.endrow_of(begrow);
  if (end <= 0 || frame_len > INDEX_FRAME_LIMIT) return;
  RowResult result;
  start_row(frame, frame_len, false, nullptr, nullptr);
  result_ = &result;
  in_row_ = false;
  listed_ = &listed;
  row_vars_.clear();
  ++stamp_now_;
  try {
    run(begrow + 1, end - 1, false);
  } catch (...) {
    listed_ = nullptr;
    m_.release_texts();
    throw;
  }
  listed_ = nullptr;
  m_.release_texts();
  vars.swap(row_vars_);
  row_vars_.clear();
}

void RowRunner::frame_sets(std::int32_t* sets) const {
  for (std::int32_t i = 0; i < loop_count_; ++i) {
    const Loop& l = loops_[i];
    const SetView& s = v_.sets[static_cast<std::size_t>(l.set)];
    for (std::int32_t c = 0; c < l.slots; ++c) sets[l.base + c] = s.component_set[c];
  }
}

// The end of a row statement's body while defining: the row goes to the sink.
std::int32_t RowRunner::end_row(std::int32_t type) {
  in_row_ = false;
  const std::int32_t st = (*row_sink_)(row_begrow_, type, m_.index + 1, m_.index_count, row_vars_.data(),
                                       static_cast<std::int32_t>(row_vars_.size()));
  m_.sp = row_sp_;
  m_.release_texts();
  return st;
}

std::int32_t RowRunner::define(std::int32_t first, std::int32_t last, const RowSink& row,
                               const DeclarationSink& declaration, RowResult& result, const SumPiece* range) {
  result = RowResult{};
  piece_ = range;
  piece_started_ = false;
  m_.sp = 0;
  m_.index_count = 0;
  loop_count_ = 0;
  depth_ = 1;
  emit_ = false;
  code_ = nullptr;
  constants_ = nullptr;
  result_ = &result;
  row_sink_ = &row;
  declaration_sink_ = &declaration;
  in_row_ = false;
  std::int32_t st = row_status::OK;
  try {
    st = run(first, last, true);
  } catch (...) {
    in_row_ = false;
    m_.release_texts();
    throw;
  }
  // A failure inside a row's body: the row is defined as far as it got, so
  // that the failure's message can name it.
  if (st != row_status::OK && in_row_ && st != row_status::UNKNOWN) {
    const std::int32_t type = v_.row_type_of(row_begrow_);
    loop_count_ = row_loops_;
    m_.index_count = row_frame_count_;
    end_row(type);
    result.in_row = true;
  }
  in_row_ = false;
  m_.release_texts();
  result.position = m_.position;
  piece_ = nullptr;
  return st;
}

}  // namespace tv
