// CStatDlg: the modeless solver status window. It shows the model counts,
// the solver's state and figures, generator memory and the elapsed time
// while the engine compiles, generates and solves, and carries the
// Interrupt button whose request the engine polls.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace desk {

class CStatDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr double kNoValue = 1e200;

  explicit CStatDlg(QWidget* owner);

  void UpdateField(int code, double value);
  void UpdateProgress(std::int32_t* record, const double* values);
  void UpdateState(int state);
  void UpdateMemory(std::int64_t free_words, std::int64_t total_words);
  void ClearFields(bool clear_counts, bool redraw = true);
  void Refresh();
  void ClearSolveTime();
  void GetGenerateStatus(std::int32_t* figures) const;
  void EnableInterrupt(bool on);
  void ConfirmInterrupt();
  void ShowWindow(bool show);
  void SetModelName(const QString& name);
  bool InterruptRequested() const { return m_interrupt; }
  void SetInterruptRequested(bool on) { m_interrupt = on; }
  int UpdateInterval() const { return m_interval; }

  // Texts for the status window's figures.
  static QString FormatDouble(double v);
  static QString FormatElapsed(double seconds);
  static QString StateName(int state);

 protected:
  void reject() override;

 private:
  QLabel* Value(int id) const;
  void SetText(int id, const QString& text);
  void ShowElapsed();
  void ShowClass();
  void RedoTitle();

  int m_class = 0;
  std::array<std::int32_t, 7> m_counts{};  // variables, constraints, nonzeros, integers, nl nonzeros, nl rows, nl vars
  int m_iterations = 0;
  int m_state = 12;
  int m_memoryK = 0;
  int m_steps = -1;
  int m_active = -1;
  int m_solverType = 0;
  double m_infeasibility = 0;
  double m_objective = 0;
  double m_best = kNoValue;
  double m_bound = kNoValue;
  bool m_interrupt = false;
  std::int64_t m_lastUpdate = 0;
  std::int64_t m_lastElapsed = -1;
  std::int64_t m_lastMemory = 0;
  QString m_name;
  int m_interval = 2;
  QPushButton* m_interruptButton = nullptr;
  QLineEdit* m_intervalEdit = nullptr;
};

}  // namespace desk
