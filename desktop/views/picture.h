// The matrix picture: a window (kind 13 "Tarvo Matrix Picture") that draws
// the nonzero pattern of the generated matrix, one cell per coefficient
// coloured by its sign, the rows and columns in model order or as the
// engine orders them (lower triangular, in blocks), with row and variable
// names, zooming, scrolling, copying and printing.
#pragma once

#include <QDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/child_frames.h"

class QLineEdit;
class QPrinter;
class QScrollBar;

namespace desk {

class CTextDoc;

// "Number of Blocks" (dialog 237): a count of at least 1.
class CBlocksDlg : public QDialog {
  Q_OBJECT
 public:
  CBlocksDlg(int blocks, QWidget* parent);
  int Blocks() const { return m_blocks; }
  void accept() override;

 private:
  QLineEdit* m_edit;
  int m_blocks;
};

class CGraphicDoc {
 public:
  int m_nKind = 13;
  QString m_strSource;
  QString WindowTitle(int mode, int blocks_found) const;
};

class CGraphicView : public QWidget {
  Q_OBJECT

 public:
  CGraphicView(CGraphicDoc& doc, QWidget* parent);

  // The generated matrix as the engine has it (1-based column starts, row
  // indices, negative for a nonlinear entry), the names (text and ends) of
  // the rows and the columns.
  struct Matrix {
    int rows = 0, columns = 0;
    std::vector<std::int32_t> start, row;
    std::vector<double> value;
    std::vector<char> rowText, colText;
    std::vector<std::int32_t> rowEnd, colEnd;
    int rowOffset = 0;  // matrix rows before the picture's first row
  };
  void SetMatrix(Matrix m);
  const Matrix& GetMatrix() const { return m_m; }

  int Mode() const { return m_mode; }
  void SetModeValue(int mode) { m_mode = mode; }
  int& BlocksWanted() { return m_blocksWanted; }
  int BlocksFound() const { return m_blocksFound; }
  // Reads the order of the mode from the engine (modes above 0): the
  // engine's status, mapped to the picture's error codes (0 none).
  int LoadMatrix();
  void SetMode(int mode);
  void UpdateTitle();

  // The range shown (1-based, inclusive).
  int FirstColumn() const { return m_c0; }
  int LastColumn() const { return m_c1; }
  int FirstRow() const { return m_r0; }
  int LastRow() const { return m_r1; }
  void ShowRange(int c0, int c1, int r0, int r1);
  void ShowAll();
  bool AllShown() const;
  void ZoomIn(QPoint at);
  void ZoomOut(QPoint at);
  // Zooms to what a rectangle of the widget covers.
  void ZoomToRect(QRect r);

  bool& RowNames() { return m_rowNames; }
  bool& VarNames() { return m_varNames; }
  bool& ScrollBars() { return m_scrollBars; }

  // Draws the picture into a rectangle of a painter.
  void Draw(QPainter& p, QRect target);
  QImage Picture(QSize size);
  QRect MatrixRect() const { return m_matrixRect; }
  bool PrintTo(QPrinter& printer);
  void OnEditCopy();
  QMenu* PopupMenu();
  bool OnCommand(int id);
  bool UpdateCommand(int id, bool& enabled, bool& checked);
  // The display position of a matrix row or column (1-based), the matrix
  // row or column at a display position.
  int RowAt(int position) const;
  int ColumnAt(int position) const;
  // The block borders of the picture's order: display positions after
  // which a new block starts.
  const std::vector<int>& RowBorders() const { return m_rowBorders; }
  const std::vector<int>& ColumnBorders() const { return m_colBorders; }
  int DrawingDepth() const { return m_drawing; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Layout;
  Layout ComputeLayout(QRect target) const;
  // Forgets the orders, positions and block borders of the rows and columns.
  void ClearOrders();
  void PlaceScrollBars();
  void DrawCells(QPainter& p, const Layout& L) const;
  void DrawBlockBorders(QPainter& p, const Layout& L) const;
  void DrawNames(QPainter& p, const Layout& L) const;
  std::string Name(bool row, int index) const;

  CGraphicDoc& m_doc;
  Matrix m_m;
  int m_mode = 0;
  int m_drawing = 0;
  int m_c0 = 1, m_c1 = 0, m_r0 = 1, m_r1 = 0;
  int m_blocksWanted = 4, m_blocksFound = 0;
  std::vector<int> m_rowOrder, m_rowPos, m_colOrder, m_colPos;  // 1-based, index 0 unused
  std::vector<int> m_rowBorders, m_colBorders;
  bool m_rowNames = true, m_varNames = true, m_scrollBars = true;
  QPoint m_lastRightClick;
  QRect m_matrixRect;
  QPoint m_dragFrom;
  QRect m_band;
  bool m_dragging = false;
  QScrollBar *m_vbar, *m_hbar;
};

class CChildFrameGraph : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT
 public:
  explicit CChildFrameGraph(int kind, QWidget* parent = nullptr);
  CGraphicDoc* Document() { return &m_doc; }
  CGraphicView* View() const { return m_view; }
  bool OnCommand(int id) override;
  bool UpdateCommand(int id, bool& enabled, bool& checked) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CGraphicDoc m_doc;
  CGraphicView* m_view;
};

namespace views {
// The picture commands' ids of the picture's popup menu.
namespace picture_cmd {
inline constexpr int Unpermuted = 40434, LowerTriangular = 40436, BlockGp1 = 40452, BlockGp2 = 40453,
                     BlockRowNames = 40455, BlockUser = 40457, ZoomIn = 50001, ZoomOut = 50002, ViewAll = 50003,
                     RowNames = 50004, VarNames = 50005, ScrollBars = 50006;
}
CChildFrameGraph* OpenPictureFrame(int kind, const QString& source);
}  // namespace views

}  // namespace desk
