/*
 * Builds the tables of a compiled model by hand. Each set, attribute, scalar or row declaration
 * appends to the fixture's own integer vectors and then copies them whole into the engine's blocks
 * and per-set entries, so the two agree after the call. Numbers handed out count from 1, and the
 * start arrays hold one entry more than the items they divide: item k runs from start k to just
 * before start k + 1. The parents of a dense set must be declared before it, an attribute must
 * follow its own set directly, and number_variables comes last because it reads the finished
 * counts.
 */
#include "support/model_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kernel/memory.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace tvtest {
namespace {

// An empty list still asks for a block of one word, whose content is left as SETBLK gives it. A
// failing ASSERT_EQ returns from this helper alone: the test is marked failed, but the calling
// method carries on.
void fill_block(Engine& e, std::int32_t& id, const std::vector<std::int32_t>& values) {
  std::int64_t size = std::max<std::int64_t>(1, static_cast<std::int64_t>(values.size()));
  std::int32_t err = 0;
  tv::SETBLK(tv::BT_INT, size, e.ws(), e.env(), id, err);
  ASSERT_EQ(err, 0);
  if (!values.empty()) std::memcpy(tv::block_words(e.ws(), e.env(), id), values.data(), values.size() * 4);
}

void add_to(Engine& e, tv::NameTable& t, const std::string& name) {
  std::int32_t err = 0;
  tv::NAMETAB_ADD(e.ws(), e.env(), t, name, err);
  ASSERT_EQ(err, 0);
}

}  // namespace

ModelFixture::ModelFixture(Engine& e) : e_(e) {}

void ModelFixture::add_name(tv::NameKind kind, const std::string& name) {
  tv::CompiledTables& c = e_.env().compiler.tables;
  // The set tables grow before the set count reaches their capacity less 1.
  while (kind == tv::NK_SET && (c.set_table_id[0] == 0 || c.names[tv::NK_SET].capacity < tv::set_count(e_.env()) + 3)) {
    // While the first set table's id is 0 the loop grows regardless of capacity. The margin leaves
    // room for the closing start entry that write_tables stores one past the last set: with 4 sets
    // declared, growth goes on until the capacity is at least 7.
    std::int32_t err = 0;
    tv::GROW_SET_TABLES(e_.ws(), e_.env(), err);
    ASSERT_EQ(err, 0);
  }
  add_to(e_, c.names[kind], name);
}

void ModelFixture::push_index(const std::string& name) {
  tv::CompiledTables& c = e_.env().compiler.tables;
  // A cell has a fixed width, padded with blanks and without a terminator, so the name may be at
  // most NAME_WIDTH characters long.
  char* cell = c.index_names + c.index_count * tv::NAME_WIDTH;
  std::memset(cell, ' ', tv::NAME_WIDTH);
  std::memcpy(cell, name.data(), name.size());
  c.index_count += 1;
}

int ModelFixture::primitive_set(const std::string& name, const std::vector<std::string>& members) {
  tv::CompiledTables& c = e_.env().compiler.tables;
  // Taken before the members are added, this is the position of the set's first member in the
  // shared member table: sets of 3 and then 2 members start at 1 and 4.
  inxntr_.push_back(c.members.count + 1);
  for (const std::string& m : members) add_to(e_, c.members, m);
  members_.push_back(static_cast<std::int32_t>(members.size()));
  itsdns_.push_back(0);
  // Repeating the last bound gives the set an empty range of parents; the same for lastub_ gives
  // it no attributes yet.
  lxstub_.push_back(lxstub_.back());
  lastub_.push_back(lastub_.back());
  add_name(tv::NK_SET, name);
  // add_name must come first, since it is what grows the set tables that this writes into.
  write_tables();
  return tv::set_count(e_.env());
}

int ModelFixture::derived_set(const std::string& name, const std::vector<int>& parents, bool dense,
                              const std::vector<std::vector<int>>& tuples) {
  for (int p : parents) ndxstb_.push_back(p);
  // With two primitive sets before it, a set over both turns the starts 1, 1, 1 into 1, 1, 1, 3:
  // its parents are entries 1 and 2 of ndxstb_.
  lxstub_.push_back(lxstub_.back() + static_cast<std::int32_t>(parents.size()));
  lastub_.push_back(lastub_.back());
  inxntr_.push_back(0);
  // A dense set counts the product of its parents' members, so parents of 3 and 2 members give 6;
  // a sparse one counts its listed tuples.
  std::int32_t count = 1;
  if (dense)
    for (int p : parents) count *= members_[static_cast<std::size_t>(p - 1)];
  else count = static_cast<std::int32_t>(tuples.size());
  members_.push_back(count);
  itsdns_.push_back(dense ? -1 : 0);
  add_name(tv::NK_SET, name);
  write_tables();
  const int s = tv::set_count(e_.env());
  if (!dense) {
    std::vector<std::int32_t> store;
    for (const auto& t : tuples) store.insert(store.end(), t.begin(), t.end());
    std::int32_t store_id = 0, bucket_id = 0;
    fill_block(e_, store_id, store);
    // At least four slots per tuple keep the table mostly empty, so the probe below always meets a
    // free slot.
    const std::int32_t buckets = tv::NEXT_PRIME(4 * count + 1);
    std::vector<std::int32_t> slots(static_cast<std::size_t>(buckets), 0);
    for (std::int32_t m = 1; m <= count; ++m) {
      std::int32_t h = tv::HASH_TUPLE(tuples[static_cast<std::size_t>(m - 1)].data(),
                                      static_cast<std::int32_t>(parents.size()), buckets);
      while (slots[static_cast<std::size_t>(h - 1)] != 0) h = h == buckets ? 1 : h + 1;
      // Slots hold member numbers from 1, with 0 for free. A taken slot sends the probe to the
      // next one, wrapping from the last back to 1.
      slots[static_cast<std::size_t>(h - 1)] = m;
    }
    fill_block(e_, bucket_id, slots);
    tv::hash_entry(e_.ws(), e_.env(), tv::SH_IHSMLIST, s) = store_id;
    tv::hash_entry(e_.ws(), e_.env(), tv::SH_BUCKETS, s) = bucket_id;
    tv::hash_entry(e_.ws(), e_.env(), tv::SH_BUCKET_COUNT, s) = buckets;
    tv::hash_entry(e_.ws(), e_.env(), tv::SH_CAPACITY, s) = count;
  }
  return s;
}

int ModelFixture::attribute(const std::string& name) {
  tv::CompiledTables& c = e_.env().compiler.tables;
  add_to(e_, c.names[tv::NK_ATTRIBUTE], name);
  idownr_.push_back(tv::set_count(e_.env()));
  // Moving only the last bound gives the attribute to the newest set; the bounds of earlier sets
  // stay as they are.
  lastub_.back() += 1;
  write_tables();
  return c.names[tv::NK_ATTRIBUTE].count;
}

int ModelFixture::scalar(const std::string& name, std::int32_t class_code) {
  tv::CompiledTables& c = e_.env().compiler.tables;
  add_to(e_, c.names[tv::NK_SCALAR], name);
  scalar_class_.push_back(class_code);
  fill_block(e_, c.scalar_class_id, scalar_class_);
  return c.names[tv::NK_SCALAR].count;
}

int ModelFixture::row(const std::string& name, const std::vector<std::pair<int, int>>& subscripts) {
  tv::CompiledTables& c = e_.env().compiler.tables;
  if (name.empty()) {
    row_names_.push_back(0);
  } else {
    add_to(e_, c.names[tv::NK_ROW], name);
    row_names_.push_back(c.names[tv::NK_ROW].count);
  }
  // All set numbers come first, then all member indexes: the subscripts (1,2), (3,4) are stored as
  // 1, 3, 2, 4, and the next row starts 4 entries later.
  for (const auto& s : subscripts) row_subs_.push_back(s.first);
  for (const auto& s : subscripts) row_subs_.push_back(s.second);
  row_starts_.push_back(static_cast<std::int32_t>(row_subs_.size()) + 1);
  c.row_count = static_cast<std::int32_t>(row_names_.size());
  fill_block(e_, c.row_name_id, row_names_);
  fill_block(e_, c.row_subscript_start_id, row_starts_);
  fill_block(e_, c.row_subscripts.id, row_subs_);
  c.row_subscripts.count = static_cast<std::int32_t>(row_subs_.size());
  return c.row_count;
}

void ModelFixture::number_variables() {
  tv::CompiledTables& c = e_.env().compiler.tables;
  std::int32_t next = c.names[tv::NK_SCALAR].count + 1;
  c.vars.bottom_count = next - 1;
  for (int s = 1; s <= tv::set_count(e_.env()); ++s) {
    // The difference of the bounds is the set's attribute count. With 2 scalars and a set of 3
    // members and 2 attributes, the set's variables start at 3 and the total is 8; a set without
    // any gets start 0.
    const std::int32_t q = (lastub_[static_cast<std::size_t>(s)] - lastub_[static_cast<std::size_t>(s - 1)]) *
                           members_[static_cast<std::size_t>(s - 1)];
    tv::set_entry(e_.ws(), e_.env(), tv::ST_INANTR, s) = q > 0 ? next : 0;
    next += q;
  }
  c.vars.count = next - 1;
}

// Rewrites every set's entries, not just the newest, because an attribute changes a bound already
// written.
void ModelFixture::write_tables() {
  tv::CompiledTables& c = e_.env().compiler.tables;
  auto put = [&](tv::SetTable t, const std::vector<std::int32_t>& v) {
    for (std::size_t k = 0; k < v.size(); ++k)
      tv::set_entry(e_.ws(), e_.env(), t, static_cast<std::int32_t>(k + 1)) = v[k];
  };
  put(tv::ST_LXSTUB, lxstub_);
  put(tv::ST_LASTUB, lastub_);
  put(tv::ST_INXNTR, inxntr_);
  put(tv::ST_ITSDNS, itsdns_);
  for (std::size_t k = 0; k < members_.size(); ++k)
    tv::hash_entry(e_.ws(), e_.env(), tv::SH_IHSMNMEMS, static_cast<std::int32_t>(k + 1)) = members_[k];
  fill_block(e_, c.ndxstb.id, ndxstb_);
  c.ndxstb.count = static_cast<std::int32_t>(ndxstb_.size());
  fill_block(e_, c.idownr_id, idownr_);
}

}  // namespace tvtest
