// Chart windows as the engine's chart services fill them: every type drawn
// (screenshots) with the kit calls and integer geometry its builder makes,
// the preparation's checks with their one message per document, the
// builders' own checks, hover texts, printing and copying.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>

#include "chart_calls_table.h"
#include "chart_support.h"
#include "desktop_test_support.h"
#include "shell/app.h"
#include "views/chart_build.h"
#include "views/chart_render.h"

using namespace desk;
using namespace desktest;

namespace {

// Each keyword also needs a branch in Sample and an entry in SampleCalls, whose at() throws for a
// key it does not have.
const char* const kTypes[] = {"BAR", "BUBBLE", "CONTOUR", "CURVE", "HISTO", "LINE", "NETARC",
                              "NETNODE", "PIE", "RADAR", "SCATTER", "SURFACE", "TORNADO"};

// Expected both from the preparation and from the builders' own checks, and compared as a whole
// text.
const std::string kInconsistent = "Data objects are not consistent with chart type.";

// A request filled through the document's operations, as the services do.
struct Doc {
  CChartDoc doc;
  // Keeps the order SendChart uses: type, values, objects, groups. Without objects all values fall
  // to object 1, and without bounds one series covers all count objects. A list of objects that is
  // given must be as long as the values, because LoadObjectData gets no length for it.
  Doc(int type, std::vector<double> values, std::vector<std::int32_t> objects = {}, int count = 1,
      std::vector<std::int32_t> bounds = {}) {
    doc.SetChartType(type);
    doc.SetData(values);
    if (objects.empty()) objects.assign(values.size(), 1);
    doc.LoadObjectData(count, objects.data());
    if (bounds.empty()) bounds = {0, count};
    doc.LoadGroupData(static_cast<std::int32_t>(bounds.size()) - 1, bounds.data());
  }
};

// The kit calls of one drawing of a prepared document (no window).
std::vector<std::string> build(CChartDoc& doc, int w = 800, int h = 600, bool glass = true) {
  // The marker text keeps a refused preparation apart from a chart that was not built, which gives
  // an empty list.
  if (!doc.PrepareChart()) return {"(not prepared)"};
  auto chart = charts::MakeChart(doc, w, h, charts::ViewStyle::For(glass), true);
  return chart ? chart->CallTexts() : std::vector<std::string>{};
}

// The first call beginning with a prefix ("" when there is none).
std::string find(const std::vector<std::string>& calls, const std::string& prefix) {
  // With a start position of 0, rfind can match at the beginning of the text alone, which makes it
  // a prefix test.
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) return c;
  return {};
}

// Spells out object numbers given as runs of {object, length}: {{1, 2}, {2, 3}} becomes 1, 1, 2,
// 2, 2.
std::vector<std::int32_t> objects_of(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<std::int32_t> out;
  for (auto [object, n] : runs) out.insert(out.end(), static_cast<std::size_t>(n), object);
  return out;
}

}  // namespace

TEST(ChartWindows, EveryTypeDrawsFromTheChartServicesAsItsBuilderSays) {
  // Installed before the first chart, so a message from any of the types is caught and fails the
  // test at its end.
  ChartErrors errors;
  for (const char* type : kTypes) {
    SCOPED_TRACE(type);
    const std::int64_t h = SendChart(Sample(type));
    ASSERT_NE(h, 0);
    CChartDoc* doc = DocOf(h);
    DrawAt(doc, 800, 600);
    const kit::BaseChart* chart = doc->View()->LastChart();
    ASSERT_NE(chart, nullptr);
    // Compares the whole list in order, so an added, dropped or moved kit call fails as well as a
    // changed number. The numbers belong to a client of 800 x 600.
    EXPECT_EQ(chart->CallTexts(), SampleCalls().at(type));
    EXPECT_EQ(doc->View()->Viewer()->size(), QSize(800, 600));
    Shot(doc->View()->parentWidget(), QStringLiteral("chart-") + QString::fromLatin1(type).toLower());
    CHART2DELETE(&h);
  }
  // The streamed text is evaluated when the check fails, and then the list has at least one entry,
  // so front() is not called on an empty list.
  EXPECT_TRUE(errors.seen.empty()) << errors.seen.front();
  EXPECT_TRUE(views::IsChartDocumentOpen(nullptr) == false);
}

TEST(ChartWindows, ServicesCheckTheirHandleAndTakeTheirArguments) {
  // No handle, or a window the user has closed meanwhile: refused.
  std::int64_t none = 0;
  // A handle of 0 and a null pointer to the handle are both refused with 0 rather than treated as
  // an error of the program.
  EXPECT_EQ(CHART2TYPE(&none, "LINE", 5), 0);
  EXPECT_EQ(CHART2TYPE(nullptr, "LINE", 5), 0);
  std::int64_t h = 0;
  ASSERT_EQ(CHART2CREATE(&h), 1);
  CChartDoc* doc = DocOf(h);
  // The rows depend on their order: PCURVE is refused and expects 12, the type that the TORNADO
  // row before it left behind. The first two rows show that the case of the letters does not
  // matter.
  for (const auto& [keyword, type, ok] :
       std::vector<std::tuple<const char*, int, int>>{{"line", 5, 1}, {"Pie", 8, 1}, {"TORNADO", 12, 1}, {"PCURVE", 12, 0}}) {
    EXPECT_EQ(CHART2TYPE(&h, keyword, 8), ok) << keyword;
    EXPECT_EQ(doc->m_nChartType, type) << keyword;
  }
  // The service turns a negative count into 0, while the document's own SetHistogramBins below
  // stores -2 for the same -5.
  for (const auto& [bins, stored] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {-5, 0}, {7, 7}}) {
    EXPECT_EQ(CHART2HISTOBINS(&h, &bins), 1);
    EXPECT_EQ(doc->m_nBins, stored);
  }
  doc->SetHistogramBins(-5);
  EXPECT_EQ(doc->m_nBins, -2);
  // Both 0 and 18 leave a precision of 8, while 17 is still accepted.
  for (const auto& [n, kept] : std::vector<std::pair<int, int>>{{0, 8}, {18, 8}, {17, 17}}) {
    doc->SetPrecision(n);
    EXPECT_EQ(doc->m_nPrecision, kept);
  }
  // Data discard what came before them: the legends go, the count stays.
  const std::int32_t two = 2;
  EXPECT_EQ(CHART2LEGENDS(&h, &two, "A\0B\0"), 1);
  const double values[] = {1, 2, 3};
  const std::int32_t three = 3;
  EXPECT_EQ(CHART2LOADDATA(&h, &three, values), 1);
  EXPECT_TRUE(doc->m_pLegends.empty());
  // The count outlives the list it belonged to, so m_nLegends must not be taken for the size of
  // m_pLegends.
  EXPECT_EQ(doc->m_nLegends, 2);
  // Objects arrive 1-based; the count grows to the largest.
  const std::int32_t objects[] = {1, 1, 3};
  // The call announces two objects, yet three entries are read, one for each value loaded before.
  // The entry 3 raises the count to 3, and the numbers are stored from 0, as 0, 0, 2.
  EXPECT_EQ(CHART2LOADOBJECTDATA(&h, &two, objects), 1);
  EXPECT_EQ(doc->m_nObjects, 3);
  EXPECT_EQ(doc->m_pPointObject, (std::vector<std::int32_t>{0, 0, 2}));
  CHART2DELETE(&h);
  // After the delete, doc serves as an address to look up and must not be dereferenced. The old
  // handle is refused in the same way, with 0.
  EXPECT_FALSE(views::IsChartDocumentOpen(doc));
  EXPECT_EQ(CHART2TITLE(&h, "after", 1), 0);
}

TEST(ChartWindows, TitleNamesTheModelLastHandedOver) {
  // The path belongs to the application object, which all tests share, so it is put back at the
  // end.
  const std::string saved = g_pApp->LastHandedOverPath();
  for (const auto& [path, title] : std::vector<std::pair<std::string, QString>>{
           {"/home/user/models/PLAN.tvk", QStringLiteral("Tarvo Chart - PLAN")}, {"", QStringLiteral("Tarvo Chart")}}) {
    // Has to come before CHART2CREATE, since the title is read right after the window is made.
    g_pApp->SetLastHandedOverPath(path);
    std::int64_t h = 0;
    ASSERT_EQ(CHART2CREATE(&h), 1);
    // The window shows the file name without directory and extension, and drops the dash when
    // there is no path; m_strTitle holds the full path.
    EXPECT_EQ(DocOf(h)->View()->parentWidget()->windowTitle(), title);
    EXPECT_EQ(DocOf(h)->m_strTitle, path);
    CHART2DELETE(&h);
  }
  g_pApp->SetLastHandedOverPath(saved);
}

TEST(ChartDocument, SeriesNamesAreAxisTitlesOrLabels) {
  Doc scatter(SCATTER, {1, 2, 3, 4});
  // The same setting has a different effect by type: a scatter chart takes the two names as axis
  // titles and gets no labels, while the line chart below keeps them as labels.
  scatter.doc.SetAxisNaming(true);
  scatter.doc.SetSeriesNames(2, {"COST", "PROFIT"});
  EXPECT_EQ(scatter.doc.m_strXAxisTitle, "COST");
  EXPECT_EQ(scatter.doc.m_strYAxisTitle, "PROFIT");
  EXPECT_EQ(scatter.doc.m_nLabels, 0);
  Doc line(LINE, {1, 2});
  line.doc.SetAxisNaming(true);
  line.doc.SetSeriesNames(2, {"COST", "PROFIT"});
  EXPECT_EQ(line.doc.m_pLabels, (std::vector<std::string>{"COST", "PROFIT"}));
  Doc net(NETARC, {1, 2, 3, 4});
  // Axis naming is not switched on for this one, and the axes are still titled X and Y instead of
  // taking the name A.
  net.doc.SetSeriesNames(1, {"A"});
  EXPECT_EQ(net.doc.m_strXAxisTitle, "X");
  EXPECT_EQ(net.doc.m_strYAxisTitle, "Y");
}

// The preparation's checks: each a message of its own, once per document.
TEST(ChartPreparation, DataThatDoNotFitGiveOneMessage) {
  struct Case {
    const char* what;
    int type;
    std::vector<double> values;
    std::vector<std::int32_t> objects;
    int count;
    std::vector<std::int32_t> bounds;
    // An infinite limit stands for no bound.
    double lower, upper;
    std::string message;  // "" when it prepares
  };
  // The checks on bounds depend on this: the same seven scatter values prepare with -inf and inf,
  // but are refused once the lower bound is 0.
  const double inf = HUGE_VAL;
  std::vector<double> twelve_eleven(23, 1.0);
  // In the network cases, objects 1 and 2 hold the positions of two nodes, and objects 3 and 4 the
  // from-node and to-node of one arc. The value 2.000001 is 1e-6 away from a whole number: as a
  // from-node it lies within the tolerance of 1e-5 and passes, as a to-node it is refused.
  const std::vector<Case> cases = {
      {"two series of 12 and 11 with a bound", LINE, twelve_eleven, objects_of({{1, 12}, {2, 11}}), 2, {0, 1, 2}, 0, inf,
       "Objects in a chart series must have identical lengths to specify a filter."},
      {"scatter of 7 values, bound", SCATTER, {1, 2, 3, 4, 5, 6, 7}, {}, 1, {}, 0, inf, kInconsistent},
      {"scatter of 7 values, no bound", SCATTER, {1, 2, 3, 4, 5, 6, 7}, {}, 1, {}, -inf, inf, ""},
      {"curve with an upper bound", CURVE, {1, 2, 3, 4}, {}, 1, {}, -inf, 10, "Bounds are not supported for this chart type."},
      {"network to-node not whole", NETNODE, {0, 1, 0, 1, 1, 2.000001}, objects_of({{1, 2}, {2, 2}, {3, 1}, {4, 1}}), 4, {}, -inf, inf,
       "An inadmissable data value was found for chart type."},
      {"network from-node within 1e-5", NETNODE, {0, 1, 0, 1, 2.000001, 1}, objects_of({{1, 2}, {2, 2}, {3, 1}, {4, 1}}), 4, {}, -inf,
       inf, ""},
      {"an object number below 1", BAR, {1, 2, 3}, {1, 0, 1}, 1, {}, -inf, inf, kInconsistent},
      {"series bounds past the objects", BAR, {1, 2, 3}, {}, 1, {0, 3}, -inf, inf, kInconsistent},
      {"histogram of two series", HISTO, {1, 2, 3, 4}, objects_of({{1, 2}, {2, 2}}), 2, {0, 1, 2}, -inf, inf, kInconsistent},
      {"no values", BAR, {}, {}, 1, {}, -inf, inf, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new collector and a new document for each case, because a document reports once and
    // messages must not carry over.
    ChartErrors errors;
    Doc d(c.type, c.values, c.objects, c.count, c.bounds);
    d.doc.SetLowerBound(c.lower);
    d.doc.SetUpperBound(c.upper);
    const bool prepared = d.doc.PrepareChart();
    // Handled apart because an empty message otherwise means that the data prepare; without values
    // the preparation fails and yet says nothing.
    if (c.values.empty()) {
      EXPECT_FALSE(prepared);
      EXPECT_TRUE(errors.seen.empty());
      continue;
    }
    EXPECT_EQ(prepared, c.message.empty());
    EXPECT_EQ(errors.seen, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // Later failures of the same document stay silent.
    d.doc.ReportChartError(0);
    // A document that failed above stays at its one message; one that prepared has not reported
    // yet, so this call may bring its first.
    EXPECT_LE(errors.seen.size(), 1u);
  }
}

TEST(ChartPreparation, BoundsLabelsAndBins) {
  // A pie with default bounds drops the positions of value 0, labels with them.
  Doc pie(PIE, {5, 0, 3});
  pie.doc.SetLabelList(3, {"A", "B", "C"}, true);
  ASSERT_TRUE(pie.doc.PrepareChart());
  EXPECT_EQ(pie.doc.m_data, (std::vector<double>{5, 3}));
  // build prepares the document a second time, so this also shows that preparing data already
  // reduced to 5 and 3 changes nothing more. The labels stay in step with the values: B leaves
  // together with the 0.
  EXPECT_EQ(find(build(pie.doc), "chart.setData"), R"(chart.setData([5, 3], ["A", "C"]))");
  // Labels shared by every series become the common labels.
  Doc bar(BAR, {1, 2, 3, 4}, objects_of({{1, 2}, {2, 2}}), 2, {0, 1, 2});
  // Labels run on over both series, two for each. The parts in brackets, JAN and FEB, are the same
  // in both and become the common labels.
  bar.doc.SetLabelList(4, {"PROFIT(JAN)", "PROFIT(FEB)", "COST(JAN)", "COST(FEB)"}, true);
  ASSERT_TRUE(bar.doc.PrepareChart());
  EXPECT_TRUE(bar.doc.m_bCommonLabels);
  EXPECT_EQ(bar.doc.m_pCommonLabels, (std::vector<std::string>{"JAN", "FEB"}));
  // A bin whose edges are 0 and 10.
  Doc histo(HISTO, {0, 10});
  histo.doc.SetHistogramBins(1);
  ASSERT_TRUE(histo.doc.PrepareChart());
  // Both values are counted although the label reads as open at 10: the largest value belongs to
  // the last bin and must not drop out.
  EXPECT_EQ(histo.doc.m_pBinCounts, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(histo.doc.m_pLabels.front(), "[0, 10)");
  // A radar's empty labels become single blanks.
  Doc radar(RADAR, {1, 2, 3});
  ASSERT_TRUE(radar.doc.PrepareChart());
  EXPECT_EQ(find(build(radar.doc), "angularAxis"), R"(angularAxis.setLabels([" ", " ", " "]))");
}

// The builders' own shape checks and geometry (each in a window of the size given).
TEST(ChartBuilders, ShapesAndGeometry) {
  struct Case {
    const char* what;
    int type;
    std::vector<double> values;
    std::vector<std::int32_t> objects;
    int count;
    std::vector<std::int32_t> bounds;
    int w, h;
    // May be just the beginning of a call, as in the bar case, which ends after the plot area's
    // height.
    std::string call;   // a call the drawing holds ("": none)
    bool error;         // the data error shown
  };
  // Values in a single object are read as tuples. Six bubble values are the points (1, 2, 3) and
  // (4, 5, 6), hence x [1, 4] and y [2, 5]; seven do not divide by three and give the data error.
  // Nine surface values make three triples in the same way, and eight fail. In the narrow bar case
  // the plot width stops at 0 instead of going negative.
  const std::vector<Case> cases = {
      {"pie 900 x 700", PIE, {1, 2}, {}, 1, {}, 900, 700, "chart.setPieSize(450, 335, 200)", false},
      {"pie 40 x 40", PIE, {1, 2}, {}, 1, {}, 40, 40, "chart.setPieSize(20, 38, 20)", false},
      {"pie of two series", PIE, {1, 2}, {1, 2}, 2, {0, 1, 2}, 400, 300, "", true},
      {"radar 800 x 600", RADAR, {1, 2, 3}, {}, 1, {}, 800, 600, "chart.setPlotArea(400, 315, 213, 0xFFFFFF, 0xFF000000, 1)", false},
      {"radar series of two lengths", RADAR, {1, 2, 3}, {1, 1, 2}, 2, {0, 1, 2}, 800, 600, "", true},
      {"bar narrower than its margins", BAR, {1, 2}, {}, 1, {}, 120, 200, "chart.setPlotArea(70, 70, 0, 60", false},
      {"curve of one odd object", CURVE, {1, 2, 3}, {}, 1, {}, 800, 600, "", true},
      {"curve of four one-value objects", CURVE, {1, 2, 3, 4}, {1, 2, 3, 4}, 4, {}, 800, 600,
       "chart.addLineLayer([2, 4], -1, \"\", 0)", false},
      {"scatter of three one-value objects", SCATTER, {1, 2, 3}, {1, 2, 3}, 3, {}, 800, 600, "", true},
      {"scatter of four one-value objects", SCATTER, {1, 2, 3, 4}, {1, 2, 3, 4}, 4, {}, 800, 600,
       "chart.addScatterLayer([1, 3], [2, 4], \"\", 15, 10, -1, -1)", false},
      {"bubble of 7 values", BUBBLE, {1, 2, 3, 4, 5, 6, 7}, {}, 1, {}, 800, 600, "", true},
      {"bubble of 6 values", BUBBLE, {1, 2, 3, 4, 5, 6}, {}, 1, {}, 800, 600,
       "chart.addScatterLayer([1, 4], [2, 5], \"\", 15, 10, -1, -1)", false},
      {"bubbles all negative keep their sizes", BUBBLE, {1, 2, -3, 4, 5, -6}, {}, 1, {}, 800, 600,
       "layer1.setSymbolScale([-3, -6], 0, [], 0)", false},
      {"tornado of an odd count", TORNADO, {1, 2, 3}, {}, 1, {}, 800, 600, "", true},
      {"tornado swings equal keep their order", TORNADO, {1, -3, 3, -1}, {}, 1, {}, 800, 600,
       "chart.addBoxLayer([0, -3], [0, -1], -1, \"\")", false},
      {"surface of two series", SURFACE, {1, 2, 3, 4, 5, 6}, {1, 1, 1, 2, 2, 2}, 2, {0, 1, 2}, 800, 600, "", true},
      {"surface of 8 values", SURFACE, {1, 2, 3, 4, 5, 6, 7, 8}, {}, 1, {}, 800, 600, "", true},
      {"surface of 9 values", SURFACE, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 1, {}, 800, 600,
       "chart.setData([1, 4, 7], [2, 5, 8], [3, 6, 9])", false},
      {"surface colour axis of a narrow window", SURFACE, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 1, {}, 500, 400,
       "chart.setColorAxis(28, 200, 5, 130, 4)", false},
      {"contour keeps three quarters of an inch", CONTOUR, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 1, {}, 800, 600,
       "layer1.setColorAxis(682, 70, 7, 460, 6)", false},
      {"contour of two objects", CONTOUR, {1, 2, 3, 4}, {1, 1, 2, 2}, 2, {}, 800, 600, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartErrors errors;
    Doc d(c.type, c.values, c.objects, c.count, c.bounds);
    const std::vector<std::string> calls = build(d.doc, c.w, c.h);
    if (!c.call.empty()) {
      // Cuts the expected text after its opening bracket, for example to "chart.setPieSize(", and
      // finds the first call of that name. A later call of the same name is not looked at.
      const std::string prefix = c.call.substr(0, c.call.find('(') + 1);
      const std::string got = find(calls, prefix);
      // Shortens the real call to the expected length before comparing. A call that was not found
      // stays empty and fails the check.
      EXPECT_EQ(got.substr(0, std::min(got.size(), c.call.size())), c.call);
    }
    // Cases that draw must also be silent, so an unexpected message fails them even when the call
    // is right.
    EXPECT_EQ(errors.seen, c.error ? std::vector<std::string>{kInconsistent} : std::vector<std::string>{});
  }
}

TEST(ChartBuilders, NetworkArcsAndLabelsRunOn) {
  // Two series of two arcs: (0,0)->(0,0) (no shaft), (1,1)->(1,0) (down), and
  // (2,0)->(2,1) (up), (3,0)->(4,0); labels one per arc end in a running sequence.
  Doc d(NETARC, {0, 0, 0, 0, 1, 1, 1, 0, 2, 0, 2, 1, 3, 0, 4, 0}, objects_of({{1, 8}, {2, 8}}), 2, {0, 1, 2});
  std::vector<std::string> labels;
  for (int i = 1; i <= 8; ++i) labels.push_back("N" + std::to_string(i));
  // Eight labels for four arcs. The first series uses N1 to N4 for its two arcs, so the second one
  // must begin with N5, at the start (2, 0) of its first arc.
  d.doc.SetLabelList(8, labels, false);
  const std::vector<std::string> calls = build(d.doc);
  std::vector<std::string> vectors, second_labels;
  for (const std::string& c : calls) {
    if (c.rfind("chart.addVectorLayer", 0) == 0) vectors.push_back(c);
    if (c.rfind("layer2.addCustomDataLabel", 0) == 0) second_labels.push_back(c);
  }
  // Stops the test when there is not one vector layer for each series, since both are indexed
  // below. Directions are in degrees clockwise from straight up: 0 is up, 90 right, 180 down.
  ASSERT_EQ(vectors.size(), 2u);
  EXPECT_NE(vectors[0].find("[90, 180]"), std::string::npos) << vectors[0];  // directions: no shaft, straight down
  EXPECT_NE(vectors[1].find("[0, 90]"), std::string::npos) << vectors[1];    // straight up, to the right
  EXPECT_NE(vectors[0].find("], [0, "), std::string::npos) << vectors[0];    // the first arc's length 0
  ASSERT_FALSE(second_labels.empty());
  EXPECT_EQ(second_labels.front(), R"(layer2.addCustomDataLabel(0, 0, "N5", "arialbd.ttf", 8, 0xFFFF0002, 0))");
}

TEST(ChartView, StyleHoverTextsAndThePrintedPage) {
  // Without the glass effect: a white background and grey grid lines.
  Doc plain(LINE, {1, 2, 3});
  // The style is set twice, on the document and through build's last argument, because build takes
  // the style from its argument and not from the document.
  plain.doc.SetGlassEffect(false);
  EXPECT_EQ(find(build(plain.doc, 800, 600, false), "chart.setBackground"),
            "chart.setBackground(gradient(0, 0, 0, 600, 0xFFFFFF, 0xFFFFFF), 0xFF000000, 0)");
  EXPECT_NE(find(build(plain.doc, 800, 600, false), "chart.setPlotArea").find("0xB4B4B4, 0xB4B4B4"), std::string::npos);
  // Hover texts by precision.
  Doc pie(PIE, {1, 3});
  pie.doc.SetPrecision(3);
  // The precision set above appears as g3 in the format; the contour chart below, whose precision
  // was not set, gets g8.
  EXPECT_EQ(find(build(pie.doc), "chart.getHTMLImageMap"),
            R"(chart.getHTMLImageMap("clickable", "", "title='{label} = {percent|g3}%'"))");
  Doc contour(CONTOUR, {1, 2, 3});
  EXPECT_EQ(find(build(contour.doc), "chart.getHTMLImageMap"),
            R"(chart.getHTMLImageMap("clickable", "", "title='{xLabel} = {value|g8}'"))");
  // The printed size and place of a chart on a page.
  const charts::PrintPlacement on_page = charts::PlaceChartBitmap(6000, 8000, 600, 400);
  // The chart takes nine tenths of the page width, 5400 of 6000, and keeps its proportions: 5400 *
  // 400 / 600 = 3600. Centring gives (6000 - 5400) / 2 = 300 and (8000 - 3600) / 2 = 2200.
  EXPECT_EQ(std::tie(on_page.x, on_page.y, on_page.width, on_page.height), std::make_tuple(300, 2200, 5400, 3600));
  const charts::PrintPlacement narrow = charts::PlaceChartBitmap(1001, 8000, 600, 400);
  // An odd page width shows the rounding: nine tenths of 1001 is 900.9 and becomes 900, and the
  // left margin of 50.5 becomes 50.
  EXPECT_EQ(std::tie(narrow.x, narrow.y, narrow.width, narrow.height), std::make_tuple(50, 3700, 900, 600));
}

TEST(ChartView, HoverTextsOfTheDrawnChart) {
  const std::int64_t h = SendChart(Sample("BAR"));
  CChartDoc* doc = DocOf(h);
  DrawAt(doc, 800, 600);
  charts::ChartViewer* viewer = doc->View()->Viewer();
  // The first bar (PROFIT JAN = 120) stands left of the first category.
  const std::string text = viewer->HoverTextAt(QPoint(105, 450)).toStdString();
  // Legend and label are joined without a blank between them. The point hits the bar for a drawing
  // of 800 x 600, so another size needs another point.
  EXPECT_EQ(text, "ProfitJAN = 120");
  // A point near the corner lies on no chart element and gives an empty text.
  EXPECT_EQ(viewer->HoverTextAt(QPoint(5, 5)), QString());
  CHART2DELETE(&h);
  const std::int64_t p = SendChart(Sample("PIE"));
  DrawAt(DocOf(p), 800, 600);
  // The first sector (EAST, 30 of 100) runs clockwise from twelve o'clock.
  EXPECT_EQ(DocOf(p)->View()->Viewer()->HoverTextAt(QPoint(440, 250)).toStdString(), "EAST = 30%");
  CHART2DELETE(&p);
}

TEST(ChartView, AFailedPreparationShowsOneMessageAtDrawings) {
  ChartErrors errors;
  ChartRequest r;
  r.type = "LINE";
  // A request without values still passes all services and yields a window; the failure appears
  // when the chart is drawn.
  const std::int64_t h = SendChart(r);
  ASSERT_NE(h, 0);
  DrawAt(DocOf(h), 600, 400);
  // A further drawing of the same document, which must not add a second message.
  DocOf(h)->View()->OnDraw();
  EXPECT_EQ(errors.seen, std::vector<std::string>{"Unable to format data for chart."});
  CHART2DELETE(&h);
  // A new window shows its own first message.
  const std::int64_t again = SendChart(r);
  DrawAt(DocOf(again), 600, 400);
  // The count of reports is kept with the document and not with the sink, so the second window
  // adds its own message to the one already collected.
  EXPECT_EQ(errors.seen.size(), 2u);
  CHART2DELETE(&again);
}

TEST(ChartView, PrintsToPdfAndCopiesAsAnImage) {
  QTemporaryDir dir;
  for (const char* type : {"BAR", "TORNADO", "SURFACE"}) {
    SCOPED_TRACE(type);
    const std::int64_t h = SendChart(Sample(type));
    CChartDoc* doc = DocOf(h);
    DrawAt(doc, 600, 400);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.path() + QStringLiteral("/") + QString::fromLatin1(type) + QStringLiteral(".pdf");
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(doc->View()->PrintTo(printer));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page tree's "/Type /Pages" begins with the same characters, so the search includes what
    // follows "Page": a line end, a closing bracket or a further entry. The sum must come to one
    // page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>>") +
                  bytes.count("/Type /Page /"),
              1);
    doc->View()->OnEditCopy();
    const QImage copied = QGuiApplication::clipboard()->image();
    // The copied image has the size of the client that was drawn, without the window's frame.
    EXPECT_EQ(copied.size(), QSize(600, 400));
    CHART2DELETE(&h);
  }
}
