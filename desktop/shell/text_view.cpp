#include "text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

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

CTextView::~CTextView() {
  if (m_bgProgress && g_pApp != nullptr && g_pApp->MainFrame() != nullptr) g_pApp->MainFrame()->RemoveProgress();
}

namespace {
// The characters the editor holds for engine text (a CR LF is one).
int editor_length(std::string_view text) {
  std::size_t n = text.size();
  for (std::size_t i = text.find("\r\n"); i != std::string_view::npos; i = text.find("\r\n", i + 2)) --n;
  return static_cast<int>(n);
}
}  // namespace

int CTextView::DocLength() const { return std::max(document()->characterCount() - 1, 0); }

int CTextView::TextLength() const {
  FlushAppends();
  if (m_fill.empty()) return DocLength();
  if (m_fillLeft < 0) m_fillLeft = editor_length(std::string_view(m_fill).substr(m_fillAt));
  return DocLength() + m_fillLeft;
}

bool CTextView::IsEmpty() const {
  FlushAppends();
  return DocLength() == 0 && m_fill.empty();
}

int CTextView::LineCount() const {
  FlushAppends();
  CompleteFill();
  return document()->blockCount();
}

QString CTextView::LineText(int line) const {
  FlushAppends();
  CompleteFill();
  return document()->findBlockByNumber(line).text();
}

QString CTextView::Text() const {
  FlushAppends();
  CompleteFill();
  return toPlainText();
}
bool CTextView::IsModified() const { return document()->isModified(); }
void CTextView::SetModified(bool modified) { document()->setModified(modified); }

QString CTextView::LineColumnText() const {
  const QTextCursor c = textCursor();
  return QStringLiteral("Ln %1, Col %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

namespace {
// A text this long is filled in in pieces of about kFillPiece bytes.
constexpr std::size_t kFillThreshold = 256 * 1024;
constexpr std::size_t kFillPiece = 128 * 1024;

// The end of the piece from `at`: just behind a line end near at + size.
std::size_t piece_end(const std::string& text, std::size_t at, std::size_t size) {
  if (text.size() - at <= size) return text.size();
  const std::size_t nl = text.find('\n', at + size);
  return nl == std::string::npos ? text.size() : nl + 1;
}

}  // namespace

void CTextView::SetViewText(const QString& text) {
  m_fill.clear();
  m_fillAt = 0;
  m_fillLeft = -1;
  m_pendingOut.clear();
  m_pendingReplace = false;
  m_internalEdit = true;
  setPlainText(text);
  m_internalEdit = false;
}

void CTextView::SetEngineText(std::string text) {
  if (text.size() < kFillThreshold) {
    SetViewText(FromEngineText(text));
    return;
  }
  // The first screens at once, the rest in the background.
  const std::size_t first = piece_end(text, 0, kFillPiece / 2);
  SetViewText(FromEngineText(std::string_view(text).substr(0, first)));
  m_fillLeft = -1;
  m_fill = std::move(text);
  m_fillAt = first;
  setReadOnly(true);
  QTimer::singleShot(0, this, &CTextView::FillSome);
}

// Appends the next piece of the text being filled in (all of it when whole).
void CTextView::FillPiece(bool whole) {
  if (m_fill.empty()) return;
  const bool modified = IsModified();
  const std::size_t end = whole ? m_fill.size() : piece_end(m_fill, m_fillAt, kFillPiece);
  const QString piece = FromEngineText(std::string_view(m_fill).substr(m_fillAt, end - m_fillAt));
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  m_internalEdit = true;
  c.insertText(piece);
  m_internalEdit = false;
  m_fillAt = end;
  if (m_fillLeft >= 0) m_fillLeft -= static_cast<int>(piece.size());
  SetModified(modified);
  if (m_fillAt >= m_fill.size()) {
    std::string().swap(m_fill);
    m_fillAt = 0;
    m_fillLeft = -1;
    setReadOnly(false);
  }
}

void CTextView::FillSome() {
  FillPiece(false);
  if (!m_fill.empty()) QTimer::singleShot(0, this, &CTextView::FillSome);
}

void CTextView::CompleteFill() const { const_cast<CTextView*>(this)->FillPiece(true); }

void CTextView::CancelFill() {
  std::string().swap(m_fill);
  m_fillAt = 0;
  m_fillLeft = -1;
}

QString CTextView::FromEngineText(std::string_view text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* d = out.data();
  qsizetype n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    d[n++] = QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  out.truncate(n);
  return out;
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

// The window keeps its last WNTRIM lines once it holds more than WNLINE:
// the output piece by piece gives the line count the window ends with, and
// the lines that stay are the last ones of its text and the output. Lines
// stay whole however long they are.
void CTextView::AppendText(const std::string& text) {
  CompleteFill();
  if (m_pendingOut.empty() && !m_pendingReplace) {
    m_pendingLines = document()->blockCount();
    m_pendingEnds = 0;
  }
  m_pendingOut += text;
  const int ends = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  m_pendingLines += ends;
  m_pendingEnds += ends;
  const int lines = g_pApp != nullptr ? g_pApp->LinkGet(kItemWindowLines) : 0;
  const int keep = g_pApp != nullptr ? g_pApp->LinkGet(kItemWindowTrim) : 0;
  if (lines > 0 && m_pendingLines > lines) {
    m_pendingLines -= std::clamp(m_pendingLines - keep, 0, m_pendingLines - 1);
  }
  // Once the output alone holds twice the lines that stay, it keeps only
  // those (the last line after as many line ends from its end) and replaces
  // the text when it is shown.
  if (lines > 0 && m_pendingEnds >= 2 * std::max(m_pendingLines, 1)) {
    std::size_t at = m_pendingOut.size();
    int found = 0;
    while (found < m_pendingLines && at > 0) {
      at = m_pendingOut.rfind('\n', at - 1);
      if (at == std::string::npos) break;
      ++found;
    }
    if (found == m_pendingLines && at != std::string::npos) {
      m_pendingOut.erase(0, at + 1);
      m_pendingEnds = m_pendingLines - 1;
      m_pendingReplace = true;
    }
  }
  if (!m_appendScheduled) {
    m_appendScheduled = true;
    QTimer::singleShot(0, this, &CTextView::ApplyAppends);
  }
}

void CTextView::FlushAppends() const {
  if (!m_pendingOut.empty() || m_pendingReplace) const_cast<CTextView*>(this)->ApplyAppends();
}

void CTextView::ApplyAppends() {
  m_appendScheduled = false;
  if (m_pendingOut.empty() && !m_pendingReplace) return;
  const QString text = FromEngineText(m_pendingOut);
  const bool replace = m_pendingReplace;
  const int lines = m_pendingLines;
  m_pendingOut.clear();
  m_pendingReplace = false;
  QTextCursor c(document());
  m_internalEdit = true;
  if (replace) {
    c.select(QTextCursor::Document);
    c.insertText(text);
  } else {
    c.movePosition(QTextCursor::End);
    c.insertText(text);
  }
  m_internalEdit = false;
  if (document()->blockCount() > lines) TrimLines(document()->blockCount() - lines);
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  setTextCursor(end);
  ensureCursorVisible();
  SetModified(false);
}

// Removes the lines before first_line (0-based), so that the rest remain.
void CTextView::TrimLines(int first_line) {
  FlushAppends();
  first_line = std::clamp(first_line, 0, document()->blockCount() - 1);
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
  FlushAppends();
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
      // A deletion at the same place goes on in its record. A record that
      // inserted text is not extended: what it removed would no longer
      // match its range, and undoing it would lose text.
      if (top != nullptr && sel_len == 0 && top->start == caret && top->end == top->start &&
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
  FlushAppends();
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
  c.setPosition(std::min(r.end, DocLength()), QTextCursor::KeepAnchor);
  const QString removed = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  ReplaceRange(r.start, std::min(r.end, DocLength()), r.text);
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
  c.setPosition(std::min(r.end, DocLength()), QTextCursor::KeepAnchor);
  const QString removed = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  ReplaceRange(r.start, std::min(r.end, DocLength()), r.text);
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
  m_pasteLength = len;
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
    case cmd::FilePrint: Print(); return true;
    case cmd::FilePrintPreview: PrintPreview(); return true;
    case cmd::FilePrintSetup: PrintSetup(this); return true;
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
    case cmd::FilePrint: case cmd::FilePrintPreview: case cmd::FilePrintSetup: enabled = true; return true;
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
