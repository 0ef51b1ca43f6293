/*
 * Keeps a chart as plain data and writes a log of the calls that built it; nothing is drawn here.
 * Setters store their arguments in fields and pass them to the chart's Record as typed Args, and
 * CallTexts later turns the stored calls into readable lines. Layers, axes and text boxes hold a
 * pointer back to the chart that owns them, for names and for the log, so they must not outlive
 * it. A Color is a plain value, a palette reference or the id of a Dynamic held by the chart;
 * Resolve reduces these to one RGB value. Set the plot area and the linear scales before asking
 * for coordinates.
 */
#include "chart_kit.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desk::kit {

namespace {

// The data colours: the first six as the chart services' callers know them,
// then a spread of further distinct colours (32 in all).
constexpr std::uint32_t kDataColors[32] = {
    0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF, 0xE08A1E, 0x8C8C8C, 0xB03A5B, 0x2E8B57,
    0x8B8B00, 0xA0522D, 0x1F5FBF, 0x6B2E8F, 0x4DB3B3, 0xD2B48C, 0x7A1F1F, 0x3CB371, 0x5F9EA0, 0xBDB76B,
    0xCD5C5C, 0x483D8B, 0x9ACD32, 0xDA70D6, 0x20B2AA, 0xF4A460, 0x708090, 0xB8860B, 0x556B2F, 0xFF7F50,
    0x4682B4, 0xC71585};

// Negative values stay decimal, so -1 gives "-1". Up to 0xFFFFFF six digits are padded (255 gives
// "0x0000FF"); larger values take at least eight, which keeps the top byte visible.
std::string hex(std::int64_t c) {
  char buf[32];
  if (c < 0) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(c));
  else if (c <= 0xFFFFFF) std::snprintf(buf, sizeof buf, "0x%06llX", static_cast<long long>(c));
  else std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<long long>(c));
  return buf;
}

// Ten significant digits without trailing zeros: 2.0 gives "2" and 1/3 gives "0.3333333333".
// Nearby doubles can therefore read the same in the log.
std::string real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

// Entry 0 is white, 1 to 7 are black and 8 to 39 are the 32 data colours, so entry 8 is 0xFF3333.
// Outside that range the result is -1, the same answer getColor gives.
Color DefaultPalette(int entry) {
  if (entry == 0) return 0xFFFFFF;
  if (entry >= 1 && entry < 8) return 0x000000;
  if (entry >= 8 && entry < 40) return kDataColors[entry - 8];
  return -1;
}

// One list shared by all callers, running from blue through green to red. It is built on the first
// call and lives until the program ends, so the reference may be kept.
const std::vector<Color>& DefaultColorScale() {
  static const std::vector<Color> scale = {0x0000FF, 0x00A0FF, 0x00FFFF, 0x00FF80, 0x00FF00,
                                           0xA0FF00, 0xFFFF00, 0xFFA000, 0xFF0000};
  return scale;
}

// Maps a font file name to an installed family and style. Names starting with "times" become the
// serif family and others the sans one; bold and italic need an exact match in the lists below, so
// an unlisted name comes out regular.
QFont ToQFont(const Font& f) {
  QFont q;
  const std::string& file = f.file;
  const bool serif = file.rfind("times", 0) == 0;
  q.setFamily(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
  q.setBold(file == "arialbd.ttf" || file == "timesbi.ttf" || file == "timesbd.ttf" || file == "arialbi.ttf");
  q.setItalic(file == "timesbi.ttf" || file == "timesi.ttf" || file == "ariali.ttf" || file == "arialbi.ttf");
  // Points become pixels at 96 dpi: 9 pt gives 12 px, 10 pt gives 13.33 and so 13 px. The minimum
  // of 1 is there because Qt rejects a pixel size of zero or less.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 96.0 / 72.0))));
  return q;
}

// These one-letter makers choose the kind by which ArgText later prints a value. I, H, F and E
// share the field i, so the kind alone tells a count from a colour, a flag or an effect.
Arg I(std::int64_t v) { Arg a; a.kind = Arg::Int; a.i = v; return a; }
Arg H(Color c) { Arg a; a.kind = Arg::Hex; a.i = c; return a; }
Arg R(double v) { Arg a; a.kind = Arg::Real; a.d = v; return a; }
Arg S(const std::string& s) { Arg a; a.kind = Arg::Text; a.s = s; return a; }
Arg F(bool b) { Arg a; a.kind = Arg::Flag; a.i = b ? 1 : 0; return a; }
Arg Rs(const std::vector<double>& v) { Arg a; a.kind = Arg::Reals; a.reals = v; return a; }
Arg Ts(const std::vector<std::string>& v) { Arg a; a.kind = Arg::Texts; a.texts = v; return a; }
// An effect is either a small number or the id of a Dynamic, as glassEffect and softLighting
// return it. This kind lets ArgText print the effect's content for an id and a decimal number
// otherwise.
Arg E(std::int64_t effect) { Arg a; a.kind = Arg::Effect; a.i = effect; return a; }

// --- objects ----------------------------------------------------------------------------

void Object::Record(const char* method, std::vector<Arg> args) const { m_chart->Record(m_name, method, std::move(args)); }

// The edge effect r goes into the log through E rather than I, so an id from glassEffect reads as
// "glass(...)" and not as a bare number.
void TextBox::setBackground(Color bg, Color e, int r) {
  background = bg;
  edge = e;
  raised = r;
  Record("setBackground", {H(bg), H(e), E(r)});
}

void TextBox::setText(const std::string& t) {
  text = t;
  Record("setText", {S(t)});
}

void TextBox::setAlignment(int a) {
  alignment = a;
  Record("setAlignment", {I(a)});
}

// Measures the text in pixels with the font as it is now; the angle is not considered. The bytes
// are read as Latin-1 up to the first NUL, so one byte counts as one character. Font metrics need
// a running QGuiApplication.
int TextBox::getWidth() const {
  const QFontMetrics m(ToQFont(font));
  return m.horizontalAdvance(QString::fromLatin1(text.c_str()));
}

// The line height of the font, independent of the text: an empty box has the same height as a
// filled one.
int TextBox::getHeight() const {
  const QFontMetrics m(ToQFont(font));
  return m.height();
}

void LegendBox::setReverse(bool r) {
  reverse = r;
  Record("setReverse", {F(r)});
}

void Axis::setWidth(int w) {
  width = w;
  Record("setWidth", {I(w)});
}

// The label box is made on the first call and reused afterwards. References handed out earlier
// stay valid, and settings such as a background survive a change of font. The axis keeps its own
// copy of font and angle, which later edits to the box do not update.
TextBox& Axis::setLabelStyle(const std::string& font, double size, Color color, int angle) {
  labelFont = {font, size, color};
  labelAngle = angle;
  Record("setLabelStyle", {S(font), R(size), H(color), I(angle)});
  if (!labelBox) labelBox = std::make_unique<TextBox>(m_chart, m_name + ".labels");
  labelBox->font = labelFont;
  labelBox->angle = angle;
  return *labelBox;
}

void Axis::setLabelFormat(const std::string& format) {
  labelFormat = format;
  Record("setLabelFormat", {S(format)});
}

// As with the labels, a second call changes the existing box instead of replacing it. The text and
// font are written straight into the box, so the log gets one setTitle line and no setText.
TextBox& Axis::setTitle(const std::string& text, const std::string& font, double size, Color color) {
  title = text;
  titleFont = {font, size, color};
  Record("setTitle", {S(text), S(font), R(size), H(color)});
  if (!titleBox) titleBox = std::make_unique<TextBox>(m_chart, m_name + ".title");
  titleBox->text = text;
  titleBox->font = titleFont;
  return *titleBox;
}

void Axis::setLabels(const std::vector<std::string>& l) {
  labels = l;
  Record("setLabels", {Ts(l)});
}

void Axis::setTickOffset(double o) {
  tickOffset = o;
  Record("setTickOffset", {R(o)});
}

// Turns the linear scale on, which getXCoor and getYCoor require before they convert values. The
// bounds are taken as given; if both are equal, those two fall back to a plot edge.
void Axis::setLinearScale(double lo, double hi, double maj, double min) {
  linearScale = true;
  low = lo;
  high = hi;
  major = maj;
  minor = min;
  Record("setLinearScale", {R(lo), R(hi), R(maj), R(min)});
}

// Keeps the address of the other axis, not a copy, so that axis must live as long as this one is
// used. The log names the other axis instead of repeating its settings.
void Axis::syncAxis(const Axis& other, double slope, double intercept) {
  synced = &other;
  syncSlope = slope;
  syncIntercept = intercept;
  Record("syncAxis", {S(other.Name()), R(slope), R(intercept)});
}

// The field takes the major density; the minor one goes to the log alone.
void Axis::setTickDensity(int maj, int min) {
  tickDensity = maj;
  Record("setTickDensity", {I(maj), I(min)});
}

// The axis keeps the smooth flag, while the colours go to the log. They are converted to doubles
// to fit a Reals argument and thus print in decimal: 0x0000FF reads as 255. An empty list is
// logged as the text "default".
void Axis::setColorGradient(bool smooth, const std::vector<Color>& colors, Color underflow, Color overflow) {
  smoothGradient = smooth;
  std::vector<double> c(colors.begin(), colors.end());
  Record("setColorGradient", {F(smooth), colors.empty() ? S("default") : Rs(c), H(underflow), H(overflow)});
}

void Axis::setAxisBorder(Color e, int w) {
  border = e;
  borderWidth = w;
  Record("setAxisBorder", {H(e), I(w)});
}

void DataSet::setDataSymbol(int shape, int size, Color fill, Color e, int w) {
  symbolShape = shape;
  symbolSize = size;
  symbolFill = fill;
  symbolEdge = e;
  symbolWidth = w;
  Record("setDataSymbol", {I(shape), I(size), H(fill), H(e), I(w)});
}

// The data set is held by pointer, so the returned reference stays valid when more sets are added.
// Its name is numbered across the whole chart, not per layer. The flag named decides whether the
// logged call shows the name argument; the name is stored either way.
DataSet& Layer::addDataSet(const std::vector<double>& v, Color color, const std::string& n, bool named) {
  auto ds = std::make_unique<DataSet>(m_chart, m_chart->NewName("dataSet"));
  ds->values = v;
  ds->color = color;
  ds->name = n;
  ds->named = named;
  if (named) Record("addDataSet", {Rs(v), H(color), S(n)});
  else Record("addDataSet", {Rs(v), H(color)});
  dataSets.push_back(std::move(ds));
  return *dataSets.back();
}

void Layer::setBorderColor(Color color, int effect) {
  borderColor = color;
  borderEffect = effect;
  Record("setBorderColor", {H(color), E(effect)});
}

void Layer::setDataCombineMethod(int m) {
  combineMethod = m;
  Record("setDataCombineMethod", {I(m)});
}

void Layer::setBarGap(double gap, double sub) {
  barGap = gap;
  subBarGap = sub;
  Record("setBarGap", {R(gap), R(sub)});
}

void Layer::setLineWidth(int w) {
  lineWidth = w;
  Record("setLineWidth", {I(w)});
}

void Layer::setXData(const std::vector<double>& x) {
  xData = x;
  Record("setXData", {Rs(x)});
}

void Layer::setUseYAxis2(bool on) {
  useYAxis2 = on;
  Record("setUseYAxis2", {F(on)});
}

// Builds a new label box on every call, unlike Axis::setLabelStyle. A reference from an earlier
// call then dangles, and settings made on the old box are gone.
TextBox& Layer::setAggregateLabelStyle(const std::string& font, double size, Color color, int angle) {
  Record("setAggregateLabelStyle", {S(font), R(size), H(color), I(angle)});
  aggregateLabel = std::make_unique<TextBox>(m_chart, m_name + ".aggregateLabels");
  aggregateLabel->font = {font, size, color};
  aggregateLabel->angle = angle;
  return *aggregateLabel;
}

// Returns an id to be passed wherever a colour is expected. The colour below the threshold is
// stored first, which makes it the one Resolve returns for the zone.
Color Layer::yZoneColor(double threshold, Color below, Color above) {
  Dynamic d;
  d.kind = Dynamic::Zone;
  d.ints = {static_cast<std::int64_t>(threshold)};
  d.colors = {below, above};
  Record("yZoneColor", {R(threshold), H(below), H(above)});
  return m_chart->AddDynamic(std::move(d));
}

// Adds one more label and replaces none, even for the same data set and index. Neither number is
// checked against the data sets present.
void Layer::addCustomDataLabel(int ds, int index, const std::string& text, const std::string& font, double size,
                               Color color, int angle) {
  customLabels.push_back({ds, index, text, {font, size, color}, angle});
  Record("addCustomDataLabel", {I(ds), I(index), S(text), S(font), R(size), H(color), I(angle)});
}

// The layer stores the first list; the units and the second list are found in the log only.
void Layer::setSymbolScale(const std::vector<double>& z, int unit, const std::vector<double>& z2, int unit2) {
  symbolScale = z;
  Record("setSymbolScale", {Rs(z), I(unit), Rs(z2), I(unit2)});
}

void Layer::setArrowHead(int w, int shape) {
  arrowWidth = w;
  arrowShape = shape;
  Record("setArrowHead", {I(w), I(shape)});
}

// Replaces the colour axis with a fresh one, so set its title, labels and scale after this call
// and on the returned reference; an older reference no longer points to a live axis.
Axis& Layer::setColorAxis(int x, int y, int alignment, int length, int orientation) {
  Record("setColorAxis", {I(x), I(y), I(alignment), I(length), I(orientation)});
  colorAxis = std::make_unique<Axis>(m_chart, "colorAxis");
  colorAxis->x = x;
  colorAxis->y = y;
  colorAxis->alignment = alignment;
  colorAxis->length = length;
  colorAxis->orientation = orientation;
  return *colorAxis;
}

void Layer::setContourColor(Color color, Color major) {
  contourColor = color;
  Record("setContourColor", {H(color), H(major)});
}

// Remembers the address of the layer, which must belong to a chart that is still alive.
// XYChart::setPlotArea creates a new plot area without this link, so it has to be called first.
void PlotArea::moveGridBefore(const Layer& layer) {
  gridBefore = &layer;
  Record("moveGridBefore", {S(layer.Name())});
}

// --- charts -----------------------------------------------------------------------------

BaseChart::BaseChart(Kind kind, int width, int height, Color bg, Color e, int r)
    : background(bg), edge(e), raised(r), m_kind(kind), m_width(width), m_height(height) {
  // The chart gets its own copy of the 40 default entries, so setColors on one chart leaves the
  // others unchanged.
  for (int i = 0; i < 40; ++i) m_palette.push_back(DefaultPalette(i));
  // The kind is the index into this table, so its order must follow the Kind enum. A new kind
  // needs its name here, or the lookup runs past the end.
  static const char* const kinds[] = {"XYChart", "PieChart", "PolarChart", "SurfaceChart"};
  Record("chart", kinds[kind], {I(width), I(height), H(bg), H(e), I(r)});
}

BaseChart::~BaseChart() = default;

// Builds names such as "layer1" and "layer2" with a separate counter for each stem. The counter
// moves on even while recording is off, so switching the log off does not change later names.
std::string BaseChart::NewName(const char* stem) { return stem + std::to_string(++m_serial[stem]); }

// The single gate to the call log. Methods built from other recorded methods clear m_recording for
// a while, so that one outer call leaves one line.
void BaseChart::Record(const std::string& object, const char* method, std::vector<Arg> args) {
  if (!m_recording) return;
  m_calls.push_back({object, method, std::move(args)});
}

// A second title replaces the first and ends the life of its box. The fields are set directly,
// since going through the setters would add lines to the log.
TextBox& BaseChart::addTitle(const std::string& text, const std::string& font, double size, Color color, Color bg,
                             Color e) {
  Record("chart", "addTitle", {S(text), S(font), R(size), H(color), H(bg), H(e)});
  title = std::make_unique<TextBox>(this, "title");
  title->text = text;
  title->font = {font, size, color};
  title->background = bg;
  title->edge = e;
  title->alignment = TopCenter;
  return *title;
}

// Texts add up rather than replace each other, and held references survive further calls. The
// placed flag marks a box that has its own coordinates, in contrast to a title or axis label.
TextBox& BaseChart::addText(int x, int y, const std::string& text, const std::string& font, double size, Color color,
                            int alignment, int angle) {
  Record("chart", "addText", {I(x), I(y), S(text), S(font), R(size), H(color), I(alignment), I(angle)});
  auto t = std::make_unique<TextBox>(this, NewName("text"));
  t->text = text;
  t->font = {font, size, color};
  t->x = x;
  t->y = y;
  t->alignment = alignment;
  t->angle = angle;
  t->placed = true;
  texts.push_back(std::move(t));
  return *texts.back();
}

// A chart has one legend at a time: calling this again drops the old box along with settings such
// as setReverse.
LegendBox& BaseChart::addLegend(int x, int y, bool vertical, const std::string& font, double size) {
  Record("chart", "addLegend", {I(x), I(y), F(vertical), S(font), R(size)});
  legend = std::make_unique<LegendBox>(this, "legend");
  legend->x = x;
  legend->y = y;
  legend->vertical = vertical;
  legend->font = {font, size, TextColor};
  legend->alignment = TopLeft;
  return *legend;
}

void BaseChart::setBackground(Color color, Color e, int r) {
  background = color;
  edge = e;
  raised = r;
  Record("chart", "setBackground", {H(color), H(e), E(r)});
}

// Returns an id that stands for the gradient. Making it leaves no line in the log; it shows up as
// "gradient(...)" inside the call that uses it, with coordinates and colours but without the
// periodic flag.
Color BaseChart::linearGradientColor(int x1, int y1, int x2, int y2, Color c1, Color c2, bool periodic) {
  Dynamic d;
  d.kind = Dynamic::Gradient;
  d.ints = {x1, y1, x2, y2};
  d.colors = {c1, c2};
  d.periodic = periodic;
  return AddDynamic(std::move(d));
}

// ArgText and Resolve read the colour and the pattern by position, so the colour must stay first
// in colors and the pattern first in ints.
Color BaseChart::dashLineColor(Color color, int pattern) {
  Dynamic d;
  d.kind = Dynamic::Dash;
  d.ints = {pattern};
  d.colors = {color};
  return AddDynamic(std::move(d));
}

Color BaseChart::metalColor(Color color, int angle) {
  Dynamic d;
  d.kind = Dynamic::Metal;
  d.ints = {angle};
  d.colors = {color};
  return AddDynamic(std::move(d));
}

// Returns the id as an int because effects are passed as int parameters; DynamicBase plus the
// number of dynamics must therefore fit in an int. The entry has no colours, so Resolve gives
// black for it.
int BaseChart::glassEffect(int shading, int direction, int r) {
  Dynamic d;
  d.kind = Dynamic::Glass;
  d.ints = {shading, direction, r};
  return static_cast<int>(AddDynamic(std::move(d)));
}

int BaseChart::softLighting(int direction, int elevation) {
  Dynamic d;
  d.kind = Dynamic::SoftLight;
  d.ints = {direction, elevation};
  return static_cast<int>(AddDynamic(std::move(d)));
}

// Overwrites the palette from entry onwards and drops what lies past its end. With 40 entries,
// three colours from entry 38 set 38 and 39, and the third is ignored, though the log shows all
// three. The entry must not be negative, as it is used as an index.
void BaseChart::setColors(int entry, const std::vector<Color>& colors) {
  std::vector<Arg> args{I(entry)};
  for (Color c : colors) args.push_back(H(c));
  Record("chart", "setColors", std::move(args));
  for (std::size_t k = 0; k < colors.size(); ++k)
    if (entry + static_cast<int>(k) < static_cast<int>(m_palette.size())) m_palette[static_cast<std::size_t>(entry) + k] = colors[k];
}

Color BaseChart::getColor(int entry) const {
  return entry >= 0 && entry < static_cast<int>(m_palette.size()) ? m_palette[static_cast<std::size_t>(entry)] : -1;
}

void BaseChart::addExtraField(const std::vector<std::string>& t) {
  extraFields.push_back(t);
  Record("chart", "addExtraField", {Ts(t)});
}

void BaseChart::makeChart() {
  made = true;
  Record("chart", "makeChart", {});
}

// Produces no HTML: the extra text is kept as the hover template and returned unchanged, while url
// and query go to the log.
std::string BaseChart::getHTMLImageMap(const std::string& url, const std::string& query, const std::string& extra) {
  hoverTemplate = extra;
  Record("chart", "getHTMLImageMap", {S(url), S(query), S(extra)});
  return extra;
}

// The id is DynamicBase plus the position in the list, so the first entry gets DynamicBase itself.
// Entries must not be removed or reordered, or ids already stored as colours would point to
// something else.
Color BaseChart::AddDynamic(Dynamic d) {
  m_dynamics.push_back(std::move(d));
  return DynamicBase + static_cast<Color>(m_dynamics.size()) - 1;
}

// The reverse of AddDynamic. Null means the value is not a dynamic id, which callers use as the
// test for ordinary colours and effects.
const Dynamic* BaseChart::FindDynamic(std::int64_t id) const {
  const std::int64_t k = id - DynamicBase;
  if (k < 0 || k >= static_cast<std::int64_t>(m_dynamics.size())) return nullptr;
  return &m_dynamics[static_cast<std::size_t>(k)];
}

// Reduces a colour to one RGB value. A dynamic is followed to its first colour, which may itself
// be a reference: a dash made from PaletteBase + 8 gives the dash colour, then palette entry 8.
// Palette references use the entry as it is now, so a later setColors changes the result. Other
// negative values become black.
std::uint32_t BaseChart::Resolve(Color c) const {
  if (const Dynamic* d = FindDynamic(c)) return d->colors.empty() ? 0x000000 : Resolve(d->colors.front());
  if (c >= PaletteBase && c < PaletteBase + static_cast<Color>(m_palette.size()))
    return static_cast<std::uint32_t>(m_palette[static_cast<std::size_t>(c - PaletteBase)]);
  if (c < 0) return 0x000000;
  return static_cast<std::uint32_t>(c & 0xFFFFFFFF);
}

// The top byte counts as transparency, so 0xFF there means nothing is drawn while 0x80 is still
// visible. The bound at PaletteBase keeps palette references, which lie above it, from being taken
// for such colours. A dynamic is always visible by this test, whatever its colours are.
bool BaseChart::Invisible(Color c) const {
  if (FindDynamic(c) != nullptr) return false;
  return c == Transparent || (c >= 0 && c <= 0xFFFFFFFF && ((c >> 24) & 0xFF) == 0xFF && c < PaletteBase);
}

// Turns one argument into log text. Dynamic ids are looked up for the Hex and Effect kinds; an Int
// that happens to equal an id prints as a number.
std::string BaseChart::ArgText(const Arg& a) const {
  switch (a.kind) {
    case Arg::Int: return std::to_string(a.i);
    case Arg::Effect:
    case Arg::Hex:
      if (const Dynamic* d = FindDynamic(a.i)) {
        std::string out;
        // Writes name(a, b, ...) into out. The flag first is shared by both loops, so the comma
        // between the last number and the first colour comes out right. Colours inside print
        // through hex, so a nested dynamic appears as its id.
        auto list = [&](const char* name, bool with_colors) {
          out = name;
          out += '(';
          bool first = true;
          for (std::int64_t v : d->ints) {
            out += (first ? "" : ", ") + std::to_string(v);
            first = false;
          }
          if (with_colors)
            for (Color c : d->colors) {
              out += (first ? "" : ", ") + hex(c);
              first = false;
            }
          out += ')';
        };
        switch (d->kind) {
          case Dynamic::Gradient: list("gradient", true); break;
          // The pattern is printed in hex, unlike the numbers of the other dynamics, which is why
          // this case does not use list.
          case Dynamic::Dash: out = "dash(" + hex(d->colors[0]) + ", " + hex(d->ints[0]) + ")"; break;
          case Dynamic::Metal: out = "metal(" + hex(d->colors[0]) + ", " + std::to_string(d->ints[0]) + ")"; break;
          case Dynamic::Zone: list("zone", true); break;
          case Dynamic::Glass: list("glass", false); break;
          case Dynamic::SoftLight: list("softLighting", false); break;
        }
        return out;
      }
      return a.kind == Arg::Effect ? std::to_string(a.i) : hex(a.i);
    case Arg::Real: return real(a.d);
    // The text is put between quotes as it is; quotes or line breaks inside it are not escaped.
    case Arg::Text: return "\"" + a.s + "\"";
    case Arg::Flag: return a.i != 0 ? "true" : "false";
    case Arg::Reals: {
      // Keeps log lines short: 12 values are written out, 13 become "[13 values]". Two long lists
      // of equal length therefore look the same in the log.
      if (a.reals.size() > 12) return "[" + std::to_string(a.reals.size()) + " values]";
      std::string out = "[";
      for (std::size_t k = 0; k < a.reals.size(); ++k) out += (k ? ", " : "") + real(a.reals[k]);
      return out + "]";
    }
    case Arg::Texts: {
      if (a.texts.size() > 12) return "[" + std::to_string(a.texts.size()) + " texts]";
      std::string out = "[";
      for (std::size_t k = 0; k < a.texts.size(); ++k) out += (k ? ", \"" : "\"") + a.texts[k] + "\"";
      return out + "]";
    }
  }
  return {};
}

std::string BaseChart::CallText(const Call& c) const {
  std::string out = c.object + "." + c.method + "(";
  for (std::size_t k = 0; k < c.args.size(); ++k) out += (k ? ", " : "") + ArgText(c.args[k]);
  return out + ")";
}

// The texts are made at the time of the call from the stored arguments, in the order the calls
// were recorded.
std::vector<std::string> BaseChart::CallTexts() const {
  std::vector<std::string> out;
  out.reserve(m_calls.size());
  for (const Call& c : m_calls) out.push_back(CallText(c));
  return out;
}

XYChart::XYChart(int width, int height, Color bg, Color e, int r)
    : BaseChart(XY, width, height, bg, e, r),
      m_xAxis(std::make_unique<Axis>(this, "xAxis")),
      m_yAxis(std::make_unique<Axis>(this, "yAxis")),
      m_yAxis2(std::make_unique<Axis>(this, "yAxis2")) {}

// Starts a new plot area each time, so references to the old one and its grid position are lost.
// The coordinate methods read its position and size.
PlotArea& XYChart::setPlotArea(int x, int y, int w, int h, Color bg, Color alt, Color e, Color hGrid, Color vGrid) {
  Record("chart", "setPlotArea", {I(x), I(y), I(w), I(h), H(bg), H(alt), H(e), H(hGrid), H(vGrid)});
  plotArea = std::make_unique<PlotArea>(this, "plotArea");
  plotArea->x = x;
  plotArea->y = y;
  plotArea->width = w;
  plotArea->height = h;
  plotArea->background = bg;
  plotArea->altBackground = alt;
  plotArea->edge = e;
  plotArea->hGrid = hGrid;
  plotArea->vGrid = vGrid;
  return *plotArea;
}

// All layer kinds share one numbering, so a line layer added after a bar layer is "layer2". The
// layer is held by pointer, so references survive the growth of the list.
Layer& XYChart::NewLayer(Layer::Kind kind) {
  layers.push_back(std::make_unique<Layer>(this, NewName("layer"), kind));
  return *layers.back();
}

Layer& XYChart::addBarLayer2(int combine, int depth) {
  Record("chart", "addBarLayer2", {I(combine), I(depth)});
  Layer& l = NewLayer(Layer::Bar);
  l.combineMethod = combine;
  l.depth = depth;
  return l;
}

Layer& XYChart::addLineLayer2(int combine, int depth) {
  Record("chart", "addLineLayer2", {I(combine), I(depth)});
  Layer& l = NewLayer(Layer::Line);
  l.combineMethod = combine;
  l.depth = depth;
  return l;
}

// The single addLineLayer line already holds the data, so the inner addDataSet must not be logged
// again. The previous state is saved and restored instead of being set to true, which keeps the
// log off if the caller had switched it off.
Layer& XYChart::addLineLayer(const std::vector<double>& data, Color color, const std::string& name, int depth) {
  Record("chart", "addLineLayer", {Rs(data), H(color), S(name), I(depth)});
  const bool recording = m_recording;
  m_recording = false;
  Layer& l = NewLayer(Layer::Line);
  l.depth = depth;
  l.addDataSet(data, color, name);
  m_recording = recording;
  return l;
}

// The y values become a data set and x goes to the layer. The fill colour serves both as the data
// set's colour and as the fill of its symbols, whose edge is one pixel wide.
Layer& XYChart::addScatterLayer(const std::vector<double>& x, const std::vector<double>& y, const std::string& name,
                                int shape, int size, Color fill, Color e) {
  Record("chart", "addScatterLayer", {Rs(x), Rs(y), S(name), I(shape), I(size), H(fill), H(e)});
  const bool recording = m_recording;
  m_recording = false;
  Layer& l = NewLayer(Layer::Scatter);
  l.xData = x;
  DataSet& ds = l.addDataSet(y, fill, name);
  ds.setDataSymbol(shape, size, fill, e, 1);
  m_recording = recording;
  return l;
}

Layer& XYChart::addVectorLayer(const std::vector<double>& x, const std::vector<double>& y,
                               const std::vector<double>& lengths, const std::vector<double>& directions, int unit,
                               Color color, const std::string& name) {
  Record("chart", "addVectorLayer", {Rs(x), Rs(y), Rs(lengths), Rs(directions), I(unit), H(color), S(name)});
  const bool recording = m_recording;
  m_recording = false;
  Layer& l = NewLayer(Layer::Vector);
  l.xData = x;
  l.addDataSet(y, color, name);
  l.lengths = lengths;
  l.directions = directions;
  l.lengthUnit = unit;
  m_recording = recording;
  return l;
}

// The upper values are the data set and the lower ones go to yData2, so code that reads just the
// data sets sees the top edges.
Layer& XYChart::addBoxLayer(const std::vector<double>& top, const std::vector<double>& bottom, Color color,
                            const std::string& name) {
  Record("chart", "addBoxLayer", {Rs(top), Rs(bottom), H(color), S(name)});
  const bool recording = m_recording;
  m_recording = false;
  Layer& l = NewLayer(Layer::Box);
  l.addDataSet(top, color, name);
  l.yData2 = bottom;
  m_recording = recording;
  return l;
}

// The grid is stored on the layer itself, with y in yData2, and no data set is added. No inner
// call is logged, so recording can stay on.
Layer& XYChart::addContourLayer(const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<double>& z) {
  Record("chart", "addContourLayer", {Rs(x), Rs(y), Rs(z)});
  Layer& l = NewLayer(Layer::Contour);
  l.xData = x;
  l.yData2 = y;
  l.zData = z;
  return l;
}

void XYChart::swapXY(bool on) {
  swapped = on;
  Record("chart", "swapXY", {F(on)});
}

// Marks the layout as done and computes nothing; getXCoor and getYCoor work from the plot area and
// the scale without it.
void XYChart::layoutAxes() {
  Record("chart", "layoutAxes", {});
  laidOut = true;
}

// Linear mapping onto the plot width, rounded to a pixel. With x 50, width 400 and a scale of 0 to
// 10, the value 2.5 gives 50 + 100 = 150. Values outside the scale are not clamped: 12 gives 530.
// Without a linear scale or with equal bounds, which would divide by zero, the left edge is
// returned, and 0 without a plot area.
int XYChart::getXCoor(double v) const {
  const Axis& a = *m_xAxis;
  if (!plotArea || !a.linearScale || a.high == a.low) return plotArea ? plotArea->x : 0;
  return plotArea->x + static_cast<int>(std::lround((v - a.low) / (a.high - a.low) * plotArea->width));
}

// Pixels grow downwards, so the distance is subtracted from the bottom edge: with y 30, height 200
// and a scale of 0 to 10, the value 2.5 gives 230 - 50 = 180. The fallback is the bottom edge, the
// place of the low bound. The second y axis is not considered.
int XYChart::getYCoor(double v) const {
  const Axis& a = *m_yAxis;
  if (!plotArea || !a.linearScale || a.high == a.low) return plotArea ? plotArea->y + plotArea->height : 0;
  return plotArea->y + plotArea->height - static_cast<int>(std::lround((v - a.low) / (a.high - a.low) * plotArea->height));
}

PieChart::PieChart(int width, int height, Color bg, Color e, int r) : BaseChart(Pie, width, height, bg, e, r) {}

void PieChart::setPieSize(int x, int y, int r) {
  cx = x;
  cy = y;
  radius = r;
  Record("chart", "setPieSize", {I(x), I(y), I(r)});
}

// Copies both lists without comparing their lengths, so a reader must not assume a label for every
// value.
void PieChart::setData(const std::vector<double>& v, const std::vector<std::string>& l) {
  values = v;
  labels = l;
  Record("chart", "setData", {Rs(v), Ts(l)});
}

TextBox& PieChart::setLabelStyle(const std::string& font, double size, Color color) {
  Record("chart", "setLabelStyle", {S(font), R(size), H(color)});
  labelStyle = std::make_unique<TextBox>(this, "sectorLabels");
  labelStyle->font = {font, size, color};
  return *labelStyle;
}

void PieChart::setSectorStyle(int s, Color e, int w) {
  shading = s;
  sectorEdge = e;
  edgeWidth = w;
  Record("chart", "setSectorStyle", {I(s), H(e), I(w)});
}

PolarChart::PolarChart(int width, int height, Color bg, Color e, int r)
    : BaseChart(Polar, width, height, bg, e, r),
      m_angular(std::make_unique<Axis>(this, "angularAxis")),
      m_radial(std::make_unique<Axis>(this, "radialAxis")) {}

// A polar plot area is given by a point and a radius; width and height of the shared PlotArea type
// are not set here.
PlotArea& PolarChart::setPlotArea(int x, int y, int r, Color bg, Color e, int w) {
  Record("chart", "setPlotArea", {I(x), I(y), I(r), H(bg), H(e), I(w)});
  plotArea = std::make_unique<PlotArea>(this, "plotArea");
  plotArea->x = x;
  plotArea->y = y;
  plotArea->radius = r;
  plotArea->background = bg;
  plotArea->edge = e;
  plotArea->edgeWidth = w;
  return *plotArea;
}

Layer& PolarChart::addAreaLayer(const std::vector<double>& data, Color color, const std::string& name) {
  Record("chart", "addAreaLayer", {Rs(data), H(color), S(name)});
  layers.push_back(std::make_unique<Layer>(this, NewName("layer"), Layer::Area));
  const bool recording = m_recording;
  m_recording = false;
  layers.back()->addDataSet(data, color, name);
  m_recording = recording;
  return *layers.back();
}

// An empty name marks the data set as unnamed, which addAreaLayer does not do. The mark stays in
// the data set after the call, although its own log line is suppressed.
Layer& PolarChart::addLineLayer(const std::vector<double>& data, Color color, const std::string& name) {
  Record("chart", "addLineLayer", {Rs(data), H(color), S(name)});
  layers.push_back(std::make_unique<Layer>(this, NewName("layer"), Layer::PolarLine));
  const bool recording = m_recording;
  m_recording = false;
  layers.back()->addDataSet(data, color, name, !name.empty());
  m_recording = recording;
  return *layers.back();
}

SurfaceChart::SurfaceChart(int width, int height, Color bg, Color e, int r)
    : BaseChart(Surface, width, height, bg, e, r),
      m_xAxis(std::make_unique<Axis>(this, "xAxis")),
      m_yAxis(std::make_unique<Axis>(this, "yAxis")),
      m_zAxis(std::make_unique<Axis>(this, "zAxis")),
      m_colorAxis(std::make_unique<Axis>(this, "colorAxis")) {}

void SurfaceChart::setPlotRegion(int x, int y, int xw, int yd, int zh) {
  cx = x;
  cy = y;
  xWidth = xw;
  yDepth = yd;
  zHeight = zh;
  Record("chart", "setPlotRegion", {I(x), I(y), I(xw), I(yd), I(zh)});
}

void SurfaceChart::setSurfaceAxisGrid(Color mx, Color my, Color nx, Color ny) {
  gridX = mx;
  gridY = my;
  gridMinorX = nx;
  gridMinorY = ny;
  Record("chart", "setSurfaceAxisGrid", {H(mx), H(my), H(nx), H(ny)});
}

void SurfaceChart::setContourColor(Color color, Color major) {
  contourColor = color;
  Record("chart", "setContourColor", {H(color), H(major)});
}

// The flag wallsSet tells chosen wall colours apart from the initial field values.
void SurfaceChart::setWallColor(Color xy, Color yz, Color zx, Color border) {
  wallsSet = true;
  wallXY = xy;
  wallYZ = yz;
  wallZX = zx;
  wallBorder = border;
  Record("chart", "setWallColor", {H(xy), H(yz), H(zx), H(border)});
}

void SurfaceChart::setInterpolation(int xs, int ys, bool s) {
  xSamples = xs;
  ySamples = ys;
  smooth = s;
  Record("chart", "setInterpolation", {I(xs), I(ys), F(s)});
}

void SurfaceChart::setPerspective(int p) {
  perspective = p;
  Record("chart", "setPerspective", {I(p)});
}

// Changes the colour axis made in the constructor, unlike Layer::setColorAxis, which builds a new
// one. Titles and labels set before this call are kept, and earlier references stay valid.
Axis& SurfaceChart::setColorAxis(int x, int y, int alignment, int length, int orientation) {
  Record("chart", "setColorAxis", {I(x), I(y), I(alignment), I(length), I(orientation)});
  Axis& a = *m_colorAxis;
  a.x = x;
  a.y = y;
  a.alignment = alignment;
  a.length = length;
  a.orientation = orientation;
  return a;
}

void SurfaceChart::setLighting(double a, double d, double s, double sh) {
  ambient = a;
  diffuse = d;
  specular = s;
  shininess = sh;
  Record("chart", "setLighting", {R(a), R(d), R(s), R(sh)});
}

// The three lists are copied as given, and their sizes are not checked against each other.
void SurfaceChart::setData(const std::vector<double>& xv, const std::vector<double>& yv, const std::vector<double>& zv) {
  xData = xv;
  yData = yv;
  zData = zv;
  Record("chart", "setData", {Rs(xv), Rs(yv), Rs(zv)});
}

}  // namespace desk::kit
