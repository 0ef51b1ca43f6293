/*
 * Turns a finished chart into pixels, either as a standalone image or inside a widget with hover
 * texts. Painted types and surface charts are drawn once into a stored image, while the others
 * become a graphics scene shown by a child view. SetChart chooses between the two and collects the
 * hover probes, which the tool tip event later asks for a text. A null m_painted tells the other
 * methods that the scene is in use or that no chart is set.
 */
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "chart_render.h"

namespace desk::charts {

QImage RenderChart(const kit::BaseChart& chart, const CChartDoc& doc) {
  // A size of 0 would give a null image that cannot be painted on, hence at least 1 by 1. New
  // image memory is uninitialised, so it is filled before drawing.
  QImage image(std::max(1, chart.getWidth()), std::max(1, chart.getHeight()), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  if (IsPaintedType(doc.m_nChartType) || chart.ChartKind() == kit::BaseChart::Surface) {
    PaintChart(p, chart, doc, nullptr);
  } else {
    p.setRenderHint(QPainter::Antialiasing, true);
    std::unique_ptr<QGraphicsScene> scene(BuildQtScene(chart, doc, nullptr));
    scene->render(&p, QRectF(0, 0, chart.getWidth(), chart.getHeight()),
                  QRectF(0, 0, chart.getWidth(), chart.getHeight()));
  }
  return image;
}

ChartViewer::ChartViewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chartViewer"));
  setMouseTracking(true);
}

ChartViewer::~ChartViewer() { delete m_scene; }

void ChartViewer::SetChart(std::unique_ptr<kit::BaseChart> chart, const CChartDoc& doc) {
  // The probes go first, as they may refer to the old chart or scene. The view is deleted before
  // the scene it shows, because a QGraphicsView does not own its scene.
  m_probes.clear();
  delete m_view;
  m_view = nullptr;
  delete m_scene;
  m_scene = nullptr;
  m_chart = std::move(chart);
  m_type = doc.m_nChartType;
  m_painted = QImage();
  if (!m_chart) {
    update();
    return;
  }
  // Takes effect at once, so width() and height() below already give the new chart's size.
  setFixedSize(std::max(1, m_chart->getWidth()), std::max(1, m_chart->getHeight()));
  if (IsPaintedType(m_type) || m_chart->ChartKind() == kit::BaseChart::Surface) {
    m_painted = QImage(width(), height(), QImage::Format_RGB32);
    m_painted.fill(Qt::white);
    QPainter p(&m_painted);
    PaintChart(p, *m_chart, doc, &m_probes);
  } else {
    m_scene = BuildQtScene(*m_chart, doc, &m_probes);
    auto* view = new QGraphicsView(m_scene, this);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setRenderHint(QPainter::Antialiasing, true);
    view->setGeometry(0, 0, width(), height());
    view->setSceneRect(0, 0, width(), height());
    // Set on the view and its viewport alike, so that the mouse reaches the viewer underneath and
    // tool tip events arrive in event().
    view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    view->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    view->show();
    m_view = view;
  }
  update();
}

QImage ChartViewer::Image() const {
  if (!m_chart) return {};
  if (!m_painted.isNull()) return m_painted;
  QImage image(width(), height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (m_scene != nullptr) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    m_scene->render(&p, QRectF(0, 0, width(), height()), QRectF(0, 0, width(), height()));
  }
  return image;
}

QString ChartViewer::HoverTextAt(QPoint p) const {
  for (const auto& probe : m_probes) {
    // Probes are asked in the order they were added and the first non-empty text wins. Viewer and
    // scene coordinates agree because the view sits at 0,0 and its scene rectangle starts there at
    // the same size.
    const QString t = probe(QPointF(p));
    if (!t.isEmpty()) return t;
  }
  return {};
}

void ChartViewer::paintEvent(QPaintEvent*) {
  if (m_painted.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, m_painted);
}

bool ChartViewer::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    m_lastHover = HoverTextAt(help->pos());
    if (m_lastHover.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), m_lastHover, this);
    return true;
  }
  return QWidget::event(e);
}

}  // namespace desk::charts
