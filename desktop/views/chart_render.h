// The renderers of the chart kit: bar, line, curve, scatter, bubble,
// histogram, pie, radar and network charts become a chart of the Qt chart
// module; tornado, contour and surface charts are painted. The viewer shows
// either, sized to the chart, with the hover texts of the image map as tool
// tips.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "chart_build.h"
#include "chart_doc.h"
#include "chart_kit.h"

class QGraphicsScene;

namespace desk::charts {

// The scene of one chart drawn by the Qt chart module; the hover text of a
// point comes from the probes (each "" away from its data).
QGraphicsScene* BuildQtScene(const kit::BaseChart& chart, const CChartDoc& doc,
                             std::vector<std::function<QString(QPointF)>>* probes);
// Paints a tornado, contour or surface chart; its hover probes go to
// `probes` when it is not null.
void PaintChart(QPainter& p, const kit::BaseChart& chart, const CChartDoc& doc,
                std::vector<std::function<QString(QPointF)>>* probes);
bool IsPaintedType(int chart_type);

// The chart as an image of its size.
QImage RenderChart(const kit::BaseChart& chart, const CChartDoc& doc);

class ChartViewer : public QWidget {
  Q_OBJECT
 public:
  explicit ChartViewer(QWidget* parent);
  ~ChartViewer() override;
  // Shows a chart (the viewer keeps it) and sizes itself to it.
  void SetChart(std::unique_ptr<kit::BaseChart> chart, const CChartDoc& doc);
  const kit::BaseChart* Chart() const { return m_chart.get(); }
  QImage Image() const;
  // The hover text of a point of the viewer ("" where there is none).
  QString HoverTextAt(QPoint p) const;
  const QString& LastHover() const { return m_lastHover; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::unique_ptr<kit::BaseChart> m_chart;
  int m_type = 0;
  QGraphicsScene* m_scene = nullptr;
  QWidget* m_view = nullptr;
  QImage m_painted;
  QString m_lastHover;
  std::vector<std::function<QString(QPointF)>> m_probes;
};

}  // namespace desk::charts
