// COptionsPropertySheet: the modal sheet "Tarvo Options" with its nine pages
// and the buttons OK, Apply, Save (writes the configuration file), Default
// (every parameter back to its default), Cancel and Help. It reopens on the
// page that was active when it last closed.
#pragma once

#include <QDialog>

#include <vector>

class QPushButton;
class QTabWidget;

namespace desk::options {

class COptionsPage;

// Control ids of the sheet's buttons.
inline constexpr int kOkButton = 1, kCancelButton = 2, kHelpButton = 9, kApplyButton = 12321, kDefaultButton = 100,
                     kSaveButton = 101;

class COptionsPropertySheet : public QDialog {
  Q_OBJECT

 public:
  explicit COptionsPropertySheet(QWidget* parent);

  // The page of a dialog id (158 Interface .. 1544 SP), and the pages in tab order.
  COptionsPage* Page(int dialog_id) const;
  const std::vector<COptionsPage*>& Pages() const { return m_tabOrder; }
  QTabWidget* Tabs() const { return m_tabs; }
  COptionsPage* ActivePage() const;

  void UpdateSaveButton();
  void UpdateDefaultButton();
  void UpdateApplyButton();
  // Applies every page (SP, Interface, General, Generator, Linear, Integer,
  // Nonlinear, Pre-Solver, Global); the first invalid field stops the walk
  // and is shown; the pages before it stay applied.
  bool ApplyAllPages();
  void ShowInvalidField(COptionsPage* page, QWidget* control);

  void OnOK();
  void OnApplyNow() { ApplyAllPages(); }
  void OnSave();
  void OnDefault();

 protected:
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceButtons();

  QTabWidget* m_tabs = nullptr;
  COptionsPage *m_interface = nullptr, *m_sp = nullptr, *m_general = nullptr, *m_linear = nullptr,
               *m_nonlinear = nullptr, *m_integer = nullptr, *m_presolve = nullptr, *m_global = nullptr,
               *m_generator = nullptr;
  std::vector<COptionsPage*> m_tabOrder;
  QPushButton *m_ok = nullptr, *m_apply = nullptr, *m_save = nullptr, *m_default = nullptr, *m_cancel = nullptr,
              *m_help = nullptr;
};

}  // namespace desk::options
