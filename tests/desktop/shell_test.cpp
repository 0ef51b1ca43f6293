// The shell: keywords, the status window's figures, the clock pane, the
// output buffer, the command window and the start-up refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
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
  struct Case { const char* word; bool keyword; const char* after; };
  const Case cases[] = {{"@sum", true, "@SUM"}, {"@Sum", true, "@SUM"}, {"SUM", false, "SUM"}, {"min", true, "MIN"},
                        {"MAX", true, "MAX"}, {"@SPCORRSPEARMAN", true, "@SPCORRSPEARMAN"},
                        {"@SPCORRSPEARMANX", false, "@SPCORRSPEARMANX"}, {"", false, ""}, {"enddata", true, "ENDDATA"}};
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
