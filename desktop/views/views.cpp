#include "views.h"

#include <QPrinter>
#include <QWidget>

#include "chart_view.h"
#include "document/doc_kinds.h"
#include "kbest_dialog.h"
#include "shell/app.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"

namespace desk::views {

// Called by the engine at the end of a solve that stored several solutions:
// a run from a model window reports into that window's document, a run from
// the command window into the command window.
void ShowKBestDialog() {
  if (g_pApp == nullptr || g_pApp->NextBestDialog() == nullptr) return;
  CTextDoc* doc = g_pApp->RunDocument();
  if (doc == nullptr) doc = g_pApp->FindCommandWindow();
  g_pApp->NextBestDialog()->SetDocument(doc);
  g_pApp->NextBestDialog()->ShowForRun();
}

bool OpenViewWindow(int kind) {
  switch (kind) {
    case DocKind::TarvoChart: OpenChartWindow(); return true;
    case DocKind::TarvoGraph:
    case DocKind::MatrixPicture: OpenPictureWindow(kind, QString()); return true;
    case DocKind::GridReport: OpenGridWindow(QString()); return true;
    default: return false;
  }
}

// The text windows' printer, shared by every window.
QPrinter& SharedPrinter() { return CTextView::Printer(); }

void PrintSetup(QWidget* parent) { CTextView::PrintSetup(parent); }

}  // namespace desk::views
