// Runs through the engine as a user makes them: the solution report against
// the console's own, a long run with its status window, the refusals while
// it runs and the interrupt that stops it; the automation script runner with
// the caller's arrays; the prompts of the engine's services and the masking
// of passwords in the log.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

#include "desktop_test_support.h"
#include "pointer_script.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/clock.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "shell/text_view.h"

using namespace desk;
using namespace desktest;

namespace {

const char* kPlan =
    "MODEL:\n"
    "! Production plan;\n"
    "SETS:\n"
    " PRODUCT /CHAIR TABLE DESK/: PROFIT, HOURS, MAKE;\n"
    "ENDSETS\n"
    "DATA:\n"
    " PROFIT = 30 50 60;\n"
    " HOURS = 2 4 5;\n"
    "ENDDATA\n"
    "MAX = @SUM(PRODUCT(P): PROFIT(P) * MAKE(P));\n"
    "[LABOR] @SUM(PRODUCT(P): HOURS(P) * MAKE(P)) <= 120;\n"
    "@FOR(PRODUCT(P): @BND(0, MAKE(P), 25));\n"
    "END\n";

// Runs until interrupted: a calculation that loops for ever.
const char* kLongRun =
    "MODEL:\n"
    "SETS:\n"
    " S /1..20/: X;\n"
    "ENDSETS\n"
    "CALC:\n"
    " K = 0;\n"
    " @WHILE( K #GE# 0: K = K + 1);\n"
    "ENDCALC\n"
    "MAX = @SUM(S(I): X(I));\n"
    "@FOR(S(I): X(I) <= I);\n"
    "END\n";

std::string read_file(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll().toStdString();
}

// The solution report from its first line on, lines ending in LF, without
// the run time and the console's prompt.
std::string report_part(std::string text) {
  std::string out;
  std::size_t at = text.find("Global optimal solution found");
  if (at == std::string::npos) return "(no report)";
  at = text.rfind('\n', at);
  at = at == std::string::npos ? 0 : at + 1;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(": ", 0) == 0) line.erase(0, 2);
    if (line.find("Elapsed runtime seconds") == std::string::npos) out += line + "\n";
    at = end + 1;
  }
  return out;
}

int run_script(const std::string& text, const std::string& log = {}) {
  return g_pApp->RunAutomationScript(ScriptArg::Text(text), log.empty() ? ScriptArg() : ScriptArg::Text(log),
                                     ScriptArg::Integer(0), ScriptArg(), ScriptArg());
}

int error_code(QWidget* m) {
  QLabel* code = m->property(kCtrlId).toInt() == dlg::ErrorMessage ? ById<QLabel>(m, 1014) : nullptr;
  return code != nullptr ? code->text().toInt() : 0;
}

}  // namespace

TEST(Reports, TheSolutionReportWindowHoldsTheConsolesText) {
  QTemporaryDir dir;
  const QString take = dir.path() + QStringLiteral("/plan.tvf");
  {
    QFile f(take);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(kPlan) + "GO\nQUIT\n");
  }
  QProcess console;
  console.setWorkingDirectory(dir.path());
  console.start(QStringLiteral(TARVO_CONSOLE), {take});
  ASSERT_TRUE(console.waitForFinished(60000));
  const std::string expected = report_part(console.readAllStandardOutput().toStdString());
  ASSERT_NE(expected.find("MAKE( CHAIR)"), std::string::npos) << expected;

  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  d->RunCommand(0);
  CTextDoc* report = g_pApp->MainFrame()->FindActiveChildDocument();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind(), DocKind::SolutionReport);
  EXPECT_EQ(report->Title(), QStringLiteral("Solution Report - PLAN"));
  EXPECT_EQ(report_part(report->GetText()), expected);
  EXPECT_FALSE(report->GetEditView()->IsModified());
  EXPECT_TRUE(g_pApp->IsEngineStable());
  CloseDoc(report, false);
  CloseDoc(d, false);
}

// While the calculation loops: the status window shows the run (its title,
// the counts, the Interrupt button) and redraws its figures no more often
// than its interval; a second Solve asks whether to interrupt; Range, Exit
// and closing the main window refuse with message 1003; the Interrupt
// button stops the run.
TEST(Runs, ALongRunShowsItsStatusRefusesOtherWorkAndStopsAtTheInterrupt) {
  QDateTime now = QDateTime::currentDateTime();
  const auto real_clock = Clock::source();
  Clock::source() = [&] { return now; };
  CTextDoc* d = NewModel(kLongRun, QStringLiteral("LONGRUN"));
  CStatDlg* s = g_pApp->StatusDialog();
  auto text = [s](int id) { return ById<QLabel>(s, id) != nullptr ? ById<QLabel>(s, id)->text() : QString(); };
  // The answers: the interrupt question (No the first time, then Yes), the error boxes.
  bool interrupt = false;
  QStringList questions;
  QList<int> errors;
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
      questions << box->text();
      box->button(interrupt ? QMessageBox::Yes : QMessageBox::No)->click();
    } else if (const int code = error_code(m)) {
      errors << code;
      Click(m, 1);
    }
  });
  QString first_elapsed;
  bool checked_running = false, checked_throttle = false, checked_refusals = false;
  QTimer::singleShot(600, [&] {
    EXPECT_TRUE(g_pApp->RunActive());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Tarvo 15.0 Solver Status [LONGRUN]"));
    EXPECT_EQ(text(185), QStringLiteral("Unknown"));
    EXPECT_TRUE(ById<QPushButton>(s, 153)->isEnabled());
    g_pApp->MainFrame()->UpdateCommandUI();
    EXPECT_EQ(g_pApp->MainFrame()->StatBar()->Indicator(cmd::IndicatorSolve)->text(), QStringLiteral("SOLVE"));
    first_elapsed = text(156);
    Shot(s, QStringLiteral("desktop-status-running"));
    checked_running = true;
    QTimer::singleShot(1500, [&] {
      // The clock of the window stood still: no figure was redrawn
      // although the run went on.
      EXPECT_EQ(text(156), first_elapsed);
      now = now.addSecs(3);
      QTimer::singleShot(500, [&] {
        EXPECT_NE(text(156), first_elapsed);
        EXPECT_TRUE(text(156).startsWith(QStringLiteral("00:00:0"))) << text(156).toStdString();
        checked_throttle = true;
        // A second Solve asks whether to interrupt; No goes on.
        g_pApp->MainFrame()->MdiArea()->setActiveSubWindow(d->Frame());
        g_pApp->MainFrame()->RouteCommand(cmd::Solve);
        EXPECT_EQ(questions, QStringList{QStringLiteral("Interrupt the Solver?")});
        EXPECT_TRUE(g_pApp->RunActive());
        // Work for the engine waits: message 1003.
        g_pApp->MainFrame()->RouteCommand(cmd::Range);
        g_pApp->OnAppExit();
        g_pApp->MainFrame()->close();
        EXPECT_EQ(errors, (QList<int>{1003, 1003, 1003}));
        EXPECT_TRUE(g_pApp->MainFrame()->isVisible());
        EXPECT_FALSE(g_pApp->IsEngineStable());
        checked_refusals = true;
        // The Interrupt button, and Yes.
        interrupt = true;
        errors.clear();
        ById<QPushButton>(s, 153)->click();
      });
    });
  });
  // Should the run not stop, the test ends it.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the interrupt did not stop the run";
    s->SetInterruptRequested(true);
  });
  guard.start(30000);
  QElapsedTimer t;
  t.start();
  d->RunCommand(0);
  guard.stop();
  Clock::source() = real_clock;
  EXPECT_TRUE(checked_running && checked_throttle && checked_refusals);
  EXPECT_EQ(questions.size(), 2);
  EXPECT_TRUE(errors.contains(73)) << "the engine's message for a user interrupt";
  EXPECT_FALSE(g_pApp->RunActive());
  EXPECT_TRUE(g_pApp->IsEngineStable());
  EXPECT_FALSE(ById<QPushButton>(s, 153)->isEnabled());
  s->SetInterruptRequested(false);
  if (CTextDoc* report = g_pApp->MainFrame()->FindActiveChildDocument(); report != d) CloseDoc(report, false);
  CloseDoc(d, false);
}

// A branch-and-bound solve far longer than the test: the status window
// shows the solver's figures as it works, and the Interrupt button stops it.
TEST(Runs, TheInterruptButtonStopsABranchAndBoundSolve) {
  const char* knapsack =
      "MODEL:\n"
      "! A multidimensional knapsack;\n"
      "SETS:\n"
      " ITEM /1..100/: VALUE, TAKE;\n"
      " RES /1..15/: CAP;\n"
      " USE(RES, ITEM): W;\n"
      "ENDSETS\n"
      "CALC:\n"
      " @FOR(USE(R, I): W(R, I) = 10 + @MOD(R * 17 + I * 29 + R * I * 7, 61));\n"
      " @FOR(ITEM(I): VALUE(I) = 20 + @MOD(I * 37 + 11, 73) + @SUM(RES(R): W(R, I)) / 4);\n"
      " @FOR(RES(R): CAP(R) = @FLOOR(@SUM(ITEM(I): W(R, I)) / 3));\n"
      "ENDCALC\n"
      "MAX = @SUM(ITEM(I): VALUE(I) * TAKE(I));\n"
      "@FOR(RES(R): @SUM(ITEM(I): W(R, I) * TAKE(I)) <= CAP(R));\n"
      "@FOR(ITEM(I): @BIN(TAKE(I)));\n"
      "END\n";
  CTextDoc* d = NewModel(knapsack, QStringLiteral("KNAPSACK"));
  CStatDlg* s = g_pApp->StatusDialog();
  auto text = [s](int id) { return ById<QLabel>(s, id) != nullptr ? ById<QLabel>(s, id)->text() : QString(); };
  QList<int> errors;
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) box->button(QMessageBox::Yes)->click();
    else if (const int code = error_code(m)) errors << code, Click(m, 1);
  });
  QElapsedTimer since_click;
  bool clicked = false;
  QTimer::singleShot(4000, [&] {
    EXPECT_TRUE(g_pApp->RunActive());
    EXPECT_EQ(text(129), QStringLiteral("100"));  // variables
    EXPECT_EQ(text(133), QStringLiteral("100"));  // integers
    EXPECT_EQ(text(136), QStringLiteral("16"));   // constraints
    EXPECT_EQ(text(186), QStringLiteral("B-and-B"));
    EXPECT_GT(text(140).toInt(), 0);                // iterations
    EXPECT_NE(text(143), QStringLiteral(". . ."));  // best objective
    Shot(s, QStringLiteral("desktop-status"));
    since_click.start();
    clicked = true;
    ById<QPushButton>(s, 153)->click();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the interrupt did not stop the solve";
    s->SetInterruptRequested(true);
  });
  guard.start(60000);
  d->RunCommand(0);
  guard.stop();
  ASSERT_TRUE(clicked) << "the solve ended before the test could interrupt it";
  EXPECT_LT(since_click.elapsed(), 10000);
  EXPECT_TRUE(errors.contains(73)) << "the engine's message for a user interrupt";
  CTextDoc* report = g_pApp->MainFrame()->FindActiveChildDocument();
  ASSERT_NE(report, d);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind(), DocKind::SolutionReport);
  // The best solution found so far is reported, with the bound reached.
  const std::string reported = report->GetText();
  EXPECT_EQ(reported.rfind("  Feasible solution found.", 0), 0u) << reported.substr(0, 400);
  EXPECT_NE(reported.find("Objective bound:"), std::string::npos);
  s->SetInterruptRequested(false);
  CloseDoc(report, false);
  CloseDoc(d, false);
}

TEST(Automation, RunScriptReadsAndWritesTheCallersArraysThroughPointers) {
  const std::string script = kPointerScript;
  // The offsets' lower bound 1 makes pointer 1 the first offset.
  double values[7] = {1, 2, 3, 0, 0, 0, -7};
  std::int32_t offsets[2] = {0, 3};
  EXPECT_EQ(g_pApp->RunAutomationScript(ScriptArg::Text(script), ScriptArg(), ScriptArg::Integer(2),
                                        ScriptArg::Reals(values, 6), ScriptArg::Ints(offsets, 2, 1)),
            0);
  EXPECT_EQ((std::vector<double>(values, values + 7)), (std::vector<double>{1, 2, 3, 1, 2, 3, -7}));
  EXPECT_TRUE(g_pApp->IsEngineStable());
  EXPECT_FALSE(g_pApp->ScriptPending());

  // A pointer with room for fewer values than the model writes: nothing is
  // written outside the caller's array.
  {
    ModalAnswerer answer_errors([](QWidget* m) { Click(m, 1); });
    double short_values[5] = {1, 2, 3, 0, -9};  // the caller's array is the first four
    std::int32_t near_end[2] = {0, 3};
    EXPECT_EQ(g_pApp->RunAutomationScript(ScriptArg::Text(script), ScriptArg(), ScriptArg::Integer(2),
                                          ScriptArg::Reals(short_values, 4), ScriptArg::Ints(near_end, 2, 1)),
              0);
    EXPECT_EQ(short_values[3], 0.0);
    EXPECT_EQ(short_values[4], -9.0);
  }

  // The statuses of the arguments it refuses, and of a busy engine.
  double v[2] = {0, 0};
  std::int32_t o[2] = {0, 1};
  ScriptArg not_ints = ScriptArg::Reals(v, 2);
  struct Case {
    const char* what;
    ScriptArg script, count, values, offsets;
    int status;
  };
  const Case cases[] = {
      {"empty script", ScriptArg::Text(""), ScriptArg::Integer(0), {}, {}, 4},
      {"no script", ScriptArg::Integer(5), ScriptArg::Integer(0), {}, {}, 4},
      {"negative count", ScriptArg::Text("STATS\n"), ScriptArg::Integer(-1), {}, {}, 1},
      {"count not a number", ScriptArg::Text("STATS\n"), ScriptArg::Text("many"), {}, {}, 12},
      {"values not doubles", ScriptArg::Text("STATS\n"), ScriptArg::Integer(1), ScriptArg::Ints(o, 2),
       ScriptArg::Ints(o, 2), 5},
      {"offsets not integers", ScriptArg::Text("STATS\n"), ScriptArg::Integer(1), ScriptArg::Reals(v, 2), not_ints, 6},
      {"too few offsets", ScriptArg::Text("STATS\n"), ScriptArg::Integer(3), ScriptArg::Reals(v, 2),
       ScriptArg::Ints(o, 2), 7},
      {"count 0 needs no arrays", ScriptArg::Text("STATS\n"), ScriptArg::Integer(0), {}, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g_pApp->RunAutomationScript(c.script, ScriptArg(), c.count, c.values, c.offsets), c.status) << c.what;
  g_pApp->SetEngineStable(false);
  EXPECT_EQ(run_script("STATS\n"), 11);
  EXPECT_FALSE(g_pApp->IsEngineStable());
  g_pApp->SetEngineStable(true);
  EXPECT_TRUE(g_pApp->IsEngineStable());
}

// The engine's questions reach the user in the services' dialogs: a value
// given as "?", the PAUSE command and @PAUSE; a password typed by the user
// is asked for masked; in the log a password answer and the argument of a
// password command read "********".
TEST(Prompts, TheServicesDialogsAnswerTheEngineAndPasswordsStayOutOfTheLog) {
  QTemporaryDir dir;
  const QString out = dir.path() + QStringLiteral("/out.txt");
  QStringList asked;
  {
    ModalAnswerer answerer([&](QWidget* m) {
      const int id = m->property(kCtrlId).toInt();
      asked << QString::number(id) + QLatin1Char(' ') + m->windowTitle();
      if (id == dlg::RuntimeData) {
        asked << ById<QLabel>(m, 1125)->text();
        ById<QLineEdit>(m, 1068)->setText(QStringLiteral("7"));
        Click(m, 1);
      } else if (id == dlg::Pause) {
        asked << ById<QLabel>(m, 1063)->text();
        Click(m, 1);
      } else {
        Click(m, 1);
      }
    });
    const std::string model =
        "MODEL:\n"
        "DATA:\n"
        " P = ?;\n"
        "ENDDATA\n"
        "CALC:\n"
        " @PAUSE( 'Halfway there');\n"
        "ENDCALC\n"
        "MAX = P * X;\n"
        "X <= 3;\n"
        "END\n"
        "GO\n"
        "PAUSE Now the end\n";
    EXPECT_EQ(run_script(model, out.toStdString()), 0);
    // The calculation runs before the generator asks for the value.
    const QStringList expected = {QStringLiteral("1539 Tarvo Pause"),         QStringLiteral("Halfway there"),
                                  QStringLiteral("1541 Tarvo Runtime Input"), QStringLiteral("P"),
                                  QStringLiteral("1539 Tarvo Pause"),         QStringLiteral("Now the end")};
    EXPECT_EQ(asked, expected);
    const std::string output = read_file(out);
    EXPECT_NE(output.find("Objective value:                              21.00000"), std::string::npos) << output;
  }

  // Passwords in the log.
  const QString log = dir.path() + QStringLiteral("/session.log");
  ASSERT_TRUE(g_pApp->OpenLogFile(log.toStdString()));
  EXPECT_EQ(run_script("DBUID someone\nDBPWD\nhunter2\nDBPWD swordfish\n"), 0);
  ModalAnswerer type_password([&](QWidget* m) {
    auto* edit = ById<QLineEdit>(m, 1073);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText(QStringLiteral("opensesame"));
    Click(m, 1);
  });
  char line[256] = {};
  std::int32_t length = 0;
  g_pApp->ReadSecretLine(line, sizeof line, length);
  EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), "opensesame");
  g_pApp->CloseLogFile();
  // Every command line as it stands with one line end, the answers to the
  // password prompts and the password command's argument masked.
  EXPECT_EQ(read_file(log), "DBUID someone\nDBPWD\n********\nDBPWD ********\n********\n");
  const std::string logged = read_file(log);
  for (const char* secret : {"hunter2", "swordfish", "opensesame"})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
  EXPECT_EQ(logged.find('\0'), std::string::npos);
}

// The program as a user sees it, as the screenshots of the build tree
// (desktop-main.png, desktop-report.png): a model window with its colours
// and the parenthesis pair at the caret, its solution report beside it and
// the command window below with the output of a command.
TEST(Screens, AModelItsReportAndTheCommandWindow) {
  const char* transport =
      "MODEL:\n"
      "! A transport plan: ship from the plants to the\n"
      "  customers at the least cost;\n"
      "SETS:\n"
      " PLANT /SEATTLE, DENVER, AUSTIN/: CAPACITY;\n"
      " CUSTOMER /C1..C4/: DEMAND;\n"
      " ROUTE( PLANT, CUSTOMER): COST, SHIP;\n"
      "ENDSETS\n"
      "DATA:\n"
      " CAPACITY = 350 600 400;\n"
      " DEMAND = 250 300 275 325;\n"
      " COST = 2.5 1.7 1.8 2.2\n"
      "        2.5 1.8 1.4 2.1\n"
      "        1.9 2.4 1.6 1.5;\n"
      "ENDDATA\n"
      "\n"
      "! The total cost of shipping;\n"
      "MIN = @SUM( ROUTE( I, J): COST( I, J) * SHIP( I, J));\n"
      "\n"
      "! No plant ships more than it makes;\n"
      "@FOR( PLANT( I):\n"
      "  [SUPPLY] @SUM( CUSTOMER( J): SHIP( I, J)) <= CAPACITY( I)\n"
      ");\n"
      "\n"
      "! Every customer gets what it asks for;\n"
      "@FOR( CUSTOMER( J):\n"
      "  [ASK] @SUM( PLANT( I): SHIP( I, J)) >= DEMAND( J)\n"
      ");\n"
      "END\n";
  CMainFrame* frame = g_pApp->MainFrame();
  // Only the windows of this picture.
  for (QMdiSubWindow* w : frame->MdiArea()->subWindowList()) {
    if (auto* f = dynamic_cast<CChildFrame*>(w); f != nullptr && f->View() != nullptr) f->View()->SetModified(false);
    w->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CTextDoc* d = NewModel(transport, QStringLiteral("TRANSPORT"));
  d->RunCommand(0);
  g_pApp->StatusDialog()->hide();
  CTextDoc* report = frame->FindActiveChildDocument();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->Kind(), DocKind::SolutionReport);
  ASSERT_TRUE(g_pApp->OpenCommandWindow(true));
  CTextView* command = g_pApp->FindCommandWindow()->GetEditView();
  command->SetViewText(QString());
  EXPECT_EQ(run_script(std::string(transport) + "STATS\n"), 0);
  g_pApp->StatusDialog()->hide();
  const QRect area = frame->MdiArea()->viewport()->rect();
  const int top = area.height() * 62 / 100;
  d->Frame()->setGeometry(0, 0, area.width() * 52 / 100, top);
  report->Frame()->setGeometry(area.width() * 52 / 100, 0, area.width() - area.width() * 52 / 100, top);
  g_pApp->FindCommandWindow()->Frame()->setGeometry(0, top, area.width(), area.height() - top);
  // The caret behind the closing parenthesis of the objective's @SUM.
  CTextView* v = d->GetEditView();
  v->ColorPendingRange();
  QTextCursor c(v->document());
  c.setPosition(static_cast<int>(v->Text().indexOf(QStringLiteral("SHIP( I, J));"))) + 12);
  v->setTextCursor(c);
  frame->MdiArea()->setActiveSubWindow(d->Frame());
  v->setFocus();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(v->PairHighlighted());
  EXPECT_EQ(v->ColorAt(static_cast<int>(v->Text().indexOf(QStringLiteral("@SUM")))), QColor(0, 0, 255));
  EXPECT_TRUE(report->GetText().find("Global optimal solution found.") != std::string::npos);
  EXPECT_TRUE(command->Text().contains(QStringLiteral("Rows=")));
  frame->UpdateCommandUI();
  Shot(frame, QStringLiteral("desktop-main"));
  Shot(report->Frame(), QStringLiteral("desktop-report"));
}

// Close All Except This closes every other window (a modified one asks
// first) and keeps the one it was chosen in.
TEST(Windows, CloseAllExceptThisKeepsTheActiveWindow) {
  CTextDoc* keep = NewModel("MODEL:\nEND\n", QStringLiteral("KEEP"));
  CTextDoc* other = NewModel("MODEL:\nMAX = X;\nEND\n", QStringLiteral("OTHER"));
  other->GetEditView()->SetModified(true);
  int asked = 0;
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
      ++asked;
      box->button(QMessageBox::No)->click();
    }
  });
  CMainFrame* frame = g_pApp->MainFrame();
  frame->MdiArea()->setActiveSubWindow(keep->Frame());
  frame->RouteCommand(cmd::CloseAllExceptThis);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(frame->CountChildWindows(), 1);
  EXPECT_EQ(frame->FindActiveChildDocument(), keep);
  CloseDoc(keep, false);
}
