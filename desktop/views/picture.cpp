/*
 * Draws the nonzeros of a generated model matrix as a coloured picture in an MDI window, with
 * zooming, block borders, names, printing and copying. ShowMatrixPicture runs the generator,
 * copies the engine's blocks into a Matrix and gives it to the view: SetMatrix stores it, then
 * LoadMatrix fetches a permuted order when the mode is not 0. Painting goes from ComputeLayout to
 * the drawing methods and leaves m_matrixRect for the mouse and zoom code. Shown ranges are
 * display positions counted from 1; m_rowOrder and m_colOrder lead from a position to a matrix
 * index, m_rowPos and m_colPos back.
 */
#include "picture.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <new>

#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/engine_calls.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "views.h"

namespace desk {

namespace {

constexpr int kItemObjective = 27, kItemTrace = 29, kItemValues = 52, kItemCodes = 53, kItemStarts = 54,
              kItemSense = 65, kItemColumns = 67, kItemRows = 68, kItemLnrise = 73, kItemPosdRows = 86,
              kItemExtraRows = 88;

const QColor kPositive(0, 0, 255), kNegative(255, 0, 0), kMixed(255, 0, 255), kNonlinear(0, 0, 0),
    kMatrixArea(255, 255, 255), kBackground(224, 227, 235);

void engine_message(int number) {
  // ERRMSH takes the number by address, hence the local copy. Without an engine environment the
  // message is dropped.
  const std::int32_t n = number;
  if (g_pApp != nullptr && g_pApp->env() != nullptr) engine().ERRMSH(g_pApp->heap(), g_pApp->env(), &n);
}

// The messages of the picture's error codes.
void report(int code) {
  // Code 2 is a failed allocation on this side; 3 and 4 are set by LoadMatrix alone, 1 also by
  // ShowMatrixPicture. Code 0 reports nothing.
  switch (code) {
    case 1: engine_message(0); break;
    case 2: engine_message(175); break;
    case 3: engine_message(359); break;
    case 4: engine_message(191); break;
    default: break;
  }
}

template <typename T>
std::vector<T> copy_block(std::int32_t id, std::size_t n) {
  // The result is a copy, so it stays valid after the block is released. It is empty for a missing
  // id, a zero length or no address, and callers that need the data compare sizes. The caller
  // answers for the block holding at least n items of T.
  std::vector<T> out;
  if (id <= 0 || n == 0) return out;
  std::int64_t a = 0;
  engine().GETBLKADDR(g_pApp->heap(), g_pApp->env(), &id, &a);
  if (a == 0) return out;
  const T* p = reinterpret_cast<const T*>(a);
  out.assign(p, p + n);
  return out;
}

// The names of the rows (kind 2) or columns (kind 1) of the generated model.
bool read_names(std::int32_t kind, std::vector<char>& text, std::vector<std::int32_t>& ends) {
  CTARVOApp* app = g_pApp;
  std::int32_t text_id = 0, end_id = 0, err = 0;
  const std::int32_t bytes = 1, ints = 2;
  std::int64_t size = 8;
  engine().SETBLK(&bytes, &size, app->heap(), app->env(), &text_id, &err);
  if (err == 0) {
    // The call takes size by address, so it is set again rather than assumed to be 8 still.
    size = 8;
    engine().SETBLK(&ints, &size, app->heap(), app->env(), &end_id, &err);
  }
  std::int32_t count = 0, longest = 0, status = err;
  if (err == 0) engine().GETNOPT(app->heap(), app->env(), &kind, &text_id, &end_id, &count, &longest, &status);
  if (status == 0) {
    // Each entry of ends is the offset just past a name, so the last one is the length of all the
    // text. Names COST and X1 give ends 4 and 6 and six characters, which is why ends is copied
    // first.
    ends = copy_block<std::int32_t>(end_id, static_cast<std::size_t>(std::max(count, 0)));
    text = copy_block<char>(text_id, ends.empty() ? 0 : static_cast<std::size_t>(ends.back()));
  }
  engine().RLSBLK(app->env(), &text_id);
  engine().RLSBLK(app->env(), &end_id);
  return status == 0;
}

}  // namespace

// --- the blocks dialog ---------------------------------------------------------------------

CBlocksDlg::CBlocksDlg(int blocks, QWidget* parent) : QDialog(parent), m_blocks(blocks) {
  setWindowTitle(QStringLiteral("Number of Blocks"));
  setProperty(kCtrlId, 237);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Number of blocks:"), this), 0, 0);
  m_edit = new QLineEdit(QString::number(blocks), this);
  m_edit->setProperty(kCtrlId, 1241);
  grid->addWidget(m_edit, 0, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setProperty(kCtrlId, 1);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setProperty(kCtrlId, 2);
  grid->addWidget(ok, 1, 0);
  grid->addWidget(cancel, 1, 1);
  connect(ok, &QPushButton::clicked, this, &CBlocksDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CBlocksDlg::accept() {
  // Text that is no whole number of 1 or more, such as "0" or "2.5", gets a warning and leaves the
  // dialog open with m_blocks unchanged. Blanks around the number are ignored.
  bool ok = false;
  const int n = m_edit->text().trimmed().toInt(&ok);
  if (!ok || n < 1) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"), QStringLiteral("Invalid block value (must be greater than 0)."),
                    QMessageBox::Ok, this);
    box.exec();
    return;
  }
  m_blocks = n;
  QDialog::accept();
}

// --- the document --------------------------------------------------------------------------

QString CGraphicDoc::WindowTitle(int mode, int blocks_found) const {
  // m_nKind indexes the type names directly, so it must be a valid document kind.
  const QString type = QString::fromLatin1(g_DocTypeNames[static_cast<std::size_t>(m_nKind)]);
  QString t = !type.isEmpty() && !m_strSource.isEmpty() ? type + QStringLiteral(" - ") + m_strSource
                                                         : (type.isEmpty() ? m_strSource : type);
  // Indexed by mode. The names from 2 on leave their bracket open, and the block count closes it:
  // mode 2 with 3 blocks ends in "(Block Triangular - GP1 - 3 Blocks)".
  static const char* const names[] = {" (Unpermuted)", " (Lower Triangular)", " (Block Triangular - GP1",
                                      " (Block Triangular - GP2", " (Block Triangular - Row Names",
                                      " (Block Triangular - User Specified"};
  if (mode >= 0 && mode <= 5) t += QString::fromLatin1(names[mode]);
  if (mode >= 2 && mode <= 5) t += QStringLiteral(" - %1 Blocks)").arg(blocks_found);
  return t;
}

// --- the view ------------------------------------------------------------------------------

CGraphicView::CGraphicView(CGraphicDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  setObjectName(QStringLiteral("pictureView"));
  setMouseTracking(false);
  m_vbar = new QScrollBar(Qt::Vertical, this);
  m_hbar = new QScrollBar(Qt::Horizontal, this);
  m_vbar->hide();
  m_hbar->hide();
  // A moved bar shifts the shown range and keeps its length: with rows 5 to 14 shown, n is 9, and
  // value 8 shows rows 8 to 17.
  connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) {
    const int n = m_r1 - m_r0;
    ShowRange(m_c0, m_c1, v, v + n);
  });
  connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) {
    const int n = m_c1 - m_c0;
    ShowRange(v, v + n, m_r0, m_r1);
  });
}

// Empty orders mean "not loaded": LoadMatrix fetches only when m_rowOrder is empty, and
// ComputeLayout lays out no matrix without them.
void CGraphicView::ClearOrders() {
  m_rowOrder.clear();
  m_colOrder.clear();
  m_rowPos.clear();
  m_colPos.clear();
  m_rowBorders.clear();
  m_colBorders.clear();
}

// Takes over the matrix and drops the orders of the one before. In mode 0 it builds the plain
// order itself; in the other modes LoadMatrix must follow, or no matrix is drawn.
void CGraphicView::SetMatrix(Matrix m) {
  m_m = std::move(m);
  ClearOrders();
  if (m_mode == 0) {
    // Entry 0 is a filler, so that positions and matrix indices both count from 1: three rows give
    // 0, 1, 2, 3. This order is its own inverse, so the position vectors are mere copies.
    m_rowOrder.resize(static_cast<std::size_t>(m_m.rows) + 1);
    m_colOrder.resize(static_cast<std::size_t>(m_m.columns) + 1);
    for (int i = 0; i <= m_m.rows; ++i) m_rowOrder[static_cast<std::size_t>(i)] = i;
    for (int j = 0; j <= m_m.columns; ++j) m_colOrder[static_cast<std::size_t>(j)] = j;
    m_rowPos = m_rowOrder;
    m_colPos = m_colOrder;
  }
  ShowAll();
}

// Gives 0 for a position outside the order. No row or column has that number, so Name returns an
// empty text for it and DrawCells skips such a column.
int CGraphicView::RowAt(int position) const {
  return position >= 1 && position < static_cast<int>(m_rowOrder.size()) ? m_rowOrder[static_cast<std::size_t>(position)] : 0;
}
int CGraphicView::ColumnAt(int position) const {
  return position >= 1 && position < static_cast<int>(m_colOrder.size()) ? m_colOrder[static_cast<std::size_t>(position)] : 0;
}

// Fetches the permuted order for the current mode and builds the inverse orders and the borders
// from it. Returns 0 when done or when there is nothing to do, otherwise the code it has passed to
// report. It needs m_m in place, because the engine's indices are checked against its size.
int CGraphicView::LoadMatrix() {
  if (m_mode == 0 || !m_rowOrder.empty()) return 0;
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return 0;
  m_blocksFound = 0;
  std::int32_t ids[4] = {0, 0, 0, 0}, err = 0, found = 0;
  const std::int32_t mode = m_mode, wanted = m_blocksWanted;
  engine().GETPERM(app->heap(), app->env(), &mode, &wanted, &found, &ids[0], &ids[1], &ids[2], &ids[3], &err);
  int code = 0;
  // The engine's error numbers and the picture's codes differ: 2 becomes 4. A block mode that
  // found no blocks ends as code 3, just like error 3.
  if (err == 1) code = 1;
  else if (err == 2) code = 4;
  else if (err == 3) code = 3;
  else if (m_mode < 2 || found != 0) {
    m_blocksFound = found;
    try {
      const auto cols = static_cast<std::size_t>(app->LinkGet(kItemColumns));
      // The row count includes the objective row, which the constraint order leaves out: 10 rows
      // mean 9 constraints.
      const auto cons = static_cast<std::size_t>(std::max(app->LinkGet(kItemRows) - 1, 0));
      // The engine's orders: the columns and the constraints (0-based) in
      // display order; the objective row is no part of them and comes first.
      const std::vector<std::int32_t> column_order = copy_block<std::int32_t>(ids[0], cols);
      const std::vector<std::int32_t> row_order = copy_block<std::int32_t>(ids[1], cons);
      m_colOrder.assign(1, 0);
      // Turns the 0-based order into 1-based matrix columns behind the filler entry and drops
      // indices outside the matrix. An order 2, 0, 1 becomes 0, 3, 1, 2.
      for (std::int32_t j : column_order)
        if (j >= 0 && j < m_m.columns) m_colOrder.push_back(j + 1);
      m_rowOrder.assign(1, 0);
      // With rowOffset 0 the objective is matrix row 1 and takes the first position.
      if (m_m.rowOffset == 0) m_rowOrder.push_back(1);
      for (std::int32_t i : row_order) {
        // Constraint 0 is matrix row 2 below an objective row, and row 1 when rowOffset is 1.
        const int r = i + 2 - m_m.rowOffset;  // the matrix row of constraint i
        if (r >= 1 && r <= m_m.rows) m_rowOrder.push_back(r);
      }
      // The inverse orders. Rows that the order does not name keep position 0, which lies before
      // any shown range, so DrawCells leaves them out. Column order 0, 3, 1, 2 gives positions 0,
      // 2, 3, 1.
      m_rowPos.assign(static_cast<std::size_t>(m_m.rows) + 1, 0);
      m_colPos.assign(static_cast<std::size_t>(m_m.columns) + 1, 0);
      for (std::size_t d = 1; d < m_rowOrder.size(); ++d) m_rowPos[static_cast<std::size_t>(m_rowOrder[d])] = static_cast<int>(d);
      for (std::size_t d = 1; d < m_colOrder.size(); ++d) m_colPos[static_cast<std::size_t>(m_colOrder[d])] = static_cast<int>(d);
      // The blocks of every row and column: a border where the block changes.
      if (m_mode >= 2) {
        // The extra entry keeps data() pointing at real storage even when there are no
        // constraints.
        std::vector<std::int32_t> row_block(cons + 1, 0), col_block(cols + 1, 0);
        std::int32_t status = 0;
        engine().GETPERMBLOCKS(app->heap(), app->env(), row_block.data(), col_block.data(), &status);
        if (status == 0) {
          // The objective row has no entry in row_block; -1 sets it apart from the numbered
          // blocks. The index undoes the step from constraint to matrix row: row 2 with rowOffset
          // 0 reads entry 0.
          auto block_of_row = [&](int r) { return r + m_m.rowOffset == 1 ? -1 : row_block[static_cast<std::size_t>(r + m_m.rowOffset - 2)]; };
          // Starts at 2 because each position is compared with the one before, and entry 0 is the
          // filler. A border is kept as the last position before the change: blocks 1, 1, 2 give
          // border 2.
          for (std::size_t d = 2; d < m_rowOrder.size(); ++d)
            if (block_of_row(m_rowOrder[d]) != block_of_row(m_rowOrder[d - 1])) m_rowBorders.push_back(static_cast<int>(d) - 1);
          for (std::size_t d = 2; d < m_colOrder.size(); ++d)
            if (col_block[static_cast<std::size_t>(m_colOrder[d] - 1)] != col_block[static_cast<std::size_t>(m_colOrder[d - 1] - 1)])
              m_colBorders.push_back(static_cast<int>(d) - 1);
        }
      }
    } catch (const std::bad_alloc&) {
      // Half-built orders would mislead the drawing; empty ones make ComputeLayout show no matrix.
      m_rowOrder.clear();
      m_colOrder.clear();
      m_rowPos.clear();
      m_colPos.clear();
      code = 2;
    }
  } else {
    code = 3;
  }
  // Reached after success, after engine errors and after a caught bad_alloc alike, so the blocks
  // handed out are released in each case.
  for (std::int32_t& id : ids)
    if (id != 0) engine().RLSBLK(app->env(), &id);
  report(code);
  return code;
}

void CGraphicView::SetMode(int mode) {
  m_mode = mode;
  // LoadMatrix returns at once while an order is present, so the old one has to go first, and
  // m_mode must already be the new one.
  ClearOrders();
  // The matrix moves out of m_m into the by-value parameter and back, without a copy. This way
  // also resets the range through ShowAll; the other modes keep the range shown.
  if (mode == 0) SetMatrix(std::move(m_m));
  else LoadMatrix();
  update();
  UpdateTitle();
}

void CGraphicView::UpdateTitle() {
  if (auto* w = parentWidget()) w->setWindowTitle(m_doc.WindowTitle(m_mode, m_blocksFound));
}

void CGraphicView::ShowRange(int c0, int c1, int r0, int r1) {
  const int cols = std::max(m_m.columns, 1), rows = std::max(m_m.rows, 1);
  // Each lower end is fixed first, as it bounds the upper one. A range that sticks out is cut, not
  // shifted: -1 to 2 becomes 1 to 2.
  m_c0 = std::clamp(c0, 1, cols);
  m_c1 = std::clamp(c1, m_c0, cols);
  m_r0 = std::clamp(r0, 1, rows);
  m_r1 = std::clamp(r1, m_r0, rows);
  PlaceScrollBars();
  update();
}

void CGraphicView::ShowAll() {
  m_c0 = 1;
  // For a matrix without columns or rows the upper end is 0, below the lower one, and
  // ComputeLayout then lays out nothing.
  m_c1 = m_m.columns;
  m_r0 = 1;
  m_r1 = m_m.rows;
  PlaceScrollBars();
  update();
}

bool CGraphicView::AllShown() const { return m_c0 == 1 && m_c1 == m_m.columns && m_r0 == 1 && m_r1 == m_m.rows; }

// The position under a point of the matrix rectangle (clamped).
static int position_at(int pixel, int from, int length, int first, int last) {
  if (length <= 0) return first;
  // The pixel's share of the length picks the position. With 100 pixels from 10 on and positions 1
  // to 10, pixel 35 gives 0.25 and position 3; the far edge gives 1.0, which the outer clamp
  // brings from 11 back to 10.
  const double f = std::clamp(static_cast<double>(pixel - from) / length, 0.0, 1.0);
  return std::clamp(first + static_cast<int>(f * (last - first + 1)), first, last);
}

void CGraphicView::ZoomIn(QPoint at) {
  const int nc = m_c1 - m_c0 + 1, nr = m_r1 - m_r0 + 1;
  if (nc <= 1 && nr <= 1) return;
  // Half the count, rounded down to an even number and never below 1: 10 gives 4, 3 gives 1.
  auto fewer = [](int n) {
    int m = std::min(n / 2, n - 1);
    m -= m % 2;
    return std::max(m, 1);
  };
  const int cc = position_at(at.x(), m_matrixRect.left(), m_matrixRect.width(), m_c0, m_c1);
  const int cr = position_at(at.y(), m_matrixRect.top(), m_matrixRect.height(), m_r0, m_r1);
  const int wc = fewer(nc), wr = fewer(nr);
  // Centres the smaller range on the position under the point: position 6 and width 4 give 4 to 7.
  // Near an edge ShowRange cuts it, so position 1 gives just 1 and 2.
  ShowRange(cc - wc / 2, cc - wc / 2 + wc - 1, cr - wr / 2, cr - wr / 2 + wr - 1);
}

void CGraphicView::ZoomOut(QPoint at) {
  const int nc = m_c1 - m_c0 + 1, nr = m_r1 - m_r0 + 1;
  // Half as many again, rounded down to an even number and limited to the whole matrix: 10 of 20
  // gives 14.
  auto more = [](int n, int limit) {
    int m = std::max(n * 3 / 2, n + 1);
    m -= m % 2;
    return std::clamp(m, 1, limit);
  };
  const int cc = position_at(at.x(), m_matrixRect.left(), m_matrixRect.width(), m_c0, m_c1);
  const int cr = position_at(at.y(), m_matrixRect.top(), m_matrixRect.height(), m_r0, m_r1);
  const int wc = more(nc, m_m.columns), wr = more(nr, m_m.rows);
  // Unlike in ZoomIn, the range is shifted to fit instead of cut. Of 20 columns, width 14 around
  // column 18 would start at 11; it starts at 7 and ends at 20.
  int c0 = std::clamp(cc - wc / 2, 1, std::max(1, m_m.columns - wc + 1));
  int r0 = std::clamp(cr - wr / 2, 1, std::max(1, m_m.rows - wr + 1));
  ShowRange(c0, c0 + wc - 1, r0, r0 + wr - 1);
}

void CGraphicView::ZoomToRect(QRect r) {
  // A drag may run up or left, so the corners are put in order first. position_at clamps, so a
  // band reaching past the matrix ends at the edge of the shown range.
  r = r.normalized();
  const QRect m = m_matrixRect;
  const int c0 = position_at(r.left(), m.left(), m.width(), m_c0, m_c1);
  const int c1 = position_at(r.right(), m.left(), m.width(), m_c0, m_c1);
  const int r0 = position_at(r.top(), m.top(), m.height(), m_r0, m_r1);
  const int r1 = position_at(r.bottom(), m.top(), m.height(), m_r0, m_r1);
  ShowRange(c0, std::max(c0, c1), r0, std::max(r0, r1));
}

std::string CGraphicView::Name(bool row, int index) const {
  const std::vector<char>& text = row ? m_m.rowText : m_m.colText;
  const std::vector<std::int32_t>& ends = row ? m_m.rowEnd : m_m.colEnd;
  // The names list counts the picture's rows from its first one.
  const int k = index - 1;
  if (k < 0 || k >= static_cast<int>(ends.size())) return {};
  // A name runs from the end of the one before to its own end: with ends 4 and 6, name 2 is
  // characters 4 and 5. Offsets that do not fit the text give an empty name.
  const std::int32_t from = k == 0 ? 0 : ends[static_cast<std::size_t>(k) - 1], to = ends[static_cast<std::size_t>(k)];
  if (from < 0 || to > static_cast<std::int32_t>(text.size()) || from > to) return {};
  return std::string(text.begin() + from, text.begin() + to);
}

// What ComputeLayout works out for one target rectangle, passed to each drawing step so that
// cells, borders and names line up. With ok false no matrix is drawn, and tooSmall asks for the
// message instead. When cellW or cellH is 0, colsPerPx or rowsPerPx counts.
struct CGraphicView::Layout {
  bool ok = false, tooSmall = false;
  int rows = 0, cols = 0;
  int cellW = 0, cellH = 0;         // pixels per cell (0: several per pixel)
  int colsPerPx = 1, rowsPerPx = 1;
  QRect matrix;
  bool rowLabels = false, varLabels = false;
  int rowFont = 0, varFont = 0, rowLabelW = 0, varLabelH = 0;
  bool vbar = false, hbar = false;
};

CGraphicView::Layout CGraphicView::ComputeLayout(QRect t) const {
  Layout L;
  // No layout for an empty range, or before the matrix, its row names and both orders are there.
  if (m_c1 < m_c0 || m_r1 < m_r0 || m_m.start.empty() || (m_m.rowEnd.empty() && m_m.rows > 0) ||
      m_rowOrder.empty() || m_colOrder.empty())
    return L;
  if (t.width() < 200 || t.height() < 100) {
    L.tooSmall = true;
    return L;
  }
  L.ok = true;
  L.rows = m_r1 - m_r0 + 1;
  L.cols = m_c1 - m_c0 + 1;
  // A bar is wanted only where part of the matrix is out of view; its 12 pixels then come off the
  // room for cells.
  L.vbar = m_scrollBars && L.rows < m_m.rows;
  L.hbar = m_scrollBars && L.cols < m_m.columns;
  const int bottom = L.hbar ? 12 : 0, right = L.vbar ? 12 : 0;
  // Cells get whole pixels; when there are more cells than pixels, cell is 0 and per tells how
  // many share one. Room 300 gives 100 cells 3 pixels each, and packs 1000 cells 4 to a pixel.
  auto cells = [&](int room, int n, int& cell, int& per) {
    cell = n > 0 ? room / n : 0;
    per = 1;
    if (cell == 0 && room > 0) per = n / room + 1;
  };
  const int h0 = t.height() - 12 - bottom - 16, w0 = t.width() - 12 - right - 16;
  cells(h0, L.rows, L.cellH, L.rowsPerPx);
  cells(w0, L.cols, L.cellW, L.colsPerPx);
  // Names: row names left of the matrix, variable names above it.
  QFont f(QStringLiteral("Liberation Mono"));
  if (m_rowNames && L.cellH >= 8) {
    std::size_t longest = 0;
    // The longest name stands for all, as the font is fixed-width. The largest size from 16 down
    // to 6 pixels at which it takes at most half the width wins; if none does, there are no row
    // names.
    for (int d = m_r0; d <= m_r1; ++d) longest = std::max(longest, Name(true, RowAt(d)).size());
    for (int px = std::min(L.cellH - 2, 16); px >= 6; --px) {
      f.setPixelSize(px);
      const int w = QFontMetrics(f).horizontalAdvance(QString(static_cast<int>(longest), QLatin1Char('M')));
      if (w <= t.width() / 2) {
        L.rowLabels = longest > 0;
        L.rowFont = px;
        L.rowLabelW = w + 4;
        break;
      }
    }
  }
  if (m_varNames && L.cellW >= 8) {
    std::size_t longest = 0;
    for (int d = m_c0; d <= m_c1; ++d) longest = std::max(longest, Name(false, ColumnAt(d)).size());
    // Variable names are drawn upright, so their text length is measured against the height. Only
    // one size is tried, and names that do not fit are left out.
    const int px = std::clamp(L.cellW - 2, 6, 16);
    f.setPixelSize(px);
    const int h = QFontMetrics(f).horizontalAdvance(QString(static_cast<int>(longest), QLatin1Char('M')));
    if (longest > 0 && h <= t.height() / 2) {
      L.varLabels = true;
      L.varFont = px;
      L.varLabelH = h + 4;
    }
  }
  if (L.rowLabels || L.varLabels) {
    // The names took room from the matrix, so the cells are measured again. Cells that fall below
    // 8 pixels lose their names.
    cells(h0 - L.varLabelH, L.rows, L.cellH, L.rowsPerPx);
    cells(w0 - L.rowLabelW, L.cols, L.cellW, L.colsPerPx);
    if (L.cellH < 8) L.rowLabels = false, L.rowLabelW = 0;
    if (L.cellW < 8) L.varLabels = false, L.varLabelH = 0;
  }
  // Several cells to a pixel are rounded up, so 10 columns at 4 per pixel take 3 pixels and the
  // last ones still show.
  const int mw = L.cellW > 0 ? L.cols * L.cellW : (L.cols + L.colsPerPx - 1) / L.colsPerPx;
  const int mh = L.cellH > 0 ? L.rows * L.cellH : (L.rows + L.rowsPerPx - 1) / L.rowsPerPx;
  L.matrix = QRect(t.left() + 2 + 8 + L.rowLabelW, t.top() + 2 + 8 + L.varLabelH, std::max(mw, 1), std::max(mh, 1));
  return L;
}

void CGraphicView::PlaceScrollBars() {
  const Layout L = ComputeLayout(rect());
  // setRange and setValue can emit valueChanged, which would run ShowRange and come back here.
  m_vbar->blockSignals(true);
  m_hbar->blockSignals(true);
  if (L.ok && L.vbar) {
    // The top value is the first row of the last full range: 100 rows with 20 shown give 81, for
    // rows 81 to 100.
    m_vbar->setRange(1, std::max(1, m_m.rows - (m_r1 - m_r0)));
    m_vbar->setPageStep(std::max(1, m_r1 - m_r0 + 1));
    m_vbar->setValue(m_r0);
    m_vbar->setGeometry(width() - 12, 0, 12, height() - (L.hbar ? 12 : 0));
    m_vbar->show();
  } else {
    m_vbar->hide();
  }
  if (L.ok && L.hbar) {
    m_hbar->setRange(1, std::max(1, m_m.columns - (m_c1 - m_c0)));
    m_hbar->setPageStep(std::max(1, m_c1 - m_c0 + 1));
    m_hbar->setValue(m_c0);
    m_hbar->setGeometry(0, height() - 12, width() - (L.vbar ? 12 : 0), 12);
    m_hbar->show();
  } else {
    m_hbar->hide();
  }
  m_vbar->blockSignals(false);
  m_hbar->blockSignals(false);
}

namespace {

// A nonzero drawn as a raised cell (large cells), with its value when it fits.
struct RaisedCell {
  int x, y;  // the cell's top left in the matrix area
  QRgb color;
  double value;
  bool nonlinear;
};

void draw_raised_cells(QPainter& p, QRect matrix, int cell_w, int cell_h, const std::vector<RaisedCell>& cells) {
  const QFont f(QStringLiteral("Liberation Sans"), -1);
  QFont vf = f;
  vf.setPixelSize(std::clamp(cell_h - 5, 6, 14));
  p.setFont(vf);
  const QFontMetrics fm(vf);
  for (const RaisedCell& c : cells) {
    const QRect r(matrix.left() + c.x, matrix.top() + c.y, cell_w, cell_h);
    // One pixel is left free all round, so neighbouring cells stay apart. White edges at the top
    // and left and black ones at the bottom and right make the cell look raised.
    const QRect in = r.adjusted(1, 1, -1, -1);
    p.fillRect(in, QColor::fromRgb(c.color));
    p.setPen(QColor(255, 255, 255));
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(QColor(0, 0, 0));
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
    // Text needs a cell at least 12 pixels high and 6 pixels wider than the text; a nonlinear
    // entry shows "?" in place of its number.
    if (cell_h >= 12) {
      const QString s = c.nonlinear ? QStringLiteral("?") : QString::asprintf("%g", c.value);
      if (fm.horizontalAdvance(s) <= cell_w - 6) {
        p.setPen(QColor(255, 255, 255));
        p.drawText(r, Qt::AlignCenter, s);
      }
    }
  }
}

}  // namespace

// Cells: a pixel image of the matrix area, coloured entry by entry (where
// several entries share a pixel, mixed signs show magenta and a nonlinear
// entry wins), then the raised cells when the cells are large.
void CGraphicView::DrawCells(QPainter& p, const Layout& L) const {
  QImage cells(L.matrix.size(), QImage::Format_RGB32);
  cells.fill(kMatrixArea);
  // Format_RGB32 uses four bytes a pixel, so image lines have no padding and a pixel is found at
  // line times width plus column.
  const auto W = static_cast<std::size_t>(cells.width());
  auto* px = reinterpret_cast<QRgb*>(cells.bits());
  const QRgb white = kMatrixArea.rgb(), black = kNonlinear.rgb(), blue = kPositive.rgb(), red = kNegative.rgb(),
             magenta = kMixed.rgb();
  auto merge = [&](QRgb& at, QRgb c) {
    // White means untouched, black stays black, and two different colours turn magenta. Blue after
    // magenta is magenta again, so the order of entries does not matter.
    if (at == black) return;
    if (c == black || at == white || at == c) at = c;
    else at = magenta;
  };
  // From 2 pixels each way a cell has pixels of its own and is filled directly; smaller ones go
  // through merge. From 7 pixels on, cells are collected and drawn raised later.
  const bool big = L.cellW >= 2 && L.cellH >= 2;
  const bool raised = L.cellW >= 7 && L.cellH >= 7;
  std::vector<RaisedCell> texts;
  for (int dc = m_c0; dc <= m_c1; ++dc) {
    const int j = ColumnAt(dc);
    if (j < 1 || j > m_m.columns) continue;
    const int x = L.cellW > 0 ? (dc - m_c0) * L.cellW : (dc - m_c0) / L.colsPerPx;
    // start counts entries from 1 and has one item more than there are columns. Starts 1, 3, 4
    // give column 1 the entries 0 and 1, and column 2 the entry 2.
    const std::int32_t from = m_m.start[static_cast<std::size_t>(j) - 1] - 1, to = m_m.start[static_cast<std::size_t>(j)] - 1;
    for (std::int32_t e = from; e < to; ++e) {
      // The code's magnitude is the row, counted with the objective as 1, and a minus marks a
      // nonlinear entry: -5 with rowOffset 1 is matrix row 4, nonlinear.
      const std::int32_t code = m_m.row[static_cast<std::size_t>(e)];
      const int r = std::abs(code) - m_m.rowOffset;
      // Drops the objective's entries when that row is left out, and rows past those the picture
      // counts.
      if (r < 1 || r > m_m.rows) continue;
      const int dr = m_rowPos[static_cast<std::size_t>(r)];
      if (dr < m_r0 || dr > m_r1) continue;
      const int y = L.cellH > 0 ? (dr - m_r0) * L.cellH : (dr - m_r0) / L.rowsPerPx;
      const double v = m_m.value[static_cast<std::size_t>(e)];
      // Nonlinear goes before the sign; a zero value is coloured as positive.
      const QRgb c = code < 0 ? black : v < 0 ? red : blue;
      if (big) {
        if (raised) texts.push_back({x, y, c, v, code < 0});
        else
          for (int yy = y; yy < y + L.cellH && yy < cells.height(); ++yy)
            std::fill_n(px + static_cast<std::size_t>(yy) * W + static_cast<std::size_t>(x), std::min<std::size_t>(static_cast<std::size_t>(L.cellW), W - static_cast<std::size_t>(x)), c);
      } else {
        const int w = std::max(L.cellW, 1), h = std::max(L.cellH, 1);
        for (int yy = y; yy < y + h && yy < cells.height(); ++yy)
          for (int xx = x; xx < x + w && xx < cells.width(); ++xx) merge(px[static_cast<std::size_t>(yy) * W + static_cast<std::size_t>(xx)], c);
      }
    }
  }
  p.drawImage(L.matrix.topLeft(), cells);
  // Drawn after the image, which would cover them otherwise.
  if (raised) draw_raised_cells(p, L.matrix, L.cellW, L.cellH, texts);
}

// The lines between the blocks of the picture's order, and the matrix frame.
void CGraphicView::DrawBlockBorders(QPainter& p, const Layout& L) const {
  p.setPen(QPen(QColor(0, 0, 0), 1));
  // b is the last position before the line, so the line goes one cell further: b 2 in a range from
  // 1 with cells of 10 pixels lies at 20. A border at the end of the range is left to the frame.
  for (int b : m_rowBorders)
    if (b >= m_r0 && b < m_r1) {
      const int y = L.matrix.top() + (L.cellH > 0 ? (b - m_r0 + 1) * L.cellH : (b - m_r0 + 1) / L.rowsPerPx);
      p.drawLine(L.matrix.left(), y, L.matrix.right(), y);
    }
  for (int b : m_colBorders)
    if (b >= m_c0 && b < m_c1) {
      const int x = L.matrix.left() + (L.cellW > 0 ? (b - m_c0 + 1) * L.cellW : (b - m_c0 + 1) / L.colsPerPx);
      p.drawLine(x, L.matrix.top(), x, L.matrix.bottom());
    }
  // The frame lies one pixel outside, so it covers no cell.
  p.drawRect(L.matrix.adjusted(-1, -1, 0, 0));
}

// Names through the order of the picture: row names right-aligned left of
// the matrix, variable names upright above their columns.
void CGraphicView::DrawNames(QPainter& p, const Layout& L) const {
  if (L.rowLabels) {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(L.rowFont);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    for (int d = m_r0; d <= m_r1; ++d) {
      const QRect r(L.matrix.left() - L.rowLabelW, L.matrix.top() + (d - m_r0) * L.cellH, L.rowLabelW - 4, L.cellH);
      p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(Name(true, RowAt(d)).c_str()));
    }
  }
  if (L.varLabels) {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(L.varFont);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    for (int d = m_c0; d <= m_c1; ++d) {
      p.save();
      // Puts the origin above the column's middle, then turns the axes so that the text runs
      // upwards; a third of the font size roughly centres the letters. save and restore keep one
      // turn from adding to the next.
      p.translate(L.matrix.left() + (d - m_c0) * L.cellW + L.cellW / 2.0 + L.varFont / 3.0, L.matrix.top() - 4);
      p.rotate(-90);
      p.drawText(QPointF(0, 0), QString::fromLatin1(Name(false, ColumnAt(d)).c_str()));
      p.restore();
    }
  }
}

void CGraphicView::Draw(QPainter& p, QRect t) {
  ++m_drawing;
  // The destructor lowers the counter on each return below. CChildFrameGraph::closeEvent reads it
  // through the view.
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{m_drawing};
  const Layout L = ComputeLayout(t);
  if (L.tooSmall) {
    p.fillRect(t, kBackground);
    p.setPen(QColor(0, 0, 0));
    p.drawText(t, Qt::AlignCenter | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("Window too small!"));
    return;
  }
  p.fillRect(t, kBackground);
  p.setPen(QColor(0, 0, 0));
  p.drawRect(t.adjusted(0, 0, -1, -1));
  if (!L.ok) return;
  m_matrixRect = L.matrix;
  p.fillRect(L.matrix, kMatrixArea);
  DrawCells(p, L);
  DrawBlockBorders(p, L);
  DrawNames(p, L);
  if (m_dragging && !m_band.isNull()) {
    // XOR with white inverts the colours below, so the band shows on light and dark alike.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QColor(255, 255, 255), 1, Qt::DashLine));
    p.drawRect(m_band.normalized());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

QImage CGraphicView::Picture(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter p(&image);
  const QRect saved = m_matrixRect;
  Draw(p, QRect(QPoint(0, 0), size));
  // Draw has stored the rectangle of this image. At another size the window's own must come back,
  // or mouse points would be turned into wrong positions.
  if (size != this->size()) m_matrixRect = saved;
  return image;
}

void CGraphicView::paintEvent(QPaintEvent*) {
  // Through an image of the client area, then onto the screen.
  const QRect area(0, 0, width() - (m_vbar->isVisible() ? 12 : 0), height() - (m_hbar->isVisible() ? 12 : 0));
  // At least 1 by 1, because a painter cannot work on an empty image. The inner block ends its
  // painter before the image is used.
  QImage image(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  {
    QPainter ip(&image);
    Draw(ip, QRect(QPoint(0, 0), image.size()));
  }
  QPainter p(this);
  p.drawImage(0, 0, image);
}

void CGraphicView::resizeEvent(QResizeEvent*) { PlaceScrollBars(); }

void CGraphicView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    m_dragging = true;
    m_dragFrom = e->position().toPoint();
    m_band = QRect(m_dragFrom, QSize(1, 1));
  }
}

void CGraphicView::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging) return;
  m_band = QRect(m_dragFrom, e->position().toPoint());
  update();
}

void CGraphicView::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_dragging || e->button() != Qt::LeftButton) return;
  m_dragging = false;
  const QRect band = QRect(m_dragFrom, e->position().toPoint()).normalized();
  m_band = QRect();
  // A band must be more than 2 pixels both ways; less counts as a click and only wipes the band.
  if (band.width() > 2 && band.height() > 2) ZoomToRect(band);
  else update();
}

QMenu* CGraphicView::PopupMenu() {
  namespace pc = views::picture_cmd;
  auto* menu = new QMenu(this);
  auto add = [&](int id, const char* text, bool checkable = false) {
    QAction* a = menu->addAction(QString::fromLatin1(text));
    // The command id travels in the action's data; contextMenuEvent reads it back for OnCommand.
    a->setData(id);
    bool enabled = true, checked = false;
    UpdateCommand(id, enabled, checked);
    a->setEnabled(enabled);
    if (checkable) {
      a->setCheckable(true);
      a->setChecked(checked);
    }
  };
  add(pc::Unpermuted, "Unpermuted", true);
  add(pc::LowerTriangular, "Lower Triangular", true);
  add(pc::BlockGp1, "Block Triangular - GP1", true);
  add(pc::BlockGp2, "Block Triangular - GP2", true);
  add(pc::BlockRowNames, "Block Triangular - Row Names", true);
  add(pc::BlockUser, "Block Triangular - User Specified", true);
  menu->addSeparator();
  add(pc::ZoomIn, "Zoom In");
  add(pc::ZoomOut, "Zoom Out");
  add(pc::ViewAll, "View All");
  menu->addSeparator();
  add(pc::RowNames, "Row Names", true);
  add(pc::VarNames, "Var Names", true);
  add(pc::ScrollBars, "Scroll Bars", true);
  menu->addSeparator();
  add(cmd::FilePrint, "Print");
  menu->addSeparator();
  add(cmd::FileClose, "Close");
  add(views::cmd::CloseAllExceptThisView, "Close All Except This");
  return menu;
}

void CGraphicView::contextMenuEvent(QContextMenuEvent* e) {
  // Kept for Zoom In and Zoom Out, which centre on the point of the click.
  m_lastRightClick = e->pos();
  // Takes ownership, or each right click would leave a menu with the view until the view is
  // destroyed.
  std::unique_ptr<QMenu> menu(PopupMenu());
  if (QAction* a = menu->exec(e->globalPos())) OnCommand(a->data().toInt());
}

bool CGraphicView::OnCommand(int id) {
  namespace pc = views::picture_cmd;
  // True means the id was dealt with, even when the user cancelled a dialog; false leaves it to
  // the caller.
  switch (id) {
    case pc::Unpermuted: SetMode(0); return true;
    case pc::LowerTriangular: SetMode(1); return true;
    case pc::BlockGp1: case pc::BlockGp2: {
      CBlocksDlg d(m_blocksWanted, this);
      if (d.exec() != QDialog::Accepted) return true;
      m_blocksWanted = d.Blocks();
      // SetMode clears the orders, so a new block count takes effect even when the mode stays the
      // same.
      SetMode(id == pc::BlockGp1 ? 2 : 3);
      return true;
    }
    case pc::BlockRowNames: SetMode(4); return true;
    case pc::BlockUser: SetMode(5); return true;
    case pc::ZoomIn: ZoomIn(m_lastRightClick); return true;
    case pc::ZoomOut: ZoomOut(m_lastRightClick); return true;
    case pc::ViewAll: ShowAll(); return true;
    // Names change no range, so the scroll bars can stay as they are; the Scroll Bars command
    // below has to place them again.
    case pc::RowNames: m_rowNames = !m_rowNames; update(); return true;
    case pc::VarNames: m_varNames = !m_varNames; update(); return true;
    case pc::ScrollBars: m_scrollBars = !m_scrollBars; PlaceScrollBars(); update(); return true;
    case cmd::EditCopy: OnEditCopy(); return true;
    case cmd::FilePrint: {
      QPrintDialog dialog(&views::SharedPrinter(), this);
      if (dialog.exec() == QDialog::Accepted) PrintTo(views::SharedPrinter());
      return true;
    }
    case cmd::FileClose:
      if (auto* w = parentWidget()) w->close();
      return true;
    case views::cmd::CloseAllExceptThisView: {
      CMainFrame* frame = g_pApp != nullptr ? g_pApp->MainFrame() : nullptr;
      auto* keep = qobject_cast<QMdiSubWindow*>(parentWidget());
      if (frame == nullptr) return true;
      // Stops at the first window that refuses to close, such as a picture still drawing.
      for (QMdiSubWindow* w : frame->MdiArea()->subWindowList())
        if (w != keep && !w->close()) break;
      return true;
    }
    default: return false;
  }
}

bool CGraphicView::UpdateCommand(int id, bool& enabled, bool& checked) {
  namespace pc = views::picture_cmd;
  switch (id) {
    case pc::Unpermuted: case pc::LowerTriangular: case pc::BlockGp1: case pc::BlockGp2: case pc::BlockRowNames:
    case pc::BlockUser: {
      // The index in this table is the mode number, so its order must match the modes set in
      // OnCommand.
      static const int modes[] = {pc::Unpermuted, pc::LowerTriangular, pc::BlockGp1, pc::BlockGp2, pc::BlockRowNames, pc::BlockUser};
      enabled = true;
      checked = m_mode >= 0 && m_mode <= 5 && modes[m_mode] == id;
      return true;
    }
    case pc::ZoomIn: enabled = !(m_c1 == m_c0 && m_r1 == m_r0); return true;
    case pc::ZoomOut: case pc::ViewAll: enabled = !AllShown(); return true;
    case pc::RowNames: enabled = true; checked = m_rowNames; return true;
    case pc::VarNames: enabled = true; checked = m_varNames; return true;
    case pc::ScrollBars: enabled = true; checked = m_scrollBars; return true;
    case cmd::EditCopy: case cmd::FilePrint: case cmd::FileClose: case views::cmd::CloseAllExceptThisView:
      enabled = true;
      return true;
    // Answered here as disabled, not left to the default, which returns false.
    case cmd::FilePrintPreview: case cmd::FileSave: case cmd::FileSaveAs: case cmd::EditUndo: case cmd::EditCut:
    case cmd::EditPaste: case cmd::EditPasteSpecial: case cmd::EditSelectAll: case cmd::GoToLine: case cmd::SelectFont:
    case cmd::Solve: case cmd::Solution: case cmd::Range: case cmd::Look: case cmd::GenerateDisplay:
    case cmd::DisplayNonlinearRows: case cmd::GenerateNoDisplay: case cmd::PictureUnpermuted: case cmd::Browser:
      enabled = false;
      return true;
    default: return false;
  }
}

bool CGraphicView::PrintTo(QPrinter& printer) {
  // 200 by 100 is the least size ComputeLayout accepts, so even a tiny window prints its matrix
  // and not the message.
  const QImage image = Picture(size().expandedTo(QSize(200, 100)));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSize fit = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(QPoint(0, 0), fit), image);
  painter.end();
  return true;
}

void CGraphicView::OnEditCopy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    if (g_pApp != nullptr) g_pApp->ShowAppError(1011);
    return;
  }
  clipboard->setImage(Picture(size().expandedTo(QSize(1, 1))));
}

// --- the frame -----------------------------------------------------------------------------

CChildFrameGraph::CChildFrameGraph(int kind, QWidget* parent) : QMdiSubWindow(parent) {
  // The document is a member of the frame, so closing the window ends it too; pointers from
  // Document and OpenPictureWindow last no longer than that.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("pictureFrame"));
  m_doc.m_nKind = kind;
  m_view = new CGraphicView(m_doc, this);
  setWidget(m_view);
}

bool CChildFrameGraph::OnCommand(int id) { return m_view->OnCommand(id); }

bool CChildFrameGraph::UpdateCommand(int id, bool& enabled, bool& checked) {
  return m_view->UpdateCommand(id, enabled, checked);
}

// A picture that is drawing keeps its window.
void CChildFrameGraph::closeEvent(QCloseEvent* event) {
  if (m_view->DrawingDepth() > 0) {
    // An ignored event makes close() return false, which also stops Close All Except This.
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

namespace views {

CChildFrameGraph* OpenPictureFrame(int kind, const QString& source) {
  if (g_pApp == nullptr || g_pApp->MainFrame() == nullptr) return nullptr;
  auto* frame = new CChildFrameGraph(kind);
  frame->Document()->m_strSource = source;
  frame->resize(800, 600);
  g_pApp->MainFrame()->AddChild(frame);
  // The title is built from m_strSource, so it waits until the source is set.
  frame->View()->UpdateTitle();
  return frame;
}

CGraphicDoc* OpenPictureWindow(int kind, const QString& source) {
  CChildFrameGraph* f = OpenPictureFrame(kind, source);
  return f != nullptr ? f->Document() : nullptr;
}

void ShowMatrixPicture(CTextDoc& model, int mode) {
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return;
  CTextDoc* doc = &model;
  const std::int32_t trace = app->LinkGet(kItemTrace), lnrise = app->LinkGet(kItemLnrise);
  // LNRISE is 1 just for this generation, and only when the trace item is below 1; the value read
  // before goes back right after.
  if (trace < 1) app->LinkSet(kItemLnrise, 1);
  const int generated = doc->RunGenerator();
  // LNRISE returns to its value on every way out of the generation.
  app->LinkSet(kItemLnrise, lnrise);
  // The document can go while the generator runs. IsDocumentOpen comes first because the other
  // tests use the pointer.
  if (!app->IsDocumentOpen(doc) || doc->Frame() == nullptr || doc->Frame()->isHidden()) {
    app->ShowAppError(1017);
    return;
  }
  (void)generated;
  const std::int32_t objective = app->LinkGet(kItemObjective), sense = app->LinkGet(kItemSense);
  const std::int32_t columns = app->LinkGet(kItemColumns), rows_all = app->LinkGet(kItemRows);
  const std::int32_t posd = app->LinkGet(kItemPosdRows), extra = app->LinkGet(kItemExtraRows);
  if (columns <= 0 || rows_all <= 0) return;
  CChildFrameGraph* frame = OpenPictureFrame(DocKind::MatrixPicture, doc->BaseTitle());
  if (frame == nullptr) {
    app->ShowAppError(1008);
    return;
  }
  CGraphicView* view = frame->View();
  // SetMatrix and LoadMatrix both read the mode, so it comes before them.
  view->SetModeValue(mode);
  if (mode == 2 || mode == 3) {
    CBlocksDlg d(view->BlocksWanted(), app->MainFrame());
    if (d.exec() != QDialog::Accepted) return;
    view->BlocksWanted() = d.Blocks();
  }
  view->UpdateTitle();
  int code = 0;
  try {
    CGraphicView::Matrix m;
    m.rowOffset = objective > 0 ? 0 : 1;  // without an objective its row is left out
    m.columns = columns;
    // Ten rows, of which 2 are extra, leave 7 when the objective row is left out as well.
    m.rows = std::max(0, rows_all - posd - extra - m.rowOffset);
    if (!read_names(2, m.rowText, m.rowEnd) || !read_names(1, m.colText, m.colEnd)) {
      code = 1;
    } else {
      const std::int32_t values_id = app->LinkGet(kItemValues), codes_id = app->LinkGet(kItemCodes),
                         starts_id = app->LinkGet(kItemStarts);
      // One start more than columns: the last closes the last column. A failed copy comes back
      // empty, which the size test catches.
      m.start = copy_block<std::int32_t>(starts_id, static_cast<std::size_t>(columns) + 1);
      if (m.start.size() != static_cast<std::size_t>(columns) + 1) {
        code = 1;
      } else {
        for (std::int32_t& s : m.start) s = std::abs(s);
        // Starts count from 1, so a last start of 6 means 5 entries.
        const auto nonzeros = static_cast<std::size_t>(std::max(m.start.back() - 1, 0));
        m.row = copy_block<std::int32_t>(codes_id, nonzeros);
        m.value = copy_block<double>(values_id, nonzeros);
        // Both copies must be complete; with no entries, empty ones match. Under sense 1 the
        // objective row, code 1 or -1, changes sign, so a linear 3 is drawn as a red -3.
        if (m.row.size() != nonzeros || m.value.size() != nonzeros) code = 1;
        else if (objective > 0 && sense == 1)
          for (std::size_t e = 0; e < nonzeros; ++e)
            if (std::abs(m.row[e]) == 1) m.value[e] = -m.value[e];
      }
    }
    if (code == 0) {
      // SetMatrix comes first: it empties the orders and supplies the matrix that LoadMatrix
      // checks against. In mode 0 LoadMatrix returns at once.
      view->SetMatrix(std::move(m));
      view->LoadMatrix();
      view->update();
      view->UpdateTitle();
    }
  } catch (const std::bad_alloc&) {
    code = 2;
  }
  // A window that got no matrix is not kept: the code is reported and the frame closed.
  if (code != 0) {
    report(code);
    frame->close();
  }
  if (CStatDlg* s = app->StatusDialog()) s->Refresh();
}

}  // namespace views

}  // namespace desk
