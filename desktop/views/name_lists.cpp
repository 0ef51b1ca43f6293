/*
 * Asks the engine for each scalar variable name by its number, from 1 up to the count, and appends
 * those that pass the class limit to a combo box.
 */
#include "name_lists.h"

#include <QComboBox>

#include "shell/app.h"
#include "shell/engine_calls.h"

namespace desk::views {
namespace {
constexpr int kItemScalarCount = 31;
constexpr int kNameRoom = 256;
}  // namespace

void FillScalarNames(QComboBox& combo, int below_class) {
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return;
  const std::int32_t count = app->LinkGet(kItemScalarCount);
  char name[kNameRoom];
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t length = 0;
    engine().GTSCLR(app->heap(), app->env(), &i, name, kNameRoom, &length);
    // No usable name came back, so the number is skipped.
    if (length <= 0) continue;
    if (below_class > 0 && engine().GETSCALARCLASS(app->heap(), app->env(), name, length) >= below_class) continue;
    combo.addItem(QString::fromLatin1(name, length));
  }
}

}  // namespace desk::views
