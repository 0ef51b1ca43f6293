// Charts a model asks for and the solution request: the chart statements
// of a calculation section open one window each; the Solution command's
// dialog (its checks, its name lists) and the report and chart builder
// turning a request into engine reports and chart documents; the older
// chart statement's services; the value list.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "chart_support.h"
#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/solution_dialog.h"
#include "document/solution_report.h"
#include "document/text_doc.h"
#include "document/tolerances.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"
#include "tarvo_host.h"
#include "views/chart_doc.h"
#include "views/chart_view.h"
#include "views/views.h"

using namespace desk;
using namespace desktest;

namespace {

// A change to these numbers moves the expected optimum in the tests below: they count on MAKE
// being 25, 17.5 and 0, and on the names PRODUCT, PROFIT, HOURS, MAKE and LABOR.
const char* kPlan =
    "MODEL:\n"
    "SETS:\n"
    " PRODUCT /CHAIR TABLE DESK/: PROFIT, HOURS, MAKE;\n"
    "ENDSETS\n"
    "DATA:\n"
    " PROFIT = 30 50 60;\n"
    " HOURS = 2 4 5;\n"
    "ENDDATA\n"
    "MAX = @SUM(PRODUCT(P): PROFIT(P) * MAKE(P));\n"
    "[LABOR] @SUM(PRODUCT(P): HOURS(P) * MAKE(P)) <= 120;\n"
    "@FOR(PRODUCT(P): @BND(0, MAKE(P), 25));\n"
    "END\n";

// Every chart statement of the language, one window each.
const char* kCharts =
    "MODEL:\n"
    "SETS:\n"
    " S /A B C D E/: X, Y, W, V;\n"
    " N /1..4/: NX, NY;\n"
    " ARCS /1..3/: F, T;\n"
    "ENDSETS\n"
    "DATA:\n"
    " X = 1 2 3 4 5;\n"
    " Y = 3 1 4 1 5;\n"
    " W = 2 7 1 8 2;\n"
    " V = 5 4 3 2 1;\n"
    " NX = 0 2 2 4;\n"
    " NY = 0 1 -1 0;\n"
    " F = 1 1 2;\n"
    " T = 2 3 4;\n"
    "ENDDATA\n"
    "PROCEDURE P:\n"
    " FZ = @SIN(PX) * @COS(PY);\n"
    "ENDPROCEDURE\n"
    "CALC:\n"
    " @CHARTBAR('Bar', 'S', 'Value', 'X', X, 'Y', Y);\n"
    " @CHARTLINE('Line', 'S', 'Value', 'X', X, 'Y', Y);\n"
    " @CHARTPIE('Pie', 'W', W);\n"
    " @CHARTRADAR('Radar', 'X', X, 'Y', Y);\n"
    " @CHARTCURVE('Curve', 'x', 'y', 'XY', X, Y);\n"
    " @CHARTSCATTER('Scatter', 'x', 'y', 'XY', X, Y);\n"
    " @CHARTBUBBLE('Bubble', 'x', 'y', 'XYW', X, Y, W);\n"
    " @CHARTHISTO('Histo', 'v', 'n', 3, 'W', W);\n"
    " @CHARTTORNADO('Tornado', 'x', 'y', 2, 'X', X, 'V', V);\n"
    " @CHARTNETARC('Arcs', 'x', 'y', 'A', X, Y, W, V);\n"
    " @CHARTNETNODE('Nodes', 'x', 'y', 'N', NX, NY, F, T);\n"
    " @CHARTPSURFACE('Surface', 'x', 'y', 'z', P, PX, 0, 3, PY, 0, 3, 'FZ', FZ);\n"
    " @CHARTPCONTOUR('Contour', 'x', 'y', 'z', P, PX, 0, 3, PY, 0, 3, 'FZ', FZ);\n"
    "ENDCALC\n"
    "MAX = R;\n"
    "R <= 1;\n"
    "END\n";

// A request of the builder's chart path.
SolutionRequest chart_request(const std::string& names, int type) {
  SolutionRequest r;
  // 1 selects a chart as output; the request that CHARTCREATE makes further down carries the same
  // value. Fields not set here keep the defaults of SolutionRequest.
  r.m_nOutputType = 1;
  r.m_strNames = names;
  r.m_nChartType = type;
  return r;
}

std::vector<std::string> legends(const CChartDoc& d) {
  // The array may hold more entries than the chart uses, so the count cuts it off. The smaller of
  // the two sizes keeps the range inside the array even when the count is larger.
  return std::vector<std::string>(
      d.m_pLegends.begin(),
      d.m_pLegends.begin() + std::min<std::size_t>(d.m_pLegends.size(), static_cast<std::size_t>(d.m_nLegends)));
}

}  // namespace

// Runs one model with thirteen chart statements and then walks through the windows. The comparison
// by index relies on FramesOf giving the windows in the order of the CALC section.
TEST(ChartStatements, EveryChartOfAModelOpensItsWindowTitledByTheModel) {
  ChartErrors errors;
  QTemporaryDir dir;
  CTextDoc* d = NewModel(kCharts, QStringLiteral("CHARTS"));
  // The file name has a folder and an extension, while the window titles below are expected to
  // carry just CHARTS.
  d->SetPathName(dir.path() + QStringLiteral("/CHARTS.tvk"), false);
  d->RunCommand(0);
  const std::vector<CChildFrameChart*> frames = FramesOf<CChildFrameChart>();
  // Fatal on purpose: the loop indexes types[] by frame, and frames 0 and 11 are read after it, so
  // another count would run past an array.
  ASSERT_EQ(frames.size(), 13u);
  const int types[] = {BAR,   LINE,    PIE,    RADAR,   CURVE,   SCATTER, BUBBLE,
                       HISTO, TORNADO, NETARC, NETNODE, SURFACE, CONTOUR};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    CChartDoc* doc = frames[i]->Document();
    SCOPED_TRACE(kChartKeywords[types[i]]);
    EXPECT_EQ(doc->m_nChartType, types[i]);
    EXPECT_EQ(frames[i]->windowTitle(), QStringLiteral("Tarvo Chart - CHARTS"));
    // The view needs its size before it draws, so the resize is followed by a round of events.
    // LastChart() then tells whether the draw really produced a chart.
    frames[i]->resize(820, 640);
    QApplication::processEvents();
    doc->View()->OnDraw();
    EXPECT_NE(doc->View()->LastChart(), nullptr);
    if (types[i] == BAR) Shot(frames[i], QStringLiteral("chart-statement-bar"));
    if (types[i] == SURFACE) Shot(frames[i], QStringLiteral("chart-statement-surface"));
  }
  EXPECT_EQ(frames[0]->Document()->m_strTitle, "Bar");
  // 50 * 50 points with three coordinates each make 7500 values. Index 11 is the surface, the
  // twelfth statement.
  EXPECT_EQ(frames[11]->Document()->m_data.size(), 7500u);  // a 50 x 50 grid of x, y and z
  // The streamed front() is evaluated only when the check fails, that is when the list has an
  // entry, so it is not called on an empty list.
  EXPECT_TRUE(errors.seen.empty()) << errors.seen.front();
  CloseFrames<CChildFrameChart>();
  // With the charts gone, the active child is taken to be the document the run opened. It goes
  // first and the model last.
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument());
  CloseDoc(d);
}

// NormaliseNames rewrites the text in place and fills the name list and the series count, so each
// case starts with fresh variables.
TEST(SolutionRequest, NamesAreNormalisedIntoSeries) {
  struct Case {
    std::string in, out;
    std::vector<std::string> names;
    int series;
  };
  // Blanks inside parentheses vanish and runs outside them shrink to one, so "X( A, B)   Y" is two
  // names, not four. A ":" starts another series and is no name itself; two with nothing between
  // them count as one. Empty text becomes "*".
  const std::vector<Case> cases = {
      {"", "*", {"*"}, 1},
      {"X( A, B)   Y", "X(A,B) Y", {"X(A,B)", "Y"}, 1},
      {"A) B C", "A) B C", {"A)", "B", "C"}, 1},  // a stray ")" leaves the depth at 0
      {"A B : C", "A B : C", {"A", "B", "C"}, 2},
      {"A: :B", "A:B", {"A", "B"}, 2},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    std::vector<std::string> names;
    int series = 0;
    NormaliseNames(text, names, series);
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(names, c.names) << c.in;
    EXPECT_EQ(series, c.series) << c.in;
  }
  // Leading blanks go, inner runs become one blank, and a trailing run leaves one blank behind.
  // The dialog test below expects that last blank too.
  EXPECT_EQ(CompactNames("  abc   de  "), "ABC DE ");
  double v = 0;
  // The word for "no bound" matches in either case and yields the third argument, which lets one
  // function serve lower and upper bounds. Empty text is accepted as well.
  EXPECT_TRUE(ParseBound("none", "None", -HUGE_VAL, v));
  EXPECT_EQ(v, -HUGE_VAL);
  EXPECT_TRUE(ParseBound("", "None", HUGE_VAL, v));
  EXPECT_TRUE(ParseBound("2.5", "None", 0, v));
  EXPECT_EQ(v, 2.5);
  // The whole text has to be a number; a valid start such as 2.5 is not enough.
  EXPECT_FALSE(ParseBound("2.5x", "None", 0, v));
}

// Drives the dialog without exec(): controls are set directly and accept() plays the OK button.
// Refused input comes first, then valid input in the same dialog.
TEST(SolutionRequest, TheDialogChecksWhatAChartNeeds) {
  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  // The run gives the engine the model whose names fill the lists, so it has to come before the
  // dialog is built. The window the run opened is closed again.
  d->RunCommand(0);
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument());
  SolutionRequest r;
  r.m_strNames = " * ";
  // The dialog writes its result back into r, which is read after accept(). r therefore has to
  // outlive the dialog.
  CSolutionDlg dialog(r, g_pApp->MainFrame());
  Shot(&dialog, QStringLiteral("solution-dialog"));
  EXPECT_EQ(dialog.NamesCombo()->currentText(), QString());  // "*" shows as nothing
  // The engine's names: scalars, attributes, rows; the sets.
  EXPECT_GE(dialog.NamesCombo()->findText(QStringLiteral("MAKE")), 0);
  // findText() returns -1 for a missing text, so 0 or more means the name is listed, wherever it
  // stands.
  EXPECT_GE(dialog.NamesCombo()->findText(QStringLiteral("LABOR")), 0);
  EXPECT_GE(dialog.LegendCombo()->findText(QStringLiteral("PRODUCT")), 0);
  // Controls are found by number. Here 1128 is Chart, 1144 Histo, 1027 the nonzero box, 1142 and
  // 1143 the lower and upper bound, and 1241 the bin count.
  auto radio = [&](int id) { return ById<QRadioButton>(&dialog, id); };
  auto edit = [&](int id) { return ById<QLineEdit>(&dialog, id); };
  auto box = [&](int id) { return ById<QCheckBox>(&dialog, id); };
  // Text output: the chart controls off; Chart: on, the nonzero box cleared.
  EXPECT_FALSE(radio(1129)->isEnabled());
  // Checked first, so that the switch to Chart has something to clear.
  box(1027)->setChecked(true);
  // click() emits clicked() as a mouse click does, whereas setChecked() would only report the
  // toggle.
  radio(1128)->click();
  EXPECT_TRUE(radio(1129)->isEnabled());
  EXPECT_FALSE(box(1027)->isChecked());
  EXPECT_FALSE(box(1027)->isEnabled());
  EXPECT_FALSE(edit(1241)->isEnabled());
  radio(1144)->click();  // Histo
  EXPECT_TRUE(edit(1241)->isEnabled());
  // The checks of OK, each with its message; the dialog stays.
  QStringList messages;
  // Has to exist before the first accept(), because a modal message box would otherwise wait for a
  // user. It stays in force for all three messages.
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* b = qobject_cast<QMessageBox*>(m)) {
      messages << b->text();
      b->accept();
    }
  });
  auto ok = [&] {
    dialog.accept();
    QApplication::processEvents();
  };
  // Each step corrects the field refused before and spoils the next one, so the three messages
  // arrive in the order lower bound, upper bound, bins.
  edit(1142)->setText(QStringLiteral("3x"));
  ok();
  edit(1142)->setText(QStringLiteral("NONE"));
  edit(1143)->setText(QStringLiteral("abc"));
  ok();
  edit(1143)->setText(QStringLiteral("10"));
  edit(1241)->setText(QStringLiteral("-2"));
  ok();
  // A message may be answered only after accept() has returned, so events run until all three are
  // in. The five seconds keep a missing message from hanging the test.
  QElapsedTimer t;
  t.start();
  while (messages.size() < 3 && t.elapsed() < 5000) QApplication::processEvents();
  EXPECT_EQ(messages,
            (QStringList{QStringLiteral("Input a number or 'None' for a lower bound."),
                         QStringLiteral("Input a number or 'None' for an upper bound."),
                         QStringLiteral("Input a non-negative integer for bin count.  Input 0 to let Tarvo decide.")}));
  // 0 is QDialog::Rejected and also the result of a dialog that has not been closed, so a refused
  // OK has not accepted it.
  EXPECT_EQ(dialog.result(), 0);
  // Valid: two names compacted and upper-cased, the bounds, the bins to NUMBIN.
  edit(1241)->setText(QStringLiteral("0"));
  dialog.NamesCombo()->setEditText(QStringLiteral("  make   hours "));
  ok();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // "  make   hours " loses its leading blanks, shrinks the inner run and keeps one blank at the
  // end.
  EXPECT_EQ(r.m_strNames, "MAKE HOURS ");
  // The field still says NONE from the second step, which for a lower bound means minus infinity.
  EXPECT_EQ(r.m_dLower, -HUGE_VAL);
  EXPECT_EQ(r.m_dUpper, 10);
  EXPECT_EQ(r.m_nChartType, HISTO);
  // The bin count is stored as an engine parameter, so it is read back through a fresh load and
  // not from the request.
  CTARVOTolerances tol;
  tol.Load();
  EXPECT_EQ(tol.Int(prm_NUMBIN), 0);
  // Picking a second name after the first gives the two with one blank.
  dialog.NamesCombo()->setEditText(QStringLiteral("MAKE"));
  // The insertion depends on the cursor: position 4 is the end of MAKE. PrepareNameInsert comes
  // before InsertSelectedName, since picking an entry would otherwise replace the typed text.
  dialog.NamesCombo()->lineEdit()->setCursorPosition(4);
  dialog.PrepareNameInsert(dialog.NamesCombo());
  dialog.InsertSelectedName(dialog.NamesCombo(), dialog.NamesCombo()->findText(QStringLiteral("PROFIT")));
  // The name goes in once the list has closed (a posted step).
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return dialog.NamesCombo()->currentText().trimmed() == QStringLiteral("MAKE PROFIT"); }, 10000))
      << dialog.NamesCombo()->currentText().toStdString();
  // 4 letters, a blank and 6 letters: the cursor stands behind PROFIT, ready for a further name.
  EXPECT_EQ(dialog.NamesCombo()->lineEdit()->cursorPosition(), 11);
  CloseDoc(d);
}

// Calls the builder directly with one request after another. The chart windows are closed after
// each, so that the count of one belongs to the latest request.
TEST(SolutionRequest, TheBuilderChartsTheNamedValues) {
  ChartErrors errors;
  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  d->RunCommand(0);
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument());
  // Loaded before the first report, to be compared with a second load after the last one.
  CTARVOTolerances before;
  before.Load();
  // One attribute as a bar chart: its values, labelled by the report's names.
  SolutionRequest bar = chart_request("MAKE", BAR);
  BuildSolutionReport(d, bar, 0, nullptr);
  std::vector<CChildFrameChart*> frames = FramesOf<CChildFrameChart>();
  ASSERT_EQ(frames.size(), 1u);
  CChartDoc* c = frames[0]->Document();
  // Profit per hour is 15, 12.5 and 12. CHAIR goes to its bound of 25 and takes 50 hours, TABLE
  // gets the other 70 / 4 = 17.5, and nothing is left for DESK.
  EXPECT_EQ(c->m_data, (std::vector<double>{25, 17.5, 0}));
  // Just the first three labels are compared, one for each value; the array itself may be longer.
  EXPECT_EQ(std::vector<std::string>(c->m_pLabels.begin(), c->m_pLabels.begin() + 3),
            (std::vector<std::string>{"MAKE( CHAIR)", "MAKE( TABLE)", "MAKE( DESK)"}));
  // The blank in front belongs to the legend text: a series legend puts one before each of its
  // names.
  EXPECT_EQ(legends(*c), (std::vector<std::string>{" MAKE"}));
  EXPECT_EQ(frames[0]->windowTitle(), QStringLiteral("Tarvo Chart - PLAN"));
  c->View()->OnDraw();
  Shot(frames[0], QStringLiteral("chart-solution-bar"));
  CloseFrames<CChildFrameChart>();
  // Two names, ":" and a third: two series of names 0..2 and 2..3.
  SolutionRequest line = chart_request("profit hours : make", LINE);
  BuildSolutionReport(d, line, 0, nullptr);
  frames = FramesOf<CChildFrameChart>();
  ASSERT_EQ(frames.size(), 1u);
  c = frames[0]->Document();
  // Lower-case names find the engine's upper-case ones, yet the request keeps the text as it was
  // typed, and so do the legends.
  EXPECT_EQ(line.m_strNames, "profit hours : make");
  // Series i takes the names from entry i up to, but not including, entry i + 1. Two series
  // therefore need three entries, the last being the number of names.
  EXPECT_EQ(c->m_pSeriesStart, (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(c->m_nObjects, 3);
  EXPECT_EQ(legends(*c), (std::vector<std::string>{" profit hours", " make"}));
  CloseFrames<CChildFrameChart>();
  // A scatter of two names: their names title the axes, the legend pairs them.
  SolutionRequest scatter = chart_request("PROFIT HOURS", SCATTER);
  BuildSolutionReport(d, scatter, 0, nullptr);
  frames = FramesOf<CChildFrameChart>();
  ASSERT_EQ(frames.size(), 1u);
  c = frames[0]->Document();
  EXPECT_EQ(c->m_strXAxisTitle, "PROFIT");
  EXPECT_EQ(c->m_strYAxisTitle, "HOURS");
  EXPECT_EQ(legends(*c), (std::vector<std::string>{"(PROFIT,HOURS)"}));
  CloseFrames<CChildFrameChart>();
  // A histogram: its legend counts the values.
  SolutionRequest histo = chart_request("PROFIT", HISTO);
  BuildSolutionReport(d, histo, 0, nullptr);
  frames = FramesOf<CChildFrameChart>();
  ASSERT_EQ(frames.size(), 1u);
  // The three values are the PROFIT data of the set's members, and the double blank is part of the
  // expected text.
  EXPECT_EQ(legends(*frames[0]->Document()), (std::vector<std::string>{"Histogram of  PROFIT (N=3)"}));
  frames[0]->Document()->View()->OnDraw();
  EXPECT_NE(frames[0]->Document()->View()->LastChart(), nullptr);
  CloseFrames<CChildFrameChart>();
  // A number charts itself; names that match nothing open no window.
  SolutionRequest number = chart_request("5", PIE);
  BuildSolutionReport(d, number, 0, nullptr);
  frames = FramesOf<CChildFrameChart>();
  ASSERT_EQ(frames.size(), 1u);
  // The text "5" is taken as a value and not looked up as a name.
  EXPECT_EQ(frames[0]->Document()->m_data, (std::vector<double>{5}));
  frames[0]->Document()->View()->OnDraw();
  CloseFrames<CChildFrameChart>();
  SolutionRequest nothing = chart_request("NOSUCHNAME", BAR);
  BuildSolutionReport(d, nothing, 0, nullptr);
  EXPECT_TRUE(FramesOf<CChildFrameChart>().empty());
  // Every parameter is back; no message came up.
  CTARVOTolerances after;
  after.Load();
  EXPECT_EQ(after.Int(prm_TERSEO), before.Int(prm_TERSEO));
  EXPECT_TRUE(errors.seen.empty()) << errors.seen.front();
  EXPECT_TRUE(g_pApp->IsEngineStable());
  // The value list belongs to the application, so entries left in it would outlive the report that
  // made them.
  EXPECT_EQ(g_pApp->ValueList().Count(), 0);
  CloseDoc(d);
}

// Takes the whole way of the command: dialog, request, engine report, new window. The answer has
// to be registered before OnCommand, which returns only when the dialog is done.
TEST(SolutionRequest, TheSolutionCommandAsksAndReports) {
  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  d->RunCommand(0);
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument());
  // A text report of one name.
  AnswerNextModal([](QWidget* m) {
    if (auto* dlg = qobject_cast<CSolutionDlg*>(m)) {
      dlg->NamesCombo()->setEditText(QStringLiteral("MAKE"));
      dlg->accept();
    }
  });
  d->OnCommand(cmd::Solution);
  CTextDoc* report = g_pApp->MainFrame()->FindActiveChildDocument();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind(), DocKind::SolutionReport);
  // DESK has the value 0, so finding it also shows that zero values are listed when the nonzero
  // box is left alone.
  EXPECT_NE(report->GetText().find("MAKE( DESK)"), std::string::npos) << report->GetText();
  EXPECT_EQ(report->GetText().find("LABOR"), std::string::npos);
  CloseDoc(report);
  // The model document keeps the request after the report is made.
  EXPECT_EQ(d->SolutionRequestRecord().m_strNames, "MAKE");
  CloseDoc(d);
}

// Calls the services in sequence on one handle, so each check builds on the state the calls before
// it left.
TEST(ChartRequests, TheOlderChartServicesFillARequest) {
  std::int64_t h = 0;
  ASSERT_EQ(CHARTCREATE(g_pApp->env(), &h), 1);
  // The handle is the address of a request, which lets the test read the fields directly. r is
  // valid only until CHARTDELETE.
  const auto* r = reinterpret_cast<const SolutionRequest*>(h);
  EXPECT_EQ(r->m_nOutputType, 1);
  EXPECT_EQ(r->m_strNames, "*");
  EXPECT_EQ(CHARTTYPE(&h, "scatter", 1), 1);
  EXPECT_EQ(r->m_nChartType, SCATTER);
  // TORNADO is a chart type elsewhere, but this service refuses it with 0 and leaves the type at
  // SCATTER.
  EXPECT_EQ(CHARTTYPE(&h, "TORNADO", 1), 0);
  EXPECT_EQ(r->m_nChartType, SCATTER);
  // The services take their numbers by address, hence the named constants.
  const std::int32_t negative = -3, four = 4, one = 1, two = 2;
  // A negative count is not refused; it is stored as 0.
  EXPECT_EQ(CHARTHISTOBINS(&h, &negative), 1);
  EXPECT_EQ(r->m_nBins, 0);
  // Mode 4 is refused and changes nothing. Mode 2 stores the text, and mode 1 succeeds but empties
  // it.
  EXPECT_EQ(CHARTLEGEND(&h, &four, "X"), 0);
  EXPECT_EQ(r->m_nLegendMode, 0);
  EXPECT_EQ(CHARTLEGEND(&h, &two, "PRODUCT"), 1);
  EXPECT_EQ(r->m_strLegend, "PRODUCT");
  EXPECT_EQ(CHARTLEGEND(&h, &one, "ignored"), 1);
  EXPECT_EQ(r->m_strLegend, "");
  EXPECT_EQ(CHARTAXISLABELS(&h, &two, "PRODUCT"), 1);
  // Unlike the legend, the axis labels keep their earlier text when mode 1 is set.
  EXPECT_EQ(CHARTAXISLABELS(&h, &one, "ignored"), 1);
  EXPECT_EQ(r->m_strAxisLabels, "PRODUCT");
  EXPECT_EQ(CHARTTEMPLATESTRING(&h, "NOSUCHNAME", 1), 1);
  // Nothing matches: no window, a true result.
  EXPECT_EQ(CHARTDISPLAY(&h), g_pApp->OutputDoc() != nullptr ? 1 : 0);
  EXPECT_TRUE(FramesOf<CChildFrameChart>().empty());
  EXPECT_EQ(CHARTDELETE(&h), 1);
  std::int64_t none = 0;
  // A zero handle may be deleted with success, while the services that need a request return 0.
  EXPECT_EQ(CHARTDELETE(&none), 1);
  EXPECT_EQ(CHARTTYPE(&none, "BAR", 1), 0);
  EXPECT_EQ(CHARTDISPLAY(&none), 0);
}

TEST(ChartRequests, TheChartStatementChartsTheSolution) {
  // @SOLVE stands before @CHART because the chart takes the values MAKE has at that moment.
  const char* model =
      "MODEL:\n"
      "SETS:\n"
      " PRODUCT /CHAIR TABLE DESK/: PROFIT, MAKE;\n"
      "ENDSETS\n"
      "DATA:\n"
      " PROFIT = 30 50 60;\n"
      "ENDDATA\n"
      "MAX = @SUM(PRODUCT(P): PROFIT(P) * MAKE(P));\n"
      "@FOR(PRODUCT(P): MAKE(P) <= 10);\n"
      "CALC:\n"
      " @SOLVE();\n"
      " @CHART( MAKE, 'bar', 'The plan', PRODUCT);\n"
      "ENDCALC\n"
      "END\n";
  // Opened ahead of the run, so that the window is already there when the CALC section executes.
  g_pApp->OpenCommandWindow(false);
  CTextDoc* d = NewModel(model, QStringLiteral("PLANC"));
  d->RunCommand(0);
  const std::vector<CChildFrameChart*> frames = FramesOf<CChildFrameChart>();
  ASSERT_EQ(frames.size(), 1u);
  CChartDoc* c = frames[0]->Document();
  EXPECT_EQ(c->m_nChartType, BAR);
  EXPECT_EQ(c->m_strTitle, "The plan");
  // Each profit is positive and the only limit is 10, so each product ends at 10.
  EXPECT_EQ(c->m_data, (std::vector<double>{10, 10, 10}));
  // The legends are the members of the set given as the last argument, not the attribute's name as
  // in the builder's bar chart.
  EXPECT_EQ(legends(*c), (std::vector<std::string>{"CHAIR", "TABLE", "DESK"}));
  CloseFrames<CChildFrameChart>();
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument());
  CloseDoc(d);
}
