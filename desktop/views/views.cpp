#include "views.h"

#include <QMessageBox>
#include <QWidget>

#include "shell/app.h"
#include "kbest_dialog.h"
#include "shell/main_frame.h"

namespace desk::views {

QWidget* CreateBrowserPane(CTextDoc&, QWidget* parent) {
  auto* pane = new QWidget(parent);
  pane->setObjectName(QStringLiteral("browserPane"));
  return pane;
}

void RebuildOutline(CTextDoc&) { NotBuilt(QStringLiteral("the model browser")); }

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

void NotBuilt(const QString& what) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"), QStringLiteral("NOT BUILT YET: ") + what,
                  QMessageBox::Ok, g_pApp != nullptr ? g_pApp->MainFrame() : nullptr);
  box.exec();
}

}  // namespace desk::views
