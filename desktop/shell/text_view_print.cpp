// Printing of a text window: the text with the colours the editor shows, in
// its font, page by page inside widened margins.
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include "text_view.h"

namespace desk {

// Built on the first call and then shared by every text window, so settings chosen in one dialog
// are still there for the next print, preview or setup.
QPrinter& CTextView::Printer() {
  static QPrinter* printer = [] {
    auto* p = new QPrinter(QPrinter::HighResolution);
    SetPrintMargins(*p);
    return p;
  }();
  return *printer;
}

void CTextView::SetPrintMargins(QPrinter& printer) {
  // 2520 and 2160 twips: 126 and 108 points.
  printer.setPageMargins(QMarginsF(126, 108, 126, 108), QPageLayout::Point);
}

void CTextView::PrintTo(QPrinter& printer) const {
  // Both calls come before the clone, which takes only what the document holds at that moment.
  CompleteFill();
  FlushAppends();
  // A copy of the text whose colours are formats of the text itself.
  std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->setDefaultFont(font());
  QTextBlock from = document()->begin();
  // The clone does not carry layout formats, so both documents are walked line by line in step. A
  // range counts from its line's start: start 4, length 3 in a line at 120 selects 124 to 127 in
  // the copy.
  for (QTextBlock to = copy->begin(); from.isValid() && to.isValid(); from = from.next(), to = to.next()) {
    if (from.layout() == nullptr) continue;
    for (const QTextLayout::FormatRange& r : from.layout()->formats()) {
      QTextCursor c(copy.get());
      c.setPosition(to.position() + r.start);
      c.setPosition(to.position() + r.start + r.length, QTextCursor::KeepAnchor);
      c.mergeCharFormat(r.format);
    }
  }
  // These positions already count from the document's start. Merged last, their colour replaces a
  // line colour at the same place.
  for (const QTextEdit::ExtraSelection& s : extraSelections()) {
    QTextCursor c(copy.get());
    c.setPosition(s.cursor.selectionStart());
    c.setPosition(s.cursor.selectionEnd(), QTextCursor::KeepAnchor);
    c.mergeCharFormat(s.format);
  }
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // Device, margin and page size must be set before the page count is read, since the layout
  // breaks pages by them.
  copy->documentLayout()->setPaintDevice(&printer);
  copy->setDocumentMargin(0);
  copy->setPageSize(page.size());
  const int pages = copy->pageCount();
  for (int p = 0; p < pages; ++p) {
    if (p > 0) printer.newPage();
    painter.save();
    // Moves page p up to the sheet's top: with a height of 1000, page 2 shifts by -2000 and draws
    // only 2000 to 3000.
    painter.translate(0, -p * page.height());
    copy->drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
    painter.restore();
  }
  painter.end();
}

void CTextView::Print() {
  QPrintDialog dialog(&Printer(), this);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (dialog.exec() == QDialog::Accepted) PrintTo(Printer());
}

void CTextView::PrintPreview() {
  QPrintPreviewDialog dialog(&Printer(), this);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
  dialog.exec();
}

void CTextView::PrintSetup(QWidget* parent) {
  QPageSetupDialog dialog(&Printer(), parent);
  dialog.exec();
}

}  // namespace desk
