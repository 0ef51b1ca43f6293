// CChartView: the only view of a chart window. At every drawing it has the
// document prepared, builds a fresh chart of the type sized to the window,
// lets the type's builder fill it and hands it to its viewer, which shows
// it with the hover texts as tool tips. The same construction serves
// printing and copying. CChildFrameChart is the window; it owns the
// document.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "chart_build.h"
#include "chart_doc.h"
#include "shell/child_frames.h"

class QPrinter;

namespace desk {

namespace charts {
class ChartViewer;
}

class CChartView : public QWidget {
  Q_OBJECT

 public:
  CChartView(CChartDoc* doc, QWidget* parent);
  ~CChartView() override;

  CChartDoc* GetDocument() const { return m_doc; }
  // A drawing when events are next processed (a change of the request).
  void RequestDraw();
  // Prepares the document and draws the chart for the window's size.
  void OnDraw();
  // The chart of the last drawing (null before one).
  const kit::BaseChart* LastChart() const;
  charts::ChartViewer* Viewer() const { return m_viewer; }
  const charts::ViewStyle& Style() const { return m_style; }
  int PixelsPerInchX() const { return m_style.pixelsPerInchX; }

  // The chart as printing and copying render it: built for the window's
  // size, without preparing again; a null image without a document or
  // for a type outside the table.
  QImage RenderForOutput();
  bool PrintTo(QPrinter& printer);
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnEditCopy();
  void OnCloseAllExceptThis();
  void SetWindowTitle(const QString& title);

  bool OnCommand(int id);
  bool UpdateCommand(int id, bool& enabled, bool& checked);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // RenderForOutput, or false when memory ran out (chart error 1 and the
  // program's message 1011 given).
  bool RenderOrReport(QImage& image);
  void ApplyStyle();

  CChartDoc* m_doc;
  charts::ViewStyle m_style;
  charts::ChartViewer* m_viewer = nullptr;
  bool m_drawPending = false;
  bool m_drawing = false;
};

// The window of a chart: it owns the document and shows the view.
class CChildFrameChart : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT
 public:
  CChildFrameChart(std::unique_ptr<CChartDoc> doc, QWidget* parent = nullptr);
  ~CChildFrameChart() override;
  CChartDoc* Document() const { return m_doc.get(); }
  CChartView* View() const { return m_view; }
  bool OnCommand(int id) override;
  bool UpdateCommand(int id, bool& enabled, bool& checked) override;

 private:
  std::unique_ptr<CChartDoc> m_doc;
  CChartView* m_view = nullptr;
};

}  // namespace desk
