#include "text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

#include "app.h"
#include "clock.h"
#include "dialogs.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "ids.h"
#include "main_frame.h"
#include "paste_functions.h"

namespace desk {
namespace {
constexpr int kItemCommandWidth = 76;
constexpr int kItemWindowLines = 36;
constexpr int kItemWindowTrim = 37;

int command_width() {
  const int n = g_pApp != nullptr ? g_pApp->LinkGet(kItemCommandWidth) : 0;
  return n > 0 ? n : 800;
}
}  // namespace

QTextCharFormat CTextView::DefaultCharFormat() {
  QTextCharFormat f;
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(10);
  f.setFont(font);
  f.setFontWeight(QFont::Normal);
  f.setFontItalic(false);
  f.setFontUnderline(false);
  f.setFontStrikeOut(false);
  f.clearForeground();
  return f;
}

CTextView::CTextView(CTextDoc* doc, QWidget* parent) : QPlainTextEdit(parent), m_doc(doc) {
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(DefaultCharFormat().font());
  document()->setDefaultFont(DefaultCharFormat().font());
  connect(document(), &QTextDocument::contentsChange, this, &CTextView::MarkDirtyRange);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (!m_coloringActive) HighlightParenPair();
  });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int) { ApplyVisibleColors(); });
}

CTextView::~CTextView() = default;

int CTextView::TextLength() const { return std::max(document()->characterCount() - 1, 0); }
int CTextView::LineCount() const { return document()->blockCount(); }
QString CTextView::LineText(int line) const { return document()->findBlockByNumber(line).text(); }
bool CTextView::IsModified() const { return document()->isModified(); }
void CTextView::SetModified(bool modified) { document()->setModified(modified); }

QString CTextView::LineColumnText() const {
  const QTextCursor c = textCursor();
  return QStringLiteral("Ln %1, Col %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

void CTextView::SetViewText(const QString& text) {
  m_internalEdit = true;
  setPlainText(text);
  m_internalEdit = false;
}

void CTextView::ResetFormatting() {
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.setCharFormat(DefaultCharFormat());
  QTextCursor start(document());
  setTextCursor(start);
  m_undo.clear();
  m_redo.clear();
  SetModified(false);
}

// --- command window -------------------------------------------------------------

void CTextView::AppendText(const std::string& text) {
  QString t = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  m_internalEdit = true;
  c.insertText(t);
  m_internalEdit = false;
  setTextCursor(c);
  ensureCursorVisible();
  if (g_pApp != nullptr) {
    const int lines = g_pApp->LinkGet(kItemWindowLines);
    const int keep = g_pApp->LinkGet(kItemWindowTrim);
    if (lines > 0 && LineCount() > lines) TrimLines(LineCount() - keep);
  }
}

// Removes the lines before first_line (0-based), so that the rest remain.
void CTextView::TrimLines(int first_line) {
  first_line = std::clamp(first_line, 0, LineCount() - 1);
  if (first_line <= 0) return;
  QTextCursor c(document());
  c.movePosition(QTextCursor::Start);
  c.setPosition(document()->findBlockByNumber(first_line).position(), QTextCursor::KeepAnchor);
  m_internalEdit = true;
  c.removeSelectedText();
  m_internalEdit = false;
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  setTextCursor(end);
}

void CTextView::TakeCommandLine(char* buffer, int capacity, std::int32_t& length) {
  length = 0;
  if (!m_lineReady) {
    if (capacity > 0) buffer[0] = '\0';
    return;
  }
  const QByteArray line = m_commandLine.toLatin1();
  const int n = std::min<int>({static_cast<int>(line.size()), command_width(), capacity});
  int count = 0;
  while (count < n && line[count] != '\0' && line[count] != '\r' && line[count] != '\n') ++count;
  std::memcpy(buffer, line.constData(), static_cast<std::size_t>(count));
  length = count;
  m_commandLine.clear();
  m_lineReady = false;
}

// --- keys -----------------------------------------------------------------------

void CTextView::keyPressEvent(QKeyEvent* event) {
  if (g_pApp != nullptr) g_pApp->SetLastKeyTime(Clock::seconds());
  const int key = event->key();
  QTextCursor c = textCursor();
  const int sel_start = c.selectionStart(), sel_end = c.selectionEnd();
  const int sel_len = sel_end - sel_start;
  const bool is_text = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const bool is_enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (key == Qt::Key_Insert) {
    setOverwriteMode(!overwriteMode());
    return;
  }
  if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
    if (sel_len < kUndoLimit) {
      const bool backspace = key == Qt::Key_Backspace;
      const QString text = toPlainText();
      UndoRecord* top = m_undo.empty() ? nullptr : &m_undo.back();
      const int caret = c.position();
      if (top != nullptr && sel_len == 0 && top->start == caret && top->end - top->start < kUndoLimit &&
          top->text.size() < kUndoLimit) {
        // extend below
      } else {
        PushUndo({c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), sel_start, sel_start, sel_start});
        top = &m_undo.back();
      }
      if (sel_len == 0) {
        if (!backspace && caret < text.size()) {
          top->text.append(text.at(caret));
        } else if (backspace && caret > 0) {
          top->text.prepend(text.at(caret - 1));
          top->start -= 1;
          top->end -= 1;
        }
      }
      m_internalEdit = true;
      QPlainTextEdit::keyPressEvent(event);
      m_internalEdit = false;
      if (!m_undo.empty()) m_undo.back().caret = textCursor().position();
    } else {
      QPlainTextEdit::keyPressEvent(event);
    }
    if (key == Qt::Key_Backspace) HighlightParenPair();
    return;
  }
  if ((is_text || is_enter || key == Qt::Key_Tab) && !isReadOnly()) {
    if (sel_len < kUndoLimit) {
      UndoRecord* top = m_undo.empty() ? nullptr : &m_undo.back();
      if (!(top != nullptr && sel_len == 0 && top->caret == sel_start && top->end - top->start < kUndoLimit)) {
        PushUndo({c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), sel_start, sel_start, sel_start});
      }
      m_internalEdit = true;
      QPlainTextEdit::keyPressEvent(event);
      m_internalEdit = false;
      m_undo.back().end = textCursor().position();
      m_undo.back().caret = textCursor().position();
    } else {
      QPlainTextEdit::keyPressEvent(event);
    }
  } else {
    QPlainTextEdit::keyPressEvent(event);
  }
  // The command window hands the line just ended to the engine.
  if (is_enter && m_doc != nullptr && m_doc->Kind() == DocKind::CommandWindow && !m_lineReady) {
    const int line = textCursor().blockNumber() - 1;
    if (line >= 0) {
      QString text = LineText(line).left(command_width());
      m_commandLine = text + QStringLiteral("\r\n");
      m_lineReady = true;
      if (g_pApp != nullptr) g_pApp->WakeWait();
    }
  }
  if (key >= Qt::Key_Left && key <= Qt::Key_Down) HighlightParenPair();
}

void CTextView::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  HighlightParenPair();
}

void CTextView::focusInEvent(QFocusEvent* event) { QPlainTextEdit::focusInEvent(event); }

// Leaving a model window hands its text to the engine; leaving the command
// window marks every document changed (commands may have replaced the model).
void CTextView::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (m_doc == nullptr || g_pApp == nullptr) return;
  if (event->reason() == Qt::PopupFocusReason) return;
  if (IsModelKind(m_doc->Kind())) {
    if (g_pApp->IsEngineStable() && g_pApp->EngineReady()) m_doc->HandOverModel();
  } else if (m_doc->Kind() == DocKind::CommandWindow) {
    CTextDoc::MarkAllChanged();
  }
}

// --- own undo -------------------------------------------------------------------

void CTextView::PushUndo(UndoRecord record) {
  m_redo.clear();
  m_undo.push_back(std::move(record));
  if (static_cast<int>(m_undo.size()) > kUndoDepth) m_undo.erase(m_undo.begin());
}

void CTextView::ReplaceRange(int start, int end, const QString& text) {
  QTextCursor c(document());
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  m_internalEdit = true;
  c.insertText(text);
  m_internalEdit = false;
  setTextCursor(c);
}

void CTextView::Undo() {
  if (m_undo.empty()) return;
  UndoRecord r = m_undo.back();
  m_undo.pop_back();
  QTextCursor c(document());
  c.setPosition(r.start);
  c.setPosition(std::min(r.end, TextLength()), QTextCursor::KeepAnchor);
  const QString removed = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  ReplaceRange(r.start, std::min(r.end, TextLength()), r.text);
  r.end = r.start + static_cast<int>(r.text.size());
  r.text = removed;
  r.caret = r.end;
  m_redo.push_back(std::move(r));
}

void CTextView::Redo() {
  if (m_redo.empty()) return;
  UndoRecord r = m_redo.back();
  m_redo.pop_back();
  QTextCursor c(document());
  c.setPosition(r.start);
  c.setPosition(std::min(r.end, TextLength()), QTextCursor::KeepAnchor);
  const QString removed = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  ReplaceRange(r.start, std::min(r.end, TextLength()), r.text);
  r.end = r.start + static_cast<int>(r.text.size());
  r.text = removed;
  r.caret = r.end;
  m_undo.push_back(std::move(r));
}

void CTextView::Cut() {
  QTextCursor c = textCursor();
  if (!c.hasSelection()) return;
  const int len = c.selectionEnd() - c.selectionStart();
  if (len < kUndoLimit) {
    PushUndo({c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), c.selectionStart(),
              c.selectionStart(), c.selectionStart()});
    m_internalEdit = true;
  }
  cut();
  m_internalEdit = false;
}

void CTextView::Paste() {
  QTextCursor c = textCursor();
  const int len = c.selectionEnd() - c.selectionStart();
  const QString pasted = QGuiApplication::clipboard()->text();
  if (len < kUndoLimit && pasted.size() < kUndoLimit) {
    PushUndo({c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), c.selectionStart(),
              c.selectionStart(), c.selectionStart()});
    m_internalEdit = true;
    paste();
    m_internalEdit = false;
    m_undo.back().end = textCursor().position();
    m_undo.back().caret = m_undo.back().end;
  } else {
    paste();
  }
}

void CTextView::InsertPasteFunction(int id) {
  const QString text = QStringLiteral(" ") + PasteFunctionText(id);
  textCursor().insertText(text);
}

// --- commands ---------------------------------------------------------------------

void CTextView::GoToLine(int line) {
  line = std::clamp(line, 1, LineCount());
  QTextCursor c(document()->findBlockByNumber(line - 1));
  setTextCursor(c);
  ensureCursorVisible();
}

void CTextView::SelectFont() {
  QTextCursor c = textCursor();
  if (!c.hasSelection()) return;
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, c.charFormat().font(), this, QStringLiteral("Font"));
  if (!ok) return;
  QTextCharFormat f;
  f.setFont(chosen);
  c.mergeCharFormat(f);
}

bool CTextView::OnCommand(int id) {
  const bool kind12 = m_doc != nullptr && m_doc->Kind() == DocKind::TarvoGraph;
  switch (id) {
    case cmd::EditUndo: Undo(); return true;
    case cmd::EditRedo: Redo(); return true;
    case cmd::EditCut: case cmd::ContextCut: Cut(); return true;
    case cmd::EditPaste: case cmd::ContextPaste: if (!kind12) Paste(); return true;
    case cmd::EditCopy: case cmd::ContextCopy: copy(); return true;
    case cmd::EditSelectAll: case cmd::ContextSelectAll: selectAll(); return true;
    case cmd::GoToLine: {
      CGoToDlg d(textCursor().blockNumber() + 1, LineCount(), this);
      if (d.exec() == QDialog::Accepted) GoToLine(d.Line());
      return true;
    }
    case cmd::SelectFont: SelectFont(); return true;
    case cmd::MatchParenthesis:
      if (!MatchParenthesis() && g_pApp != nullptr) g_pApp->ShowAppError(1001);
      return true;
    default:
      if (IsPasteFunction(id)) {
        if (!kind12) InsertPasteFunction(id);
        return true;
      }
      return false;
  }
}

bool CTextView::UpdateCommand(int id, bool& enabled, bool&) {
  const bool kind12 = m_doc != nullptr && m_doc->Kind() == DocKind::TarvoGraph;
  const bool model_frame = m_doc != nullptr && IsModelKind(m_doc->Kind());
  switch (id) {
    case cmd::EditUndo: enabled = CanUndo(); return true;
    case cmd::EditRedo: enabled = CanRedo(); return true;
    case cmd::EditCut: case cmd::ContextCut: case cmd::EditCopy: case cmd::ContextCopy: enabled = HasSelection(); return true;
    case cmd::EditPaste: case cmd::ContextPaste: enabled = !kind12; return true;
    case cmd::EditSelectAll: case cmd::ContextSelectAll: enabled = TextLength() > 0; return true;
    case cmd::GoToLine: case cmd::MatchParenthesis: enabled = model_frame && TextLength() > 0; return true;
    case cmd::SelectFont: enabled = HasSelection(); return true;
    default:
      if (IsPasteFunction(id)) {
        enabled = !kind12;
        return true;
      }
      return false;
  }
}

void CTextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  auto add = [&](const QString& text, int id, bool enabled) {
    QAction* a = menu.addAction(text);
    a->setData(id);
    a->setEnabled(enabled);
  };
  bool solve_enabled = false, solve_checked = false;
  if (g_pApp != nullptr && g_pApp->MainFrame() != nullptr && m_doc != nullptr)
    m_doc->UpdateCommand(cmd::Solve, solve_enabled, solve_checked);
  add(QStringLiteral("Cu&t"), cmd::ContextCut, HasSelection());
  add(QStringLiteral("&Copy"), cmd::ContextCopy, HasSelection());
  add(QStringLiteral("&Paste"), cmd::ContextPaste, true);
  add(QStringLiteral("Select &All"), cmd::ContextSelectAll, TextLength() > 0);
  add(QStringLiteral("&Undo"), cmd::EditUndo, CanUndo());
  add(QStringLiteral("&Solve"), cmd::Solve, solve_enabled);
  add(QStringLiteral("C&lose"), cmd::FileClose, true);
  add(QStringLiteral("Close All &Except This"), cmd::CloseAllExceptThis, true);
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen != nullptr && g_pApp != nullptr && g_pApp->MainFrame() != nullptr)
    g_pApp->MainFrame()->RouteCommand(chosen->data().toInt());
}

}  // namespace desk
