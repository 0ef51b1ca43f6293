// Model documents: kinds and filters, the plain-text and native formats,
// the run commands and the hand-over of the model text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/clock.h"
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

void close_window(CTextDoc* d) {
  d->GetEditView()->SetModified(false);
  d->Frame()->close();
}
}  // namespace

TEST(DocKinds, PathsAndFilters) {
  struct Case {
    const char* path;
    int kind;
  };
  const Case cases[] = {{"a.TV4", 1}, {"a.tv4", 1},  {"m/b.tvk", 11}, {"c.tvr", 0},
                        {"d.trp", 2}, {"e.qtx", 16}, {"f", 0}};
  for (const Case& c : cases) EXPECT_EQ(GetDocKindFromPath(QString::fromLatin1(c.path)), c.kind) << c.path;
  EXPECT_EQ(BuildSaveFilter(1),
            QStringLiteral("Tarvo Models (*.tv4)|*.tv4|Tarvo Text Models (*.tvk)|*.tvk|All Files (*.*)|*.*||"));
  EXPECT_EQ(BuildSaveFilter(11),
            QStringLiteral("Tarvo Text Models (*.tvk)|*.tvk|Tarvo Models (*.tv4)|*.tv4|All Files (*.*)|*.*||"));
  EXPECT_TRUE(BuildSaveFilter(14).startsWith(QStringLiteral("Tarvo Models (*.tv4)")));
  EXPECT_TRUE(BuildSaveFilter(0).startsWith(QStringLiteral("Pelka Models (*.qtx)")));
}

// New windows open at a size to work in (three quarters of the client area),
// not at the few lines an empty editor asks for, cascaded and within the area.
TEST(TextDoc, NewWindowsOpenAtThreeQuartersOfTheClientAreaCascaded) {
  CTextDoc* first = new_model(kModel);
  CTextDoc* second = new_model(kModel);
  const QRect area = g_pApp->MainFrame()->MdiArea()->viewport()->rect();
  for (CTextDoc* d : {first, second}) {
    const QRect r = d->Frame()->geometry();
    EXPECT_GE(r.width(), area.width() * 3 / 4 - 1) << r.width() << " of " << area.width();
    EXPECT_GE(r.height(), area.height() * 3 / 4 - 1) << r.height() << " of " << area.height();
    EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  }
  EXPECT_NE(second->Frame()->pos(), first->Frame()->pos());
  close_window(second);
  close_window(first);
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
  d->LoadNative(
      QByteArray("\xEC\x8B\x01\x00"
                 "abcdefghij",
                 14));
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
  auto color = [&](const char* what, int extra = 0) {
    return v->ColorAt(static_cast<int>(t.indexOf(QLatin1String(what))) + extra);
  };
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

// Started as "TARVO64_15 -o opened.tvk": the window holds the file's text,
// unmodified, and is coloured once the colouring delay has passed since the
// last key.
TEST(TextDoc, TheModelNamedWithDashOIsOpenAndColouredAfterTheDelay) {
  CTextDoc* d = nullptr;
  for (CTextDoc* doc : g_pApp->documents())
    if (doc->PathName() == OpenedModelPath()) d = doc;
  ASSERT_NE(d, nullptr);
  CTextView* v = d->GetEditView();
  EXPECT_EQ(d->Kind(), DocKind::TextModel);
  EXPECT_EQ(d->Title(), QStringLiteral("Tarvo Model (Text Only) - opened"));
  EXPECT_EQ(d->GetText(), kOpenedModel);
  EXPECT_FALSE(v->IsModified());
  QDateTime now = QDateTime::currentDateTime();
  const auto real_clock = Clock::source();
  Clock::source() = [&] { return now; };
  const int delay = g_pApp->LinkGet(62);
  g_pApp->LinkSet(62, 3);
  v->RemoveColoring();
  v->RecolorAll();
  g_pApp->SetLastKeyTime(Clock::seconds());
  now = now.addSecs(2);
  g_pApp->ColorPendingViews();
  EXPECT_TRUE(v->ColoringPending());
  EXPECT_EQ(v->ColorAt(0), QColor(Qt::black));
  now = now.addSecs(1);
  g_pApp->ColorPendingViews();
  EXPECT_FALSE(v->ColoringPending());
  EXPECT_EQ(v->ColorAt(0), QColor(0, 0, 255));   // MODEL
  EXPECT_EQ(v->ColorAt(10), QColor(0, 175, 0));  // the comment
  EXPECT_FALSE(v->IsModified());
  g_pApp->LinkSet(62, delay);
  Clock::source() = real_clock;
}

// A .tvk chosen in File Open opens, is coloured, and saves back byte for
// byte: CR LF line ends and one NUL.
TEST(TextDoc, ATextModelOpensFromTheMenuAndSavesBackAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/menu.tvk");
  const QByteArray bytes("MODEL:\r\n! From the menu;\r\nMIN = @SUM( S: X);\r\nEND\r\n\0", 52);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString title;
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* dialog = qobject_cast<QFileDialog*>(m)) {
      title = dialog->windowTitle();
      // Chosen as typed, without waiting for the dialog to read the folder.
      // selectFile leaves the name field alone once that field has the
      // focus (which the window manager gives it when it will), so the
      // path goes into the field itself.
      dialog->selectFile(path);
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
      QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
    }
  });
  g_pApp->MainFrame()->RouteCommand(cmd::FileOpen);
  EXPECT_EQ(title, QStringLiteral("File Open..."));
  CTextDoc* d = g_pApp->MainFrame()->FindActiveChildDocument();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->PathName(), path);
  CTextView* v = d->GetEditView();
  v->ColorPendingRange();
  const QString t = v->Text();
  EXPECT_EQ(v->ColorAt(static_cast<int>(t.indexOf(QStringLiteral("@SUM")))), QColor(0, 0, 255));
  EXPECT_EQ(v->ColorAt(static_cast<int>(t.indexOf(QStringLiteral("From")))), QColor(0, 175, 0));
  ASSERT_TRUE(d->OnSaveDocument(path));
  EXPECT_EQ(read_file(path), bytes);
  close_window(d);
}

// As a file is read, every kind but the native model gets its line ends
// repaired: CR CR LF, CR LF and a lone LF are one line end. A native model
// read as text keeps CR CR LF as two. Either way the window is unmodified.
TEST(TextDoc, LineEndsAreRepairedAsAFileIsRead) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* text;  // as saved as plain text
  };
  const Case cases[] = {
      {"a.tvk", QByteArray("line one\r\r\nline two\nline three\r\n"), "line one\r\nline two\r\nline three\r\n"},
      {"a.tvd", QByteArray("first\nsecond\nthird"), "first\r\nsecond\r\nthird"},
      {"a.tv4", QByteArray("line one\r\r\nline two\nline three\r\n"), "line one\r\n\r\nline two\r\nline three\r\n"},
  };
  for (const Case& c : cases) {
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    CTextDoc* d = g_pApp->OpenDocumentFile(path);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_EQ(d->GetText(), c.text) << c.name;
    EXPECT_FALSE(d->GetEditView()->IsModified()) << c.name;
    close_window(d);
  }
  EXPECT_EQ(CTextDoc::NormalizeLineEnds(QByteArray("a\rb\r\r\nc\nd")), QByteArray("a\rb\r\nc\r\nd"));
}

// Backspace and Delete extend one record while they go on at the same
// place; Cut and Paste make their own; an edit of 1000 characters or more
// is not recorded.
TEST(Undo, BackspaceDeleteCutAndPasteFollowTheirOwnRules) {
  CTextDoc* d = new_model("");
  CTextView* v = d->GetEditView();
  v->setFocus();
  QTest::keyClicks(v, QStringLiteral("hello world"));
  for (int i = 0; i < 5; ++i) QTest::keyClick(v, Qt::Key_Backspace);
  EXPECT_EQ(v->Text(), QStringLiteral("hello "));
  EXPECT_EQ(v->UndoDepth(), 2);
  v->Undo();
  EXPECT_EQ(v->Text(), QStringLiteral("hello world"));
  QTest::keyClick(v, Qt::Key_Home);
  for (int i = 0; i < 6; ++i) QTest::keyClick(v, Qt::Key_Delete);
  EXPECT_EQ(v->Text(), QStringLiteral("world"));
  v->Undo();
  EXPECT_EQ(v->Text(), QStringLiteral("hello world"));
  v->Redo();
  EXPECT_EQ(v->Text(), QStringLiteral("world"));
  // Cut, then Paste it back at the end.
  QTextCursor c(v->document());
  c.setPosition(0);
  c.setPosition(3, QTextCursor::KeepAnchor);
  v->setTextCursor(c);
  const int before = v->UndoDepth();
  v->Cut();
  EXPECT_EQ(v->Text(), QStringLiteral("ld"));
  c = v->textCursor();
  c.movePosition(QTextCursor::End);
  v->setTextCursor(c);
  v->Paste();
  EXPECT_EQ(v->Text(), QStringLiteral("ldwor"));
  EXPECT_EQ(std::min(before + 2, CTextView::kUndoDepth), v->UndoDepth());
  v->Undo();
  v->Undo();
  EXPECT_EQ(v->Text(), QStringLiteral("world"));
  // A paste of 1000 characters cannot be undone (nor what came before it:
  // the editor's own change empties the stacks).
  QGuiApplication::clipboard()->setText(QString(1000, QLatin1Char('z')));
  v->Paste();
  EXPECT_EQ(v->TextLength(), 1005);
  EXPECT_FALSE(v->CanUndo());
  close_window(d);
}

TEST(Printing, ATextWindowPrintsToPdfPageByPage) {
  QTemporaryDir dir;
  QByteArray text = "MODEL:\n";
  for (int i = 0; i < 150; ++i) text += "X" + QByteArray::number(i) + " <= " + QByteArray::number(i) + ";\n";
  text += "END\n";
  CTextDoc* d = new_model(text.constData());
  CTextView* v = d->GetEditView();
  v->RecolorAll();
  v->ColorPendingRange();
  auto pages = [&](const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    CTextView::SetPrintMargins(printer);
    v->PrintTo(printer);
    const QByteArray bytes = read_file(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF")) << pdf.toStdString();
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>>") +
                            bytes.count("/Type /Page /"));
  };
  const int long_pages = pages(dir.path() + QStringLiteral("/long.pdf"));
  EXPECT_GE(long_pages, 3);
  v->SetViewText(QStringLiteral("MODEL:\nEND\n"));
  EXPECT_EQ(pages(dir.path() + QStringLiteral("/short.pdf")), 1);
  // The Print command asks through the print dialog; Cancel prints nothing.
  bool asked = false;
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* p = qobject_cast<QPrintDialog*>(m)) {
      asked = true;
      p->reject();
    }
  });
  g_pApp->MainFrame()->MdiArea()->setActiveSubWindow(d->Frame());
  g_pApp->MainFrame()->RouteCommand(cmd::FilePrint);
  EXPECT_TRUE(asked);
  close_window(d);
}

// A model longer than the colouring limit asks, as it opens, whether to ask
// again; after No it does not ask for the rest of the run.
TEST(Coloring, ALongModelAsksTheLargeFileQuestionUntilToldNo) {
  QTemporaryDir dir;
  const int limit = g_pApp->LinkGet(60);
  g_pApp->LinkSet(60, 5);
  QStringList asked;
  ModalAnswerer answerer([&](QWidget* m) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
      asked << box->text().section(QLatin1Char('\n'), 0, 0);
      box->button(QMessageBox::No)->click();
    }
  });
  for (int i = 0; i < 2; ++i) {
    const QString path = dir.path() + QStringLiteral("/long%1.tvk").arg(i);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int k = 0; k < 20; ++k) f.write("X" + QByteArray::number(k) + " <= 1;\r\n");
    f.close();
    CTextDoc* d = g_pApp->OpenDocumentFile(path);
    ASSERT_NE(d, nullptr);
    d->GetEditView()->ColorPendingRange();
    EXPECT_EQ(d->GetEditView()->ColorAt(0), QColor(Qt::black));
    close_window(d);
  }
  EXPECT_EQ(asked, QStringList{QStringLiteral("The file you are opening is too large for syntax coloring.")});
  g_pApp->LargeFileQuestion() = true;
  g_pApp->LinkSet(60, limit);
}
