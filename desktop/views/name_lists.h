// The lists of model names that the desktop's dialogs offer in their combo
// boxes, read from the engine.
#pragma once

class QComboBox;

namespace desk::views {

// Appends the model's scalar variable names whose class is below below_class
// (every class when below_class is 0 or less).
void FillScalarNames(QComboBox& combo, int below_class);

}  // namespace desk::views
