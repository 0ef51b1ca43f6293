// The binding layer on models the engine generated: the irreducible set the
// search hands over, and the library's texts of its statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/binding.h"
#include "compile_fixture.h"
#include "generator/generate_model.h"
#include "model/model_state.h"

namespace {

using tvtest::host;

// A model compiled and generated into the solver library.
struct Generated : tvtest::CompiledModel {
  explicit Generated(const std::vector<std::string>& rows) : CompiledModel(with_frame(rows)) {
    std::int32_t skipped = 0;
    host().output.clear();
    generated = tv::COMPILE_AND_GENERATE(ws(), env(), 0, nullptr, true, skipped, 0) != 0;
  }
  ~Generated() { tv::RLSGENERATED(ws(), env()); }
  static std::vector<std::string> with_frame(std::vector<std::string> rows) {
    rows.insert(rows.begin(), "MODEL:");
    rows.push_back("END");
    return rows;
  }
  const tv::HandleCell& model() { return env().run.px_model; }
  bool generated = false;
};

TEST(Binding, TheInfeasibleSetOfAnInfeasibleModel) {
  Generated m({"MIN = X + Y;", "[R1] X + Y >= 5;", "[R2] X + Y <= 3;", "[R3] X - Y <= 10;"});
  ASSERT_TRUE(m.generated) << host().output;
  tv::i32 suf_rows = -1, iis_rows = -1, suf_cols = -1, iis_cols = -1;
  std::vector<tv::i32> rows(8), cols(8), types(8);
  ASSERT_EQ(
      tv::PXFINDIIS_F(m.model(), suf_rows, iis_rows, rows.data(), suf_cols, iis_cols, cols.data(), types.data(), 1), 0);
  // The two rows that contradict each other, and no more.
  EXPECT_EQ(iis_rows, 2);
  EXPECT_EQ(iis_cols, 0);
}

TEST(Binding, LibraryErrorTexts) {
  tvtest::Engine e;
  std::string text;
  EXPECT_TRUE(tv::LIBRARY_ERROR_TEXT(e.env(), PXERR_NOT_SUPPORTED, text));
  EXPECT_FALSE(text.empty());
  EXPECT_FALSE(tv::LIBRARY_ERROR_TEXT(e.env(), 1, text)) << "no text for a code the library does not give";
}

}  // namespace
