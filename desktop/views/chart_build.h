// The construction of one chart drawing from a prepared chart request: the
// view's style by the glass effect, the chart object of the type sized to
// the window, the type's builder filling it, and the hover texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chart_doc.h"
#include "chart_kit.h"

namespace desk::charts {

// The view's style fields and measures, chosen at every drawing.
struct ViewStyle {
  kit::Color backTop = 0xF4F4F4, backBottom = 0x878787, grid = 0xFFFFFF;
  int symbolShape = 15;
  int pixelsPerInchX = 96, pixelsPerInchY = 96;
  static ViewStyle For(bool glass, int ppi_x = 96, int ppi_y = 96);
};

class ChartBuilder {
 public:
  ChartBuilder(CChartDoc& doc, int width, int height, const ViewStyle& style);

  // The chart object of the type (null for a type outside 0..12).
  std::unique_ptr<kit::BaseChart> CreateChartObject() const;
  void RunChartBuilder(kit::BaseChart& chart);
  // The extra attribute of the image map (the hover texts), "" for SURFACE.
  std::string ImageMapAttribute() const;

  int MeasureWidestLabel(kit::BaseChart& chart) const;
  int GetSymbolSize(const kit::BaseChart& chart) const;

  void BuildBarChart(kit::XYChart& c);
  void BuildLineChart(kit::XYChart& c);
  void BuildCurveChart(kit::XYChart& c);
  void BuildScatterChart(kit::XYChart& c);
  void BuildBubbleChart(kit::XYChart& c);
  void BuildHistogramChart(kit::XYChart& c);
  void BuildTornadoChart(kit::XYChart& c);
  void BuildNetworkChart(kit::XYChart& c, int type);
  void BuildSurfaceChart(kit::SurfaceChart& c);
  void BuildContourChart(kit::XYChart& c);
  void BuildPieChart(kit::PieChart& c);
  void BuildRadarChart(kit::PolarChart& c);
  double ComputeBubbleScale() const;

 private:
  enum class PlotVariant { LabelMargin, Plain };
  void Title(kit::BaseChart& c) const;
  void Background(kit::BaseChart& c) const;
  kit::PlotArea& Plot(kit::XYChart& c, PlotVariant v, int widest) const;
  void AxisWidths(kit::XYChart& c) const;
  void LabelStyles(kit::XYChart& c, kit::Color x_color) const;
  void LabelFormats(kit::XYChart& c, bool both) const;
  void AxisTitles(kit::XYChart& c) const;
  kit::LegendBox& Legend(kit::XYChart& c) const;
  void CategoryLabels(kit::XYChart& c, int widest) const;
  // The frame of the charts over two numeric axes (curve, scatter, bubble,
  // network): the plain plot area, title, background, axes, legend and
  // labels.
  void NumericAxesFrame(kit::XYChart& c) const;
  kit::Color XLabelColor() const;
  std::string LegendText(int s) const;
  bool ReadTuples(int s, int width, std::vector<std::vector<double>>& coords) const;

  CChartDoc& m_doc;
  int m_w, m_h;
  ViewStyle m_style;
};

// Steps of one drawing after the preparation: the chart object, its
// builder, makeChart and (for the view) the image map. Null for a type
// outside 0..12.
std::unique_ptr<kit::BaseChart> MakeChart(CChartDoc& doc, int width, int height, const ViewStyle& style, bool image_map);

// The printed size and place of a chart bitmap on a page of W x H units:
// at most 90% of the page, aspect kept, at least 5% margin.
struct PrintPlacement {
  int x = 0, y = 0, width = 0, height = 0;
};
PrintPlacement PlaceChartBitmap(int page_width, int page_height, int bitmap_width, int bitmap_height);

// A hover text of the image map's template for one point.
struct HoverFields {
  std::string label, dataSetName, xLabel, field0;
  double value = 0, x = 0, percent = 0, top = 0, bottom = 0;
};
std::string FormatHover(const std::string& attribute, const HoverFields& f);

}  // namespace desk::charts
