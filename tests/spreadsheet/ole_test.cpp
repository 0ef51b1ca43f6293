// @OLE: members, data and results between models and named ranges of a
// workbook, in sets, data and calculation sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/recording_host.h"
#include "support/temp_files.h"
#include "support/workbook_tools.h"
#include "tarvxl.h"

namespace {

// A fresh folder holding book.xlsx, the working folder of the test.
struct Folder {
  tvtest::TempDir dir;
  std::string old;
  Folder() {
    char cwd[4096];
    old = getcwd(cwd, sizeof cwd);
    tvtest::make_book(dir.path());
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
  }
  ~Folder() { EXPECT_EQ(chdir(old.c_str()), 0); }
};

std::string run(const std::vector<std::string>& model, const std::vector<std::string>& commands = {"GO"}) {
  std::vector<std::string> lines{"MODEL:"};
  lines.insert(lines.end(), model.begin(), model.end());
  lines.push_back("END");
  lines.insert(lines.end(), commands.begin(), commands.end());
  tvtest::Engine e;
  return e.run(lines);
}

std::vector<double> values(const char* range) {
  XlxHandle h = 0;
  XLXINIT(&h);
  std::vector<double> v(100);
  if ((XLXOPENFILE(&h, "book.xlsx") & 1) == 0) return {};
  std::int32_t cap = 100, returned = 0, cells = 0, more = 0;
  XLXGETVALUES(&h, range, v.data(), &cap, &returned, &cells, &more);
  v.resize(static_cast<std::size_t>(returned));
  XLXEXIT(&h);
  return v;
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Ole, CalcReadsAndWrites) {
  Folder f;
  const std::string out = run({"SETS:", " S: X, Y;", "ENDSETS", "CALC:", " X = @OLE('book.xlsx', 'RX');",
                               " @FOR(S(i): Y(i) = 10 * X(i));", " @OLE('book.xlsx', 'RY') = Y;", "ENDCALC"});
  std::cout << out;
  EXPECT_EQ(values("RY"), (std::vector<double>{15, 25, 35}));
}

}  // namespace
