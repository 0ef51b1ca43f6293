#include "views.h"

#include <QMessageBox>
#include <QPrinter>
#include <QWidget>

#include "chart_view.h"
#include "document/doc_kinds.h"
#include "shell/app.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"

namespace desk::views {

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

bool OpenViewWindow(int kind) {
  switch (kind) {
    case DocKind::TarvoChart:
      OpenChartWindow();
      return true;
    case DocKind::TarvoGraph: case DocKind::MatrixPicture:
      OpenPictureWindow(kind, QString());
      return true;
    case DocKind::GridReport:
      OpenGridWindow(QString());
      return true;
    default: return false;
  }
}

// The text windows' printer, shared by every window.
QPrinter& SharedPrinter() { return CTextView::Printer(); }

void PrintSetup(QWidget* parent) { CTextView::PrintSetup(parent); }

}  // namespace desk::views
