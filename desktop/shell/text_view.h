// CTextView: the editor of every text window (models, data, scripts,
// reports and the command window). On top of the plain-text editor it adds
// syntax colouring of model text, deferred while the user types and bounded
// to what is on screen, the red parenthesis pair at the caret, an undo and
// redo stack of its own, the Paste Function menu and, in the command window,
// the taking of a typed command line for the engine.
#pragma once

#include <QPlainTextEdit>

class QPrinter;

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

class CTextDoc;
struct BlockColors;

struct UndoRecord {
  QString text;  // what the edit removed, to be put back
  int start = 0;
  int end = 0;    // end of the text the edit inserted
  int caret = 0;  // caret after the last typed character
};

// A span the colouring finds in a line: a keyword or a comment (coloured),
// or a quoted string (not coloured; like a comment, no parenthesis in it
// counts).
struct ColorSpan {
  enum Kind { Keyword, Comment, String };
  int start;
  int length;
  Kind kind;
};

class CTextView : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kUndoDepth = 5;
  static constexpr int kUndoLimit = 1000;

  explicit CTextView(CTextDoc* doc, QWidget* parent = nullptr);
  ~CTextView() override;

  CTextDoc* Document() const { return m_doc; }

  // Commands (true when handled) and their enabling.
  bool OnCommand(int id);
  bool UpdateCommand(int id, bool& enabled, bool& checked);

  // Text access. Positions count a line end as one character. Output still
  // on its way to the command window, and the rest of a large text still
  // being filled in, count as the text's.
  QString Text() const;
  int TextLength() const;
  bool IsEmpty() const;
  int LineCount() const;
  QString LineText(int line) const;  // 0-based
  bool IsModified() const;
  void SetModified(bool modified);
  bool InsertMode() const { return !overwriteMode(); }
  bool HasSelection() const { return textCursor().hasSelection(); }
  QString LineColumnText() const;
  void SetViewText(const QString& text);
  // Sets engine text (Latin-1, lines ending in CR LF); a large one shows its
  // first screens at once and is filled in in the background (read-only
  // until it is complete).
  void SetEngineText(std::string text);
  bool Filling() const { return !m_fill.empty(); }
  void CompleteFill() const;
  void CancelFill();
  // Engine text (Latin-1, lines ending in CR LF) as the editor holds it.
  static QString FromEngineText(std::string_view text);
  void ResetFormatting();
  static QTextCharFormat DefaultCharFormat();

  // Output of the engine in the command window. It reaches the editor in
  // batches (the next time events are processed, or at once when the text
  // is read or the user types), trimmed as if each piece had been appended
  // and trimmed on its own.
  void AppendText(const std::string& text);
  void FlushAppends() const;
  void TrimLines(int first_line);

  // The command line typed in the command window.
  bool LineReady() const { return m_lineReady; }
  void TakeCommandLine(char* buffer, int capacity, std::int32_t& length);

  void GoToLine(int line);
  bool MatchParenthesis();

  // Printing: the text with its colours, in the editor's font, each margin
  // half an inch wider than the plain default (1.75 in left and right,
  // 1.5 in top and bottom). The printer's settings last while the program
  // runs (Print Setup changes them).
  static QPrinter& Printer();
  static void SetPrintMargins(QPrinter& printer);
  void PrintTo(QPrinter& printer) const;
  void Print();
  void PrintPreview();
  static void PrintSetup(QWidget* parent);

  // Syntax colouring.
  void MarkDirtyRange(int from, int removed, int added);
  void RecolorAll();
  bool ColoringPending() const { return m_coloringPending; }
  void ColorPendingRange();
  void ColorRange(int start, int end);
  void RemoveColoring();
  int ColoredLength() const { return m_coloredLength; }
  // The colour the view shows at a character: its own format or the
  // colouring's.
  QColor ColorAt(int position) const;
  // Lines the background pass still has to colour (they are off screen).
  int BackgroundLines() const { return m_bgFrom <= m_bgTo ? m_bgTo - m_bgFrom + 1 : 0; }
  // Scans one line, entered inside a comment or not, into its spans;
  // returns whether a comment is still open at its end.
  static bool ScanLine(QStringView line, bool in_comment, const class KeywordTable& keywords,
                       std::vector<ColorSpan>& spans);

  // Parenthesis pair.
  void ClearParenHighlight();
  void HighlightParenPair();
  bool PairHighlighted() const { return m_pairHighlighted; }
  std::pair<int, int> PairPositions() const { return {m_pairA, m_pairB}; }

  // Undo.
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  int UndoDepth() const { return static_cast<int>(m_undo.size()); }
  void Undo();
  void Redo();
  void Cut();
  void Paste();
  void InsertPasteFunction(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  int DocLength() const;  // the editor's own characters
  void ApplyAppends();
  void FillSome();
  void FillPiece(bool whole);
  void PushUndo(UndoRecord record);
  void ReplaceRange(int start, int end, const QString& text);
  BlockColors* EnsureScanned(const QTextBlock& block) const;
  void ScanBlock(const QTextBlock& block, bool in_comment) const;
  void ApplyVisibleColors();
  void ApplyBlockColors(const QTextBlock& block);
  void ApplySomeInBackground();
  void ScheduleBackground(int first, int last);
  bool Blanked(const QTextBlock& block, int in_block) const;
  int FindPairFrom(int position, bool forward) const;
  QString BlankedText() const;
  int FindStatementStart(int position) const;
  int FindStatementEnd(int position) const;
  void SelectFont();

  CTextDoc* m_doc;
  bool m_lineReady = false;
  QString m_commandLine;
  bool m_coloringPending = true;
  bool m_recolorRequested = false;
  int m_dirtyStart = 2147483647;
  int m_dirtyEnd = -2147483647;
  int m_coloredLength = 0;
  bool m_internalEdit = false;
  bool m_coloringActive = false;
  bool m_colorsOn = false;  // the colouring's formats are shown
  bool m_pairHighlighted = false;
  int m_pairA = -1, m_pairB = -1;
  std::vector<UndoRecord> m_undo, m_redo;  // back = top
  int m_pasteLength = 0;                   // the selection a paste in progress replaces
  // The lines the background pass colours next (block numbers), and whether
  // it shows the progress bar.
  int m_bgFrom = 0, m_bgTo = -1;
  bool m_backgroundScheduled = false;
  bool m_bgProgress = false;
  int m_bgTotal = 0;
  // Command-window output not yet in the editor: the text, whether it
  // replaces the editor's text (it alone holds the lines that stay), and the
  // line count the window has once it is shown.
  std::string m_pendingOut;  // engine text
  bool m_pendingReplace = false;
  int m_pendingLines = 0;
  int m_pendingEnds = 0;  // line ends in m_pendingOut
  bool m_appendScheduled = false;
  // A large text being filled in, how far it got and the characters left.
  std::string m_fill;
  std::size_t m_fillAt = 0;
  mutable int m_fillLeft = -1;  // -1: not counted yet
};

}  // namespace desk
