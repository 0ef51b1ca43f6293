// The model views and charts of the desktop program: the browser pane of a
// model window, the chart windows, the row-list grid and the matrix
// picture, and what they share (command ids, the printer).
#pragma once

#include <QString>
#include <vector>

class QPrinter;
class QWidget;

namespace desk {
class CTextDoc;
class CChartDoc;
class CGraphicDoc;
class CRowListDoc;
}  // namespace desk

namespace desk::views {

namespace cmd {
inline constexpr int FilePrintDirect = 57608;
inline constexpr int ChartCopy = 40267;               // Copy of a chart's popup menu
inline constexpr int CloseAllExceptThisView = 40424;  // of the chart, picture and grid popups
}  // namespace cmd

// The browser pane that a model window's splitter holds beside the editor
// (hidden until the browser is asked for).
QWidget* CreateBrowserPane(CTextDoc& doc, QWidget* parent);
// Reads the engine's two lists into the browser pane of a model window.
void RebuildOutline(CTextDoc& doc);
// Shows or hides the browser pane of a model window (the Browser command).
void ToggleBrowser(CTextDoc& doc);
// Shows the modeless K-best solution dialog for the run's document.
void ShowKBestDialog();
// Reports the chosen stored solutions (0-based, ascending) of a K-best solve:
// the document's solution request dialog asks what to report, then each
// solution gets its own report or chart window, titled with its number.
void ReportStoredSolutions(CTextDoc& doc, const std::vector<int>& solutions);

// Opens a new, visible, untitled chart window and updates its title; null
// when no window could be opened.
CChartDoc* OpenChartWindow();
bool IsChartDocumentOpen(const CChartDoc* doc);
void CloseChartDocument(CChartDoc* doc);

// Opens an empty window of a view kind (12, 13, 17, 22); false for another kind.
bool OpenViewWindow(int kind);
// A matrix picture window (kind 12 or 13) of a model window's name; a grid
// window for a browser item; null when no window could be opened.
CGraphicDoc* OpenPictureWindow(int kind, const QString& source);
CRowListDoc* OpenGridWindow(const QString& source);

// The Matrix Picture commands of a model window (modes 0 to 5).
void ShowMatrixPicture(CTextDoc& doc, int mode);

// The printer every window prints with (Print Setup changes it).
QPrinter& SharedPrinter();
void PrintSetup(QWidget* parent);

}  // namespace desk::views
