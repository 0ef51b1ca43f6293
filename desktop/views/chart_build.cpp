/*
 * Turns a chart document into a finished drawing. MakeChart creates the chart object for the
 * document's type, has a ChartBuilder fill it, draws it and can then ask for an image map; the
 * type must stay the same throughout, because the builder casts the object by it. The Build
 * methods share helpers for frame, labels and legend, and ReadTuples or field_points to split raw
 * values into coordinates. Data of the wrong shape is reported with ReportChartError and ends the
 * build, but what was added until then is still drawn. PlaceChartBitmap and FormatHover stand
 * apart and need no builder.
 */
#include "chart_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desk::charts {

using namespace kit;

namespace {

constexpr double kTouch = kit::TouchBar;
// Top edge of the plot area. The usual height, drawing height minus 140, leaves the same 70 pixels
// below it.
constexpr int kTop = 70;

// Cuts toward zero, so 99.7 becomes 99; the value must fit an int.
int trunc_int(double v) { return static_cast<int>(v); }

// Precision counts significant digits, not decimals: 1234.5 with 3 gives 1.23e+03.
std::string format_g(double v, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", precision, v);
  return buf;
}

}  // namespace

ViewStyle ViewStyle::For(bool glass, int ppi_x, int ppi_y) {
  ViewStyle s;
  if (glass) {
    s.backTop = 0xF4F4F4;
    s.backBottom = 0x878787;
    s.grid = 0xFFFFFF;
    s.symbolShape = 15;
  } else {
    // Equal colours at top and bottom turn the gradients drawn by Background and Plot into plain
    // white.
    s.backTop = 0xFFFFFF;
    s.backBottom = 0xFFFFFF;
    s.grid = 0xB4B4B4;
    s.symbolShape = 7;
  }
  s.pixelsPerInchX = ppi_x;
  s.pixelsPerInchY = ppi_y;
  return s;
}

// The document is held by reference and must outlive the builder.
ChartBuilder::ChartBuilder(CChartDoc& doc, int width, int height, const ViewStyle& style)
    : m_doc(doc), m_w(width), m_h(height), m_style(style) {}

// The class made here has to agree with the cast for the same type in RunChartBuilder. An unknown
// type gives null, which MakeChart passes on.
std::unique_ptr<BaseChart> ChartBuilder::CreateChartObject() const {
  switch (m_doc.m_nChartType) {
    case BAR: case BUBBLE: case CONTOUR: case CURVE: case HISTO: case LINE: case NETARC: case NETNODE:
    case SCATTER: case TORNADO:
      return std::make_unique<XYChart>(m_w, m_h, 0xFFFF0000, 0xFF000000, 0);
    case PIE: return std::make_unique<PieChart>(m_w, m_h, 0xFFFF0000, 0xFF000000, 0);
    case SURFACE: return std::make_unique<SurfaceChart>(m_w, m_h, 0xFFFF0000, 0xFF000000, 0);
    case RADAR: return std::make_unique<PolarChart>(m_w, m_h, 0xFFFFFF, 0xFFFFFF, 3);
    default: return nullptr;
  }
}

void ChartBuilder::RunChartBuilder(BaseChart& chart) {
  // The casts are not checked at run time. They hold for a chart that CreateChartObject made while
  // the document had the same type.
  const int t = m_doc.m_nChartType;
  auto& xy = static_cast<XYChart&>(chart);
  switch (t) {
    case BAR: BuildBarChart(xy); break;
    case BUBBLE: BuildBubbleChart(xy); break;
    case CONTOUR: BuildContourChart(xy); break;
    case CURVE: BuildCurveChart(xy); break;
    case HISTO: BuildHistogramChart(xy); break;
    case LINE: BuildLineChart(xy); break;
    case NETARC: case NETNODE: BuildNetworkChart(xy, t); break;
    case PIE: BuildPieChart(static_cast<PieChart&>(chart)); break;
    case RADAR: BuildRadarChart(static_cast<PolarChart&>(chart)); break;
    case SCATTER: BuildScatterChart(xy); break;
    case SURFACE: BuildSurfaceChart(static_cast<SurfaceChart&>(chart)); break;
    case TORNADO: BuildTornadoChart(xy); break;
    default: break;
  }
}

// Builds the hover template. The kit fills the fields in braces, and FormatHover understands the
// same ones; with precision 4 a value field reads {value|g4}. An empty result, as for a surface,
// means no hover text.
std::string ChartBuilder::ImageMapAttribute() const {
  const std::string p = std::to_string(m_doc.m_nPrecision);
  switch (m_doc.m_nChartType) {
    case PIE: return "title='{label} = {percent|g" + p + "}%'";
    case RADAR: {
      // A first label that is empty or a single blank counts as no labels, so that the text does
      // not show empty parentheses.
      const bool named = m_doc.m_nLabels > 0 && !m_doc.m_pLabels.empty() && !m_doc.m_pLabels[0].empty() &&
                         m_doc.m_pLabels[0] != " ";
      return named ? "title='{dataSetName}({label}) = {value|g" + p + "}'" : "title='{dataSetName} = {value|g" + p + "}'";
    }
    case CONTOUR: case HISTO: return "title='{xLabel} = {value|g" + p + "}'";
    case TORNADO: return "title='{xLabel} = {top|g" + p + "}, {bottom|g" + p + "}'";
    case BAR: case LINE:
      // With common labels the points of several series share one label, so the series name has to
      // tell them apart.
      return m_doc.m_bCommonLabels ? "title='{dataSetName}{xLabel} = {value|g" + p + "}'"
                                   : "title='{xLabel} = {value|g" + p + "}'";
    case NETARC: case NETNODE: return "title='({x|g" + p + "},{value|g" + p + "})'";
    case BUBBLE: return "title='{dataSetName} = ({x|g" + p + "},{value|g" + p + "},{field0})'";
    case CURVE: case SCATTER: return "title='{dataSetName} = ({x|g" + p + "},{value|g" + p + "})'";
    default: return {};
  }
}

// --- measures -----------------------------------------------------------------------------

int ChartBuilder::MeasureWidestLabel(BaseChart& chart) const {
  // Gives the widest category label in pixels, unrotated. 0 means that no labels are to be shown:
  // CategoryLabels then sets none, and Plot keeps its usual margin. The tests before the measuring
  // cover chart types without category labels, missing labels or text, and several series with a
  // label for each point, which cannot share one axis.
  const CChartDoc& d = m_doc;
  const int t = d.m_nChartType;
  if (t != BAR && t != HISTO && t != LINE && t != TORNADO) return 0;
  if (d.m_bCommonLabels && !d.m_bHasCommonLabels) return 0;
  if (!d.m_bCommonLabels && d.m_nLabels == 0) return 0;
  if ((t == BAR || t == LINE) && !d.m_bHasLabelText) return 0;
  if (!d.m_bCommonLabels && d.m_nSeries > 1 && d.m_bLabelsPerPoint) return 0;
  // A probe outside the drawing: it can be measured but is not seen. Font and size must match
  // those in LabelStyles, or the margin will not fit the labels.
  TextBox& box = chart.addText(-100, -100, "", "arial.ttf", 8, TextColor, TopLeft, 0);
  int widest = 0;
  if (d.m_bCommonLabels) {
    // All values divided by the number of series gives the points of one series: 12 values in 3
    // series use 4 labels.
    const int count = d.m_nSeries > 0 ? static_cast<int>(d.m_data.size()) / d.m_nSeries : 0;
    for (int i = 0; i < count && i < static_cast<int>(d.m_pCommonLabels.size()); ++i) {
      box.setText(d.m_pCommonLabels[static_cast<std::size_t>(i)]);
      widest = std::max(widest, box.getWidth());
    }
  } else {
    for (int i = 0; i < d.m_nLabels && i < static_cast<int>(d.m_pLabels.size()); ++i) {
      box.setText(d.m_pLabels[static_cast<std::size_t>(i)]);
      widest = std::max(widest, box.getWidth());
    }
  }
  return widest;
}

int ChartBuilder::GetSymbolSize(const BaseChart& chart) const {
  // Grows with the area of the drawing: 800 by 600 gives 12, while 300 by 200 gives 1 and is
  // raised to 3.
  return std::clamp(chart.getWidth() * chart.getHeight() / 40000, 3, 20);
}

// --- shared pieces -----------------------------------------------------------------------

std::string ChartBuilder::LegendText(int s) const {
  // A missing legend is an empty text and not an error. The histogram and the tornado chart ask
  // for numbers 0 and 1 without looking how many there are.
  return s >= 0 && s < static_cast<int>(m_doc.m_pLegends.size()) ? m_doc.m_pLegends[static_cast<std::size_t>(s)]
                                                                   : std::string();
}

void ChartBuilder::Title(BaseChart& c) const {
  if (m_doc.m_strTitle.empty()) return;
  TextBox& t = c.addTitle(m_doc.m_strTitle, "timesbi.ttf", 15, TextColor, Transparent, Transparent);
  t.setBackground(m_style.backTop, m_style.backBottom, m_doc.m_bGlassEffect ? c.glassEffect(3, 8, 5) : 0);
}

void ChartBuilder::Background(BaseChart& c) const {
  c.setBackground(c.linearGradientColor(0, 0, 0, c.getHeight(), m_style.backTop, m_style.backBottom, false),
                  Transparent, 0);
}

// Sets the plot area; widest counts just for LabelMargin. Labels stand at 45 degrees, so a label
// reaches its width divided by the root of 2 both down and sideways. In an 800 by 600 drawing a
// widest label of 141 gives d = 99, hence left 99, width 602 and height 361. The vertical grid
// lines are hidden there, since the x axis carries categories. Drawings smaller than the margins
// get size 0, not a negative one.
PlotArea& ChartBuilder::Plot(XYChart& c, PlotVariant v, int widest) const {
  int left = 70, width = 0, height = 0;
  Color vgrid = m_style.grid;
  if (v == PlotVariant::LabelMargin) {
    const int d = trunc_int(widest / 1.41421);
    left = std::max(70, d);
    width = std::max(0, m_w - 2 * left);
    height = std::max(0, m_h - 140 - d);
    vgrid = Transparent;
  } else {
    width = std::max(0, m_w - 140);
    height = std::max(0, m_h - 140);
  }
  // The gradient starts and ends with the plot area, so it shows the full range of colours there
  // and does not continue that of the page.
  const Color bg = c.linearGradientColor(0, kTop, 0, kTop + height, m_style.backTop, m_style.backBottom, false);
  return c.setPlotArea(left, kTop, width, height, bg, -1, m_style.grid, m_style.grid, vgrid);
}

void ChartBuilder::AxisWidths(XYChart& c) const {
  c.xAxis().setWidth(2);
  c.yAxis().setWidth(2);
}

// Labels without text are made invisible by colour; the axis itself stays as it is.
Color ChartBuilder::XLabelColor() const { return m_doc.m_bHasLabelText ? TextColor : Transparent; }

void ChartBuilder::LabelStyles(XYChart& c, Color x_color) const {
  c.yAxis().setLabelStyle("arial.ttf", 8, TextColor, 0);
  // The angle of 45 degrees is what Plot and the tornado chart reckon with when they divide by
  // 1.41421; change them together.
  c.xAxis().setLabelStyle("arial.ttf", 8, x_color, 45);
}

void ChartBuilder::LabelFormats(XYChart& c, bool both) const {
  if (both) c.xAxis().setLabelFormat("{value|g7}");
  c.yAxis().setLabelFormat("{value|g7}");
}

void ChartBuilder::AxisTitles(XYChart& c) const {
  if (!m_doc.m_strXAxisTitle.empty()) c.xAxis().setTitle(m_doc.m_strXAxisTitle, "arialbd.ttf", 10, TextColor);
  if (!m_doc.m_strYAxisTitle.empty()) c.yAxis().setTitle(m_doc.m_strYAxisTitle, "arialbd.ttf", 10, TextColor);
}

LegendBox& ChartBuilder::Legend(XYChart& c) const {
  LegendBox& l = c.addLegend(50, 28, false, "arialbd.ttf", 10);
  l.setBackground(Transparent, -1, 0);
  return l;
}

// The common frame of charts with numbers on both axes: curve, scatter, bubble and network. They
// call it before they look at the data, so after a data error the empty frame is what remains.
void ChartBuilder::NumericAxesFrame(XYChart& c) const {
  Plot(c, PlotVariant::Plain, 0);
  Title(c);
  Background(c);
  AxisWidths(c);
  Legend(c);
  LabelStyles(c, TextColor);
  LabelFormats(c, true);
  AxisTitles(c);
}

// Expects the result of MeasureWidestLabel and repeats few of its tests. Common labels are cut to
// the points of one series. Otherwise the longest series decides, and the count is cut to the
// labels there are, so the copied range stays inside the vector.
void ChartBuilder::CategoryLabels(XYChart& c, int widest) const {
  if (widest <= 0) return;
  const CChartDoc& d = m_doc;
  if (d.m_bCommonLabels) {
    if (!d.m_bHasCommonLabels || d.m_nSeries <= 0) return;
    const auto count = std::min(d.m_data.size() / static_cast<std::size_t>(d.m_nSeries), d.m_pCommonLabels.size());
    c.xAxis().setLabels(std::vector<std::string>(d.m_pCommonLabels.begin(), d.m_pCommonLabels.begin() + static_cast<std::ptrdiff_t>(count)));
    return;
  }
  int m = 0;
  for (int s = 0; s < d.m_nSeries; ++s) m = std::max(m, d.GetSeriesValues(s, nullptr));
  m = std::min(m, static_cast<int>(d.m_pLabels.size()));
  c.xAxis().setLabels(std::vector<std::string>(d.m_pLabels.begin(), d.m_pLabels.begin() + m));
}

// The points of series s as tuples of `width` values: one object of
// tuples, as many one-value objects as values (more than `width` of them),
// or one object per coordinate of equal lengths. False (after the data
// error) for any other shape.
bool ChartBuilder::ReadTuples(int s, int width, std::vector<std::vector<double>>& coords) const {
  // The result has one vector for each coordinate. With width 2, a single object 1 2 3 4 gives 1 3
  // and 2 4, as do four objects of one value each. It is emptied first, but after false it may be
  // partly filled and must not be used. An object without values passes and gives empty vectors.
  const CChartDoc& d = m_doc;
  const int k = d.GetSeriesObjectCount(s);
  const std::vector<double> v = d.SeriesValues(s);
  const int n = static_cast<int>(v.size());
  coords.assign(static_cast<std::size_t>(width), {});
  // Exactly `width` objects are left to the second case, where each is one coordinate. If each has
  // a single value, both readings would give the same point.
  if (k == 1 || (k > width && k % width == 0 && k == n)) {
    if (n % width != 0) return false;
    for (int i = 0; i < n / width; ++i)
      for (int q = 0; q < width; ++q) coords[static_cast<std::size_t>(q)].push_back(v[static_cast<std::size_t>(width * i + q)]);
    return true;
  }
  if (k == width) {
    // The objects of a series follow one another, so the coordinates are at first, first + 1 and
    // so on.
    const int first = d.m_pSeriesStart[static_cast<std::size_t>(s)];
    const int len = d.GetObjectLength(first);
    for (int q = 0; q < width; ++q) {
      if (d.GetObjectLength(first + q) != len) return false;
      coords[static_cast<std::size_t>(q)] = d.ObjectValues(first + q);
    }
    return true;
  }
  return false;
}

// --- bar, line, curve --------------------------------------------------------------------

void ChartBuilder::BuildBarChart(XYChart& c) {
  // The labels are measured before the plot area is set, because its margins depend on them; the
  // same width then tells CategoryLabels whether to set labels.
  const int widest = MeasureWidestLabel(c);
  Plot(c, PlotVariant::LabelMargin, widest);
  Title(c);
  Layer& layer = c.addBarLayer2(7, m_doc.m_bGlassEffect ? 3 : 0);
  if (m_doc.m_bGlassEffect) layer.setBorderColor(Transparent, c.softLighting(7, 4));
  layer.setDataCombineMethod(3);
  layer.setBarGap(0.2, kTouch);
  CategoryLabels(c, widest);
  AxisTitles(c);
  for (int s = 0; s < m_doc.m_nSeries; ++s) {
    // A series without a legend text is still added, with an empty name.
    const std::string name = LegendText(s);
    layer.addDataSet(m_doc.SeriesValues(s), -1, name, !name.empty());
  }
  c.xAxis().setTickOffset(0.5);
  Legend(c);
  LabelStyles(c, XLabelColor());
  LabelFormats(c, false);
  AxisWidths(c);
  Background(c);
}

void ChartBuilder::BuildLineChart(XYChart& c) {
  Background(c);
  Title(c);
  // Needed before Plot, as in the bar chart, although background and title can come earlier.
  const int widest = MeasureWidestLabel(c);
  Plot(c, PlotVariant::LabelMargin, widest);
  Legend(c);
  LabelStyles(c, XLabelColor());
  LabelFormats(c, false);
  AxisWidths(c);
  AxisTitles(c);
  Layer& layer = c.addLineLayer2(0, 0);
  layer.setLineWidth(3);
  layer.setDataCombineMethod(3);
  CategoryLabels(c, widest);
  for (int s = 0; s < m_doc.m_nSeries; ++s)
    layer.addDataSet(m_doc.SeriesValues(s), -1, LegendText(s)).setDataSymbol(m_style.symbolShape, 10, -1, -1, 1);
}

void ChartBuilder::BuildCurveChart(XYChart& c) {
  NumericAxesFrame(c);
  for (int s = 0; s < m_doc.m_nSeries; ++s) {
    const int k = m_doc.GetSeriesObjectCount(s);
    const int n = m_doc.GetSeriesValues(s, nullptr);
    std::vector<std::vector<double>> xy;
    // The shapes that count as pairs: one object, or an even number above 2 of one-value objects.
    // Two objects are x and y. ReadTuples then still tests lengths, so one object with 5 values is
    // an error too.
    const bool pairs = k == 1 || (k > 2 && k % 2 == 0 && k == n);
    if ((!pairs && k != 2) || !ReadTuples(s, 2, xy)) {
      m_doc.ReportChartError(0);
      return;
    }
    // The layer is made from the y values; their x values follow in the next call.
    Layer& layer = c.addLineLayer(xy[1], -1, LegendText(s), 0);
    layer.setXData(xy[0]);
    layer.setLineWidth(3);
  }
}

// --- scatter, bubble ---------------------------------------------------------------------

void ChartBuilder::BuildScatterChart(XYChart& c) {
  NumericAxesFrame(c);
  for (int s = 0; s < m_doc.m_nSeries; ++s) {
    std::vector<std::vector<double>> xy;
    // The error ends the whole build: layers of earlier series stay, later series are not looked
    // at.
    if (!ReadTuples(s, 2, xy)) {
      m_doc.ReportChartError(0);
      return;
    }
    c.addScatterLayer(xy[0], xy[1], LegendText(s), m_style.symbolShape, 10, -1, -1);
  }
}

// One factor for all series, so that bubble sizes stay comparable between them. It is chosen from
// the largest size and the drawing's area.
double ChartBuilder::ComputeBubbleScale() const {
  const CChartDoc& d = m_doc;
  double zmax = -1e30;
  for (int s = 0; s < d.m_nSeries; ++s) {
    if (d.GetSeriesObjectCount(s) == 3) {
      // With three objects the sizes are the third one; in the other shapes they are every third
      // value, from index 2 on.
      const std::vector<double> z = d.ObjectValues(d.m_pSeriesStart[static_cast<std::size_t>(s)] + 2);
      for (double v : z) zmax = std::max(zmax, v);
      continue;
    }
    const std::vector<double> v = d.SeriesValues(s);
    // A series too short for one triple switches scaling off for the whole chart, whatever sizes
    // the others have.
    if (v.size() < 3) return 1.0;
    for (std::size_t i = 2; i < v.size(); i += 3) zmax = std::max(zmax, v[i]);
  }
  // A largest size of 0 (or below) leaves the sizes as they are.
  if (zmax <= 0) return 1.0;
  // 6.2832 is twice pi, so a circle with the largest size as diameter ends up at half of the 0.05,
  // or 2.5 percent of the drawing. With a largest size of 10 in 800 by 600, area is 157.08 and the
  // factor is the root of 24000 / 157.08, about 12.4: the size 10 becomes about 124.
  const double area = 6.2832 * (zmax / 2) * (zmax / 2);
  return std::sqrt(static_cast<double>(m_w) * m_h * 0.05 / area);
}

void ChartBuilder::BuildBubbleChart(XYChart& c) {
  NumericAxesFrame(c);
  const double scale = ComputeBubbleScale();
  for (int s = 0; s < m_doc.m_nSeries; ++s) {
    std::vector<std::vector<double>> xyz;
    if (!ReadTuples(s, 3, xyz)) {
      m_doc.ReportChartError(0);
      return;
    }
    std::vector<std::string> hover;
    hover.reserve(xyz[2].size());
    // Formatted from the document's own sizes; the scaling below works on a copy.
    for (double z : xyz[2]) hover.push_back(format_g(z, m_doc.m_nPrecision));
    c.addExtraField(hover);
    std::vector<double> scaled = xyz[2];
    for (double& z : scaled) z *= scale;
    Layer& layer = c.addScatterLayer(xyz[0], xyz[1], LegendText(s), m_style.symbolShape, 10, -1, -1);
    layer.setSymbolScale(scaled, 0, {}, 0);
  }
}

// --- histogram, tornado ------------------------------------------------------------------

void ChartBuilder::BuildHistogramChart(XYChart& c) {
  // More or fewer than one series is a data error, while missing bins just leave the chart empty
  // without a message.
  if (m_doc.m_nSeries != 1) {
    m_doc.ReportChartError(0);
    return;
  }
  if (m_doc.m_pBinCounts.empty()) return;
  const int widest = MeasureWidestLabel(c);
  Plot(c, PlotVariant::LabelMargin, widest);
  Background(c);
  Title(c);
  const int bins = static_cast<int>(m_doc.m_pBinCounts.size());
  double total = 0, fmax = -1;
  for (int f : m_doc.m_pBinCounts) {
    total += f;
    fmax = std::max(fmax, static_cast<double>(f));
  }
  std::vector<double> cumulative(static_cast<std::size_t>(std::max(1, bins)));
  // Running share in percent: counts of 2, 5 and 3 give 20, 70 and 100. Each step adds to the one
  // before, so the bins must be in axis order.
  for (int i = 0; i < bins; ++i)
    cumulative[static_cast<std::size_t>(i)] =
        (i > 0 ? cumulative[static_cast<std::size_t>(i) - 1] : 0.0) + 100.0 * m_doc.m_pBinCounts[static_cast<std::size_t>(i)] / total;
  Layer& line = c.addLineLayer2(0, 0);
  // Legend text 1 belongs to the cumulative line and text 0 to the bars, although the line is
  // added first.
  line.addDataSet(cumulative, 0x2A55FF, LegendText(1)).setDataSymbol(m_style.symbolShape, 10, 0x2A55FF, -1, 1);
  line.setLineWidth(3);
  line.setUseYAxis2(true);
  c.yAxis2().setWidth(2);
  c.yAxis2().setLinearScale(0, 100, 10, 0);
  c.yAxis2().setLabelFormat("{value}%");
  // Ties the count axis to the percent axis so that both share the grid lines. With a highest bin
  // of 5 the factor is 0.06: 100 percent stands level with a count of 6, and the highest bar
  // reaches five sixths of the height.
  c.yAxis().syncAxis(c.yAxis2(), fmax * 1.2 / 100, 0);
  Layer& bar = c.addBarLayer2(7, m_doc.m_bGlassEffect ? 3 : 0);
  if (m_doc.m_bGlassEffect) bar.setBorderColor(Transparent, c.softLighting(7, 4));
  if (m_doc.m_nLabels > 0) {
    // There may be fewer labels than bins; the rest then get none, and labels beyond the last bin
    // are dropped.
    const int n = std::min(bins, static_cast<int>(m_doc.m_pLabels.size()));
    c.xAxis().setLabels(std::vector<std::string>(m_doc.m_pLabels.begin(), m_doc.m_pLabels.begin() + n));
  }
  bar.addDataSet(std::vector<double>(m_doc.m_pBinCounts.begin(), m_doc.m_pBinCounts.end()), -1, LegendText(0));
  bar.setAggregateLabelStyle("arialbd.ttf", 8, bar.yZoneColor(0, 0x000000, 0x000000), 0);
  bar.setBarGap(kTouch, 1.7E+308);
  c.yAxis().setLabelFormat("{value|0}");
  AxisTitles(c);
  // The default titles come as a pair: a single title in the document is enough to suppress both.
  if (m_doc.m_strXAxisTitle.empty() && m_doc.m_strYAxisTitle.empty() && m_doc.m_bDefaultAxisLabels) {
    c.yAxis().setTitle("Frequency", "", 8, TextColor);
    c.xAxis().setTitle("Bin Ranges", "arialbd.ttf", 10, TextColor);
  }
  // The line was added before the bars, so reversing the legend names the bars first.
  Legend(c).setReverse(true);
  c.yAxis().setLabelStyle("arial.ttf", 8, TextColor, 0);
  c.yAxis().setLabelFormat("{value|g7}");
  c.xAxis().setLabelStyle("arial.ttf", 8, TextColor, 45);
  AxisWidths(c);
}

void ChartBuilder::BuildTornadoChart(XYChart& c) {
  // Sets the palette from entry 8 on, where the colours of the data begin; the network and radar
  // charts read theirs from the same place with getColor. The two entries are for the two sides of
  // the chart.
  c.setColors(8, {0x2585C4, 0xC4253B});
  const int series = m_doc.m_nSeries;
  std::vector<double> a, b;
  if (series == 1) {
    // A single series holds both sides one after the other: 1 2 3 4 5 6 gives a = 1 2 3 and b = 4
    // 5 6. An odd number of values cannot be halved and is an error.
    const std::vector<double> v = m_doc.SeriesValues(0);
    if (v.size() % 2 != 0) {
      m_doc.ReportChartError(0);
      return;
    }
    a.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2));
    b.assign(v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  } else if (series == 2) {
    a = m_doc.SeriesValues(0);
    b = m_doc.SeriesValues(1);
    if (a.size() != b.size()) {
      m_doc.ReportChartError(0);
      return;
    }
  } else {
    m_doc.ReportChartError(0);
    return;
  }
  const int widest = MeasureWidestLabel(c);
  const int d = trunc_int(widest / 1.41421);
  // The chart is turned on its side at the end, so this margin is used on the left, on the right
  // and at the bottom. A widest label of 141 gives d = 99 and left = 132; 800 by 600 then leaves a
  // plot of 536 by 398.
  const int left = std::max(70, d + 33);
  const int width = std::max(0, m_w - 2 * left);
  const int height = std::max(0, m_h - 70 - left);
  c.setPlotArea(left, kTop, width, height,
                c.linearGradientColor(0, kTop, 0, kTop + height, m_style.backTop, m_style.backBottom, false), -1,
                m_style.grid, m_style.grid, Transparent);
  Title(c);
  Background(c);
  AxisWidths(c);
  Legend(c);
  c.yAxis().setLabelStyle("arial.ttf", 8, TextColor, 0);
  c.xAxis().setLabelStyle("arial.ttf", 8, XLabelColor(), 45);
  LabelFormats(c, true);
  // The titles are crossed on purpose: after swapXY the value axis lies horizontally, and it takes
  // the document's x title.
  if (!m_doc.m_strXAxisTitle.empty()) c.yAxis().setTitle(m_doc.m_strXAxisTitle, "arialbd.ttf", 10, TextColor);
  if (!m_doc.m_strYAxisTitle.empty()) c.xAxis().setTitle(m_doc.m_strYAxisTitle, "arialbd.ttf", 10, TextColor);
  const std::size_t items = a.size();
  const double base = m_doc.m_dTornadoBase;
  std::vector<double> P(items), Q(items), R(items), S(items), swing(items);
  std::vector<std::string> labels(items);
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (std::size_t i = 0; i < items; ++i) {
    const double x = a[i], y = b[i];
    // Splits the span of x and y at the base. With base 10, x = 14 and y = 7, the part below is 7
    // to 10 (P, Q) and the part above 10 to 14 (R, S). If both values lie on one side of the base,
    // one of the two parts has length 0.
    P[i] = std::min({x, y, base});
    Q[i] = std::min(std::max(x, y), base);
    R[i] = std::max(std::min(x, y), base);
    S[i] = std::max({x, y, base});
    // Keeps the first box with series a. With x = 7 and y = 14 the swap gives R, S = 7, 10 and P,
    // Q = 10, 14, so the first layer still draws a's side and the second b's, each in its own
    // colour.
    if (y > x) {
      std::swap(P[i], R[i]);
      std::swap(Q[i], S[i]);
    }
    swing[i] = std::fabs(x - y);
    lo = std::min({lo, x, y});
    hi = std::max({hi, x, y});
    labels[i] = i < m_doc.m_pLabels.size() ? m_doc.m_pLabels[i] : std::string();
  }
  // Leaves a twentieth of the range free at both ends: values from 0 to 100 get an axis from -5 to
  // 105. The base itself does not widen the range.
  const double margin = (hi - lo) / 20;
  c.yAxis().setLinearScale(lo - margin, hi + margin, 0, 0);
  // A stable insertion sort by ascending swing, everything of an item together.
  for (std::size_t i = 1; i < items; ++i) {
    for (std::size_t j = i; j > 0 && swing[j - 1] > swing[j]; --j) {
      for (auto* v : {&a, &b, &P, &Q, &R, &S, &swing}) std::swap((*v)[j - 1], (*v)[j]);
      std::swap(labels[j - 1], labels[j]);
    }
  }
  // Set after the sort, which moved the labels along with their bars. With a width of 0 the axis
  // gets no labels at all.
  if (widest > 0) c.xAxis().setLabels(labels);
  Layer& first = c.addBoxLayer(R, S, -1, LegendText(0));
  Layer& second = c.addBoxLayer(Q, P, -1, LegendText(1));
  const int raised = m_doc.m_bGlassEffect ? 3 : 0;
  first.setBorderColor(0x000000, raised);
  second.setBorderColor(0x000000, raised);
  c.swapXY(true);
}

// --- network -----------------------------------------------------------------------------

void ChartBuilder::BuildNetworkChart(XYChart& c, int type) {
  // Works in two passes. The first adds the nodes and finds the range of their coordinates; the
  // second draws the arcs as arrows, whose length and direction are in pixels and therefore need
  // finished axes. An arc is a tuple of four: start x, start y, end x, end y.
  NumericAxesFrame(c);
  const int size = GetSymbolSize(c);
  const int series = m_doc.m_nSeries;
  std::vector<std::vector<std::vector<double>>> arcs(static_cast<std::size_t>(series));
  double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
  // Runs on through all series, so the labels of the second series follow those of the first in
  // the document's list.
  std::size_t label = 0;
  std::vector<Layer*> node_layers;
  for (int s = 0; s < series; ++s) {
    std::vector<std::vector<double>>& q = arcs[static_cast<std::size_t>(s)];
    if (!ReadTuples(s, 4, q)) {
      m_doc.ReportChartError(0);
      return;
    }
    std::vector<double> nx, ny;
    std::vector<std::size_t> label_of;  // the label each node takes
    // Here the nodes are the ends of the arcs, all starts first and then all ends, while the
    // labels come in pairs for each arc. Two arcs give the nodes start 0, start 1, end 0, end 1
    // and so the labels 0, 2, 1, 3.
    if (type == NETARC) {
      const std::size_t n = q[0].size();
      nx = q[0];
      nx.insert(nx.end(), q[2].begin(), q[2].end());
      ny = q[1];
      ny.insert(ny.end(), q[3].begin(), q[3].end());
      label_of.resize(2 * n);
      for (std::size_t j = 0; j < n; ++j) {
        label_of[j] = label + 2 * j;
        label_of[n + j] = label + 2 * j + 1;
      }
      label += 2 * n;
    } else {
      // Here the document brings its own nodes, with as many y as x values. A series without them
      // gets an empty layer, but its arcs are still drawn.
      if (static_cast<std::size_t>(s) < m_doc.m_pNodeX.size()) {
        nx = m_doc.m_pNodeX[static_cast<std::size_t>(s)];
        ny = m_doc.m_pNodeY[static_cast<std::size_t>(s)];
      }
      for (std::size_t i = 0; i < nx.size(); ++i) label_of.push_back(label + i);
      label += nx.size();
    }
    Layer& layer = c.addScatterLayer(nx, ny, LegendText(s), m_style.symbolShape, size, -1, -1);
    for (std::size_t i = 0; i < nx.size(); ++i) {
      const std::size_t l = label_of[i];
      // Labels may run out or be empty; such nodes stay without text.
      if (l < static_cast<std::size_t>(m_doc.m_nLabels) && l < m_doc.m_pLabels.size() && !m_doc.m_pLabels[l].empty())
        layer.addCustomDataLabel(0, static_cast<int>(i), m_doc.m_pLabels[l], "arialbd.ttf", 8, TextColor, 0);
      xmin = std::min(xmin, nx[i]);
      xmax = std::max(xmax, nx[i]);
      ymin = std::min(ymin, ny[i]);
      ymax = std::max(ymax, ny[i]);
    }
    node_layers.push_back(&layer);
  }
  // Adds an eighteenth of the range on each side, so that symbols on the edge are not cut: 0 to 18
  // becomes -1 to 19. The range comes from the nodes and not from the arcs.
  c.xAxis().setLinearScale(xmin - (xmax - xmin) / 18, xmax + (xmax - xmin) / 18, 0, 0);
  c.yAxis().setLinearScale(ymin - (ymax - ymin) / 18, ymax + (ymax - ymin) / 18, 0, 0);
  // Must stand after the scales and before the first getXCoor or getYCoor, which turn values into
  // pixels by the finished axes.
  c.layoutAxes();
  for (int s = 0; s < series; ++s) {
    const std::vector<std::vector<double>>& q = arcs[static_cast<std::size_t>(s)];
    const std::size_t n = q[0].size();
    std::vector<double> lengths(n), directions(n);
    for (std::size_t j = 0; j < n; ++j) {
      const int dx = c.getXCoor(q[2][j]) - c.getXCoor(q[0][j]);
      const int dy = c.getYCoor(q[3][j]) - c.getYCoor(q[1][j]);
      // The arrow is shorter than the distance by half a symbol and 2 pixels: at size 12 a
      // distance of 100 gives 92. Nodes closer than that get length 0.
      const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) - size / 2 - 2;
      lengths[j] = std::max(0.0, length);
      double direction = 0;
      // Degrees run clockwise from straight up, while pixel y grows downward. An arc to the right
      // gives 90 and one straight down 180; dx = 10 and dy = 10 gives -45 + 180 = 135. A level arc
      // is handled apart because dy is the divisor.
      if (dy == 0) direction = dx >= 0 ? 90 : 270;
      else direction = std::atan(-static_cast<double>(dx) / dy) * 180 / 3.141592653589793 + (dy > 0 ? 180 : 0);
      directions[j] = direction;
    }
    Layer& v = c.addVectorLayer(q[0], q[1], lengths, directions, 0, c.getColor(s + 8), "");
    // The colour is the palette entry of the series, and the empty name gives the arcs no legend
    // text of their own.
    v.setLineWidth(2);
    v.setArrowHead(size, 0);
  }
}

// --- surface, contour ----------------------------------------------------------------------

namespace {

// One series of one object of triples or three objects of x, y and z.
bool field_points(const CChartDoc& d, std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
  // Stricter than ReadTuples: many one-value objects are not accepted. The triple form appends to
  // the vectors, so callers pass them in empty.
  if (d.m_nSeries != 1 || (d.m_nObjects != 1 && d.m_nObjects != 3)) return false;
  if (d.m_nObjects == 3) {
    x = d.ObjectValues(0);
    y = d.ObjectValues(1);
    z = d.ObjectValues(2);
    return x.size() == y.size() && x.size() == z.size();
  }
  const std::vector<double> v = d.ObjectValues(0);
  if (v.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < v.size(); i += 3) {
    x.push_back(v[i]);
    y.push_back(v[i + 1]);
    z.push_back(v[i + 2]);
  }
  return true;
}

}  // namespace

void ChartBuilder::BuildSurfaceChart(SurfaceChart& c) {
  std::vector<double> x, y, z;
  if (!field_points(m_doc, x, y, z)) {
    m_doc.ReportChartError(0);
    return;
  }
  Title(c);
  // The same margins of 70 pixels as in the flat charts, but the region is given by its centre.
  const int pw = std::max(0, m_w - 140), ph = std::max(0, m_h - 140);
  c.setPlotRegion(m_w / 2, m_h / 2, pw / 2, ph / 2, ph / 2);
  c.setSurfaceAxisGrid(0xDD000000, -1, -1, -1);
  c.setContourColor(0x80FFFFFF, -1);
  if (!m_doc.m_bGlassEffect) c.setWallColor(0xFFFFFF, -1, -1, 0xFFFFFF);
  Background(c);
  const Color dotted = c.dashLineColor(0xC0000000, 0x0202);
  c.setSurfaceAxisGrid(0xC0000000, 0xC0000000, dotted, dotted);
  c.setInterpolation(80, 80, true);
  c.setPerspective(12);
  const int L = std::max(533, pw);
  // The colour axis stands left of the centre by five twelfths of L: 800 wide gives L = 660 and x
  // = 400 - 275 = 125.
  Axis& color = c.setColorAxis(m_w / 2 - 5 * L / 12, m_h / 2, 5, ph / 2, 4);
  if (m_doc.m_bGlassEffect) {
    color.setColorGradient(true, {}, -1, -1);
  } else {
    c.setLighting(1.0, 0.0, 0.0, 0.0);
    color.setColorGradient(false, {}, -1, -1);
    color.setAxisBorder(-1, 0);
  }
  c.xAxis().setWidth(2);
  c.yAxis().setWidth(2);
  c.yAxis().setLabelStyle("arial.ttf", 8, TextColor, 0);
  c.xAxis().setLabelStyle("arial.ttf", 8, TextColor, 45);
  c.zAxis().setLabelStyle("arial.ttf", 8, TextColor, 0);
  c.xAxis().setLabelFormat("{value|g7}");
  c.yAxis().setLabelFormat("{value|g7}");
  c.zAxis().setLabelFormat("{value|g7}");
  if (!m_doc.m_strXAxisTitle.empty()) c.xAxis().setTitle(m_doc.m_strXAxisTitle, "arialbd.ttf", 10, TextColor);
  if (!m_doc.m_strYAxisTitle.empty()) c.yAxis().setTitle(m_doc.m_strYAxisTitle, "arialbd.ttf", 10, TextColor);
  if (!m_doc.m_strZAxisTitle.empty()) c.zAxis().setTitle(m_doc.m_strZAxisTitle, "arialbd.ttf", 10, TextColor);
  // The legend text is drawn into the picture just for data given as one object of triples whose
  // first three labels are all missing or empty. Three separate objects do not get it.
  bool unlabelled = m_doc.m_nObjects == 1;
  for (int i = 0; i < 3 && unlabelled; ++i)
    unlabelled = static_cast<std::size_t>(i) >= m_doc.m_pLabels.size() || m_doc.m_pLabels[static_cast<std::size_t>(i)].empty();
  if (unlabelled) {
    // An invisible probe gives the width, so the text can be centred at 13/16 of the drawing: at
    // 800 wide, a text of 100 starts at 600.
    TextBox& probe = c.addText(-100, -100, LegendText(0), "timesbi.ttf", 15, TextColor, TopLeft, 0);
    const int w = probe.getWidth();
    c.addText(13 * m_w / 16 - w / 2, 17 * m_h / 20, LegendText(0), "timesbi.ttf", 15, TextColor, TopLeft, 0);
  }
  color.setTitle(LegendText(0), "arialbd.ttf", 10, TextColor);
  c.setData(x, y, z);
}

void ChartBuilder::BuildContourChart(XYChart& c) {
  std::vector<double> x, y, z;
  if (!field_points(m_doc, x, y, z)) {
    m_doc.ReportChartError(0);
    return;
  }
  const int ppi = m_style.pixelsPerInchX;
  // Keeps three quarters of an inch free on the right for the colour axis. At 96 pixels per inch
  // an 800 wide drawing has a plot of 588, and the axis starts a quarter of an inch after it, at
  // 70 + 588 + 24 = 682.
  const int pw = std::max(0, m_w - 140 - 3 * ppi / 4), ph = std::max(0, m_h - 140);
  PlotArea& area = c.setPlotArea(70, kTop, pw, ph, -1, -1, -1, c.dashLineColor(0x80000000, 0x0202), -1);
  Title(c);
  Background(c);
  c.yAxis().setTickDensity(40, -1);
  c.xAxis().setTickDensity(40, -1);
  AxisTitles(c);
  Layer& layer = c.addContourLayer(x, y, z);
  Axis& color = layer.setColorAxis(70 + pw + ppi / 4, kTop, TopLeft, ph, 6);
  // Brings the grid in front of the contour layer, whose fill would otherwise hide it.
  area.moveGridBefore(layer);
  if (!m_doc.m_pLegends.empty()) color.setTitle(LegendText(0), "arialbd.ttf", 10, TextColor);
  if (m_doc.m_bGlassEffect) {
    color.setColorGradient(true, {}, -1, -1);
    layer.setContourColor(Transparent, -1);
  }
}

// --- pie, radar --------------------------------------------------------------------------

void ChartBuilder::BuildPieChart(PieChart& c) {
  if (m_doc.m_nSeries != 1) {
    m_doc.ReportChartError(0);
    return;
  }
  Title(c);
  // The radius leaves room for the labels around the pie: 700 by 700 gives the smaller of 233 and
  // 200. It does not go below 20, however small the drawing is.
  const int r = std::max(20, std::min(m_w / 3, (m_h * 2) / 7));
  int cx = m_w / 2, cy = m_h / 2;
  // With a legend the text goes centred near the bottom, measured first by an invisible probe, and
  // the pie makes room: at a height of 600 its centre is at 290 instead of 300.
  if (!m_doc.m_pLegends.empty()) {
    TextBox& probe = c.addText(-100, -100, LegendText(0), "timesbi.ttf", 15, TextColor, TopLeft, 0);
    const int width = probe.getWidth();
    c.addText(m_w / 2 - width / 2, (m_h * 18) / 20, LegendText(0), "timesbi.ttf", 15, TextColor, TopLeft, 0);
    cy = (m_h * 9) / 20 + 20;
  }
  c.setPieSize(cx, cy, r);
  const std::vector<double> values = m_doc.SeriesValues(0);
  std::vector<std::string> labels;
  const std::vector<std::string>& source = m_doc.m_bCommonLabels ? m_doc.m_pCommonLabels : m_doc.m_pLabels;
  // Fills up with empty texts, so that there are exactly as many labels as sectors.
  for (std::size_t i = 0; i < values.size(); ++i) labels.push_back(i < source.size() ? source[i] : std::string());
  c.setData(values, labels);
  if (m_doc.m_bHasLabelText) c.setLabelStyle("arial.ttf", 8, TextColor);
  else c.setLabelStyle("", 8, Transparent);
  if (m_doc.m_bGlassEffect) c.setSectorStyle(6, 0xFFFFFF, 1);
  else c.setSectorStyle(0, -1, 1);
  Background(c);
}

void ChartBuilder::BuildRadarChart(PolarChart& c) {
  // All series share the same spokes, so each must have as many values as the first. This is
  // tested before anything is added to the chart.
  const int L = m_doc.GetSeriesValues(0, nullptr);
  for (int s = 1; s < m_doc.m_nSeries; ++s)
    if (m_doc.GetSeriesValues(s, nullptr) != L) {
      m_doc.ReportChartError(0);
      return;
    }
  Title(c);
  Background(c);
  LegendBox& legend = c.addLegend(trunc_int(m_w * 0.9), trunc_int(m_h * 0.1), true, "arialbd.ttf", 10);
  legend.setAlignment(TopRight);
  if (m_doc.m_bGlassEffect) legend.setBackground(c.metalColor(0xDDDDDD, 90), Transparent, 3);
  // In a drawing of 600 by 400, r is 200, R is 185 and the plot radius 138. The quarter left out
  // is for the labels around the circle, and the centre moves down 15 pixels, away from the title.
  const int r = std::min(m_w / 2, m_h / 2);
  const int R = std::max(20, r - 15);
  c.setPlotArea(m_w / 2, m_h / 2 + 15, (R * 3) / 4, 0xFFFFFF, Transparent, 1);
  if (m_doc.m_bCommonLabels) {
    const auto n = std::min(static_cast<std::size_t>(L), m_doc.m_pCommonLabels.size());
    c.angularAxis().setLabels(std::vector<std::string>(m_doc.m_pCommonLabels.begin(), m_doc.m_pCommonLabels.begin() + static_cast<std::ptrdiff_t>(n)));
  } else {
    // Cut to the number of spokes, the number of labels the document declares and the number it
    // really holds.
    const auto n = std::min({static_cast<std::size_t>(L), static_cast<std::size_t>(m_doc.m_nLabels), m_doc.m_pLabels.size()});
    c.angularAxis().setLabels(std::vector<std::string>(m_doc.m_pLabels.begin(), m_doc.m_pLabels.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  for (int s = 0; s < m_doc.m_nSeries; ++s) {
    const Color color = c.getColor(8 + s);
    const std::vector<double> v = m_doc.SeriesValues(s);
    // The area has the colour of its series with the top bit of the alpha byte set, and the line
    // on top has the plain colour. Just the area carries the name, so the legend shows a series
    // once.
    c.addAreaLayer(v, color | 0x80000000, LegendText(s));
    c.addLineLayer(v, color, "").setLineWidth(3);
  }
}

// --- one drawing ----------------------------------------------------------------------------

std::unique_ptr<BaseChart> MakeChart(CChartDoc& doc, int width, int height, const ViewStyle& style, bool image_map) {
  // Null comes back just for an unknown chart type; after a data error the caller still gets a
  // drawn chart. The image map is asked for after makeChart, because it describes the finished
  // layout, and a surface has none.
  ChartBuilder b(doc, width, height, style);
  std::unique_ptr<BaseChart> chart = b.CreateChartObject();
  if (!chart) return nullptr;
  b.RunChartBuilder(*chart);
  chart->makeChart();
  if (image_map && doc.m_nChartType != SURFACE) chart->getHTMLImageMap("clickable", "", b.ImageMapAttribute());
  return chart;
}

// Fits the bitmap into nine tenths of the page, keeps its proportions and centres it. A page of
// 1000 by 1000 and a bitmap of 600 by 400 give factors 1.5 and 2.25; the smaller one wins, so it
// is 900 by 600 at 50, 200. A bitmap without area gets the default placement, which also avoids a
// division by zero.
PrintPlacement PlaceChartBitmap(int W, int H, int bw, int bh) {
  PrintPlacement p;
  if (bw <= 0 || bh <= 0) return p;
  const int wmax = trunc_int(W * 0.9), hmax = trunc_int(H * 0.9);
  const double sx = static_cast<double>(wmax) / bw, sy = static_cast<double>(hmax) / bh;
  const double scale = sy > sx ? sx : sy;
  p.width = trunc_int(bw * scale);
  p.height = trunc_int(bh * scale);
  // The position is at least a twentieth of the page from the left and top edges.
  p.x = std::max((W - p.width) / 2, trunc_int(W * 0.1 / 2));
  p.y = std::max((H - p.height) / 2, trunc_int(H * 0.1 / 2));
  return p;
}

std::string FormatHover(const std::string& attribute, const HoverFields& f) {
  // Does for one point what the kit does for the image map. For the attribute title='{xLabel} =
  // {value|g4}' with label A and value 3.14159 the result is A = 3.142. The wrapping around the
  // template is taken off if present, so a bare template works as well.
  std::string t = attribute;
  if (t.rfind("title='", 0) == 0) t = t.substr(7);
  if (!t.empty() && t.back() == '\'') t.pop_back();
  std::string out;
  for (std::size_t i = 0; i < t.size();) {
    if (t[i] != '{') {
      out += t[i++];
      continue;
    }
    const std::size_t end = t.find('}', i);
    // An opening brace without its partner is copied as plain text up to the end.
    if (end == std::string::npos) {
      out += t.substr(i);
      break;
    }
    const std::string field = t.substr(i + 1, end - i - 1);
    i = end + 1;
    const std::size_t bar = field.find('|');
    const std::string name = field.substr(0, bar);
    const std::string number_format = bar == std::string::npos ? std::string() : field.substr(bar + 1);
    // A format of g and a number means significant digits, at least 1; a plain number means fixed
    // decimals, so 0 gives a whole number. Without a known format there are 6 significant digits.
    auto number = [&](double v) {
      if (!number_format.empty() && number_format[0] == 'g') return format_g(v, std::max(1, std::atoi(number_format.c_str() + 1)));
      if (!number_format.empty() && std::isdigit(static_cast<unsigned char>(number_format[0]))) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", std::atoi(number_format.c_str()), v);
        return std::string(buf);
      }
      return format_g(v, 6);
    };
    // Text fields ignore a number format, and a field with an unknown name leaves nothing in the
    // result.
    if (name == "label") out += f.label;
    else if (name == "dataSetName") out += f.dataSetName;
    else if (name == "xLabel") out += f.xLabel;
    else if (name == "field0") out += f.field0;
    else if (name == "value") out += number(f.value);
    else if (name == "x") out += number(f.x);
    else if (name == "percent") out += number(f.percent);
    else if (name == "top") out += number(f.top);
    else if (name == "bottom") out += number(f.bottom);
  }
  return out;
}

}  // namespace desk::charts
