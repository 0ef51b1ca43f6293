// The solution request: what the Solution command of a model window asks
// for (a text report or a chart of named attributes, rows and scalars),
// kept with each model document between uses, and the dialog "Solution
// Report or Chart" (dialog 150) that edits it. The first-generation chart
// services fill free-standing requests that are never shown.
#pragma once

#include <QDialog>
#include <QString>

#include <cmath>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;

namespace desk {

struct SolutionRequest {
  double m_dUpper = HUGE_VAL;
  double m_dLower = -HUGE_VAL;
  std::string m_strNone = "None";
  int m_nBins = 0;
  std::string m_strNames;  // blank-separated names, ":" between series, "*" everything
  bool m_bNonzerosOnly = false;
  std::string m_strHeader;  // the report's header, the chart's title
  int m_nOutputType = 0;    // 0 text report, 1 chart
  int m_nChartType = 0;     // BAR .. SURFACE (0..11)
  int m_nValues = 0;        // 0 primal, 1 dual
  std::string m_strLower = "None";
  std::string m_strUpper = "None";
  std::string m_strBins = "0";
  bool m_b3D = true;
  std::string m_strLegend;
  int m_nAxisLabelMode = 0;  // 0 Default, 1 None, 2 Set, 3 User Specified
  int m_nLegendMode = 0;
  std::string m_strAxisLabels;
};

// A bound text: the word None (any case) or nothing gives `none`; else the
// whole text must be a number. False when it is neither.
bool ParseBound(const std::string& text, const std::string& none_word, double none, double& value);
// Upper case with the blanks compacted: none before the first character,
// one for every run after one.
std::string CompactNames(const std::string& names);

class CSolutionDlg : public QDialog {
  Q_OBJECT

 public:
  CSolutionDlg(SolutionRequest& request, QWidget* parent);

  // The controls (tests drive them as a user does).
  QComboBox* NamesCombo() const { return m_names; }
  QComboBox* AxisLabelsCombo() const { return m_axisLabels; }
  QComboBox* LegendCombo() const { return m_legend; }
  void UpdateControls();
  // The list of a name combo drops down; an entry of it was picked.
  void PrepareNameInsert(QComboBox* combo);
  void InsertSelectedName(QComboBox* combo, int index);

  void accept() override;

 private:
  void AddRequestFields(QGridLayout* grid);
  QGroupBox* ChartProperties();
  QHBoxLayout* DialogButtons();
  void ConnectControls();
  void StartFromRequest();
  void ReadControls();
  void WriteControls();
  bool Refuse(const QString& message, QLineEdit* edit);

  SolutionRequest& m_r;
  QComboBox *m_names, *m_axisLabels, *m_legend;
  QLineEdit *m_header, *m_bins, *m_lower, *m_upper;
  QCheckBox *m_nonzeros, *m_3d;
  QButtonGroup *m_output, *m_type, *m_values, *m_axisMode, *m_legendMode;
  int m_nSelStart = 0, m_nSelEnd = 0;
  QString m_strPendingText;
};

// The Solution command of a model window: the request dialog, then the
// report or chart it asks for.
void OnSolution(class CTextDoc& doc);
// The document's request dialog, shown modally with the engine's bin count:
// true when the user confirmed it.
bool AskSolutionRequest(class CTextDoc& doc);

// The engine's names for the dialogs' lists: scalar variables, attributes
// and rows; sets.
void FillNameList(QComboBox* combo);
void FillSetList(QComboBox* combo);

}  // namespace desk
