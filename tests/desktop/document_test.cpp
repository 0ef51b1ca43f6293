// Model documents: kinds and filters, the plain-text and native formats,
// the run commands and the hand-over of the model text.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/engine_calls.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "shell/text_view.h"

using namespace desk;
using namespace desktest;

namespace {
const char* kModel =
    "MODEL:\n! A small plan;\nMAX = 20*X + 30*Y;\nX + 2*Y <= 120;\nX + Y <= 90;\n@BND( 0, X, 80);\nEND\n";

CTextDoc* new_model(const char* text) {
  CTextDoc* d = g_pApp->OpenNewWindow(DocKind::TextModel);
  d->GetEditView()->SetViewText(QString::fromLatin1(text));
  return d;
}

QByteArray read_file(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
}  // namespace

TEST(DocKinds, PathsAndFilters) {
  struct Case { const char* path; int kind; };
  const Case cases[] = {{"a.TV4", 1}, {"a.tv4", 1}, {"m/b.tvk", 11}, {"c.tvr", 0}, {"d.trp", 2}, {"e.qtx", 16}, {"f", 0}};
  for (const Case& c : cases) EXPECT_EQ(GetDocKindFromPath(QString::fromLatin1(c.path)), c.kind) << c.path;
  EXPECT_EQ(BuildSaveFilter(1), QStringLiteral("Tarvo Models (*.tv4)|*.tv4|Tarvo Text Models (*.tvk)|*.tvk|All Files (*.*)|*.*||"));
  EXPECT_EQ(BuildSaveFilter(11), QStringLiteral("Tarvo Text Models (*.tvk)|*.tvk|Tarvo Models (*.tv4)|*.tv4|All Files (*.*)|*.*||"));
  EXPECT_TRUE(BuildSaveFilter(14).startsWith(QStringLiteral("Tarvo Models (*.tv4)")));
  EXPECT_TRUE(BuildSaveFilter(0).startsWith(QStringLiteral("Pelka Models (*.qtx)")));
}

TEST(TextDoc, LineNumbersAreStrippedAsTheyLoad) {
  EXPECT_EQ(CTextDoc::StripLineNumbers("  12 ]x\n"), QByteArray("x\n"));
  EXPECT_EQ(CTextDoc::StripLineNumbers("12]\n"), QByteArray("\n"));
  EXPECT_EQ(CTextDoc::StripLineNumbers("12 a\n"), QByteArray("12 a\n"));
}

TEST(TextDoc, PlainSaveWritesCrLfAndOneNulAndReopens) {
  QTemporaryDir dir;
  CTextDoc* d = new_model("MODEL:\nMAX = X;\nEND");
  const QString path = dir.path() + QStringLiteral("/plan.tvk");
  ASSERT_TRUE(d->OnSaveDocument(path));
  EXPECT_EQ(read_file(path), QByteArray("MODEL:\r\nMAX = X;\r\nEND\0", 22));
  EXPECT_EQ(d->SavedLength(), 22);
  d->Frame()->close();
  CTextDoc* again = g_pApp->OpenDocumentFile(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Kind(), DocKind::TextModel);
  EXPECT_EQ(again->GetText(), "MODEL:\r\nMAX = X;\r\nEND");
  EXPECT_EQ(again->Title(), QStringLiteral("Tarvo Model (Text Only) - plan"));
  again->Frame()->close();
}

TEST(TextDoc, NativeSaveStartsWithTheMarkerAndKeepsFonts) {
  QTemporaryDir dir;
  CTextDoc* d = new_model("MODEL:\nMAX = X;\nEND");
  d->SetKind(DocKind::TarvoModel);
  CTextView* v = d->GetEditView();
  QTextCursor c(v->document());
  c.setPosition(7);
  c.setPosition(10, QTextCursor::KeepAnchor);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontItalic(true);
  c.mergeCharFormat(bold);
  const QString path = dir.path() + QStringLiteral("/plan.tv4");
  ASSERT_TRUE(d->OnSaveDocument(path));
  const QByteArray bytes = read_file(path);
  EXPECT_EQ(bytes.left(4), QByteArray("\xEC\x8B\x01\x00", 4));
  EXPECT_TRUE(bytes.mid(4).startsWith("{\\rtf1"));
  d->Frame()->close();
  CTextDoc* again = g_pApp->OpenDocumentFile(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetText(), "MODEL:\r\nMAX = X;\r\nEND");
  QTextCursor r(again->GetEditView()->document());
  r.setPosition(8);
  EXPECT_TRUE(r.charFormat().font().bold());
  EXPECT_TRUE(r.charFormat().font().italic());
  r.setPosition(3);
  EXPECT_FALSE(r.charFormat().font().bold());
  again->Frame()->close();
}

TEST(TextDoc, AShortFileWithTheMarkerIsPlainText) {
  CTextDoc* d = new_model("");
  d->LoadNative(QByteArray("\xEC\x8B\x01\x00" "abcdefghij", 14));
  // Read as plain text, which ends at its first NUL.
  EXPECT_EQ(d->GetEditView()->TextLength(), 3);
  d->GetEditView()->SetModified(false);
  d->Frame()->close();
}

TEST(Coloring, KeywordsBlueCommentsGreenStringsPlain) {
  CTextDoc* d = new_model("MODEL:\n! note\nacross; @sum(S: x) + 'MAX' + sum;\nEND\n");
  CTextView* v = d->GetEditView();
  v->RecolorAll();
  v->ColorPendingRange();
  const QString t = v->Text();
  auto color = [&](const char* what, int extra = 0) { return v->ColorAt(static_cast<int>(t.indexOf(QLatin1String(what))) + extra); };
  EXPECT_EQ(color("MODEL"), QColor(0, 0, 255));
  EXPECT_EQ(color("! note"), QColor(0, 175, 0));
  EXPECT_EQ(color("across"), QColor(0, 175, 0));  // a comment runs to its ";" across lines
  EXPECT_EQ(color("@sum"), QColor(0, 0, 255));
  EXPECT_EQ(color("'MAX'", 1), QColor(Qt::black));
  EXPECT_EQ(color("sum;"), QColor(Qt::black));
  v->SetModified(false);
  d->Frame()->close();
}

TEST(Undo, TypingIsOneStepAndFiveStepsAreKept) {
  CTextDoc* d = new_model("");
  CTextView* v = d->GetEditView();
  v->setFocus();
  QTest::keyClicks(v, QStringLiteral("abc"));
  EXPECT_EQ(v->UndoDepth(), 1);
  v->Undo();
  EXPECT_EQ(v->Text(), QString());
  v->Redo();
  EXPECT_EQ(v->Text(), QStringLiteral("abc"));
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(v, Qt::Key_Left);
    QTest::keyClicks(v, QStringLiteral("x"));
  }
  EXPECT_EQ(v->UndoDepth(), CTextView::kUndoDepth);
  v->SetModified(false);
  d->Frame()->close();
}

TEST(Runs, SolveHandsOverOnceAndOpensTheSolutionReport) {
  CTextDoc* d = new_model(kModel);
  d->SetBaseTitle(QStringLiteral("PLAN"));
  d->UpdateTitle();
  Shot(g_pApp->MainFrame(), QStringLiteral("desktop-main"));
  d->RunCommand(0);
  CTextDoc* report = g_pApp->MainFrame()->FindActiveChildDocument();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind(), DocKind::SolutionReport);
  EXPECT_EQ(report->Title(), QStringLiteral("Solution Report - PLAN"));
  const std::string text = report->GetText();
  EXPECT_NE(text.find("Objective value:                              2100.000"), std::string::npos);
  EXPECT_NE(text.find("X        60.00000"), std::string::npos);
  Shot(report->Frame(), QStringLiteral("desktop-report"));
  Shot(g_pApp->StatusDialog(), QStringLiteral("desktop-status"));
  EXPECT_EQ(ById<QLabel>(g_pApp->StatusDialog(), 136)->text(), QStringLiteral("3"));
  EXPECT_FALSE(d->ChangedSinceHandOver());
  // Leaving the command window makes the next run hand the text over again.
  CTextDoc::MarkAllChanged();
  EXPECT_TRUE(d->ChangedSinceHandOver());
  report->Frame()->close();
  d->GetEditView()->SetModified(false);
  d->Frame()->close();
}

TEST(Runs, AnEmptyModelWindowRefusesWith1003) {
  CTextDoc* d = new_model("");
  QString code;
  AnswerNextModal([&](QWidget* m) {
    if (auto* l = ById<QLabel>(m, 1014)) code = l->text();
    m->close();
  });
  d->RunCommand(0);
  EXPECT_EQ(code, QStringLiteral("1003"));
  d->Frame()->close();
}
