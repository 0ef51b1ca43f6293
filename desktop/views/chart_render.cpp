// Charts drawn by the Qt chart module: the kit's objects become a QChart
// with a fixed plot area, axes, series and legend, plus graphics items for
// what the module has no object for (the title bar, free texts, node labels
// and arcs). The hover texts are probes the viewer asks at a point.
#include "chart_render.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPolarChart>
#include <QRadialGradient>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <map>
#include <cmath>
#include <numbers>

#include "render_common.h"

namespace desk::charts {

using namespace kit;

namespace {

// Axis label formats of the kit as printf formats.
QString printf_format(const std::string& kit_format) {
  // The digit count starts at offset 8, just past the "g", and atoi stops at the closing brace:
  // "{value|g7}" gives 7 and so "%.7g". With no digits atoi returns 0, which is raised to 1.
  if (kit_format.rfind("{value|g", 0) == 0) {
    const int digits = std::atoi(kit_format.c_str() + 8);
    return QStringLiteral("%.") + QString::number(std::max(1, digits)) + QStringLiteral("g");
  }
  if (kit_format == "{value|0}") return QStringLiteral("%.0f");
  if (kit_format == "{value}%") return QStringLiteral("%g%");
  return QStringLiteral("%g");
}

// Collects the smallest and largest value seen. It starts inverted (lo above hi), which is what
// empty() tests, so the first value added sets both ends.
struct Range {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  // Room for the symbols at the ends of a range.
  Range padded(bool pad) const {
    if (!pad || empty()) return *this;
    // The margin is 6 percent of the span: 0 to 100 becomes -6 to 106. A range of a single value
    // has no span, so its own size is used, at least 1: 50 alone becomes 47 to 53.
    const double m = (hi > lo ? hi - lo : std::max(1.0, std::fabs(lo))) * 0.06;
    return {lo - m, hi + m};
  }
  void add(double v) {
    // NoValue marks a gap in the data and must not stretch an axis. The isfinite test also drops
    // NaN, which the comparison with NoValue lets through.
    if (v >= NoValue || !std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool empty() const { return lo > hi; }
};

// The axes of an XY chart; a layer's values go on y or, when it asks, y2.
struct XYAxes {
  QAbstractAxis* x = nullptr;
  QValueAxis* y = nullptr;
  QValueAxis* y2 = nullptr;
  // Falls back to the left axis when no second axis was made, so a layer gets a null axis only if
  // y itself is null.
  QValueAxis* YFor(const Layer& l) const { return l.useYAxis2 && y2 != nullptr ? y2 : y; }
};

// The label of category i ("" outside the labels).
std::string LabelAt(const std::vector<std::string>& labels, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < labels.size() ? labels[static_cast<std::size_t>(i)] : std::string();
}

// Builds one scene from one chart. Build() drives the other methods, which pass results to each
// other through members: m_colors and m_legend are filled before they are read, and m_polarArea
// carries the wanted circle from Radar to the margin fitting in Build. The object holds references
// to the chart and the document, so it must not outlive them.
class QtBuilder {
 public:
  QtBuilder(const BaseChart& c, const CChartDoc& d, std::vector<std::function<QString(QPointF)>>* probes)
      : m_c(c), m_doc(d), m_probes(probes) {}

  QGraphicsScene* Build();

 private:
  void Frame(QChart* chart);
  void Legend(QChart* chart, const LegendBox* legend);
  // Each call uses up one automatic colour, counting from palette entry 8, so the order of the
  // calls decides which series gets which colour.
  QColor NextAutoColor() { return render::QtColor(m_c, m_c.getColor(8 + m_auto++)); }
  // Throws std::out_of_range for a data set that AssignColors has not seen, so that method must
  // run before a layer asks for its colours.
  QColor DataSetColor(const DataSet& ds) { return m_colors.at(&ds); }
  // The colour of every data set and the legend's entries, layer by layer
  // in the order they were added.
  void AssignColors(const std::vector<std::unique_ptr<Layer>>& layers);
  // Keyed by address: the data sets must stay where they are in memory while the chart is being
  // built.
  std::map<const DataSet*, QColor> m_colors;
  void StyleAxis(QAbstractAxis* axis, const Axis& a, bool visible_line = true);
  QAbstractAxis* XAxis(QChart* chart, const XYChart& xy, bool categories_on_value);
  QValueAxis* ValueAxis(const Axis& a, Range r, bool include_zero, int pixels);
  void XYLayers(QChart* chart, const XYChart& xy);
  void PlacePlotArea(QChart* chart, const PlotArea* area);
  XYAxes AddXYAxes(QChart* chart, const XYChart& xy);
  void BarLayer(QChart* chart, const XYChart& xy, const Layer& l, const XYAxes& axes);
  void PointSeries(QChart* chart, const XYChart& xy, const Layer& l, const DataSet& ds, int field, const XYAxes& axes);
  void VectorLayer(QChart* chart, const XYChart& xy, const Layer& l);
  void Pie(QChart* chart, const PieChart& pie);
  void Radar(QPolarChart* chart, const PolarChart& polar);
  // Without a probe list the function is dropped, so the drawing code can register probes without
  // checking whether hover texts are wanted.
  void AddProbe(std::function<QString(QPointF)> f) {
    if (m_probes != nullptr) m_probes->push_back(std::move(f));
  }

  const BaseChart& m_c;
  const CChartDoc& m_doc;
  std::vector<std::function<QString(QPointF)>>* m_probes;
  QGraphicsScene* m_scene = nullptr;
  int m_auto = 0;
  std::vector<render::LegendEntry> m_legend;  // the named data sets
  QRectF m_polarArea;                         // where a polar chart's circle goes
  bool m_symbols = false;                     // scatter symbols: ranges with room at the ends
};

void QtBuilder::AssignColors(const std::vector<std::unique_ptr<Layer>>& layers) {
  for (const auto& l : layers)
    for (const auto& ds : l->dataSets) {
      // A colour of -1 asks for an automatic one. Unnamed data sets use one up too, although they
      // get no legend entry.
      const QColor c = ds->color == -1 ? NextAutoColor() : render::QtColor(m_c, ds->color);
      m_colors[ds.get()] = c;
      if (ds->named && !ds->name.empty() && (l->kind != Layer::Vector))
        m_legend.push_back({QString::fromLatin1(ds->name.c_str()), c});
    }
  // Only the entries are reversed; the colours were already given out in the layers' order and
  // stay with their data sets.
  if (m_c.legend && m_c.legend->reverse) std::reverse(m_legend.begin(), m_legend.end());
}

void QtBuilder::StyleAxis(QAbstractAxis* axis, const Axis& a, bool visible_line) {
  axis->setLinePen(QPen(QColor(0, 0, 0), a.width));
  axis->setLineVisible(visible_line);
  axis->setLabelsFont(ToQFont(a.labelFont));
  if (m_c.Invisible(a.labelFont.color)) axis->setLabelsVisible(false);
  else axis->setLabelsBrush(render::QtColor(m_c, a.labelFont.color));
  // Qt turns labels clockwise for a positive angle, hence the change of sign: 90 in the kit
  // becomes -90 here.
  axis->setLabelsAngle(-a.labelAngle);
  if (!a.title.empty()) {
    axis->setTitleText(QString::fromLatin1(a.title.c_str()));
    axis->setTitleFont(ToQFont(a.titleFont));
    axis->setTitleBrush(render::QtColor(m_c, a.titleFont.color));
  }
}

QValueAxis* QtBuilder::ValueAxis(const Axis& a, Range r, bool include_zero, int pixels) {
  auto* axis = new QValueAxis;
  // A range fixed by the chart is used only if its high end lies above its low end; otherwise the
  // range comes from the data.
  if (a.linearScale && a.high > a.low) {
    axis->setRange(a.low, a.high);
    // Dynamic ticks sit at the anchor plus whole multiples of the interval, whatever the ends of
    // the range. With low 0, high 100 and major 25 they fall on 0, 25, 50, 75 and 100.
    axis->setTickType(QValueAxis::TicksDynamic);
    if (a.major > 0) {
      axis->setTickAnchor(a.low);
      axis->setTickInterval(a.major);
    } else {
      // Round ticks inside the range the chart fixed.
      const render::Ticks t = render::NiceTicks(a.low, a.high, std::max(2, pixels / 50));
      axis->setTickAnchor(t.lo);
      axis->setTickInterval(t.step);
    }
  } else {
    // With no usable data the axis still needs a span with some width, so it shows 0 to 1.
    if (r.empty()) r = {0, 1};
    // Bars grow from zero, so zero has to be in view: data from 20 to 80 gives 0 to 80, and data
    // from -30 to -10 gives -30 to 0.
    if (include_zero) {
      r.lo = std::min(r.lo, 0.0);
      r.hi = std::max(r.hi, 0.0);
    }
    // One tick is asked for about every 50 pixels and at least 2, so 300 pixels ask for 6. The
    // axis then takes the rounded ends, which makes it start on a tick.
    const render::Ticks t = render::NiceTicks(r.lo, r.hi, std::max(2, pixels / 50));
    axis->setRange(t.lo, t.hi);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(t.lo);
    axis->setTickInterval(t.step);
  }
  axis->setLabelFormat(printf_format(a.labelFormat.empty() ? "{value|g7}" : a.labelFormat));
  return axis;
}

// The x axis of an XY chart: category labels at their positions (thinned
// so that they stay readable), else numbers.
QAbstractAxis* QtBuilder::XAxis(QChart* chart, const XYChart& xy, bool bars) {
  // The axis accessor is not const, hence the cast; the axis is only read here.
  const Axis& a = const_cast<XYChart&>(xy).xAxis();
  const QRectF plot = chart->plotArea();
  std::size_t points = 0;
  Range r;
  for (const auto& l : xy.layers) {
    // The longest data set decides how many categories there are when the labels are fewer.
    for (const auto& ds : l->dataSets) points = std::max(points, ds->values.size());
    for (double v : l->xData) r.add(v);
  }
  // Categories are used if there are labels, if there are bars, or if the layers have values but
  // no x data, in which case the points stand at 0, 1, 2 and so on.
  if (!a.labels.empty() || bars || (r.empty() && points > 0)) {
    auto* axis = new QCategoryAxis;
    const std::size_t n = std::max(points, a.labels.size());
    const double offset = bars ? 0.5 : 0.0;
    // Bars are centred on whole numbers and need half a category more at both ends: 5 categories
    // run from -0.5 to 4.5 with bars and from 0 to 4 without.
    axis->setRange(-offset, n == 0 ? 1.0 : static_cast<double>(n) - 1 + offset);
    // By default a category axis writes a label in the middle of the interval before its value;
    // here the label must stand at the value itself, below its point or bar.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QFontMetrics fm(ToQFont(a.labelFont));
    const double room = std::max(1.0, plot.width() / static_cast<double>(std::max<std::size_t>(n, 1)));
    // Labels are thinned by the height of their text, not its width. With 100 categories on 600
    // pixels each has 6 pixels; a text 14 high needs 16, so the step is 3 and labels 0, 3, 6 and
    // so on remain.
    const auto step = static_cast<std::size_t>(std::ceil((fm.height() + 2) / room));
    QString unique;
    for (std::size_t i = 0; i < a.labels.size() && i < n; i += std::max<std::size_t>(step, 1)) {
      // A category axis refuses a label it already has, so a repeated one gets zero-width spaces
      // until it is unique. It looks the same on screen and keeps its place.
      QString label = QString::fromLatin1(a.labels[i].c_str());
      while (axis->categoriesLabels().contains(label)) label += QChar(0x200B);
      // The axis wants rising values, which the loop gives it; the value is the category's index,
      // the same x the series use.
      axis->append(label, static_cast<double>(i));
    }
    // This holds for charts without a plot area. With one, AddXYAxes sets the vertical grid again
    // from the area's own colour.
    axis->setGridLineVisible(false);
    StyleAxis(axis, a);
    return axis;
  }
  // Numeric x values never pull in zero. Scatter charts get room at the ends so that the outer
  // symbols are not cut off, which relies on m_symbols being set before this call.
  QValueAxis* axis = ValueAxis(a, r.padded(m_symbols), false, static_cast<int>(plot.width()));
  StyleAxis(axis, a);
  return axis;
}

// The plot area of an XY chart at its fixed place, with its background.
void QtBuilder::PlacePlotArea(QChart* chart, const PlotArea* area) {
  if (area == nullptr) return;
  chart->setPlotArea(QRectF(area->x, area->y, area->width, area->height));
  // A background of -1 or an invisible colour leaves the plot area unpainted, so the chart's
  // background shows through.
  if (area->background != -1 && !m_c.Invisible(area->background)) {
    chart->setPlotAreaBackgroundBrush(render::QtBrush(m_c, area->background));
    chart->setPlotAreaBackgroundVisible(true);
  }
}

// The axes of an XY chart, added to it: x at the bottom, y at the left
// (synced to the second y axis when the chart asks), y2 at the right when
// a layer uses it. The value ranges come from the layers' data.
XYAxes QtBuilder::AddXYAxes(QChart* chart, const XYChart& xy) {
  auto& cxy = const_cast<XYChart&>(xy);
  const PlotArea* area = xy.plotArea.get();
  bool bars = false, y2 = false;
  Range yr, y2r;
  // This pass over the layers must finish before an axis is made: it sets m_symbols and bars,
  // which XAxis and ValueAxis depend on, and sorts the values into the range of the axis they are
  // drawn on.
  for (const auto& l : xy.layers) {
    if (l->kind == Layer::Scatter) m_symbols = true;
    if (l->kind == Layer::Bar) bars = true;
    for (const auto& ds : l->dataSets)
      for (double v : ds->values) (l->useYAxis2 ? y2r : yr).add(v);
    if (l->useYAxis2) y2 = true;
  }
  XYAxes axes;
  axes.x = XAxis(chart, xy, bars);
  chart->addAxis(axes.x, Qt::AlignBottom);
  const int plot_h = area != nullptr ? area->height : xy.getHeight();
  // The second axis is made first because a synced left axis takes its range from it.
  if (y2) {
    axes.y2 = ValueAxis(cxy.yAxis2(), y2r, false, plot_h);
    StyleAxis(axes.y2, cxy.yAxis2());
    chart->addAxis(axes.y2, Qt::AlignRight);
  }
  const Axis& ya = cxy.yAxis();
  if (ya.synced != nullptr && axes.y2 != nullptr) {
    axes.y = new QValueAxis;
    // The left axis is a linear function of the right one. With slope 1.8 and intercept 32, a
    // right axis from 0 to 100 gives a left axis from 32 to 212, so equal heights show matching
    // values.
    axes.y->setRange(axes.y2->min() * ya.syncSlope + ya.syncIntercept, axes.y2->max() * ya.syncSlope + ya.syncIntercept);
    // Eleven ticks split the range into ten equal steps, whatever numbers that gives: 32 to 212 is
    // marked every 18.
    axes.y->setTickCount(11);
    axes.y->setLabelFormat(printf_format(ya.labelFormat));
  } else {
    axes.y = ValueAxis(ya, yr.padded(m_symbols), bars, plot_h);
  }
  StyleAxis(axes.y, ya);
  if (area != nullptr) {
    axes.y->setGridLineColor(render::QtColor(m_c, area->hGrid));
    axes.y->setGridLineVisible(!m_c.Invisible(area->hGrid));
    // QCategoryAxis derives from QValueAxis, so this cast succeeds for category axes as well and
    // the area's vertical grid applies to both kinds.
    if (auto* v = qobject_cast<QValueAxis*>(axes.x)) {
      v->setGridLineColor(render::QtColor(m_c, area->vGrid));
      v->setGridLineVisible(!m_c.Invisible(area->vGrid));
    }
  }
  chart->addAxis(axes.y, Qt::AlignLeft);
  return axes;
}

void QtBuilder::XYLayers(QChart* chart, const XYChart& xy) {
  // The order matters: XAxis reads the plot area's width to thin the labels, the series need
  // finished axes to attach to, and the layers look up colours that AssignColors has to store
  // first.
  PlacePlotArea(chart, xy.plotArea.get());
  const XYAxes axes = AddXYAxes(chart, xy);
  AssignColors(xy.layers);
  // The first layer lies in front: the layers are added last one first.
  for (auto layer = xy.layers.rbegin(); layer != xy.layers.rend(); ++layer) {
    const Layer& l = **layer;
    switch (l.kind) {
      case Layer::Bar: BarLayer(chart, xy, l, axes); break;
      case Layer::Line:
      case Layer::Scatter: {
        // The extra fields of a layer's hover texts: one list for each
        // layer with symbol sizes, in the order of the layers.
        int field = 0;
        // Counts the layers with symbol sizes that come before this one. If the first layer has
        // none and the next two have some, those two get lists 0 and 1. The count runs in the
        // layers' own order, although they are drawn in reverse.
        for (auto k = xy.layers.begin(); k != xy.layers.end() && k->get() != &l; ++k)
          if (!(*k)->symbolScale.empty()) ++field;
        for (const auto& ds : l.dataSets) PointSeries(chart, xy, l, *ds, field, axes);
        break;
      }
      case Layer::Vector: VectorLayer(chart, xy, l); break;
      default: break;
    }
  }
}

// A bar layer: one bar set for each data set, with a probe over the bars.
void QtBuilder::BarLayer(QChart* chart, const XYChart& xy, const Layer& l, const XYAxes& axes) {
  auto* series = new QBarSeries;
  // Qt wants the width of the whole group as a share of the category: a gap of 0.2 gives 0.8. A
  // gap of zero or less makes the groups touch, and a huge gap still leaves 0.05.
  series->setBarWidth(l.barGap <= 0 ? 1.0 : std::max(0.05, 1.0 - l.barGap));
  for (const auto& ds : l.dataSets) {
    auto* set = new QBarSet(QString::fromLatin1(ds->name.c_str()));
    QList<qreal> values;
    values.reserve(static_cast<qsizetype>(ds->values.size()));
    // A gap in the data becomes a bar of height 0 instead of being left out, so that later values
    // stay at their own category.
    for (double v : ds->values) values.push_back(v >= NoValue ? 0 : v);
    set->append(values);
    const QColor c = DataSetColor(*ds);
    set->setColor(c);
    set->setBorderColor(m_c.Invisible(l.borderColor) || l.borderColor == -1 ? c.darker(130)
                                                                            : render::QtColor(m_c, l.borderColor));
    // The brush replaces the plain fill set above, so it has to come after setColor.
    if (l.borderEffect != 0) set->setBrush(render::Lit(c));
    if (l.aggregateLabel) {
      set->setLabelColor(QColor(0, 0, 0));
      set->setLabelFont(ToQFont(l.aggregateLabel->font));
    }
    series->append(set);
  }
  if (l.aggregateLabel) {
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
  }
  // The chart takes over the series here. A series can be attached only to axes of the chart it
  // belongs to, so this comes before attachAxis.
  chart->addSeries(series);
  series->attachAxis(axes.x);
  series->attachAxis(axes.YFor(l));
  const auto sets = series->barSets();
  const double width = series->barWidth();
  // The probe keeps this pointer into the kit's chart, as well as pointers to the Qt chart and its
  // bar sets. It may be called only while all of them exist.
  const std::vector<std::string>* xlabels = &const_cast<XYChart&>(xy).xAxis().labels;
  const std::string attribute = m_c.hoverTemplate;
  AddProbe([=](QPointF p) -> QString {
    const auto count = static_cast<double>(sets.size());
    for (qsizetype k = 0; k < sets.size(); ++k) {
      for (qsizetype i = 0; i < sets[k]->count(); ++i) {
        // Repeats the layout of the bars: the group is centred on i and shared equally by the
        // sets. At category 2 with width 0.8 and two sets, the first bar runs from 1.6 to 2.0 and
        // the second from 2.0 to 2.4.
        const double left = static_cast<double>(i) - width / 2 + width * static_cast<double>(k) / count;
        const double right = left + width / count;
        // The mapping is done at each call, so the probe follows the chart's current plot area and
        // axes.
        const QPointF a = chart->mapToPosition(QPointF(left, 0), series);
        const QPointF b = chart->mapToPosition(QPointF(right, sets[k]->at(static_cast<int>(i))), series);
        // The corners come in a different order for negative bars, hence normalized(). The extra
        // pixel on each side lets bars of height 0 be hit too.
        if (QRectF(a, b).normalized().adjusted(-1, -1, 1, 1).contains(p)) {
          HoverFields f;
          f.dataSetName = sets[k]->label().toStdString();
          f.xLabel = LabelAt(*xlabels, static_cast<int>(i));
          f.value = sets[k]->at(static_cast<int>(i));
          return QString::fromLatin1(FormatHover(attribute, f).c_str());
        }
      }
    }
    return {};
  });
}

// One data set of a line or scatter layer: its series (points, symbols,
// sizes), its custom labels and a probe at the nearest point. `field` picks
// the chart's extra hover fields of a layer with symbol sizes.
void QtBuilder::PointSeries(QChart* chart, const XYChart& xy, const Layer& l, const DataSet& ds, int field,
                            const XYAxes& axes) {
  const bool scatter = l.kind == Layer::Scatter;
  QXYSeries* series = scatter ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
  series->setName(QString::fromLatin1(ds.name.c_str()));
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(ds.values.size()));
  for (std::size_t i = 0; i < ds.values.size(); ++i) {
    // Without x data the index is the x value, and it counts the gaps: values 5, NoValue, 7 become
    // the points (0, 5) and (2, 7). A line then runs straight across the gap.
    const double x = i < l.xData.size() ? l.xData[i] : static_cast<double>(i);
    if (ds.values[i] >= NoValue) continue;
    points.push_back(QPointF(x, ds.values[i]));
  }
  series->replace(points);
  const QColor c = DataSetColor(ds);
  series->setColor(c);
  const int symbol = ds.symbolSize;
  if (scatter) {
    auto* s = static_cast<QScatterSeries*>(series);
    s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    s->setMarkerSize(std::max(1, symbol));
    s->setBorderColor(c.darker(140));
    if (ds.symbolShape == GlassSphereShape) s->setBrush(render::Sphere(c, symbol));
  } else {
    QPen pen(c);
    pen.setWidth(l.lineWidth);
    series->setPen(pen);
    if (symbol > 0) {
      series->setPointsVisible(true);
      series->setMarkerSize(symbol);
    }
  }
  chart->addSeries(series);
  series->attachAxis(axes.x);
  series->attachAxis(axes.YFor(l));
  // Sizes given point by point override the common marker size; those below 1 are raised to 1 so
  // that the point stays visible.
  if (!l.symbolScale.empty()) {
    for (std::size_t i = 0; i < l.symbolScale.size() && i < static_cast<std::size_t>(points.size()); ++i)
      series->setPointConfiguration(static_cast<int>(i), QXYSeries::PointConfiguration::Size,
                                    std::max(1.0, l.symbolScale[i]));
  }
  for (const CustomLabel& cl : l.customLabels) {
    if (cl.index < 0 || cl.index >= points.size()) continue;
    // As a child of the chart the text is deleted with it and uses the chart's own coordinates.
    auto* item = new QGraphicsSimpleTextItem(QString::fromLatin1(cl.text.c_str()), chart);
    item->setFont(ToQFont(cl.font));
    item->setBrush(render::QtColor(m_c, cl.font.color));
    // The mapping needs the series to be in the chart with its axes attached, so the labels come
    // after that. The position is worked out once and does not follow later changes.
    const QPointF at = chart->mapToPosition(points[cl.index], series);
    const QRectF r = item->boundingRect();
    // Centres the text over the point and leaves one pixel above the symbol. For a point at y 100,
    // a symbol of 10 and a text 12 high, the top is at 100 - 5 - 12 - 1 = 82.
    item->setPos(at.x() - r.width() / 2, at.y() - symbol / 2.0 - r.height() - 1);
    item->setZValue(20);
  }
  // Only a layer with symbol sizes has extra hover fields; if the chart holds no list for it, the
  // field stays empty.
  const std::vector<std::string> extra = l.symbolScale.empty() ||
                                                 static_cast<std::size_t>(field) >= m_c.extraFields.size()
                                             ? std::vector<std::string>()
                                             : m_c.extraFields[static_cast<std::size_t>(field)];
  const std::string name = ds.name;
  const bool categorical = l.xData.empty();
  // Small symbols are easy to miss with the mouse, so the reach is at least 6 pixels: a symbol of
  // 4 gives 6, one of 20 gives 12.
  const double radius = std::max(6.0, symbol / 2.0 + 2);
  const std::vector<std::string>* xlabels = &const_cast<XYChart&>(xy).xAxis().labels;
  const std::string attribute = m_c.hoverTemplate;
  AddProbe([=](QPointF p) -> QString {
    qsizetype best = -1;
    // Distances are compared squared, which saves the roots. Starting at the square of the reach
    // rules out points further away, and at equal distance the later point wins.
    double best_d = radius * radius;
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QPointF q = chart->mapToPosition(points[i], series);
      const double d = (q.x() - p.x()) * (q.x() - p.x()) + (q.y() - p.y()) * (q.y() - p.y());
      if (d <= best_d) {
        best_d = d;
        best = i;
      }
    }
    if (best < 0) return {};
    HoverFields f;
    f.dataSetName = name;
    f.x = points[best].x();
    f.value = points[best].y();
    // Without x data the x value is a category index stored as a double, so it is rounded back to
    // look up its label.
    f.xLabel = categorical ? LabelAt(*xlabels, static_cast<int>(std::lround(points[best].x()))) : std::string();
    if (static_cast<std::size_t>(best) < extra.size()) f.field0 = extra[static_cast<std::size_t>(best)];
    return QString::fromLatin1(FormatHover(attribute, f).c_str());
  });
}

// A vector layer: an arrow from each point of its first data set, drawn as
// graphics items at the chart's own pixel coordinates.
void QtBuilder::VectorLayer(QChart* chart, const XYChart& xy, const Layer& l) {
  if (l.dataSets.empty()) return;
  const DataSet& ds = *l.dataSets.front();
  const QColor c = render::QtColor(m_c, ds.color);
  QPen pen(c);
  pen.setWidth(l.lineWidth);
  for (std::size_t j = 0; j < l.xData.size() && j < ds.values.size(); ++j) {
    // The kit's own coordinate functions place the arrows, so this layer needs neither a series
    // nor the Qt axes.
    const QPointF start(xy.getXCoor(l.xData[j]), xy.getYCoor(ds.values[j]));
    // Missing lengths and directions count as 0; an arrow of length 0 gets no head.
    const double len = j < l.lengths.size() ? l.lengths[j] : 0;
    const double dir = (j < l.directions.size() ? l.directions[j] : 0) * std::numbers::pi / 180;
    // Directions run clockwise from straight up, and y is negated because pixels count downwards.
    // Direction 90 with length 20 ends 20 pixels to the right of the start.
    const QPointF end = start + QPointF(std::sin(dir) * len, -std::cos(dir) * len);
    QPainterPath path(start);
    path.lineTo(end);
    auto* shaft = new QGraphicsPathItem(path, chart);
    shaft->setPen(pen);
    shaft->setZValue(10);
    if (len > 0 && l.arrowWidth > 0) {
      const double w = l.arrowWidth;
      // The head is a triangle with its tip at the end of the shaft, as long as it is wide. For
      // direction 0, width 8 and an end at (50, 50), its other corners are (54, 58) and (46, 58).
      const QPointF back(std::sin(dir) * w, -std::cos(dir) * w);
      const QPointF side(std::cos(dir) * w / 2, std::sin(dir) * w / 2);
      QPainterPath head(end);
      head.lineTo(end - back + side);
      head.lineTo(end - back - side);
      head.closeSubpath();
      auto* arrow = new QGraphicsPathItem(head, chart);
      arrow->setPen(QPen(c, 1));
      arrow->setBrush(c);
      arrow->setZValue(10);
    }
  }
}

void QtBuilder::Pie(QChart* chart, const PieChart& pie) {
  auto* series = new QPieSeries;
  // The whole chart is the plot area (the sector labels lie outside the
  // pie); the pie's centre and radius are placed in it.
  const double W = std::max(1, pie.getWidth()), H = std::max(1, pie.getHeight());
  chart->setPlotArea(QRectF(0, 0, W, H));
  series->setHorizontalPosition(pie.cx / W);
  series->setVerticalPosition(pie.cy / H);
  // Qt takes the pie's diameter as a share of the shorter side, at most 1: radius 100 in a chart
  // of 400 by 300 gives 200 / 300, about 0.67.
  series->setPieSize(std::min(1.0, 2.0 * pie.radius / std::min(W, H)));
  double total = 0;
  // Sizes count without their sign, here, in the slices and in the probe alike, so that the angles
  // and percentages agree.
  for (double v : pie.values) total += std::fabs(v);
  const bool labelled = pie.labelStyle && !m_c.Invisible(pie.labelStyle->font.color);
  for (std::size_t i = 0; i < pie.values.size(); ++i) {
    const QString label = i < pie.labels.size() ? QString::fromLatin1(pie.labels[i].c_str()) : QString();
    auto* slice = series->append(label, std::fabs(pie.values[i]));
    const QColor c = NextAutoColor();
    slice->setColor(c);
    if (pie.shading == 6) {
      QRadialGradient g(QPointF(pie.cx, pie.cy), pie.radius);
      g.setColorAt(0, c.lighter(150));
      g.setColorAt(0.75, c);
      g.setColorAt(1, c.darker(115));
      slice->setBrush(g);
    }
    slice->setBorderColor(pie.sectorEdge == -1 ? c.darker(130) : render::QtColor(m_c, pie.sectorEdge));
    slice->setBorderWidth(pie.edgeWidth);
    // The percentage is added only to a slice that has a label: 30 out of 120 reads as the label
    // followed by " (25.0%)". A total of 0 gives 0.0 instead of a division by zero.
    if (labelled && !label.isEmpty()) {
      slice->setLabelVisible(true);
      slice->setLabelFont(ToQFont(pie.labelStyle->font));
      slice->setLabelBrush(render::QtColor(m_c, pie.labelStyle->font.color));
      slice->setLabel(label + QStringLiteral(" (") +
                      QString::number(total > 0 ? 100 * std::fabs(pie.values[i]) / total : 0, 'f', 1) +
                      QStringLiteral("%)"));
    }
  }
  chart->addSeries(series);
  // The probe works on copies and plain geometry, so it needs neither the pie nor the Qt series
  // after this.
  const std::vector<double> values = pie.values;
  const std::vector<std::string> labels = pie.labels;
  const std::string attribute = m_c.hoverTemplate;
  const QPointF centre(pie.cx, pie.cy);
  const double r = pie.radius;
  AddProbe([=](QPointF p) -> QString {
    const QPointF d = p - centre;
    if (d.x() * d.x() + d.y() * d.y() > r * r || total <= 0) return {};
    // Angles clockwise from twelve o'clock, as the sectors run.
    double angle = std::atan2(d.x(), -d.y()) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180, and the left half is negative: a point straight to the left gives
    // -90, which becomes 270.
    if (angle < 0) angle += 360;
    double start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double span = 360 * std::fabs(values[i]) / total;
      // A sector includes its start but not its end. Values 1 and 3 cover 0 to 90 and 90 to 360,
      // so an angle of exactly 90 belongs to the second; a value of 0 covers nothing and is never
      // hit.
      if (angle >= start && angle < start + span) {
        HoverFields f;
        f.label = i < labels.size() ? labels[i] : std::string();
        f.percent = 100 * std::fabs(values[i]) / total;
        f.value = values[i];
        return QString::fromLatin1(FormatHover(attribute, f).c_str());
      }
      start += span;
    }
    return {};
  });
}

void QtBuilder::Radar(QPolarChart* chart, const PolarChart& polar) {
  auto& cp = const_cast<PolarChart&>(polar);
  const PlotArea* area = polar.plotArea.get();
  const double r = area != nullptr ? area->radius : 100;
  // For a polar chart the area's x and y are the centre of the circle, not a corner. Without an
  // area the circle sits in the middle of the chart with a radius of 100.
  const QPointF centre = area != nullptr ? QPointF(area->x, area->y)
                                         : QPointF(polar.getWidth() / 2.0, polar.getHeight() / 2.0);
  // The square around the circle; Build fits the chart's margins to it once the axes are in place.
  m_polarArea = QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  if (area != nullptr) {
    chart->setPlotAreaBackgroundBrush(render::QtColor(m_c, area->background));
    chart->setPlotAreaBackgroundVisible(true);
  }
  const std::vector<std::string>& labels = cp.angularAxis().labels;
  std::size_t n = labels.size();
  Range vr;
  for (const auto& l : polar.layers)
    for (const auto& ds : l->dataSets) {
      n = std::max(n, ds->values.size());
      for (double v : ds->values) vr.add(v);
    }
  auto* angular = new QCategoryAxis;
  // The full turn is n units, so position n falls on position 0: four labels stand a quarter turn
  // apart. At least 1 keeps the range from collapsing when there is no data.
  angular->setRange(0, std::max<double>(1, static_cast<double>(n)));
  angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    QString label = QString::fromLatin1(labels[i].c_str());
    while (angular->categoriesLabels().contains(label)) label += QChar(0x200B);
    angular->append(label, static_cast<double>(i));
  }
  angular->setLabelsFont(ToQFont({"arial.ttf", 8, TextColor}));
  chart->addAxis(angular, QPolarChart::PolarOrientationAngular);
  auto* radial = new QValueAxis;
  // The radial axis starts at zero, or lower if there are negative values; without data it covers
  // 0 to 1.
  const render::Ticks t = render::NiceTicks(std::min(0.0, vr.empty() ? 0 : vr.lo), vr.empty() ? 1 : vr.hi, 5);
  radial->setRange(t.lo, t.hi);
  // There is one tick more than there are steps: 0 to 80 in steps of 20 needs 5. Rounding absorbs
  // a quotient such as 3.9999, which a plain cast would cut to 3.
  radial->setTickCount(std::max(2, static_cast<int>(std::lround((t.hi - t.lo) / t.step)) + 1));
  radial->setLabelsFont(ToQFont({"arial.ttf", 8, TextColor}));
  radial->setLabelFormat(QStringLiteral("%.7g"));
  chart->addAxis(radial, QPolarChart::PolarOrientationRadial);
  const std::string attribute = m_c.hoverTemplate;
  for (const auto& l : polar.layers) {
    if (l->dataSets.empty()) continue;
    const DataSet& ds = *l->dataSets.front();
    QList<QPointF> points;
    for (std::size_t i = 0; i < ds.values.size(); ++i) points.push_back(QPointF(static_cast<double>(i), ds.values[i]));
    // Repeats the first value one step after the last to close the outline: 3, 5, 4 become the
    // points (0, 3), (1, 5), (2, 4) and (3, 3), and with three spokes the last one meets the
    // first.
    if (!ds.values.empty()) points.push_back(QPointF(static_cast<double>(ds.values.size()), ds.values.front()));
    auto* line = new QLineSeries;
    line->replace(points);
    const QColor c = render::QtColor(m_c, ds.color);
    if (l->kind == Layer::Area) {
      // With only an upper line, the area is filled from that line down to the inner end of the
      // radial axis.
      auto* area_series = new QAreaSeries(line);
      line->setParent(area_series);  // the area series does not own its boundary
      area_series->setName(QString::fromLatin1(ds.name.c_str()));
      area_series->setColor(c);
      area_series->setPen(Qt::NoPen);
      chart->addSeries(area_series);
      area_series->attachAxis(angular);
      area_series->attachAxis(radial);
      // Polar layers do not go through AssignColors, so the legend entry is added here.
      if (!ds.name.empty()) m_legend.push_back({area_series->name(), c});
      const std::vector<double> values = ds.values;
      const std::string name = ds.name;
      AddProbe([=](QPointF p) -> QString {
        for (std::size_t i = 0; i < values.size(); ++i) {
          const QPointF q = chart->mapToPosition(QPointF(static_cast<double>(i), values[i]), area_series);
          // The first corner within 6 pixels answers, even if a later one is nearer.
          if (std::hypot(q.x() - p.x(), q.y() - p.y()) <= 6) {
            HoverFields f;
            f.dataSetName = name;
            f.label = i < labels.size() ? labels[i] : std::string();
            f.value = values[i];
            return QString::fromLatin1(FormatHover(attribute, f).c_str());
          }
        }
        return {};
      });
    } else {
      QPen pen(c);
      pen.setWidth(l->lineWidth);
      line->setPen(pen);
      chart->addSeries(line);
      line->attachAxis(angular);
      line->attachAxis(radial);
    }
  }
}

void QtBuilder::Legend(QChart* chart, const LegendBox*) {
  // Qt's own legend is hidden and the entries collected in m_legend are drawn as items instead, so
  // this must run after the layers have filled the list.
  chart->legend()->setVisible(false);
  render::AddLegendItems(m_c, chart, m_legend);
}

QGraphicsScene* QtBuilder::Build() {
  // The scene goes to the caller, who has to delete it; the chart added to it below is deleted
  // along with it.
  m_scene = new QGraphicsScene;
  QChart* chart = nullptr;
  // The kind decides the class here, and the cast to QPolarChart further down relies on this same
  // test.
  if (m_c.ChartKind() == BaseChart::Polar) chart = new QPolarChart;
  else chart = new QChart;
  // Margins, spacing and rounded corners are removed so that the chart's coordinates match the
  // kit's pixels one to one.
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setGeometry(QRectF(0, 0, m_c.getWidth(), m_c.getHeight()));
  m_scene->addItem(chart);
  m_scene->setSceneRect(0, 0, m_c.getWidth(), m_c.getHeight());
  chart->setBackgroundBrush(render::QtBrush(m_c, m_c.background));
  chart->setBackgroundPen(m_c.Invisible(m_c.edge) ? QPen(Qt::NoPen) : QPen(render::QtColor(m_c, m_c.edge)));
  switch (m_c.ChartKind()) {
    case BaseChart::XY: XYLayers(chart, static_cast<const XYChart&>(m_c)); break;
    case BaseChart::Pie: Pie(chart, static_cast<const PieChart&>(m_c)); break;
    case BaseChart::Polar: Radar(static_cast<QPolarChart*>(chart), static_cast<const PolarChart&>(m_c)); break;
    default: break;
  }
  // The chart lays itself out now (axes, labels), not when events are next
  // processed: printing and copying render it at once.
  QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
  chart->layout()->activate();
  // Only Radar sets this rectangle; for other charts it is null and the plot area stays as it was
  // placed.
  if (!m_polarArea.isNull()) {
    // A polar chart takes no fixed plot area: its margins are set so that
    // the circle it lays out falls on the one asked for.
    const QRectF S = m_polarArea;
    // The first guess is the distance from each side of the square to the chart's edge. The axis
    // labels take room as well, so the circle usually comes out smaller or shifted.
    QMarginsF m(S.left(), S.top(), m_c.getWidth() - S.right(), m_c.getHeight() - S.bottom());
    // Each round lays the chart out, measures the result and corrects the margins, until left, top
    // and width are within a pixel. Three rounds at most keep this from going on when the labels
    // leave no room.
    for (int k = 0; k < 3; ++k) {
      chart->setMargins(m.toMargins());
      QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
      chart->layout()->activate();
      const QRectF P = chart->plotArea();
      if (std::fabs(P.left() - S.left()) < 1 && std::fabs(P.top() - S.top()) < 1 && std::fabs(P.width() - S.width()) < 1)
        break;
      // Each margin is changed by the amount its side missed. If the left side should be at 50 and
      // lands at 62, the left margin shrinks by 12; if the right side should be at 250 and lands
      // at 240, the right margin shrinks by 10.
      m.setLeft(m.left() - (P.left() - S.left()));
      m.setTop(m.top() - (P.top() - S.top()));
      m.setRight(m.right() - (S.right() - P.right()));
      m.setBottom(m.bottom() - (S.bottom() - P.bottom()));
    }
  }
  // The legend and the frame items come last, when the layers have filled m_legend and the layout
  // has settled.
  Legend(chart, m_c.legend.get());
  render::AddFrameItems(m_c, chart);
  return m_scene;
}

}  // namespace

QGraphicsScene* BuildQtScene(const BaseChart& chart, const CChartDoc& doc,
                             std::vector<std::function<QString(QPointF)>>* probes) {
  // The builder lives only for this call, but the probes live on: they hold pointers to the Qt
  // chart, and those of bars, lines and points also to labels in the kit's chart. Drop the probes
  // before deleting either one. A null list means no hover texts.
  QtBuilder b(chart, doc, probes);
  return b.Build();
}

}  // namespace desk::charts
