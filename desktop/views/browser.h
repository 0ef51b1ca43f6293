// The model browser: the second pane of a model window, a tree of the
// model's objects filled from the engine's two lists, the outline (objects
// of the model text with their lines) and the object view (sets and their
// attributes, rows and scalars of the generated model). Its popup menus ask
// for list reports (report windows) and grid reports (grid windows).
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>

#include <string>
#include <vector>

namespace desk {

class CTextDoc;

// One list of browser objects.
class CTreeStore {
 public:
  // Empties the store and makes room for n entries: 1, or 0 when memory ran out.
  int Allocate(int n);
  void SetEntry(int i, const QString& name, int image, int level, int line);
  void Clear();
  int Count() const { return m_count; }
  const QString& Name(int i) const { return m_names[static_cast<std::size_t>(i)]; }
  int Image(int i) const { return m_image[static_cast<std::size_t>(i)]; }
  int Level(int i) const { return m_level[static_cast<std::size_t>(i)]; }
  int Line(int i) const { return m_line[static_cast<std::size_t>(i)]; }

 private:
  std::vector<int> m_image, m_level, m_line;
  std::vector<QString> m_names;
  int m_count = 0;
};

// The tree's model: the entries of one store under their parents (the
// entry last inserted one level above; the root for level 0).
class OutlineModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit OutlineModel(QObject* parent) : QAbstractItemModel(parent) {}
  // Refills from a store (the root item "MODEL:" alone when it is empty);
  // progress is told the number of each entry placed.
  void Fill(const CTreeStore* store, const std::function<void(int)>& progress);
  int EntryOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<int>(index.internalId()) - 1 : -1;
  }
  int Image(int entry) const;
  QString Text(int entry) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const CTreeStore* m_store = nullptr;
  std::vector<int> m_parent, m_row;
  std::vector<std::vector<int>> m_children;  // of every entry; the root's last
  std::vector<int> m_roots;
};

class COutlineView : public QTreeView {
  Q_OBJECT

 public:
  COutlineView(CTextDoc& doc, QWidget* parent);

  void BuildOutline();
  void FillTree();
  bool RebuildPending() const { return m_rebuild; }
  void SetRebuild() { m_rebuild = true; }
  int ViewMode() const { return m_mode; }
  void SetViewMode(int mode);
  const CTreeStore& ObjectStore() const { return m_objects; }
  const CTreeStore& OutlineStore() const { return m_outline; }
  OutlineModel* Model() const { return m_model; }
  // The kind (image) of the selected item, 0 without one.
  int SelectedKind() const;
  QString SelectedText() const;
  void SelectEntry(int entry);
  QMenu* PopupFor(int kind);

  bool OnCommand(int id);
  void GoToObjectLine(bool check_focus);
  void ExpandAll();
  void CollapseAll();
  void ListReport(int code);
  void GridReport(int code);
  void BrowserSolution();

  static const std::vector<QIcon>& Images();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool ReportStart(int& kind, QString& text, int& stawin);
  void ReportEnd(int stawin);

  CTextDoc& m_doc;
  OutlineModel* m_model;
  CTreeStore m_objects, m_outline;
  bool m_rebuild = true;
  int m_mode = 0;
};

// Set when a browser gains the focus; the next double click consumes it.
extern int g_focusArrival;

}  // namespace desk
