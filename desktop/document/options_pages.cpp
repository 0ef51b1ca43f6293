// The rules of their own that four pages of the options sheet add to the
// common protocol; the other five are their tables alone.
#include <QComboBox>
#include <QToolBar>

#include <cstdlib>

#include "doc_kinds.h"
#include "options_page.h"
#include "shell/app.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "shell/text_view.h"
#include "text_doc.h"

namespace desk::options {
namespace {

// Interface: the bars and the status window follow the page at once, and a
// model window is coloured again with the new settings.
class COptInterfaceDlg : public COptionsPage {
 public:
  COptInterfaceDlg(COptionsPropertySheet& sheet, QWidget* parent)
      : COptionsPage(InterfacePageLayout(), sheet, parent) {}

 protected:
  void AfterApply(const CTARVOTolerances& record) override {
    CMainFrame* frame = g_pApp != nullptr ? g_pApp->MainFrame() : nullptr;
    if (frame == nullptr) return;
    frame->ShowStatusBar(record.Int(prm::STABAR) != 0);
    frame->ShowToolBar(record.Int(prm::TOOLBR) != 0);
    CStatDlg* status = g_pApp->StatusDialog();
    if (record.Int(prm::STAWIN) == 0 && status != nullptr && status->isVisible()) status->ShowWindow(false);
    CTextDoc* doc = frame->FindActiveChildDocument();
    if (doc != nullptr && IsModelKind(doc->Kind()) && doc->GetEditView() != nullptr) doc->GetEditView()->RecolorAll();
  }
};

// General Solver: a no-bound text in Threads reads "Max Available".
class COptGeneralDlg : public COptionsPage {
 public:
  COptGeneralDlg(COptionsPropertySheet& sheet, QWidget* parent) : COptionsPage(GeneralPageLayout(), sheet, parent) {}

 protected:
  void AfterChange() override {
    constexpr int kThreads = 1072;
    if (IsNoBoundText(FieldText(kThreads))) SetFieldText(kThreads, QStringLiteral("Max Available"));
  }
};

// Linear Solver: as many core lists as cores are used.
class COptLinearDlg : public COptionsPage {
 public:
  COptLinearDlg(COptionsPropertySheet& sheet, QWidget* parent) : COptionsPage(LinearPageLayout(), sheet, parent) {}

 protected:
  void AfterChange() override {
    const int cores = static_cast<QComboBox*>(Control(1165))->currentIndex();
    Control(1166)->setEnabled(cores >= 1);
    Control(1171)->setEnabled(cores >= 1);
    Control(1168)->setEnabled(cores >= 2);
    Control(1169)->setEnabled(cores >= 3);
  }
};

// Integer Solver: the block-finding heuristic matters for 2 or more blocks.
class COptIntegerDlg : public COptionsPage {
 public:
  COptIntegerDlg(COptionsPropertySheet& sheet, QWidget* parent) : COptionsPage(IntegerPageLayout(), sheet, parent) {}

 protected:
  void AfterChange() override {
    const QByteArray text = FieldText(1079).toLatin1();
    char* end = nullptr;
    const long blocks = std::strtol(text.constData(), &end, 10);
    Control(1274)->setEnabled(!text.isEmpty() && *end == '\0' && blocks >= 2);
  }
};

COptionsPage* plain(const PageLayout& layout, COptionsPropertySheet& sheet, QWidget* parent) {
  return new COptionsPage(layout, sheet, parent);
}

}  // namespace

COptionsPage* MakeInterfacePage(COptionsPropertySheet& sheet, QWidget* parent) {
  return new COptInterfaceDlg(sheet, parent);
}
COptionsPage* MakeGeneralPage(COptionsPropertySheet& sheet, QWidget* parent) {
  return new COptGeneralDlg(sheet, parent);
}
COptionsPage* MakeLinearPage(COptionsPropertySheet& sheet, QWidget* parent) { return new COptLinearDlg(sheet, parent); }
COptionsPage* MakeNonlinearPage(COptionsPropertySheet& sheet, QWidget* parent) {
  return plain(NonlinearPageLayout(), sheet, parent);
}
COptionsPage* MakePresolvePage(COptionsPropertySheet& sheet, QWidget* parent) {
  return plain(PresolvePageLayout(), sheet, parent);
}
COptionsPage* MakeIntegerPage(COptionsPropertySheet& sheet, QWidget* parent) {
  return new COptIntegerDlg(sheet, parent);
}
COptionsPage* MakeGlobalPage(COptionsPropertySheet& sheet, QWidget* parent) {
  return plain(GlobalPageLayout(), sheet, parent);
}
COptionsPage* MakeGeneratorPage(COptionsPropertySheet& sheet, QWidget* parent) {
  return plain(GeneratorPageLayout(), sheet, parent);
}
COptionsPage* MakeSpPage(COptionsPropertySheet& sheet, QWidget* parent) { return plain(SpPageLayout(), sheet, parent); }

}  // namespace desk::options
