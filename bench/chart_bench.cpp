// chart_bench [--points N] [--nonzeros Z] [--rows R] [--runs K] [--parts chart,picture,browser]:
// the desktop program's charts and model views, run as the program runs
// them (under xvfb-run; bench/chart_bench.sh does that).
//
// Chart: a CURVE chart of N points drawn to an image as a chart window
// draws it (preparation, builder, kit, renderer) against the chart module
// itself drawing one line series of the same points with two value axes, a
// title and a legend into an image of the same size. Prints both and the
// ratio (target: at most 1.5).
//
// Picture: the matrix picture of a generated matrix of Z nonzeros (and of
// Z/4, the peer) drawn whole into a window-sized image. Prints the
// nanoseconds a nonzero of both and their ratio (1 is linear).
//
// Browser: a model of R rows (and of R/10, the peer) in a model window:
// the browser's first showing (compile and generation with the outline,
// then the lists read and the tree filled) and, again, the lists read and
// the tree filled alone. Prints the times, the entries and the ratios per
// entry.
#include <QApplication>
#include <QChart>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QMdiArea>
#include <QPainter>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop_timing.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "shell/splash.h"
#include "shell/text_view.h"
#include "views/browser.h"
#include "views/chart_build.h"
#include "views/chart_doc.h"
#include "views/chart_render.h"
#include "views/picture.h"

using namespace desk;

namespace {

struct Options {
  int points = 100000;
  long nonzeros = 1000000;
  int rows = 100000;
  int runs = 3;
  QStringList parts = {QStringLiteral("chart"), QStringLiteral("picture"), QStringLiteral("browser")};
};

using deskbench::median;
using deskbench::seconds;

constexpr int kWidth = 800, kHeight = 600;

// Keeps a result alive so that no work is optimised away.
volatile unsigned g_sink = 0;
void keep(const QImage& image) { g_sink = g_sink + static_cast<unsigned>(image.pixel(kWidth / 2, kHeight / 2)); }

double curve_y(int i) { return std::sin(i * 0.001) * 10 + (i % 7) * 0.1; }

// One drawing as the chart window does it.
double draw_ours(int n) {
  CChartDoc doc;
  doc.SetChartType(CURVE);
  ChartValueArray values(2 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    values[static_cast<std::size_t>(i)] = i;
    values[static_cast<std::size_t>(n + i)] = curve_y(i);
  }
  doc.SetData(values);
  std::vector<std::int32_t> objects(values.size(), 1);
  doc.LoadObjectData(1, objects.data());
  doc.SetLegends(1, {"Series"});
  doc.SetChartTitle("Curve");
  QElapsedTimer t;
  t.start();
  if (!doc.PrepareChart()) return -1;
  auto chart = charts::MakeChart(doc, kWidth, kHeight, charts::ViewStyle::For(true), true);
  if (!chart) return -1;
  const QImage image = charts::RenderChart(*chart, doc);
  const double s = seconds(t);
  keep(image);
  return s;
}

// The same series drawn by the chart module alone.
double draw_toolkit(int n) {
  QList<QPointF> points;
  points.reserve(n);
  for (int i = 0; i < n; ++i) points.append(QPointF(i, curve_y(i)));
  QElapsedTimer t;
  t.start();
  QGraphicsScene scene;
  auto* chart = new QChart;
  scene.addItem(chart);
  chart->setGeometry(0, 0, kWidth, kHeight);
  chart->setTitle(QStringLiteral("Curve"));
  auto* series = new QLineSeries;
  series->setName(QStringLiteral("Series"));
  series->replace(points);
  chart->addSeries(series);
  auto* x = new QValueAxis;
  auto* y = new QValueAxis;
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  x->setRange(0, n - 1);
  y->setRange(-11, 11);
  chart->legend()->setVisible(true);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    scene.render(&p, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
  }
  const double s = seconds(t);
  keep(image);
  return s;
}

void bench_chart(const Options& o) {
  std::vector<double> ours, kit;
  draw_ours(1000);
  draw_toolkit(1000);
  for (int r = 0; r < o.runs; ++r) {
    ours.push_back(draw_ours(o.points));
    kit.push_back(draw_toolkit(o.points));
  }
  const double a = median(ours), b = median(kit);
  std::printf("chart %d points: chart window %8.3f ms   chart module alone %8.3f ms   ratio %.2f (target <= 1.5)\n",
              o.points, a * 1e3, b * 1e3, a / b);
  std::fflush(stdout);
}

// A generated matrix of about z nonzeros: c columns of k entries each in a
// band of rows, every third entry negative, every eleventh nonlinear.
CGraphicView::Matrix band_matrix(long z) {
  const int k = 10;
  const int columns = static_cast<int>(std::max(1L, z / k));
  const int rows = std::max(columns / 2, k);
  CGraphicView::Matrix m;
  m.rows = rows;
  m.columns = columns;
  m.start.reserve(static_cast<std::size_t>(columns) + 1);
  m.start.push_back(1);
  for (int j = 0; j < columns; ++j) {
    const int first = static_cast<int>((static_cast<long>(j) * (rows - k)) / std::max(columns - 1, 1));
    for (int e = 0; e < k; ++e) {
      const int r = first + e + 1;
      const std::size_t at = m.row.size();
      m.row.push_back(at % 11 == 0 ? -r : r);
      m.value.push_back(at % 3 == 0 ? -1.5 : 2.0);
    }
    m.start.push_back(static_cast<std::int32_t>(m.row.size()) + 1);
  }
  for (int i = 1; i <= rows; ++i) {
    const std::string name = "R" + std::to_string(i);
    m.rowText.insert(m.rowText.end(), name.begin(), name.end());
    m.rowEnd.push_back(static_cast<std::int32_t>(m.rowText.size()));
  }
  for (int j = 1; j <= columns; ++j) {
    const std::string name = "X" + std::to_string(j);
    m.colText.insert(m.colText.end(), name.begin(), name.end());
    m.colEnd.push_back(static_cast<std::int32_t>(m.colText.size()));
  }
  return m;
}

double picture_ns_per_nonzero(long z, int runs) {
  CGraphicDoc doc;
  CGraphicView view(doc, nullptr);
  view.resize(1200, 900);
  CGraphicView::Matrix m = band_matrix(z);
  const double nonzeros = static_cast<double>(m.row.size());
  view.SetMatrix(std::move(m));
  view.ShowAll();
  std::vector<double> took;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    const QImage image = view.Picture(QSize(1200, 900));
    took.push_back(seconds(t));
    keep(image);
  }
  return median(took) * 1e9 / nonzeros;
}

void bench_picture(const Options& o) {
  const double big = picture_ns_per_nonzero(o.nonzeros, o.runs), small = picture_ns_per_nonzero(o.nonzeros / 4, o.runs);
  std::printf(
      "matrix picture %ld nonzeros %7.2f ns a nonzero   %ld nonzeros %7.2f ns a nonzero   ratio %.2f (1 is linear)\n",
      o.nonzeros, big, o.nonzeros / 4, small, big / small);
  std::fflush(stdout);
}

struct BrowserTimes {
  double first = 0, fill = 0, pause = 0;
  int entries = 0;
};

// A model of n rows: one attribute, a bound row each, the sum as objective.
QString rows_model(int n) {
  return QStringLiteral(
             "MODEL:\nSETS:\n S /1..%1/: X, U;\nENDSETS\n@FOR(S(I): U(I) = I);\n"
             "MAX = @SUM(S(I): X(I));\n@FOR(S(I): [CAP] X(I) <= U(I));\nEND\n")
      .arg(n);
}

BrowserTimes bench_browser(CTARVOApp& app, int n) {
  BrowserTimes times;
  CTextDoc* doc = app.OpenNewWindow(DocKind::TextModel);
  doc->GetEditView()->SetViewText(rows_model(n));
  doc->Frame()->resize(900, 520);
  QApplication::processEvents();
  doc->OnCommand(cmd::Browser);
  auto* v = qobject_cast<COutlineView*>(doc->Frame()->BrowserPane());
  if (v == nullptr) return times;
  app.MainFrame()->MdiArea()->setActiveSubWindow(doc->Frame());
  // The event loop's longest pause while the browser first shows: a timer
  // of 10 ms notes the gaps between its ticks (the engine's polls pump
  // events during the compile and generation).
  QElapsedTimer t, since_tick;
  QTimer ticker;
  ticker.setInterval(10);
  double longest = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest = std::max(longest, seconds(since_tick));
    since_tick.start();
  });
  ticker.start();
  t.start();
  since_tick.start();
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(v, &focus);
  longest = std::max(longest, seconds(since_tick));
  ticker.stop();
  times.first = seconds(t);
  times.pause = longest;
  std::vector<double> fills;
  for (int r = 0; r < 3; ++r) {
    t.start();
    v->BuildOutline();
    v->FillTree();
    fills.push_back(seconds(t));
  }
  times.fill = median(fills);
  times.entries = v->ObjectStore().Count();
  doc->GetEditView()->SetModified(false);
  doc->Frame()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return times;
}

void bench_browser(CTARVOApp& app, const Options& o) {
  const BrowserTimes big = bench_browser(app, o.rows), small = bench_browser(app, std::max(o.rows / 10, 1));
  std::printf(
      "browser %d rows: first showing %8.3f ms (longest pause of the interface %.3f ms), lists and tree %8.3f ms, %d "
      "entries\n",
      o.rows, big.first * 1e3, big.pause * 1e3, big.fill * 1e3, big.entries);
  std::printf("browser %d rows: first showing %8.3f ms, lists and tree %8.3f ms, %d entries\n",
              std::max(o.rows / 10, 1), small.first * 1e3, small.fill * 1e3, small.entries);
  if (small.entries > 0 && big.entries > 0 && small.fill > 0)
    std::printf("browser lists and tree: ratio a entry %.2f (1 is linear)\n",
                (big.fill / big.entries) / (small.fill / small.entries));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  Options o;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QStringLiteral("--points")) o.points = std::max(args[i + 1].toInt(), 10);
    else if (args[i] == QStringLiteral("--nonzeros")) o.nonzeros = std::max(args[i + 1].toLong(), 100L);
    else if (args[i] == QStringLiteral("--rows")) o.rows = std::max(args[i + 1].toInt(), 10);
    else if (args[i] == QStringLiteral("--runs")) o.runs = std::max(args[i + 1].toInt(), 1);
    else if (args[i] == QStringLiteral("--parts")) o.parts = args[i + 1].split(QLatin1Char(','));
  }
  if (o.parts.contains(QStringLiteral("chart"))) bench_chart(o);
  if (o.parts.contains(QStringLiteral("picture"))) bench_picture(o);
  if (!o.parts.contains(QStringLiteral("browser"))) return 0;
  CTARVOApp app;
  if (!app.InitInstance({QStringLiteral("TARVO64_15")})) return 1;
  app.waitHook = [&] {
    app.waitHook = nullptr;
    CSplashWnd::HideSplashScreen();
    bench_browser(app, o);
    app.MainFrame()->CloseAllForShutdown();
    app.OnAppExit();
  };
  QApplication::exec();
  app.Shutdown();
  return 0;
}
