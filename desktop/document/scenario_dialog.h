// CScenarioDlg: the modal dialog "Generate Scenario" that asks for the index
// of the stochastic model's scenario to generate (a positive integer).
#pragma once

#include "shell/dialogs.h"

class QLineEdit;

namespace desk {

inline constexpr int kScenarioDialog = 234;
inline constexpr int kScenarioEdit = 1241, kScenarioSpin = 1256;

class CScenarioDlg : public CIdDialog {
  Q_OBJECT
 public:
  CScenarioDlg(QWidget* parent, int scenario);
  int Scenario() const { return m_nScenario; }
  void accept() override;  // OnOK: refuses anything but a positive integer
  void OnDeltaPos(int delta);

 private:
  int m_nScenario;
  QLineEdit* m_edit = nullptr;
};

}  // namespace desk
