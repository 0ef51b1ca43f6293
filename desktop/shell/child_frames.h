// The child frames: every text window is a CChildFrame holding one
// CTextView; a model window is a CSplitterFrame whose splitter holds the
// editor and the browser pane.
#pragma once

#include <QMdiSubWindow>

class QSplitter;

namespace desk {

class CTextView;

// A child window that is no text window (a chart, the matrix picture, a
// grid) takes the menu commands while it is the active one.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual bool OnCommand(int id) = 0;
  virtual bool UpdateCommand(int id, bool& enabled, bool& checked) = 0;
};

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit CChildFrame(QWidget* parent = nullptr);
  virtual CTextView* View() const { return m_view; }
  void SetView(CTextView* view);
  // Closes without asking (shutdown).
  void ForceClose();

 protected:
  void closeEvent(QCloseEvent* event) override;
  CTextView* m_view = nullptr;
  bool m_force = false;
};

class CSplitterFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CSplitterFrame(QWidget* parent = nullptr);
  void SetPanes(CTextView* view, QWidget* browser);
  QSplitter* Splitter() const { return m_splitter; }
  QWidget* BrowserPane() const { return m_browser; }
  bool BrowserVisible() const;
  void ShowBrowser(bool show);

 private:
  QSplitter* m_splitter = nullptr;
  QWidget* m_browser = nullptr;
};

}  // namespace desk
