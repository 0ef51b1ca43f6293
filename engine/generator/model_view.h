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
#include <utility>
#include <vector>

#include "state/tvktype.h"

namespace tv {

inline constexpr int SET_COMPONENT_LIMIT = 48;

struct SetView {
  std::int32_t dim = 1;            // primitive components, 1 for a primitive set
  bool primitive = true;
  bool dense = true;               // members are every combination (mixed radix)
  std::int32_t count = 0;
  const std::int32_t* store = nullptr;    // member tuples (derived sets)
  const std::int32_t* buckets = nullptr;  // hash buckets (sparse sets)
  std::int32_t bucket_count = 0;
  std::int32_t component_count[SET_COMPONENT_LIMIT] = {};  // members of each component
  std::int32_t component_set[SET_COMPONENT_LIMIT] = {};    // the primitive set of each
  std::int32_t first_var = 0;      // INANTR
  std::int32_t attributes = 0;     // attributes defined on the set
  std::int32_t first_attribute = 0;  // LASTUB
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
  std::int32_t component = 0;      // 0-based component of the loop's set
  std::int32_t outer_position = 0; // frame position of the value (0: the constant)
  double constant = 0.0;
  const ComponentIndex* index = nullptr;  // for a derived set
};

class ModelView {
 public:
  ModelView(std::int32_t* ws, TVKTYPE& env);

  std::int32_t* ws;
  TVKTYPE& env;
  std::vector<SetView> sets;            // 1-based
  std::vector<std::int32_t> attribute_set;  // 1-based
  std::vector<std::int32_t> column;     // per variable (1-based): its column, -1 data
  const double* values = nullptr;       // 1-based through value(v)
  std::int32_t variables = 0;
  std::int32_t words_per_double = 2;

  // The compiled code: word(p) for positions 1..code_words.
  std::int32_t word(std::int32_t p) const { return code_[static_cast<std::size_t>(p - 1)]; }
  const std::int32_t* words_at(std::int32_t p) const { return code_ + (p - 1); }
  std::int32_t code_words() const { return code_words_; }
  double value(std::int32_t v) const { return values[v - 1]; }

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

  // Looks at the code of positions first..last: the ends of its statements
  // and the restrictable loops (with their component indexes, built here).
  void study(std::int32_t first, std::int32_t last);
  // Reads the addresses of the blocks again (the code, the member stores and
  // hashes, the values): after any call that can move workspace blocks.
  void refresh();

 private:
  const ComponentIndex* component_index(std::int32_t set, std::int32_t component);
  void study_loop(std::int32_t setup, std::int32_t frame_base);

  const std::int32_t* code_ = nullptr;
  std::int32_t code_words_ = 0;
  std::vector<std::int32_t> endrow_;   // per position
  std::vector<std::int32_t> restriction_;  // per position: 1-based index into restrictions_
  std::vector<LoopRestriction> restrictions_;
  std::map<std::pair<std::int32_t, std::int32_t>, ComponentIndex> indexes_;
};

}  // namespace tv
