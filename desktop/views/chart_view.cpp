/*
 * Draws a document's chart in its own window and renders it again for the printer and the
 * clipboard. Resizes, shows and requests are gathered by a timer into one OnDraw, which prepares
 * the document, refreshes the style, builds a chart for the current size and hands it to the
 * viewer. Printing and copying bypass the viewer and build a separate image. The frame owns the
 * document and registers it in a list of open documents, against which a bare pointer can be
 * checked before use.
 */
#include "chart_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <new>

#include "chart_render.h"
#include "shell/app.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "views.h"

namespace desk {

namespace {

// Filled by the frame's constructor and emptied by its destructor; the pointers do not own the
// documents.
std::vector<CChartDoc*>& open_docs() {
  static std::vector<CChartDoc*> docs;
  return docs;
}

}  // namespace

// --- view -----------------------------------------------------------------------------------

CChartView::CChartView(CChartDoc* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  setObjectName(QStringLiteral("chartView"));
  setAutoFillBackground(true);
  setMinimumSize(40, 40);
  // The viewer: a child at the view's corner that takes each chart's size.
  m_viewer = new charts::ChartViewer(this);
  m_viewer->setProperty(kCtrlId, 1);
  m_viewer->move(0, 0);
  if (m_doc != nullptr) m_doc->SetView(this);
}

CChartView::~CChartView() {
  // Clears the document's back pointer only while it still names this view, so a view set later
  // would not be dropped. The document must therefore outlive the view.
  if (m_doc != nullptr && m_doc->View() == this) m_doc->SetView(nullptr);
}

const kit::BaseChart* CChartView::LastChart() const { return m_viewer->Chart(); }

void CChartView::RequestDraw() {
  if (m_drawPending) return;
  m_drawPending = true;
  // Several requests before the next pass of the event loop end in one drawing. With this view as
  // the timer's context, the call is dropped if the view is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before OnDraw, so a request made during the drawing queues another one and is not
    // lost.
    m_drawPending = false;
    OnDraw();
  });
}

void CChartView::ApplyStyle() {
  // Uses m_doc unchecked, so callers test it for null first. It has to run before MakeChart, which
  // is given m_style.
  m_style = charts::ViewStyle::For(m_doc->m_bGlassEffect, logicalDpiX(), logicalDpiY());
}

void CChartView::OnDraw() {
  // Draws nothing while the document is being filled, which OpenChartWindow marks from the start,
  // or when called again from within a running drawing. The m_drawing flag must be reset on each
  // way out, or the view would never draw again.
  if (m_doc == nullptr || m_drawing || m_doc->m_bFilling) return;
  m_drawing = true;
  try {
    if (!m_doc->PrepareChart()) {
      m_doc->ReportChartError(3);
      m_drawing = false;
      return;
    }
    ApplyStyle();
    std::unique_ptr<kit::BaseChart> chart = charts::MakeChart(*m_doc, width(), height(), m_style, true);
    // When no chart comes back, the viewer keeps showing the previous one.
    if (chart) m_viewer->SetChart(std::move(chart), *m_doc);
    m_viewer->show();
  } catch (const std::bad_alloc&) {
    m_doc->ReportChartError(1);
  }
  m_drawing = false;
}

void CChartView::resizeEvent(QResizeEvent*) { RequestDraw(); }

void CChartView::showEvent(QShowEvent*) { RequestDraw(); }

QImage CChartView::RenderForOutput() {
  if (m_doc == nullptr) return {};
  // Prepares the document here too, so the output does not depend on OnDraw having run.
  m_doc->PrepareChart();
  ApplyStyle();
  std::unique_ptr<kit::BaseChart> chart = charts::MakeChart(*m_doc, width(), height(), m_style, false);
  if (!chart) return {};
  return charts::RenderChart(*chart, *m_doc);
}

// A true result only means that memory sufficed. The image can still be null, so both callers test
// isNull themselves.
bool CChartView::RenderOrReport(QImage& image) {
  try {
    image = RenderForOutput();
    return true;
  } catch (const std::bad_alloc&) {
    m_doc->ReportChartError(1);
    if (g_pApp != nullptr) g_pApp->ShowAppError(1011);
    return false;
  }
}

bool CChartView::PrintTo(QPrinter& printer) {
  if (m_doc == nullptr) return false;
  QImage image;
  if (!RenderOrReport(image)) return false;
  if (image.isNull()) return false;
  QPainter painter;
  // The image is complete before the painter opens the printer, so a chart that cannot be rendered
  // starts no print job.
  if (!painter.begin(&printer)) return false;
  // The printable area is taken in pixels at the printer's resolution. PlaceChartBitmap picks a
  // rectangle for the window-sized image in it, and drawImage scales the image to that rectangle.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const charts::PrintPlacement at = charts::PlaceChartBitmap(page.width(), page.height(), image.width(), image.height());
  painter.drawImage(QRect(at.x, at.y, at.width, at.height), image);
  painter.end();
  return true;
}

void CChartView::OnFilePrint() {
  QPrinter& printer = views::SharedPrinter();
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

void CChartView::OnFilePrintPreview() {
  QPrintPreviewDialog dialog(&views::SharedPrinter(), this);
  // The preview asks for its pages whenever it needs them, for instance after a change of page
  // setup, and each time the chart is rendered anew.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
  dialog.exec();
}

void CChartView::OnEditCopy() {
  if (m_doc == nullptr) return;
  QImage image;
  if (!RenderOrReport(image)) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (image.isNull() || clipboard == nullptr) {
    // Covers the null image and the missing clipboard; running out of memory has already been
    // reported by RenderOrReport.
    if (g_pApp != nullptr) g_pApp->ShowAppError(1011);
    return;
  }
  clipboard->setImage(image);
}

void CChartView::OnCloseAllExceptThis() {
  if (g_pApp == nullptr || g_pApp->MainFrame() == nullptr) return;
  CMainFrame* frame = g_pApp->MainFrame();
  auto* keep = qobject_cast<QMdiSubWindow*>(parentWidget());
  // subWindowList returns a list of its own, so closing windows does not disturb the loop. The
  // first window that refuses to close ends it, and the remaining ones stay open.
  for (QMdiSubWindow* w : frame->MdiArea()->subWindowList()) {
    if (w == keep) continue;
    if (!w->close()) break;
  }
  // Windows with WA_DeleteOnClose are only queued for deletion by close(); delivering those events
  // here destroys them before the kept window is activated.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (keep != nullptr) frame->MdiArea()->setActiveSubWindow(keep);
}

void CChartView::SetWindowTitle(const QString& title) {
  if (QWidget* w = parentWidget()) w->setWindowTitle(title);
}

void CChartView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  auto add = [&](int id, const QString& text) {
    QAction* a = menu.addAction(text);
    a->setData(id);
  };
  add(views::cmd::ChartCopy, QStringLiteral("Copy"));
  menu.addSeparator();
  add(cmd::FilePrintPreview, QStringLiteral("Print Preview"));
  add(cmd::FilePrint, QStringLiteral("Print"));
  menu.addSeparator();
  add(cmd::FileClose, QStringLiteral("Close"));
  add(views::cmd::CloseAllExceptThisView, QStringLiteral("Close All Except This"));
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  QAction* chosen = menu.exec(event->globalPos());
  // Has to pair with the setOverrideCursor above, as Qt keeps override cursors on a stack. The
  // chosen command runs after this, so its dialogs do not inherit the arrow.
  QApplication::restoreOverrideCursor();
  if (chosen != nullptr) OnCommand(chosen->data().toInt());
}

bool CChartView::OnCommand(int id) {
  switch (id) {
    case cmd::EditCopy: case views::cmd::ChartCopy: OnEditCopy(); return true;
    case cmd::FilePrint: case views::cmd::FilePrintDirect: OnFilePrint(); return true;
    case cmd::FilePrintPreview: OnFilePrintPreview(); return true;
    case cmd::FilePrintSetup: views::PrintSetup(this); return true;
    case views::cmd::CloseAllExceptThisView: OnCloseAllExceptThis(); return true;
    case cmd::FileClose:
      if (QWidget* w = parentWidget()) w->close();
      return true;
    default: return false;
  }
}

// A true result means the id was decided here, whether enabled or disabled; false leaves enabled
// as the caller had it. The checked flag is not touched for any id.
bool CChartView::UpdateCommand(int id, bool& enabled, bool&) {
  switch (id) {
    case cmd::EditCopy: case cmd::FilePrint: case cmd::FilePrintPreview: case cmd::FilePrintSetup: case cmd::FileClose:
      enabled = true;
      return true;
    case cmd::FileSave: case cmd::FileSaveAs: case cmd::EditUndo: case cmd::EditRedo: case cmd::EditCut:
    case cmd::EditPaste: case cmd::EditPasteSpecial: case cmd::EditSelectAll: case cmd::GoToLine: case cmd::SelectFont:
    case cmd::MatchParenthesis: case cmd::Solve: case cmd::Solution: case cmd::Range: case cmd::Look:
    case cmd::GenerateDisplay: case cmd::DisplayNonlinearRows: case cmd::GenerateNoDisplay: case cmd::GenerateDual:
    case cmd::GenerateExplicitDeteq: case cmd::GenerateScenario: case cmd::Debug: case cmd::ExportMps:
    case cmd::ExportMpi: case cmd::ModelStatistics: case cmd::PictureUnpermuted: case cmd::PictureLowerTriangular:
    case cmd::PictureBlockGp1: case cmd::PictureBlockGp2: case cmd::PictureBlockRowNames: case cmd::PictureBlockUser:
    case cmd::Browser:
      enabled = false;
      return true;
    default: return false;
  }
}

// --- frame -----------------------------------------------------------------------------------

CChildFrameChart::CChildFrameChart(std::unique_ptr<CChartDoc> doc, QWidget* parent)
    : QMdiSubWindow(parent), m_doc(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("chartFrame"));
  m_view = new CChartView(m_doc.get(), this);
  setWidget(m_view);
  open_docs().push_back(m_doc.get());
}

CChildFrameChart::~CChildFrameChart() {
  // Taken off the list first, so IsChartDocumentOpen already answers false while the view and the
  // document are being destroyed.
  std::erase(open_docs(), m_doc.get());
  // The view goes while the document it shows is still there: the base
  // class would delete it only after the document.
  delete m_view;
  m_view = nullptr;
  m_doc->SetView(nullptr);
}

bool CChildFrameChart::OnCommand(int id) { return m_view->OnCommand(id); }

bool CChildFrameChart::UpdateCommand(int id, bool& enabled, bool& checked) {
  return m_view->UpdateCommand(id, enabled, checked);
}

namespace views {

CChartDoc* OpenChartWindow() {
  if (g_pApp == nullptr || g_pApp->MainFrame() == nullptr) return nullptr;
  auto* frame = new CChildFrameChart(std::make_unique<CChartDoc>());
  frame->resize(760, 560);
  g_pApp->MainFrame()->AddChild(frame);
  CChartDoc* doc = frame->Document();
  // Holds back drawing while data is loaded. A drawing requested by a show event waits for the
  // event loop, so OnDraw normally finds the flag already set. The returned document belongs to
  // the frame and goes with it.
  doc->m_bFilling = true;
  doc->UpdateTitle();
  return doc;
}

// Compares addresses without following doc, so it can be asked about a pointer whose document is
// already gone.
bool IsChartDocumentOpen(const CChartDoc* doc) {
  return std::find(open_docs().begin(), open_docs().end(), doc) != open_docs().end();
}

void CloseChartDocument(CChartDoc* doc) {
  if (!IsChartDocumentOpen(doc) || doc->View() == nullptr) return;
  if (auto* frame = qobject_cast<QMdiSubWindow*>(doc->View()->parentWidget())) {
    frame->close();
    // The frame deletes itself on close, but only through a queued event. Delivering it now means
    // the frame, the view and the document are gone when this returns, and doc is dangling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace views

}  // namespace desk
