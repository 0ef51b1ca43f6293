/*
 * Shows a model's objects as a tree and runs reports on the selected one. BuildOutline copies the
 * engine's two lists into two stores and marks the tree stale; FillTree then places the store of
 * the current view mode in the tree's model, which keeps a pointer to that store. Gaining the
 * focus runs the generator and then FillTree, so that is when a stale tree catches up. Menu
 * choices reach OnCommand as command numbers, and two tables turn most of them into report codes.
 * A report runs between ReportStart and ReportEnd, which take the engine, record its output and
 * put the changed settings back.
 */
#include "browser.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTextBlock>

#include <algorithm>
#include <new>

#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "document/tolerances.h"
#include "grid.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/engine_calls.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"
#include "views.h"

namespace desk {

int g_focusArrival = 0;

namespace {

// Item numbers for LinkGet and LinkSet. The line length, the status window and kItemMregen are
// changed for the time of a run and put back after it; the other three are just read here.
constexpr int kItemLinlen = 16, kItemAttributes = 32, kItemStatusWindow = 35, kItemCommandWidth = 76,
              kItemSets = 77, kItemMregen = 78;
// Levels above this are clamped to it, so Fill can keep the last entry of every level in a fixed
// array of 64.
constexpr int kMaxLevel = 63;

namespace id {
// These numbers travel as the data of menu actions and come back in OnCommand. They must stay out
// of the two code tables below, since OnCommand searches the tables first.
constexpr int Solve = 40078, Statistics = 40077, Solution = 40151, ObjectView = 40081, OutlineView = 40080,
              CloseBrowser = 40088, Browser = 40089, GoToLine = 40144, ExpandAll = 40174, CollapseAll = 40176,
              GraphAttr = 40179, GraphRow = 40180;
}

struct CodeOf {
  int command, code;
};
// Two commands share code 0, the table of a set. ListReport sends codes 0 and 18 to table reports
// of their own and passes the others to the engine's list report as they are.
constexpr CodeOf kListCodes[] = {{40095, 0}, {40126, 0},  {40099, 1},  {40123, 10}, {40100, 2},  {40125, 11},
                                 {40112, 3}, {40109, 7},  {40139, 16}, {40113, 4},  {40108, 6},  {40133, 8},
                                 {40132, 15}, {40140, 17}, {40107, 5}, {40130, 14}, {40142, 18}};
// Every code here must also pass the range test in GridReport (1 to 8 or 14 to 17); a code outside
// it would end in an empty run.
constexpr CodeOf kGridCodes[] = {{40155, 1}, {40156, 2}, {40157, 3},  {40168, 7},  {40170, 16}, {40159, 4},
                                 {40163, 6}, {40169, 8}, {40167, 15}, {40173, 17}, {40161, 5},  {40165, 14}};

// The kinds are image numbers, counted from 0. They are the ones for which PopupFor offers
// reports, so a kind added to one place has to be added to the other, or ReportStart refuses it.
bool report_kind(int kind) {
  return kind == 1 || kind == 6 || kind == 7 || kind == 10 || kind == 12 || kind == 16 || kind == 17;
}

// Draws the picture for image number k, 14 by 14 pixels like the view's icon size. Images() asks
// for 0 to 17, so the default case draws number 17.
QIcon make_icon(int k) {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont f(QStringLiteral("Liberation Serif"));
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  // Works on a copy of f, so that an italic glyph does not leave the next one italic. It sets font
  // and pen on the shared painter, but leaves the painter's transformation alone.
  auto glyph = [&](const QString& s, const QColor& c, bool italic = false) {
    QFont g = f;
    g.setItalic(italic);
    p.setFont(g);
    p.setPen(c);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, s);
  };
  const QColor grey(110, 110, 110), red(200, 30, 30), blue(30, 60, 200), magenta(200, 0, 200);
  switch (k) {
    case 0: glyph(QStringLiteral("\u03A3"), QColor(0, 0, 0)); break;
    case 1: glyph(QStringLiteral("[.]"), grey); break;
    // The smaller font makes two lines of digits fit into the 14 pixels.
    case 2: f.setPixelSize(7); p.setFont(f); p.setPen(QColor(0, 0, 0)); p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QStringLiteral("10\n01")); break;
    // Qt counts angles in sixteenths of a degree, so this is three quarters of a circle.
    case 3: p.setBrush(QColor(230, 170, 40)); p.setPen(QColor(0, 0, 0)); p.drawPie(QRect(1, 1, 12, 12), 0, 270 * 16); break;
    case 4: p.setPen(QColor(0, 0, 0)); p.drawRect(0, 0, 13, 13); glyph(QStringLiteral("\u03A3"), QColor(0, 0, 0)); break;
    case 5: glyph(QStringLiteral("X\u2080"), QColor(0, 0, 0)); break;
    case 6: glyph(QStringLiteral("{.}"), red); break;
    case 7: glyph(QStringLiteral("X"), blue, true); break;
    case 8: glyph(QStringLiteral("\u2190"), QColor(0, 0, 0)); break;
    case 9: glyph(QStringLiteral("\u2192"), QColor(0, 0, 0)); break;
    case 10: glyph(QStringLiteral("S"), grey); break;
    case 11: p.setPen(QColor(0, 0, 0)); p.drawRect(2, 2, 9, 9); break;
    case 12: glyph(QStringLiteral("f"), grey, true); break;
    // The shift stays on the painter, so the second letter lands 4 pixels to the right and partly
    // over the first.
    case 13: glyph(QStringLiteral("f"), red, true); p.translate(4, 0); glyph(QStringLiteral("f"), blue, true); break;
    case 14: p.setPen(red); p.drawEllipse(QRect(1, 1, 12, 12)); p.drawEllipse(QRect(4, 4, 6, 6)); break;
    case 15: glyph(QStringLiteral("?"), blue); break;
    case 16: glyph(QStringLiteral("S"), magenta); break;
    default: glyph(QStringLiteral("ff"), red, true); break;
  }
  return QIcon(pm);
}

}  // namespace

// --- store ---------------------------------------------------------------------------------

int CTreeStore::Allocate(int n) {
  // The old entries go first, even if the new room cannot be had. The count is set after all four
  // vectors have their size, so a failed call leaves an empty store and not a half-sized one.
  Clear();
  try {
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    m_image.assign(size, 0);
    m_level.assign(size, 0);
    m_line.assign(size, 0);
    m_names.assign(size, QString());
  } catch (const std::bad_alloc&) {
    Clear();
    return 0;
  }
  m_count = n;
  return 1;
}

// The index counts from 0 and is not checked: it must be below the number given to Allocate.
void CTreeStore::SetEntry(int i, const QString& name, int image, int level, int line) {
  const auto k = static_cast<std::size_t>(i);
  m_names[k] = name;
  m_image[k] = image;
  m_level[k] = level;
  m_line[k] = line;
}

void CTreeStore::Clear() {
  m_image.clear();
  m_level.clear();
  m_line.clear();
  m_names.clear();
  m_count = 0;
}

// --- model ---------------------------------------------------------------------------------

void OutlineModel::Fill(const CTreeStore* store, const std::function<void(int)>& progress) {
  // Places the entries in one pass over the list, which gives each item after its parent. Levels
  // 0, 1, 2, 1, 0 make entry 1 a child of 0, entry 2 a child of 1, entry 3 the second child of 0
  // and entry 4 a second root. The reset calls around the pass tell the view to drop its indexes,
  // which would otherwise name entries of the old list.
  beginResetModel();
  // The pointer is kept, not a copy: Text and Image read the store at the time they are called. An
  // empty store counts as none.
  m_store = store != nullptr && store->Count() > 0 ? store : nullptr;
  // Without a store there is still one entry, number 0, for which Text gives "MODEL:" and Image
  // gives 0.
  const int n = m_store != nullptr ? m_store->Count() : 1;
  m_parent.assign(static_cast<std::size_t>(n), -1);
  m_row.assign(static_cast<std::size_t>(n), 0);
  m_children.assign(static_cast<std::size_t>(n), {});
  m_roots.clear();
  int last[kMaxLevel + 1];
  std::fill(std::begin(last), std::end(last), -1);
  for (int i = 0; i < n; ++i) {
    const int level = m_store != nullptr ? std::clamp(m_store->Level(i), 0, kMaxLevel) : 0;
    // An entry whose level has no parent above it stands at the root.
    const int parent = level > 0 ? last[level - 1] : -1;
    m_parent[static_cast<std::size_t>(i)] = parent;
    std::vector<int>& siblings = parent >= 0 ? m_children[static_cast<std::size_t>(parent)] : m_roots;
    m_row[static_cast<std::size_t>(i)] = static_cast<int>(siblings.size());
    siblings.push_back(i);
    last[level] = i;
    // Forgets the deeper levels of the previous branch. With levels 0, 1, 0, 2 the last entry
    // would otherwise become a child of entry 1, which belongs to the first root.
    for (int l = level + 1; l <= kMaxLevel; ++l) last[l] = -1;
    if (progress) progress(i);
  }
  endResetModel();
}

// The clamp protects data(), which uses the number as an unchecked index into the 18 icons.
int OutlineModel::Image(int entry) const {
  if (m_store == nullptr) return 0;
  return std::clamp(m_store->Image(entry), 0, 17);
}

QString OutlineModel::Text(int entry) const {
  if (m_store == nullptr) return QStringLiteral("MODEL:");
  return m_store->Name(entry);
}

// The internal id is the entry number plus 1, and EntryOf takes the 1 off again. Entry 4 in row 1
// thus carries id 5, from which its parent and children can be looked up without a node object.
QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
  const std::vector<int>* list = &m_roots;
  if (parent.isValid()) list = &m_children[static_cast<std::size_t>(EntryOf(parent))];
  if (row < 0 || row >= static_cast<int>(list->size()) || column != 0) return {};
  return createIndex(row, 0, static_cast<quintptr>((*list)[static_cast<std::size_t>(row)] + 1));
}

// The parent's index needs the parent's own row from m_row: Qt compares row, column and id, so a
// wrong row would make two indexes of one item differ.
QModelIndex OutlineModel::parent(const QModelIndex& child) const {
  const int e = EntryOf(child);
  if (e < 0) return {};
  const int p = m_parent[static_cast<std::size_t>(e)];
  if (p < 0) return {};
  return createIndex(m_row[static_cast<std::size_t>(p)], 0, static_cast<quintptr>(p + 1));
}

// In keeping with Qt's rule for trees, children hang on column 0 alone.
int OutlineModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(m_roots.size());
  if (parent.column() != 0) return 0;
  return static_cast<int>(m_children[static_cast<std::size_t>(EntryOf(parent))].size());
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
  const int e = EntryOf(index);
  if (e < 0) return {};
  if (role == Qt::DisplayRole) return Text(e);
  if (role == Qt::DecorationRole) return COutlineView::Images()[static_cast<std::size_t>(Image(e))];
  if (role == Qt::UserRole) return e;
  return {};
}

// --- view ----------------------------------------------------------------------------------

const std::vector<QIcon>& COutlineView::Images() {
  // Built at the first call and not at program start, because a QPixmap needs a running
  // QGuiApplication.
  static const std::vector<QIcon> icons = [] {
    std::vector<QIcon> v;
    for (int k = 0; k < 18; ++k) v.push_back(make_icon(k));
    return v;
  }();
  return icons;
}

COutlineView::COutlineView(CTextDoc& doc, QWidget* parent) : QTreeView(parent), m_doc(doc) {
  setObjectName(QStringLiteral("browserPane"));
  setHeaderHidden(true);
  setRootIsDecorated(true);
  // Every row has the same height, so Qt need not measure each one in a long list.
  setUniformRowHeights(true);
  setIconSize(QSize(14, 14));
  // mouseDoubleClickEvent opens and closes the item itself. With Qt's own handling left on, the
  // item would be toggled twice and stay as it was.
  setExpandsOnDoubleClick(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, QColor(230, 230, 230));
  setPalette(pal);
  m_model = new OutlineModel(this);
  setModel(m_model);
  // Shows the lone "MODEL:" item until the first list arrives.
  m_model->Fill(nullptr, {});
}

void COutlineView::BuildOutline() {
  // Set before the early return, so the next FillTree rebuilds the tree even if the engine could
  // not be asked.
  m_rebuild = true;
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return;
  char name[256];
  auto read = [&](CTreeStore& store, bool outline) {
    const std::int32_t n = outline ? engine().GETOUTLOBJCOUNT(app->env()) : engine().GETOBJVWCOUNT(app->env());
    if (n > 0) {
      if (store.Allocate(n) == 0) return;
      // The engine numbers its objects from 1 and takes the number by address; the store counts
      // from 0.
      for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t kind = 0, level = 0, line = 0;
        name[0] = '\0';
        if (outline) engine().GETOUTLOBJ(app->heap(), app->env(), &i, &kind, &level, &line, name, 256);
        else engine().GETOBJVWOBJ(app->heap(), app->env(), &i, &kind, &level, name, 256);
        // Ends the text inside the buffer even if the engine filled all 256 bytes.
        name[255] = '\0';
        // The engine numbers the kinds from 1; the images from 0.
        store.SetEntry(i - 1, QString::fromLatin1(name), std::max(kind - 1, 0), level, outline ? line : 0);
      }
    } else if (store.Allocate(1) != 0) {
      store.SetEntry(0, QStringLiteral("MODEL:"), 0, 0, outline ? 1 : 0);
    }
  };
  read(m_outline, true);
  read(m_objects, false);
}

void COutlineView::FillTree() {
  // Makes repeated calls cheap: focusInEvent calls this each time it has run the generator, and
  // without a pending rebuild the tree keeps its open branches and its selection.
  if (!m_rebuild) return;
  const CTreeStore& store = m_mode == 1 ? m_outline : m_objects;
  const int count = store.Count();
  CMainFrame* frame = g_pApp != nullptr ? g_pApp->MainFrame() : nullptr;
  // The progress display is updated and removed only if it was really put up.
  const bool progress = frame != nullptr && count > 0 && frame->PostProgress(count, QStringLiteral("Building model outline ...")) != 0;
  m_model->Fill(count > 0 ? &store : nullptr, [&](int i) {
    if (progress) frame->UpdateProgress(i);
  });
  m_rebuild = false;
  if (progress) frame->RemoveProgress();
}

// Both lists are already in their stores, so changing the view does not ask the engine. Mode 1 is
// the outline, other values give the object view.
void COutlineView::SetViewMode(int mode) {
  m_mode = mode;
  m_rebuild = true;
  FillTree();
}

int COutlineView::SelectedKind() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? m_model->Image(m_model->EntryOf(i)) : 0;
}

QString COutlineView::SelectedText() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? m_model->Text(m_model->EntryOf(i)) : QString();
}

// Without a match the selection stays as it is.
void COutlineView::SelectEntry(int entry) {
  // The entries below an item come after it: the search goes down only
  // where the entry can lie.
  std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
      const QModelIndex i = m_model->index(r, 0, parent);
      if (m_model->EntryOf(i) == entry) return i;
      if (m_model->EntryOf(i) < entry) {
        const QModelIndex deeper = find(i);
        if (deeper.isValid()) return deeper;
      }
    }
    return {};
  };
  const QModelIndex i = find({});
  if (i.isValid()) {
    setCurrentIndex(i);
    scrollTo(i);
  }
}

// The focus flag is shared by all browsers. A double click whose first press brought the focus
// here finds it set, clears it and does nothing else; the next one works. Focus that came by
// keyboard uses up one double click in the same way.
void COutlineView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (g_focusArrival != 0) {
    g_focusArrival = 0;
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
  const QModelIndex i = indexAt(event->position().toPoint());
  if (i.isValid()) {
    setCurrentIndex(i);
    setExpanded(i, !isExpanded(i));
  }
  // Comes last because it moves the focus into the text. It goes by the current item, so a double
  // click on empty space goes to the line of the item selected before.
  GoToObjectLine(false);
}

// Selects the object's whole line in the edit view. Just the outline has line numbers, so the
// object view does nothing here; nor does an entry with a line below 1.
void COutlineView::GoToObjectLine(bool) {
  if (m_mode != 1) return;
  const QModelIndex i = currentIndex();
  const int e = m_model->EntryOf(i);
  if (e < 0 || e >= m_outline.Count()) return;
  const int line = m_outline.Line(e);
  CTextView* v = m_doc.GetEditView();
  if (v == nullptr || line < 1) return;
  v->setFocus();
  v->GoToLine(line);
  QTextCursor c(v->document()->findBlockByNumber(line - 1));
  const QTextBlock next = v->document()->findBlockByNumber(line);
  c.setPosition(next.isValid() ? next.position() : v->document()->characterCount() - 1, QTextCursor::KeepAnchor);
  v->setTextCursor(c);
}

void COutlineView::focusInEvent(QFocusEvent* event) {
  g_focusArrival = 1;
  QTreeView::focusInEvent(event);
  CTARVOApp* app = g_pApp;
  // A report holds the engine as not stable while it works, so a focus change during a report does
  // not start a second run.
  if (app == nullptr || !m_doc.CanRun() || !app->IsEngineStable()) return;
  // Both settings are switched off for this run and put back below, before the tree is filled.
  const std::int32_t mregen = app->LinkGet(kItemMregen), stawin = app->LinkGet(kItemStatusWindow);
  app->LinkSet(kItemMregen, 0);
  app->LinkSet(kItemStatusWindow, 0);
  CTARVOTolerances t;
  const bool loaded = t.Load();
  const std::int32_t terseo = loaded ? t.Int(prm_TERSEO) : 0;
  if (loaded) {
    t.SetInt(prm_TERSEO, 3);
    t.Store();
  }
  m_doc.RunGenerator();
  // The tolerances are loaded again, so that just this one value is put back and other values
  // stored during the run survive.
  if (loaded && t.Load()) {
    t.SetInt(prm_TERSEO, terseo);
    t.Store();
  }
  app->LinkSet(kItemMregen, mregen);
  app->LinkSet(kItemStatusWindow, stawin);
  FillTree();
}

// The caller owns the menu. Each action carries its command number as data, which mousePressEvent
// hands to OnCommand. Kind is the image number of the item; kind 0 also serves a click on empty
// space.
QMenu* COutlineView::PopupFor(int kind) {
  auto* menu = new QMenu(this);
  auto add = [&](int id, const char* text) { menu->addAction(QString::fromLatin1(text))->setData(id); };
  auto tail = [&] {
    add(id::ExpandAll, "Expand All");
    add(id::CollapseAll, "Collapse All");
    menu->addSeparator();
    add(id::CloseBrowser, "Close Browser");
  };
  switch (kind) {
    case 0:
      add(id::ObjectView, "Object View");
      add(id::OutlineView, "Outline View");
      menu->addSeparator();
      add(id::ExpandAll, "Expand All");
      add(id::CollapseAll, "Collapse All");
      menu->addSeparator();
      add(id::Solve, "Solve");
      menu->addSeparator();
      add(id::Statistics, "Statistics");
      add(id::Solution, "Solution");
      menu->addSeparator();
      add(id::CloseBrowser, "Close Browser");
      break;
    case 1:
      add(40126, "Table");
      add(40123, "List");
      add(40125, "List with Attributes");
      menu->addSeparator();
      tail();
      break;
    case 6:
      add(40155, "Grid");
      add(40156, "Grid with Attributes");
      menu->addSeparator();
      add(40095, "List Table");
      add(40099, "List");
      add(40100, "List with Attributes");
      menu->addSeparator();
      tail();
      break;
    case 7:
      add(40157, "Grid Primal");
      add(40159, "Grid All");
      menu->addSeparator();
      add(40142, "List Table");
      add(40112, "List Primal");
      add(40113, "List All");
      menu->addSeparator();
      add(id::GraphAttr, "Graph");
      menu->addSeparator();
      tail();
      break;
    case 10:
      add(40168, "Grid Primal");
      add(40169, "Grid All");
      menu->addSeparator();
      add(40109, "List Primal");
      add(40133, "List All");
      menu->addSeparator();
      tail();
      break;
    case 12:
      add(40161, "Grid Slack");
      add(40163, "Grid All");
      menu->addSeparator();
      add(40107, "List Slack");
      add(40108, "List All");
      menu->addSeparator();
      add(id::GraphRow, "Graph");
      menu->addSeparator();
      tail();
      break;
    case 16:
      add(40170, "Grid Primal");
      add(40173, "Grid All");
      menu->addSeparator();
      add(40139, "List Primal");
      add(40140, "List All");
      menu->addSeparator();
      tail();
      break;
    case 17:
      add(40165, "Grid Slack");
      add(40167, "Grid All");
      menu->addSeparator();
      add(40130, "List Slack");
      add(40132, "List All");
      menu->addSeparator();
      tail();
      break;
    default: tail(); break;
  }
  return menu;
}

void COutlineView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QTreeView::mousePressEvent(event);
    return;
  }
  const QModelIndex hit = indexAt(event->position().toPoint());
  int kind = 0;
  if (hit.isValid()) {
    // The item becomes current before the menu opens, because the reports take their object from
    // the current index and not from the click.
    setCurrentIndex(hit);
    kind = m_model->Image(m_model->EntryOf(hit));
  }
  // The menu has this view as parent but is deleted here at the end of the call; a QObject signs
  // off from its parent when deleted, so it is not freed twice.
  std::unique_ptr<QMenu> menu(PopupFor(kind));
  // Waits until the menu closes; null means it was dismissed without a choice.
  QAction* chosen = menu->exec(event->globalPosition().toPoint());
  if (chosen != nullptr) OnCommand(chosen->data().toInt());
}

void COutlineView::ExpandAll() {
  expandAll();
  // Opening every branch can push the current item out of sight, so it is brought back; without
  // one the view goes to the first item.
  const QModelIndex i = currentIndex().isValid() ? currentIndex() : m_model->index(0, 0);
  if (i.isValid()) scrollTo(i);
}

void COutlineView::CollapseAll() { collapseAll(); }

// True means that the command belongs to the browser, even when it had nothing to do, such as
// statistics for an empty text. For example, 40126 runs ListReport(0) and 40155 runs
// GridReport(1).
bool COutlineView::OnCommand(int command) {
  for (const CodeOf& c : kListCodes)
    if (c.command == command) {
      ListReport(c.code);
      return true;
    }
  for (const CodeOf& c : kGridCodes)
    if (c.command == command) {
      GridReport(c.code);
      return true;
    }
  switch (command) {
    case id::Solve: m_doc.OnSolve(); return true;
    case id::Statistics:
      if (!m_doc.IsTextEmpty()) m_doc.ShowModelStatistics();
      return true;
    case id::Solution: BrowserSolution(); return true;
    case id::ObjectView: SetViewMode(0); return true;
    case id::OutlineView: SetViewMode(1); return true;
    case id::CloseBrowser:
      if (IsModelKind(m_doc.Kind()) && m_doc.Kind() != DocKind::PelkaModel && m_doc.Frame() != nullptr)
        m_doc.Frame()->ShowBrowser(false);
      return true;
    case id::Browser: views::ToggleBrowser(m_doc); return true;
    case id::GoToLine: GoToObjectLine(false); return true;
    case id::ExpandAll: ExpandAll(); return true;
    case id::CollapseAll: CollapseAll(); return true;
    case id::GraphAttr: case id::GraphRow: return true;  // accepted, nothing to draw
    default: return false;
  }
}

void COutlineView::BrowserSolution() {
  CTARVOApp* app = g_pApp;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  if (m_doc.IsTextEmpty()) return;
  // The model goes over before the engine is marked as busy; from there until the report is shown,
  // other callers that test the flag stay out.
  m_doc.HandOverModel();
  app->SetEngineStable(false);
  app->BeginRecording();
  engine().RESULTSUMMARY(app->heap(), app->env());
  // The engine takes its numbers by address, so even constants need a variable.
  const std::int32_t zero = 0, one = 1;
  engine().OUTSOL(app->heap(), app->env(), &zero, "", 1, &zero, "", 1, &zero, &one, &zero);
  m_doc.ShowRecordedReport(DocKind::SolutionReport, true);
  app->SetEngineStable(true);
}

// --- reports -------------------------------------------------------------------------------

bool COutlineView::ReportStart(int& kind, QString& text, int& stawin) {
  // The checks stand before the first change, so false leaves nothing to undo. After true the
  // engine is marked busy and recording, and the caller must reach ReportEnd with the returned
  // stawin.
  CTARVOApp* app = g_pApp;
  if (!currentIndex().isValid()) return false;
  kind = SelectedKind();
  if (!report_kind(kind)) return false;
  text = SelectedText();
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return false;
  }
  m_doc.HandOverModel();
  app->SetEngineStable(false);
  stawin = app->LinkGet(kItemStatusWindow);
  // The status window is switched off just for the report itself; if the model must still be
  // generated, it keeps its setting. The old value was saved above in both cases.
  if (engine().NEEDTOGENERATE(app->heap(), app->env()) == 0) app->LinkSet(kItemStatusWindow, 0);
  app->BeginRecording();
  return true;
}

void COutlineView::ReportEnd(int stawin) {
  CTARVOApp* app = g_pApp;
  // The engine is released last: a browser that gains the focus while the report window opens
  // still finds it busy and does not run the generator.
  m_doc.ShowRecordedReport(DocKind::TarvoReport, true);
  app->LinkSet(kItemStatusWindow, stawin);
  app->SetEngineStable(true);
}

void COutlineView::ListReport(int code) {
  int kind = 0, stawin = 0;
  QString text;
  if (!ReportStart(kind, text, stawin)) return;
  CTARVOApp* app = g_pApp;
  const std::int32_t linlen = app->LinkGet(kItemLinlen);
  // The report is laid out for the width of the command window. The old line length is put back
  // before the report is shown.
  app->LinkSet(kItemLinlen, app->LinkGet(kItemCommandWidth));
  const std::int64_t sets = app->LinkGet(kItemSets), attributes = app->LinkGet(kItemAttributes);
  // Computed in 64 bits and then held between 100 and 2^28. 20 sets and 30 attributes give 3000
  // numbers; 2 sets and 4 attributes would give 40 and get 100.
  std::int32_t size = static_cast<std::int32_t>(std::clamp<std::int64_t>(5 * sets * attributes, 100, 1 << 28));
  std::vector<std::int32_t> work(static_cast<std::size_t>(size), 0);
  const QByteArray name = text.toLatin1();
  if (code == 0) {
    engine().SETTABLEREPORT(app->heap(), app->env(), name.constData(), 1, &size, work.data());
  } else if (code == 18) {
    engine().ATTRTABLEREPORT(app->heap(), app->env(), name.constData(), 1, &size, work.data());
  } else {
    const std::int32_t c = code, one = 1;
    engine().SETLISTREPORT(app->heap(), app->env(), &c, &one, work.data(), &size, name.constData(), 1);
  }
  app->LinkSet(kItemLinlen, linlen);
  // Remembered so that the cursor is moved to the top just when the report came up in another
  // document; if the same one is still active, its cursor stays.
  CTextDoc* before = app->MainFrame() != nullptr ? app->MainFrame()->FindActiveChildDocument() : nullptr;
  ReportEnd(stawin);
  if (CTextDoc* report = app->MainFrame() != nullptr ? app->MainFrame()->FindActiveChildDocument() : nullptr;
      report != nullptr && report != before && report->GetEditView() != nullptr) {
    QTextCursor c = report->GetEditView()->textCursor();
    c.setPosition(0);
    report->GetEditView()->setTextCursor(c);
  }
}

void COutlineView::GridReport(int code) {
  int kind = 0, stawin = 0;
  QString text;
  if (!ReportStart(kind, text, stawin)) return;
  CTARVOApp* app = g_pApp;
  if ((code >= 1 && code <= 8) || (code >= 14 && code <= 17)) {
    // Zero stands for no block. Thus the loop at the end can release exactly what the engine made,
    // whether or not the table was completed.
    std::int32_t ids[6] = {0, 0, 0, 0, 0, 0};
    std::int32_t rows = 0, columns = 0, text_bytes = 0, value_count = 0;
    const std::int32_t c = code;
    const QByteArray name = text.toLatin1();
    const bool built = engine().BUILDLISTTABLE(app->heap(), app->env(), &c, name.constData(), 1, &ids[0], &ids[1],
                                               &ids[2], &ids[3], &ids[4], &ids[5], &rows, &columns, &text_bytes,
                                               &value_count) != 0;
    if (built) {
      CRowListDoc* grid = views::OpenGridWindow(text);
      // Turns a block number into an address, null for a block that was not made. The grid wants
      // the blocks in another order than the engine gives them, hence the indexes 4, 5, 0, 1, 2, 3
      // below.
      auto address = [&](int k) -> const void* {
        if (ids[k] == 0) return nullptr;
        std::int64_t a = 0;
        engine().GETBLKADDR(app->heap(), app->env(), &ids[k], &a);
        return reinterpret_cast<const void*>(a);
      };
      if (grid != nullptr)
        grid->LoadGrid(rows, columns, static_cast<const char*>(address(4)), static_cast<const std::int32_t*>(address(5)),
                       static_cast<const std::int32_t*>(address(0)), static_cast<const std::int32_t*>(address(1)),
                       static_cast<const char*>(address(2)), static_cast<const double*>(address(3)), text_bytes,
                       value_count);
    }
    // The addresses given to LoadGrid are good up to here; the grid must not use them later.
    for (std::int32_t& id : ids)
      if (id != 0) engine().RLSBLK(app->env(), &id);
  }
  ReportEnd(stawin);
}

// --- the pane of a model window --------------------------------------------------------------

namespace views {

QWidget* CreateBrowserPane(CTextDoc& doc, QWidget* parent) { return new COutlineView(doc, parent); }

// Refreshes the stores and leaves the visible tree to the next FillTree. The cast gives null for a
// pane that is missing or of another class.
void RebuildOutline(CTextDoc& doc) {
  if (doc.Frame() == nullptr) return;
  if (auto* v = qobject_cast<COutlineView*>(doc.Frame()->BrowserPane())) v->BuildOutline();
}

void ToggleBrowser(CTextDoc& doc) {
  CSplitterFrame* frame = doc.Frame();
  if (frame == nullptr || !HasBrowserPane(doc.Kind())) return;
  const bool show = !frame->BrowserVisible();
  frame->ShowBrowser(show);
  if (show && frame->Splitter() != nullptr) {
    // The text gets seven tenths and the browser the rest. Taking the rest by subtraction loses no
    // pixel to rounding: a width of 105 gives 73 and 32. The floor of 100 covers a splitter that
    // has no width yet.
    const int w = std::max(frame->Splitter()->width(), 100);
    frame->Splitter()->setSizes({w * 7 / 10, w - w * 7 / 10});
  }
  if (auto* v = qobject_cast<COutlineView*>(frame->BrowserPane())) v->SetRebuild();
  // The next run compiles the model again, so that the engine makes the
  // browser's lists for it.
  if (g_pApp != nullptr && g_pApp->IsEngineStable() && g_pApp->env() != nullptr)
    engine().RLSCOMPANDGEN(g_pApp->heap(), g_pApp->env());
  CTextDoc::MarkAllChanged();
}

}  // namespace views

}  // namespace desk
