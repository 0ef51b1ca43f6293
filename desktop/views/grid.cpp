/*
 * Shows a table of texts and numbers in a read-only grid window. LoadGrid copies the caller's
 * arrays into the document and has the view reset its model; the model then fetches each cell and
 * title from the document on demand, and the delegate shortens and aligns what it draws. Positions
 * in the loaded arrays count from 1, and cells are stored row by row. The view and the model work
 * on the frame's document by reference, so it has to stay alive as long as they are used.
 */
#include "grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <new>

#include "document/doc_kinds.h"
#include "shell/app.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "views.h"

namespace desk {

QString FormatGridNumber(double value, bool first_column) {
  // The first column is padded to 20 characters because the delegate draws it left-aligned: 1234.5
  // gets 14 leading spaces. Other columns are right-aligned by the delegate and need no padding.
  QString s = first_column ? QString::asprintf("%20.8G", value) : QString::asprintf("%.8G", value);
  // A negative zero prints as "-0" and loses its sign here. The first column gets a space in its
  // place, so the text stays 20 characters long; "-0.5" does not match and is kept.
  if (s.trimmed() == QStringLiteral("-0"))
    s.replace(QStringLiteral("-0"), first_column ? QStringLiteral(" 0") : QStringLiteral("0"));
  return s;
}

// Cuts characters from the end until the rest and the dots fit. With 8 pixels per character and a
// width of 50, "ABCDEFGH" (64) becomes "ABC..." (48). If nothing fits, the dots alone are returned
// even when they are wider than the column.
QString ShortenText(const QString& text, const QFontMetrics& fm, int width) {
  if (fm.horizontalAdvance(text) <= width) return text;
  const QString dots = QStringLiteral("...");
  QString rest = text;
  while (!rest.isEmpty() && fm.horizontalAdvance(rest + dots) > width) rest.chop(1);
  return rest + dots;
}

int CRowListDoc::LoadGrid(int rows, int columns, const char* header_text, const std::int32_t* header_positions,
                          const std::int32_t* cell_kinds, const std::int32_t* cell_positions, const char* cell_text,
                          const double* values, int cell_text_length, int value_count) {
  m_nColumns = std::max(columns, 0);
  m_nRows = std::max(rows, 0);
  m_pCellKinds.clear();
  m_pCellPositions.clear();
  m_pCellText.clear();
  m_pHeaderText.clear();
  m_pHeaders.clear();
  m_pValues.clear();
  try {
    const auto cells = static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nColumns);
    // Cells without their kinds or positions are treated like a failed allocation, so both share
    // the cleanup in the handler. An empty grid may pass null for either array.
    if (cells > 0 && (cell_kinds == nullptr || cell_positions == nullptr)) throw std::bad_alloc();
    m_pCellKinds.assign(cell_kinds, cell_kinds + cells);
    m_pCellPositions.assign(cell_positions, cell_positions + cells);
    if (cell_text != nullptr && cell_text_length > 0) m_pCellText.assign(cell_text, cell_text + cell_text_length);
    // The added terminator ends the last text, since CellText reads from a position up to the next
    // null character.
    m_pCellText.push_back('\0');
    if (values != nullptr && value_count > 0) m_pValues.assign(values, values + value_count);
    if (m_nColumns > 0 && header_text != nullptr && header_positions != nullptr) {
      // The length is found from the last column, so its title must lie last in the buffer. For
      // "A", "BC" stored with their terminators and positions 1 and 3, last is 3 and strlen gives
      // 2; the 5 characters copied include the final terminator.
      const std::int32_t last = header_positions[m_nColumns - 1];
      const std::size_t length = static_cast<std::size_t>(last) + std::strlen(header_text + last - 1);
      m_pHeaderText.assign(header_text, header_text + length);
      m_pHeaderText.push_back('\0');
      for (int k = 0; k < m_nColumns; ++k) {
        // Clamping keeps each pointer inside the copied text; a position past the end lands on the
        // added terminator and gives an empty title. The pointers lead into m_pHeaderText, which
        // must not be changed or grown while m_pHeaders is in use.
        const std::int32_t at = std::clamp<std::int32_t>(header_positions[k], 1,
                                                         static_cast<std::int32_t>(m_pHeaderText.size()));
        m_pHeaders.push_back(m_pHeaderText.data() + at - 1);
      }
    }
  } catch (const std::bad_alloc&) {
    // With no rows, columns or cells left, the view is reset to an empty grid and does not keep
    // showing the former contents.
    m_nRows = m_nColumns = 0;
    m_pCellKinds.clear();
    m_pCellPositions.clear();
    if (m_view != nullptr) m_view->OnInitialUpdate();
    return 0;
  }
  if (m_view != nullptr) m_view->OnInitialUpdate();
  return 1;
}

QString CRowListDoc::WindowTitle() const {
  QString t = QString::fromLatin1(g_DocTypeNames[DocKind::GridReport]);
  if (!m_strSource.isEmpty()) t += QStringLiteral(" - ") + m_strSource;
  return t;
}

void CRowListDoc::UpdateTitle() {
  if (m_view != nullptr && m_view->parentWidget() != nullptr) m_view->parentWidget()->setWindowTitle(WindowTitle());
}

QString CRowListDoc::CellText(int row, int column) const {
  // Row-major index: with 3 columns, row 2 and column 1 give cell 2 * 3 + 1 = 7.
  const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                           static_cast<std::size_t>(column);
  if (cell >= m_pCellKinds.size()) return {};
  const std::int32_t at = m_pCellPositions[cell];
  // Kind 0 makes the position an offset into the cell text; any other kind makes it an index into
  // the values. Both count from 1, so position 5 reads from element 4, and a position outside its
  // array gives an empty text.
  if (m_pCellKinds[cell] == 0) {
    if (at < 1 || static_cast<std::size_t>(at) > m_pCellText.size()) return {};
    return QString::fromLatin1(m_pCellText.data() + at - 1);
  }
  if (at < 1 || static_cast<std::size_t>(at) > m_pValues.size()) return {};
  return FormatGridNumber(m_pValues[static_cast<std::size_t>(at) - 1], column == 0);
}

QString CRowListDoc::Title(int column) const {
  return column >= 0 && column < static_cast<int>(m_pHeaders.size())
             ? QString::fromLatin1(m_pHeaders[static_cast<std::size_t>(column)])
             : QString();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return m_doc.CellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole)
    return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return m_doc.Title(section);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const QPalette& pal = option.palette;
  painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
  painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
  painter->setFont(option.font);
  const QFontMetrics fm(option.font);
  const bool first = index.column() == 0;
  const int margin = first ? 2 : 6;
  const QRect r = option.rect.adjusted(margin, 0, -margin, 0);
  const QString text = index.data(Qt::DisplayRole).toString();
  const QString shown = ShortenText(text, fm, r.width());
  // A shortened text is drawn from the left even in a number column, so that its beginning stays
  // visible. Comparing it with the full text is how the shortening is noticed.
  const Qt::Alignment align = first || shown != text ? Qt::AlignLeft : Qt::AlignRight;
  painter->drawText(r, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), shown);
}

CRowListView::CRowListView(CRowListDoc& doc, QWidget* parent) : QTableView(parent), m_doc(doc) {
  setObjectName(QStringLiteral("gridView"));
  m_model = new GridModel(doc, this);
  setModel(m_model);
  setItemDelegate(new GridCellDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setDefaultSectionSize(50);
  horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Lets LoadGrid and UpdateTitle reach the view; before this, LoadGrid only stores the data.
  doc.m_view = this;
}

void CRowListView::OnInitialUpdate() {
  m_model->Reset();
  // Runs after each load, so column widths the user has dragged return to 50.
  for (int k = 0; k < m_doc.m_nColumns; ++k) setColumnWidth(k, 50);
}

CChildFrameGrid::CChildFrameGrid(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("gridFrame"));
  m_view = new CRowListView(m_doc, this);
  setWidget(m_view);
}

bool CChildFrameGrid::OnCommand(int id) {
  if (id == cmd::FileClose) {
    close();
    return true;
  }
  if (id == views::cmd::CloseAllExceptThisView) return false;
  return false;
}

bool CChildFrameGrid::UpdateCommand(int id, bool& enabled, bool&) {
  // The listed editing and solving commands are claimed and disabled for a grid window. For other
  // ids the result is false and enabled keeps the caller's value.
  switch (id) {
    case cmd::FileClose: enabled = true; return true;
    case cmd::FileSave:
    case cmd::FileSaveAs:
    case cmd::EditUndo:
    case cmd::EditCut:
    case cmd::EditPaste:
    case cmd::Solve:
    case cmd::Solution:
    case cmd::Range:
    case cmd::Look: enabled = false; return true;
    default: return false;
  }
}

namespace views {

CRowListDoc* OpenGridWindow(const QString& source) {
  if (g_pApp == nullptr || g_pApp->MainFrame() == nullptr) return nullptr;
  auto* frame = new CChildFrameGrid;
  frame->resize(640, 420);
  g_pApp->MainFrame()->AddChild(frame);
  CRowListDoc* doc = frame->Document();
  // The source has to be stored before UpdateTitle, which appends it to the window title after " -
  // ". The rows come later through LoadGrid, and the returned document belongs to the frame.
  doc->m_strSource = source;
  doc->UpdateTitle();
  return doc;
}

}  // namespace views

}  // namespace desk
