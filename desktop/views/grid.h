// The row-list grid: the table a browser's grid report gets from the engine
// (cells of text or numbers under column titles), shown in a window of its
// own (kind 17 "Grid Report") as an owner-drawn list with full-row
// selection. The window keeps the table as it was made.
#pragma once

#include <QAbstractTableModel>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/child_frames.h"

namespace desk {

class CRowListDoc {
 public:
  int m_nKind = 17;
  QString m_strSource;
  int m_nColumns = 0, m_nRows = 0;
  std::vector<std::int32_t> m_pCellKinds, m_pCellPositions;
  std::vector<char> m_pCellText, m_pHeaderText;
  std::vector<const char*> m_pHeaders;
  std::vector<double> m_pValues;

  // Copies the engine's table (its blocks' contents) and shows it: 1, or 0
  // when memory ran out (the window then stays empty).
  int LoadGrid(int rows, int columns, const char* header_text, const std::int32_t* header_positions,
               const std::int32_t* cell_kinds, const std::int32_t* cell_positions, const char* cell_text,
               const double* values, int cell_text_length, int value_count);
  void UpdateTitle();
  QString WindowTitle() const;
  // The text a cell shows.
  QString CellText(int row, int column) const;
  QString Title(int column) const;
  class CRowListView* m_view = nullptr;
};

// A number as a grid cell shows it: "%20.8G" in the first column, "%.8G"
// in the others, a "-0" as "0".
QString FormatGridNumber(double value, bool first_column);
// A text shortened to fit a width: characters dropped from its end until
// the rest and "..." fit.
QString ShortenText(const QString& text, const QFontMetrics& fm, int width);

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  GridModel(const CRowListDoc& doc, QObject* parent) : QAbstractTableModel(parent), m_doc(doc) {}
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& = {}) const override { return m_doc.m_nRows; }
  int columnCount(const QModelIndex& = {}) const override { return m_doc.m_nColumns; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const CRowListDoc& m_doc;
};

// Draws a cell as the grid does: the first column left-aligned with a
// margin of 2 pixels, the others right-aligned with 6, shortened with "...".
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CRowListView : public QTableView {
  Q_OBJECT
 public:
  CRowListView(CRowListDoc& doc, QWidget* parent);
  void OnInitialUpdate();
  GridModel* Model() const { return m_model; }

 private:
  CRowListDoc& m_doc;
  GridModel* m_model;
};

class CChildFrameGrid : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT
 public:
  explicit CChildFrameGrid(QWidget* parent = nullptr);
  CRowListDoc* Document() { return &m_doc; }
  CRowListView* View() const { return m_view; }
  bool OnCommand(int id) override;
  bool UpdateCommand(int id, bool& enabled, bool& checked) override;

 private:
  CRowListDoc m_doc;
  CRowListView* m_view;
};

}  // namespace desk
