// Whether a set's members are its parents' product in the odometer's order,
// the question that lets the rows find a product's elements from its
// parents' members: the same answer on eight threads as on one, for sets
// large enough that every thread checks a stretch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "generator/model_view.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "model/name_table.h"

namespace {

constexpr int SIDE = 520;  // N x N has 270,400 members

// The members of N x N in the odometer's order as a member list, the last
// two swapped when asked.
std::string member_list(bool swap_last) {
  std::vector<std::string> pairs;
  for (int i = 1; i <= SIDE; ++i)
    for (int j = 1; j <= SIDE; ++j) pairs.push_back(std::to_string(i) + " " + std::to_string(j));
  if (swap_last) std::swap(pairs[pairs.size() - 1], pairs[pairs.size() - 2]);
  std::string out;
  for (const std::string& p : pairs) out += (out.empty() ? "" : ", ") + p;
  return out;
}

TEST(ModelView, AProductIsToldOnManyThreadsAsOnOne) {
  const std::vector<std::string> lines = {
      "MODEL:",
      "SETS:",
      " N /1.." + std::to_string(SIDE) + "/;",
      " P(N, N) | &1 #GE# 1;",
      " L(N, N) /" + member_list(false) + "/;",
      " S(N, N) /" + member_list(true) + "/;",
      "ENDSETS",
      "END",
  };
  for (int threads : {1, 8}) {
    tvtest::CompiledModel m(lines, false, 16000000);
    tv::icell(m.env(), tv::prm::NTHRDS) = threads;
    tv::PARAMS_FROM_CELLS(m.env());
    ASSERT_TRUE(m.compile()) << m.messages();
    std::int32_t skipped = 0;
    ASSERT_NE(tv::COMPILE_AND_GENERATE(m.ws(), m.env(), 0, nullptr, true, skipped, 0), 0) << m.messages();
    tv::ModelView view(m.ws(), m.env());
    auto set = [&](const char* name) {
      return tv::NAMETAB_FIND(m.ws(), m.env(), m.env().compiler.tables.names[tv::NK_SET], name);
    };
    ASSERT_EQ(view.sets[static_cast<std::size_t>(set("S"))].count, SIDE * SIDE);
    EXPECT_TRUE(view.is_product(set("P"))) << threads << " threads";
    EXPECT_TRUE(view.is_product(set("L"))) << threads << " threads";
    EXPECT_FALSE(view.is_product(set("S"))) << threads << " threads";
    tv::RLSGENERATED(m.ws(), m.env());
  }
}

}  // namespace
