// The library's own model store: environments, models, the instruction
// program of a model and the analysis of its rows.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "pelka.h"
#include "store/diagnosis.h"
#include "store/mip_state.h"
#include "store/solution.h"

namespace pelka {

inline constexpr double PX_INFINITY = 1e30;  // bounds at or beyond are infinite

// Copies v into a caller's array, when one is given.
template <class T>
void put(T* out, const std::vector<T>& v) {
  if (out != nullptr) std::copy(v.begin(), v.end(), out);
}

// One parameter value; the kind is fixed by the parameter table.
struct ParamValue {
  bool is_int = true;
  bool given = false;  // set by a caller (or a parameter file), not the default
  int i = 0;
  double d = 0.0;
};
using ParamMap = std::map<int, ParamValue>;

// The per-row and per-term records are packed to 4-byte alignment (their
// doubles and 64-bit positions may lie unaligned): a model of short rows
// holds millions of them.
#pragma pack(push, 4)
// A span of an arena: begin and count (a row's terms fit in 32 bits); the
// begin's type is as wide as the arena can grow.
template <typename Begin>
struct ArenaSpan {
  Begin begin = 0;
  std::int32_t count = 0;
  ArenaSpan() = default;
  ArenaSpan(std::int64_t b, std::int64_t c) : begin(static_cast<Begin>(b)), count(static_cast<std::int32_t>(c)) {}
};
using Span = ArenaSpan<std::int64_t>;
// A row's span of the linear terms, an arena that stays below 2^32
// entries (Analysis::fits).
using TermSpan = ArenaSpan<std::uint32_t>;
// A span of an arena that stays below 2^31 entries (the quadratic terms,
// the nonlinear variables: Analysis::fits).
using SmallSpan = ArenaSpan<std::int32_t>;
#pragma pack(pop)
static_assert(sizeof(Span) == 12);
static_assert(sizeof(SmallSpan) == 8);
static_assert(sizeof(TermSpan) == 8);

// Side data of a model that the solvers of other model classes use.
struct SideData {
  std::vector<std::int32_t> set_type, set_card, set_start, set_members;  // SOS and cardinality sets
  std::vector<std::int32_t> semicont_var;
  std::vector<double> semicont_lower, semicont_upper;
  std::vector<std::int32_t> priority;
  std::int32_t n_blocks = 1;
  std::vector<std::int32_t> row_block, col_block;
  std::int32_t block_type = 0;
};

// An allocator for tables whose entries are mostly zero bytes (the code
// spans of linear rows, the constraint properties): a new element whose
// memory holds zeros already is left as it is, so that the pages of a large
// table that the system hands out zeroed are not touched by the zeros
// written into them. T is a type whose value-initialised object is all zero
// bytes.
template <class T>
struct ZeroPageAllocator {
  static_assert(std::is_trivially_copyable_v<T>);
  using value_type = T;
  ZeroPageAllocator() = default;
  template <class U>
  ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept {}
  // A large table has pages of its own, fresh from the system (the heap
  // writes its zeros over memory it takes again); a small one comes zeroed
  // from operator new, as the library's other tables do.
  static constexpr std::size_t OWN_PAGES_BYTES = std::size_t{1} << 20;
  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    if (n * sizeof(T) >= OWN_PAGES_BYTES) {
      void* p = mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
    void* p = ::operator new(n * sizeof(T));
    std::memset(p, 0, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) >= OWN_PAGES_BYTES) munmap(p, n * sizeof(T));
    else ::operator delete(p);
  }
  // An entry of storage just allocated, which holds zeros already
  // (resize_fresh): not even read.
  struct Untouched {
    operator T() const noexcept { return T(); }
  };
  template <class U>
  void construct(U*, Untouched) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    // Reading a page the system handed out zeroed does not populate it.
    static constexpr unsigned char zeros[sizeof(U)] = {};
    if (std::memcmp(p, zeros, sizeof(U)) != 0) ::new (static_cast<void*>(p)) U();
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T, class U>
bool operator==(const ZeroPageAllocator<T>&, const ZeroPageAllocator<U>&) {
  return true;
}

// The n elements of a table in storage just allocated, as a range of
// Untouched (resize_fresh).
template <class T>
struct FreshEntries {
  using iterator_category = std::forward_iterator_tag;
  using value_type = typename ZeroPageAllocator<T>::Untouched;
  using difference_type = std::ptrdiff_t;
  using pointer = const value_type*;
  using reference = value_type;
  std::size_t at;
  value_type operator*() const { return {}; }
  FreshEntries& operator++() {
    ++at;
    return *this;
  }
  bool operator==(const FreshEntries& o) const { return at == o.at; }
};

// v = n value-initialised elements in storage of its own, new from the
// allocator (zeros): not one of its pages is touched, not even read (a
// large table's pages were each read once, on one thread), nor is there
// work for each element.
template <class T>
void resize_fresh(std::vector<T, ZeroPageAllocator<T>>& v, std::size_t n) {
  std::vector<T, ZeroPageAllocator<T>>().swap(v);
  v.assign(FreshEntries<T>{0}, FreshEntries<T>{n});
}

// A table with an entry per row or per variable, which a load fills.
template <class T>
using LoadTable = std::vector<T, ZeroPageAllocator<T>>;

// One row (an objective or a constraint) of the instruction program. A row
// whose code is not kept has length 0 (a linear row: its analysis is all
// there is of it, and row_code.h writes its code out when it is asked for).
#pragma pack(push, 4)
struct RowCode {
  std::int64_t start = 0;
  std::int32_t length = 0;
};
#pragma pack(pop)
static_assert(sizeof(RowCode) == 12);

inline bool keeps_code(const RowCode& r) { return r.length > 0; }

// The code spans of a program's rows: most rows keep no code.
using RowCodes = std::vector<RowCode, ZeroPageAllocator<RowCode>>;

// The model as instruction code: what PXloadNLPCode and the row-wise family
// hand over, and what the file readers build. Only the rows that need it
// keep their code (quadratic and nonlinear rows, rows of random values);
// `numbers` holds the constants that this code refers to.
struct Program {
  std::int32_t n_vars = 0;
  std::vector<double> numbers;
  std::vector<std::int32_t> code;
  RowCodes objectives;
  std::vector<std::int32_t> obj_sense;
  RowCodes rows;
  // The tables of a row or a variable each: a large one is loaded on the
  // load's threads, into its own pages (ZeroPageAllocator).
  LoadTable<char> row_type;              // 'G', 'L', 'E', 'N'
  std::vector<double> row_range;         // empty, or per row an MPS range (0: none)
  LoadTable<std::int32_t> row_property;  // mostly 0
  LoadTable<char> var_type;              // 'C', 'I', 'B'
  LoadTable<double> lower, upper;
  LoadTable<double> start_point;  // empty: none given; mostly zeros
};

// The linear terms are most of a loaded model.
#pragma pack(push, 4)
struct LinearTerm {
  std::int32_t var;
  double coef;
};
#pragma pack(pop)
static_assert(sizeof(LinearTerm) == 12);

// An allocator that leaves the new elements of a resize uninitialised, for
// arenas that are sized first and then filled: their memory is written
// once, by the rows that own it.
template <class T>
struct UninitAllocator : std::allocator<T> {
  using std::allocator<T>::allocator;
  UninitAllocator() = default;
  template <class U>
  UninitAllocator(const UninitAllocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = UninitAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T, class U>
bool operator==(const UninitAllocator<T>&, const UninitAllocator<U>&) {
  return true;
}

using TermArena = std::vector<LinearTerm, UninitAllocator<LinearTerm>>;

struct QuadTerm {
  std::int32_t var1, var2;  // var1 <= var2
  double coef;              // coefficient of var1 * var2 in the row
};

enum class RowKind : std::uint8_t { linear, quadratic, nonlinear };

// What the recognition found in one row: f(x) = constant + linear part
// + quadratic part (+ a nonlinear part in the variables of its `nl` span).
// A row that is semidefinite-matrix blocks alone is nonlinear with
// `semidefinite` set: its `nl` span holds the blocks' variables. The
// quadratic and nonlinear spans of the few rows that have them lie in a
// table of their own (Analysis::quad_of, nl_of, set_spans): a linear row
// takes 24 bytes.
#pragma pack(push, 4)
struct RowForm {
  RowKind kind = RowKind::linear;
  bool semidefinite = false;
  std::int32_t extra = 0;  // 0: no quadratic terms, no nonlinear variables; else 1 + its entry of Analysis::extra
  double constant = 0.0;
  TermSpan lin;  // into Analysis::lin, sorted by variable, no duplicates, no zeros
};
#pragma pack(pop)
static_assert(sizeof(RowForm) == 24);

// The spans of a row with quadratic terms or nonlinear variables.
struct RowExtra {
  SmallSpan quad;  // into Analysis::quad
  SmallSpan nl;    // into Analysis::nl, sorted, no duplicates
};

// The forms of a model's rows: a fresh form is all zero bytes, so that a
// large table takes its pages as its rows are written.
using RowForms = std::vector<RowForm, ZeroPageAllocator<RowForm>>;

struct Analysis {
  RowForms obj;   // one per objective
  RowForms con;   // one per constraint
  TermArena lin;  // a row's terms; unused slots may lie between rows
  std::vector<QuadTerm> quad;
  std::vector<std::int32_t> nl;
  std::vector<RowExtra> extra;  // the spans of the rows with quadratic or nonlinear parts
  // Counts the engine reads.
  std::int64_t con_nonz = 0;      // linear nonzeros of the constraints
  std::int64_t qc_nonz = 0;       // quadratic terms, objective included
  std::int64_t nlp_con_nonz = 0;  // nonlinear nonzeros of the constraints
  std::int64_t nlp_obj_nonz = 0;  // nonlinear nonzeros of the objective
  std::int32_t nlp_cons = 0;      // nonlinear constraints (semidefinite rows not among them)
  std::int32_t sdp_rows = 0;      // constraints of semidefinite blocks
  std::int64_t sdp_nonz = 0;      // their variables
  bool any_nonlinear = false;     // a nonlinear row, semidefinite rows included
  // The rows' spans reach linear terms below 2^32 and quadratic terms and
  // nonlinear variables below 2^31 only (a load that holds more fails).
  bool fits() const {
    constexpr std::size_t LIMIT = std::size_t{1} << 31;
    return lin.size() < 2 * LIMIT && quad.size() < LIMIT && nl.size() < LIMIT;
  }
  // A row's quadratic terms and nonlinear variables.
  SmallSpan quad_of(const RowForm& f) const { return f.extra == 0 ? SmallSpan{} : extra_of(f).quad; }
  SmallSpan nl_of(const RowForm& f) const { return f.extra == 0 ? SmallSpan{} : extra_of(f).nl; }
  // Sets them (a row that has neither takes no entry).
  void set_spans(RowForm& f, SmallSpan q, SmallSpan n) {
    if (f.extra != 0) {
      extra[static_cast<std::size_t>(f.extra - 1)] = {q, n};
      return;
    }
    if (q.count == 0 && n.count == 0) return;
    extra.push_back({q, n});
    f.extra = static_cast<std::int32_t>(extra.size());
  }

 private:
  const RowExtra& extra_of(const RowForm& f) const { return extra[static_cast<std::size_t>(f.extra - 1)]; }
};

struct Names {
  std::string title, obj_name, rhs_name, range_name, bound_name;
  std::vector<std::string> rows, vars;
};

struct CallbackSet {
  pxCallback progress = nullptr;
  void* progress_data = nullptr;
  pxLogFunc log = nullptr;
  void* log_data = nullptr;
  pxSolutionCallback mip = nullptr;
  void* mip_data = nullptr;
  pxSolutionCallback gop = nullptr;
  void* gop_data = nullptr;
  pxUsercalc usercalc = nullptr;
  void* usercalc_data = nullptr;
};

// The state of a row-wise load between PXloadLPInstRowWise and
// PXbuildLRWModel.
struct RowWiseLoad {
  bool open = false;
  std::int32_t declared_cons = 0;
  std::int32_t declared_objs = 0;
  std::size_t lin_ready = 0, numbers_ready = 0;  // elements whose pages are populated
};

// Figures of a load or solve in progress, for the callbacks.
struct LiveFigures {
  std::int32_t load_rows = 0;
  std::int32_t load_total = 0;  // rows the load hands over
  std::int64_t load_nonz = 0;
  std::int64_t iterations = 0;
  double objective = 0.0;
  double infeasibility = 0.0;
  std::int32_t status = PX_STATUS_UNKNOWN2;
  std::int32_t method = 0;
  bool has_bound = false;  // an integer search: its bound, branches and open nodes
  double bound = 0.0;
  std::int64_t steps = 0;
  std::int64_t active = 0;
};

namespace stoc {
struct StocData;
}

// The stochastic data of a model (stochastic/stoc_data.h), null for a
// model without any. A copy of a model copies the data as loaded, not what
// a stochastic solve made of it.
class StocSlot {
 public:
  StocSlot();
  ~StocSlot();
  StocSlot(const StocSlot& other);
  StocSlot& operator=(const StocSlot& other);
  stoc::StocData* get() const { return data_.get(); }
  stoc::StocData& make();  // fresh data, replacing any
  void reset();
  int chance_sets() const;  // its chance-constraint sets

 private:
  std::unique_ptr<stoc::StocData> data_;
};

struct Env {
  std::uint64_t id = 0;
  ParamMap params;
  std::int32_t product_code = 0;
  std::string product_name;
  std::int32_t xsolver = 0;
  std::string xsolver_path;
};

struct Model {
  std::uint64_t id = 0;
  std::uint64_t env_id = 0;
  ParamMap params;
  bool loaded = false;
  Program program;
  Analysis analysis;
  Names names;
  SideData side;
  RowWiseLoad rowwise;
  CallbackSet callbacks;
  Solution solution;
  MipState mip;
  LiveFigures live;
  Diagnosis diagnosis;  // the last irreducible set found
  StocSlot stoc;
  std::int32_t error_row = -1;
  std::int32_t file_error_line = 0;
  std::string file_error_text;
};

// The model whose handle is given, or null for a null or deleted handle.
Model* find_model(pxModel handle);
Env* find_env(pxEnv handle);
Env* env_of(const Model& model);
pxModel handle_of(const Model& model);

// Registry operations (handles.cpp).
Env& new_env();
Model& new_model(const Env& env);
Model& register_copy(const Model& model);  // a copy with the model's callbacks
void delete_model(std::uint64_t id);
void delete_env(std::uint64_t id);

// Replaces the model's data by an empty program of the given shape.
void reset_model_data(Model& model);

// True when row is a row of the loaded program (0-based).
inline bool has_row(const Model& model, int row) {
  return row >= 0 && row < static_cast<int>(model.program.rows.size());
}

}  // namespace pelka
