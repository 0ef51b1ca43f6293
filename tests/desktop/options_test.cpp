// The options sheet on the real engine: the tolerances record and its field
// checks, every page's fields stored through OK and read back from the
// engine, the refusals, the buttons, and the configuration file that Save
// writes and the console reads at its next start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <string>
#include <vector>

#include "desktop_test_support.h"
#include "document/options_fields.h"
#include "document/options_page.h"
#include "document/options_sheet.h"
#include "document/tolerances.h"
#include "shell/app.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "state/param_defs.h"

using namespace desk;
using namespace desk::options;
using namespace desktest;

// The desktop numbers the parameters as the engine's table does.
#define CHECK_PARAMETER_NUMBER(key) static_assert(static_cast<int>(desk::prm::key) == static_cast<int>(tv::prm::key), #key);
// Expands to one static_assert for each key in the list, so a key numbered differently on the two
// sides stops the build and the message names it. The count check below also catches a table that
// has grown or shrunk on one side.
DESK_PARAMETER_KEYS(CHECK_PARAMETER_NUMBER)
#undef CHECK_PARAMETER_NUMBER
static_assert(static_cast<int>(desk::prm::kCount) == tv::PARAM_COUNT);

namespace {

// Puts every parameter back as it was when the test began.
class EngineParams {
 public:
  // The record reads the engine when the guard is constructed and sends those values back when it
  // goes out of scope, also when an ASSERT leaves the test early. Declare the guard before the
  // first change to the engine, or it will keep the changed value.
  ~EngineParams() { m_before.Store(); }
  const CTARVOTolerances& Before() const { return m_before; }

 private:
  CTARVOTolerances m_before;
};

// Sets a control the way a user does: an edit's text, "@N" chooses list
// entry N, "[x]"/"[ ]" checks or clears a box, "(o)" chooses a radio button.
void Set(COptionsPage* page, int id, const std::string& value) {
  QWidget* w = page->Control(id);
  // A fatal assertion returns from the function it stands in, so a missing control ends this
  // helper and the calling test carries on with its next line.
  ASSERT_NE(w, nullptr) << page->DialogId() << "/" << id;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(QString::fromStdString(value));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // The number after "@" is the position in the list, not the value stored. "@3" gives substr(1)
    // = "3" and selects the fourth entry, which for MTMODE is stored as 2.
    c->setCurrentIndex(std::stoi(value.substr(1)));
  } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
    // Any text other than "[x]" clears the box, so a mistyped value in a table acts as "[ ]".
    b->setChecked(value == "[x]");
  } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
    // The value is not read here: naming the button's id is enough to choose it, and "(o)" in the
    // tables is there for the reader.
    r->setChecked(true);
  }
}

QString Text(COptionsPage* page, int id) { return page->FieldText(id); }

// Clicks a spin control's arrow as a user would, so the stepping, the limits and the words shown
// all come from the page. The sign of clicks gives the direction: -4 presses the down arrow four
// times, and 0 presses nothing.
void Spin(COptionsPage* page, int spin_id, int clicks) {
  QWidget* spin = page->Control(spin_id);
  ASSERT_NE(spin, nullptr) << spin_id;
  // The two arrows are found by their object names, "up" and "down", inside the spin control.
  auto* b = spin->findChild<QToolButton*>(clicks > 0 ? QStringLiteral("up") : QStringLiteral("down"));
  for (int i = 0; i < std::abs(clicks); ++i) b->click();
}

QPushButton* Button(COptionsPropertySheet& sheet, int id) { return ById<QPushButton>(&sheet, id); }

// What the engine holds for a parameter after the sheet closed.
double Stored(const CTARVOTolerances& r, int param) {
  // Parameters of the special kind, such as HURDLE, hold both an integer and a real. They take the
  // real branch here, so a test that cares about the integer half has to read it with Int itself.
  return r.Kind(param) == kKindInteger ? r.Int(param) : r.Real(param);
}

// One field of a page and its expected result. Control ids are unique only within a page: 1165 is
// RCMPSN on the General page and LCORES on the Linear page, so a row means nothing without the
// page of its PageCase.
struct Typed {
  int id;
  const char* value;
  int param;
  double stored;  // what the engine holds afterwards
};

// The fields of one page are set together and stored by a single OK, so their values must be valid
// in combination as well as one by one.
struct PageCase {
  int page;
  std::vector<Typed> fields;
};

// Every page: values typed (or chosen) in its fields, and what RETTOLS gives
// for them after OK.
const PageCase kPageCases[] = {
    {kInterfacePage,
     {{1003, "[ ]", desk::prm::ERRDLG, 0}, {1105, "[x]", desk::prm::FILOUT, 1}, {1104, "@2", desk::prm::TERSEO, 2},
      {1217, "(o)", desk::prm::FILFMT, 2}, {1194, "500", desk::prm::SCLRLM, 500}, {1195, "3", desk::prm::SCLRDL, 3},
      {1099, "[ ]", desk::prm::PRNCLR, 0}, {1172, "2.5e-08", desk::prm::CUTOFF, 2.5e-8},
      {1173, "9", desk::prm::PRECIS, 9}, {1096, "[x]", desk::prm::OROUTE, 1}, {1089, "[x]", desk::prm::ECHOIN, 1},
      {1070, "900", desk::prm::WNLINE, 900}, {1076, "150", desk::prm::WNTRIM, 150},
      {1081, "40", desk::prm::LENPAG, 40}, {1086, "120", desk::prm::LINLEN, 120}}},
    {kGeneralPage,
     {{1072, "none", desk::prm::NTHRDS, 0}, {1171, "@3", desk::prm::MTMODE, 2}, {1071, "NO", desk::prm::ITRLIM, 0},
      {1077, "60", desk::prm::TIMLIM, 60}, {1226, "@0", desk::prm::DBGLVL, 1}, {1166, "@2", desk::prm::DBGCLD, 2},
      {1167, "@3", desk::prm::DBGWRM, 3}, {1078, "30", desk::prm::TATSLV, 30}, {1169, "[x]", desk::prm::KILLSC, 1},
      {1164, "@2", desk::prm::DUALCO, 2}, {1241, "1e10", desk::prm::SCALEW, 1e10},
      {1168, "[ ]", desk::prm::NONNEG, 0}, {1165, "[x]", desk::prm::RCMPSN, 1}, {1170, "[x]", desk::prm::REPROD, 1}}},
    {kLinearPage,
     {{1159, "@2", desk::prm::SOLVEL, 2}, {1160, "@1", desk::prm::REDUCE, 1}, {1079, "1e-05", desk::prm::ILFTOL, 1e-5},
      {1069, "1e-08", desk::prm::FLFTOL, 1e-8}, {1162, "@1", desk::prm::PRIMPR, 1}, {1163, "@4", desk::prm::DUALPR, 4},
      {1165, "@3", desk::prm::LCORES, 4}, {1166, "@2", desk::prm::LCORE1, 3}, {1171, "@3", desk::prm::LCORE2, 4},
      {1168, "@0", desk::prm::LCORE3, 1}, {1169, "@1", desk::prm::LCORE4, 2}, {1080, "1e-06", desk::prm::LOPTOL, 1e-6},
      {1081, "solver decides", desk::prm::REFRAQ, 0}, {1227, "[ ]", desk::prm::BCROSS, 0},
      {1164, "[x]", desk::prm::DECOMP, 1}, {1161, "[ ]", desk::prm::SCALEM, 0}}},
    {kNonlinearPage,
     {{1099, "0.01", desk::prm::INFTOL, 0.01}, {1100, "1e-05", desk::prm::FNFTOL, 1e-5},
      {1074, "0.5", desk::prm::NOPTOL, 0.5}, {1084, "2", desk::prm::ITRSLW, 2}, {1215, "@3", desk::prm::DERCMP, 3},
      {1231, "[x]", desk::prm::SECORD, 1}, {1144, "[x]", desk::prm::NCRASH, 1}, {1147, "[x]", desk::prm::LCRASH, 1},
      {1146, "[ ]", desk::prm::USEQPR, 0}, {1150, "[x]", desk::prm::SELCON, 1}, {1145, "[ ]", desk::prm::NSLPDR, 0},
      {1151, "[x]", desk::prm::NSLPSV, 1}, {1143, "[x]", desk::prm::NSTEEP, 1}}},
    {kPresolvePage,
     {{1186, "100", desk::prm::HEURIS, 100}, {1196, "@2", desk::prm::HEUCUT, 2}, {1192, "5", desk::prm::HUMNTM, 5},
      {1174, "@1", desk::prm::CUTAPP, 1}, {1175, "0.5", desk::prm::RCTLIM, 0.5}, {1173, "20", desk::prm::MAXCTP, 20},
      {1194, "4", desk::prm::MAXCTR, 4}, {1188, "[ ]", desk::prm::BASCTS, 0}, {1179, "[ ]", desk::prm::GOMCTS, 0},
      {1185, "[ ]", desk::prm::PLOCTS, 0}, {1187, "@7", desk::prm::PRBLVL, 7}}},
    {kIntegerPage,
     {{1159, "@2", desk::prm::BRANDR, 2}, {1160, "@1", desk::prm::BRANPR, 1}, {1086, "1e-07", desk::prm::ABSINT, 1e-7},
      {1085, "1e-06", desk::prm::RELINT, 1e-6}, {1088, "1e6", desk::prm::BIGMVL, 1e6},
      {1161, "@2", desk::prm::REOPTB, 2}, {1162, "@3", desk::prm::REOPTX, 3}, {1087, "0.1", desk::prm::IPTOLA, 0.1},
      {1080, "0.01", desk::prm::IPTOLR, 0.01}, {1077, "50", desk::prm::TIM2RL, 50}, {1075, "-5", desk::prm::HURDLE, -5},
      {1163, "@3", desk::prm::NODESL, 3}, {1076, "5", desk::prm::STRONG, 5}, {1078, "3", desk::prm::KBESTS, 3},
      {1079, "Row Names", desk::prm::BNPBLK, -1}, {1274, "@1", desk::prm::BNPHEU, 2}}},
    {kGlobalPage,
     {{1207, "[x]", desk::prm::GLOBAL, 1}, {1210, "1e8", desk::prm::GLBVBD, 1e8}, {1211, "@1", desk::prm::GLBUBD, 1},
      {1208, "1e-4", desk::prm::GLBOPT, 1e-4}, {1209, "1e-6", desk::prm::GLBDLT, 1e-6},
      {1212, "@0", desk::prm::GLBBRN, 0}, {1213, "@0", desk::prm::GLBBXS, 0}, {1214, "@1", desk::prm::GLBREF, 1},
      {1206, "5", desk::prm::MULTIS, 5}}},
    {kGeneratorPage,
     {{1222, "(o)", desk::prm::UNARYM, 0}, {1167, "@3", desk::prm::SUBOUT, 3}, {1166, "@0", desk::prm::MREGEN, 0},
      {1201, "@2", desk::prm::LNRISE, 2}, {1202, "1e6", desk::prm::LNBIGM, 1e6}, {1203, "1e-5", desk::prm::LNDLTA, 1e-5},
      {1220, "[x]", desk::prm::USEPNM, 1}, {1224, "[x]", desk::prm::LINEAR, 1}, {1091, "[x]", desk::prm::CHKDUP, 1},
      {1170, "[x]", desk::prm::FORCEB, 1}, {1169, "[x]", desk::prm::LOOPOP, 1}, {1168, "[x]", desk::prm::LOWMEM, 1}}},
    {kSpPage,
     {{1241, "3", desk::prm::SPSMSZ, 3}, {1244, "7", desk::prm::SPSEED, 7}, {1243, "[ ]", desk::prm::SPSCON, 0},
      {1249, "@2", desk::prm::SPMTHD, 2}, {1246, "None", desk::prm::SPMAXS, -1},
      {1248, "1e7", desk::prm::SPBIGM, 1e7}, {1240, "[ ]", desk::prm::SPEXPV, 0}}},
};

// Values each page refuses, with the page made active and the message shown.
struct Refused {
  // The control must be a line edit, because the test reads the selected text back from it after
  // the refusal.
  int page;
  int id;
  const char* value;
};
// Each row is tried on a new sheet with the other fields left alone, so the refusal can be traced
// to the one value. Where a field has two limits, rows may sit just outside both: precision is
// refused at 0 and at 18, while 1 and 17 are accepted in the field checks further down.
const Refused kRefused[] = {
    {kInterfacePage, 1086, "None"},    // Width: 64 to 800
    {kInterfacePage, 1173, "0"},       // Precision: its minimum is 1
    {kInterfacePage, 1173, "18"},
    {kInterfacePage, 1070, "199"},     // Maximum lines: 200 or more
    {kInterfacePage, 1172, "-1"},
    {kGeneralPage, 1072, "33"},        // Threads: up to 32
    {kGeneralPage, 1072, ""},
    {kGeneralPage, 1071, "-1"},
    {kGeneralPage, 1241, "1e300"},
    {kLinearPage, 1079, "1e-17"},      // feasibility: 1e-16 or more
    {kLinearPage, 1081, "-1"},         // refactor frequency: 0 or more
    {kNonlinearPage, 1074, "1.5"},     // optimality: up to 1
    {kNonlinearPage, 1084, "1"},       // slow progress: 2 or more
    {kPresolvePage, 1186, "101"},
    {kIntegerPage, 1086, "None"},      // absolute integrality: 1e-32 to 1
    {kIntegerPage, 1088, "5"},         // BigM: 10 or more
    {kIntegerPage, 1078, "100"},       // K-best: 1 to 64
    {kIntegerPage, 1079, "-2"},        // blocks: -1 or more
    {kIntegerPage, 1075, "1e201"},
    {kGlobalPage, 1208, "1.5"},
    {kGeneratorPage, 1082, "None"},    // memory limit: its minimum is 1
    {kSpPage, 1241, "0"},              // sample size: its minimum is 1
    {kSpPage, 1244, "0"},              // seed: its minimum is 1
    {kSpPage, 1246, "-2"},
};

}  // namespace

TEST(Tolerances, TheRecordHoldsTheEngineTable) {
  CTARVOApp* app = g_pApp;
  // A record made while there is no application object has no table to read and stays empty. The
  // pointer is put back straight after the construction, before any check can fail, because the
  // rest of the program relies on it.
  g_pApp = nullptr;
  CTARVOTolerances before_engine;
  g_pApp = app;
  EXPECT_EQ(before_engine.Count(), 0);
  // Restore and Store must cope with an empty record even though the application is there again by
  // now.
  before_engine.Restore();
  before_engine.Store();  // nothing to send

  CTARVOTolerances r;
  EXPECT_EQ(r.Count(), 134);
  EXPECT_EQ(r.Kind(desk::prm::HURDLE), kKindSpecial);
  EXPECT_EQ(r.Kind(desk::prm::XSOLVR), kKindSpecial);
  EXPECT_EQ(r.Kind(desk::prm::ILFTOL), kKindReal);
  EXPECT_EQ(r.Kind(desk::prm::LINLEN), kKindInteger);
  EXPECT_EQ(r.MinInt(desk::prm::LINLEN), 64);
  EXPECT_EQ(r.MaxInt(desk::prm::LINLEN), 800);
  // A maximum of -1 means that the parameter has no maximum. Code that compares a value with
  // MaxInt directly would refuse everything from 0 up for such a parameter.
  EXPECT_EQ(r.MaxInt(desk::prm::ITRLIM), -1);

  // The guard is made after r but before r.Store(), so it still copies the engine's unchanged
  // values.
  EngineParams guard;
  r.SetInt(desk::prm::SPSEED, 4242);
  r.SetReal(desk::prm::LOPTOL, 2e-6);
  r.Store();
  // A second record is read from the engine, so these checks prove that Store reached it and not
  // merely that r remembers what was set.
  const CTARVOTolerances again;
  EXPECT_EQ(again.Int(desk::prm::SPSEED), 4242);
  EXPECT_EQ(again.Real(desk::prm::LOPTOL), 2e-6);
  // Restore brings back the defaults, not what the engine holds now: 4242 was stored a moment ago,
  // yet the record returns to 1031.
  r.Restore();
  EXPECT_EQ(r.Int(desk::prm::SPSEED), 1031);
  EXPECT_EQ(r.Real(desk::prm::LOPTOL), 1e-7);
}

TEST(Tolerances, FieldTexts) {
  // The word may be any beginning of "none", in upper or lower case, with blanks around it. At
  // least one letter is needed, and anything beyond the word, even a full stop, disqualifies it.
  struct NoBound { const char* text; bool none; };
  for (const NoBound& c : {NoBound{"  none  ", true}, {"No", true}, {"n", true}, {"NON", true}, {"NONE.", false},
                           {"NOPE", false}, {"", false}})
    EXPECT_EQ(IsNoBoundText(QString::fromLatin1(c.text)), c.none) << c.text;

  // An empty text reads as 0 without an error, and leading blanks are accepted while a trailing
  // blank is not. Errors return -1, which is also a legal value for some parameters, so a caller
  // must look at the error flag and not at the result. 99999999999 does not fit 32 bits and counts
  // as an error.
  struct IntCase { const char* text; std::int32_t value; bool none, error; };
  for (const IntCase& c : {IntCase{"", 0, false, false}, {"12 ", -1, false, true}, {"none", 0, true, false},
                           {"  -7", -7, false, false}, {"3x", -1, false, true}, {"99999999999", -1, false, true}}) {
    bool none = false, error = false;
    EXPECT_EQ(ParseIntOrNone(QString::fromLatin1(c.text), none, error), c.value) << c.text;
    EXPECT_EQ(none, c.none) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // The largest magnitude accepted is 1e200, itself included, with either sign. Beyond it, and for
  // "nan", the result is -1.0 with the error flag set; a no-bound word gives 0.0.
  struct RealCase { const char* text; double value; bool error; };
  for (const RealCase& c : {RealCase{"1e300", -1.0, true}, {"1e200", 1e200, false}, {"-1e200", -1e200, false},
                            {"nan", -1.0, true}, {"0.5", 0.5, false}, {"N", 0.0, false}}) {
    bool none = false, error = false;
    EXPECT_EQ(ParseRealOrNone(QString::fromLatin1(c.text), none, error), c.value) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // Line ends count as blanks too.
  EXPECT_FALSE(HasNonBlankText(" \r\n "));
  EXPECT_TRUE(HasNonBlankText("  x"));

  // Two values differ only when they are further apart than a small tolerance. Against 0, a
  // difference of 1e-11 is ignored and 1e-9 is noticed, so rounding in the last digits does not
  // mark a field as changed.
  struct Differ { double a, b; bool differ; };
  for (const Differ& c : {Differ{1e-11, 0, false}, {1e-9, 0, true}, {1.00000000001, 1.0, false}, {1.001, 1.0, true},
                          {3, 1, true}, {0.4, 1, true}, {2, 2, false}})
    EXPECT_EQ(ValuesDiffer(c.a, c.b), c.differ) << c.a << " " << c.b;
}

TEST(Tolerances, FieldsAreCheckedAgainstEachParametersOwnBounds) {
  const CTARVOTolerances r;
  // The no-bound word is valid only for a parameter that has such a value: the iteration limit
  // ITRLIM takes "none", while LINLEN, with its minimum of 64, refuses it.
  struct Case { int param; const char* text; bool valid; };
  const Case cases[] = {
      // A minimum of 1 is a minimum: 0 would be refused by the engine at its next start.
      {desk::prm::PRECIS, "0", false}, {desk::prm::PRECIS, "1", true}, {desk::prm::PRECIS, "17", true},
      {desk::prm::SPSEED, "0", false}, {desk::prm::MXMEMB, "-3", false}, {desk::prm::KBESTS, "64", true},
      // No maximum: as far as the engine's setter goes.
      {desk::prm::ITRLIM, "2147483640", true}, {desk::prm::ITRLIM, "2147483641", false},
      {desk::prm::ITRLIM, "none", true}, {desk::prm::LINLEN, "none", false}, {desk::prm::SPMAXS, "-1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidIntField(r, QString::fromLatin1(c.text), c.param), c.valid) << c.param << " " << c.text;
  // Both ends of a range belong to it: RELINT accepts 1e-32 and 1 but refuses 0 and 1.01. HURDLE
  // accepts negative numbers down to -1e200.
  struct RealCase { int param; const char* text; bool valid; };
  const RealCase reals[] = {
      {desk::prm::HURDLE, "-1e200", true}, {desk::prm::HURDLE, "1e200", true}, {desk::prm::HURDLE, "-5", true},
      {desk::prm::HURDLE, "2e200", false}, {desk::prm::RELINT, "1", true}, {desk::prm::RELINT, "1.01", false},
      {desk::prm::RELINT, "1e-32", true}, {desk::prm::RELINT, "0", false}, {desk::prm::CUTOFF, "1e200", true},
  };
  for (const RealCase& c : reals) EXPECT_EQ(IsValidRealField(r, QString::fromLatin1(c.text), c.param), c.valid) << c.param << " " << c.text;
}

// No list or radio button can store a value outside its parameter's range,
// and every page's list shows its items once, also after Default.
TEST(OptionsSheet, ListsStayWithinTheParametersRangesAndShowTheirItemsOnce) {
  const CTARVOTolerances r;
  for (const PageLayout* layout : {&InterfacePageLayout(), &GeneralPageLayout(), &LinearPageLayout(), &NonlinearPageLayout(),
                               &PresolvePageLayout(), &IntegerPageLayout(), &GlobalPageLayout(), &GeneratorPageLayout(),
                               &SpPageLayout()}) {
    for (const FieldLayout& f : layout->fields) {
      // IntUpperLimit is used instead of MaxInt because MaxInt is -1 for a parameter without a
      // maximum, and the comparisons below would then fail for good values.
      const std::int32_t lo = r.MinInt(f.param), hi = r.IntUpperLimit(f.param);
      if (f.ctl == Ctl::List) {
        // Entry i of a list stores i minus the offset. MTMODE has an offset of 1, so entry 3
        // stores 2 and the first entry stores -1; the first and last entries together bound the
        // values that the list can produce.
        EXPECT_GE(-f.offset, lo) << layout->title << " " << f.id;
        EXPECT_LE(static_cast<int>(f.items.size()) - 1 - f.offset, hi) << layout->title << " " << f.id;
      }
      for (std::int32_t v : f.button_values) EXPECT_TRUE(v >= lo && v <= hi) << layout->title << " " << f.id;
      // The equality works in both directions: a real parameter must have a real edit, and a real
      // edit must belong to a real parameter. HURDLE is of the special kind, so its field has to
      // use another control type.
      EXPECT_EQ(r.Kind(f.param) == kKindReal, f.ctl == Ctl::RealEdit) << layout->title << " " << f.id;
    }
  }
  EngineParams guard;
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  // Default is pressed twice because a page that adds its list items again on a refresh, without
  // clearing the list first, would show them repeated.
  sheet.OnDefault();
  sheet.OnDefault();
  for (COptionsPage* page : sheet.Pages())
    for (QComboBox* c : page->findChildren<QComboBox*>()) {
      // The layout is looked up by the page's dialog id first and the field id second, since the
      // same field id occurs on several pages.
      const FieldLayout* f = nullptr;
      for (const PageLayout* layout : {&InterfacePageLayout(), &GeneralPageLayout(), &LinearPageLayout(), &NonlinearPageLayout(),
                                   &PresolvePageLayout(), &IntegerPageLayout(), &GlobalPageLayout(), &GeneratorPageLayout(),
                                   &SpPageLayout()})
        if (layout->dialog_id == page->DialogId())
          for (const FieldLayout& g : layout->fields)
            if (g.id == c->property(kCtrlId).toInt()) f = &g;
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(c->count(), static_cast<int>(f->items.size())) << page->Title().toStdString() << " " << f->id;
    }
  sheet.reject();
}

TEST(OptionsSheet, EveryPageStoresWhatWasTypedAtOk) {
  for (const PageCase& pc : kPageCases) {
    // The guard is renewed for each page, so one page's values do not carry over into the next. It
    // is declared before the sheet and therefore destroyed after it.
    EngineParams guard;
    COptionsPropertySheet sheet(g_pApp->MainFrame());
    sheet.show();
    COptionsPage* page = sheet.Page(pc.page);
    ASSERT_NE(page, nullptr);
    for (const Typed& t : pc.fields) Set(page, t.id, t.value);
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(Button(sheet, kApplyButton)->isEnabled());
    sheet.OnOK();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << pc.page;
    // A new record is read after OK, so the comparison is with the engine and not with what the
    // sheet still holds.
    const CTARVOTolerances after;
    for (const Typed& t : pc.fields)
      EXPECT_EQ(Stored(after, t.param), t.stored) << page->Title().toStdString() << " field " << t.id << " = " << t.value;
    // HURDLE's integer half says whether a hurdle is set. The typed -5 is checked through the real
    // half in the loop above; here the other half must have become 1.
    if (pc.page == kIntegerPage) {
      EXPECT_EQ(after.Int(desk::prm::HURDLE), 1);
    }
    // Applying the Interface page also sets which bars are visible, so the toolbar is shown again
    // for the tests that follow.
    if (pc.page == kInterfacePage) g_pApp->MainFrame()->ShowToolBar(true);
  }
}

TEST(OptionsSheet, AnInvalidValueIsRefusedOnItsOwnPage) {
  for (const Refused& c : kRefused) {
    EngineParams guard;
    COptionsPropertySheet sheet(g_pApp->MainFrame());
    sheet.show();
    // Starting on the first tab makes the switch to the faulty page visible in the check below.
    // For the Interface rows the page is already in front.
    sheet.Tabs()->setCurrentIndex(0);
    COptionsPage* page = sheet.Page(c.page);
    Set(page, c.id, c.value);
    QString shown;
    // The answer is arranged before OnOK because the message box is modal: OnOK does not return
    // until the box is closed. If no box appears, shown stays empty and the text comparison fails.
    AnswerNextModal([&](QWidget* m) {
      if (auto* box = qobject_cast<QMessageBox*>(m)) shown = box->text();
      m->close();
    });
    sheet.OnOK();
    EXPECT_EQ(shown, QStringLiteral("The selected field contains an invalid value.")) << c.page << "/" << c.id << " " << c.value;
    EXPECT_TRUE(sheet.isVisible()) << c.page << "/" << c.id;
    EXPECT_EQ(sheet.ActivePage(), page) << c.page << "/" << c.id;
    // The whole refused text is left selected, so that typing replaces it. For the empty value the
    // selection is empty as well.
    EXPECT_EQ(qobject_cast<QLineEdit*>(page->Control(c.id))->selectedText(), QString::fromLatin1(c.value));
    sheet.reject();
  }
}

TEST(OptionsSheet, TheNoBoundWordsWhereAParameterHasSuchAValue) {
  EngineParams guard;
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  COptionsPage* general = sheet.Page(kGeneralPage);
  // The field replaces an accepted word with its own wording at once, before OK. For the threads
  // that is "Max Available", while most other fields here show "None".
  Set(general, 1072, "NON");
  EXPECT_EQ(Text(general, 1072), QStringLiteral("Max Available"));
  Set(general, 1077, "n");
  COptionsPage* interface_page = sheet.Page(kInterfacePage);
  Set(interface_page, 1081, " None ");
  Set(interface_page, 1172, "NO");
  COptionsPage* integer = sheet.Page(kIntegerPage);
  Set(integer, 1075, "none");
  COptionsPage* sp = sheet.Page(kSpPage);
  Set(sp, 1246, "N");
  sheet.OnOK();
  const CTARVOTolerances r;
  EXPECT_EQ(r.Int(desk::prm::NTHRDS), 0);
  EXPECT_EQ(r.Int(desk::prm::TIMLIM), 0);
  EXPECT_EQ(r.Int(desk::prm::LENPAG), 0);
  EXPECT_EQ(r.Real(desk::prm::CUTOFF), 0.0);
  // With no hurdle both halves are 0. The real half alone could not tell "none" from a hurdle of
  // 0, so the integer half is the one that decides.
  EXPECT_EQ(r.Int(desk::prm::HURDLE), 0);
  EXPECT_EQ(r.Real(desk::prm::HURDLE), 0.0);
  // The value behind the word differs by parameter: here it is -1, because 0 is an ordinary number
  // for this field.
  EXPECT_EQ(r.Int(desk::prm::SPMAXS), -1);

  // Shown again: the words of the values.
  COptionsPropertySheet again(g_pApp->MainFrame());
  // The second sheet is built but not shown, so the texts must already be filled in by its
  // construction.
  EXPECT_EQ(Text(again.Page(kGeneralPage), 1072), QStringLiteral("Max Available"));
  EXPECT_EQ(Text(again.Page(kGeneralPage), 1077), QStringLiteral("None"));
  EXPECT_EQ(Text(again.Page(kInterfacePage), 1081), QStringLiteral("None"));
  EXPECT_EQ(Text(again.Page(kInterfacePage), 1172), QStringLiteral("None"));
  EXPECT_EQ(Text(again.Page(kIntegerPage), 1075), QStringLiteral("None"));
  EXPECT_EQ(Text(again.Page(kSpPage), 1246), QStringLiteral("None"));
  // Writing words in place of numbers while the fields are filled must not count as a change by
  // the user.
  for (COptionsPage* p : again.Pages()) EXPECT_FALSE(p->IsModified()) << p->Title().toStdString();
}

TEST(OptionsSheet, SpinsAndTheWordsTheyStepThrough) {
  EngineParams guard;
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  COptionsPage* integer = sheet.Page(kIntegerPage);
  // This field has words for its three lowest values: -1 is "Row Names", 0 is "Off" and 1 is
  // "Specified". The list 1274 is enabled only once the value reaches 2.
  Set(integer, 1079, "Row Names");
  EXPECT_FALSE(integer->Control(1274)->isEnabled());
  Spin(integer, 1239, 1);
  EXPECT_EQ(Text(integer, 1079), QStringLiteral("Off"));
  Spin(integer, 1239, 1);
  EXPECT_EQ(Text(integer, 1079), QStringLiteral("Specified"));
  EXPECT_FALSE(integer->Control(1274)->isEnabled());
  Spin(integer, 1239, 1);
  EXPECT_EQ(Text(integer, 1079), QStringLiteral("2"));
  EXPECT_TRUE(integer->Control(1274)->isEnabled());
  // Four steps down from 2 pass 1, 0 and -1; the fourth has nowhere to go and leaves the field at
  // -1.
  Spin(integer, 1239, -4);
  EXPECT_EQ(Text(integer, 1079), QStringLiteral("Row Names"));  // the parameter's minimum -1
  Set(integer, 1079, "1");
  EXPECT_EQ(Text(integer, 1079), QStringLiteral("Specified"));
  // From 63 the first click reaches the maximum of 64 and the other two change nothing.
  Set(integer, 1078, "63");
  Spin(integer, 1238, 3);
  EXPECT_EQ(Text(integer, 1078), QStringLiteral("64"));
  Set(integer, 1078, "1");
  Spin(integer, 1238, -1);
  EXPECT_EQ(Text(integer, 1078), QStringLiteral("1"));

  COptionsPage* general = sheet.Page(kGeneralPage);
  // The word stands for 0, so one step up gives 1 and one step down brings the word back.
  Set(general, 1072, "Max Available");
  Spin(general, 1113, 1);
  EXPECT_EQ(Text(general, 1072), QStringLiteral("1"));
  Spin(general, 1113, -1);
  EXPECT_EQ(Text(general, 1072), QStringLiteral("Max Available"));
  Set(general, 1071, "1");
  Spin(general, 1110, -1);
  EXPECT_EQ(Text(general, 1071), QStringLiteral("None"));
  Spin(general, 1110, 1);
  EXPECT_EQ(Text(general, 1071), QStringLiteral("1"));

  COptionsPage* global = sheet.Page(kGlobalPage);
  // "Off" is 1 in this field, with 0 left to the solver, whereas the blocks field above uses 0 for
  // "Off". The words belong to the field and not to the number.
  Set(global, 1206, "0");
  EXPECT_EQ(Text(global, 1206), QStringLiteral("Solver Decides"));
  Spin(global, 1199, 1);
  EXPECT_EQ(Text(global, 1206), QStringLiteral("Off"));
  Spin(global, 1199, 1);
  EXPECT_EQ(Text(global, 1206), QStringLiteral("2"));

  COptionsPage* sp = sheet.Page(kSpPage);
  // One step down from 0 gives -1, shown as "None", and a second step stays there because -1 is
  // the minimum.
  Set(sp, 1246, "0");
  Spin(sp, 1247, -1);
  EXPECT_EQ(Text(sp, 1246), QStringLiteral("None"));
  Spin(sp, 1247, -1);
  EXPECT_EQ(Text(sp, 1246), QStringLiteral("None"));
  Set(sp, 1244, "1");
  Spin(sp, 1245, -1);
  EXPECT_EQ(Text(sp, 1244), QStringLiteral("1"));  // the seed's minimum

  COptionsPage* linear = sheet.Page(kLinearPage);
  Set(linear, 1081, "Solver Decides");
  Spin(linear, 1239, 1);
  EXPECT_EQ(Text(linear, 1081), QStringLiteral("1"));
  Spin(linear, 1239, -1);
  EXPECT_EQ(Text(linear, 1081), QStringLiteral("Solver Decides"));

  COptionsPage* interface_page = sheet.Page(kInterfacePage);
  Set(interface_page, 1081, "1");
  Spin(interface_page, 1011, -1);
  EXPECT_EQ(Text(interface_page, 1081), QStringLiteral("None"));
  // The width stops at its minimum of 64. It does not step on to a word, as the page length above
  // does, because it has no valid value for "none".
  Set(interface_page, 1086, "64");
  Spin(interface_page, 1013, -1);
  EXPECT_EQ(Text(interface_page, 1086), QStringLiteral("64"));
  sheet.reject();
}

TEST(OptionsSheet, TheLinearPageEnablesTheCoresInUse) {
  // No guard is needed here: the sheet is neither shown nor applied, so the engine is left alone.
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  COptionsPage* linear = sheet.Page(kLinearPage);
  // The number is the entry in the list, not the number of cores. Entry 0 enables none of the four
  // choices, and entry n from 1 on enables the first n + 1 of them. Their control ids run 1166,
  // 1171, 1168, 1169 for LCORE1 to LCORE4.
  struct Case { int cores; bool c1, c2, c3, c4; };
  for (const Case& c : {Case{0, false, false, false, false}, {1, true, true, false, false}, {2, true, true, true, false},
                        {3, true, true, true, true}}) {
    Set(linear, 1165, "@" + std::to_string(c.cores));
    EXPECT_EQ(linear->Control(1166)->isEnabled(), c.c1) << c.cores;
    EXPECT_EQ(linear->Control(1171)->isEnabled(), c.c2) << c.cores;
    EXPECT_EQ(linear->Control(1168)->isEnabled(), c.c3) << c.cores;
    EXPECT_EQ(linear->Control(1169)->isEnabled(), c.c4) << c.cores;
  }
}

TEST(OptionsSheet, AStoredWidthOfNoneIsShownAndRefusedUntilANumberIsTyped) {
  EngineParams guard;
  CTARVOTolerances r;
  // Storing through the record bypasses the sheet's field checks, which is how a width of 0 gets
  // into the engine although the field accepts 64 to 800.
  r.SetInt(desk::prm::LINLEN, 0);
  r.SetInt(desk::prm::FILFMT, 2);
  r.Store();
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  COptionsPage* page = sheet.Page(kInterfacePage);
  EXPECT_EQ(Text(page, 1086), QStringLiteral("None"));
  EXPECT_TRUE(ById<QRadioButton>(page, 1217)->isChecked());
  EXPECT_FALSE(page->IsModified());
  AnswerNextModal([](QWidget* m) { m->close(); });
  // The apply is refused although the user has touched nothing: the fields are checked whether or
  // not their page was modified.
  EXPECT_FALSE(sheet.ApplyAllPages());
  Set(page, 1086, "85");
  EXPECT_TRUE(sheet.ApplyAllPages());
  for (COptionsPage* p : sheet.Pages()) EXPECT_FALSE(p->IsModified());
  EXPECT_FALSE(Button(sheet, kApplyButton)->isEnabled());
  EXPECT_EQ(CTARVOTolerances().Int(desk::prm::LINLEN), 85);
  sheet.reject();
}

TEST(OptionsSheet, AnInvalidGlobalFieldIsReportedAfterTheOtherPagesWereApplied) {
  EngineParams guard;
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  // Good values on two other pages accompany the bad one on the Global page. The SP page comes
  // after the Global page in the tabs, so finding 99 in the engine shows that the refusal did not
  // stop the pages behind it.
  Set(sheet.Page(kSpPage), 1244, "99");
  Set(sheet.Page(kPresolvePage), 1186, "7");
  Set(sheet.Page(kGlobalPage), 1208, "1.5");
  AnswerNextModal([](QWidget* m) { m->close(); });
  sheet.OnApplyNow();
  EXPECT_EQ(sheet.ActivePage(), sheet.Page(kGlobalPage));
  const CTARVOTolerances r;
  EXPECT_EQ(r.Int(desk::prm::SPSEED), 99);
  EXPECT_EQ(r.Int(desk::prm::HEURIS), 7);
  // The Global page itself stored nothing: the tolerance still has the value it had before 1.5 was
  // typed.
  EXPECT_EQ(r.Real(desk::prm::GLBOPT), 1e-5);
  sheet.reject();
}

TEST(OptionsSheet, InterfaceApplyShowsAndHidesTheBarsAndTheStatusWindowAtOnce) {
  EngineParams guard;
  CMainFrame* frame = g_pApp->MainFrame();
  // The status window is opened first, since checking that it is hidden would prove nothing if it
  // had not been visible.
  g_pApp->StatusDialog()->ShowWindow(true);
  COptionsPropertySheet sheet(frame);
  sheet.show();
  COptionsPage* page = sheet.Page(kInterfacePage);
  Set(page, 1098, "[ ]");
  Set(page, 1092, "[ ]");
  Set(page, 1097, "[ ]");
  sheet.OnApplyNow();
  EXPECT_FALSE(frame->ToolBar()->isVisible());
  EXPECT_FALSE(frame->StatBar()->isVisible());
  EXPECT_FALSE(g_pApp->StatusDialog()->isVisible());
  // The box 1092, for the status window, stays cleared; only the two bars are asked for again, and
  // both must return on this second apply.
  Set(page, 1098, "[x]");
  Set(page, 1097, "[x]");
  sheet.OnApplyNow();
  EXPECT_TRUE(frame->ToolBar()->isVisible());
  EXPECT_TRUE(frame->StatBar()->isVisible());
  sheet.reject();
}

TEST(OptionsSheet, TheMemoryLimitAsksForASaveAndARestart) {
  EngineParams guard;
  const std::int32_t saved = g_pApp->SavedConfig().Int(desk::prm::MXMEMB);
  // The test needs a configuration whose saved memory limit equals the one the engine started
  // with. Otherwise the first OK below could already ask about a restart.
  ASSERT_EQ(saved, g_pApp->StartMemoryLimit());
  {
    // No change at all: OK closes without a message.
    COptionsPropertySheet sheet(g_pApp->MainFrame());
    sheet.show();
    sheet.OnOK();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  Set(sheet.Page(kGeneratorPage), 1082, std::to_string(saved + 16));
  QString asked;
  AnswerNextModal([&](QWidget* m) {
    auto* box = qobject_cast<QMessageBox*>(m);
    asked = box->text();
    // Cancel answers only the question of saving. The sheet stays open, but the new limit has
    // already reached the engine and is not taken back.
    box->button(QMessageBox::Cancel)->click();
  });
  sheet.OnOK();
  EXPECT_EQ(asked, QStringLiteral("You will need to save your\noptions and restart Tarvo to\nhave the new memory limit "
                                  "take\naffect.\n\nSave your options now?"));
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(CTARVOTolerances().Int(desk::prm::MXMEMB), saved + 16);  // already applied
  // The second OK asks again although the engine now holds the typed limit. No lets the sheet
  // close as accepted, where Cancel kept it open.
  AnswerNextModal([](QWidget* m) { qobject_cast<QMessageBox*>(m)->button(QMessageBox::No)->click(); });
  sheet.OnOK();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// Default puts every page on the defaults and the engine with them; Save
// writes the configuration file, and the console started afterwards reads
// the same values from it.
TEST(OptionsSheet, DefaultThenSaveWritesTheFileTheConsoleReads) {
  EngineParams guard;
  const QString cnf = QString::fromLocal8Bit(qgetenv("TARVO64_15_CNF_FILE"));
  ASSERT_FALSE(cnf.isEmpty());
  // One parameter is moved off its default before the sheet is built, because the Default button
  // is enabled only when there is something to put back.
  CTARVOTolerances changed;
  changed.SetInt(desk::prm::SPSEED, 77);
  changed.Store();

  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  EXPECT_TRUE(Button(sheet, kDefaultButton)->isEnabled());
  EXPECT_EQ(Text(sheet.Page(kSpPage), 1244), QStringLiteral("77"));
  sheet.OnDefault();
  EXPECT_FALSE(Button(sheet, kDefaultButton)->isEnabled());
  EXPECT_EQ(Text(sheet.Page(kSpPage), 1244), QStringLiteral("1031"));
  EXPECT_TRUE(sheet.Page(kSpPage)->IsModified());
  // Default reaches the engine without OK or Apply, and still the page counts as modified.
  EXPECT_EQ(CTARVOTolerances().Int(desk::prm::SPSEED), 1031);

  // Each value is given twice: as typed in the field and as the console must print it. A list
  // entry such as "@3" appears there as the stored number, 3.
  struct Saved { int page, id; const char* value; const char* console; };
  const Saved values[] = {{kSpPage, 1244, "4321", "SPSEED is: 4321"},
                          {kIntegerPage, 1075, "-12.5", "HURDLE is: -12.5"},
                          {kLinearPage, 1079, "2e-06", "ILFTOL is: 2e-06"},
                          {kGeneratorPage, 1201, "@3", "LNRISE is: 3"},
                          {kInterfacePage, 1173, "12", "PRECIS is: 12"}};
  for (const Saved& v : values) Set(sheet.Page(v.page), v.id, v.value);
  EXPECT_TRUE(Button(sheet, kSaveButton)->isEnabled());
  Shot(&sheet, QStringLiteral("options-before-save"));
  sheet.OnSave();
  EXPECT_FALSE(Button(sheet, kSaveButton)->isEnabled());
  // After a save the pages compare equal to the saved configuration, which is what disables the
  // Save button.
  for (COptionsPage* p : sheet.Pages()) EXPECT_FALSE(p->SavedDiffers()) << p->Title().toStdString();
  EXPECT_EQ(g_pApp->SavedConfig().Int(desk::prm::SPSEED), 4321);
  sheet.reject();

  QFile file(cnf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("! TARVO Custom Configuration Data:")) << text.toStdString();
  EXPECT_TRUE(text.contains("SPSEED=  4321")) << text.toStdString();

  QProcess console;
  // No environment is set for the process, so it inherits this one, including the variable that
  // names the configuration file. That is how the console finds the file just written.
  console.setProgram(QStringLiteral(TARVO_CONSOLE));
  const QString script = QString::fromLocal8Bit(DESKTOP_SHOT_DIR) + QStringLiteral("/options-console.tvf");
  QFile take(script);
  ASSERT_TRUE(take.open(QIODevice::WriteOnly));
  // Every SET names a parameter without a value and is followed by an empty line, so the script
  // asks for the values and does not set them. QUIT ends the process, which the wait below depends
  // on.
  take.write("SET SPSEED\n\nSET HURDLE\n\nSET ILFTOL\n\nSET LNRISE\n\nSET PRECIS\n\nQUIT\n");
  // Closing the script flushes it to disk before the console opens it.
  take.close();
  console.setArguments({script});
  console.start();
  // The wait returns false after 30 seconds and also when the program could not be started.
  ASSERT_TRUE(console.waitForFinished(30000));
  const QString out = QString::fromLatin1(console.readAllStandardOutput());
  for (const Saved& v : values) EXPECT_TRUE(out.contains(QLatin1String(v.console))) << v.console << "\n" << out.toStdString();
  EXPECT_FALSE(out.contains(QLatin1String("Error Code"))) << out.toStdString();

  // The file goes back to the defaults, as the other tests expect.
  guard.Before().Store();
  // The defaults must be in the engine before the new sheet is built, since the sheet takes its
  // fields from there and OnSave writes them. The guard then puts the engine back at the end of
  // the test, while the file keeps the defaults.
  CTARVOTolerances defaults;
  defaults.Restore();
  defaults.Store();
  COptionsPropertySheet reset(g_pApp->MainFrame());
  reset.OnSave();
}

TEST(OptionsSheet, AFileThatCannotBeWrittenIsSaidAndSaveStaysEnabled) {
  EngineParams guard;
  const QString cnf = QString::fromLocal8Bit(qgetenv("TARVO64_15_CNF_FILE"));
  ASSERT_TRUE(QFile::remove(cnf));
  // A folder at the file's path makes opening it for writing fail whatever rights the user has,
  // which a read-only file would not ensure.
  ASSERT_TRUE(QDir().mkdir(cnf));  // a folder where the file was
  COptionsPropertySheet sheet(g_pApp->MainFrame());
  sheet.show();
  Set(sheet.Page(kSpPage), 1244, "55");
  QString shown;
  AnswerNextModal([&](QWidget* m) {
    shown = Texts(m);
    m->close();
  });
  sheet.OnSave();
  EXPECT_TRUE(shown.contains(QLatin1String("Unable to write parameters to configuration file."))) << shown.toStdString();
  EXPECT_TRUE(Button(sheet, kSaveButton)->isEnabled());
  // The failed save leaves the saved configuration as it was, so the page still differs from it
  // and the user can try again.
  EXPECT_TRUE(sheet.Page(kSpPage)->SavedDiffers());
  EXPECT_EQ(CTARVOTolerances().Int(desk::prm::SPSEED), 55);  // applied all the same
  sheet.reject();
  // The folder has to go before a file of the same name can be created. The new file holds just
  // the heading line, without any parameter values.
  ASSERT_TRUE(QDir().rmdir(cnf));
  QFile file(cnf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("! TARVO Custom Configuration Data:\n");
}

TEST(OptionsSheet, ReopensOnTheLastPageAndShowsEveryPage) {
  EngineParams guard;
  int pages = 0;
  // The command runs the sheet as a modal dialog and returns when it is closed, so everything done
  // with the sheet has to happen inside this callback.
  AnswerNextModal([&](QWidget* m) {
    auto* sheet = qobject_cast<COptionsPropertySheet*>(m);
    ASSERT_NE(sheet, nullptr);
    pages = sheet->Tabs()->count();
    for (int i = 0; i < sheet->Tabs()->count(); ++i) {
      sheet->Tabs()->setCurrentIndex(i);
      // The events are processed so that the newly chosen page is laid out and painted before its
      // picture is taken.
      QApplication::processEvents();
      Shot(sheet, QStringLiteral("options-page-%1").arg(sheet->Pages()[static_cast<std::size_t>(i)]->DialogId()));
    }
    // The sheet is left on the sixth tab and closed with Cancel: the last page must be remembered
    // even when no option was accepted.
    sheet->Tabs()->setCurrentIndex(5);
    Click(sheet, kCancelButton);
  });
  g_pApp->MainFrame()->RouteCommand(cmd::Options);
  EXPECT_EQ(pages, 9);
  // Starting at -1 makes the check fail if the second sheet does not open, since no tab has that
  // index.
  int current = -1;
  QStringList titles;
  AnswerNextModal([&](QWidget* m) {
    auto* sheet = qobject_cast<COptionsPropertySheet*>(m);
    current = sheet->Tabs()->currentIndex();
    for (int i = 0; i < sheet->Tabs()->count(); ++i) titles << sheet->Tabs()->tabText(i);
    Click(sheet, kCancelButton);
  });
  g_pApp->MainFrame()->RouteCommand(cmd::Options);
  EXPECT_EQ(current, 5);
  EXPECT_EQ(titles, (QStringList{"Interface", "General Solver", "Linear Solver", "Nonlinear Solver",
                                 "Integer Pre-Solver", "Integer Solver", "Global Solver", "Model Generator",
                                 "SP Solver"}));
}
