// The painted charts: tornado (boxes on swapped axes), contour (a scalar
// field coloured on a plot area with its colour axis) and surface (the
// same field as a lit 3-D surface in a box with walls).
#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "chart_render.h"
#include "render_common.h"

namespace desk::charts {

using namespace kit;
using Probes = std::vector<std::function<QString(QPointF)>>;

// PaintChart sends TORNADO and CONTOUR to their painters by this type number, but picks the
// surface painter by the chart's kind. A new painted type needs an entry here and a branch there.
bool IsPaintedType(int t) { return t == TORNADO || t == CONTOUR || t == SURFACE; }

namespace {

// --- a scalar field on a grid ----------------------------------------------------------

struct Field {
  // The samples stand at even steps over x0..x1 and y0..y1, with the first and last sample on the
  // borders. zmin and zmax are the range of the input points, not of the samples.
  int nx = 0, ny = 0;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1, zmin = 0, zmax = 1;
  std::vector<double> z;  // row by row, y0 first
  // No bounds check: i must lie in 0..nx-1 and j in 0..ny-1. With nx = 120, at(3, 2) reads z[243].
  double at(int i, int j) const { return z[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)]; }
  // The value at a point of the box (bilinear).
  double value(double x, double y) const {
    // Bilinear reading needs two samples each way; a smaller field answers with its first value,
    // an empty one with 0.
    if (nx < 2 || ny < 2) return z.empty() ? 0 : z[0];
    // Points outside the box take the value of the nearest border, because the position is clamped
    // before it is scaled to sample steps.
    const double fx = std::clamp((x - x0) / (x1 - x0), 0.0, 1.0) * (nx - 1);
    const double fy = std::clamp((y - y0) / (y1 - y0), 0.0, 1.0) * (ny - 1);
    // The cell index stops at nx - 2 so that i + 1 exists. On the right border with nx = 120, fx
    // is 119, i becomes 118 and a becomes 1, which reads sample 119 exactly.
    const int i = std::min(static_cast<int>(fx), nx - 2), j = std::min(static_cast<int>(fy), ny - 2);
    const double a = fx - i, b = fy - j;
    return (1 - a) * (1 - b) * at(i, j) + a * (1 - b) * at(i + 1, j) + (1 - a) * b * at(i, j + 1) + a * b * at(i + 1, j + 1);
  }
};

// The scattered points (x, y, z) sampled on an nx x ny grid: a full grid
// of the points is read bilinearly, anything else by inverse distances
// (over bins of the points when they are many).
Field Interpolate(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int nx,
                  int ny) {
  Field f;
  f.nx = nx;
  f.ny = ny;
  // The shortest of the three lists sets the count; surplus entries of the longer ones are
  // ignored.
  const std::size_t n = std::min({x.size(), y.size(), z.size()});
  if (n == 0) {
    // Without points the field is flat zero over the default unit box, so callers still get nx *
    // ny samples to read.
    f.z.assign(static_cast<std::size_t>(nx * ny), 0);
    return f;
  }
  f.x0 = *std::min_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  f.x1 = *std::max_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  f.y0 = *std::min_element(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  f.y1 = *std::max_element(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  // Points that all share one x (or one y) would give a box of no width; widening it to 1 keeps
  // the later divisions by x1 - x0 away from zero.
  if (f.x1 <= f.x0) f.x1 = f.x0 + 1;
  if (f.y1 <= f.y0) f.y1 = f.y0 + 1;
  // Both ways of sampling below form weighted means of the input, so no sample falls outside this
  // range, and ticks or colours derived from it cover the whole field.
  f.zmin = *std::min_element(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n));
  f.zmax = *std::max_element(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<double> xs(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)), ys(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Field grid;
  // A full grid has as many points as distinct x times distinct y: 3 distinct x and 2 distinct y
  // need 6 points. The count alone does not prove it, since a repeated point can make up for a
  // missing one; the NAN check below settles that.
  bool full = xs.size() >= 2 && ys.size() >= 2 && xs.size() * ys.size() == n;
  if (full) {
    grid.nx = static_cast<int>(xs.size());
    grid.ny = static_cast<int>(ys.size());
    grid.x0 = xs.front();
    grid.x1 = xs.back();
    grid.y0 = ys.front();
    grid.y1 = ys.back();
    // NAN marks the places no point has filled. If one is left, the points are treated as
    // scattered.
    grid.z.assign(xs.size() * ys.size(), NAN);
    for (std::size_t k = 0; k < n; ++k) {
      // xs holds every x[k] unchanged, so the search finds the equal entry and no tolerance is
      // needed. The points may therefore come in any order.
      const auto i = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), x[k]) - xs.begin());
      const auto j = static_cast<std::size_t>(std::lower_bound(ys.begin(), ys.end(), y[k]) - ys.begin());
      grid.z[j * xs.size() + i] = z[k];
    }
    full = std::none_of(grid.z.begin(), grid.z.end(), [](double v) { return std::isnan(v); });
    // A grid of uneven steps is read by its own positions.
    if (full) {
      f.z.resize(static_cast<std::size_t>(nx * ny));
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          // Sample positions are spread evenly over the box. The max keeps a one-sample row from
          // dividing by zero.
          const double px = f.x0 + (f.x1 - f.x0) * i / std::max(1, nx - 1);
          const double py = f.y0 + (f.y1 - f.y0) * j / std::max(1, ny - 1);
          // The last grid line at or below px, held to size - 2 so that a + 1 exists. With xs =
          // {0, 1, 4} and px = 2, a is 1 and u is (2 - 1) / (4 - 1) = 1/3; with px = 4, a is held
          // at 1 and u is 1.
          const auto a = std::clamp<std::ptrdiff_t>(std::upper_bound(xs.begin(), xs.end(), px) - xs.begin() - 1, 0, static_cast<std::ptrdiff_t>(xs.size()) - 2);
          const auto b = std::clamp<std::ptrdiff_t>(std::upper_bound(ys.begin(), ys.end(), py) - ys.begin() - 1, 0, static_cast<std::ptrdiff_t>(ys.size()) - 2);
          const double u = std::clamp((px - xs[static_cast<std::size_t>(a)]) / (xs[static_cast<std::size_t>(a) + 1] - xs[static_cast<std::size_t>(a)]), 0.0, 1.0);
          const double v = std::clamp((py - ys[static_cast<std::size_t>(b)]) / (ys[static_cast<std::size_t>(b) + 1] - ys[static_cast<std::size_t>(b)]), 0.0, 1.0);
          auto g = [&](std::ptrdiff_t ii, std::ptrdiff_t jj) { return grid.z[static_cast<std::size_t>(jj) * xs.size() + static_cast<std::size_t>(ii)]; };
          f.z[static_cast<std::size_t>(j * nx + i)] =
              (1 - u) * (1 - v) * g(a, b) + u * (1 - v) * g(a + 1, b) + (1 - u) * v * g(a, b + 1) + u * v * g(a + 1, b + 1);
        }
      return f;
    }
  }
  // Scattered points: bins of the points, then inverse squared distances.
  const int bins = 48;
  // Pooling the points first bounds the work: each sample visits at most 48 * 48 = 2304 bin means,
  // however many points came in. Points that share a bin are averaged.
  std::vector<double> sum(static_cast<std::size_t>(bins * bins), 0), cnt(static_cast<std::size_t>(bins * bins), 0);
  for (std::size_t k = 0; k < n; ++k) {
    // The largest x scales to exactly 48, one past the last bin, and the clamp puts it into bin
    // 47.
    const int i = std::clamp(static_cast<int>((x[k] - f.x0) / (f.x1 - f.x0) * bins), 0, bins - 1);
    const int j = std::clamp(static_cast<int>((y[k] - f.y0) / (f.y1 - f.y0) * bins), 0, bins - 1);
    sum[static_cast<std::size_t>(j * bins + i)] += z[k];
    cnt[static_cast<std::size_t>(j * bins + i)] += 1;
  }
  struct P {
    double x, y, z;
  };
  // Each filled bin becomes one point at the bin's centre, in 0..1 coordinates. Distances are then
  // relative to the box, so an axis with large units does not outweigh the other.
  std::vector<P> pts;
  for (int j = 0; j < bins; ++j)
    for (int i = 0; i < bins; ++i)
      if (cnt[static_cast<std::size_t>(j * bins + i)] > 0)
        pts.push_back({(i + 0.5) / bins, (j + 0.5) / bins, sum[static_cast<std::size_t>(j * bins + i)] / cnt[static_cast<std::size_t>(j * bins + i)]});
  f.z.resize(static_cast<std::size_t>(nx * ny));
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // The sample in the same 0..1 coordinates as the bin centres, not in data units.
      const double px = static_cast<double>(i) / std::max(1, nx - 1), py = static_cast<double>(j) / std::max(1, ny - 1);
      double w = 0, s = 0;
      bool exact = false;
      for (const P& q : pts) {
        // d is the squared distance, so 1 / d is already the inverse-square weight. Values 10 at d
        // = 0.01 and 20 at d = 0.04 weigh 100 and 25 and give (1000 + 500) / 125 = 12.
        const double d = (q.x - px) * (q.x - px) + (q.y - py) * (q.y - py);
        // A sample on top of a bin centre takes its value directly; 1 / d would grow without bound
        // there.
        if (d < 1e-12) {
          s = q.z;
          w = 1;
          exact = true;
          break;
        }
        w += 1 / d;
        s += q.z / d;
      }
      // In the exact case s is already the value itself and must not be divided by a sum of
      // weights.
      f.z[static_cast<std::size_t>(j * nx + i)] = exact || w == 0 ? s : s / w;
    }
  return f;
}

// Blends between neighbouring entries of the default scale, with t = 0 the low end and t = 1 the
// high end; values beyond are clamped. The scale must have at least two entries. With 9 entries, t
// = 0.3 becomes 2.4: entry 2 moved 40% of the way to entry 3.
QColor scale_color(const BaseChart& c, double t) {
  const std::vector<Color>& scale = DefaultColorScale();
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(scale.size() - 1);
  // Held to size - 2 so that t = 1 blends fully into the last entry instead of reading past it.
  const auto i = std::min(static_cast<std::size_t>(t), scale.size() - 2);
  const double f = t - static_cast<double>(i);
  const QColor a = render::QtColor(c, scale[i]), b = render::QtColor(c, scale[i + 1]);
  return QColor(static_cast<int>(a.red() + (b.red() - a.red()) * f), static_cast<int>(a.green() + (b.green() - a.green()) * f),
                static_cast<int>(a.blue() + (b.blue() - a.blue()) * f));
}

// A dashed colour is an id the chart made, not a paintable value, so it has to be looked up first.
// It is drawn dotted in its first stored colour, whatever pattern it was made with; other colours
// give a solid pen.
QPen grid_pen(const BaseChart& c, Color color) {
  if (const Dynamic* d = c.FindDynamic(color); d != nullptr && d->kind == Dynamic::Dash) {
    QPen pen(render::QtColor(c, d->colors[0]));
    pen.setStyle(Qt::DotLine);
    return pen;
  }
  return QPen(render::QtColor(c, color));
}

// A colour axis: the gradient bar, its ticks and labels, its title.
void PaintColorAxis(QPainter& p, const BaseChart& c, const Axis& a, QRectF bar, const render::Ticks& t, bool labels_right) {
  // One fill per pixel row from the top down: row 0 gets 1.0, the high colour, and the last row
  // 0.0. The labels below run the same way, with t.lo at the bottom.
  for (int k = 0; k < static_cast<int>(bar.height()); ++k) {
    const double v = 1.0 - k / std::max(1.0, bar.height() - 1);
    p.fillRect(QRectF(bar.left(), bar.top() + k, bar.width(), 1), scale_color(c, v));
  }
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(bar);
  const QFont font = ToQFont(a.labelFont.file.empty() ? Font{"arial.ttf", 8, TextColor} : a.labelFont);
  p.setFont(font);
  const QFontMetrics fm(font);
  double widest = 0;
  // The half step of slack keeps the top tick despite rounding in the repeated addition. With step
  // 0.1 and t.hi = 0.3, the third addition gives slightly more than 0.3 and would otherwise be
  // dropped, while 0.4 still ends the loop. The other tick loops here rely on the same slack.
  for (double v = t.lo; v <= t.hi + t.step / 2; v += t.step) {
    const double y = bar.bottom() - (v - t.lo) / (t.hi - t.lo) * bar.height();
    const QString s = render::FormatAxisNumber(a.labelFormat, v);
    // The widest label is kept because the title has to stand clear of all of them.
    widest = std::max<double>(widest, fm.horizontalAdvance(s));
    if (labels_right) {
      p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 3, y));
      p.drawText(QPointF(bar.right() + 5, y + fm.ascent() / 2.0 - 1), s);
    } else {
      p.drawLine(QPointF(bar.left() - 3, y), QPointF(bar.left(), y));
      p.drawText(QPointF(bar.left() - 5 - fm.horizontalAdvance(s), y + fm.ascent() / 2.0 - 1), s);
    }
  }
  if (!a.title.empty()) {
    p.save();
    const QFont tf = ToQFont(a.titleFont);
    p.setFont(tf);
    p.setPen(render::QtColor(c, a.titleFont.color));
    const QFontMetrics tm(tf);
    const double x = labels_right ? bar.right() + 8 + widest + tm.ascent() : bar.left() - 8 - widest - tm.descent();
    // The origin moves to the title's place before the rotation, so the text turns about that
    // point and is centred on the middle of the bar. The restore undoes both, along with the
    // title's font and pen.
    p.translate(x, bar.center().y());
    p.rotate(labels_right ? 90 : -90);
    const QString s = QString::fromLatin1(a.title.c_str());
    p.drawText(QPointF(-tm.horizontalAdvance(s) / 2.0, 0), s);
    p.restore();
  }
}

void PaintPlotBackground(QPainter& p, const BaseChart& c, const PlotArea& a) {
  // A background of -1 means none was set, and then whatever lies beneath stays visible.
  if (a.background != -1 && !c.Invisible(a.background)) p.fillRect(QRect(a.x, a.y, a.width, a.height), render::QtBrush(c, a.background));
}

// --- tornado ------------------------------------------------------------------------------

void PaintTornado(QPainter& p, const XYChart& c, Probes* probes) {
  // The axis accessors are not const, hence the cast; the chart is only read.
  auto& xy = const_cast<XYChart&>(c);
  if (!c.plotArea) return;
  const PlotArea& a = *c.plotArea;
  PaintPlotBackground(p, c, a);
  const QRectF plot(a.x, a.y, a.width, a.height);
  const Axis& value_axis = xy.yAxis();  // horizontal once swapped
  const Axis& item_axis = xy.xAxis();   // vertical once swapped
  double lo = value_axis.low, hi = value_axis.high;
  // Without a fixed scale of positive width, values are drawn on -1..1. This also keeps hi - lo,
  // the divisor in vx, above zero; the negated test catches NaN limits as well.
  if (!value_axis.linearScale || !(hi > lo)) {
    lo = -1;
    hi = 1;
  }
  // With lo = -1, hi = 1 and a plot 400 pixels wide starting at x = 100, the value 0 lands at 300
  // and 0.5 at 400.
  auto vx = [&](double v) { return plot.left() + (v - lo) / (hi - lo) * plot.width(); };
  // Asks for about one interval per 60 pixels, and for no fewer than two.
  const render::Ticks t = render::NiceTicks(lo, hi, std::max(2, a.width / 60));
  const QFont lf = ToQFont(value_axis.labelFont.file.empty() ? Font{"arial.ttf", 8, TextColor} : value_axis.labelFont);
  const QFontMetrics fm(lf);
  p.setFont(lf);
  for (double v = t.lo; v <= t.hi + t.step / 2; v += t.step) {
    // Bars are scaled by lo and hi rather than by the tick range, so a tick beyond these limits
    // would fall outside the plot. The small tolerance keeps ticks that miss a limit by rounding.
    if (v < lo - 1e-12 || v > hi + 1e-12) continue;
    const double x = vx(v);
    // The pen is set anew on each turn because the label drawn below changes it.
    p.setPen(grid_pen(c, a.hGrid));
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    p.setPen(render::QtColor(c, value_axis.labelFont.color));
    const QString s = render::FormatAxisNumber(value_axis.labelFormat, v);
    p.drawText(QPointF(x - fm.horizontalAdvance(s) / 2.0, plot.bottom() + 4 + fm.ascent()), s);
  }
  // The first layer's first data set decides the number of rows for every layer. With no items the
  // slot is the whole plot height, which avoids dividing by zero.
  const std::size_t items = c.layers.empty() || c.layers[0]->dataSets.empty() ? 0 : c.layers[0]->dataSets[0]->values.size();
  const double slot = items > 0 ? plot.height() / static_cast<double>(items) : plot.height();
  // Item 0 is the bottom row. Three items in 300 pixels give slots of 100, with centres 50, 150
  // and 250 above the bottom edge.
  auto iy = [&](std::size_t i) { return plot.bottom() - (static_cast<double>(i) + 0.5) * slot; };
  const QFont xf = ToQFont(item_axis.labelFont.file.empty() ? Font{"arial.ttf", 8, TextColor} : item_axis.labelFont);
  const QFontMetrics xm(xf);
  p.setFont(xf);
  // A transparent label colour switches the item names off.
  if (!c.Invisible(item_axis.labelFont.color)) {
    p.setPen(render::QtColor(c, item_axis.labelFont.color));
    for (std::size_t i = 0; i < items && i < item_axis.labels.size(); ++i) {
      const QString s = QString::fromLatin1(item_axis.labels[i].c_str());
      p.save();
      p.translate(plot.left() - 6, iy(i));
      p.rotate(-item_axis.labelAngle);
      // The text ends at the origin, so names are right-aligned 6 pixels from the plot and a label
      // angle turns them about their end.
      p.drawText(QPointF(-xm.horizontalAdvance(s), xm.ascent() / 2.0), s);
      p.restore();
    }
  }
  std::vector<render::LegendEntry> legend;
  const std::string attribute = c.hoverTemplate;
  for (std::size_t k = 0; k < c.layers.size(); ++k) {
    const Layer& l = *c.layers[k];
    if (l.kind != Layer::Box || l.dataSets.empty()) continue;
    const DataSet& ds = *l.dataSets[0];
    // A data set without its own colour takes the data colour of its layer's position: entry 8 for
    // layer 0, entry 9 for layer 1.
    const QColor color = render::QtColor(c, ds.color == -1 ? c.getColor(8 + static_cast<int>(k)) : ds.color);
    if (!ds.name.empty()) legend.push_back({QString::fromLatin1(ds.name.c_str()), color});
    // A bar runs between the data set's value and the bottom stored in yData2; an item lacking
    // either is not drawn.
    for (std::size_t i = 0; i < ds.values.size() && i < l.yData2.size(); ++i) {
      const double x1 = vx(ds.values[i]), x2 = vx(l.yData2[i]);
      // The two ends may come in either order, so the left edge is the smaller and the width is
      // absolute. Bars fill 70% of the slot, and every layer uses the same rows, so later layers
      // paint over earlier ones where they overlap.
      const QRectF box(std::min(x1, x2), iy(i) - slot * 0.35, std::fabs(x2 - x1), slot * 0.7);
      // An item with no extent is skipped, as its outline would still show as a vertical line.
      if (box.width() <= 0) continue;
      p.fillRect(box, color);
      // Any border effect is shown the same way: a lighter strip along the top, 3 pixels high or a
      // third of a thin bar.
      if (l.borderEffect != 0) {
        p.fillRect(QRectF(box.left(), box.top(), box.width(), std::min(3.0, box.height() / 3)), color.lighter(140));
      }
      p.setPen(render::QtColor(c, l.borderColor == -1 ? 0 : l.borderColor));
      p.drawRect(box);
    }
  }
  // The axis lines come after the bars so that bars touching the plot's edge do not cover them.
  p.setPen(QPen(QColor(0, 0, 0), value_axis.width));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.setPen(QPen(QColor(0, 0, 0), item_axis.width));
  p.drawLine(plot.topLeft(), plot.bottomLeft());
  if (!value_axis.title.empty()) {
    const QFont tf = ToQFont(value_axis.titleFont);
    p.setFont(tf);
    p.setPen(render::QtColor(c, value_axis.titleFont.color));
    const QString s = QString::fromLatin1(value_axis.title.c_str());
    p.drawText(QPointF(plot.center().x() - QFontMetrics(tf).horizontalAdvance(s) / 2.0, plot.bottom() + 8 + fm.height() + QFontMetrics(tf).ascent()), s);
  }
  if (!item_axis.title.empty()) {
    const QFont tf = ToQFont(item_axis.titleFont);
    const QFontMetrics tm(tf);
    p.save();
    p.setFont(tf);
    p.setPen(render::QtColor(c, item_axis.titleFont.color));
    p.translate(std::max(4.0 + tm.ascent(), plot.left() - 60), plot.center().y());
    p.rotate(-90);
    const QString s = QString::fromLatin1(item_axis.title.c_str());
    p.drawText(QPointF(-tm.horizontalAdvance(s) / 2.0, 0), s);
    p.restore();
  }
  render::PaintLegend(p, c, legend);
  // The hover text reports one value from each of the first two layers, so both must exist and
  // hold data.
  if (probes != nullptr && c.layers.size() >= 2 && !c.layers[0]->dataSets.empty() && !c.layers[1]->dataSets.empty()) {
    const std::vector<std::string> labels = item_axis.labels;
    const std::vector<double> s = c.layers[0]->yData2;
    const std::vector<double> pp = c.layers[1]->yData2;
    // Everything the probe needs is captured by value, because it is called after this function
    // has returned; a reference to a local here would dangle.
    probes->push_back([=](QPointF at) -> QString {
      if (!plot.contains(at) || items == 0) return {};
      // Rows count from the bottom, as in iy: 250 pixels up with slots of 100 is item 2. The clamp
      // puts the plot's upper edge, which computes to items, into the last row.
      const auto i = static_cast<std::size_t>(std::clamp((plot.bottom() - at.y()) / slot, 0.0, static_cast<double>(items) - 1));
      HoverFields f;
      f.xLabel = i < labels.size() ? labels[i] : std::string();
      // The far ends of the item's two bars.
      f.top = i < s.size() ? s[i] : 0;
      f.bottom = i < pp.size() ? pp[i] : 0;
      return QString::fromLatin1(FormatHover(attribute, f).c_str());
    });
  }
}

// --- contour ------------------------------------------------------------------------------

void MarchingSquares(QPainter& p, const Field& f, double level, const std::function<QPointF(double, double)>& to) {
  // Each grid cell is handled alone: its corners go round in order, and an edge whose ends lie on
  // different sides of the level is cut where linear interpolation meets it. The level line
  // emerges as unconnected short pieces, and `to` turns field coordinates into pixels.
  for (int j = 0; j + 1 < f.ny; ++j)
    for (int i = 0; i + 1 < f.nx; ++i) {
      const double v[4] = {f.at(i, j), f.at(i + 1, j), f.at(i + 1, j + 1), f.at(i, j + 1)};
      const double gx[4] = {0, 1, 1, 0}, gy[4] = {0, 0, 1, 1};
      std::vector<QPointF> cut;
      for (int e = 0; e < 4; ++e) {
        const int a = e, b = (e + 1) % 4;
        // A corner equal to the level counts as above. Going round the cell therefore gives 0, 2
        // or 4 cuts, and the ends of a cut edge differ, so the division below is never by zero.
        if ((v[a] < level) == (v[b] < level)) continue;
        // Ends of 2 and 6 with level 3 give t = 0.25, a quarter of the way along the edge.
        const double t = (level - v[a]) / (v[b] - v[a]);
        const double x = f.x0 + (f.x1 - f.x0) * (i + gx[a] + t * (gx[b] - gx[a])) / (f.nx - 1);
        const double y = f.y0 + (f.y1 - f.y0) * (j + gy[a] + t * (gy[b] - gy[a])) / (f.ny - 1);
        cut.push_back(to(x, y));
      }
      if (cut.size() >= 2) p.drawLine(cut[0], cut[1]);
      // Four cuts mean a saddle, with opposite corners on the same side. The cuts are joined in
      // edge order, the first two and the last two.
      if (cut.size() == 4) p.drawLine(cut[2], cut[3]);
    }
}

// The field is resampled once, and the same samples then serve the colours, the level lines and
// the hover probe. The tick ranges tx, ty and tz are shared too, which keeps field, axes and
// colour bar in agreement. If there are several contour layers, the last one is drawn.
void PaintContour(QPainter& p, const XYChart& c, Probes* probes) {
  auto& xy = const_cast<XYChart&>(c);
  if (!c.plotArea) return;
  const PlotArea& a = *c.plotArea;
  const Layer* layer = nullptr;
  for (const auto& l : c.layers)
    if (l->kind == Layer::Contour) layer = l.get();
  const QRectF plot(a.x, a.y, a.width, a.height);
  PaintPlotBackground(p, c, a);
  if (layer == nullptr || plot.width() < 2 || plot.height() < 2) return;
  const Field f = Interpolate(layer->xData, layer->yData2, layer->zData, 120, 120);
  // The tick density is read as pixels per tick, with 20 as the least; an axis left at 0 gets 20
  // as well.
  const int density_x = std::max(20, xy.xAxis().tickDensity), density_y = std::max(20, xy.yAxis().tickDensity);
  const render::Ticks tx = render::NiceTicks(f.x0, f.x1, std::max(2, a.width / density_x));
  const render::Ticks ty = render::NiceTicks(f.y0, f.y1, std::max(2, a.height / density_y));
  const render::Ticks tz = render::NiceTicks(f.zmin, f.zmax, std::max(2, a.height / 40));
  auto to = [&](double x, double y) {
    return QPointF(plot.left() + (x - tx.lo) / (tx.hi - tx.lo) * plot.width(), plot.bottom() - (y - ty.lo) / (ty.hi - ty.lo) * plot.height());
  };
  // The field, cell by cell of 3 pixels, coloured by the colour axis.
  const int cell = 3;
  for (int py = 0; py < a.height; py += cell)
    for (int px = 0; px < a.width; px += cell) {
      // Each block is sampled at its centre. Pixels count downwards while y grows upwards, so the
      // row is measured from the bottom.
      const double x = tx.lo + (px + cell / 2.0) / plot.width() * (tx.hi - tx.lo);
      const double y = ty.lo + (plot.height() - py - cell / 2.0) / plot.height() * (ty.hi - ty.lo);
      // The ticks can reach beyond the data. Field::value would repeat the border value there, so
      // these blocks are left as plot background.
      if (x < f.x0 || x > f.x1 || y < f.y0 || y > f.y1) continue;
      const double z = f.value(x, y);
      p.fillRect(QRectF(plot.left() + px, plot.top() + py, cell, cell), scale_color(c, (z - tz.lo) / (tz.hi - tz.lo)));
    }
  if (!c.Invisible(layer->contourColor)) {
    p.setPen(QPen(layer->contourColor == -1 ? QColor(0, 0, 0, 110) : render::QtColor(c, layer->contourColor), 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    // Only ticks inside the range get a line: with 0..10 in steps of 2 the levels are 2, 4, 6 and
    // 8. Stopping half a step early keeps rounding from adding the top one.
    for (double level = tz.lo + tz.step; level < tz.hi - tz.step / 2; level += tz.step) MarchingSquares(p, f, level, to);
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  // The grid in front of the field.
  if (a.hGrid != -1 && !c.Invisible(a.hGrid)) {
    p.setPen(grid_pen(c, a.hGrid));
    for (double v = ty.lo + ty.step; v < ty.hi - ty.step / 2; v += ty.step) p.drawLine(to(tx.lo, v), to(tx.hi, v));
  }
  if (a.vGrid != -1 && !c.Invisible(a.vGrid)) {
    p.setPen(grid_pen(c, a.vGrid));
    for (double v = tx.lo + tx.step; v < tx.hi - tx.step / 2; v += tx.step) p.drawLine(to(v, ty.lo), to(v, ty.hi));
  }
  const Axis& xa = xy.xAxis();
  const Axis& ya = xy.yAxis();
  p.setPen(QPen(QColor(0, 0, 0), std::max(1, xa.width)));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.setPen(QPen(QColor(0, 0, 0), std::max(1, ya.width)));
  p.drawLine(plot.topLeft(), plot.bottomLeft());
  const QFont lf = ToQFont({"arial.ttf", 8, TextColor});
  const QFontMetrics fm(lf);
  p.setFont(lf);
  p.setPen(QColor(0, 0, 0));
  for (double v = tx.lo; v <= tx.hi + tx.step / 2; v += tx.step) {
    const QPointF at = to(v, ty.lo);
    const QString s = render::FormatAxisNumber(xa.labelFormat, v);
    p.drawLine(at, at + QPointF(0, 3));
    p.drawText(QPointF(at.x() - fm.horizontalAdvance(s) / 2.0, at.y() + 5 + fm.ascent()), s);
  }
  double widest = 0;
  for (double v = ty.lo; v <= ty.hi + ty.step / 2; v += ty.step) {
    const QPointF at = to(tx.lo, v);
    const QString s = render::FormatAxisNumber(ya.labelFormat, v);
    widest = std::max<double>(widest, fm.horizontalAdvance(s));
    p.drawLine(at, at - QPointF(3, 0));
    p.drawText(QPointF(at.x() - 5 - fm.horizontalAdvance(s), at.y() + fm.ascent() / 2.0 - 1), s);
  }
  if (!xa.title.empty()) {
    const QFont tf = ToQFont(xa.titleFont);
    p.setFont(tf);
    p.setPen(render::QtColor(c, xa.titleFont.color));
    const QString s = QString::fromLatin1(xa.title.c_str());
    p.drawText(QPointF(plot.center().x() - QFontMetrics(tf).horizontalAdvance(s) / 2.0, plot.bottom() + 10 + fm.height() + QFontMetrics(tf).ascent()), s);
  }
  if (!ya.title.empty()) {
    const QFont tf = ToQFont(ya.titleFont);
    const QFontMetrics tm(tf);
    p.save();
    p.setFont(tf);
    p.setPen(render::QtColor(c, ya.titleFont.color));
    // The title stands left of the widest y label, but never so far left that the turned letters
    // leave the image.
    p.translate(std::max<double>(tm.ascent() + 2, plot.left() - 10 - widest), plot.center().y());
    p.rotate(-90);
    const QString s = QString::fromLatin1(ya.title.c_str());
    p.drawText(QPointF(-tm.horizontalAdvance(s) / 2.0, 0), s);
    p.restore();
  }
  if (layer->colorAxis) {
    const Axis& ca = *layer->colorAxis;
    // Here the axis position is the bar's top left corner. The bar uses tz, the range the field
    // was coloured with, so its labels match the colours.
    PaintColorAxis(p, c, ca, QRectF(ca.x, ca.y, 14, std::max(1, ca.length)), tz, ca.orientation != 4);
  }
  if (probes != nullptr) {
    const std::string attribute = c.hoverTemplate;
    // The probe keeps its own copy of the field and tick ranges, so it does not depend on the
    // chart after painting. It repeats the conversion from pixels to data and stays silent where
    // no field was painted.
    probes->push_back([=](QPointF at) -> QString {
      if (!plot.contains(at)) return {};
      const double x = tx.lo + (at.x() - plot.left()) / plot.width() * (tx.hi - tx.lo);
      const double y = ty.lo + (plot.bottom() - at.y()) / plot.height() * (ty.hi - ty.lo);
      if (x < f.x0 || x > f.x1 || y < f.y0 || y > f.y1) return {};
      HoverFields h;
      h.xLabel = "(" + QString::asprintf("%.4g", x).toStdString() + ", " + QString::asprintf("%.4g", y).toStdString() + ")";
      h.value = f.value(x, y);
      return QString::fromLatin1(FormatHover(attribute, h).c_str());
    });
  }
}

// --- surface ------------------------------------------------------------------------------

struct Projector {
  // These five come first because the projector is built by brace initialisation in this order;
  // the angles and the perspective keep their defaults.
  double cx, cy, hx, hy, hz;  // centre and half sizes of the box in pixels
  double ca = std::cos(std::numbers::pi / 4), sa = std::sin(std::numbers::pi / 4);
  double ce = std::cos(std::numbers::pi / 6), se = std::sin(std::numbers::pi / 6);
  double perspective = 0;
  // u, v, w in -1 .. 1 across the box.
  QPointF operator()(double u, double v, double w) const {
    const double x = u * hx, y = v * hy, z = w * hz;
    // The box is turned 45 degrees about its vertical, so moving along x shifts a point to the
    // right on the screen and moving along y shifts it to the left.
    const double sx = x * ca - y * sa;
    const double depth = x * sa + y * ca;  // towards the back
    const double f = 1.0 / (1.0 + perspective * depth / std::max(1.0, hx + hy));
    return QPointF(cx + sx * f, cy - (z * ce - depth * se) * f);
  }
  double Depth(double u, double v) const { return u * hx * sa + v * hy * ca; }
};

void PaintSurface(QPainter& p, const SurfaceChart& c) {
  auto& sc = const_cast<SurfaceChart&>(c);
  if (c.xData.empty()) return;
  // At least two samples each way give one cell and keep the divisions by nx - 1 valid; an unset
  // count means 40.
  const int samples_x = std::max(2, c.xSamples > 0 ? c.xSamples : 40), samples_y = std::max(2, c.ySamples > 0 ? c.ySamples : 40);
  const Field f = Interpolate(c.xData, c.yData, c.zData, samples_x, samples_y);
  const render::Ticks tx = render::NiceTicks(f.x0, f.x1, 5), ty = render::NiceTicks(f.y0, f.y1, 5);
  const render::Ticks tz = render::NiceTicks(f.zmin, f.zmax, 5);
  // The box as large as the plot region allows, clear of a colour axis at its left.
  double scale = 0.62;
  const Axis& color_axis = sc.colorAxis();
  // Turned by 45 degrees, the box reaches about 0.7071 * (xWidth + yDepth) * scale to each side,
  // and that must fit between the colour axis and the centre less 70 pixels. With cx = 350, an
  // axis at x = 30 and widths adding to 720, the scale is 250 / 0.7071 / 720, about 0.49.
  if (color_axis.length > 0 && c.xWidth + c.yDepth > 0)
    scale = std::clamp((c.cx - color_axis.x - 70) / 0.7071 / (c.xWidth + c.yDepth), 0.3, 0.62);
  Projector pr{static_cast<double>(c.cx) + 20, static_cast<double>(c.cy) + c.zHeight * 0.15, c.xWidth * scale,
               c.yDepth * scale, c.zHeight * 0.55};
  pr.perspective = c.perspective / 100.0;
  // U, V and W map the tick ranges, not the data ranges, onto -1..1: with ticks 0..10, 7.5 becomes
  // 0.5. Surface, grid and labels all go through them and so stay aligned.
  auto U = [&](double x) { return 2 * (x - tx.lo) / (tx.hi - tx.lo) - 1; };
  auto V = [&](double y) { return 2 * (y - ty.lo) / (ty.hi - ty.lo) - 1; };
  auto W = [&](double z) { return 2 * (z - tz.lo) / (tz.hi - tz.lo) - 1; };
  // The floor's corner nearest the viewer (lowest on the screen), the one
  // farthest left: the walls stand at the back, the axes at the front.
  double uf = -1, vf = -1, ul = -1, vl = 1;
  {
    // The corners are found by projecting them, so walls and axes follow if the viewing angles
    // change. Without perspective, (1, 1) is the lowest and (-1, 1) the leftmost.
    double lowest = -1e30, leftmost = 1e30;
    for (double u : {-1.0, 1.0})
      for (double v : {-1.0, 1.0}) {
        const QPointF q = pr(u, v, -1);
        if (q.y() > lowest) lowest = q.y(), uf = u, vf = v;
        if (q.x() < leftmost) leftmost = q.x(), ul = u, vl = v;
      }
  }
  const QColor wall = c.wallsSet ? render::QtColor(c, c.wallXY) : QColor(0xEE, 0xEE, 0xEE);
  const QColor wall_edge = c.wallsSet && c.wallBorder != -1 ? render::QtColor(c, c.wallBorder) : QColor(0x99, 0x99, 0x99);
  auto face = [&](std::initializer_list<QPointF> pts, const QColor& fill) {
    QPolygonF poly(pts);
    p.setBrush(fill);
    p.setPen(wall_edge);
    p.drawPolygon(poly);
  };
  // The floor and one wall are slightly darker shades of a single wall colour, so that the three
  // faces can be told apart.
  face({pr(-1, -1, -1), pr(1, -1, -1), pr(1, 1, -1), pr(-1, 1, -1)}, wall.darker(104));
  // The walls stand at -vf and -uf, opposite the nearest corner, where they do not hide the
  // surface.
  face({pr(-1, -vf, -1), pr(1, -vf, -1), pr(1, -vf, 1), pr(-1, -vf, 1)}, wall);
  face({pr(-uf, -1, -1), pr(-uf, 1, -1), pr(-uf, 1, 1), pr(-uf, -1, 1)}, wall.darker(102));
  p.setBrush(Qt::NoBrush);
  // The default is black at transparency 0xC0, about a quarter opaque. This one pen draws the grid
  // lines of all three directions.
  QPen grid(render::QtColor(c, c.gridX == -1 ? 0xC0000000 : c.gridX));
  p.setPen(grid);
  for (double v = tx.lo; v <= tx.hi + tx.step / 2; v += tx.step) {
    // Each x tick is drawn across the floor and then up the wall, so the two lines meet at the
    // floor's edge; the y ticks do the same on the other wall.
    p.drawLine(pr(U(v), -1, -1), pr(U(v), 1, -1));
    p.drawLine(pr(U(v), -vf, -1), pr(U(v), -vf, 1));
  }
  for (double v = ty.lo; v <= ty.hi + ty.step / 2; v += ty.step) {
    p.drawLine(pr(-1, V(v), -1), pr(1, V(v), -1));
    p.drawLine(pr(-uf, V(v), -1), pr(-uf, V(v), 1));
  }
  for (double v = tz.lo; v <= tz.hi + tz.step / 2; v += tz.step) {
    p.drawLine(pr(-1, -vf, W(v)), pr(1, -vf, W(v)));
    p.drawLine(pr(-uf, -1, W(v)), pr(-uf, 1, W(v)));
  }
  // The surface, far cells first.
  struct Cell {
    double depth;
    int i, j;
  };
  std::vector<Cell> cells;
  for (int j = 0; j + 1 < f.ny; ++j)
    for (int i = 0; i + 1 < f.nx; ++i) {
      const double u = U(f.x0 + (f.x1 - f.x0) * (i + 0.5) / (f.nx - 1)), v = V(f.y0 + (f.y1 - f.y0) * (j + 0.5) / (f.ny - 1));
      cells.push_back({pr.Depth(u, v), i, j});
    }
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.depth > b.depth; });
  // An ambient share of 1 or more turns shading off, and the cells keep the plain colours of the
  // scale.
  const bool lit = c.ambient < 1.0;
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Cell& cell : cells) {
    const int i = cell.i, j = cell.j;
    auto corner = [&](int a, int b) {
      const double x = f.x0 + (f.x1 - f.x0) * a / (f.nx - 1), y = f.y0 + (f.y1 - f.y0) * b / (f.ny - 1);
      return pr(U(x), V(y), W(f.at(a, b)));
    };
    // A cell has one flat colour, taken from the mean of its four corners.
    const double zc = (f.at(i, j) + f.at(i + 1, j) + f.at(i, j + 1) + f.at(i + 1, j + 1)) / 4;
    QColor col = scale_color(c, (zc - tz.lo) / (tz.hi - tz.lo));
    if (lit) {
      // Light from the viewer's upper left: the slope of the cell shades it.
      const double dzx = (f.at(i + 1, j) - f.at(i, j) + f.at(i + 1, j + 1) - f.at(i, j + 1)) / 2 / (tz.hi - tz.lo) * 2;
      const double dzy = (f.at(i, j + 1) - f.at(i, j) + f.at(i + 1, j + 1) - f.at(i + 1, j)) / 2 / (tz.hi - tz.lo) * 2;
      // The cell's normal in box units: the height spans 2 units and a cell is taken as 2 / (nx -
      // 1) wide, so the rise over a cell times (nx - 1) / 2 is the slope.
      const double nx = -dzx * (f.nx - 1) / 2, ny = -dzy * (f.ny - 1) / 2, nz = 1;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      // Cells turned away from the light keep the ambient share, as the product is cut off at 0. A
      // level cell with ambient and diffuse both 0.5 gets 0.5 + 0.5 * 0.82 = 0.91.
      const double shade = c.ambient + c.diffuse * std::max(0.0, (-0.4 * nx - 0.4 * ny + 0.82 * nz) / len);
      // Ambient and diffuse together can exceed 1, and QColor takes components only up to 1.
      col = QColor::fromRgbF(static_cast<float>(std::min(1.0, col.redF() * shade)), static_cast<float>(std::min(1.0, col.greenF() * shade)),
                             static_cast<float>(std::min(1.0, col.blueF() * shade)));
    }
    QPolygonF poly({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)});
    p.setBrush(col);
    // The outline has the cell's own colour, so the mesh does not show as lines.
    p.setPen(QPen(col, 1));
    p.drawPolygon(poly);
  }
  // Contour lines every tick of the colour axis.
  if (!c.Invisible(c.contourColor)) {
    // The level lines come after the cells, which would otherwise paint over them. W(level) lifts
    // each line to its height on the surface.
    p.setPen(QPen(c.contourColor == -1 ? QColor(255, 255, 255, 128) : render::QtColor(c, c.contourColor), 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (double level = tz.lo + tz.step; level < tz.hi - tz.step / 2; level += tz.step)
      MarchingSquares(p, f, level, [&](double x, double y) { return pr(U(x), V(y), W(level)); });
  }
  // Axes: x and y along the floor's two front edges, z up the leftmost edge.
  p.setBrush(Qt::NoBrush);
  const QFont lf = ToQFont({"arial.ttf", 8, TextColor});
  const QFontMetrics fm(lf);
  p.setFont(lf);
  p.setPen(QColor(0, 0, 0));
  const QPointF floor_centre = pr(0, 0, -1);
  // Moves a point away from the floor's centre by a number of pixels, so labels land outside the
  // box on whichever side their edge is. A point 30 right and 40 below, moved by 14, shifts by 8.4
  // and 11.2.
  auto outward = [&](QPointF at, double by) {
    QPointF d = at - floor_centre;
    const double len = std::hypot(d.x(), d.y());
    return len > 0 ? at + d * (by / len) : at;
  };
  auto label = [&](QPointF at, const QString& s) {
    p.drawText(QPointF(at.x() - fm.horizontalAdvance(s) / 2.0, at.y() + fm.ascent() / 2.0), s);
  };
  // The x labels run along the front edge v = vf and the y labels along u = uf, the edges that
  // meet in the nearest corner.
  for (double v = tx.lo; v <= tx.hi + tx.step / 2; v += tx.step)
    label(outward(pr(U(v), vf, -1), 14), render::FormatAxisNumber(sc.xAxis().labelFormat, v));
  for (double v = ty.lo; v <= ty.hi + ty.step / 2; v += ty.step)
    label(outward(pr(uf, V(v), -1), 14), render::FormatAxisNumber(sc.yAxis().labelFormat, v));
  for (double v = tz.lo; v <= tz.hi + tz.step / 2; v += tz.step) {
    const QPointF at = pr(ul, vl, W(v));
    const QString s = render::FormatAxisNumber(sc.zAxis().labelFormat, v);
    // The lowest sits at the floor's corner, where a floor axis has its
    // first label too: it stands above that corner.
    const double lift = v == tz.lo ? fm.height() : 0.0;
    p.drawText(QPointF(at.x() - fm.horizontalAdvance(s) - 5, at.y() + fm.ascent() / 2.0 - lift), s);
  }
  auto axis_title = [&](const Axis& a, QPointF at, double angle) {
    if (a.title.empty()) return;
    const QFont tf = ToQFont(a.titleFont);
    const QFontMetrics tm(tf);
    p.save();
    p.setFont(tf);
    p.setPen(render::QtColor(c, a.titleFont.color));
    p.translate(at);
    p.rotate(angle);
    const QString s = QString::fromLatin1(a.title.c_str());
    p.drawText(QPointF(-tm.horizontalAdvance(s) / 2.0, tm.ascent() / 2.0), s);
    p.restore();
  };
  // The titles go out 38 pixels against 14 for the tick labels, which leaves the labels room
  // between edge and title.
  axis_title(sc.xAxis(), outward(pr(0, vf, -1), 38), 0);
  axis_title(sc.yAxis(), outward(pr(uf, 0, -1), 38), 0);
  axis_title(sc.zAxis(), pr(ul, vl, 0) - QPointF(42, 0), -90);
  const Axis& ca = sc.colorAxis();
  // A length of 0 means no colour axis was placed; the scale computed above ignores it then too.
  if (ca.length > 0) {
    const double len = ca.length;
    // Here the axis position is the bar's centre, unlike in the contour chart: y = 200 with length
    // 300 runs from 50 to 350.
    const QRectF bar(ca.x - 7, ca.y - len / 2, 14, len);
    PaintColorAxis(p, c, ca, bar, tz, ca.orientation != 4);
  }
}

}  // namespace

// The order is fixed: the background first, as it would cover the rest, and the frame's texts
// last, on top of the plot. The casts are unchecked, so a document of type TORNADO or CONTOUR must
// come with an XYChart. probes may be null; a surface adds none.
void PaintChart(QPainter& p, const BaseChart& chart, const CChartDoc& doc, Probes* probes) {
  render::PaintBackground(p, chart);
  if (chart.ChartKind() == BaseChart::Surface) PaintSurface(p, static_cast<const SurfaceChart&>(chart));
  else if (doc.m_nChartType == TORNADO) PaintTornado(p, static_cast<const XYChart&>(chart), probes);
  else if (doc.m_nChartType == CONTOUR) PaintContour(p, static_cast<const XYChart&>(chart), probes);
  render::PaintFrameTexts(p, chart);
}

}  // namespace desk::charts
