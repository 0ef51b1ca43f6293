// The program's clock: seconds since 1970 and the local time. Tests replace
// it to step the colouring delay, the status window's interval and the clock
// pane without waiting.
#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

namespace desk {

struct Clock {
  static std::function<QDateTime()>& source() {
    static std::function<QDateTime()> f = [] { return QDateTime::currentDateTime(); };
    return f;
  }
  static QDateTime local() { return source()(); }
  static std::int64_t seconds() { return local().toSecsSinceEpoch(); }
};

}  // namespace desk
