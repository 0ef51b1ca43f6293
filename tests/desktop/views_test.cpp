// The model views: the browser pane with its two trees, its popups and the
// list and grid reports they ask for; the grid's formats; the matrix
// picture with its colours, orders, messages, zoom, printing and copying.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBlock>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"
#include "views/browser.h"
#include "views/grid.h"
#include "views/picture.h"
#include "views/views.h"

using namespace desk;
using namespace desktest;

namespace {

const char* kPlan =
    "MODEL:\n"
    "SETS:\n"
    " PRODUCT /CHAIR TABLE DESK/: PROFIT, HOURS, MAKE;\n"
    "ENDSETS\n"
    "DATA:\n"
    " PROFIT = 30 50 60;\n"
    " HOURS = 2 4 5;\n"
    "ENDDATA\n"
    "MAX = @SUM(PRODUCT(P): PROFIT(P) * MAKE(P));\n"
    "[LABOR] @SUM(PRODUCT(P): HOURS(P) * MAKE(P)) <= 120;\n"
    "[WOOD] MAKE(1) - MAKE(3) >= -10;\n"
    "@FOR(PRODUCT(P): @BND(0, MAKE(P), 25));\n"
    "END\n";

// Two transport problems that share nothing: two blocks.
const char* kTwoTransports =
    "MODEL:\n"
    "SETS:\n"
    " SRC /S1..S4/: SUPPLY;\n"
    " DST /D1..D5/: DEMAND;\n"
    " LINK(SRC, DST): COST, SHIP, MOVE;\n"
    "ENDSETS\n"
    "DATA:\n"
    " SUPPLY = 30 40 20 25;\n"
    " DEMAND = 15 20 25 10 30;\n"
    " COST = 4 6 9 5 7  3 8 6 4 2  7 5 3 8 6  6 4 7 2 9;\n"
    "ENDDATA\n"
    "MIN = @SUM(LINK: COST * SHIP) + @SUM(LINK: COST * MOVE);\n"
    "@FOR(SRC(I): [SUP] @SUM(DST(J): SHIP(I, J)) <= SUPPLY(I));\n"
    "@FOR(DST(J): [DEM] @SUM(SRC(I): SHIP(I, J)) >= DEMAND(J));\n"
    "@FOR(SRC(I): [SUP2] @SUM(DST(J): MOVE(I, J)) <= SUPPLY(I));\n"
    "@FOR(DST(J): [DEM2] @SUM(SRC(I): -MOVE(I, J)) <= -DEMAND(J));\n"
    "END\n";

// Gives null when the pane is not a COutlineView.
COutlineView* browser_of(CTextDoc* d) { return qobject_cast<COutlineView*>(d->Frame()->BrowserPane()); }

// The tree as lines of indentation and text.
std::vector<std::string> tree_lines(COutlineView* v, const QModelIndex& parent = {}, int depth = 0) {
  // Walks depth first, so the children of an entry follow it directly. A set two levels down reads
  // "    PRODUCT [6]": two blanks per level, the text, then the image number.
  std::vector<std::string> out;
  OutlineModel* m = v->Model();
  for (int r = 0; r < m->rowCount(parent); ++r) {
    const QModelIndex i = m->index(r, 0, parent);
    out.push_back(std::string(static_cast<std::size_t>(2 * depth), ' ') +
                  m->data(i, Qt::DisplayRole).toString().toStdString() + " [" +
                  std::to_string(m->Image(m->EntryOf(i))) + "]");
    for (const std::string& s : tree_lines(v, i, depth + 1)) out.push_back(s);
  }
  return out;
}

// Shows the browser of a model window and gives it the focus (the quiet
// generation fills it).
COutlineView* open_browser(CTextDoc* d) {
  // The frame gets its size first, so that the pane opens in a window with room for it.
  d->Frame()->resize(900, 520);
  QApplication::processEvents();
  d->OnCommand(cmd::Browser);
  COutlineView* v = browser_of(d);
  g_pApp->MainFrame()->MdiArea()->setActiveSubWindow(d->Frame());
  // The focus event is sent by hand, because a test cannot count on the window system to deliver
  // one. sendEvent() returns after it is handled, so the event may live on the stack.
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(v, &focus);
  return v;
}

// Looks for an exact text depth first and makes the first match current. When nothing matches it
// returns false and leaves the selection as it was.
bool select_text(COutlineView* v, const std::string& text, const QModelIndex& parent = {}) {
  OutlineModel* m = v->Model();
  for (int r = 0; r < m->rowCount(parent); ++r) {
    const QModelIndex i = m->index(r, 0, parent);
    if (m->data(i, Qt::DisplayRole).toString().toStdString() == text) {
      v->setCurrentIndex(i);
      return true;
    }
    if (select_text(v, text, i)) return true;
  }
  return false;
}

}  // namespace

// Reads the tree twice, first as the object view and then as the outline, and follows an outline
// entry to its line in the editor.
TEST(Browser, TheObjectViewAndTheOutlineFromTheEngine) {
  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  COutlineView* v = open_browser(d);
  ASSERT_TRUE(d->Frame()->BrowserVisible());
  const std::vector<std::string> objects = tree_lines(v);
  const std::vector<std::string> expected = {
      "MODEL: [0]",     "  SETS: [1]",  "    PRODUCT [6]", "      PROFIT [7]", "      HOURS [7]",
      "      MAKE [7]", "  ROWS: [17]", "    LABOR [12]",  "    WOOD [12]",    "    <UNNAMED ROWS> [13]"};
  // Each line is looked up on its own, so other entries and another order do not fail the test.
  // The full tree is printed when one is missing.
  for (const std::string& e : expected)
    EXPECT_NE(std::find(objects.begin(), objects.end(), e), objects.end()) << e << "\n"
                                                                           << ::testing::PrintToString(objects);
  v->ExpandAll();
  Shot(d->Frame(), QStringLiteral("browser-object-view"));
  // The outline: entries of the model text with their lines; a double
  // click goes to the line, except the first one after the focus came.
  v->OnCommand(40080);
  // Read again because the command has switched the same pane from the object view to the outline.
  const std::vector<std::string> outline = tree_lines(v);
  ASSERT_FALSE(outline.empty());
  // rfind(text, 0) can match only at the start, so this is a prefix test that ignores the image
  // number at the end.
  EXPECT_EQ(outline.front().rfind("MODEL:", 0), 0u);
  // Accepts the row name with or without brackets; the second search runs only if the first finds
  // nothing.
  ASSERT_TRUE(select_text(v, "[LABOR]") || select_text(v, "LABOR"));
  const int entry = v->Model()->EntryOf(v->currentIndex());
  const int line = v->OutlineStore().Line(entry);
  EXPECT_EQ(line, 10);
  // Puts the browser in the state just after the focus arrived. The first double click only uses
  // up the mark, so the cursor stays away from the line and the mark returns to 0.
  g_focusArrival = 1;
  const QRect r = v->visualRect(v->currentIndex());
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_NE(d->GetEditView()->textCursor().blockNumber(), line - 1);
  EXPECT_EQ(g_focusArrival, 0);
  // Moves to the first entry and back, so that the second double click begins with a new
  // selection.
  v->setCurrentIndex(v->Model()->index(0, 0));
  select_text(v, "[LABOR]") || select_text(v, "LABOR");
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(v->currentIndex()).center());
  // Compares the start of the selection, which holds even if the jump selects text and leaves the
  // cursor at its other end.
  EXPECT_EQ(d->GetEditView()->textCursor().selectionStart(),
            d->GetEditView()->document()->findBlockByNumber(line - 1).position());
  v->ExpandAll();
  Shot(d->Frame(), QStringLiteral("browser-outline"));
  // Close Browser hides the pane; Browser shows it again.
  v->OnCommand(40088);
  EXPECT_FALSE(d->Frame()->BrowserVisible());
  CloseDoc(d);
}

// Checks the commands each kind of entry offers, then uses two of them: 40099 on a set for a list
// report and 40159 on an attribute for a grid.
TEST(Browser, PopupsByKindAndTheirReports) {
  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  COutlineView* v = open_browser(d);
  d->RunCommand(0);
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument());
  // Closing the run's report can leave another window active, so the model is made the active one
  // again before the browser commands.
  g_pApp->MainFrame()->MdiArea()->setActiveSubWindow(d->Frame());
  auto items = [&](int kind) {
    // PopupFor hands over a new menu, which the unique_ptr deletes after the ids are read.
    // Separators are skipped, as they stand for no command.
    std::unique_ptr<QMenu> m(v->PopupFor(kind));
    std::vector<int> ids;
    for (QAction* a : m->actions())
      if (!a->isSeparator()) ids.push_back(a->data().toInt());
    return ids;
  };
  // 6, 7 and 12 are the numbers the object view shows for a set, an attribute and a row. All four
  // menus end with 40174, 40176 and 40088, the last of which closes the browser; kind 3 has
  // nothing else.
  EXPECT_EQ(items(6), (std::vector<int>{40155, 40156, 40095, 40099, 40100, 40174, 40176, 40088}));
  EXPECT_EQ(items(7), (std::vector<int>{40157, 40159, 40142, 40112, 40113, 40179, 40174, 40176, 40088}));
  EXPECT_EQ(items(12), (std::vector<int>{40161, 40163, 40107, 40108, 40180, 40174, 40176, 40088}));
  EXPECT_EQ(items(3), (std::vector<int>{40174, 40176, 40088}));
  // A list report of a set opens a report window; the engine's settings are back.
  const std::int32_t linlen = g_pApp->LinkGet(16), stawin = g_pApp->LinkGet(35);
  ASSERT_TRUE(select_text(v, "PRODUCT"));
  // The command works on the current entry, so the selection has to be made first.
  v->OnCommand(40099);
  CTextDoc* report = g_pApp->MainFrame()->FindActiveChildDocument();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind(), DocKind::TarvoReport);
  EXPECT_NE(report->GetText().find("CHAIR"), std::string::npos) << report->GetText();
  // Settings 16 and 35 belong to the engine that all windows share, so a report that left them
  // changed would affect later output.
  EXPECT_EQ(g_pApp->LinkGet(16), linlen);
  EXPECT_EQ(g_pApp->LinkGet(35), stawin);
  CloseDoc(report);
  // A grid of an attribute's values.
  ASSERT_TRUE(select_text(v, "MAKE"));
  v->OnCommand(40159);
  const std::vector<CChildFrameGrid*> grids = FramesOf<CChildFrameGrid>();
  ASSERT_EQ(grids.size(), 1u);
  CRowListDoc* g = grids[0]->Document();
  EXPECT_EQ(grids[0]->windowTitle(), QStringLiteral("Grid Report - MAKE"));
  // Fatal, because the cells read below must exist. More rows or columns than these would be
  // accepted.
  ASSERT_GE(g->m_nRows, 3);
  ASSERT_GE(g->m_nColumns, 2);
  // Cells can carry padding, so the texts are compared without it.
  EXPECT_EQ(g->CellText(0, 0).trimmed(), QStringLiteral("MAKE( CHAIR)"));
  EXPECT_EQ(g->CellText(0, 1).trimmed(), QStringLiteral("25"));  // the solution's values
  grids[0]->resize(700, 300);
  Shot(grids[0], QStringLiteral("grid-report"));
  EXPECT_TRUE(g_pApp->IsEngineStable());
  CloseFrames<CChildFrameGrid>();
  // A kind without reports, or no selection: nothing.
  v->setCurrentIndex(QModelIndex());
  v->OnCommand(40155);
  EXPECT_TRUE(FramesOf<CChildFrameGrid>().empty());
  // The active document may be the model itself. It is then left out here, since the next line
  // closes it and it must not be closed twice.
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument() != d ? g_pApp->MainFrame()->FindActiveChildDocument()
                                                               : nullptr);
  CloseDoc(d);
}

// Tests number formatting, shortening and the loading of a table without a model or a window.
TEST(Grid, CellsAsTheGridFormatsThem) {
  // A negative zero is shown without its sign, both plain and padded.
  EXPECT_EQ(FormatGridNumber(-0.0, false), QStringLiteral("0"));
  EXPECT_EQ(FormatGridNumber(-0.0, true).trimmed(), QStringLiteral("0"));
  // With true the number is padded with blanks on the left, which lines the values up on the
  // right.
  EXPECT_EQ(FormatGridNumber(1.5, true), QStringLiteral("                 1.5"));
  // Eight significant digits remain, so 1.23456789 rounds to 1.2345679.
  EXPECT_EQ(FormatGridNumber(123456789.0, false), QStringLiteral("1.2345679E+08"));
  // Widths depend on the font of the machine, so the limit is measured from a text and not given
  // in pixels.
  const QFontMetrics fm(QApplication::font());
  const QString shortened = ShortenText(QStringLiteral("A VERY LONG CELL TEXT"), fm,
                                        fm.horizontalAdvance(QStringLiteral("A VERY...")));
  EXPECT_TRUE(shortened.endsWith(QStringLiteral("...")));
  EXPECT_LE(fm.horizontalAdvance(shortened), fm.horizontalAdvance(QStringLiteral("A VERY...")));
  // A text that already fits comes back unchanged, without dots.
  EXPECT_EQ(ShortenText(QStringLiteral("AB"), fm, 200), QStringLiteral("AB"));
  // A table as the engine makes it: kinds, 1-based positions, texts, values.
  CRowListDoc doc;
  // The titles lie one after another, each ended by a zero byte. NAME takes characters 1 to 4 and
  // its zero the 5th, so VALUE starts at 6.
  const char titles[] = "NAME\0VALUE";
  // Cells run row by row: kind 0 takes a text, kind 1 a number. Text positions count characters,
  // so 3 is the B after "A" and its zero; number positions count values, so 2 is 2.25.
  const std::int32_t title_at[] = {1, 6}, kinds[] = {0, 1, 0, 1}, positions[] = {1, 1, 3, 2};
  const char texts[] = "A\0B";
  const double values[] = {-0.0, 2.25};
  ASSERT_EQ(doc.LoadGrid(2, 2, titles, title_at, kinds, positions, texts, values, 4, 2), 1);
  EXPECT_EQ(doc.Title(1), QStringLiteral("VALUE"));
  // The first value is -0.0, so the sign rule for zero also holds for a loaded table.
  EXPECT_EQ(doc.CellText(0, 1), QStringLiteral("0"));
  EXPECT_EQ(doc.CellText(1, 0), QStringLiteral("B"));
  EXPECT_EQ(doc.CellText(1, 1), QStringLiteral("2.25"));
}

// Draws the matrix of the plan and checks single pixels, then goes through zoom, reordering,
// printing and copying in the same window.
TEST(MatrixPicture, ColoursOrdersAndMessages) {
  CTextDoc* d = NewModel(kPlan, QStringLiteral("PLAN"));
  views::ShowMatrixPicture(*d, 0);
  std::vector<CChildFrameGraph*> pictures = FramesOf<CChildFrameGraph>();
  ASSERT_EQ(pictures.size(), 1u);
  CGraphicView* view = pictures[0]->View();
  EXPECT_EQ(pictures[0]->windowTitle(), QStringLiteral("Tarvo Matrix Picture - PLAN (Unpermuted)"));
  // The objective and two rows over three columns.
  EXPECT_EQ(view->GetMatrix().rows, 3);
  // The bounds set with @BND make no rows, so only the objective, LABOR and WOOD count.
  EXPECT_EQ(view->GetMatrix().columns, 3);
  pictures[0]->resize(700, 500);
  // Lets the layout settle, so that the picture and the rectangle below are both based on the new
  // size.
  QApplication::processEvents();
  const QImage picture = view->Picture(view->size());
  const QRect m = view->MatrixRect();
  ASSERT_FALSE(m.isEmpty());
  // Takes one pixel halfway across the column and 3 pixels below the top of the row. The fixed 3
  // is the size of this matrix, so the helper fits only the full view.
  auto cell = [&](int row, int column) {
    const int w = m.width() / 3, h = m.height() / 3;
    return picture.pixelColor(m.left() + column * w + w / 2, m.top() + row * h + 3);
  };
  EXPECT_EQ(cell(0, 0), QColor(0, 0, 255));      // the maximised objective's 30, sign as in the model
  EXPECT_EQ(cell(2, 2), QColor(255, 0, 0));      // WOOD: -1 of DESK
  EXPECT_EQ(cell(2, 1), QColor(255, 255, 255));  // WOOD has no TABLE
  Shot(pictures[0], QStringLiteral("matrix-picture-plan"));
  // Too small a window.
  const QImage small = view->Picture(QSize(150, 80));
  // Pure blue would mean that matrix cells were still painted; dark pixels stand for the message.
  bool blue = false, dark = false;
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) {
      const QColor c = small.pixelColor(x, y);
      blue = blue || c == QColor(0, 0, 255);
      // Only the middle of the 150 pixels counts, about twenty being left out on either side, so a
      // dark edge cannot pass for the words.
      dark = dark || (c.red() < 60 && c.green() < 60 && c.blue() < 60 && x > 20 && x < 130);
    }
  EXPECT_FALSE(blue);
  EXPECT_TRUE(dark);  // the words "Window too small!"
  // Zoom in on a cell and back; zooming in stops at one cell.
  view->ZoomIn(m.center());
  // Both ends are part of the view: three rows give a difference of 2, so anything below that
  // means fewer rows are shown.
  EXPECT_LT(view->LastRow() - view->FirstRow(), 2);
  bool enabled = false, checked = false;
  // Fills both flags. View All has to be enabled now, because only a part is visible.
  view->UpdateCommand(views::picture_cmd::ViewAll, enabled, checked);
  EXPECT_TRUE(enabled);
  view->ShowAll();
  // One row and one column, the smallest range there is, which leaves nothing to zoom into.
  view->ShowRange(2, 2, 2, 2);
  view->UpdateCommand(views::picture_cmd::ZoomIn, enabled, checked);
  EXPECT_FALSE(enabled);
  view->ShowAll();
  // Lower triangular: an order of every row and column.
  view->SetMode(1);
  EXPECT_EQ(pictures[0]->windowTitle(), QStringLiteral("Tarvo Matrix Picture - PLAN (Lower Triangular)"));
  // RowAt turns a position into the row placed there; a 0 at position 3 would mean that the new
  // order has a gap.
  EXPECT_NE(view->RowAt(3), 0);
  // Printing and copying.
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.path() + QStringLiteral("/picture.pdf"));
  EXPECT_TRUE(view->PrintTo(printer));
  QFile pdf(dir.path() + QStringLiteral("/picture.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with these four characters, so the check needs no reader for the rest.
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  view->OnEditCopy();
  // The copied image has the size of the view, not that of the printed page.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), view->size());
  CloseFrames<CChildFrameGraph>();
  CloseDoc(d);
}

// Asks for two blocks through the dialog, checks what was found, and then tests the dialog's own
// limit.
TEST(MatrixPicture, BlocksAndTheirCount) {
  CTextDoc* d = NewModel(kTwoTransports, QStringLiteral("TWO"));
  // Registered before the call, because mode 2 asks for the number of blocks in a modal dialog
  // before it draws.
  AnswerNextModal([](QWidget* m) {
    if (auto* b = qobject_cast<CBlocksDlg*>(m)) {
      ById<QLineEdit>(b, 1241)->setText(QStringLiteral("2"));
      b->accept();
    }
  });
  views::ShowMatrixPicture(*d, 2);
  std::vector<CChildFrameGraph*> pictures = FramesOf<CChildFrameGraph>();
  ASSERT_EQ(pictures.size(), 1u);
  CGraphicView* view = pictures[0]->View();
  EXPECT_EQ(view->BlocksWanted(), 2);
  // The title shows the number of blocks found, which can differ from the number asked for.
  EXPECT_EQ(pictures[0]->windowTitle(),
            QStringLiteral("Tarvo Matrix Picture - TWO (Block Triangular - GP1 - %1 Blocks)").arg(view->BlocksFound()));
  EXPECT_GE(view->BlocksFound(), 2);
  EXPECT_FALSE(view->RowBorders().empty());
  pictures[0]->resize(900, 700);
  QApplication::processEvents();
  Shot(pictures[0], QStringLiteral("matrix-picture-blocks"));
  // Goes back to the model's own order in the same window, without asking for a count.
  view->SetMode(0);
  Shot(pictures[0], QStringLiteral("matrix-picture-unpermuted"));
  CloseFrames<CChildFrameGraph>();
  // The block count dialog refuses less than 1.
  CBlocksDlg dialog(4, g_pApp->MainFrame());
  QString message;
  // The box comes up inside accept(), so its answer has to be waiting before that call. The text
  // is kept because the box is gone afterwards.
  AnswerNextModal([&](QWidget* m) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
      message = box->text();
      box->accept();
    }
  });
  ById<QLineEdit>(&dialog, 1241)->setText(QStringLiteral("0"));
  dialog.accept();
  EXPECT_EQ(message, QStringLiteral("Invalid block value (must be greater than 0)."));
  // The refused value leaves the dialog unaccepted, with its result still 0.
  EXPECT_EQ(dialog.result(), 0);
  CloseDoc(d);
}

// Covers the way out through an error: the formula ends after "+", so there is no matrix to show,
// and the setting still has to come back.
TEST(MatrixPicture, LnriseIsBackAfterAFailedGeneration) {
  // The engine outlives the test, so the value found here is put back at the end for whatever runs
  // next.
  const std::int32_t lnrise = g_pApp->LinkGet(73);
  // Sets a known value, so the check after the failure can tell a restored setting from one left
  // changed.
  g_pApp->LinkSet(73, 0);
  CTextDoc* d = NewModel("MODEL:\nMAX = X +;\nEND\n", QStringLiteral("BROKEN"));
  // Closes whatever modal window the error brings up, which would otherwise block the call below.
  ModalAnswerer answerer([](QWidget* m) { m->close(); });
  views::ShowMatrixPicture(*d, 0);
  EXPECT_EQ(g_pApp->LinkGet(73), 0);
  EXPECT_TRUE(FramesOf<CChildFrameGraph>().empty());
  g_pApp->LinkSet(73, lnrise);
  // The failed attempt may have opened another document. It is closed first, unless the active one
  // is the model.
  CloseDoc(g_pApp->MainFrame()->FindActiveChildDocument() != d ? g_pApp->MainFrame()->FindActiveChildDocument()
                                                               : nullptr);
  CloseDoc(d);
}
