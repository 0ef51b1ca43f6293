// The templates of the model language's functions that the Paste Function
// menu inserts into the editor.
#pragma once

#include <QString>

#include <vector>

namespace desk {

struct PasteFunction {
  int id;
  const char* text;
};

struct PasteMenu {
  const char* title;
  std::vector<PasteFunction> items;
};

const std::vector<PasteMenu>& paste_function_menus();
// The template of a paste-function command, empty for any other id.
QString PasteFunctionText(int id);
bool IsPasteFunction(int id);

}  // namespace desk
