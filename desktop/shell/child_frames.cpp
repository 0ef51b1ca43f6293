#include "child_frames.h"

#include <QCloseEvent>
#include <QSplitter>

#include "app.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "text_view.h"

namespace desk {

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) { setAttribute(Qt::WA_DeleteOnClose); }

void CChildFrame::SetView(CTextView* view) {
  m_view = view;
  setWidget(view);
}

void CChildFrame::ForceClose() {
  m_force = true;
  close();
}

// A window closes after its document agrees (a modified source is asked
// about); the command window never asks.
void CChildFrame::closeEvent(QCloseEvent* event) {
  CTextDoc* doc = m_view != nullptr ? m_view->Document() : nullptr;
  if (doc == nullptr || m_force) {
    QMdiSubWindow::closeEvent(event);
    return;
  }
  if (doc->Kind() == DocKind::CommandWindow && m_view != nullptr) m_view->SetModified(false);
  if (!doc->SaveModified()) {
    event->ignore();
    return;
  }
  doc->OnCloseDocument();
  QMdiSubWindow::closeEvent(event);
}

CSplitterFrame::CSplitterFrame(QWidget* parent) : CChildFrame(parent) {}

void CSplitterFrame::SetPanes(CTextView* view, QWidget* browser) {
  m_view = view;
  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->addWidget(view);
  m_browser = browser;
  if (browser != nullptr) {
    m_splitter->addWidget(browser);
    browser->hide();
  }
  setWidget(m_splitter);
}

bool CSplitterFrame::BrowserVisible() const { return m_browser != nullptr && m_browser->isVisibleTo(m_splitter); }

void CSplitterFrame::ShowBrowser(bool show) {
  if (m_browser != nullptr) m_browser->setVisible(show);
}

}  // namespace desk
