// Numbers in files are read and written in the "C" locale, whatever locale
// the host program runs in: this scope switches the calling thread to it.
#pragma once

#include <clocale>
#include <locale.h>

namespace tv {

class CLocaleScope {
 public:
  CLocaleScope() {
    c_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_ != static_cast<locale_t>(0)) saved_ = uselocale(c_);
  }
  ~CLocaleScope() {
    if (c_ == static_cast<locale_t>(0)) return;
    uselocale(saved_);
    freelocale(c_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t c_ = static_cast<locale_t>(0);
  locale_t saved_ = static_cast<locale_t>(0);
};

}  // namespace tv
