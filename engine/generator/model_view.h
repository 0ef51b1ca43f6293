// A read-only view of the compiled model for one generation: the sets with
// their member stores and hashes, the variables with their columns, the
// compiled code and what is known of its statements before any row is
// generated (where each row ends, which set loops can be restricted by an
// index lookup instead of a scan). Built on the engine's thread once the sets
// are generated; the threads of the row region read it without locks (no
// workspace block moves while a region runs). Between regions the owner
// calls refresh() after anything that can move blocks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "state/tvktype.h"

namespace tv {

inline constexpr int SET_COMPONENT_LIMIT = 48;

struct SetView {
  std::int32_t dim = 1;  // primitive components, 1 for a primitive set
  bool primitive = true;
  bool dense = true;  // members are every combination (mixed radix)
  std::int32_t count = 0;
  const std::int32_t* store = nullptr;    // member tuples (derived sets)
  const std::int32_t* buckets = nullptr;  // hash buckets (sparse sets)
  std::int32_t bucket_count = 0;
  std::int32_t component_count[SET_COMPONENT_LIMIT] = {};  // members of each component
  std::int32_t component_set[SET_COMPONENT_LIMIT] = {};    // the primitive set of each
  std::int32_t first_var = 0;                              // INANTR
  std::int32_t attributes = 0;                             // attributes defined on the set
  std::int32_t first_attribute = 0;                        // LASTUB
  // The immediate parents; product: 1 when the members are every
  // combination of the parents' members in order (the last varying
  // fastest), -1 when not, 0 not looked at yet.
  std::int32_t parent_count = 0;
  std::int32_t parents[SET_COMPONENT_LIMIT] = {};
  std::int32_t product = 0;
};

// How an element site finds its member from the frame, one parent of a
// product set at a time: the member of parent k is a frame value (a
// primitive parent), the current member of an open loop over the parent, or
// looked up from the parent's components.
struct SiteFactor {
  std::int32_t set = 0;    // the parent
  std::int32_t first = 0;  // its first component among the site's slots
  std::int32_t dim = 1;
  std::int32_t count = 0;       // the parent's members
  std::int32_t loop_base = -1;  // frame base of the loop over the parent, -1 none
  bool primitive = true;
};

// The members of a set grouped by the value of one component: the members
// whose component equals v are members[start[v-1] .. start[v]-1].
struct ComponentIndex {
  std::vector<std::int32_t> start;
  std::vector<std::int32_t> members;
};

// A set loop whose condition holds a conjunct "index of this loop = value"
// (the value an outer index or a constant): the loop runs over the members
// with that component only.
struct LoopRestriction {
  std::int32_t component = 0;       // 0-based component of the loop's set
  std::int32_t outer_position = 0;  // frame position of the value (0: the constant)
  double constant = 0.0;
  const ComponentIndex* index = nullptr;  // for a derived set
  // When that equality is the whole condition, every member the loop runs
  // over meets it: the condition's code (BEGCND at skip_from .. the IFGOTO's
  // operand at skip_to) need not run.
  std::int32_t skip_from = 0, skip_to = 0;
};

// An attribute element subscripted by loop indices and whole numbers only:
// BEGSUBSCR, one PUSHX or PUSHN per component of the attribute's set,
// ENDSUBSCR, PUSHS (a slot is a frame position, or a number as its negative). The row
// scalarizer takes the element straight from the frame (and, when the
// indices are those of an open loop over the attribute's set in their
// order, from that loop's current member) instead of running the six or
// more instructions.
struct ElementSite {
  std::int32_t attribute = 0;
  std::int32_t set = 0;
  std::int32_t dim = 0;
  std::int32_t pushs = 0;      // position of the PUSHS
  std::int32_t end = 0;        // its last operand word
  std::int32_t own_base = -1;  // frame base of the loop whose member it is, -1 none
  // The site's set is the parent `of_parent` (0-based) of the set of the loop
  // at frame base of_loop_base (a product): the member is that digit of the
  // loop's member (divided by of_stride, modulo of_count).
  std::int32_t of_loop_base = -1, of_loop_set = 0, of_stride = 1, of_count = 0;
  // The site's set is a product: its member from the factors (factor_count 0: none).
  std::int32_t factor_count = 0;
  SiteFactor factors[SET_COMPONENT_LIMIT];
  // The variable of member m is first + (m - 1) * stride + offset (first 0:
  // the set's attributes have no variables).
  std::int32_t first = 0, stride = 0, offset = 0, members = 0;
  std::int32_t slots[SET_COMPONENT_LIMIT] = {};
  std::int32_t variable(std::int32_t m) const {
    return first > 0 && m >= 1 && m <= members ? first + (m - 1) * stride + offset : 0;
  }
};

// A sum whose every term is one element site, alone or times a factor (a
// second site or a number): SETUP, GETNEXT, the term, ADD, GOTO back,
// POPSET. The row scalarizer writes the terms of such a sum one after the
// other without running their instructions, as long as each is a
// coefficient times a column (the other terms, and the first, run as code).
struct SumKernel {
  std::int32_t site = 0;    // the first (or only) site (ModelView::site)
  std::int32_t second = 0;  // a second site multiplied, 0 none
  bool number = false;      // a number multiplied (number_first: before the site)
  bool number_first = false;
  double value = 0.0;
};

// Gives back a table mapped for itself.
struct UnmapTable {
  std::size_t bytes = 0;
  void operator()(std::int32_t* p) const;
};

class ModelView {
 public:
  ModelView(std::int32_t* ws, TVKTYPE& env);

  std::int32_t* ws;
  TVKTYPE& env;
  mutable std::vector<SetView> sets;        // 1-based (their stores follow the workspace)
  std::vector<std::int32_t> attribute_set;  // 1-based
  mutable const double* values = nullptr;   // 1-based through value(v)
  std::int32_t variables = 0;
  std::int32_t words_per_double = 2;
  // Columns from this one on are the random variables of a stochastic model
  // (the solver library's stochastic parameters, PUSHRNDV from 0).
  std::int32_t core_columns = 2147483647;

  // The compiled code: word(p) for positions 1..code_words.
  std::int32_t word(std::int32_t p) const { return code_[static_cast<std::size_t>(p - 1)]; }
  const std::int32_t* words_at(std::int32_t p) const { return code_ + (p - 1); }
  std::int32_t code_words() const { return code_words_; }
  double value(std::int32_t v) const { return values[v - 1]; }
  // The column of variable v (0-based), -1 for a data variable or a fixed
  // one (a constant of the rows).
  std::int32_t column_of(std::int32_t v) const {
    if (!by_position_) return column[static_cast<std::size_t>(v)];
    const std::int32_t k = v >= 1 ? position_[v - 1] - column_base_ - 1 : -1;
    return k >= 0 && k < column_count_ ? k : -1;
  }
  // 1-based: the column of each variable, once VAR_POSITION is about to
  // change under the analysis (entries 0..variables; see keep_columns).
  std::unique_ptr<std::int32_t[], UnmapTable> column;
  // The first explicit_vars variables of the variable order (VAR_POSITION)
  // get the columns 0..explicit_vars-1, every other variable none: read
  // from VAR_POSITION as long as it stays as it is.
  void set_columns(std::int32_t explicit_vars);
  // The columns as they are now go into the table above, for an analysis
  // that is about to change VAR_POSITION (the reduction's work, the final
  // order) while they are still read. Nothing to do once they are there.
  void keep_columns();
  // From now on the columns are read from VAR_POSITION (the variables at
  // positions fixed+1..fixed+explicit_vars, in that order) and the table
  // above is released: a word a variable less.
  void columns_by_position(std::int32_t fixed, std::int32_t explicit_vars);

  // Takes the workspace addresses of the blocks it reads again (after a
  // block may have moved: a block grown or allocated, a text made); only the
  // engine's thread does it, and no block moves while a parallel region
  // runs. refresh_if_moved() looks at the memory manager's count of moves.
  void refresh() const;
  void refresh_if_moved() const {
    if (env.blocks.nmoves != moves_ || env.blocks.ncompact != compactions_) refresh();
  }

  // The member number of a tuple of primitive member numbers; 0 when it is
  // no member, -1 when a component lies outside its primitive set.
  std::int32_t member_of(std::int32_t set, const std::int32_t* tuple) const;
  // The primitive member numbers of member m.
  void tuple_of(std::int32_t set, std::int32_t m, std::int32_t* tuple) const;
  // The variable of attribute a at member m of its set; 0 when there is none.
  std::int32_t attribute_variable(std::int32_t a, std::int32_t m) const;

  // Where the statement opened by the BEGROW at position p ends (its ENDROW),
  // and its row type; 0 when p holds no BEGROW.
  std::int32_t endrow_of(std::int32_t p) const;
  std::int32_t row_type_of(std::int32_t p) const;
  // The restriction of the set loop opened at position p, or null.
  const LoopRestriction* restriction_of(std::int32_t p) const;
  // True when the set loop opened at position p is a sum: it starts from a
  // pushed zero and adds every member's term (the row scalarizer may cut such
  // a loop into pieces).
  bool sum_loop(std::int32_t p) const { return sum_loop_[static_cast<std::size_t>(p)] != 0; }
  // True when the row statement opened by the BEGROW at position p has no
  // condition and takes every element straight from its set (an element
  // site): its body needs no value that a variable would have to give, so
  // running it can only tell its variables.
  bool plain_row(std::int32_t p) const { return plain_row_[static_cast<std::size_t>(p)] != 0; }
  // The model line of the row statement opened at position p (its first
  // line mark), 0 when it has none.
  std::int32_t row_line(std::int32_t p) const { return row_line_[static_cast<std::size_t>(p)]; }
  // The kernel of the sum loop whose GETNEXT stands at position p, or null.
  const SumKernel* sum_kernel(std::int32_t p) const {
    const auto it = kernel_at_.find(p);
    return it == kernel_at_.end() ? nullptr : &kernels_[static_cast<std::size_t>(it->second)];
  }
  // Element site i (1-based, as a SumKernel names it).
  const ElementSite& site(std::int32_t i) const { return elements_[static_cast<std::size_t>(i - 1)]; }
  // The element site opened by the BEGSUBSCR at position p, or null.
  const ElementSite* element_at(std::int32_t p) const {
    const std::int32_t e = element_[static_cast<std::size_t>(p)];
    return e > 0 ? &elements_[static_cast<std::size_t>(e - 1)] : nullptr;
  }

  // Looks at the code of positions first..last: the ends of its statements
  // and the restrictable loops (with their component indexes, built here).
  void study(std::int32_t first, std::int32_t last);
  // True when set s is the product of its parents, its members in the
  // odometer's order over theirs (looked at once).
  bool is_product(std::int32_t s);

 private:
  const ComponentIndex* component_index(std::int32_t set, std::int32_t component);
  void study_loop(std::int32_t setup, std::int32_t frame_base);
  void study_element(std::int32_t p, const std::vector<std::int32_t>& loop_sets,
                     const std::vector<std::int32_t>& loop_bases);
  void study_sum(std::int32_t setup, std::int32_t add);

  mutable const std::int32_t* code_ = nullptr;
  mutable std::int32_t moves_ = 0, compactions_ = 0;
  std::int32_t code_words_ = 0;
  bool by_position_ = false;
  mutable const std::int32_t* position_ = nullptr;
  std::int32_t column_base_ = 0, column_count_ = 0;
  std::vector<std::int32_t> endrow_;       // per position
  std::vector<std::int32_t> restriction_;  // per position: 1-based index into restrictions_
  std::vector<LoopRestriction> restrictions_;
  std::vector<std::uint8_t> sum_loop_;   // per position
  std::vector<std::uint8_t> plain_row_;  // per position
  std::vector<std::int32_t> row_line_;   // per position
  std::vector<std::int32_t> element_;    // per position: 1-based index into elements_
  std::vector<ElementSite> elements_;
  std::vector<SumKernel> kernels_;
  std::unordered_map<std::int32_t, std::int32_t> kernel_at_;  // GETNEXT position -> kernels_
  std::map<std::pair<std::int32_t, std::int32_t>, ComponentIndex> indexes_;
};

}  // namespace tv
