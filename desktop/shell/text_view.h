// CTextView: the editor of every text window (models, data, scripts,
// reports and the command window). On top of the plain-text editor it adds
// syntax colouring of model text, deferred while the user types and bounded
// to what is on screen, the red parenthesis pair at the caret, an undo and
// redo stack of its own, the Paste Function menu and, in the command window,
// the taking of a typed command line for the engine.
#pragma once

#include <QPlainTextEdit>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desk {

class CTextDoc;

struct UndoRecord {
  QString text;  // what the edit removed, to be put back
  int start = 0;
  int end = 0;    // end of the text the edit inserted
  int caret = 0;  // caret after the last typed character
};

// One coloured span: a keyword or a comment.
struct ColorSpan {
  int start;
  int length;
  bool comment;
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

  // Text access. Positions count a line end as one character.
  QString Text() const { return toPlainText(); }
  int TextLength() const;
  int LineCount() const;
  QString LineText(int line) const;  // 0-based
  bool IsModified() const;
  void SetModified(bool modified);
  bool InsertMode() const { return !overwriteMode(); }
  bool HasSelection() const { return textCursor().hasSelection(); }
  QString LineColumnText() const;
  void SetViewText(const QString& text);
  void ResetFormatting();
  static QTextCharFormat DefaultCharFormat();

  // Output of the engine in the command window.
  void AppendText(const std::string& text);
  void TrimLines(int first_line);

  // The command line typed in the command window.
  bool LineReady() const { return m_lineReady; }
  void TakeCommandLine(char* buffer, int capacity, std::int32_t& length);

  void GoToLine(int line);
  bool MatchParenthesis();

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
  // Blocks whose colouring still waits to be applied (they are off screen).
  int UnappliedBlocks() const { return m_unapplied; }
  static std::vector<ColorSpan> ScanColors(const QString& text, const class KeywordTable& keywords);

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
  void PushUndo(UndoRecord record);
  void ReplaceRange(int start, int end, const QString& text);
  void ApplyVisibleColors();
  void ApplyBlockColors(const QTextBlock& block);
  void ApplySomeInBackground();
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
  bool m_pairHighlighted = false;
  int m_pairA = -1, m_pairB = -1;
  std::vector<UndoRecord> m_undo, m_redo;  // back = top
  int m_unapplied = 0;
  bool m_backgroundScheduled = false;
};

}  // namespace desk
