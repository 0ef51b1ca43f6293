// The chart kit: the chart objects, layers, axes, legends and text boxes
// that the chart builders fill. Every call is recorded (object, operation,
// arguments, integer geometry), so that what a builder asks for can be read
// back, and the objects keep what the renderers draw from (chart_render.h).
// Colours are 0xAARRGGBB with AA the transparency (0 opaque, 0xFF
// invisible); 0xFFFF0000 + n is entry n of the chart's palette; colours
// the chart makes (gradients, dashed lines, metal) and effects are ids
// the chart resolves.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QFont;

namespace desk::kit {

using Color = std::int64_t;
inline constexpr Color Transparent = 0xFF000000;
inline constexpr Color PaletteBase = 0xFFFF0000;
inline constexpr Color BackgroundColor = 0xFFFF0000;
inline constexpr Color LineColor = 0xFFFF0001;
inline constexpr Color TextColor = 0xFFFF0002;
inline constexpr Color DataColor = 0xFFFF0008;
inline constexpr Color DynamicBase = 0x7FFE0000;  // colours and effects the chart made
inline constexpr double NoValue = 1.7e+308;
inline constexpr double TouchBar = -1.7e-100;
inline constexpr int TopLeft = 7, TopCenter = 8, TopRight = 9, Left = 4, Center = 5, Right = 6;
inline constexpr int SquareShape = 1, DiamondShape = 2, CircleShape = 7, GlassSphereShape = 15;

// The default palette: background, line and text colours, then the data
// colours from entry 8 on.
Color DefaultPalette(int entry);
// The kit's default colour scale of colour axes (low to high).
const std::vector<Color>& DefaultColorScale();

// One recorded argument and one recorded call.
struct Arg {
  enum Kind { Int, Hex, Real, Text, Flag, Reals, Texts, Effect } kind = Int;
  std::int64_t i = 0;
  double d = 0;
  std::string s;
  std::vector<double> reals;
  std::vector<std::string> texts;
};
struct Call {
  std::string object;
  std::string method;
  std::vector<Arg> args;
};

class BaseChart;
class Layer;

// What the chart's own operations made: a gradient, a dashed or metal
// colour, a zone colour, a glass or soft-lighting effect.
struct Dynamic {
  enum Kind { Gradient, Dash, Metal, Zone, Glass, SoftLight } kind = Gradient;
  std::vector<std::int64_t> ints;  // the arguments as given
  std::vector<Color> colors;
  bool periodic = false;
};

struct Font {
  std::string file;  // "arial.ttf", "arialbd.ttf", "timesbi.ttf" or empty (the default)
  double size = 8;
  Color color = TextColor;
};
// The fonts the kit draws with (points at 96 pixels per inch).
QFont ToQFont(const Font& f);

class Object {
 public:
  Object(BaseChart* chart, std::string name) : m_chart(chart), m_name(std::move(name)) {}
  virtual ~Object() = default;
  const std::string& Name() const { return m_name; }

 protected:
  void Record(const char* method, std::vector<Arg> args) const;
  BaseChart* m_chart;
  std::string m_name;
};

class TextBox : public Object {
 public:
  using Object::Object;
  void setBackground(Color bg, Color edge = Transparent, int raised = 0);
  void setText(const std::string& text);
  void setAlignment(int alignment);
  // The width in pixels the text takes, as the chart draws it.
  int getWidth() const;
  int getHeight() const;

  std::string text;
  Font font;
  int x = 0, y = 0, alignment = TopLeft, angle = 0;
  Color background = Transparent, edge = Transparent;
  int raised = 0;
  bool placed = false;  // a free text box (addText)
};

class LegendBox : public TextBox {
 public:
  using TextBox::TextBox;
  void setReverse(bool reverse = true);
  bool vertical = false, reverse = false;
};

class Axis : public Object {
 public:
  using Object::Object;
  void setWidth(int width);
  TextBox& setLabelStyle(const std::string& font, double size, Color color, int angle);
  void setLabelFormat(const std::string& format);
  TextBox& setTitle(const std::string& text, const std::string& font, double size, Color color);
  void setLabels(const std::vector<std::string>& labels);
  void setTickOffset(double offset);
  void setLinearScale(double low, double high, double major, double minor);
  void syncAxis(const Axis& other, double slope, double intercept);
  void setTickDensity(int major, int minor);
  void setColorGradient(bool smooth, const std::vector<Color>& colors, Color underflow, Color overflow);
  void setAxisBorder(Color edge, int width);

  int width = 1;
  Font labelFont;
  int labelAngle = 0;
  std::string labelFormat;
  std::string title;
  Font titleFont{"arialbd.ttf", 10, TextColor};
  std::vector<std::string> labels;
  double tickOffset = 0;
  bool linearScale = false;
  double low = 0, high = 0, major = 0, minor = 0;
  const Axis* synced = nullptr;
  double syncSlope = 1, syncIntercept = 0;
  int tickDensity = 0;
  // A colour axis.
  int x = 0, y = 0, alignment = 0, length = 0, orientation = 0;
  bool smoothGradient = true;
  Color border = LineColor;
  int borderWidth = 1;
  std::unique_ptr<TextBox> titleBox, labelBox;
};

class DataSet : public Object {
 public:
  using Object::Object;
  void setDataSymbol(int shape, int size, Color fill, Color edge, int width);
  std::vector<double> values;
  Color color = -1;
  std::string name;
  bool named = false;
  int symbolShape = 0, symbolSize = 0;
  Color symbolFill = -1, symbolEdge = -1;
  int symbolWidth = 1;
};

struct CustomLabel {
  int dataSet = 0, index = 0;
  std::string text;
  Font font;
  int angle = 0;
};

class Layer : public Object {
 public:
  enum Kind { Bar, Line, Scatter, Vector, Box, Contour, Area, PolarLine } kind;
  Layer(BaseChart* chart, std::string name, Kind k) : Object(chart, std::move(name)), kind(k) {}
  DataSet& addDataSet(const std::vector<double>& values, Color color, const std::string& name, bool named = true);
  void setBorderColor(Color color, int effect);
  void setDataCombineMethod(int method);
  void setBarGap(double gap, double subGap);
  void setLineWidth(int width);
  void setXData(const std::vector<double>& x);
  void setUseYAxis2(bool on = true);
  TextBox& setAggregateLabelStyle(const std::string& font, double size, Color color, int angle);
  Color yZoneColor(double threshold, Color below, Color above);
  void addCustomDataLabel(int dataSet, int index, const std::string& text, const std::string& font, double size,
                          Color color, int angle);
  void setSymbolScale(const std::vector<double>& z, int unit, const std::vector<double>& z2, int unit2);
  void setArrowHead(int width, int shape);
  Axis& setColorAxis(int x, int y, int alignment, int length, int orientation);
  void setContourColor(Color color, Color major = -1);

  std::vector<std::unique_ptr<DataSet>> dataSets;
  int depth = 0, combineMethod = 0, lineWidth = 1, arrowWidth = 0, arrowShape = 0;
  double barGap = 0.2, subBarGap = 0.2;
  Color borderColor = -1;
  int borderEffect = 0;
  std::vector<double> xData, yData2;  // x data; box layers: the bottoms
  std::vector<double> lengths, directions;
  std::vector<double> symbolScale;
  int lengthUnit = 0;
  bool useYAxis2 = false;
  std::unique_ptr<TextBox> aggregateLabel;
  std::vector<CustomLabel> customLabels;
  // Contour layers: x, y, z and the colour axis.
  std::vector<double> zData;
  std::unique_ptr<Axis> colorAxis;
  Color contourColor = -1;  // -1: the kit's default lines
};

class PlotArea : public Object {
 public:
  using Object::Object;
  void moveGridBefore(const Layer& layer);
  int x = 0, y = 0, width = 0, height = 0;
  Color background = -1, altBackground = -1, edge = -1, hGrid = -1, vGrid = -1;
  const Layer* gridBefore = nullptr;
  // Polar charts.
  int radius = 0, edgeWidth = 1;
};

// The base of every chart: size, background, title, free texts, legend,
// palette, extra fields and the hover texts of the image map.
class BaseChart {
 public:
  enum Kind { XY, Pie, Polar, Surface };
  BaseChart(Kind kind, int width, int height, Color bg, Color edge, int raised);
  virtual ~BaseChart();
  BaseChart(const BaseChart&) = delete;
  BaseChart& operator=(const BaseChart&) = delete;

  Kind ChartKind() const { return m_kind; }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }

  TextBox& addTitle(const std::string& text, const std::string& font, double size, Color color, Color bg, Color edge);
  TextBox& addText(int x, int y, const std::string& text, const std::string& font, double size, Color color,
                   int alignment, int angle);
  LegendBox& addLegend(int x, int y, bool vertical, const std::string& font, double size);
  void setBackground(Color color, Color edge, int raised);
  Color linearGradientColor(int x1, int y1, int x2, int y2, Color c1, Color c2, bool periodic = false);
  Color dashLineColor(Color color, int pattern);
  Color metalColor(Color color, int angle);
  int glassEffect(int shading, int direction, int raised);
  int softLighting(int direction, int elevation);
  void setColors(int entry, const std::vector<Color>& colors);
  Color getColor(int entry) const;
  void addExtraField(const std::vector<std::string>& texts);
  void makeChart();
  std::string getHTMLImageMap(const std::string& url, const std::string& query, const std::string& extra);

  // The chart's record and what the renderers read.
  const std::vector<Call>& Calls() const { return m_calls; }
  std::vector<std::string> CallTexts() const;
  void Record(const std::string& object, const char* method, std::vector<Arg> args);
  std::string ArgText(const Arg& a) const;
  std::string CallText(const Call& c) const;
  const Dynamic* FindDynamic(std::int64_t id) const;
  Color AddDynamic(Dynamic d);
  // A colour the painter can use (palette entries resolved, a gradient or
  // other made colour as its first colour).
  std::uint32_t Resolve(Color c) const;
  bool Invisible(Color c) const;
  std::string NewName(const char* stem);
  void SetRecording(bool on) { m_recording = on; }

  Color background = 0xFFFFFF, edge = Transparent;
  int raised = 0;
  std::unique_ptr<TextBox> title;
  std::vector<std::unique_ptr<TextBox>> texts;
  std::unique_ptr<LegendBox> legend;
  std::vector<std::vector<std::string>> extraFields;
  std::string hoverTemplate;  // the extra attribute of the image map
  bool made = false;

 protected:
  Kind m_kind;
  int m_width, m_height;
  std::vector<Call> m_calls;
  std::vector<Dynamic> m_dynamics;
  std::vector<Color> m_palette;
  std::map<std::string, int> m_serial;  // the objects made of each stem
  bool m_recording = true;
};

class XYChart : public BaseChart {
 public:
  XYChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
  PlotArea& setPlotArea(int x, int y, int width, int height, Color bg = -1, Color altBg = -1, Color edge = -1,
                        Color hGrid = 0xC0C0C0, Color vGrid = Transparent);
  Axis& xAxis() { return *m_xAxis; }
  Axis& yAxis() { return *m_yAxis; }
  Axis& yAxis2() { return *m_yAxis2; }
  Layer& addBarLayer2(int combine, int depth);
  Layer& addLineLayer2(int combine, int depth);
  Layer& addLineLayer(const std::vector<double>& data, Color color, const std::string& name, int depth);
  Layer& addScatterLayer(const std::vector<double>& x, const std::vector<double>& y, const std::string& name, int shape,
                         int size, Color fill, Color edge);
  Layer& addVectorLayer(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& lengths,
                        const std::vector<double>& directions, int unit, Color color, const std::string& name);
  Layer& addBoxLayer(const std::vector<double>& top, const std::vector<double>& bottom, Color color,
                     const std::string& name);
  Layer& addContourLayer(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z);
  void swapXY(bool on = true);
  // Fixes the scales of both axes, so that values convert to pixels.
  void layoutAxes();
  int getXCoor(double v) const;
  int getYCoor(double v) const;

  std::unique_ptr<PlotArea> plotArea;
  std::vector<std::unique_ptr<Layer>> layers;
  bool swapped = false;
  bool laidOut = false;

 private:
  Layer& NewLayer(Layer::Kind kind);
  std::unique_ptr<Axis> m_xAxis, m_yAxis, m_yAxis2;
};

class PieChart : public BaseChart {
 public:
  PieChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
  void setPieSize(int x, int y, int r);
  void setData(const std::vector<double>& values, const std::vector<std::string>& labels);
  TextBox& setLabelStyle(const std::string& font, double size, Color color);
  void setSectorStyle(int shading, Color edge, int width);

  int cx = 0, cy = 0, radius = 0;
  std::vector<double> values;
  std::vector<std::string> labels;
  std::unique_ptr<TextBox> labelStyle;
  int shading = 0, edgeWidth = 1;
  Color sectorEdge = -1;
};

class PolarChart : public BaseChart {
 public:
  PolarChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
  PlotArea& setPlotArea(int x, int y, int r, Color bg, Color edge, int edgeWidth);
  Axis& angularAxis() { return *m_angular; }
  Axis& radialAxis() { return *m_radial; }
  Layer& addAreaLayer(const std::vector<double>& data, Color color, const std::string& name);
  Layer& addLineLayer(const std::vector<double>& data, Color color, const std::string& name);

  std::unique_ptr<PlotArea> plotArea;
  std::vector<std::unique_ptr<Layer>> layers;

 private:
  std::unique_ptr<Axis> m_angular, m_radial;
};

class SurfaceChart : public BaseChart {
 public:
  SurfaceChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
  void setPlotRegion(int cx, int cy, int xWidth, int yDepth, int zHeight);
  void setSurfaceAxisGrid(Color majorX, Color majorY, Color minorX, Color minorY);
  void setContourColor(Color color, Color major = -1);
  void setWallColor(Color xy, Color yz, Color zx, Color border);
  void setInterpolation(int xSamples, int ySamples, bool smooth);
  void setPerspective(int perspective);
  Axis& setColorAxis(int x, int y, int alignment, int length, int orientation);
  Axis& colorAxis() { return *m_colorAxis; }
  void setLighting(double ambient, double diffuse, double specular, double shininess);
  Axis& xAxis() { return *m_xAxis; }
  Axis& yAxis() { return *m_yAxis; }
  Axis& zAxis() { return *m_zAxis; }
  void setData(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z);

  int cx = 0, cy = 0, xWidth = 0, yDepth = 0, zHeight = 0;
  Color gridX = -1, gridY = -1, gridMinorX = -1, gridMinorY = -1;
  Color contourColor = -1;
  bool wallsSet = false;
  Color wallXY = -1, wallYZ = -1, wallZX = -1, wallBorder = -1;
  int xSamples = 0, ySamples = 0, perspective = 0;
  bool smooth = false;
  double ambient = 0.5, diffuse = 0.5, specular = 1, shininess = 8;
  std::vector<double> xData, yData, zData;

 private:
  std::unique_ptr<Axis> m_xAxis, m_yAxis, m_zAxis, m_colorAxis;
};

// Builders for recorded arguments.
Arg I(std::int64_t v);
Arg H(Color c);
Arg R(double v);
Arg S(const std::string& s);
Arg F(bool b);
Arg Rs(const std::vector<double>& v);
Arg Ts(const std::vector<std::string>& v);
Arg E(std::int64_t effect);

}  // namespace desk::kit
