// The small dialogs of the text document: the text-format warning, View
// Formulation and File New.
#pragma once

namespace desk {

// "Save As Text" → true; dont_show: the box "Don't display this message again this session".
bool RunTextWarnDialog(bool& dont_show);
// The View Formulation request: false when cancelled.
bool RunLookDialog(int& choice, int& first, int& last, int line_count);
// The File New choice 0..4, or -1 when cancelled.
int RunFileNewDialog(int initial);

}  // namespace desk
