// The shell: keywords, the status window's figures, the clock pane, the
// output buffer, the command window and the start-up refusals.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/clock.h"
#include "shell/command_line.h"
#include "shell/keyword_table.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "shell/text_view.h"

using namespace desk;
using namespace desktest;

TEST(Keywords, TableLookupUpperCasesAndKeepsItsWidth) {
  KeywordTable t;
  ASSERT_TRUE(t.Build());
  for (int i = 0; i + 1 < KeywordTable::kCount; ++i) ASSERT_LT(std::strcmp(t.Slot(i), t.Slot(i + 1)), 0) << i;
  struct Case {
    const char* word;
    bool keyword;
    const char* after;
  };
  const Case cases[] = {{"@sum", true, "@SUM"},
                        {"@Sum", true, "@SUM"},
                        {"SUM", false, "SUM"},
                        {"min", true, "MIN"},
                        {"MAX", true, "MAX"},
                        {"@SPCORRSPEARMAN", true, "@SPCORRSPEARMAN"},
                        {"@SPCORRSPEARMANX", false, "@SPCORRSPEARMANX"},
                        {"", false, ""},
                        {"enddata", true, "ENDDATA"}};
  for (const Case& c : cases) {
    std::string w = c.word;
    EXPECT_EQ(t.IsKeyword(w), c.keyword) << c.word;
    EXPECT_EQ(w, c.after);
  }
}

TEST(StatusWindow, FiguresAndTimesShowAsSpecified) {
  EXPECT_EQ(CStatDlg::FormatDouble(1e200), QStringLiteral(". . ."));
  EXPECT_EQ(CStatDlg::FormatDouble(-0.0), QStringLiteral("0"));
  EXPECT_EQ(CStatDlg::FormatDouble(2100), QStringLiteral("2100"));
  EXPECT_EQ(CStatDlg::FormatElapsed(5), QStringLiteral("00:00:05"));
  EXPECT_EQ(CStatDlg::FormatElapsed(100 * 3600 + 5), QStringLiteral("100:00:05"));
  for (int s : {12, 13, 14, -1}) EXPECT_EQ(CStatDlg::StateName(s), QStringLiteral("Unknown"));
  EXPECT_EQ(CStatDlg::StateName(8), QStringLiteral("Local Opt"));
}

TEST(StatusWindow, PositiveCodesWaitForTheIntervalNegativeOnesNot) {
  CStatDlg* s = g_pApp->StatusDialog();
  s->ClearFields(true);
  auto total = [&] { return ById<QLabel>(s, 136)->text(); };
  s->UpdateField(2, 10);
  s->UpdateField(2, 20);
  EXPECT_EQ(total(), QStringLiteral("10"));
  s->UpdateField(-2, 30);
  EXPECT_EQ(total(), QStringLiteral("30"));
  std::int32_t record[16] = {};
  double values[6] = {};
  record[12] = 1;
  s->SetInterruptRequested(true);
  s->UpdateProgress(record, values);
  EXPECT_EQ(record[5], 1);
  s->SetInterruptRequested(false);
  s->ClearFields(true);
}

TEST(MainFrame, ClockPaneAndLockedPane0) {
  EXPECT_EQ(CMainFrame::ClockText(0, 30), QStringLiteral(" 0:30 am"));
  EXPECT_EQ(CMainFrame::ClockText(13, 5), QStringLiteral(" 1:05 pm"));
  EXPECT_EQ(CMainFrame::ClockText(12, 45), QStringLiteral("12:45 pm"));
  CMainFrame* f = g_pApp->MainFrame();
  f->LockPane0(QStringLiteral("Saving document..."));
  f->StatBar()->SetPane0Prompt(QStringLiteral("a menu prompt"));
  EXPECT_EQ(f->StatBar()->Pane0(), QStringLiteral("Saving document..."));
  f->UnlockPane0(QString());
  // A second bar while one is shown is ignored; 100,000 gives scale 2.
  EXPECT_EQ(f->PostProgress(100000, QStringLiteral("first")), 1);
  EXPECT_EQ(f->PostProgress(10, QStringLiteral("second")), 0);
  EXPECT_EQ(f->Progress()->maximum(), 50000);
  f->UpdateProgress(2000);
  EXPECT_EQ(f->Progress()->value(), 0);
  f->UpdateProgress(2500);
  EXPECT_EQ(f->Progress()->value(), 1250);
  f->RemoveProgress();
  EXPECT_EQ(f->StatBar()->Pane0(), QString());
}

// Alt and a letter reach one entry of a menu at once: no two entries of a
// menu (its submenus among them) share the underlined letter.
TEST(MainFrame, EveryMenuGivesEachMnemonicToOneEntry) {
  std::vector<QMenu*> menus;
  for (QAction* a : g_pApp->MainFrame()->menuBar()->actions())
    if (a->menu() != nullptr) menus.push_back(a->menu());
  ASSERT_FALSE(menus.empty());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    std::map<QChar, QString> seen;
    for (QAction* a : menus[i]->actions()) {
      if (a->menu() != nullptr) menus.push_back(a->menu());
      const QString text = a->text();
      const auto amp = text.indexOf(QLatin1Char('&'));
      if (amp < 0 || amp + 1 >= text.size()) continue;
      const QChar key = text[amp + 1].toLower();
      const auto [it, fresh] = seen.emplace(key, text);
      EXPECT_TRUE(fresh) << menus[i]->title().toStdString() << ": " << it->second.toStdString() << " and "
                         << text.toStdString();
    }
  }
}

TEST(Output, BufferFlushesBeforeItWouldOverflowAndRecordingsNest) {
  CTARVOApp* a = g_pApp;
  ASSERT_TRUE(a->BeginRecording());
  const std::string hundred(100, 'a');
  a->AppendOutput(hundred.c_str(), false, false);
  a->AppendOutput(std::string(1496, 'b').c_str(), false, false);
  EXPECT_EQ(a->TopRecording()->size(), 0u);  // 100 + 1496 + 3 < 1600: still held
  a->AppendOutput(std::string(1497, 'c').c_str(), true, false);
  EXPECT_EQ(a->TopRecording()->size(), 1596u);
  // A text longer than the buffer goes through whole.
  a->AppendOutput(std::string(5000, 'd').c_str(), true, false);
  std::optional<std::string> text = a->EndRecording();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 1596u + 1497 + 2 + 5000 + 2);
  EXPECT_EQ(text->substr(text->size() - 2), "\r\n");
  EXPECT_FALSE(a->EndRecording());
}

TEST(CommandWindow, EnterHandsOverTheLineCutToTheCommandWidth) {
  ASSERT_TRUE(g_pApp->OpenCommandWindow(true));
  CTextView* v = g_pApp->FindCommandWindow()->GetEditView();
  v->SetViewText(g_pApp->Prompt());
  v->setFocus();
  QTextCursor c = v->textCursor();
  c.movePosition(QTextCursor::End);
  v->setTextCursor(c);
  QTest::keyClicks(v, QStringLiteral("STATS"));
  QTest::keyClick(v, Qt::Key_Return);
  ASSERT_TRUE(v->LineReady());
  char line[1000];
  std::int32_t n = 0;
  v->TakeCommandLine(line, sizeof line, n);
  EXPECT_EQ(std::string(line, static_cast<std::size_t>(n)), ": STATS");
  EXPECT_FALSE(v->LineReady());
  // A line longer than the engine's command width is cut to it.
  const int width = g_pApp->LinkGet(76);
  g_pApp->LinkSet(76, 6);
  QTest::keyClicks(v, QStringLiteral(": STATS ALL"));
  QTest::keyClick(v, Qt::Key_Return);
  v->TakeCommandLine(line, sizeof line, n);
  g_pApp->LinkSet(76, width);
  EXPECT_EQ(std::string(line, static_cast<std::size_t>(n)), ": STAT");
  v->SetModified(false);
}

TEST(Startup, AMissingEngineLibraryStopsWithItsPathAndNoWindow) {
  QTemporaryDir dir;
  QString shown;
  AnswerNextModal([&](QWidget* m) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) shown = box->text();
    m->close();
  });
  CTARVOApp probe(StartOptions{dir.path().toStdString()});
  EXPECT_FALSE(probe.InitInstance({QStringLiteral("TARVO64_15")}));
  EXPECT_EQ(shown, QStringLiteral("Unable to load: ") + dir.path() + QStringLiteral("/libtarvxl64_5.so"));
  EXPECT_EQ(probe.MainFrame(), nullptr);
}

TEST(Startup, CommandLineSwitches) {
  struct Case {
    QStringList args;
    const char* open;
    const char* log;
    const char* take;
    const char* file;
    bool automation;
  };
  const std::string long_name(300, 'm');
  const Case cases[] = {
      {{"-o/m/a.tv4"}, "/m/a.tv4", nullptr, nullptr, "", false},
      {{"-o", "/m/a.tv4"}, "/m/a.tv4", nullptr, nullptr, "", false},
      {{"/O", "/m/a.tv4", "-lrun.log", "-T", "go.tvf"}, "/m/a.tv4", "run.log", "go.tvf", "", false},
      {{"-o\"/m/b c.tvk\""}, "", nullptr, nullptr, "", false},
      {{"-o b c.tvk\"rest"}, "b c.tvk", nullptr, nullptr, "", false},
      {{"/tmp/model.tvk"}, nullptr, nullptr, nullptr, "/tmp/model.tvk", false},
      {{"/Automation"}, nullptr, nullptr, nullptr, "", true},
      {{"-Embedding"}, nullptr, nullptr, nullptr, "", true},
  };
  for (const Case& c : cases) {
    CommandLine line;
    QStringList args = c.args;
    args.prepend(QStringLiteral("TARVO64_15"));
    line.Parse(args);
    const std::string what = args.join(QLatin1Char(' ')).toStdString();
    auto same = [](const std::optional<std::string>& got, const char* want) {
      return want == nullptr ? !got.has_value() : got.has_value() && *got == want;
    };
    EXPECT_TRUE(same(line.open, c.open)) << what << " open " << line.open.value_or("(none)");
    EXPECT_TRUE(same(line.log, c.log)) << what;
    EXPECT_TRUE(same(line.take, c.take)) << what;
    EXPECT_EQ(line.file, c.file) << what;
    EXPECT_EQ(line.automation, c.automation) << what;
  }
  // A value keeps its first 255 characters.
  CommandLine line;
  line.Parse({QStringLiteral("TARVO64_15"), QStringLiteral("-t") + QString::fromStdString(long_name)});
  EXPECT_EQ(line.take, long_name.substr(0, 255));
}

// The solver's progress reaches the window no more often than its interval,
// unless the engine asks for it (record[1]) or the solve has finished
// (record[10] 3); the interrupt request goes back into record[5] always.
TEST(StatusWindow, ProgressWaitsForTheIntervalUnlessForced) {
  QDateTime now = QDateTime::currentDateTime();
  const auto real_clock = Clock::source();
  Clock::source() = [&] { return now; };
  CStatDlg* s = g_pApp->StatusDialog();
  s->ClearFields(true);
  auto iterations = [&] { return ById<QLabel>(s, 140)->text(); };
  std::int32_t record[16] = {};
  double values[6] = {};
  struct Step {
    int advance;  // seconds the clock moves first
    std::int32_t iterations, now, phase;
    const char* shown;
  };
  const Step steps[] = {
      {0, 10, 0, 2, "10"},  // the first update after a reset is not held back
      {1, 20, 0, 2, "10"},  // within the interval: held
      {0, 30, 1, 2, "30"},  // forced by the engine
      {0, 40, 0, 3, "40"},  // the solve has finished
      {1, 50, 0, 2, "40"},  // held again
      {2, 60, 0, 2, "60"},  // the interval has passed
  };
  for (const Step& step : steps) {
    now = now.addSecs(step.advance);
    record[3] = step.iterations;
    record[1] = step.now;
    record[10] = step.phase;
    s->UpdateProgress(record, values);
    EXPECT_EQ(iterations(), QString::fromLatin1(step.shown)) << step.iterations;
  }
  s->SetInterruptRequested(true);
  record[12] = 1;  // a finished solve's figures change nothing but the request
  record[3] = 70;
  s->UpdateProgress(record, values);
  EXPECT_EQ(record[5], 1);
  EXPECT_EQ(iterations(), QStringLiteral("60"));
  s->SetInterruptRequested(false);
  s->ClearFields(true);
  Clock::source() = real_clock;
}

TEST(Output, DirectTextComesFirstAndTheLogWithoutEchoKeepsTheWindowEmpty) {
  CTARVOApp* a = g_pApp;
  ASSERT_TRUE(a->OpenCommandWindow(false));
  CTextView* v = a->FindCommandWindow()->GetEditView();
  v->SetViewText(QString());
  a->AppendOutput("held", true, false);
  a->AppendOutput("direct", true, true);
  a->AppendOutput("later", true, false);
  a->FlushOutput();
  EXPECT_EQ(v->Text(), QStringLiteral("held\ndirect\nlater\n"));
  // The buffered text was flushed before the direct one went to the window.
  QTemporaryDir dir;
  const QString log = dir.path() + QStringLiteral("/out.log");
  ASSERT_TRUE(a->OpenLogFile(log.toStdString()));
  v->SetViewText(QString());
  a->AppendOutput("to the log", true, false);
  a->FlushOutput();
  a->AppendOutput("direct", true, true);
  a->CloseLogFile();
  EXPECT_EQ(v->Text(), QStringLiteral("direct\n"));
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("to the log\n"));
  v->SetViewText(QString());
}

// Once the window holds more than WNLINE lines it keeps its last WNTRIM:
// the window shows what appending and trimming each piece on its own would
// leave, however the pieces came (whole lines, parts of lines, many lines
// at once); a line longer than 400 characters stays whole.
TEST(CommandWindow, TrimmingKeepsTheLastLinesWhole) {
  CTARVOApp* a = g_pApp;
  const int lines = a->LinkGet(36), keep = a->LinkGet(37);
  a->LinkSet(36, 200);
  a->LinkSet(37, 100);
  ASSERT_TRUE(a->OpenCommandWindow(false));
  CTextView* v = a->FindCommandWindow()->GetEditView();
  v->SetViewText(QString());
  // The reference: the text after each piece, trimmed as it came.
  QString expected;
  auto append = [&](const std::string& piece) {
    v->AppendText(piece);
    expected += QString::fromLatin1(piece.c_str()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList rows = expected.split(QLatin1Char('\n'));
    if (rows.size() > 200) rows = rows.mid(rows.size() - 100);
    expected = rows.join(QLatin1Char('\n'));
  };
  const std::string wide(450, 'w');
  for (int i = 0; i < 700; ++i) {
    std::string piece = "line " + std::to_string(i);
    if (i % 7 == 0) piece += " " + wide;
    if (i % 5 != 0) piece += "\r\n";  // some pieces end mid-line
    if (i % 50 == 0)
      for (int k = 0; k < 120; ++k) piece += "bulk " + std::to_string(k) + "\r\n";
    append(piece);
    if (i % 97 == 0) QCoreApplication::processEvents();  // shown now and then, as the pump does
  }
  EXPECT_EQ(v->Text(), expected);
  EXPECT_LE(v->LineCount(), 200);
  EXPECT_TRUE(v->Text().contains(QString::fromStdString(wide)));
  a->LinkSet(36, lines);
  a->LinkSet(37, keep);
  v->SetViewText(QString());
}
