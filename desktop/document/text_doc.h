// CTextDoc: the document behind every text window: models, data files,
// scripts, reports and the command window. It holds the document kind, the
// file path and title, reads and writes the native format (a marker and
// rich text) and plain text (CR LF line ends and one NUL), and runs the
// model window's commands through the engine.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

#include "solution_dialog.h"

namespace desk {

class CSplitterFrame;
class CTextView;

class CTextDoc : public QObject {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kFormatMarker = 101356;  // EC 8B 01 00

  explicit CTextDoc(int kind);
  ~CTextDoc() override;

  // A new window of the kind with its document.
  static CTextDoc* Create(int kind);

  int Kind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  CTextView* GetEditView() const { return m_view; }
  QObject* GetOutlineView() const { return nullptr; }
  CSplitterFrame* Frame() const { return m_frame; }
  const QString& PathName() const { return m_path; }
  void SetPathName(const QString& path, bool add_to_recent = true);
  const QString& BaseTitle() const { return m_baseTitle; }
  void SetBaseTitle(const QString& t) { m_baseTitle = t; }
  QString Title() const;
  void UpdateTitle();
  bool IsTextEmpty() const;
  int SavedLength() const { return m_savedLength; }
  int& ScenarioNumber() { return m_scenario; }

  // The editor's text with CR LF line ends, Latin-1 (an embedded object is left out).
  std::string GetText() const;

  // Files.
  // normalize: the file's line ends are repaired first (every kind but the
  // native model's).
  bool LoadNative(const QByteArray& bytes, bool normalize = false);
  void LoadPlainText(const QByteArray& bytes, bool normalize = false);
  static QByteArray StripLineNumbers(const QByteArray& text);
  // Every CR CR LF, CR LF and lone LF becomes CR LF; a lone CR stays.
  static QByteArray NormalizeLineEnds(const QByteArray& text);
  // The file's text as the editor holds it: every CR LF, lone CR and lone LF
  // is one line end.
  static std::string EditorLineEnds(const QByteArray& text);
  bool NormalizeLineEnds();
  bool OnSaveDocument(const QString& path);
  bool DoSave();    // the Save command's logic
  bool DoSaveAs();  // Save As; false reports message 1016
  bool SaveModified();
  void OnCloseDocument();

  // Commands (true when handled) and their enabling.
  bool OnCommand(int id);
  bool UpdateCommand(int id, bool& enabled, bool& checked);

  // Runs and hand-over.
  bool ChangedSinceHandOver() const { return m_changed; }
  void SetChangedSinceHandOver(bool c) { m_changed = c; }
  bool CanRun() const;
  void HandOverModel();
  static void MarkAllChanged();
  void RunCommand(int mode);
  void OnSolve();
  int RunGenerator();
  void ShowRecordedReport(int kind, bool show);
  void ShowModelStatistics();
  void RunRange();
  void ShowFormulation();
  void RunScenario();
  // The document's automation methods (the script runner's, for every document).
  static int RunScript(const struct ScriptArg& script, const struct ScriptArg& log_file, const struct ScriptArg& count,
                       const struct ScriptArg& values, const struct ScriptArg& offsets);
  static int RunScriptRange(const struct ScriptArg& range);

  // The solution request kept with the document (the Solution command, the K-best dialog).
  SolutionRequest& SolutionRequestRecord() { return m_SolutionDlg; }

  // The View Formulation request kept with the document.
  struct LookRequest {
    int choice = 0;  // 0 all rows, 1 selected
    int first = 1, last = 1;
  } look;

 private:
  bool WritePlainText(const QString& path);
  bool WriteNative(const QString& path);

  int m_kind;
  int m_savedLength = 0;
  int m_scenario = 1;
  bool m_changed = true;
  QString m_baseTitle;
  QString m_path;
  CTextView* m_view = nullptr;
  CSplitterFrame* m_frame = nullptr;
  SolutionRequest m_SolutionDlg;
};

}  // namespace desk
