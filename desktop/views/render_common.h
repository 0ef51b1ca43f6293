// What both chart renderers share: the kit's colours as Qt colours and
// brushes, tick steps, and the frame of every chart (the title bar and the
// free texts) as graphics items or painted.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>

#include <vector>

#include "chart_kit.h"

class QGraphicsItem;

namespace desk::charts::render {

QColor QtColor(const kit::BaseChart& c, kit::Color color);
// A colour the chart made (a gradient, metal) as a brush in chart pixels.
QBrush QtBrush(const kit::BaseChart& c, kit::Color color);
// A lit face (bars, sectors) and a shaded sphere (symbols) of a colour.
QBrush Lit(const QColor& c);
QBrush Sphere(const QColor& c, int size);

struct Ticks {
  double lo = 0, hi = 1, step = 1;
};
// Round tick steps over lo .. hi for about `count` intervals.
Ticks NiceTicks(double lo, double hi, int count);
QString FormatAxisNumber(const std::string& kit_format, double v);

// The entries of a legend: the name of each named data set and its colour.
struct LegendEntry {
  QString text;
  QColor color;
};
// The rectangle of the legend box and where each entry's key goes.
struct LegendLayout {
  QRectF box;
  std::vector<QRectF> keys, texts;
};
LegendLayout LayOutLegend(const kit::BaseChart& c, const std::vector<LegendEntry>& entries);
void AddLegendItems(const kit::BaseChart& c, QGraphicsItem* parent, const std::vector<LegendEntry>& entries);
void PaintLegend(QPainter& p, const kit::BaseChart& c, const std::vector<LegendEntry>& entries);

// The title bar and the free texts as items of the chart item.
void AddFrameItems(const kit::BaseChart& c, QGraphicsItem* parent);
// The same painted: the background first, the texts over everything.
void PaintBackground(QPainter& p, const kit::BaseChart& c);
void PaintFrameTexts(QPainter& p, const kit::BaseChart& c);
// The rectangle a text box of the kit takes at (x, y) by its alignment.
QRectF TextRect(const kit::TextBox& t, const QString& text);

}  // namespace desk::charts::render
