// The chart statements of calculation sections, against a host that records
// every chart service call: the data charts, the function charts, the older
// chart request, and the messages of refused services and bad arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/params.h"
#include "support/model_helpers.h"
#include "support/recording_host.h"

namespace {

using tvtest::has_message;
using tvtest::host;
using Chart = tvtest::RecordingHost::Chart;
using Lines = std::vector<std::string>;

struct Engine : tvtest::Engine {
  explicit Engine(std::int64_t words = 1000000) : tvtest::Engine(words) { tv::icell(env(), tv::prm::ERRDLG) = 0; }
};

// A model whose calculation section runs the statements; the sets and data
// below are what they chart.
Lines model(const Lines& calc, const Lines& procedure = {}) {
  Lines l = {"MODEL:", "SETS:", " S /A B C/: X, Y, W;", " T /T1 T2/;", " ST(S, T): Z;", " U /U1 U2/;",
             " STU(S, T, U): Q;", "ENDSETS", "DATA:", " X = 1 2 3;", " Y = 4 5 6;", " W = 7 8 9;",
             " Z = 11 12 21 22 31 32;", " Q = 1 2 3 4 5 6 7 8 9 10 11 12;", "ENDDATA"};
  if (!procedure.empty()) {
    l.push_back("PROCEDURE PLOT:");
    for (const std::string& s : procedure) l.push_back(" " + s);
    l.push_back("ENDPROCEDURE");
  }
  l.push_back("CALC:");
  for (const std::string& s : calc) l.push_back(" " + s);
  l.insert(l.end(), {"ENDCALC", "MAX = R;", "R <= 1;", "END", "GO"});
  return l;
}

std::string run(const Lines& calc, const Lines& procedure = {}) {
  Engine e;
  return tvtest::run_lines(e, model(calc, procedure));
}

class Charts : public ::testing::Test {
 protected:
  void SetUp() override { host().reset(); }
};

// The chart services in the order the host relies on.
TEST_F(Charts, ABarChartHandsOverTitlesSeriesLegendsAndLabels) {
  run({"@CHARTBAR( 'Sales', 'Product', 'Units', 'First', X, 'Second', Y);"});
  ASSERT_EQ(host().charts.size(), 1u);
  const Chart& c = host().charts[0];
  EXPECT_EQ(c.kind, "BAR");
  EXPECT_EQ(c.title, "Sales");
  EXPECT_EQ(c.x_title, "Product");
  EXPECT_EQ(c.y_title, "Units");
  EXPECT_EQ(c.data, (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(c.objects, (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(c.object_count, 2);
  EXPECT_EQ(c.groups, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(c.legends, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(c.labels, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
  EXPECT_TRUE(c.shown);
  EXPECT_FALSE(c.deleted);
  std::vector<std::string> chart_calls;
  for (const std::string& s : host().calls)
    if (s.rfind("CHART", 0) == 0) chart_calls.push_back(s);
  EXPECT_EQ(chart_calls, (std::vector<std::string>{"CHART2CREATE", "CHART2TITLE", "CHART2XAXISTITLE",
                                                  "CHART2YAXISTITLE", "CHART2TYPE", "CHART2LOADDATA",
                                                  "CHART2LOADOBJECTDATA", "CHART2LOADGROUPDATA",
                                                  "CHART2LEGENDS", "CHART2LABELS", "CHART2SHOW"}));
}

// What each kind takes: titles, series of one or more attributes, the
// histogram's bins and the tornado's base.
TEST_F(Charts, EveryDataKindShapesItsSeries) {
  struct Case {
    std::string statement, kind, title, z_title;
    std::vector<std::int32_t> objects, groups;
    std::vector<std::string> legends;
    bool has_title;
  };
  const std::vector<Case> cases = {
      // An attribute first: no title texts at all.
      {"@CHARTLINE( X);", "LINE", "", "", {1, 1, 1}, {0, 1}, {""}, false},
      {"@CHARTPIE( 'Share', 'Part', X);", "PIE", "Share", "", {1, 1, 1}, {0, 1}, {"Part"}, true},
      {"@CHARTRADAR( 'R', 'L1', X, 'L2', Y);", "RADAR", "R", "", {1, 1, 1, 2, 2, 2}, {0, 1, 2}, {"L1", "L2"}, true},
      {"@CHARTCURVE( 'C', 'x', 'y', 'L', X, Y);", "CURVE", "C", "", {1, 1, 1, 2, 2, 2}, {0, 2}, {"L"}, true},
      {"@CHARTSCATTER( 'C', , , X, Y, 'two', Y, W);", "SCATTER", "C", "", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4},
       {0, 2, 4}, {"", "two"}, true},
      {"@CHARTBUBBLE( 'B', 'x', 'y', 'L', X, Y, W);", "BUBBLE", "B", "", {1, 1, 1, 2, 2, 2, 3, 3, 3}, {0, 3}, {"L"}, true},
      {"@CHARTSURFACE( 'S', 'x', 'y', 'z', 'L', X, Y, W);", "SURFACE", "S", "z", {1, 1, 1, 2, 2, 2, 3, 3, 3}, {0, 3},
       {"L"}, true},
      {"@CHARTCONTOUR( 'S', 'x', 'y', 'depth', 'L', X, Y, W);", "CONTOUR", "S", "depth", {1, 1, 1, 2, 2, 2, 3, 3, 3},
       {0, 3}, {"L"}, true},
      {"@CHARTNETARC( 'N', 'x', 'y', 'L', X, Y, W, X);", "NETARC", "N", "", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4},
       {0, 4}, {"L"}, true},
      {"@CHARTNETNODE( 'N', 'x', 'y', 'L', X, Y, W, X);", "NETNODE", "N", "", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4},
       {0, 4}, {"L"}, true},
      {"@CHARTHISTO( '', , , 5, 'L', X);", "HISTO", "", "", {1, 1, 1}, {0, 1}, {"L"}, true},
      {"@CHARTTORNADO( 'T', 'x', 'y', 2.5, X, Y);", "TORNADO", "T", "", {1, 1, 1, 2, 2, 2}, {0, 1, 2},
       {"High", "Low"}, true},
      // A two-dimensional attribute: one object per member of the second set.
      {"@CHARTBAR( 'Z', 'x', 'y', 'L', Z);", "BAR", "Z", "", {1, 2, 1, 2, 1, 2}, {0, 2}, {"L"}, true},
  };
  for (const Case& k : cases) {
    host().reset();
    run({k.statement});
    ASSERT_EQ(host().charts.size(), 1u) << k.statement;
    const Chart& c = host().charts[0];
    EXPECT_EQ(c.kind, k.kind) << k.statement;
    EXPECT_EQ(c.has_title, k.has_title) << k.statement;
    EXPECT_EQ(c.title, k.title) << k.statement;
    EXPECT_EQ(c.z_title, k.z_title) << k.statement;
    EXPECT_EQ(c.objects, k.objects) << k.statement;
    EXPECT_EQ(c.groups, k.groups) << k.statement;
    EXPECT_EQ(c.legends, k.legends) << k.statement;
    EXPECT_TRUE(c.shown) << k.statement;
  }
  host().reset();
  run({"@CHARTHISTO( 'H', 'x', 'y', 5, 'L', X);", "@CHARTHISTO( 'H', 'x', 'y', X);",
       "@CHARTTORNADO( 'T', 'x', 'y', 2.5, 'Up', X, 'Down', Y);"});
  ASSERT_EQ(host().charts.size(), 3u);
  EXPECT_EQ(host().charts[0].bins, 5);
  EXPECT_EQ(host().charts[1].bins, 0);  // NUMBIN 0: the host chooses
  EXPECT_EQ(host().charts[2].tornado_base, 2.5);
  EXPECT_EQ(host().charts[2].legends, (std::vector<std::string>{"Up", "Down"}));
  // The labels of a two-dimensional attribute name the members of its first set.
  host().reset();
  run({"@CHARTLINE( Z);"});
  ASSERT_EQ(host().charts.size(), 1u);
  EXPECT_EQ(host().charts[0].labels, (std::vector<std::string>{"A", "A", "B", "B", "C", "C"}));
  EXPECT_EQ(host().charts[0].data, (std::vector<double>{11, 12, 21, 22, 31, 32}));
}

// Statuses: a bad argument (331), a refused service (329); the chart that
// was created is deleted again.
TEST_F(Charts, BadArgumentsAndRefusedServicesEndTheStatement) {
  struct Case {
    std::string statement, refuse;
    int message;
    bool created;
  };
  const std::vector<Case> cases = {
      {"@CHARTBAR( 'T', 'x', 'y', 'L', Q);", "", 331, true},  // a three-dimensional set
      {"@CHARTBAR( 'T', 'x', 'y', 'L', 3);", "", 331, true},  // a number as data
      {"@CHARTBAR( 'T', 'x', 'y');", "", 331, true},          // no data
      {"@CHARTCURVE( 'T', 'x', 'y', 'L', X);", "", 331, true},  // a curve needs x and y
      {"@CHARTBAR( 3, 'x', 'y', X);", "", 331, true},         // a number as the title
      {"@CHARTBAR( 'T', 'x', 'y', 'L', X);", "CHART2CREATE", 329, false},
      {"@CHARTBAR( 'T', 'x', 'y', 'L', X);", "CHART2TYPE", 329, true},
      {"@CHARTBAR( 'T', 'x', 'y', 'L', X);", "CHART2LABELS", 329, true},
      {"@CHARTBAR( 'T', 'x', 'y', 'L', X);", "CHART2SHOW", 329, true},
      {"@CHARTPCURVE( 'T', 'x', 'y', PLOT, V, 0, 1, 'L', F);", "CHART2LOADDATA", 329, true},
      {"@CHARTPSURFACE( 'T', 'x', 'y', 'z', PLOT, V, 0, 1, G, 0, 1, 'L');", "", 331, false},  // 12 arguments
      {"@CHARTPSURFACE( 'T', 'x', 'y', 'z', PLOT, V, 0, 1, G, 0, 1, 'L', F, 'M');", "", 331, false},
      {"@CHARTPCONTOUR( 'T', 'x', 'y', 'z', PLOT, V, 0, 1, G, 0, 1, 'L');", "", 331, false},
      {"@CHARTPCURVE( 'T', 'x', 'y', PLOT, V, 0, 1, 'L');", "", 331, false},  // 8 arguments
      {"@CHARTPCURVE( 'T', 'x', 'y', V, V, 0, 1, 'L', F);", "", 331, true},  // no procedure
  };
  for (const Case& k : cases) {
    host().reset();
    host().refuse_chart = k.refuse;
    const std::string out = run({k.statement}, {"F = V * V;"});
    EXPECT_TRUE(has_message(k.message)) << k.statement << " " << k.refuse << "\n" << out;
    EXPECT_EQ(host().charts.size(), k.created ? 1u : 0u) << k.statement;
    if (k.created && !host().charts.empty()) {
      EXPECT_TRUE(host().charts[0].deleted) << k.statement << " " << k.refuse;
      EXPECT_FALSE(host().charts[0].shown) << k.statement;
    }
  }
  // A host without chart windows refuses every service.
  host().reset();
  host().charts_refused = true;
  run({"@CHARTPIE( 'T', 'L', X);"});
  EXPECT_TRUE(has_message(329));
}

// The function charts sample 1000 points or a 50 x 50 grid, running the
// procedure once a point, and put the scalars back.
TEST_F(Charts, FunctionChartsSampleTheProcedureAndRestoreTheScalars) {
  run({"V = 7;", "G = 8;", "N = 0;", "@CHARTPCURVE( 'Square', , , PLOT, V, -1, 1, 'square', F, , H);",
       "@WRITE( 'N=', N, ' V=', V, @NEWLINE(1));"},
      {"F = V * V;", "H = V + G;", "N = N + 1;"});
  ASSERT_EQ(host().charts.size(), 1u);
  const Chart& c = host().charts[0];
  EXPECT_EQ(c.kind, "CURVE");
  EXPECT_EQ(c.title, "Square");
  EXPECT_EQ(c.x_title, "X");
  EXPECT_EQ(c.y_title, "Y");
  ASSERT_EQ(c.data.size(), 4000u);
  EXPECT_EQ(c.data[0], -1.0);
  EXPECT_EQ(c.data[999], 1.0);
  EXPECT_DOUBLE_EQ(c.data[1000], 1.0);          // F at x = -1
  EXPECT_DOUBLE_EQ(c.data[1999], 1.0);          // F at x = 1
  EXPECT_DOUBLE_EQ(c.data[3000], -1.0 + 8.0);   // H at x = -1
  EXPECT_EQ(c.objects[0], 1);
  EXPECT_EQ(c.objects[1000], 2);
  EXPECT_EQ(c.objects[2000], 3);
  EXPECT_EQ(c.objects[3999], 4);
  EXPECT_EQ(c.object_count, 4);
  EXPECT_EQ(c.groups, (std::vector<std::int32_t>{0, 2, 4}));
  EXPECT_EQ(c.legends, (std::vector<std::string>{"square", ""}));
  EXPECT_TRUE(c.shown);
  EXPECT_NE(host().output.find("N=1000 V=7"), std::string::npos) << host().output;

  host().reset();
  run({"V = 7;", "G = 8;", "N = 0;", "@CHARTPSURFACE( 'Saddle', 'a', 'b', 'c', PLOT, V, 0, 49, G, 0, 98, 'L', F);",
       "@WRITE( 'N=', N, ' V=', V, ' G=', G, @NEWLINE(1));"},
      {"F = V * G;", "N = N + 1;"});
  ASSERT_EQ(host().charts.size(), 1u);
  const Chart& s = host().charts[0];
  EXPECT_EQ(s.kind, "SURFACE");
  EXPECT_EQ(s.z_title, "c");
  ASSERT_EQ(s.data.size(), 7500u);
  EXPECT_EQ(s.data[49], 49.0);            // x of the first row's last point
  EXPECT_EQ(s.data[2500 + 50], 2.0);      // y of the second row
  EXPECT_EQ(s.data[5000 + 2499], 49.0 * 98.0);
  EXPECT_EQ(s.object_count, 3);
  EXPECT_EQ(s.objects[2500], 2);
  EXPECT_EQ(s.groups, (std::vector<std::int32_t>{0, 3}));
  EXPECT_NE(host().output.find("N=2500 V=7 G=8"), std::string::npos) << host().output;
}

// A procedure that fails during sampling ends the chart with its own
// message; the chart is deleted.
TEST_F(Charts, AFailingProcedureEndsTheChartWithItsMessage) {
  const std::string out = run({"V = 7;", "@CHARTPCURVE( 'T', , , PLOT, V, -1, 1, 'L', F);"},
                              {"@IFC( V #GT# 0: @STOP( 'stopped here'));", "F = V;"});
  EXPECT_TRUE(has_message(258)) << out;
  ASSERT_EQ(host().charts.size(), 1u);
  EXPECT_TRUE(host().charts[0].deleted);
}

// The workspace cannot hold the grid: the workspace message.
TEST_F(Charts, AnExhaustedWorkspaceEndsTheChart) {
  Engine e(40000);
  const std::string out = tvtest::run_lines(e, model({"@CHARTPSURFACE( 'T', 'x', 'y', 'z', PLOT, V, 0, 1, G, 0, 1, 'L', F);"}, {"F = V;"}));
  EXPECT_TRUE(has_message(0)) << out;
  ASSERT_EQ(host().charts.size(), 1u);
  EXPECT_TRUE(host().charts[0].deleted);
}

// @CHART asks for a chart request: what to chart, the type, the header, the
// legend and axis labels (a set: mode 2, a text: 3, empty: 1) and the bins.
TEST_F(Charts, TheChartStatementFillsAChartRequest) {
  Engine e;
  tv::icell(e.env(), tv::prm::NUMBIN) = 7;
  tvtest::run_lines(e, model({"@CHART( X, 'bar', 'Header', S, 'a b c');", "@CHART( 'X Y');",
                              "@CHART( , 'PIE', , '', , 4);"}));
  ASSERT_EQ(host().chart_requests.size(), 3u);
  const auto& a = host().chart_requests[0];
  EXPECT_EQ(a.names, "X");
  EXPECT_EQ(a.type, "bar");
  EXPECT_EQ(a.header, "Header");
  EXPECT_EQ(a.legend_mode, 2);
  EXPECT_EQ(a.legend, "S");
  EXPECT_EQ(a.axis_label_mode, 3);
  EXPECT_EQ(a.axis_labels, "a b c");
  EXPECT_EQ(a.bins, 7);
  EXPECT_TRUE(a.displayed);
  EXPECT_TRUE(a.deleted);
  const auto& b = host().chart_requests[1];
  EXPECT_EQ(b.names, "X Y");
  EXPECT_EQ(b.legend_mode, -1);  // no legend given: no call
  EXPECT_EQ(b.type, "");
  const auto& c = host().chart_requests[2];
  EXPECT_EQ(c.names, "*");
  EXPECT_EQ(c.legend_mode, 1);
  EXPECT_EQ(c.bins, 4);

  // The host knows no such type: message 330; a refused request: 329.
  host().reset();
  host().refuse_chart = "CHARTTYPE";
  tvtest::run_lines(e, model({"@CHART( X, 'PARETO');"}));
  EXPECT_TRUE(has_message(330));
  ASSERT_EQ(host().chart_requests.size(), 1u);
  EXPECT_TRUE(host().chart_requests[0].deleted);
  host().reset();
  host().charts_refused = true;
  tvtest::run_lines(e, model({"@CHART( X);"}));
  EXPECT_TRUE(has_message(329));
}

// A row over sets named whole is the argument of @CHART and @SOLU: the
// chart request and the report name the row.
TEST_F(Charts, ARowOverSetsIsPassedWhole) {
  auto solved = [](const std::string& statement) {
    Engine e;
    return tvtest::run_lines(e, {"MODEL:", "SETS:", " S /A B C/: X;", "ENDSETS", "MAX = @SUM(S: X);",
                                 "@FOR(S(i): [CAP] X(i) <= 2);", "[TOT] @SUM(S: X) <= 5;", "CALC:", " @SOLVE();",
                                 " " + statement, "ENDCALC", "END", "GO"});
  };
  solved("@CHART( CAP, 'BAR');");
  ASSERT_EQ(host().chart_requests.size(), 1u);
  EXPECT_EQ(host().chart_requests[0].names, "CAP");
  const std::string whole = solved("@SOLU( 1, CAP, 'Caption');");
  const std::string named = solved("@SOLU( 1, 'CAP', 'Caption');");
  // The reports from the caption on (the solve's summary before it shows its time).
  const std::size_t at = whole.find(" Caption"), named_at = named.find(" Caption");
  ASSERT_NE(at, std::string::npos) << whole;
  ASSERT_NE(named_at, std::string::npos) << named;
  EXPECT_EQ(whole.substr(at), named.substr(named_at));
  EXPECT_EQ(whole.find("Error Code"), std::string::npos) << whole;
}

}  // namespace
