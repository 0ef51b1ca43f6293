/*
 * Builds a small modal form around one text field and keeps the confirmed index apart from what is
 * being typed. The spin control rewrites the text through OnDeltaPos, while accept parses it and
 * copies it to m_nScenario only when it is valid, so Scenario() still gives the starting value
 * after Cancel.
 */
#include "scenario_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "shell/main_frame.h"
#include "tolerances.h"
#include "up_down.h"

namespace desk {

CScenarioDlg::CScenarioDlg(QWidget* parent, int scenario)
    : CIdDialog(kScenarioDialog, QStringLiteral("Generate Scenario"), parent), m_nScenario(scenario) {
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Scenario Index:"), this), 0, 0);
  m_edit = new QLineEdit(QString::asprintf("%d", m_nScenario), this);
  m_edit->setProperty(kCtrlId, kScenarioEdit);
  layout->addWidget(m_edit, 0, 1);
  auto* spin = new CUpDown(
      kScenarioSpin, [this](int delta) { OnDeltaPos(delta); }, this);
  spin->setToolTip(QStringLiteral("Spin1"));
  layout->addWidget(spin, 0, 2);
  auto* row = new QHBoxLayout;
  QPushButton* buttons[3];
  const char* texts[3] = {"OK", "Cancel", "Help"};
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new QPushButton(QString::fromLatin1(texts[i]), this);
    // The ids follow the order of the texts: OK is 1, Cancel 2 and Help 3.
    buttons[i]->setProperty(kCtrlId, i + 1);
    row->addWidget(buttons[i]);
  }
  buttons[0]->setDefault(true);
  layout->addLayout(row, 1, 0, 1, 3);
  connect(buttons[0], &QPushButton::clicked, this, &CScenarioDlg::accept);
  connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
  connect(buttons[2], &QPushButton::clicked, this,
          [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + kScenarioDialog)); });
}

// The up-down control steps a whole number and never below 1.
void CScenarioDlg::OnDeltaPos(int delta) {
  bool none = false, error = false;
  const std::int32_t v = ParseIntOrNone(m_edit->text(), none, error);
  if (error) return;
  // The sum is taken in 64 bits because 2147483647 stepped up by 1 would overflow 32. It is
  // clamped back to 2147483647, and 1 stepped down by 1 gives 0, clamped to 1.
  const long long next = std::clamp(static_cast<long long>(v) + delta, 1LL, 2147483647LL);
  m_edit->setText(QString::asprintf("%lld", next));
}

void CScenarioDlg::accept() {
  bool none = false, error = false;
  const std::int32_t v = ParseIntOrNone(m_edit->text(), none, error);
  if (error || v < 1) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"),
                    QStringLiteral("Input a positive integer corresponding to the scenario index."), QMessageBox::Ok,
                    this);
    box.exec();
    // The dialog stays open with the whole text selected, so typing replaces it.
    m_edit->setFocus();
    m_edit->selectAll();
    return;
  }
  m_nScenario = v;
  QDialog::accept();
}

}  // namespace desk
