/*
 * Shows the engine's solve figures in a modeless window and hands the user's interrupt request
 * back to it. UpdateField takes model counts and run start or end, UpdateProgress takes solver
 * records, and UpdateMemory takes workspace figures. Each stores new values in members and
 * rewrites the labels that changed, while Refresh redraws the window from those members. Counts
 * and progress share one throttle, m_lastUpdate against m_interval; memory has its own time stamp.
 * An interrupt is just a flag, which UpdateProgress copies into the record on its next call.
 */
#include "status_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app.h"
#include "clock.h"
#include "engine_calls.h"
#include "ids.h"

namespace desk {
namespace {

// Control ids of the status window.
enum : int {
  kVarTotal = 129, kVarNonlinear = 131, kVarIntegers = 133, kRowTotal = 136, kRowNonlinear = 138,
  kIterations = 140, kInfeasibility = 141, kObjective = 142, kBest = 143, kSteps = 144, kBound = 145,
  kActive = 146, kNzTotal = 147, kNzNonlinear = 148, kMemory = 149, kInterval = 152, kInterrupt = 153,
  kClass = 154, kElapsed = 156, kState = 185, kSolverType = 186,
};

// Indexed by the engine's class code; entry 0 also stands in for codes outside 0 to 12.
constexpr const char* kClassNames[13] = {". . .", "LP",  "PILP",  "MILP", "QP",     "PIQP",  "MIQP",
                                         "NLP",   "PINLP", "MINLP", "CONE", "PICONE", "MICONE"};
constexpr const char* kTypeNames[8] = {". . .", "Global", "Multistart", "B-and-B", ". . .", "Debugger", ". . .", "BNP"};
constexpr int kItemWorkspaceLow = 10, kItemWorkspaceHigh = 80, kItemPosd = 86;

// Accepts the codes that have a real name in kTypeNames, so a type that passes is also a valid
// index there.
bool extended_type(int t) { return t == 1 || t == 2 || t == 3 || t == 5 || t == 7; }

// Seven model counts: STATUPD codes 1..7 and the control showing each.
constexpr int kCountControls[7] = {kVarTotal, kRowTotal, kNzTotal, kVarIntegers, kNzNonlinear, kRowNonlinear, kVarNonlinear};

}  // namespace

QString CStatDlg::FormatDouble(double v) {
  // The negated comparison also catches NaN, which compares false with everything, so NaN and
  // values of kNoValue or more in size show as dots.
  if (!(std::fabs(v) < kNoValue)) return QStringLiteral(". . .");
  QString s = QString::asprintf("%g", v);
  return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

// Rounds to the nearest second and then splits: 3661.6 becomes 3662 and prints as 01:01:02. From
// 100 hours on, the hour field simply grows, so 360000 seconds gives 100:00:00.
QString CStatDlg::FormatElapsed(double seconds) {
  const auto total = static_cast<std::int64_t>(seconds + 0.5);
  const std::int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
  if (h < 100) return QString::asprintf("%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m), static_cast<int>(s));
  return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(h), static_cast<int>(m), static_cast<int>(s));
}

QString CStatDlg::StateName(int state) {
  static const char* names[12] = {"Unknown",  "Global Opt", "Global Opt", "Infeasible", "Unbounded",  "Feasible",
                                  "Inf or Unb", "Near Opt", "Local Opt",  "Local Inf",  "Feas/Cut", "Numeric Err"};
  // Out-of-range states read as Unknown, including the 12 that ClearFields stores.
  return QString::fromLatin1(state >= 0 && state < 12 ? names[state] : "Unknown");
}

CStatDlg::CStatDlg(QWidget* owner) : QDialog(owner) {
  setProperty(kCtrlId, dlg::StatusWindow);
  setModal(false);
  auto* outer = new QVBoxLayout(this);
  // Builds a titled box with one row per pair. An empty label leaves the first column blank, as
  // the memory and runtime boxes do.
  auto add_group = [&](const QString& title, std::initializer_list<std::pair<const char*, int>> rows) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const auto& [label, id] : rows) {
      if (label[0] != '\0') grid->addWidget(new QLabel(QString::fromLatin1(label), box), r, 0);
      auto* value = new QLabel(box);
      value->setProperty(kCtrlId, id);
      // Value finds the label again by this object name, so the two patterns must stay the same.
      value->setObjectName(QStringLiteral("value%1").arg(id));
      value->setMinimumWidth(110);
      value->setFrameShape(QFrame::StyledPanel);
      value->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      grid->addWidget(value, r, 1);
      ++r;
    }
    return box;
  };
  auto* top = new QHBoxLayout;
  top->addWidget(add_group(QStringLiteral("Solver Status"), {{"Model Class:", kClass}, {"State:", kState},
                                                             {"Objective:", kObjective}, {"Infeasibility:", kInfeasibility},
                                                             {"Iterations:", kIterations}}));
  top->addWidget(add_group(QStringLiteral("Extended Solver Status"),
                           {{"Solver Type:", kSolverType}, {"Best Obj:", kBest}, {"Obj Bound:", kBound},
                            {"Steps:", kSteps}, {"Active:", kActive}}));
  outer->addLayout(top);
  auto* middle = new QHBoxLayout;
  middle->addWidget(add_group(QStringLiteral("Variables"),
                              {{"Total:", kVarTotal}, {"Nonlinear:", kVarNonlinear}, {"Integers:", kVarIntegers}}));
  middle->addWidget(add_group(QStringLiteral("Constraints"), {{"Total:", kRowTotal}, {"Nonlinear:", kRowNonlinear}}));
  middle->addWidget(add_group(QStringLiteral("Nonzeros"), {{"Total:", kNzTotal}, {"Nonlinear:", kNzNonlinear}}));
  outer->addLayout(middle);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(add_group(QStringLiteral("Generator Memory Used (K)"), {{"", kMemory}}));
  bottom->addWidget(add_group(QStringLiteral("Elapsed Runtime (hh:mm:ss)"), {{"", kElapsed}}));
  outer->addLayout(bottom);
  auto* controls = new QHBoxLayout;
  auto* interval_label = new QLabel(QStringLiteral("&Update Interval:"), this);
  m_intervalEdit = new QLineEdit(this);
  m_intervalEdit->setProperty(kCtrlId, kInterval);
  m_intervalEdit->setValidator(new QIntValidator(0, 1000000, m_intervalEdit));
  m_intervalEdit->setMaximumWidth(80);
  interval_label->setBuddy(m_intervalEdit);
  m_interruptButton = new QPushButton(QStringLiteral("&Interrupt Solver"), this);
  m_interruptButton->setProperty(kCtrlId, kInterrupt);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setProperty(kCtrlId, 2);
  controls->addWidget(interval_label);
  controls->addWidget(m_intervalEdit);
  controls->addStretch();
  controls->addWidget(m_interruptButton);
  controls->addWidget(close);
  outer->addLayout(controls);
  connect(close, &QPushButton::clicked, this, &CStatDlg::reject);
  connect(m_interruptButton, &QPushButton::clicked, this, &CStatDlg::ConfirmInterrupt);
  // textEdited fires for typing but not for the setText in Refresh, so a redraw does not feed back
  // here. The validator lets unfinished text such as an empty field through, hence the second
  // check; until the text is valid the previous interval stays in force.
  connect(m_intervalEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok && v >= 0 && v <= 1000000) m_interval = v;
  });
  // Both calls touch the labels, the button or the edit field, so they come after the controls
  // have been built.
  ClearFields(true);
  m_interruptButton->setEnabled(false);
  Refresh();
}

QLabel* CStatDlg::Value(int id) const { return findChild<QLabel*>(QStringLiteral("value%1").arg(id)); }

void CStatDlg::SetText(int id, const QString& text) {
  // An id without a label is ignored, and unchanged text is not set again, which spares a repaint.
  if (QLabel* l = Value(id); l != nullptr && l->text() != text) l->setText(text);
}

void CStatDlg::RedoTitle() {
  QString title = QStringLiteral("Tarvo 15.0 Solver Status");
  if (!m_name.isEmpty()) title += QStringLiteral(" [") + m_name + QStringLiteral("]");
  setWindowTitle(title);
}

void CStatDlg::SetModelName(const QString& name) {
  m_name = name;
  RedoTitle();
}

void CStatDlg::ShowClass() {
  QString text = QString::fromLatin1(kClassNames[m_class >= 0 && m_class < 13 ? m_class : 0]);
  // The suffix needs a known class as well as the engine's item: class 4 then shows as QP/POSD.
  if (g_pApp != nullptr && g_pApp->LinkGet(kItemPosd) >= 1 && m_class >= 1) text += QStringLiteral("/POSD");
  SetText(kClass, text);
}

void CStatDlg::ShowElapsed() {
  const std::int64_t now = Clock::seconds();
  // Compares clock readings, not run times, so the engine is asked at most once per clock second.
  // Callers that need a redraw now set m_lastElapsed to -1 first.
  if (now == m_lastElapsed) return;
  m_lastElapsed = now;
  const double run = g_pApp != nullptr && g_pApp->env() != nullptr ? engine().CLOCKGETRUNTIME(g_pApp->env()) : 0.0;
  SetText(kElapsed, FormatElapsed(run));
}

void CStatDlg::UpdateField(int code, double value) {
  if (g_pApp != nullptr) g_pApp->PumpThrottled();
  // Code 0 carries no count: value 0 marks a run as active and enables the interrupt button, while
  // any other value ends it, redraws everything and disables the button.
  if (code == 0) {
    if (value != 0) {
      Refresh();
      if (g_pApp != nullptr) g_pApp->RunActive() = false;
    } else {
      if (g_pApp != nullptr) g_pApp->RunActive() = true;
    }
    m_interruptButton->setEnabled(value == 0);
    return;
  }
  const std::int64_t now = Clock::seconds();
  // A positive code inside the interval is dropped, not stored, so m_counts keeps its old figure.
  // A negative code means the same field but skips this test.
  if (code > 0 && now - m_lastUpdate < m_interval) return;
  m_lastUpdate = now;
  m_lastElapsed = -1;
  ShowElapsed();
  const int magnitude = code < 0 ? -code : code;
  if (magnitude >= 1 && magnitude <= 7) {
    // Codes 1 to 7 map to slots 0 to 6: code -3 with value 250 stores 250 in m_counts[2] and shows
    // it as total nonzeros.
    m_counts[static_cast<std::size_t>(magnitude - 1)] = static_cast<std::int32_t>(value);
    SetText(kCountControls[magnitude - 1], QString::number(static_cast<std::int32_t>(value)));
  } else if (magnitude == 8) {
    m_class = static_cast<int>(value);
    ShowClass();
  }
}

void CStatDlg::UpdateProgress(std::int32_t* record, const double* values) {
  if (g_pApp != nullptr) g_pApp->PumpThrottled();
  // Written before either early return, so a request reaches the caller even when nothing is
  // redrawn. Reading the flag after the pump also picks up one set during that call.
  record[5] = m_interrupt ? 1 : 0;
  if (record[12] >= 1) return;
  const std::int64_t now = Clock::seconds();
  // With an interval of 2 and the last update at 100, a call at 101 is skipped and one at 102 is
  // drawn. A nonzero record[1], a pending interrupt or a record[10] of 3 gets through regardless,
  // and interval 0 draws every time.
  if (now - m_lastUpdate < m_interval && record[1] == 0 && !m_interrupt && record[10] != 3) return;
  m_lastUpdate = now;
  m_lastElapsed = -1;
  ShowElapsed();
  // A placeholder value does not replace the last known objective. Infeasibility below has no such
  // test, so there a placeholder is stored and shown as dots.
  if (std::fabs(values[1]) < kNoValue && values[1] != m_objective) {
    m_objective = values[1];
    SetText(kObjective, FormatDouble(m_objective));
  }
  if (values[0] != m_infeasibility) {
    m_infeasibility = values[0];
    SetText(kInfeasibility, FormatDouble(m_infeasibility));
  }
  if (record[3] != m_iterations) {
    m_iterations = record[3];
    SetText(kIterations, QString::number(m_iterations));
  }
  // Slots 6..9 of the engine's status record carry the library's loading
  // figures, not the model's counts: those come from STATUPD alone.
  if (record[14] != m_class) {
    m_class = record[14];
    ShowClass();
  }
  // For other solver types the extended fields keep what they last showed.
  if (extended_type(record[2])) {
    if (record[2] != m_solverType) {
      m_solverType = record[2];
      SetText(kSolverType, QString::fromLatin1(kTypeNames[m_solverType]));
    }
    if (std::fabs(values[3]) < kNoValue && values[3] != m_best) {
      m_best = values[3];
      SetText(kBest, FormatDouble(m_best));
    }
    if (std::fabs(values[2]) < kNoValue && values[2] != m_bound) {
      m_bound = values[2];
      SetText(kBound, FormatDouble(m_bound));
    }
    if (record[4] != m_steps) {
      m_steps = record[4];
      SetText(kSteps, QString::number(m_steps));
    }
    if (record[11] != m_active) {
      m_active = record[11];
      SetText(kActive, QString::number(m_active));
    }
  }
  UpdateState(record[0]);
}

void CStatDlg::UpdateState(int state) {
  if (state == m_state) return;
  m_state = state;
  SetText(kState, StateName(state));
}

// A positive free_words is throttled; zero or a negative figure is handled at once, and its size
// is what counts. With a total of 1024000 and -256000 free, 768000 words divided by 256 give 3000
// K.
void CStatDlg::UpdateMemory(std::int64_t free_words, std::int64_t total_words) {
  const std::int64_t now = Clock::seconds();
  if (free_words > 0) {
    if (now - m_lastMemory < m_interval) return;
    m_lastMemory = now;
  }
  const int k = static_cast<int>((total_words - std::llabs(free_words)) / 256);
  if (k != m_memoryK) {
    m_memoryK = k;
    SetText(kMemory, QString::number(k));
  }
}

void CStatDlg::ClearFields(bool clear_counts, bool redraw) {
  m_state = 12;
  m_class = 0;
  m_solverType = 0;
  m_iterations = 0;
  // Minus one cannot be a real count, so a first report of 0 steps or 0 active still counts as a
  // change. Refresh shows it as dots.
  m_steps = -1;
  m_active = -1;
  m_infeasibility = 0;
  m_objective = 0;
  m_best = kNoValue;
  m_bound = kNoValue;
  RedoTitle();
  // Backdated by a full interval so that the next update passes the throttle, provided the clock
  // reads 0 or more.
  m_lastUpdate = -m_interval;
  m_lastMemory = -m_interval;
  if (clear_counts) m_counts.fill(0);
  if (redraw) Refresh();
}

void CStatDlg::Refresh() {
  ShowClass();
  SetText(kState, StateName(m_state));
  SetText(kObjective, FormatDouble(m_objective));
  SetText(kInfeasibility, FormatDouble(m_infeasibility));
  SetText(kIterations, QString::number(m_iterations));
  // Clamped here because m_solverType is used as an index without the extended_type test.
  SetText(kSolverType, QString::fromLatin1(kTypeNames[m_solverType >= 0 && m_solverType < 8 ? m_solverType : 0]));
  SetText(kBest, FormatDouble(m_best));
  SetText(kBound, FormatDouble(m_bound));
  SetText(kSteps, m_steps < 0 ? QStringLiteral(". . .") : QString::number(m_steps));
  SetText(kActive, m_active < 0 ? QStringLiteral(". . .") : QString::number(m_active));
  for (int c = 0; c < 7; ++c) SetText(kCountControls[c], QString::number(m_counts[static_cast<std::size_t>(c)]));
  if (g_pApp != nullptr && g_pApp->env() != nullptr) {
    // The size comes in two parts, high times 2^30 plus low, and is widened to 64 bits before
    // multiplying. High 1 and low 512 make 1073742336 words, or 4194306 K.
    const std::int64_t words = static_cast<std::int64_t>(g_pApp->LinkGet(kItemWorkspaceHigh)) * (1LL << 30) +
                               g_pApp->LinkGet(kItemWorkspaceLow);
    m_memoryK = static_cast<int>(words / 256);
  }
  SetText(kMemory, QString::number(m_memoryK));
  m_lastElapsed = -1;
  ShowElapsed();
  // Replaces whatever is in the field, including half-typed text, with the interval in force.
  m_intervalEdit->setText(QString::number(m_interval));
}

void CStatDlg::ClearSolveTime() {
  // Unlike ClearFields, this starts a fresh interval, so throttled updates wait their full time
  // from now.
  m_lastUpdate = Clock::seconds();
  m_lastElapsed = -1;
  ShowElapsed();
}

// The caller must supply room for seven values; they come in the order of kCountControls.
void CStatDlg::GetGenerateStatus(std::int32_t* figures) const {
  for (std::size_t i = 0; i < 7; ++i) figures[i] = m_counts[i];
}

void CStatDlg::EnableInterrupt(bool on) {
  m_interruptButton->setEnabled(on);
  // Enabling the button drops an earlier request; disabling it leaves the flag set for the next
  // UpdateProgress.
  if (on) m_interrupt = false;
}

void CStatDlg::ConfirmInterrupt() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvo"), QStringLiteral("Interrupt the Solver?"),
                  QMessageBox::Yes | QMessageBox::No, this);
  // exec runs its own event loop, so other window events are handled while the question is open.
  // Yes merely sets the flag; the button updates below follow either answer.
  if (box.exec() == QMessageBox::Yes) m_interrupt = true;
  if (g_pApp != nullptr) {
    g_pApp->UpdateSolveButtons(1);
    g_pApp->UpdateSolveButtons(-1);
  }
}

void CStatDlg::ShowWindow(bool show) {
  if (show) {
    this->show();
    raise();
  } else {
    hide();
  }
}

// Handles the Close button and the Escape key. Hiding without calling the base class keeps the
// object and its figures, so updates continue and ShowWindow can bring it back.
void CStatDlg::reject() { hide(); }

}  // namespace desk
