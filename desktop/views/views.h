// The model views and charts of the desktop program: the browser pane of a
// model window, the K-best solution dialog, the matrix picture and the
// chart windows. What is not built yet says so loudly.
#pragma once

#include <QString>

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
// Shows the modeless K-best solution dialog.
void ShowKBestDialog();
// Refuses a part that is not built yet: a message box naming it.
void NotBuilt(const QString& what);

}  // namespace desk::views
