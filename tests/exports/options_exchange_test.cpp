#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "small_host.h"

namespace {

using smallhost::Engine;
using smallhost::host;

constexpr int SLOTS = 140;  // the host's tolerances record
constexpr int ITRLIM = 9, HURDLE = 16, LINLEN = 22, STAWIN = 24, NTHRDS = 125, XSOLVR = 130;

struct Tolerances {
  int32_t count = SLOTS;
  int32_t kind[SLOTS];
  double cur_d[SLOTS], def_d[SLOTS], min_d[SLOTS], max_d[SLOTS];
  int32_t cur_i[SLOTS], def_i[SLOTS], min_i[SLOTS], max_i[SLOTS];

  void load(Engine& e) {
    count = SLOTS;
    RETTOLS(e.env(), &count, kind, cur_d, def_d, min_d, max_d, cur_i, def_i, min_i, max_i);
  }
  void store(Engine& e, int32_t n) { RECTOLS(e.env(), &n, cur_d, cur_i); }
};

TEST(OptionsExchange, TheTableGoesOutWhole) {
  Engine e;
  e.run({"SET ITRLIM 100", "SET HURDLE 4.5"});
  Tolerances t;
  t.load(e);
  EXPECT_EQ(t.count, 134);
  EXPECT_EQ(t.kind[0], 2);  // ILFTOL: double
  EXPECT_EQ(t.def_d[0], 3e-6);
  EXPECT_EQ(t.min_d[0], 1e-16);
  EXPECT_EQ(t.max_d[0], -1.0);
  EXPECT_EQ(t.cur_i[ITRLIM - 1], 100);
  EXPECT_EQ(t.cur_d[ITRLIM - 1], 0.0);
  EXPECT_EQ(t.kind[ITRLIM - 1], 1);
  EXPECT_EQ(t.max_i[ITRLIM - 1], -1);
  EXPECT_EQ(t.kind[HURDLE - 1], 0);
  EXPECT_EQ(t.cur_i[HURDLE - 1], 1);
  EXPECT_EQ(t.cur_d[HURDLE - 1], 4.5);
  EXPECT_EQ(t.min_i[NTHRDS - 1], -1);
  EXPECT_EQ(t.kind[XSOLVR - 1], 0);
  EXPECT_EQ(t.max_i[XSOLVR - 1], 6);
  EXPECT_EQ(t.kind[133], 1);  // IPSTRT, the last
  EXPECT_EQ(t.def_i[133], 3);
}

TEST(OptionsExchange, ValuesComeBackWithoutChecks) {
  Engine e;
  Tolerances t;
  t.load(e);
  // A cell changed by number is seen by RETTOLS; a count of 0 puts the table
  // back into the cells (TERS sets its cell alone).
  e.set_int(16, 100);
  t.load(e);
  EXPECT_EQ(t.cur_i[LINLEN - 1], 100);
  e.run({"TERS"});
  EXPECT_EQ(e.get_int(1), 1);
  t.store(e, 0);
  EXPECT_EQ(e.get_int(1), 0);
  EXPECT_EQ(e.get_int(16), 100);

  host().calls.clear();
  t.cur_i[LINLEN - 1] = 5000;  // no bound check on this road
  t.cur_i[STAWIN - 1] = 0;     // and the host is not told
  t.store(e, t.count);
  EXPECT_EQ(e.get_int(16), 5000);
  EXPECT_EQ(e.get_int(35), 0);
  EXPECT_TRUE(host().calls.empty());

  // The defaults as current values restore every parameter.
  for (int k = 0; k < 134; ++k) {
    t.cur_d[k] = t.def_d[k];
    t.cur_i[k] = t.def_i[k];
  }
  t.store(e, t.count);
  Tolerances u;
  u.load(e);
  for (int k = 0; k < 134; ++k) {
    EXPECT_EQ(u.cur_i[k], u.def_i[k]) << k;
    EXPECT_EQ(u.cur_d[k], u.def_d[k]) << k;
  }
}

TEST(StateAccessor, ItemsByNumber) {
  Engine e;
  EXPECT_EQ(e.get_int(9), -1);
  EXPECT_EQ(e.get_double(9), -1.0);
  EXPECT_EQ(e.get_int(200), -1);
  e.set_int(87, 5);
  EXPECT_EQ(e.get_int(87), 1);
  e.set_int(87, 0);
  EXPECT_EQ(e.get_int(87), 0);
  // Words in use: the high part in units of 2^30 words and the low part.
  const int64_t total = e.get_int(11);
  const int64_t used = int64_t{e.get_int(80)} * (int64_t{1} << 30) + e.get_int(10);
  EXPECT_GE(used, 0);
  EXPECT_LT(used, total);
  e.set_int(10, 12345);  // a report ignores a set
  EXPECT_EQ(int64_t{e.get_int(80)} * (int64_t{1} << 30) + e.get_int(10), used);
  EXPECT_EQ(e.get_int(75), static_cast<int32_t>(total / (1 << 20) * 4));

  e.set_double(2, 0.25);  // IPTOLR
  EXPECT_EQ(e.get_double(2), 0.25);
  e.set_int(1, 2);  // TERSEO
  EXPECT_EQ(e.get_int(1), 2);
  e.set_int(38, 77);  // ITRLIM, seen by the options exchange
  Tolerances t;
  t.load(e);
  EXPECT_EQ(t.cur_i[ITRLIM - 1], 77);

  EXPECT_EQ(e.get_int(5), 0);  // no model text
  EXPECT_EQ(e.get_int(21), 0);
  EXPECT_EQ(e.get_int(30), 0);
  EXPECT_EQ(e.get_int(42), e.get_int(43));
  e.set_int(28, 41);  // kept for the part that owns it
  EXPECT_EQ(e.get_int(28), 41);
  e.set_int(72, 1);
  EXPECT_EQ(e.get_int(72), 1);
}

namespace fs = std::filesystem;

TEST(ConfigurationExports, WriteFindAndReadBack) {
  ::unsetenv("TARVO64_15_CNF_FILE");
  ::unsetenv("TARVO64_15_HOME");
  const fs::path dir = fs::temp_directory_path() / ("tarvo-exports-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  char work[260] = {};
  std::snprintf(work, sizeof work, "%s", dir.c_str());
  char start[260] = {};  // empty: the current folder, tried after the working folder
  const int32_t len = 260;

  Engine e;
  e.run({"SET ITRLIM 4000"});
  int32_t status = 5;
  PUTCONFIG(e.env(), start, 260, work, 260, &len, &status);
  EXPECT_EQ(status, 0);
  char where[800];
  GETCFGLOC(e.env(), where, 800);
  EXPECT_EQ(std::string(where), (dir / "TARVO.CNF").string());

  Engine fresh;
  GETCFGLOC(fresh.env(), where, 800);
  EXPECT_EQ(std::string(where), " ");
  int32_t found = 0;
  GETCONFIG(fresh.env(), start, 260, work, 260, &len, &found, &status);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fresh.get_int(38), 4000);
  GETCFGLOC(fresh.env(), where, 800);
  EXPECT_EQ(std::string(where), (dir / "TARVO.CNF").string());
  fs::remove_all(dir);
}

}  // namespace
