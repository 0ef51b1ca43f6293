// CMainFrame: the program's top window with its child windows, menus,
// toolbar and the status bar (a lockable pane 0, the progress bar of the
// engine's long steps, the indicators and the clock). Its start message runs
// the engine's command loop.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <map>

class QMdiArea;
class QMdiSubWindow;
class QAction;
class QToolBar;
class QMenu;

namespace desk {

class CTARVOApp;
class CTextDoc;
class CTextView;

// The progress bar of the engine's long steps: a move redraws it the next
// time events are processed, never inside the engine's call.
class CProgressCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CProgressCtrl(QWidget* parent);
  void setRange(int minimum, int maximum);
  void setValue(int value);
  int value() const { return m_value; }
  int maximum() const { return m_maximum; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_minimum = 0, m_maximum = 100, m_value = 0;
};

// The status bar; pane 0 ignores the menu and tool-tip prompts while locked.
class CTARVOStatBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit CTARVOStatBar(QWidget* parent);
  void LockPane0(const QString& text);
  void UnlockPane0(const QString& text);
  void SetPane0Prompt(const QString& text);  // what a menu prompt writes
  QString Pane0() const;
  bool Pane0Locked() const { return m_locked; }
  QLabel* Indicator(int id) const;
  QWidget* Pane1() const { return m_pane1; }

 private:
  QLabel* m_pane0 = nullptr;
  QWidget* m_pane1 = nullptr;
  std::map<int, QLabel*> m_indicators;
  bool m_locked = false;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CTARVOApp* app);
  ~CMainFrame() override;

  void PostStartEngine();
  QMdiArea* MdiArea() const { return m_mdi; }
  CTARVOStatBar* StatBar() const { return m_statBar; }

  // Window helpers shared with the services and the documents.
  QMdiSubWindow* ActiveChild() const;  // the active child window, else the last one active
  CTextView* FindActiveChildView(bool* not_model_frame = nullptr) const;
  CTextDoc* FindActiveChildDocument() const;
  int CountChildWindows() const;
  void ActivateTopChild();
  void AddChild(QMdiSubWindow* frame);
  void CloseAllWindows();
  void CloseAllExcept(QMdiSubWindow* keep);
  void CloseAllForShutdown();
  void CloseFindWindows(bool hide_status);

  // Commands: routed to the active view, its document, the frame, the application.
  void RouteCommand(int id);
  bool OnCommand(int id);
  bool UpdateCommand(int id, bool& enabled, bool& checked);
  void UpdateCommandUI();
  QAction* Action(int id) const;

  // Status bar, progress bar, clock.
  void ShowStatusBar(bool show);
  void ShowToolBar(bool show);
  QToolBar* ToolBar() const { return m_toolBar; }
  int PostProgress(int range, const QString& text);
  void UpdateProgress(int position);
  void RemoveProgress();
  CProgressCtrl* Progress() const { return m_progress; }
  void LockPane0(const QString& text) { m_statBar->LockPane0(text); }
  void UnlockPane0(const QString& text) { m_statBar->UnlockPane0(text); }
  void UpdateClock();
  static QString ClockText(int hour, int minute);
  void SetSolveButton(bool pressed);
  void EnableToolbarButtons(bool enable);

  static int HelpTopicFor(int context);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  QAction* AddCommand(QMenu* menu, int id, const QString& text);
  void BuildMenus();

  CTARVOApp* m_app;
  QMdiArea* m_mdi = nullptr;
  CTARVOStatBar* m_statBar = nullptr;
  QToolBar* m_toolBar = nullptr;
  std::map<int, QAction*> m_actions;
  CProgressCtrl* m_progress = nullptr;
  int m_range = 0, m_scale = 1, m_step = 1, m_next = 0;
  int m_clockHour = -1, m_clockMinute = -1;
};

}  // namespace desk
