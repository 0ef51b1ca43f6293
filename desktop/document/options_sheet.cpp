/*
 * Runs the modal options sheet: builds the nine pages, passes the buttons' commands on to them,
 * and sets Save, Default and Apply from the flags the pages keep. Values travel from the engine
 * into the fields through InitDialog and back through Apply, page by page, so a walk that stops
 * halfway leaves the earlier pages stored. OK and Save both begin with ApplyAllPages and close or
 * write only after it succeeds. The pages' flags must be recomputed or cleared before the three
 * button updates read them.
 */
#include "options_sheet.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "options_page.h"
#include "shell/app.h"
#include "shell/dialogs.h"
#include "shell/engine_calls.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "tolerances.h"

namespace desk {
namespace options {
namespace {

constexpr int kButtonGap = 9;  // between the buttons and at the sheet's right edge
constexpr int kButtonHeight = 24;
constexpr int kButtonStrip = 40;  // the strip under the tabs that holds them
constexpr int kConfigDirLength = 260;
constexpr std::int32_t kMessageConfigNotWritten = 131;

QPushButton* make_button(QWidget* parent, const QString& text, int id) {
  auto* b = new QPushButton(text, parent);
  b->setProperty(kCtrlId, id);
  // Otherwise Enter would press whichever of these buttons has the focus; this way it goes to the
  // default button, OK.
  b->setAutoDefault(false);
  return b;
}

void message(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

COptionsPropertySheet::COptionsPropertySheet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Tarvo Options"));
  setObjectName(QStringLiteral("optionsSheet"));
  m_ok = make_button(this, QStringLiteral("&OK"), kOkButton);
  m_apply = make_button(this, QStringLiteral("&Apply"), kApplyButton);
  m_save = make_button(this, QStringLiteral("&Save"), kSaveButton);
  m_default = make_button(this, QStringLiteral("&Default"), kDefaultButton);
  m_cancel = make_button(this, QStringLiteral("&Cancel"), kCancelButton);
  m_help = make_button(this, QStringLiteral("&Help"), kHelpButton);
  m_ok->setDefault(true);
  m_apply->setEnabled(false);

  m_tabs = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  // The buttons are not in the layout; this empty strip keeps the tabs off the area where
  // PlaceButtons puts them.
  layout->addSpacing(kButtonStrip);

  // The pages as members, then added in the order of their tabs.
  m_interface = MakeInterfacePage(*this, m_tabs);
  m_sp = MakeSpPage(*this, m_tabs);
  m_general = MakeGeneralPage(*this, m_tabs);
  m_linear = MakeLinearPage(*this, m_tabs);
  m_nonlinear = MakeNonlinearPage(*this, m_tabs);
  m_integer = MakeIntegerPage(*this, m_tabs);
  m_presolve = MakePresolvePage(*this, m_tabs);
  m_global = MakeGlobalPage(*this, m_tabs);
  m_generator = MakeGeneratorPage(*this, m_tabs);
  // This order decides the tab positions, and with them the index that done() remembers;
  // ApplyAllPages walks an order of its own.
  m_tabOrder = {m_interface, m_general, m_linear, m_nonlinear, m_presolve, m_integer, m_global, m_generator, m_sp};
  for (COptionsPage* p : m_tabOrder) m_tabs->addTab(p, p->Title());

  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyNow(); });
  connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_default, &QPushButton::clicked, this, [this] { OnDefault(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_help, &QPushButton::clicked, this, [this] {
    // The Interface page, dialog id 158, asks with 131072 + 158 = 131230.
    if (COptionsPage* p = ActivePage()) ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + p->DialogId()));
  });

  // Every page shows the engine's values before anything can be applied.
  for (COptionsPage* p : m_tabOrder) p->InitDialog();
  // While the loop above ran, the later pages still had their initial flags, so the three buttons
  // are settled once all pages are loaded.
  UpdateSaveButton();
  UpdateDefaultButton();
  UpdateApplyButton();
  const int last = g_pApp != nullptr ? g_pApp->LastOptionsPage() : 0;
  // With nine tabs only 0 to 8 is accepted; a remembered index outside that opens the first tab.
  m_tabs->setCurrentIndex(last >= 0 && last < m_tabs->count() ? last : 0);
  // Wide enough for every tab's title.
  const QSize hint = sizeHint();
  // A tab bar 700 wide asks for at least 700 + 18 + 24 = 742.
  resize(std::max(hint.width(), m_tabs->tabBar()->sizeHint().width() + 2 * kButtonGap + 24), hint.height());
}

COptionsPage* COptionsPropertySheet::Page(int dialog_id) const {
  for (COptionsPage* p : m_tabOrder)
    if (p->DialogId() == dialog_id) return p;
  return nullptr;
}

COptionsPage* COptionsPropertySheet::ActivePage() const { return qobject_cast<COptionsPage*>(m_tabs->currentWidget()); }

void COptionsPropertySheet::UpdateSaveButton() {
  if (m_save == nullptr) return;
  bool any = false;
  for (COptionsPage* p : m_tabOrder) any = any || p->SavedDiffers();
  m_save->setEnabled(any);
}

void COptionsPropertySheet::UpdateDefaultButton() {
  if (m_default == nullptr) return;
  bool any = false;
  for (COptionsPage* p : m_tabOrder) any = any || p->DefaultDiffers();
  m_default->setEnabled(any);
}

void COptionsPropertySheet::UpdateApplyButton() {
  if (m_apply == nullptr) return;
  bool any = false;
  for (COptionsPage* p : m_tabOrder) any = any || p->IsModified();
  m_apply->setEnabled(any);
}

void COptionsPropertySheet::ShowInvalidField(COptionsPage* page, QWidget* control) {
  m_tabs->setCurrentWidget(page);
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    e->selectAll();
    // Placing the cursor drops the selection, so the text has to be selected again after it.
    e->setCursorPosition(static_cast<int>(e->text().size()));
    e->selectAll();
  }
  control->setFocus();
  message(this, QStringLiteral("The selected field contains an invalid value."));
}

bool COptionsPropertySheet::ApplyAllPages() {
  // A page loses its modified flag only once its own Apply has passed. If Linear fails, then SP,
  // Interface, General and Generator are stored and unflagged, while Linear and the pages after it
  // keep their flags.
  for (COptionsPage* p :
       {m_sp, m_interface, m_general, m_generator, m_linear, m_integer, m_nonlinear, m_presolve, m_global}) {
    if (QWidget* bad = p->Apply()) {
      ShowInvalidField(p, bad);
      return false;
    }
    p->SetModified(false);
  }
  return true;
}

void COptionsPropertySheet::OnOK() {
  if (!ApplyAllPages()) return;
  // Taken after the apply, so it holds the memory limit just entered.
  const CTARVOTolerances now;
  const std::int32_t limit = now.Int(prm::MXMEMB);
  const std::int32_t saved = g_pApp->SavedConfig().Int(prm::MXMEMB);
  const std::int32_t in_effect = g_pApp->StartMemoryLimit();
  const QString restart = QStringLiteral("You must restart Tarvo to have\nthe new memory limit take affect.");
  // With limit 64, saved 64 and 32 in effect, a restart is enough and only the notice appears.
  // With limit 64 and saved 32 the question comes up, since the saved configuration still holds
  // the old limit.
  if (limit == saved) {
    if (saved != in_effect) message(this, restart);
  } else {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvo"),
                    QStringLiteral("You will need to save your\noptions and restart Tarvo to\nhave the new memory "
                                   "limit take\naffect.\n\nSave your options now?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    const int answer = box.exec();
    // Cancel goes back to the open sheet, yet the pages stay applied to the engine; No closes the
    // sheet without saving.
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) {
      OnSave();
      message(this, restart);
    }
  }
  accept();
}

void COptionsPropertySheet::OnSave() {
  if (ApplyAllPages()) {
    char program_dir[kConfigDirLength] = {}, work_dir[kConfigDirLength] = {};
    // At most 259 characters go into a zeroed buffer, so the last byte stays the terminator; a
    // longer path is cut.
    std::strncpy(program_dir, g_pApp->ProgramDir().c_str(), kConfigDirLength - 1);
    std::strncpy(work_dir, g_pApp->WorkDir().c_str(), kConfigDirLength - 1);
    const std::int32_t length = kConfigDirLength;
    std::int32_t status = 0;
    engine().PUTCONFIG(g_pApp->env(), program_dir, kConfigDirLength, work_dir, kConfigDirLength, &length, &status);
    if (status == 0) {
      // Every page was just applied and written, so the saved record is loaded anew and the flags
      // are cleared without comparing. After a failed write they stay as they were.
      g_pApp->SavedConfig().Load();
      for (COptionsPage* p : m_tabOrder) p->ClearSavedDiffers();
    } else {
      engine().ERRMSH(g_pApp->heap(), g_pApp->env(), &kMessageConfigNotWritten);
      g_pApp->FlushOutput();
    }
  }
  UpdateSaveButton();
}

// The pages show the defaults; the engine then holds them too, whether or
// not the sheet is confirmed.
void COptionsPropertySheet::OnDefault() {
  CTARVOTolerances defaults, previous;
  defaults.Restore();
  // The defaults go into the engine first because InitDialog fills the fields from there.
  defaults.Store();
  COptionsPage* const order[] = {m_sp,        m_interface, m_general,  m_generator, m_linear,
                                 m_nonlinear, m_integer,   m_presolve, m_global};
  for (COptionsPage* p : order) p->InitDialog();
  // The old values come back before the flags are computed, so that the pages are compared with
  // what was in effect. Without this step the defaults on show would be compared with themselves
  // and count as unchanged.
  previous.Store();
  for (COptionsPage* p : order) {
    p->UpdateSavedFlag();
    p->UpdateModified();
  }
  engine().DEFPARAM(g_pApp->env());
}

void COptionsPropertySheet::done(int result) {
  // accept() and reject() both end here, so the tab is remembered whichever way the sheet closes.
  if (g_pApp != nullptr) g_pApp->LastOptionsPage() = m_tabs->currentIndex();
  QDialog::done(result);
}

void COptionsPropertySheet::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButtons();
}

// Six buttons of equal width from right to left, 9 units apart: OK, Apply,
// Save, Default, Cancel, Help.
void COptionsPropertySheet::PlaceButtons() {
  // Six buttons need seven gaps of 9, which make the 63. At width 663 each button is 100 wide: OK
  // covers 555 to 654, Apply ends at 546, and Help, the last, starts at 15.
  const int w = (width() - 63) / 6;
  const int top = height() - kButtonStrip + (kButtonStrip - kButtonHeight) / 2;
  int right = width() - kButtonGap;
  for (QPushButton* b : {m_ok, m_apply, m_save, m_default, m_cancel, m_help}) {
    const int left = right - (w - 1);
    b->setGeometry(left, top, w, kButtonHeight);
    b->raise();
    right = left - kButtonGap;
  }
}

}  // namespace options

void CTARVOApp::OnOptions() {
  // The sheet reads engine parameters from its constructor on, so it is not even built while the
  // engine is not stable.
  if (!IsEngineStable()) {
    ShowAppError(1003);
    return;
  }
  options::COptionsPropertySheet sheet(m_pMainFrame);
  sheet.exec();
}

}  // namespace desk
