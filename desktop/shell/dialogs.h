// The small modal dialogs through which the engine talks to the user, and
// the Go To Line, Tile, database login and log-file dialogs.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QSpinBox;

namespace desk {

// A dialog with its id in the ctrlId property; the given controls get theirs too.
class CIdDialog : public QDialog {
 public:
  CIdDialog(int id, const QString& title, QWidget* parent);
};

// The services' dialogs: each returns what the engine needs.
bool RunWarnDialog(const QString& text);  // true: OK, false: Cancel
void RunMoreDialog();
int RunPauseDialog(const QString& text);  // 0 resume, 1 interrupt
bool RunRuntimeDataDialog(const QString& name, bool initial, double& value);
// password: the answer is typed masked.
bool RunGetrspDialog(const QString& prompt, QString& answer, bool password = false);

class CErrorDlg : public CIdDialog {
  Q_OBJECT
 public:
  CErrorDlg(int code, const QString& text, QWidget* parent);
  ~CErrorDlg() override;
  // The text the Copy button puts on the clipboard.
  static QString ClipboardText(int code, const QString& text);
  static int HelpTopic(int code) { return code == 9999 ? 6017 : code + 5000; }

 private:
  int m_code;
  QString m_text;
};

class CGoToDlg : public CIdDialog {
  Q_OBJECT
 public:
  CGoToDlg(int line, int line_count, QWidget* parent);
  int Line() const;

 private:
  QSpinBox* m_line = nullptr;
  int m_count;
};

class CDBUserDlg : public CIdDialog {
  Q_OBJECT
 public:
  explicit CDBUserDlg(QWidget* parent);
  void accept() override;

 private:
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
};

class CTileDlg : public CIdDialog {
  Q_OBJECT
 public:
  explicit CTileDlg(QWidget* parent);
  int Style() const { return m_style; }

 private:
  int m_style = -1;
};

// The log file dialog: a save dialog with the Echo and Append boxes.
bool RunLogFileDialog(QWidget* parent, QString& path, bool& echo, bool& append);

// Converts a filter of the form "Desc|pattern|...||" to the file dialog's.
QString FileDialogFilter(const QString& bar_filter, int index, QString* selected);

// Opens the help topic (help/<topic>.html beside the program), or names it.
void ShowHelpTopic(int topic);

}  // namespace desk
