// CNextBestDlg: the modeless dialog "K-Best Solution Selection" that the
// engine shows after a solve that stored several solutions. It lists each
// stored solution with its objective (and the value of a trade-off variable
// of the user's choice), reports several of them, and makes one current.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "shell/dialogs.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace desk {
class CTextDoc;
}

namespace desk::views {

inline constexpr int kNextBestDialog = 300;
inline constexpr int kNextBestList = 1233, kNextBestTradeoff = 1235, kNextBestView = 1232, kNextBestHelp = 1234,
                     kNextBestSelect = 1, kNextBestCancel = 2;

class CNextBestDlg : public CIdDialog {
  Q_OBJECT
 public:
  explicit CNextBestDlg(QWidget* parent);

  // The model document of the run (set by the run that stored the solutions).
  void SetDocument(CTextDoc* doc) { m_pDoc = doc; }
  CTextDoc* Document() const { return m_pDoc; }
  // Shows the dialog, or reads the stored solutions again when it shows already.
  void ShowForRun();

  void InitDialog();
  void FillList();
  void UpdateButtons();
  void OnTradeoffEdit();
  void OnTradeoffSelChange();
  void OnSelect();
  void OnView();
  void OnCancel() { hide(); }

  int Solutions() const { return m_nSolutions; }
  QStringList Lines() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override { OnCancel(); }

 private:
  bool DocumentOpen();
  void ReadControls();
  std::vector<int> SelectedLines() const;

  int m_nSolutions = 0;
  int m_nRestoreAfterView = 1;
  std::vector<double> m_pObjVals;
  std::vector<double> m_pTradeoffs;
  CTextDoc* m_pDoc = nullptr;
  QString m_strTradeoff;
  QString m_strLastTradeoff;
  QListWidget* m_list = nullptr;
  QComboBox* m_combo = nullptr;
  QPushButton* m_view = nullptr;
  QPushButton* m_select = nullptr;
  int m_updating = 0;
};

}  // namespace desk::views
