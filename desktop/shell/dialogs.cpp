#include "dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

#include "app.h"
#include "engine_calls.h"
#include "ids.h"
#include "main_frame.h"
#include "status_dialog.h"

namespace desk {
namespace {

QPushButton* button(QWidget* parent, const QString& text, int id) {
  auto* b = new QPushButton(text, parent);
  b->setProperty(kCtrlId, id);
  return b;
}

QLabel* label(QWidget* parent, const QString& text, int id) {
  auto* l = new QLabel(text, parent);
  l->setProperty(kCtrlId, id);
  return l;
}

QWidget* parent_window() {
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  return g_pApp != nullptr ? reinterpret_cast<QWidget*>(g_pApp->MainFrame()) : nullptr;
}

// The saved placements of the paging and pause dialogs last while the program runs.
QByteArray g_morePlacement, g_pausePlacement;

}  // namespace

CIdDialog::CIdDialog(int id, const QString& title, QWidget* parent) : QDialog(parent) {
  setProperty(kCtrlId, id);
  setWindowTitle(title);
  setModal(true);
}

bool RunWarnDialog(const QString& text) {
  CIdDialog d(dlg::Warn, QStringLiteral("Tarvo Warning"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  auto* t = label(&d, text, 1123);
  t->setWordWrap(true);
  layout->addWidget(t);
  auto* row = new QHBoxLayout;
  auto* ok = button(&d, QStringLiteral("OK"), 1);
  auto* cancel = button(&d, QStringLiteral("&Cancel"), 2);
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  return d.exec() == QDialog::Accepted;
}

void RunMoreDialog() {
  CIdDialog d(dlg::More, QStringLiteral("Tarvo"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  auto* more = button(&d, QStringLiteral("...&More..."), 1);
  more->setDefault(true);
  layout->addWidget(more);
  QObject::connect(more, &QPushButton::clicked, &d, [&d] {
    g_morePlacement = d.saveGeometry();
    d.accept();
  });
  if (!g_morePlacement.isEmpty()) d.restoreGeometry(g_morePlacement);
  d.exec();
}

int RunPauseDialog(const QString& text) {
  CIdDialog d(dlg::Pause, QStringLiteral("Tarvo Pause"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  auto* t = label(&d, text, 1063);
  t->setWordWrap(true);
  layout->addWidget(t);
  auto* row = new QHBoxLayout;
  auto* resume = button(&d, QStringLiteral("&Resume"), 1);
  auto* interrupt = button(&d, QStringLiteral("&Interrupt"), 2);
  resume->setDefault(true);
  row->addStretch();
  row->addWidget(resume);
  row->addWidget(interrupt);
  layout->addLayout(row);
  int result = 1;  // Escape is the Interrupt button's command
  QObject::connect(resume, &QPushButton::clicked, &d, [&] {
    result = 0;
    g_pausePlacement = d.saveGeometry();
    d.accept();
  });
  QObject::connect(interrupt, &QPushButton::clicked, &d, [&] {
    result = 1;
    g_pausePlacement = d.saveGeometry();
    d.accept();
  });
  if (!g_pausePlacement.isEmpty()) d.restoreGeometry(g_pausePlacement);
  d.exec();
  return result;
}

bool RunRuntimeDataDialog(const QString& name, bool initial, double& value) {
  CIdDialog d(dlg::RuntimeData, QStringLiteral("Tarvo Runtime Input"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel(
      initial ? QStringLiteral("Please input an initial value for:") : QStringLiteral("Please input a value for:"), &d));
  layout->addWidget(label(&d, name, 1125));
  auto* edit = new QLineEdit(&d);
  edit->setProperty(kCtrlId, 1068);
  auto* validator = new QDoubleValidator(edit);
  validator->setLocale(QLocale::c());
  edit->setValidator(validator);
  layout->addWidget(edit);
  auto* row = new QHBoxLayout;
  auto* ok = button(&d, QStringLiteral("OK"), 1);
  auto* cancel = button(&d, QStringLiteral("&Cancel"), 2);
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  bool parsed = false;
  QObject::connect(ok, &QPushButton::clicked, &d, [&] {
    value = QLocale::c().toDouble(edit->text().trimmed(), &parsed);
    if (parsed) d.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  return d.exec() == QDialog::Accepted && parsed;
}

bool RunGetrspDialog(const QString& prompt, QString& answer, bool password) {
  CIdDialog d(dlg::Getrsp, QStringLiteral("Tarvo"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(label(&d, prompt, 1124));
  auto* edit = new QLineEdit(&d);
  edit->setProperty(kCtrlId, 1073);
  edit->setMaxLength(199);
  if (password) edit->setEchoMode(QLineEdit::Password);
  layout->addWidget(edit);
  auto* row = new QHBoxLayout;
  auto* ok = button(&d, QStringLiteral("OK"), 1);
  auto* cancel = button(&d, QStringLiteral("&Cancel"), 2);
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  if (d.exec() != QDialog::Accepted) return false;
  answer = edit->text();
  return true;
}

// --- the error dialog -------------------------------------------------------

QString CErrorDlg::ClipboardText(int code, const QString& text) {
  const QString rule(80, QLatin1Char('-'));
  return rule + QStringLiteral("\r\n") + QString::asprintf(" [Error Code:%5d]", code) + QStringLiteral("\r\n\r\n") +
         text + rule;
}

CErrorDlg::CErrorDlg(int code, const QString& text, QWidget* parent)
    : CIdDialog(dlg::ErrorMessage, QStringLiteral("TARVO Error Message"), parent), m_code(code), m_text(text) {
  if (g_pApp != nullptr && g_pApp->MainFrame() != nullptr) g_pApp->MainFrame()->EnableToolbarButtons(false);
  auto* layout = new QVBoxLayout(this);
  auto* code_box = new QGroupBox(QStringLiteral("Error Code:"), this);
  code_box->setProperty(kCtrlId, 1015);
  auto* code_layout = new QVBoxLayout(code_box);
  auto* code_label = label(code_box, QString::number(code), 1014);
  code_label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  code_layout->addWidget(code_label);
  layout->addWidget(code_box);
  auto* text_box = new QGroupBox(QStringLiteral("Error Text:"), this);
  text_box->setProperty(kCtrlId, 1016);
  auto* text_layout = new QVBoxLayout(text_box);
  // Shown as it stands: an ampersand is no mnemonic here.
  auto* text_label = label(text_box, text, 1012);
  text_label->setTextFormat(Qt::PlainText);
  text_label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_layout->addWidget(text_label);
  layout->addWidget(text_box);
  auto* row = new QHBoxLayout;
  auto* ok = button(this, QStringLiteral("OK"), 1);
  auto* explain = button(this, QStringLiteral("&Explain"), 9);
  auto* copy = button(this, QStringLiteral("&Copy"), 11);
  auto* interrupt = button(this, QStringLiteral("&Interrupt"), 10);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(explain);
  row->addWidget(copy);
  row->addWidget(interrupt);
  layout->addLayout(row);
  // Interrupt: only inside a nested solve and when no interrupt is pending.
  bool can_interrupt = false;
  if (g_pApp != nullptr && g_pApp->env() != nullptr && g_pApp->LinkGet(85) > 1)
    can_interrupt = g_pApp->StatusDialog() == nullptr || !g_pApp->StatusDialog()->InterruptRequested();
  interrupt->setVisible(can_interrupt);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(explain, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpTopic(m_code)); });
  connect(copy, &QPushButton::clicked, this, [this] {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(ClipboardText(m_code, m_text));
  });
  connect(interrupt, &QPushButton::clicked, this, [this] {
    if (g_pApp != nullptr && g_pApp->StatusDialog() != nullptr) g_pApp->StatusDialog()->ConfirmInterrupt();
    accept();
  });
}

CErrorDlg::~CErrorDlg() {
  if (g_pApp != nullptr && g_pApp->MainFrame() != nullptr) g_pApp->MainFrame()->EnableToolbarButtons(true);
}

// --- Go To Line, database user, Tile ---------------------------------------

CGoToDlg::CGoToDlg(int line, int line_count, QWidget* parent)
    : CIdDialog(dlg::GoToLine, QStringLiteral("Go To Line"), parent), m_count(std::max(line_count, 1)) {
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Go to line number:"), this), 0, 0);
  m_line = new QSpinBox(this);
  m_line->setProperty(kCtrlId, 1005);
  m_line->setRange(1, m_count);
  m_line->setValue(std::clamp(line, 1, m_count));
  layout->addWidget(m_line, 0, 1);
  auto* ok = button(this, QStringLiteral("OK"), 1);
  auto* cancel = button(this, QStringLiteral("&Cancel"), 2);
  auto* top = button(this, QStringLiteral("&Top"), 3);
  auto* bottom = button(this, QStringLiteral("&Bottom"), 4);
  auto* help = button(this, QStringLiteral("&Help"), 5);
  ok->setDefault(true);
  int c = 0;
  for (QPushButton* b : {ok, cancel, top, bottom, help}) layout->addWidget(b, 1, c++);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(top, &QPushButton::clicked, this, [this] {
    m_line->setValue(1);
    accept();
  });
  connect(bottom, &QPushButton::clicked, this, [this] {
    m_line->setValue(m_count);
    accept();
  });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + dlg::GoToLine)); });
}

int CGoToDlg::Line() const { return m_line->value(); }

CDBUserDlg::CDBUserDlg(QWidget* parent) : CIdDialog(dlg::DbUser, QStringLiteral("Database User Info"), parent) {
  char user[128] = {}, password[128] = {};
  if (g_pApp != nullptr && g_pApp->env() != nullptr) {
    const std::int32_t mode = 0;
    engine().DBUSER(g_pApp->env(), &mode, user, 128, password, 128);
  }
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("User ID:"), this), 0, 0);
  m_user = new QLineEdit(QString::fromLatin1(user), this);
  m_user->setProperty(kCtrlId, 1195);
  m_user->setMaxLength(127);
  layout->addWidget(m_user, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
  m_password = new QLineEdit(QString::fromLatin1(password), this);
  m_password->setProperty(kCtrlId, 1196);
  m_password->setMaxLength(127);
  m_password->setEchoMode(QLineEdit::Password);
  layout->addWidget(m_password, 1, 1);
  std::memset(password, 0, sizeof password);
  auto* ok = button(this, QStringLiteral("OK"), 1);
  auto* cancel = button(this, QStringLiteral("&Cancel"), 2);
  auto* help = button(this, QStringLiteral("&Help"), 1197);
  ok->setDefault(true);
  layout->addWidget(ok, 2, 0);
  layout->addWidget(cancel, 2, 1);
  layout->addWidget(help, 2, 2);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + dlg::DbUser)); });
}

void CDBUserDlg::accept() {
  char user[128] = {}, password[128] = {};
  const QByteArray u = m_user->text().toLatin1().left(127), p = m_password->text().toLatin1().left(127);
  std::memcpy(user, u.constData(), static_cast<std::size_t>(u.size()));
  std::memcpy(password, p.constData(), static_cast<std::size_t>(p.size()));
  if (g_pApp != nullptr && g_pApp->env() != nullptr) {
    const std::int32_t mode = 1;
    engine().DBUSER(g_pApp->env(), &mode, user, 128, password, 128);
  }
  std::memset(password, 0, sizeof password);
  QDialog::accept();
}

CTileDlg::CTileDlg(QWidget* parent) : CIdDialog(dlg::Tile, QStringLiteral("Tile Windows"), parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Style"), this);
  auto* g = new QVBoxLayout(group);
  auto* horizontal = new QRadioButton(QStringLiteral("H&orizontal"), group);
  horizontal->setProperty(kCtrlId, 1064);
  auto* vertical = new QRadioButton(QStringLiteral("&Vertical"), group);
  vertical->setProperty(kCtrlId, 1065);
  g->addWidget(horizontal);
  g->addWidget(vertical);
  layout->addWidget(group);
  auto* row = new QHBoxLayout;
  auto* ok = button(this, QStringLiteral("OK"), 1);
  auto* cancel = button(this, QStringLiteral("&Cancel"), 2);
  auto* help = button(this, QStringLiteral("&Help"), 3);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  connect(horizontal, &QRadioButton::toggled, this, [this](bool on) {
    if (on) m_style = 0;
  });
  connect(vertical, &QRadioButton::toggled, this, [this](bool on) {
    if (on) m_style = 1;
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + dlg::Tile)); });
}

// --- file dialogs and help --------------------------------------------------

QString FileDialogFilter(const QString& bar_filter, int index, QString* selected) {
  const QStringList parts = bar_filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString description = parts[i];
    if (!description.contains(QLatin1Char('(')))
      description += QStringLiteral(" (") + parts[i + 1] + QStringLiteral(")");
    filters << description;
  }
  if (selected != nullptr && index >= 1 && index <= filters.size()) *selected = filters[index - 1];
  return filters.join(QStringLiteral(";;"));
}

bool RunLogFileDialog(QWidget* parent, QString& path, bool& echo, bool& append) {
  QFileDialog d(parent, QStringLiteral("Log Output..."));
  d.setProperty(kCtrlId, dlg::LogFile);
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setOption(QFileDialog::DontConfirmOverwrite, true);
  d.setNameFilter(QStringLiteral("All Files (*)"));
  auto* echo_box = new QCheckBox(QStringLiteral("&Echo to screen"), &d);
  echo_box->setProperty(kCtrlId, 1018);
  echo_box->setChecked(echo);
  auto* append_box = new QCheckBox(QStringLiteral("&Append output"), &d);
  append_box->setProperty(kCtrlId, 1019);
  append_box->setChecked(append);
  if (auto* grid = qobject_cast<QGridLayout*>(d.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(echo_box, row, 0, 1, -1);
    grid->addWidget(append_box, row + 1, 0, 1, -1);
  }
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  echo = echo_box->isChecked();
  append = append_box->isChecked();
  path = d.selectedFiles().front();
  return true;
}

void ShowHelpTopic(int topic) {
  const QString dir = g_pApp != nullptr ? QString::fromLocal8Bit(g_pApp->ProgramDir().c_str()) : QString();
  const QString page = dir + QStringLiteral("help/%1.html").arg(topic);
  if (QFileInfo::exists(page) && QDesktopServices::openUrl(QUrl::fromLocalFile(page))) return;
  QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvo Help"), QStringLiteral("Help topic %1").arg(topic),
                  QMessageBox::Ok, parent_window());
  box.exec();
}

}  // namespace desk
