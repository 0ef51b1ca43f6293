// Syntax colouring of model text and the parenthesis pair. Colours are
// formats of the editor's layout, not of the text: they never enter the
// saved document, its undo or its modified flag. A colouring pass scans its
// range at once but applies the colours only to the blocks on screen; the
// rest follow in the background or when they are scrolled into view, so
// that a large model stays responsive.
#include <QAbstractTextDocumentLayout>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include "app.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "keyword_table.h"
#include "main_frame.h"
#include "text_view.h"

namespace desk {
namespace {

constexpr int kItemColoringLimit = 60;
constexpr int kItemParenColoring = 63;
constexpr int kProgressThreshold = 10001;
constexpr int kBackgroundBlocks = 400;
const QColor kKeywordColor(0, 0, 255);
const QColor kCommentColor(0, 175, 0);
const QColor kPairColor(255, 0, 0);

// The colour spans of one block, kept with the block; applied when shown.
struct BlockColors : QTextBlockUserData {
  QList<QTextLayout::FormatRange> ranges;
  bool applied = false;
};

bool word_start(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('@') || c == QLatin1Char('_'); }
bool word_char(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

// normal: "!" opens a comment up to ";", a quote a string up to its quote or
// the line end, a letter, digit, "@" or "_" a word; a keyword word and a
// comment get their colours; words in strings none.
std::vector<ColorSpan> CTextView::ScanColors(const QString& text, const KeywordTable& keywords) {
  std::vector<ColorSpan> spans;
  const int n = static_cast<int>(text.size());
  int i = 0;
  std::string word;
  while (i < n) {
    const QChar c = text.at(i).unicode() >= 0x80 ? QLatin1Char('?') : text.at(i);
    if (c == QLatin1Char('!')) {
      const int start = i;
      while (i < n && text.at(i) != QLatin1Char(';')) ++i;
      if (i < n) ++i;
      spans.push_back({start, i - start, true});
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      ++i;
      while (i < n && text.at(i) != c && text.at(i) != QLatin1Char('\n')) ++i;
      if (i < n && text.at(i) == c) ++i;
    } else if (word_start(c)) {
      const int start = i;
      ++i;
      while (i < n && text.at(i).unicode() < 0x80 && word_char(text.at(i))) ++i;
      if (i - start < static_cast<int>(KeywordTable::kWidth)) {
        word = text.mid(start, i - start).toLatin1().toStdString();
        if (keywords.IsKeyword(word)) spans.push_back({start, i - start, false});
      }
    } else {
      ++i;
    }
  }
  return spans;
}

void CTextView::MarkDirtyRange(int from, int, int added) {
  if (m_coloringActive) return;
  if (m_doc != nullptr) m_doc->SetChangedSinceHandOver(true);
  m_coloringPending = true;
  m_dirtyStart = std::min(m_dirtyStart, from);
  m_dirtyEnd = std::max(m_dirtyEnd, from + added);
  if (!m_internalEdit) {
    m_undo.clear();
    m_redo.clear();
  }
  if (g_pApp != nullptr) g_pApp->WakeWait();
}

void CTextView::RecolorAll() {
  m_recolorRequested = true;
  m_coloredLength = 0;
  m_coloringPending = true;
  m_dirtyStart = 0;
  m_dirtyEnd = TextLength();
  if (g_pApp != nullptr) g_pApp->WakeWait();
}

void CTextView::RemoveColoring() {
  m_coloringActive = true;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (auto* colors = static_cast<BlockColors*>(b.userData())) {
      colors->ranges.clear();
      colors->applied = true;
    }
    if (b.layout() != nullptr && !b.layout()->formats().isEmpty()) b.layout()->clearFormats();
  }
  document()->markContentsDirty(0, document()->characterCount());
  m_unapplied = 0;
  m_coloredLength = 0;
  m_coloringActive = false;
}

void CTextView::ColorPendingRange() {
  const bool recolor = m_recolorRequested;
  m_recolorRequested = false;
  if (m_doc == nullptr || !IsColoredKind(m_doc->Kind())) {
    RemoveColoring();
    m_coloringPending = false;
    return;
  }
  const int limit = g_pApp != nullptr ? g_pApp->LinkGet(kItemColoringLimit) : 0;
  if (LineCount() > limit) {
    m_coloringPending = false;
    if (m_coloredLength > 0) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"),
                      QStringLiteral("Your document has exceeded the maximum size for syntax coloring. \n\nClick OK to "
                                     "continue with sytax coloring turned off.\nClick Cancel to adjust the limit in "
                                     "the options dialog box."),
                      QMessageBox::Ok | QMessageBox::Cancel, this);
      if (box.exec() == QMessageBox::Ok) RemoveColoring();
      else if (g_pApp != nullptr) g_pApp->OnCommand(32846);
    } else if (recolor && g_pApp != nullptr && g_pApp->LargeFileQuestion() && limit != 0) {
      QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvo"),
                      QStringLiteral("The file you are opening is too large for syntax coloring.\nYou may increase the "
                                     "size limit with the TARVO|Options\ncommand.\n\nShow this message in the future?"),
                      QMessageBox::Yes | QMessageBox::No, this);
      if (box.exec() == QMessageBox::No) g_pApp->LargeFileQuestion() = false;
    }
    return;
  }
  if (m_coloredLength == 0) {
    ColorRange(0, -1);
  } else {
    ColorRange(FindStatementStart(m_dirtyStart), FindStatementEnd(m_dirtyEnd));
  }
  m_coloredLength = std::max(TextLength(), 1);
  HighlightParenPair();
  m_dirtyStart = 2147483647;
  m_dirtyEnd = -2147483647;
  m_coloringPending = false;
}

// One character after the last ";" before the position (0 when none).
int CTextView::FindStatementStart(int position) const {
  position = std::clamp(position, 0, TextLength());
  QTextBlock b = document()->findBlock(position);
  int limit = position - b.position();
  while (b.isValid()) {
    const QString t = b.text().left(limit);
    const int semi = static_cast<int>(t.lastIndexOf(QLatin1Char(';')));
    if (semi >= 0) return b.position() + semi + 1;
    b = b.previous();
    limit = 8000;
  }
  return 0;
}

// One character after the first ";" after the position (the end when none).
int CTextView::FindStatementEnd(int position) const {
  position = std::clamp(position, 0, TextLength());
  QTextBlock b = document()->findBlock(position);
  int from = position - b.position();
  while (b.isValid()) {
    const int semi = static_cast<int>(b.text().indexOf(QLatin1Char(';'), from));
    if (semi >= 0) return b.position() + semi + 1;
    b = b.next();
    from = 0;
  }
  return -1;
}

void CTextView::ColorRange(int start, int end) {
  if (g_pApp == nullptr) return;
  m_coloringActive = true;
  const int length = TextLength();
  start = std::max(start, 0);
  if (end < 0 || end > length) end = length;
  if (start > end) start = end;
  // Whole blocks: the range starts at its block's start.
  QTextBlock first = document()->findBlock(start);
  QTextBlock last = document()->findBlock(std::max(end - 1, start));
  const int from = first.position();
  const int to = last.position() + last.length() - 1;
  QTextCursor c(document());
  c.setPosition(from);
  c.setPosition(std::max(to, from), QTextCursor::KeepAnchor);
  QString text = c.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  CMainFrame* frame = g_pApp->MainFrame();
  const bool progress = text.size() >= kProgressThreshold && frame != nullptr;
  if (progress) frame->PostProgress(static_cast<int>(text.size() / 100), QStringLiteral("Syntax Coloring..."));
  const std::vector<ColorSpan> spans = ScanColors(text, g_pApp->keywords());
  if (progress) frame->UpdateProgress(static_cast<int>(text.size() / 100));
  // Distribute the spans over the blocks of the range.
  QTextCharFormat keyword, comment;
  keyword.setForeground(kKeywordColor);
  comment.setForeground(kCommentColor);
  std::size_t s = 0;
  for (QTextBlock b = first; b.isValid() && b.position() <= to; b = b.next()) {
    auto* colors = static_cast<BlockColors*>(b.userData());
    if (colors == nullptr) {
      colors = new BlockColors;
      b.setUserData(colors);
    }
    if (colors->applied || !colors->ranges.isEmpty()) ++m_unapplied;
    colors->ranges.clear();
    colors->applied = false;
    const int bstart = b.position() - from, bend = bstart + b.length() - 1;
    while (s < spans.size() && spans[s].start + spans[s].length <= bstart) ++s;
    for (std::size_t k = s; k < spans.size() && spans[k].start < bend; ++k) {
      const int a = std::max(spans[k].start, bstart), z = std::min(spans[k].start + spans[k].length, bend);
      if (z <= a) continue;
      QTextLayout::FormatRange r;
      r.start = a - bstart;
      r.length = z - a;
      r.format = spans[k].comment ? comment : keyword;
      colors->ranges.push_back(r);
    }
  }
  m_unapplied = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    if (auto* d = static_cast<BlockColors*>(b.userData()); d != nullptr && !d->applied) ++m_unapplied;
  if (progress) frame->RemoveProgress();
  m_coloringActive = false;
  ApplyVisibleColors();
}

void CTextView::ApplyBlockColors(const QTextBlock& block) {
  auto* colors = static_cast<BlockColors*>(block.userData());
  if (colors == nullptr || colors->applied || block.layout() == nullptr) return;
  colors->applied = true;
  --m_unapplied;
  block.layout()->setFormats(colors->ranges);
  document()->markContentsDirty(block.position(), block.length());
}

void CTextView::ApplyVisibleColors() {
  if (m_unapplied <= 0 || m_coloringActive) return;
  m_coloringActive = true;
  QTextBlock b = firstVisibleBlock();
  const int bottom = viewport()->height();
  int shown = 0;
  while (b.isValid() && (shown < 60 || blockBoundingGeometry(b).translated(contentOffset()).top() <= bottom)) {
    ApplyBlockColors(b);
    b = b.next();
    ++shown;
  }
  m_coloringActive = false;
  if (m_unapplied > 0 && !m_backgroundScheduled) {
    m_backgroundScheduled = true;
    QTimer::singleShot(0, this, &CTextView::ApplySomeInBackground);
  }
}

void CTextView::ApplySomeInBackground() {
  m_backgroundScheduled = false;
  if (m_unapplied <= 0) return;
  m_coloringActive = true;
  int done = 0;
  for (QTextBlock b = document()->begin(); b.isValid() && done < kBackgroundBlocks; b = b.next()) {
    auto* d = static_cast<BlockColors*>(b.userData());
    if (d != nullptr && !d->applied) {
      ApplyBlockColors(b);
      ++done;
    }
  }
  m_coloringActive = false;
  if (m_unapplied > 0) {
    m_backgroundScheduled = true;
    QTimer::singleShot(1, this, &CTextView::ApplySomeInBackground);
  }
}

QColor CTextView::ColorAt(int position) const {
  const QTextBlock b = document()->findBlock(position);
  const int in_block = position - b.position();
  if (auto* colors = static_cast<BlockColors*>(b.userData())) {
    for (const QTextLayout::FormatRange& r : colors->ranges)
      if (in_block >= r.start && in_block < r.start + r.length) return r.format.foreground().color();
  }
  QTextCursor c(document());
  c.setPosition(std::min(position + 1, TextLength()));
  const QTextCharFormat f = c.charFormat();
  return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
}

// --- parenthesis pair --------------------------------------------------------------

// The text with comments and quoted strings blanked, positions kept.
QString CTextView::BlankedText() const {
  QString t = toPlainText();
  const int n = static_cast<int>(t.size());
  int i = 0;
  while (i < n) {
    const QChar c = t.at(i);
    if (c == QLatin1Char('!')) {
      while (i < n && t.at(i) != QLatin1Char(';')) t[i++] = QLatin1Char(' ');
      if (i < n) t[i++] = QLatin1Char(' ');
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      t[i++] = QLatin1Char(' ');
      while (i < n && t.at(i) != c && t.at(i) != QLatin1Char('\n')) t[i++] = QLatin1Char(' ');
      if (i < n && t.at(i) == c) t[i++] = QLatin1Char(' ');
    } else {
      ++i;
    }
  }
  return t;
}

namespace {
// The match of the parenthesis at p, scanning in its direction; -1 when none.
int match_at(const QString& t, int p) {
  const bool forward = t.at(p) == QLatin1Char('(');
  int depth = 0;
  for (int i = p; i >= 0 && i < t.size(); i += forward ? 1 : -1) {
    if (t.at(i) == QLatin1Char('(')) depth += forward ? 1 : -1;
    else if (t.at(i) == QLatin1Char(')')) depth += forward ? -1 : 1;
    if (depth == 0) return i;
  }
  return -1;
}
}  // namespace

void CTextView::ClearParenHighlight() {
  if (!m_pairHighlighted) return;
  setExtraSelections({});
  m_pairHighlighted = false;
  m_pairA = m_pairB = -1;
}

void CTextView::HighlightParenPair() {
  ClearParenHighlight();
  if (g_pApp == nullptr || m_doc == nullptr || !IsModelKind(m_doc->Kind())) return;
  if (g_pApp->LinkGet(kItemParenColoring) <= 0) return;
  const QTextCursor cur = textCursor();
  if (cur.hasSelection() || cur.position() == 0) return;
  const int caret = cur.position();
  if (ColorAt(caret - 1) != QColor(Qt::black)) return;
  const QString t = BlankedText();
  const QChar before = t.at(caret - 1);
  if (before != QLatin1Char('(') && before != QLatin1Char(')')) return;
  const int other = match_at(t, caret - 1);
  if (other < 0) return;
  QList<QTextEdit::ExtraSelection> marks;
  for (int p : {caret - 1, other}) {
    if (ColorAt(p) != QColor(Qt::black)) continue;
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(document());
    s.cursor.setPosition(p);
    s.cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
    s.format.setForeground(kPairColor);
    marks.push_back(s);
  }
  setExtraSelections(marks);
  m_pairHighlighted = true;
  m_pairA = std::min(caret - 1, other);
  m_pairB = std::max(caret - 1, other);
}

bool CTextView::MatchParenthesis() {
  const QString t = BlankedText();
  if (t.isEmpty()) return false;
  QTextCursor cur = textCursor();
  int at = -1;
  if (cur.selectionEnd() - cur.selectionStart() == 1 &&
      (t.at(cur.selectionStart()) == QLatin1Char('(') || t.at(cur.selectionStart()) == QLatin1Char(')'))) {
    at = cur.selectionStart();
  } else {
    // The nearest parenthesis forward from the selection start, or backward; forward on a tie.
    const int s = cur.selectionStart();
    int f = -1, b = -1;
    for (int i = s; i < t.size(); ++i)
      if (t.at(i) == QLatin1Char('(') || t.at(i) == QLatin1Char(')')) { f = i; break; }
    for (int i = s - 1; i >= 0; --i)
      if (t.at(i) == QLatin1Char('(') || t.at(i) == QLatin1Char(')')) { b = i; break; }
    if (f < 0 && b < 0) return false;
    at = (f >= 0 && (b < 0 || f - s <= s - b)) ? f : b;
    cur.setPosition(at);
    cur.setPosition(at + 1, QTextCursor::KeepAnchor);
    setTextCursor(cur);
    return true;
  }
  const int other = match_at(t, at);
  if (other < 0) return false;
  cur.setPosition(other);
  cur.setPosition(other + 1, QTextCursor::KeepAnchor);
  setTextCursor(cur);
  return true;
}

}  // namespace desk
