#include "views.h"

#include <QMessageBox>
#include <QWidget>

#include "shell/app.h"
#include "shell/main_frame.h"

namespace desk::views {

QWidget* CreateBrowserPane(CTextDoc&, QWidget* parent) {
  auto* pane = new QWidget(parent);
  pane->setObjectName(QStringLiteral("browserPane"));
  return pane;
}

void RebuildOutline(CTextDoc&) { NotBuilt(QStringLiteral("the model browser")); }

// Called by the engine during a solve: the refusal goes into the output.
void ShowKBestDialog() {
  if (g_pApp == nullptr) return;
  g_pApp->AppendOutput(" NOT BUILT YET: the K-best solution dialog", true, false);
  g_pApp->FlushOutput();
}

void NotBuilt(const QString& what) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"), QStringLiteral("NOT BUILT YET: ") + what,
                  QMessageBox::Ok, g_pApp != nullptr ? g_pApp->MainFrame() : nullptr);
  box.exec();
}

}  // namespace desk::views
