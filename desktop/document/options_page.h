// COptionsPage: one page of the options sheet, built from its table of
// fields (options_fields.h). Every page follows one protocol: it shows the
// engine's current values, tells whether its fields differ from a record
// (the engine's values, the saved configuration, the defaults), checks its
// fields against the parameters' bounds, and applies them to the engine
// through a fresh snapshot. The nine pages differ only in their tables and
// in a few rules of their own (options_pages.cpp).
#pragma once

#include <QString>
#include <QWidget>

#include <map>

#include "options_fields.h"
#include "tolerances.h"

class QButtonGroup;

namespace desk::options {

class COptionsPropertySheet;

class COptionsPage : public QWidget {
  Q_OBJECT

 public:
  COptionsPage(const PageLayout& layout, COptionsPropertySheet& sheet, QWidget* parent);

  int DialogId() const { return m_layout.dialog_id; }
  QString Title() const { return QString::fromLatin1(m_layout.title); }

  // True when a field differs from the record's current values (a field
  // that does not parse differs).
  bool Differs(const CTARVOTolerances& record) const;
  void UpdateModified();
  void UpdateSavedFlag();
  void UpdateDefaultFlag();
  // Every field's change: the three updates, then the page's own rules.
  void OnChange();
  // The control of the first field that fails its check, or none.
  QWidget* Validate(const CTARVOTolerances& record) const;
  // Checks the fields and, when all pass, stores them into the engine.
  // Returns the invalid control, or none.
  QWidget* Apply();
  // Loads the engine's values into the fields (again).
  void InitDialog();
  // The up-down control of a field stepped by delta (+1 up).
  void SpinStep(int field_id, int delta);

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified);
  bool SavedDiffers() const { return m_savedDiffers; }
  bool DefaultDiffers() const { return m_defaultDiffers; }
  void ClearSavedDiffers() { m_savedDiffers = false; }

  QWidget* Control(int id) const;
  QString FieldText(int id) const;
  void SetFieldText(int id, const QString& text);

  // The threads field read as the engine takes it (a count, or "Max
  // Available" for 0): -1 when it is no count within the parameter's bounds,
  // or the page has no such field.
  std::int32_t ThreadsFieldValue() const;

 protected:
  // The page's own conversions and enabling rules after a change.
  virtual void AfterChange() {}
  // What applying the page does at once on the desktop.
  virtual void AfterApply(const CTARVOTolerances&) {}
  const FieldLayout* Field(int id) const;

 private:
  struct Value {
    std::int32_t i = 0;
    double d = 0;
    bool keep = false;  // a list or radio group with nothing chosen keeps the stored value
  };
  void Build();
  QWidget* BuildControl(const FieldLayout& f, QWidget* box);
  void FillLists();
  void ShowField(const FieldLayout& f, const CTARVOTolerances& record);
  // The field's value as it would be stored; false when its text does not parse.
  bool ReadField(const FieldLayout& f, Value& v) const;
  bool FieldDiffers(const FieldLayout& f, const CTARVOTolerances& record) const;
  bool FieldValid(const FieldLayout& f, const CTARVOTolerances& record) const;
  void StoreField(const FieldLayout& f, const Value& v, CTARVOTolerances& record) const;
  QString IntText(const FieldLayout& f, std::int32_t v) const;
  bool WordValue(const FieldLayout& f, const QString& text, std::int32_t& v) const;

  const PageLayout& m_layout;
  COptionsPropertySheet& m_sheet;
  std::map<int, QWidget*> m_controls;
  std::map<int, QButtonGroup*> m_groups;  // a radio group by its first button's id
  bool m_modified = false;
  bool m_savedDiffers = false;
  bool m_defaultDiffers = false;
  int m_updating = 0;  // programmatic changes do not count as the user's
};

// The nine pages, owned by parent.
COptionsPage* MakeInterfacePage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeGeneralPage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeLinearPage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeNonlinearPage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakePresolvePage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeIntegerPage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeGlobalPage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeGeneratorPage(COptionsPropertySheet& sheet, QWidget* parent);
COptionsPage* MakeSpPage(COptionsPropertySheet& sheet, QWidget* parent);

}  // namespace desk::options
