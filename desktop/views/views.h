// The model views and charts of the desktop program: the browser pane of a
// model window, the K-best solution dialog, the matrix picture and the
// chart windows. What is not built yet says so loudly.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace desk {
class CTextDoc;
}

namespace desk::views {

// The browser pane that a model window's splitter holds beside the editor
// (hidden until the browser is asked for).
QWidget* CreateBrowserPane(CTextDoc& doc, QWidget* parent);
// Rebuilds the browser pane of a model window from the engine's outline.
void RebuildOutline(CTextDoc& doc);
// Shows the modeless K-best solution dialog for the run's document.
void ShowKBestDialog();
// Reports the chosen stored solutions (0-based, ascending) of a K-best solve
// in the document's name, one report window each, titled with the
// solution's number. Each is the whole text report of that solution: the
// document's request of the report (text or chart, names, header) is asked
// for by the solution request dialog, which is not built yet.
void ReportStoredSolutions(CTextDoc& doc, const std::vector<int>& solutions);
// Refuses a part that is not built yet: a message box naming it.
void NotBuilt(const QString& what);

}  // namespace desk::views
