// The fields of the options sheet's pages as data: each control with its id,
// the engine parameter it edits, how the value is shown and read back, and
// its place in the page's check. The tables themselves are in
// options_tables.cpp; options_page.cpp builds and runs a page from them.
#pragma once

#include <cstdint>
#include <span>

namespace desk::options {

enum class Ctl : std::uint8_t {
  Check,     // check box: 0/1
  List,      // drop-down list: index = value + offset
  Radio,     // radio group: the value of the button chosen
  IntEdit,   // edit of an integer parameter, decimal or one of its words
  RealEdit,  // edit of a real parameter, "%g"
  Threads,   // the threads edit: decimal or "Max Available" (0)
  Hurdle,    // the hurdle edit: its flag and value, "None" without one
};

// A value an integer edit shows as a word, and reads back from it (any case).
struct Word {
  std::int32_t value;
  const char* text;
};

// The none value of a spin that never shows a word for "None".
inline constexpr std::int32_t kNoSpinNone = -2147483647;

struct FieldLayout {
  int id = 0;
  Ctl ctl = Ctl::Check;
  int param = 0;
  const char* label = "";                         // beside the control; a check box's own text
  const char* group = "";                         // the caption of the group it stands in
  int order = 0;                                  // its place in the page's check (0: after the numbered ones)
  std::span<const char* const> items{};           // list items; radio button texts
  std::span<const int> button_ids{};              // radio button ids
  std::span<const std::int32_t> button_values{};  // radio: each button's value
  int offset = 0;                                 // list: index = value + offset
  std::span<const Word> words{};                  // integer edit: values shown as words
  bool words_at_or_below = false;                 // the first word stands for its value and below
  std::int32_t none_means = 0;                    // what a no-bound text ("N" .. "NONE") stores
  bool auto_words = false;                        // a typed number that has a word becomes the word
  int spin_id = 0;                                // its up-down control
  bool digits_only = false;
  bool none_at_zero = false;  // real edit: 0 shown as "None"
};

struct PageLayout {
  int dialog_id;
  const char* title;
  std::span<const FieldLayout> fields;
};

// Dialog ids of the nine pages.
inline constexpr int kInterfacePage = 158, kGeneralPage = 1542, kLinearPage = 160, kNonlinearPage = 161,
                     kIntegerPage = 162, kPresolvePage = 201, kGlobalPage = 205, kGeneratorPage = 211, kSpPage = 1544;

const PageLayout& InterfacePageLayout();
const PageLayout& GeneralPageLayout();
const PageLayout& LinearPageLayout();
const PageLayout& NonlinearPageLayout();
const PageLayout& PresolvePageLayout();
const PageLayout& IntegerPageLayout();
const PageLayout& GlobalPageLayout();
const PageLayout& GeneratorPageLayout();
const PageLayout& SpPageLayout();

}  // namespace desk::options
