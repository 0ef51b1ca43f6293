// Syntax colouring of model text and the parenthesis pair. Colours are
// formats of the editor's layout, not of the text: they never enter the
// saved document, its undo or its modified flag. Each line keeps what the
// scan found in it (keywords, comments, strings) and whether a comment is
// still open at its end. A colouring pass scans and colours at once only the
// lines on screen; the rest follow in the background, and a line scrolled
// into view before is scanned when it is shown. So colouring a screen and
// typing cost the same whatever the length of the model.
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

// What the scan found in one line.
struct BlockColors : QTextBlockUserData {
  std::vector<ColorSpan> spans;
  bool commentAtEnd = false;  // a comment runs on into the next line
  bool scanned = false;       // the spans hold for the line's text
  bool applied = false;       // the spans' colours are in the layout
  int revision = -1;          // the line's revision when scanned
};

namespace {

constexpr int kItemColoringLimit = 60;
constexpr int kItemParenColoring = 63;
constexpr int kProgressThreshold = 10001;
constexpr int kBackgroundLines = 400;
const QColor kKeywordColor(0, 0, 255);
const QColor kCommentColor(0, 175, 0);
const QColor kPairColor(255, 0, 0);

bool word_start(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('@') || c == QLatin1Char('_'); }
bool word_char(QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_')); }

BlockColors* colors_of(const QTextBlock& b) { return static_cast<BlockColors*>(b.userData()); }

bool scan_valid(const QTextBlock& b) {
  const BlockColors* c = colors_of(b);
  return c != nullptr && c->scanned && c->revision == b.revision();
}

}  // namespace

// normal: "!" opens a comment up to ";" (inclusive, across lines), a quote
// a string up to its own quote or the line end, a letter, digit, "@" or "_"
// a word over letters, digits and "_"; a word in the keyword table is a
// keyword. Characters beyond 7 bits count as "?".
bool CTextView::ScanLine(QStringView line, bool in_comment, const KeywordTable& keywords, std::vector<ColorSpan>& spans) {
  spans.clear();
  const int n = static_cast<int>(line.size());
  int i = 0;
  std::string word;
  if (in_comment) {
    while (i < n && line[i] != QLatin1Char(';')) ++i;
    if (i == n) {
      spans.push_back({0, n, ColorSpan::Comment});
      return true;
    }
    ++i;
    spans.push_back({0, i, ColorSpan::Comment});
  }
  while (i < n) {
    const QChar c = line[i].unicode() >= 0x80 ? QLatin1Char('?') : line[i];
    if (c == QLatin1Char('!')) {
      const int start = i;
      while (i < n && line[i] != QLatin1Char(';')) ++i;
      if (i == n) {
        spans.push_back({start, n - start, ColorSpan::Comment});
        return true;
      }
      ++i;
      spans.push_back({start, i - start, ColorSpan::Comment});
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const int start = i++;
      while (i < n && line[i] != c) ++i;
      if (i < n) ++i;
      spans.push_back({start, i - start, ColorSpan::String});
    } else if (word_start(c)) {
      const int start = i++;
      while (i < n && word_char(line[i])) ++i;
      if (i - start < static_cast<int>(KeywordTable::kWidth)) {
        word = line.mid(start, i - start).toLatin1().toStdString();
        if (keywords.IsKeyword(word)) spans.push_back({start, i - start, ColorSpan::Keyword});
      }
    } else {
      ++i;
    }
  }
  return false;
}

void CTextView::ScanBlock(const QTextBlock& block, bool in_comment) const {
  BlockColors* c = colors_of(block);
  if (c == nullptr) {
    c = new BlockColors;
    const_cast<QTextBlock&>(block).setUserData(c);
  }
  const bool had = c->scanned, before = c->commentAtEnd;
  c->commentAtEnd = ScanLine(block.text(), in_comment, g_pApp->keywords(), c->spans);
  c->scanned = true;
  c->applied = false;
  c->revision = block.revision();
  // A comment that now ends elsewhere changes the lines after it.
  if (had && before != c->commentAtEnd && block.next().isValid()) {
    if (BlockColors* next = colors_of(block.next())) next->scanned = false;
    const int n = block.next().blockNumber();
    const_cast<CTextView*>(this)->ScheduleBackground(n, n);
  }
}

// The line's spans, scanned first when they do not hold (from the last line
// before it whose scan holds).
BlockColors* CTextView::EnsureScanned(const QTextBlock& block) const {
  if (!block.isValid() || g_pApp == nullptr) return nullptr;
  if (scan_valid(block)) return colors_of(block);
  QTextBlock from = block;
  while (from.previous().isValid() && !scan_valid(from.previous())) from = from.previous();
  bool in_comment = from.previous().isValid() && colors_of(from.previous())->commentAtEnd;
  for (QTextBlock b = from; b.isValid(); b = b.next()) {
    ScanBlock(b, in_comment);
    in_comment = colors_of(b)->commentAtEnd;
    if (b == block) break;
  }
  return colors_of(block);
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
  m_dirtyEnd = DocLength();
  if (g_pApp != nullptr) g_pApp->WakeWait();
}

void CTextView::RemoveColoring() {
  m_coloringActive = true;
  m_colorsOn = false;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (BlockColors* c = colors_of(b)) c->applied = false;
    if (b.layout() != nullptr && !b.layout()->formats().isEmpty()) b.layout()->clearFormats();
  }
  document()->markContentsDirty(0, document()->characterCount());
  m_bgFrom = 0;
  m_bgTo = -1;
  if (m_bgProgress && g_pApp != nullptr && g_pApp->MainFrame() != nullptr) g_pApp->MainFrame()->RemoveProgress();
  m_bgProgress = false;
  m_coloredLength = 0;
  m_coloringActive = false;
}

void CTextView::ColorPendingRange() {
  const bool recolor = m_recolorRequested;
  m_recolorRequested = false;
  if (m_doc == nullptr || !IsColoredKind(m_doc->Kind())) {
    if (m_colorsOn || m_coloredLength > 0) RemoveColoring();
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
    // Text inserted since the last pass moves the start back by its growth.
    const int growth = DocLength() - m_coloredLength + m_pasteLength;
    if (growth > 0) m_dirtyStart = std::max(m_dirtyStart - (growth + 1), 0);
    ColorRange(FindStatementStart(m_dirtyStart), FindStatementEnd(m_dirtyEnd));
  }
  m_coloredLength = std::max(DocLength(), 1);
  m_pasteLength = 0;
  HighlightParenPair();
  m_dirtyStart = 2147483647;
  m_dirtyEnd = -2147483647;
  m_coloringPending = false;
}

// One character after the last ";" before the position (0 when none).
int CTextView::FindStatementStart(int position) const {
  position = std::clamp(position, 0, DocLength());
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
  position = std::clamp(position, 0, DocLength());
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

// Colours the lines of the range: those on screen at once, the rest in the
// background. A range of 10,001 characters or more shows its progress in
// the status bar while the background pass runs (when no other bar is up).
void CTextView::ColorRange(int start, int end) {
  if (g_pApp == nullptr) return;
  m_coloringActive = true;
  m_colorsOn = true;
  const int length = DocLength();
  start = std::max(start, 0);
  if (end < 0 || end > length) end = length;
  if (start > end) start = end;
  const QTextBlock first = document()->findBlock(start);
  const QTextBlock last = document()->findBlock(std::max(end - 1, start));
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    if (BlockColors* c = colors_of(b)) c->scanned = false;
    if (b == last) break;
  }
  ScheduleBackground(first.blockNumber(), last.blockNumber());
  CMainFrame* frame = g_pApp->MainFrame();
  if (!m_bgProgress && frame != nullptr && end - first.position() >= kProgressThreshold &&
      frame->PostProgress((end - first.position()) / 100, QStringLiteral("Syntax Coloring...")) == 1) {
    m_bgProgress = true;
    m_bgTotal = 0;
  }
  m_coloringActive = false;
  ApplyVisibleColors();
}

void CTextView::ScheduleBackground(int first, int last) {
  if (m_bgFrom > m_bgTo) {
    m_bgFrom = first;
    m_bgTo = last;
  } else {
    m_bgFrom = std::min(m_bgFrom, first);
    m_bgTo = std::max(m_bgTo, last);
  }
  if (!m_backgroundScheduled) {
    m_backgroundScheduled = true;
    QTimer::singleShot(0, this, &CTextView::ApplySomeInBackground);
  }
}

void CTextView::ApplyBlockColors(const QTextBlock& block) {
  BlockColors* c = EnsureScanned(block);
  if (c == nullptr || c->applied || block.layout() == nullptr) return;
  c->applied = true;
  QList<QTextLayout::FormatRange> ranges;
  for (const ColorSpan& span : c->spans) {
    if (span.kind == ColorSpan::String) continue;
    QTextLayout::FormatRange r;
    r.start = span.start;
    r.length = span.length;
    r.format.setForeground(span.kind == ColorSpan::Comment ? kCommentColor : kKeywordColor);
    ranges.push_back(r);
  }
  if (ranges.isEmpty() && block.layout()->formats().isEmpty()) return;
  block.layout()->setFormats(ranges);
  document()->markContentsDirty(block.position(), block.length());
}

void CTextView::ApplyVisibleColors() {
  if (!m_colorsOn || m_coloringActive || g_pApp == nullptr) return;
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
}

void CTextView::ApplySomeInBackground() {
  m_backgroundScheduled = false;
  if (m_bgFrom > m_bgTo || !m_colorsOn) return;
  m_coloringActive = true;
  QTextBlock b = document()->findBlockByNumber(m_bgFrom);
  int done = 0;
  while (b.isValid() && m_bgFrom <= m_bgTo && done < kBackgroundLines) {
    ApplyBlockColors(b);
    m_bgTotal += b.length();
    b = b.next();
    ++m_bgFrom;
    ++done;
  }
  if (!b.isValid()) m_bgTo = m_bgFrom - 1;
  m_coloringActive = false;
  CMainFrame* frame = g_pApp != nullptr ? g_pApp->MainFrame() : nullptr;
  if (m_bgFrom <= m_bgTo) {
    if (m_bgProgress && frame != nullptr) frame->UpdateProgress(m_bgTotal / 100);
    m_backgroundScheduled = true;
    QTimer::singleShot(0, this, &CTextView::ApplySomeInBackground);
  } else if (m_bgProgress) {
    m_bgProgress = false;
    if (frame != nullptr) frame->RemoveProgress();
  }
}

QColor CTextView::ColorAt(int position) const {
  const QTextBlock b = document()->findBlock(position);
  const int in_block = position - b.position();
  if (m_colorsOn) {
    if (const BlockColors* c = EnsureScanned(b)) {
      for (const ColorSpan& s : c->spans)
        if (s.kind != ColorSpan::String && in_block >= s.start && in_block < s.start + s.length)
          return s.kind == ColorSpan::Comment ? kCommentColor : kKeywordColor;
    }
  }
  QTextCursor c(document());
  c.setPosition(std::min(position + 1, DocLength()));
  const QTextCharFormat f = c.charFormat();
  return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
}

// --- parenthesis pair --------------------------------------------------------------

// True when the character lies in a comment or a quoted string.
bool CTextView::Blanked(const QTextBlock& block, int in_block) const {
  const BlockColors* c = EnsureScanned(block);
  if (c == nullptr) return false;
  for (const ColorSpan& s : c->spans)
    if (s.kind != ColorSpan::Keyword && in_block >= s.start && in_block < s.start + s.length) return true;
  return false;
}

// The parenthesis matching the one at position, counting nesting in its
// direction over the text outside comments and strings, within the
// statement (a ";" outside them ends the search, so that typing an opening
// parenthesis in a long model scans no further than its statement); -1
// when none.
int CTextView::FindPairFrom(int position, bool forward) const {
  QTextBlock b = document()->findBlock(position);
  int i = position - b.position();
  int depth = 0;
  while (b.isValid()) {
    const QString t = b.text();
    const BlockColors* c = EnsureScanned(b);
    auto blanked = [&](int k) {
      if (c == nullptr) return false;
      for (const ColorSpan& s : c->spans)
        if (s.kind != ColorSpan::Keyword && k >= s.start && k < s.start + s.length) return true;
      return false;
    };
    for (; i >= 0 && i < t.size(); i += forward ? 1 : -1) {
      const QChar ch = t.at(i);
      if (ch != QLatin1Char('(') && ch != QLatin1Char(')') && ch != QLatin1Char(';')) continue;
      if (blanked(i)) continue;
      if (ch == QLatin1Char(';')) return -1;
      depth += (ch == QLatin1Char('(')) == forward ? 1 : -1;
      if (depth == 0) return b.position() + i;
    }
    b = forward ? b.next() : b.previous();
    if (b.isValid()) i = forward ? 0 : static_cast<int>(b.text().size()) - 1;
  }
  return -1;
}

// The text with comments and quoted strings blanked, positions kept.
QString CTextView::BlankedText() const {
  QString t = Text();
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

// The pair at the caret in red: the parenthesis before the caret (outside
// comments and strings, shown black) and its match, each end that is black.
void CTextView::HighlightParenPair() {
  ClearParenHighlight();
  if (g_pApp == nullptr || m_doc == nullptr || !IsModelKind(m_doc->Kind())) return;
  if (g_pApp->LinkGet(kItemParenColoring) <= 0) return;
  const QTextCursor cur = textCursor();
  if (cur.hasSelection() || cur.position() == 0) return;
  const int at = cur.position() - 1;
  const QChar before = document()->characterAt(at);
  if (before != QLatin1Char('(') && before != QLatin1Char(')')) return;
  const QTextBlock block = document()->findBlock(at);
  if (Blanked(block, at - block.position()) || ColorAt(at) != QColor(Qt::black)) return;
  const int other = FindPairFrom(at, before == QLatin1Char('('));
  if (other < 0) return;
  QList<QTextEdit::ExtraSelection> marks;
  for (int p : {at, other}) {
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
  m_pairA = std::min(at, other);
  m_pairB = std::max(at, other);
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
      if (t.at(i) == QLatin1Char('(') || t.at(i) == QLatin1Char(')')) {
        f = i;
        break;
      }
    for (int i = s - 1; i >= 0; --i)
      if (t.at(i) == QLatin1Char('(') || t.at(i) == QLatin1Char(')')) {
        b = i;
        break;
      }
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
