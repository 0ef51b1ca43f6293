/*
 * Builds an options page from a table of field layouts and moves values between its controls and a
 * CTARVOTolerances record. InitDialog fills the controls; each user edit then runs OnChange, which
 * compares the page with the current, saved and default values and has the sheet refresh its
 * buttons. Apply validates the edits first, then reads every field into one record and stores it.
 * The counter m_updating marks changes made by the code itself, so that they don't run OnChange.
 * Controls are found by id in m_controls, which also holds the radio buttons and spins, so ids
 * must not clash within a page.
 */
#include "options_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "options_sheet.h"
#include "shell/app.h"
#include "shell/ids.h"
#include "up_down.h"

namespace desk::options {
namespace {

// "%g", unless that loses digits of the value: a sheet confirmed without a
// change must leave every value as it was.
QString real_text(double v) {
  // Six digits are tried first, then 15, then 17, which is enough to restore any double:
  // 0.12345678 prints as 0.123457, reads back differently, and so is shown with 15 digits as
  // 0.12345678.
  QString t = QString::asprintf("%g", v);
  for (int digits : {15, 17})
    if (std::strtod(t.toLatin1().constData(), nullptr) != v) t = QString::asprintf("%.*g", digits, v);
  return t;
}

}  // namespace

COptionsPage::COptionsPage(const PageLayout& layout, COptionsPropertySheet& sheet, QWidget* parent)
    : QWidget(parent), m_layout(layout), m_sheet(sheet) {
  setProperty(kCtrlId, layout.dialog_id);
  setObjectName(QString::fromLatin1(layout.title));
  Build();
}

// --- building ---------------------------------------------------------------------------

// The groups in the order of their first field, in two columns of about
// equal height.
void COptionsPage::Build() {
  std::vector<const char*> groups;
  std::vector<int> rows;
  for (const FieldLayout& f : m_layout.fields) {
    // Captions are compared as text, not as pointers, since equal literals need not share an
    // address.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const char* g) { return QLatin1String(g) == QLatin1String(f.group); });
    if (it == groups.end()) {
      groups.push_back(f.group);
      rows.push_back(0);
      it = groups.end() - 1;
    }
    ++rows[static_cast<std::size_t>(it - groups.begin())];
  }
  int total = 0;
  // A group weighs its rows plus one for the caption.
  for (int r : rows) total += r + 1;
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  int used = 0;
  bool second = false;  // the groups from here on go to the right column
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto* box = new QGroupBox(QString::fromLatin1(groups[g]), this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const FieldLayout& f : m_layout.fields) {
      if (QLatin1String(f.group) != QLatin1String(groups[g])) continue;
      QWidget* control = BuildControl(f, box);
      switch (f.ctl) {
        case Ctl::Check:
        case Ctl::Radio: grid->addWidget(control, row, 0, 1, 3); break;
        default: {
          auto* label = new QLabel(QString::fromLatin1(f.label), box);
          label->setBuddy(control);
          grid->addWidget(label, row, 0);
          grid->addWidget(control, row, 1);
          if (f.spin_id != 0) {
            // The id is copied so that the callback looks the field up again by id and holds no
            // reference to the loop variable.
            const int id = f.id;
            auto* spin = new CUpDown(
                f.spin_id, [this, id](int delta) { SpinStep(id, delta); }, box);
            m_controls[f.spin_id] = spin;
            grid->addWidget(spin, row, 2);
          }
        }
      }
      ++row;
    }
    grid->setColumnStretch(1, 1);
    const int weight = rows[g] + 1;
    // Switches once the middle of the next group would lie past the middle of the total. Groups of
    // 3, 3 and 4 rows weigh 4, 4 and 5, total 13: the second gives 8 + 4 = 12 and stays left, the
    // third gives 16 + 5 = 21 and goes right. The switch is never undone, so the groups keep their
    // order.
    if (!second && used > 0 && 2 * used + weight > total) second = true;
    (second ? right : left)->addWidget(box);
    used += weight;
  }
  left->addStretch(1);
  right->addStretch(1);
}

QWidget* COptionsPage::BuildControl(const FieldLayout& f, QWidget* box) {
  QWidget* w = nullptr;
  switch (f.ctl) {
    case Ctl::Check: {
      auto* c = new QCheckBox(QString::fromLatin1(f.label), box);
      connect(c, &QCheckBox::toggled, this, [this] { OnChange(); });
      w = c;
      break;
    }
    case Ctl::List: {
      auto* c = new QComboBox(box);
      connect(c, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });
      w = c;
      break;
    }
    case Ctl::Radio: {
      auto* row = new QWidget(box);
      auto* layout = new QHBoxLayout(row);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* group = new QButtonGroup(row);
      for (std::size_t b = 0; b < f.items.size(); ++b) {
        auto* r = new QRadioButton(QString::fromLatin1(f.items[b]), row);
        r->setProperty(kCtrlId, f.button_ids[b]);
        // The button's id within the group is its position, which ReadField uses as an index into
        // button_values; items, button_ids and button_values must therefore run in parallel.
        group->addButton(r, static_cast<int>(b));
        layout->addWidget(r);
        m_controls[f.button_ids[b]] = r;
      }
      layout->addStretch(1);
      // Changing the choice toggles one button off and another on; reacting only to the latter
      // gives one OnChange per choice.
      connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) OnChange();
      });
      m_groups[f.id] = group;
      return row;
    }
    default: {
      auto* e = new QLineEdit(box);
      if (f.digits_only)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
      connect(e, &QLineEdit::textChanged, this, [this] { OnChange(); });
      w = e;
    }
  }
  w->setProperty(kCtrlId, f.id);
  m_controls[f.id] = w;
  return w;
}

void COptionsPage::FillLists() {
  for (const FieldLayout& f : m_layout.fields) {
    if (f.ctl != Ctl::List) continue;
    auto* c = static_cast<QComboBox*>(m_controls.at(f.id));
    // Clearing first keeps the items from doubling when InitDialog runs again. Clearing and adding
    // both move the current index, so the caller must hold m_updating.
    c->clear();
    for (const char* item : f.items) c->addItem(QString::fromLatin1(item));
  }
}

// --- access -----------------------------------------------------------------------------

QWidget* COptionsPage::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

const FieldLayout* COptionsPage::Field(int id) const {
  for (const FieldLayout& f : m_layout.fields)
    if (f.id == id) return &f;
  return nullptr;
}

// Gives an empty string for an unknown id or a control that isn't a line edit.
QString COptionsPage::FieldText(int id) const {
  auto* e = qobject_cast<QLineEdit*>(Control(id));
  return e != nullptr ? e->text() : QString();
}

void COptionsPage::SetFieldText(int id, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(Control(id));
  if (e == nullptr || e->text() == text) return;
  // A counter and not a flag, because this also runs while OnChange or InitDialog holds the guard,
  // and leaving here must not release theirs. A caller that wants the buttons refreshed must call
  // OnChange itself, as SpinStep does.
  ++m_updating;
  e->setText(text);
  --m_updating;
}

void COptionsPage::SetModified(bool modified) {
  m_modified = modified;
  m_sheet.UpdateApplyButton();
}

// --- values -----------------------------------------------------------------------------

QString COptionsPage::IntText(const FieldLayout& f, std::int32_t v) const {
  if (f.ctl == Ctl::Threads && v == 0) return QStringLiteral("Max Available");
  for (std::size_t k = 0; k < f.words.size(); ++k) {
    const Word& w = f.words[k];
    // Only the first word can cover a range: with a first word "None" for -1 and words_at_or_below
    // set, -5 also shows as "None".
    if (v == w.value || (k == 0 && f.words_at_or_below && v < w.value)) return QString::fromLatin1(w.text);
  }
  return QString::number(v);
}

// Leaves v alone when no word matches, so the caller can go on to parse the text as a number.
bool COptionsPage::WordValue(const FieldLayout& f, const QString& text, std::int32_t& v) const {
  const QString t = text.trimmed();
  for (const Word& w : f.words) {
    if (t.compare(QLatin1String(w.text), Qt::CaseInsensitive) == 0) {
      v = w.value;
      return true;
    }
  }
  return false;
}

// Returns the thread count, 0 for the maximum, or -1 for text that can't be used. Negative numbers
// are refused, so -1 can't be mistaken for a value.
std::int32_t COptionsPage::ThreadsFieldValue() const {
  const FieldLayout* field = nullptr;
  for (const FieldLayout& f : m_layout.fields)
    if (f.ctl == Ctl::Threads) field = &f;
  if (field == nullptr) return -1;
  const QByteArray text = FieldText(field->id).toLatin1();
  char* end = nullptr;
  const long n = std::strtol(text.constData(), &end, 10);
  long candidate;
  // The whole text must be numeric; "4x" falls to the other branch and is refused there.
  if (!text.isEmpty() && *end == '\0') {
    candidate = n;
  } else {
    // Only the first three characters count, in any case: "m", "ma" and "Max Available" all give
    // 0, while "min" is refused.
    const QByteArray head = text.left(3).toUpper();
    if (head != "M" && head != "MA" && head != "MAX") return -1;
    candidate = 0;
  }
  const CTARVOTolerances record;
  if (candidate < std::max(0, record.MinInt(field->param)) || candidate > record.IntUpperLimit(field->param)) return -1;
  return static_cast<std::int32_t>(candidate);
}

// Returns false when the text can't be read. A true result with v.keep set means that nothing is
// selected, and FieldDiffers and StoreField then leave the recorded value alone.
bool COptionsPage::ReadField(const FieldLayout& f, Value& v) const {
  QWidget* w = m_controls.at(f.id);
  switch (f.ctl) {
    case Ctl::Check: v.i = static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0; return true;
    case Ctl::List: {
      const int index = static_cast<QComboBox*>(w)->currentIndex();
      v.keep = index < 0;
      // Reverses the shift in ShowField: with an offset of 1, value -1 is shown at index 0 and
      // read back as 0 - 1 = -1.
      v.i = index - f.offset;
      return true;
    }
    case Ctl::Radio: {
      const int b = m_groups.at(f.id)->checkedId();
      v.keep = b < 0;
      if (b >= 0) v.i = f.button_values[static_cast<std::size_t>(b)];
      return true;
    }
    case Ctl::IntEdit: {
      const QString text = FieldText(f.id);
      // Words go first, so a word such as "None" gives its own value from the table and not
      // none_means.
      if (WordValue(f, text, v.i)) return true;
      bool none = false, error = false;
      v.i = ParseIntOrNone(text, none, error);
      if (none) v.i = f.none_means;
      return !error;
    }
    case Ctl::RealEdit: {
      bool none = false, error = false;
      v.d = ParseRealOrNone(FieldText(f.id), none, error);
      return !error;
    }
    case Ctl::Threads: v.i = ThreadsFieldValue(); return v.i >= 0;
    case Ctl::Hurdle: {
      const QString text = FieldText(f.id);
      if (IsNoBoundText(text)) {
        // The hurdle uses two values under one parameter number: v.i is the flag and v.d the
        // bound. Without a bound both are zero.
        v.i = 0;
        v.d = 0.0;
        return true;
      }
      bool none = false, error = false;
      v.i = 1;
      v.d = ParseRealOrNone(text, none, error);
      return !error;
    }
  }
  return false;
}

void COptionsPage::ShowField(const FieldLayout& f, const CTARVOTolerances& record) {
  QWidget* w = m_controls.at(f.id);
  const std::int32_t iv = record.Int(f.param);
  const double dv = record.Real(f.param);
  switch (f.ctl) {
    case Ctl::Check: static_cast<QCheckBox*>(w)->setChecked(iv != 0); break;
    case Ctl::List: {
      auto* c = static_cast<QComboBox*>(w);
      const int index = iv + f.offset;
      // A value the list has no item for selects nothing, which ReadField reports as keep, so
      // applying the page doesn't overwrite it.
      c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
      break;
    }
    case Ctl::Radio: {
      QButtonGroup* group = m_groups.at(f.id);
      // An exclusive group won't let its checked button be cleared. Lifting the rule allows a
      // value that matches no button to leave them all unchecked.
      group->setExclusive(false);
      for (std::size_t b = 0; b < f.button_values.size(); ++b)
        static_cast<QRadioButton*>(m_controls.at(f.button_ids[b]))->setChecked(f.button_values[b] == iv);
      group->setExclusive(true);
      break;
    }
    case Ctl::IntEdit:
    case Ctl::Threads: SetFieldText(f.id, IntText(f, iv)); break;
    case Ctl::RealEdit: SetFieldText(f.id, f.none_at_zero && dv == 0.0 ? QStringLiteral("None") : real_text(dv)); break;
    case Ctl::Hurdle: SetFieldText(f.id, iv != 0 ? real_text(dv) : QStringLiteral("None")); break;
  }
}

bool COptionsPage::FieldDiffers(const FieldLayout& f, const CTARVOTolerances& record) const {
  Value v;
  // Unreadable text counts as a change, so the page is marked modified even though there is no
  // value to compare.
  if (!ReadField(f, v)) return true;
  if (v.keep) return false;
  switch (f.ctl) {
    case Ctl::RealEdit: return ValuesDiffer(v.d, record.Real(f.param));
    case Ctl::Hurdle:
      // With no hurdle on the page only the flag is compared; a number left in the record doesn't
      // matter.
      if (v.i == 0) return record.Int(f.param) != 0;
      return record.Int(f.param) == 0 || ValuesDiffer(v.d, record.Real(f.param));
    default: return v.i != record.Int(f.param);
  }
}

// Lists, check boxes and radio groups can't hold a malformed value and pass without a test.
bool COptionsPage::FieldValid(const FieldLayout& f, const CTARVOTolerances& record) const {
  const QString text = FieldText(f.id);
  switch (f.ctl) {
    case Ctl::IntEdit: {
      std::int32_t v = 0;
      if (WordValue(f, text, v)) return v >= record.IntLowerLimit(f.param) && v <= record.IntUpperLimit(f.param);
      // With none_means at 0, a no-bound text that isn't a word of the field gets no special
      // treatment and is left to IsValidIntField.
      if (f.none_means != 0 && IsNoBoundText(text)) return true;
      return IsValidIntField(record, text, f.param);
    }
    case Ctl::RealEdit: return IsValidRealField(record, text, f.param);
    case Ctl::Threads: return ThreadsFieldValue() >= 0;
    case Ctl::Hurdle: return IsNoBoundText(text) || IsValidRealField(record, text, f.param);
    default: return true;
  }
}

// Changes only the record passed in; nothing takes effect until Apply calls Store() on it.
void COptionsPage::StoreField(const FieldLayout& f, const Value& v, CTARVOTolerances& record) const {
  if (v.keep) return;
  switch (f.ctl) {
    case Ctl::RealEdit: record.SetReal(f.param, v.d); break;
    case Ctl::Hurdle:
      record.SetInt(f.param, v.i);
      record.SetReal(f.param, v.d);
      break;
    default: record.SetInt(f.param, v.i);
  }
}

// --- the page protocol --------------------------------------------------------------------

bool COptionsPage::Differs(const CTARVOTolerances& record) const {
  // An empty record has nothing to compare with and counts as equal.
  if (record.Count() <= 0) return false;
  for (const FieldLayout& f : m_layout.fields)
    if (FieldDiffers(f, record)) return true;
  return false;
}

// Compares with a newly constructed record, the same source InitDialog shows, so undoing an edit
// by hand clears the modified mark.
void COptionsPage::UpdateModified() { SetModified(Differs(CTARVOTolerances())); }

void COptionsPage::UpdateSavedFlag() {
  m_savedDiffers = g_pApp != nullptr && Differs(g_pApp->SavedConfig());
  m_sheet.UpdateSaveButton();
}

void COptionsPage::UpdateDefaultFlag() {
  CTARVOTolerances defaults;
  defaults.Restore();
  m_defaultDiffers = Differs(defaults);
  m_sheet.UpdateDefaultButton();
}

void COptionsPage::OnChange() {
  // Leaves at once for changes made by the code, which would otherwise recurse through
  // SetFieldText and AfterChange.
  if (m_updating > 0) return;
  UpdateModified();
  UpdateSavedFlag();
  UpdateDefaultFlag();
  ++m_updating;
  for (const FieldLayout& f : m_layout.fields) {
    if (!f.auto_words) continue;
    const QString text = FieldText(f.id);
    for (const Word& w : f.words)
      if (text == QString::number(w.value)) SetFieldText(f.id, QString::fromLatin1(w.text));
  }
  AfterChange();
  --m_updating;
}

// The checked fields in the page's order; the fields without a place of
// their own come last, so that no value reaches the engine unchecked.
QWidget* COptionsPage::Validate(const CTARVOTolerances& record) const {
  std::vector<const FieldLayout*> order;
  for (const FieldLayout& f : m_layout.fields)
    if (f.ctl == Ctl::IntEdit || f.ctl == Ctl::RealEdit || f.ctl == Ctl::Threads || f.ctl == Ctl::Hurdle)
      order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [](const FieldLayout* a, const FieldLayout* b) {
    // Fields with order 0 sort as 1000, so numbered places must stay below that. Orders 2, 0, 1, 0
    // are checked as 1, 2 and then the two unnumbered fields in table order, which the stable sort
    // preserves.
    const int x = a->order == 0 ? 1000 : a->order, y = b->order == 0 ? 1000 : b->order;
    return x < y;
  });
  for (const FieldLayout* f : order)
    if (!FieldValid(*f, record)) return m_controls.at(f->id);
  return nullptr;
}

// Returns the first control with a bad value, or null on success. Validation comes before any
// field is stored, so a page with one bad field changes nothing.
QWidget* COptionsPage::Apply() {
  // Starts from the current values, so parameters this page doesn't show and fields marked keep
  // are stored back as they were.
  CTARVOTolerances record;
  if (QWidget* bad = Validate(record)) return bad;
  for (const FieldLayout& f : m_layout.fields) {
    Value v;
    if (ReadField(f, v)) StoreField(f, v, record);
  }
  record.Store();
  SetModified(false);
  AfterApply(record);
  return nullptr;
}

void COptionsPage::InitDialog() {
  ++m_updating;
  // The lists need their items before ShowField, which checks the index against the item count.
  FillLists();
  const CTARVOTolerances record;
  for (const FieldLayout& f : m_layout.fields) ShowField(f, record);
  --m_updating;
  // Filling the controls was guarded and so skipped OnChange; the three flags are therefore
  // computed here once all fields are in place.
  UpdateSavedFlag();
  UpdateDefaultFlag();
  UpdateModified();
  ++m_updating;
  AfterChange();
  --m_updating;
}

void COptionsPage::SpinStep(int field_id, int delta) {
  const FieldLayout* f = Field(field_id);
  if (f == nullptr || g_pApp == nullptr) return;
  const QString text = FieldText(field_id);
  // The number from which stepping starts when the field shows no bound: 0 for threads, otherwise
  // the value of the field's "None" word or, without one, kNoSpinNone.
  std::int32_t none_value = f->ctl == Ctl::Threads ? 0 : kNoSpinNone;
  for (const Word& w : f->words)
    if (QLatin1String(w.text) == QLatin1String("None")) none_value = w.value;
  std::int32_t value = 0;
  if (!WordValue(*f, text, value)) {
    bool none = false, error = false;
    value = ParseIntOrNone(text, none, error);
    if (none) value = none_value;
    if (error) {
      // Text such as "Max Available" isn't an integer, but for threads it still stands for 0. In
      // other fields a step on unreadable text does nothing.
      if (f->ctl != Ctl::Threads) return;
      value = ThreadsFieldValue();
      if (value < 0) return;
    }
  }
  const CTARVOTolerances& saved = g_pApp->SavedConfig();
  // Summed in 64 bits, because a value near the ends of the 32-bit range plus delta could
  // overflow.
  std::int64_t next = static_cast<std::int64_t>(value) + delta;
  next = std::min<std::int64_t>(next, saved.IntUpperLimit(f->param));
  // Clamping also pulls in a number typed out of range: with an upper limit of 16, a step up from
  // 50 gives 51 and then 16. The lower limit is applied last, so a start at kNoSpinNone rises to
  // the minimum.
  next = std::max<std::int64_t>(next, saved.MinInt(f->param));
  if (next == value) return;
  SetFieldText(field_id, IntText(*f, static_cast<std::int32_t>(next)));
  // SetFieldText suppresses the edit's own notification, so the flags and buttons are refreshed
  // here.
  OnChange();
}

}  // namespace desk::options
