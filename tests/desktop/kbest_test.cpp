// The K-best solution dialog after a real K-best solve, the scenario dialog
// and the value list that RECVAR fills.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <cstring>
#include <string>

#include "desktop_test_support.h"
#include "document/doc_kinds.h"
#include "document/scenario_dialog.h"
#include "document/solution_dialog.h"
#include "document/text_doc.h"
#include "document/tolerances.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/engine_calls.h"
#include "shell/host_exports.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"
#include "shell/value_list.h"
#include "tarvo_host.h"
#include "views/chart_doc.h"
#include "views/chart_view.h"
#include "views/kbest_dialog.h"

using namespace desk;
using namespace desk::views;
using namespace desktest;

namespace {

// Three binaries, at most two of them: the best three solutions are 9, 8 and 7.
const char* kBinaryModel =
    "MODEL:\n! Two of three;\nMAX = 5*X + 4*Y + 3*Z;\nX + Y + Z <= 2;\n@BIN(X); @BIN(Y); @BIN(Z);\nEND\n";

// Solves the three-binary model with the K-best setting at k and gives a test the dialog that
// comes up. The object's lifetime brackets the changed setting, so two runs must not overlap: the
// first has to be destroyed before the next one is built.
class KBestRun {
 public:
  // The setting has to be stored before RunCommand, which solves the model, and the dialog is
  // fetched after it. Only KBESTS is altered in r; m_params, as a member, was already built before
  // this body runs, so it does not see the change.
  explicit KBestRun(int k) {
    CTARVOTolerances r;
    r.SetInt(desk::prm::KBESTS, k);
    r.Store();
    doc = g_pApp->OpenNewWindow(DocKind::TextModel);
    doc->SetBaseTitle(QStringLiteral("kbest"));
    doc->UpdateTitle();
    doc->GetEditView()->SetViewText(QString::fromLatin1(kBinaryModel));
    doc->RunCommand(0);
    dialog = g_pApp->NextBestDialog();
  }
  ~KBestRun() {
    // Puts the settings from before the run back, so that a later test does not solve with this
    // run's k.
    m_params.Store();
    dialog->hide();
    // The loop walks a copy, because closing a window takes its document out of the application's
    // list. It closes every document with an edit view except the command window, not just those
    // of this run, so a test cannot expect a text window opened earlier to outlive a KBestRun.
    for (CTextDoc* d : std::vector<CTextDoc*>(g_pApp->documents()))
      if (d->Kind() != DocKind::CommandWindow && d->GetEditView() != nullptr) {
        // With the modified flag cleared, the window closes without asking to save; a question
        // here would be a modal dialog that nobody answers.
        d->GetEditView()->SetModified(false);
        if (d->Frame() != nullptr) d->Frame()->close();
      }
  }
  QListWidget* List() const { return ById<QListWidget>(dialog, kNextBestList); }
  QComboBox* Combo() const { return ById<QComboBox>(dialog, kNextBestTradeoff); }
  QPushButton* Button(int id) const { return ById<QPushButton>(dialog, id); }
  void Choose(std::initializer_list<int> rows) const {
    // Clearing first makes the given rows replace the selection instead of adding to it. Rows
    // count from 0 and solutions from 1, so {1, 2} chooses solutions 2 and 3. The rows must exist,
    // since item() returns null past the end.
    List()->clearSelection();
    for (int r : rows) List()->item(r)->setSelected(true);
  }
  // The solution report of the current solution, as SOLU prints it.
  static std::string Report() {
    g_pApp->BeginRecording();
    const std::int32_t all = 1, none = 0, warnings = -1;
    engine().OUTSOL(g_pApp->heap(), g_pApp->env(), &all, "", 1, &none, "", 1, &none, &warnings, &none);
    g_pApp->FlushOutput();
    return g_pApp->EndRecording().value_or("");
  }
  // The values of X, Y and Z in the current solution, as "XYZ" digits.
  static std::string Current() {
    const std::string r = Report();
    std::string digits;
    for (const char* name : {"X        ", "Y        ", "Z        "}) {
      const std::size_t at = r.find(name);
      // Each search text is the name and eight blanks, nine characters, so at + 9 is the first
      // character of the value: "X        1.000000" gives '1'. One digit is enough because the
      // variables are binary.
      digits += at == std::string::npos ? '?' : r[at + 9];
    }
    return digits;
  }

  CTextDoc* doc = nullptr;
  // Neither pointer is owned: the document and the dialog belong to the application, and the
  // destructor only hides the dialog.
  CNextBestDlg* dialog = nullptr;

 private:
  // Holds the settings as they stood before the constructor body stored its own; the destructor
  // stores them again.
  CTARVOTolerances m_params;
};

}  // namespace

TEST(KBest, TheDialogListsTheStoredSolutions) {
  KBestRun run(3);
  ASSERT_TRUE(run.dialog->isVisible());
  EXPECT_EQ(run.dialog->Solutions(), 3);
  // The first scalar variable is the trade-off variable at first.
  EXPECT_EQ(run.Combo()->currentText(), QStringLiteral("X"));
  Shot(run.dialog, QStringLiteral("kbest-dialog"));
  // The columns are the solution number, the objective and the value of the trade-off variable. X
  // + Y gives 5 + 4 = 9, X + Z gives 8 and Y + Z gives 7, so X is 1, 1 and 0.
  EXPECT_EQ(run.dialog->Lines(), (QStringList{" 1                 9             1", " 2                 8             1",
                                              " 3                 7             0"}));
  run.Combo()->setEditText(QString());
  EXPECT_EQ(run.dialog->Lines(), (QStringList{" 1                 9           N/A", " 2                 8           N/A",
                                              " 3                 7           N/A"}));
  // Typing a name rebuilds the list at once; a name the engine does not know gives N/A.
  run.Combo()->setEditText(QStringLiteral("y"));
  // The lower-case "y" finds Y, which is 1 in the third solution (Y and Z).
  EXPECT_EQ(run.dialog->Lines().value(2), QStringLiteral(" 3                 7             1"));
  run.Combo()->setEditText(QStringLiteral("NOSUCH"));
  EXPECT_TRUE(run.dialog->Lines().value(0).endsWith(QLatin1String("N/A")));
  run.Combo()->setEditText(QString());

  // Select can make only one solution current, so two chosen rows disable it, while View takes
  // several. With nothing chosen both are disabled.
  run.Choose({1, 2});
  EXPECT_FALSE(run.Button(kNextBestSelect)->isEnabled());
  EXPECT_TRUE(run.Button(kNextBestView)->isEnabled());
  run.List()->clearSelection();
  EXPECT_FALSE(run.Button(kNextBestSelect)->isEnabled());
  EXPECT_FALSE(run.Button(kNextBestView)->isEnabled());
}

TEST(KBest, SelectMakesOneSolutionCurrent) {
  KBestRun run(3);
  EXPECT_EQ(KBestRun::Current(), "110");  // solution 1 is current after the run
  ASSERT_TRUE(g_pApp->OpenCommandWindow(false));
  CTextView* command = g_pApp->FindCommandWindow()->GetEditView();
  // Remembers where the command window's text ends, so that the checks below read just what Select
  // prints and not the output of the solve.
  const int before = static_cast<int>(command->Text().size());
  run.Choose({1});
  run.Button(kNextBestSelect)->click();
  EXPECT_FALSE(run.dialog->isVisible());
  EXPECT_EQ(KBestRun::Current(), "101");
  // The end of the run is reported again, for the chosen solution.
  const QString printed = command->Text().mid(before);
  EXPECT_TRUE(printed.contains(QLatin1String("Objective value:                              8.000000")))
      << printed.toStdString();
  // And the solution report shows it.
  const std::string report = KBestRun::Report();
  EXPECT_NE(report.find("Z        1.000000"), std::string::npos) << report;
  EXPECT_NE(report.find("Y        0.000000"), std::string::npos) << report;
}

TEST(KBest, ViewReportsEachChosenSolutionThenTheFirstIsCurrentAgain) {
  KBestRun run(3);
  const std::size_t before = g_pApp->documents().size();
  run.Choose({1, 2});
  // View asks for the report first (the document's own request: a text report).
  bool asked = false;
  // The answer has to be set up before the click: the click does not return until the modal dialog
  // is closed, and the helper's timer fires inside that dialog's own event loop.
  AnswerNextModal([&](QWidget* m) {
    asked = qobject_cast<CSolutionDlg*>(m) != nullptr;
    if (auto* d = qobject_cast<QDialog*>(m)) d->accept();
  });
  run.Button(kNextBestView)->click();
  EXPECT_TRUE(asked);
  // This must be an ASSERT, as the next lines index the list at before and before + 1. New reports
  // are appended in the order of the chosen rows.
  ASSERT_EQ(g_pApp->documents().size(), before + 2);
  CTextDoc* second = g_pApp->documents()[before];
  CTextDoc* third = g_pApp->documents()[before + 1];
  EXPECT_EQ(second->Kind(), DocKind::SolutionReport);
  EXPECT_EQ(second->Title(), QStringLiteral("Solution Report - kbest - Solution 2"));
  EXPECT_EQ(third->Title(), QStringLiteral("Solution Report - kbest - Solution 3"));
  EXPECT_TRUE(
      second->GetEditView()->Text().contains(QLatin1String("Objective value:                              8.000000")));
  EXPECT_TRUE(
      third->GetEditView()->Text().contains(QLatin1String("Objective value:                              7.000000")));
  EXPECT_EQ(KBestRun::Current(), "110");
  EXPECT_TRUE(run.dialog->isVisible());
}

TEST(KBest, ViewChartsEachChosenSolutionWhenTheRequestIsAChart) {
  KBestRun run(3);
  // A path (never written) in the run's own folder: it titles the charts.
  const QString path = QFileInfo(OpenedModelPath()).dir().filePath(QStringLiteral("kbest.tvk"));
  run.doc->SetPathName(path, false);
  SolutionRequest& r = run.doc->SolutionRequestRecord();
  r.m_nOutputType = 1;
  r.m_nChartType = BAR;
  r.m_strNames = "X Y Z";
  r.m_nLegendMode = 3;
  r.m_strLegend = "Chosen";
  run.Choose({1, 2});
  // The dialog is accepted untouched, so the request filled in above is what View carries out.
  AnswerNextModal([](QWidget* m) {
    if (auto* d = qobject_cast<QDialog*>(m)) d->accept();
  });
  run.Button(kNextBestView)->click();
  const std::vector<CChildFrameChart*> charts = FramesOf<CChildFrameChart>();
  ASSERT_EQ(charts.size(), 2u);
  // Each chart holds its own solution's values: 8 is X and Z, 7 is Y and Z.
  EXPECT_EQ(charts[0]->Document()->m_data, (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(charts[1]->Document()->m_data, (std::vector<double>{0, 1, 1}));
  EXPECT_EQ(charts[0]->Document()->m_strTitle, path.toStdString() + " - Solution 2");
  EXPECT_EQ(charts[1]->Document()->m_strTitle, path.toStdString() + " - Solution 3");
  EXPECT_EQ(charts[1]->Document()->m_pLegends.front(), "Chosen");
  EXPECT_EQ(KBestRun::Current(), "110");
  for (CChildFrameChart* f : charts) f->close();
  // Deletes the closed chart windows now, so none is left for a later test; the pointers in charts
  // must not be used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(KBest, ANewRunIsReadAgainAndAClosedDocumentIsSaid) {
  {
    KBestRun first(3);
    EXPECT_EQ(first.dialog->Lines().size(), 3);
  }
  // The first run's destructor hid the dialog, so it is visible here because the new run showed
  // it, and two lines instead of three show that the list was read again.
  KBestRun run(2);
  EXPECT_TRUE(run.dialog->isVisible());
  EXPECT_EQ(run.dialog->Lines().size(), 2);
  run.doc->GetEditView()->SetModified(false);
  run.doc->Frame()->close();
  // The window's deletion is only queued by close(), so it is carried out here, before the check.
  // From then on run.doc must not be used; the destructor of KBestRun goes by the application's
  // list and does not touch it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(g_pApp->IsDocumentOpen(run.doc));
  QString shown;
  AnswerNextModal([&](QWidget* m) {
    for (QLabel* l : m->findChildren<QLabel*>()) shown += l->text();
    m->close();
  });
  run.Choose({0});
  run.Button(kNextBestSelect)->click();
  EXPECT_TRUE(shown.contains(QLatin1String("The model window of this run has been closed."))) << shown.toStdString();
  EXPECT_FALSE(run.dialog->isVisible());
}

TEST(Scenario, TheIndexMustBeAPositiveInteger) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  for (const Case& c : {Case{"0", false}, {"-3", false}, {"2x", false}, {"none", false}, {"", false}, {"3", true}}) {
    CScenarioDlg d(g_pApp->MainFrame(), 1);
    d.show();
    auto* edit = ById<QLineEdit>(&d, kScenarioEdit);
    edit->setText(QString::fromLatin1(c.typed));
    QString shown;
    // Only refused input brings up a message box. Set up for the accepted case too, the helper
    // would keep polling for up to ten seconds and could answer a later test's dialog, writing to
    // a shown that no longer exists.
    if (!c.accepted)
      AnswerNextModal([&](QWidget* m) {
        if (auto* box = qobject_cast<QMessageBox*>(m)) shown = box->text();
        m->close();
      });
    d.accept();
    EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.typed;
    if (!c.accepted) {
      EXPECT_EQ(shown, QStringLiteral("Input a positive integer corresponding to the scenario index.")) << c.typed;
      // After a refusal the whole text is selected, so the next key typed replaces it.
      EXPECT_EQ(edit->selectedText(), edit->text());
    } else {
      EXPECT_EQ(d.Scenario(), 3);
    }
  }
}

TEST(Scenario, TheSpinNeverGoesBelowOne) {
  CScenarioDlg d(g_pApp->MainFrame(), 2);
  auto* edit = ById<QLineEdit>(&d, kScenarioEdit);
  EXPECT_EQ(edit->text(), QStringLiteral("2"));
  QToolButton* down = ById<QWidget>(&d, kScenarioSpin)->findChild<QToolButton*>(QStringLiteral("down"));
  QToolButton* up = ById<QWidget>(&d, kScenarioSpin)->findChild<QToolButton*>(QStringLiteral("up"));
  down->click();
  down->click();
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  // A typed number below the limit is brought up to 1 instead of being counted down to -5. Text
  // that is not a number, as further down, is left as it is.
  edit->setText(QStringLiteral("-4"));
  down->click();
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  up->click();
  EXPECT_EQ(edit->text(), QStringLiteral("2"));
  edit->setText(QStringLiteral("x"));
  up->click();
  EXPECT_EQ(edit->text(), QStringLiteral("x"));
}

// A stochastic program: buy before the demand (60, 100, 140, ...) is known.
const char* kNewsvendorModel =
    "MODEL:\nMAX = 10*SOLD - 4*BUY + LEFT;\n[SUP] SOLD <= BUY;\n[CAPD] SOLD <= DEMAND;\n"
    "[INV] LEFT = BUY - SOLD;\n@SPSTGVAR(0, BUY);\n@SPSTGRNDV(1, DEMAND);\n@SPTABLESHAPE('D', 4, 1);\n"
    "@SPTABLEOUTC('D', 0.25, 60, 0.25, 100, 0.25, 140, 0.25, 180);\n@SPTABLEINST('D', 'DI');\n"
    "@SPTABLERNDV('DI', DEMAND);\nEND\n";

TEST(Scenario, TheCommandKeepsTheIndexOnlyOnOk) {
  CTextDoc* doc = g_pApp->OpenNewWindow(DocKind::TextModel);
  doc->GetEditView()->SetViewText(QString::fromLatin1(kNewsvendorModel));
  // Button 2 leaves the dialog without keeping the typed 4, so the number stays at 1; button 1,
  // used in the second round, keeps it.
  AnswerNextModal([](QWidget* m) {
    ById<QLineEdit>(m, kScenarioEdit)->setText(QStringLiteral("4"));
    Click(m, 2);
  });
  doc->OnCommand(cmd::GenerateScenario);
  EXPECT_EQ(doc->ScenarioNumber(), 1);
  AnswerNextModal(
      [](QWidget* m) {
        ById<QLineEdit>(m, kScenarioEdit)->setText(QStringLiteral("4"));
        Click(m, 1);
      },
      QStringLiteral("scenario-dialog"));
  // The report holds scenario 4's model: its demand of 180.
  const std::size_t before = g_pApp->documents().size();
  // The demand table has the outcomes 60, 100, 140 and 180, so scenario 4 puts 180 in place of
  // DEMAND in the [CAPD] row.
  doc->OnCommand(cmd::GenerateScenario);
  EXPECT_EQ(doc->ScenarioNumber(), 4);
  EXPECT_TRUE(g_pApp->IsEngineStable());
  ASSERT_EQ(g_pApp->documents().size(), before + 1);
  CTextDoc* report = g_pApp->documents().back();
  EXPECT_EQ(report->Kind(), DocKind::ScenarioModelReport);
  EXPECT_TRUE(report->GetEditView()->Text().contains(QLatin1String("[CAPD] SOLD <= 180;")))
      << report->GetEditView()->Text().toStdString();
  for (CTextDoc* d : std::vector<CTextDoc*>(g_pApp->documents()))
    if (d->Kind() != DocKind::CommandWindow && d->Frame() != nullptr) {
      d->GetEditView()->SetModified(false);
      d->Frame()->close();
    }
}

TEST(ValueList, GrowsByDoublingAndCompactsForReading) {
  CVStream list;
  EXPECT_EQ(list.Capacity(), 0);
  std::string names;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(list.Add("V" + std::to_string(i), i, -i), 1);
  EXPECT_EQ(list.Capacity(), 64);
  // The 65th entry no longer fits in 64 places, so the capacity doubles to 128. An entry's group
  // is -1 until SetGroup gives it one.
  list.Add("V64", 64, -64);
  EXPECT_EQ(list.Capacity(), 128);
  EXPECT_EQ(list.Group(64), -1);
  EXPECT_EQ(list.NameCapacity(), 640);
  const std::string long_name(700, 'N');
  // The 65 short names take 250 bytes with their NULs (10 of three bytes, 55 of four). The long
  // one adds 701, and 951 is more than 640, so the name buffer doubles to 1280.
  list.Add(long_name, 1, 2);
  EXPECT_EQ(list.NameCapacity(), 1280);
  list.Add("", 3, 4);
  const int bytes = list.NameBytes();
  list.SetGroup(66, 7);
  list.Compact();
  EXPECT_EQ(list.Count(), 67);
  EXPECT_EQ(list.Capacity(), 67);
  EXPECT_EQ(list.NameCapacity(), bytes);
  EXPECT_STREQ(list.Name(0), "V0");
  EXPECT_STREQ(list.Name(64), "V64");
  EXPECT_EQ(std::string(list.Name(65)), long_name);
  EXPECT_STREQ(list.Name(66), "");
  // Names lie one after another in a single buffer, each with its NUL: 700 characters and the NUL
  // make 701. An empty name still takes its one byte.
  EXPECT_EQ(list.Name(66) - list.Name(65), 701);
  EXPECT_EQ(list.Value1(66), 3);
  EXPECT_EQ(list.Value2(66), 4);
  EXPECT_EQ(list.Group(66), 7);
  list.Clear();
  // Clearing or compacting an already empty list must do no harm and leave the capacities at 0.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  list.Compact();
  EXPECT_EQ(list.NameCapacity(), 0);
}

TEST(ValueList, TheEnginesServicesFillAndEmptyTheApplicationsList) {
  // This list is shared by the whole application, so entries left by earlier work would upset the
  // count below.
  g_pApp->ValueList().Clear();
  const double a = 1.5, b = -2.5;
  EXPECT_EQ(RECVAR("X(1)", 1, &a, &b), 1);
  // The two values are swapped in this call, so 1.5 is the first value of entry 0 and the second
  // value of entry 1.
  EXPECT_EQ(RECVAR("Y", 1, &b, &a), 1);
  CVStream& list = g_pApp->ValueList();
  list.Compact();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.Name(0), "X(1)");
  EXPECT_EQ(list.Value1(0), 1.5);
  EXPECT_EQ(list.Value2(1), 1.5);
  EXPECT_EQ(RLSVAR(), 1);
  // list is a reference to the application's own list, so it shows at once that RLSVAR emptied it.
  EXPECT_EQ(list.Count(), 0);
}
