/*
 * Turns a chart's colours, legend, title and free texts into Qt drawing, by two routes: as
 * graphics items hung under a parent item, or painted straight onto a QPainter. Both routes take
 * their geometry from the same helpers, LayOutLegend, title_rect and TextRect, so a change there
 * moves the items and the painted output together. Colours pass through QtColor, or through
 * QtBrush where a fill may be a gradient. Nothing is kept between calls; the results follow from
 * the chart and the arguments.
 */
#include "render_common.h"

#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace desk::charts::render {

using namespace kit;

// The top byte of a resolved colour is transparency, not opacity, hence the 255 minus: 0x80FF0000
// gives red with alpha 127. A dynamic colour skips that step and stays opaque, and -1 is answered
// with black before anything is resolved.
QColor QtColor(const BaseChart& c, Color color) {
  if (color == -1) return QColor(0, 0, 0);
  const std::uint32_t v = c.Resolve(color);
  QColor q(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
  if (c.FindDynamic(color) == nullptr) q.setAlpha(255 - static_cast<int>((v >> 24) & 0xFF));
  return q;
}

QBrush QtBrush(const BaseChart& c, Color color) {
  const Dynamic* d = c.FindDynamic(color);
  if (d == nullptr) return QBrush(QtColor(c, color));
  switch (d->kind) {
    // The four ints are the start and end points in the painter's logical coordinates, so the
    // gradient stays fixed to the chart and does not follow the shape being filled. It needs four
    // ints and two colours to be present.
    case Dynamic::Gradient: {
      QLinearGradient g(static_cast<qreal>(d->ints[0]), static_cast<qreal>(d->ints[1]), static_cast<qreal>(d->ints[2]),
                        static_cast<qreal>(d->ints[3]));
      g.setColorAt(0, QtColor(c, d->colors[0]));
      g.setColorAt(1, QtColor(c, d->colors[1]));
      g.setSpread(d->periodic ? QGradient::RepeatSpread : QGradient::PadSpread);
      return QBrush(g);
    }
    case Dynamic::Metal: {
      const QColor base = QtColor(c, d->colors[0]);
      QLinearGradient g(0, 0, 0, 60);
      g.setColorAt(0, base.lighter(115));
      g.setColorAt(0.5, base);
      g.setColorAt(1, base.darker(115));
      // Reflecting makes the 60 unit ramp run back again, so the shading repeats every 120 units
      // without a hard edge.
      g.setSpread(QGradient::ReflectSpread);
      return QBrush(g);
    }
    default: return QBrush(QtColor(c, d->colors.empty() ? 0 : d->colors[0]));
  }
}

QBrush Lit(const QColor& c) {
  QLinearGradient g(0, 0, 1, 0);
  // Object mode measures the gradient in fractions of the filled shape's bounding box, so one
  // brush fits a bar of any width, light at the left and dark at the right.
  g.setCoordinateMode(QGradient::ObjectMode);
  g.setColorAt(0, c.lighter(135));
  g.setColorAt(0.45, c);
  g.setColorAt(1, c.darker(125));
  return QBrush(g);
}

QBrush Sphere(const QColor& c, int size) {
  QRadialGradient g(0.35, 0.35, 0.65);
  g.setCoordinateMode(QGradient::ObjectMode);
  g.setColorAt(0, c.lighter(170));
  g.setColorAt(1, c.darker(110));
  (void)size;
  return QBrush(g);
}

Ticks NiceTicks(double lo, double hi, int count) {
  Ticks t;
  if (!(hi > lo)) {
    // Equal bounds would give a zero step and a logarithm of zero, so they are spread first: 50
    // becomes 45 to 55, and 0 becomes -1 to 1.
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  count = std::max(count, 1);
  const double raw = (hi - lo) / count;
  const double mag = std::pow(10, std::floor(std::log10(raw)));
  double step = mag;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * mag) {
      step = m * mag;
      break;
    }
  t.step = step;
  // The small tolerance, in units of a step, keeps a bound that already lies on a multiple from
  // moving out by a whole step: 0.6 / 0.2 comes out just under 3 and would otherwise be floored to
  // 2.
  t.lo = std::floor(lo / step + 1e-9) * step;
  t.hi = std::ceil(hi / step - 1e-9) * step;
  if (t.hi <= t.lo) t.hi = t.lo + step;
  return t;
}

QString FormatAxisNumber(const std::string& f, double v) {
  // Rounding residue near zero is shown as 0, which also removes a minus sign from it.
  if (std::fabs(v) < 1e-12) v = 0;
  // The prefix is 8 characters long, so atoi starts at the digits and stops at the brace:
  // "{value|g4}" gives 4 significant digits. Without digits it returns 0, which is raised to 1.
  if (f.rfind("{value|g", 0) == 0) return QString::asprintf("%.*g", std::max(1, std::atoi(f.c_str() + 8)), v);
  if (f == "{value|0}") return QString::asprintf("%.0f", v);
  if (f == "{value}%") return QString::asprintf("%g%%", v);
  return QString::asprintf("%.7g", v);
}

// The anchor point is moved by the text size: Center at (100, 50) with a 40 by 12 text starts at
// (80, 44). Alignments 1, 2 and 3 put the text above the anchor; those not listed leave the anchor
// at the top left.
QRectF TextRect(const TextBox& t, const QString& text) {
  const QFontMetrics fm(ToQFont(t.font));
  const double w = fm.horizontalAdvance(text), h = fm.height();
  double x = t.x, y = t.y;
  switch (t.alignment) {
    case TopCenter:
    case Center:
    case 2: x -= w / 2; break;
    case TopRight:
    case Right:
    case 3: x -= w; break;
    default: break;
  }
  switch (t.alignment) {
    case Left:
    case Center:
    case Right: y -= h / 2; break;
    case 1:
    case 2:
    case 3: y -= h; break;
    default: break;
  }
  return QRectF(x, y, w, h);
}

// Lays the entries out from the origin and shifts everything at the end, because the box width
// needed for the alignment is known only after the loop. Keys and texts run parallel to the
// entries; empty keys tell the callers there is no legend to draw.
LegendLayout LayOutLegend(const BaseChart& c, const std::vector<LegendEntry>& entries) {
  LegendLayout L;
  if (!c.legend || entries.empty()) return L;
  const LegendBox& b = *c.legend;
  const QFontMetrics fm(ToQFont(b.font));
  const double key = 10, gap = 4, pad = 4, line = fm.height() + 2;
  double x = pad, y = pad, width = 0;
  for (const LegendEntry& e : entries) {
    const double w = key + gap + fm.horizontalAdvance(e.text);
    L.keys.push_back(QRectF(x, y + (fm.height() - key) / 2, key, key));
    L.texts.push_back(QRectF(x + key + gap, y, fm.horizontalAdvance(e.text), fm.height()));
    if (b.vertical) {
      y += line;
      width = std::max(width, w);
    } else {
      x += w + 12;
    }
  }
  // Takes back the spacing added after the last entry, 12 across or 2 down. Two vertical entries
  // at font height 14 leave y at 36, so the box is 38 high.
  const double w = b.vertical ? width + 2 * pad : x - 12 + pad;
  const double h = b.vertical ? y - 2 + pad : line + 2 * pad - 2;
  double left = b.x;
  if (b.alignment == TopRight || b.alignment == Right || b.alignment == 3) left -= w;
  else if (b.alignment == TopCenter || b.alignment == Center || b.alignment == 2) left -= w / 2;
  L.box = QRectF(left, b.y, w, h);
  for (QRectF& r : L.keys) r.translate(left, b.y);
  for (QRectF& r : L.texts) r.translate(left, b.y);
  return L;
}

void AddLegendItems(const BaseChart& c, QGraphicsItem* parent, const std::vector<LegendEntry>& entries) {
  const LegendLayout L = LayOutLegend(c, entries);
  if (L.keys.empty()) return;
  const LegendBox& b = *c.legend;
  if (!c.Invisible(b.background)) {
    auto* box = new QGraphicsRectItem(L.box, parent);
    box->setBrush(QtBrush(c, b.background));
    // An edge of -1 means no outline here; it has to be tested first, since QtColor would turn it
    // into black.
    box->setPen(c.Invisible(b.edge) || b.edge == -1 ? QPen(Qt::NoPen) : QPen(QtColor(c, b.edge)));
    box->setZValue(25);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto* key = new QGraphicsRectItem(L.keys[i], parent);
    key->setBrush(entries[i].color);
    key->setPen(QPen(entries[i].color.darker(150)));
    key->setZValue(26);
    auto* text = new QGraphicsSimpleTextItem(entries[i].text, parent);
    text->setFont(ToQFont(b.font));
    text->setBrush(QtColor(c, TextColor));
    text->setPos(L.texts[i].topLeft());
    text->setZValue(26);
  }
}

void PaintLegend(QPainter& p, const BaseChart& c, const std::vector<LegendEntry>& entries) {
  const LegendLayout L = LayOutLegend(c, entries);
  if (L.keys.empty()) return;
  const LegendBox& b = *c.legend;
  if (!c.Invisible(b.background)) p.fillRect(L.box, QtBrush(c, b.background));
  p.setFont(ToQFont(b.font));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    p.fillRect(L.keys[i], entries[i].color);
    p.setPen(entries[i].color.darker(150));
    p.drawRect(L.keys[i]);
    p.setPen(QtColor(c, TextColor));
    p.drawText(L.texts[i], Qt::AlignLeft | Qt::AlignVCenter, entries[i].text);
  }
}

namespace {

// Requires a title; the callers test for one first.
QRectF title_rect(const BaseChart& c) {
  const QFontMetrics fm(ToQFont(c.title->font));
  return QRectF(0, 0, c.getWidth(), fm.height() + 4);
}

QBrush title_brush(const BaseChart& c, const QRectF& r) {
  const TextBox& t = *c.title;
  const QColor base = QtColor(c, t.background);
  // The bar is shaded only when raised names a dynamic colour; otherwise it is flat.
  if (t.raised == 0 || c.FindDynamic(t.raised) == nullptr) return QBrush(base);
  QLinearGradient g(0, r.top(), 0, r.bottom());
  g.setColorAt(0, base.lighter(108));
  g.setColorAt(0.5, base);
  g.setColorAt(1, QtColor(c, t.edge).lighter(140));
  return QBrush(g);
}

}  // namespace

void AddFrameItems(const BaseChart& c, QGraphicsItem* parent) {
  if (c.title && !c.title->text.empty()) {
    const QRectF r = title_rect(c);
    if (!c.Invisible(c.title->background)) {
      auto* bar = new QGraphicsRectItem(r, parent);
      bar->setBrush(title_brush(c, r));
      bar->setPen(c.Invisible(c.title->edge) ? QPen(Qt::NoPen) : QPen(QtColor(c, c.title->edge)));
      // The title and the texts lie above the legend, which uses 25 and 26.
      bar->setZValue(30);
    }
    auto* text = new QGraphicsSimpleTextItem(QString::fromLatin1(c.title->text.c_str()), parent);
    text->setFont(ToQFont(c.title->font));
    text->setBrush(QtColor(c, c.title->font.color));
    text->setPos((c.getWidth() - text->boundingRect().width()) / 2, 2);
    text->setZValue(31);
  }
  for (const auto& t : c.texts) {
    if (t->text.empty() || t->x < 0 || t->y < 0) continue;
    const QString s = QString::fromLatin1(t->text.c_str());
    auto* item = new QGraphicsSimpleTextItem(s, parent);
    item->setFont(ToQFont(t->font));
    item->setBrush(QtColor(c, t->font.color));
    item->setPos(TextRect(*t, s).topLeft());
    item->setZValue(31);
  }
}

// Fills the whole chart area, so it has to come before the legend and the frame texts.
void PaintBackground(QPainter& p, const BaseChart& c) {
  p.fillRect(QRect(0, 0, c.getWidth(), c.getHeight()), QtBrush(c, c.background));
}

void PaintFrameTexts(QPainter& p, const BaseChart& c) {
  if (c.title && !c.title->text.empty()) {
    const QRectF r = title_rect(c);
    if (!c.Invisible(c.title->background)) {
      p.fillRect(r, title_brush(c, r));
      if (!c.Invisible(c.title->edge)) {
        p.setPen(QtColor(c, c.title->edge));
        // Without this, drawRect would fill the bar again with whatever brush the painter holds.
        p.setBrush(Qt::NoBrush);
        // A one pixel outline reaches one pixel past the rectangle at the right and bottom, so it
        // is drawn smaller to stay inside the bar.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
    }
    p.setFont(ToQFont(c.title->font));
    p.setPen(QtColor(c, c.title->font.color));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromLatin1(c.title->text.c_str()));
  }
  for (const auto& t : c.texts) {
    if (t->text.empty() || t->x < 0 || t->y < 0) continue;
    const QString s = QString::fromLatin1(t->text.c_str());
    p.setFont(ToQFont(t->font));
    p.setPen(QtColor(c, t->font.color));
    p.drawText(TextRect(*t, s), Qt::AlignLeft | Qt::AlignTop, s);
  }
}

}  // namespace desk::charts::render
