/*
 * Lets the user edit a solution request and, once it is confirmed, hands it to the report builder.
 * The dialog works on the caller's request by reference, so the request must outlive it and takes
 * in the controls' values whenever UpdateControls or accept runs. StartFromRequest moves the
 * request into the controls; from then on ReadControls carries values back. Picking a name takes
 * two steps, PrepareNameInsert before the list opens and InsertSelectedName after the choice,
 * which share the saved selection and the pending text.
 */
#include "solution_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cerrno>
#include <cstdlib>

#include "shell/app.h"
#include "shell/dialogs.h"
#include "shell/engine_calls.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "solution_report.h"
#include "text_doc.h"
#include "tolerances.h"

namespace desk {

namespace {

constexpr int kDialogId = 150;
// Item numbers for LinkGet, which gives the length of each of the engine's lists.
constexpr int kItemScalars = 31, kItemAttributes = 32, kItemRows = 33, kItemSets = 77;

// A combo whose list announces that it drops down.
class NameCombo : public QComboBox {
 public:
  // Runs before the popup opens, while the edit still holds the user's own text and selection,
  // which a pick overwrites. It may stay unset, as it does for the legend combo.
  std::function<void()> dropping;
  using QComboBox::QComboBox;
  void showPopup() override {
    if (dropping) dropping();
    QComboBox::showPopup();
  }
};

QString latin1(const std::string& s) { return QString::fromLatin1(s.c_str()); }
// The request keeps Latin-1 bytes, so characters outside Latin-1 do not survive the way from a
// control into it.
std::string bytes(const QString& s) { return s.toLatin1().toStdString(); }

// Strips blanks only, not tabs, and gives an empty string for text that is all blanks. With " A B
// " the first kept index is 1 and the last 3, so three characters are copied: "A B".
std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The chart-type radios in the order of the types, with their ids.
struct Choice {
  int id;
  const char* text;
};
// The position in this table is the chart type's number and becomes the radio's button id, so the
// order must match the values of m_nChartType. Histo, for example, is at index 4, the number
// UpdateControls tests to enable the bins field.
constexpr Choice kTypes[] = {{1129, "Bar"},   {1145, "Bubble"}, {1238, "Contour"}, {1146, "Curve"},
                             {1144, "Histo"}, {1131, "Line"},   {1240, "Netarc"},  {1242, "Netnode"},
                             {1132, "Pie"},   {1239, "Radar"},  {1236, "Scatter"}, {1237, "Surface"}};
// Control ids that UpdateControls enables for a chart and disables for a text report. The output
// radios are not among them, so the user can still switch back to a chart.
constexpr int kChartOnly[] = {1136, 1137, 1138, 1139, 1140, 1141, 1267, 1268, 1270, 1269, 1129, 1145, 1131,
                              1132, 1130, 1133, 1142, 1143, 1144, 1241, 1238, 1240, 1242, 1146, 1239, 1236,
                              1237, 1258, 1259, 1261, 1260, 1251, 1266, 1262, 1263, 1265, 1264, 1030, 1258};

// Tags a widget with its control id and returns it, so creation and tagging fit in one expression.
// UpdateControls finds widgets by this property.
template <typename T>
T* with_id(T* w, int id) {
  w->setProperty(kCtrlId, id);
  return w;
}

}  // namespace

// The value is written only on success. The number must reach the end of the text: "1e3" gives
// 1000, while "5x" and "5 " are refused because strtod stops before the end.
bool ParseBound(const std::string& text, const std::string& none_word, double none, double& value) {
  if (text.empty() || QString::fromLatin1(text.c_str()).compare(latin1(none_word), Qt::CaseInsensitive) == 0) {
    value = none;
    return true;
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return false;
  value = v;
  return true;
}

// A blank is only remembered when met and written before the next character, so a run gives one
// and leading ones give none. A run at the end also leaves one: "  a   b " becomes "A B ".
std::string CompactNames(const std::string& names) {
  std::string out;
  bool blank = false;
  for (char ch : names) {
    if (ch == ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    // The cast keeps characters above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  if (blank) out += ' ';
  return out;
}

// Appends to the combo without clearing it: scalars first, then attributes, then rows. Without an
// application or an engine environment the list stays as it was.
void FillNameList(QComboBox* combo) {
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return;
  char buffer[300];
  auto fill = [&](int item, auto call) {
    const std::int32_t n = app->LinkGet(item);
    // The engine counts its entries from 1 and takes the index by address.
    for (std::int32_t i = 1; i <= n; ++i) {
      std::int32_t length = 0;
      call(&i, buffer, static_cast<int>(sizeof buffer), &length);
      // The reported length is capped at 299 so that the read stays inside the 300-byte buffer.
      // Entries of length zero or less are skipped.
      if (length > 0) combo->addItem(QString::fromLatin1(buffer, std::min<std::int32_t>(length, 299)).trimmed());
    }
  };
  fill(kItemScalars, [&](const std::int32_t* i, char* b, int len, std::int32_t* l) {
    engine().GTSCLR(app->heap(), app->env(), i, b, len, l);
  });
  fill(kItemAttributes, [&](const std::int32_t* i, char* b, int len, std::int32_t* l) {
    engine().GTATTR(app->heap(), app->env(), i, b, len, l);
  });
  fill(kItemRows, [&](const std::int32_t* i, char* b, int len, std::int32_t* l) {
    engine().GTROWN(app->heap(), app->env(), i, b, len, l);
  });
}

void FillSetList(QComboBox* combo) {
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return;
  char buffer[300];
  const std::int32_t n = app->LinkGet(kItemSets);
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t length = 0;
    engine().GETSETNAME(app->heap(), app->env(), &i, buffer, static_cast<int>(sizeof buffer), &length);
    if (length > 0) combo->addItem(QString::fromLatin1(buffer, std::min<std::int32_t>(length, 299)).trimmed());
  }
}

namespace {

// A group of mode radios over a label and an editable name combo (the axis
// labels and the legend); the radios' group belongs to the dialog.
QGroupBox* mode_group(QDialog* dialog, QWidget* parent, int group_id, const QString& title,
                      std::initializer_list<Choice> radios, int label_id, const QString& label, int combo_id,
                      QButtonGroup*& buttons, QComboBox*& combo) {
  auto* g = with_id(new QGroupBox(title, parent), group_id);
  auto* gl = new QGridLayout(g);
  // The button group and the combo go back to the caller through the reference parameters. Radios
  // get the ids 0, 1, 2 and 3 in the order given, and these ids are the mode numbers stored in the
  // request.
  buttons = new QButtonGroup(dialog);
  int j = 0;
  for (const Choice& c : radios) {
    auto* r = with_id(new QRadioButton(QString::fromLatin1(c.text), g), c.id);
    buttons->addButton(r, j);
    gl->addWidget(r, 0, j++);
  }
  gl->addWidget(with_id(new QLabel(label, g), label_id), 1, 0, 1, 4);
  auto* c = new NameCombo(g);
  combo = with_id<QComboBox>(c, combo_id);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  gl->addWidget(combo, 2, 0, 1, 4);
  return g;
}

}  // namespace

// The order of the steps matters: the control pointers have no value until AddRequestFields and
// ChartProperties have run, and both ConnectControls and StartFromRequest use them.
CSolutionDlg::CSolutionDlg(SolutionRequest& request, QWidget* parent) : QDialog(parent), m_r(request) {
  setWindowTitle(QStringLiteral("Solution Report or Chart"));
  setProperty(kCtrlId, kDialogId);
  auto* grid = new QGridLayout(this);
  AddRequestFields(grid);
  grid->addWidget(ChartProperties(), 5, 0, 1, 2);
  grid->addLayout(DialogButtons(), 6, 0, 1, 2);
  ConnectControls();
  StartFromRequest();
}

// The names, the header, the type of output and the nonzeros switch, in
// the grid's first five rows.
void CSolutionDlg::AddRequestFields(QGridLayout* grid) {
  auto* names_label = new QLabel(QStringLiteral("Attribute(s) o&r Row Name(s):"), this);
  grid->addWidget(names_label, 0, 0, 1, 2);
  auto* names = new NameCombo(this);
  m_names = with_id<QComboBox>(names, 1028);
  m_names->setEditable(true);
  m_names->setInsertPolicy(QComboBox::NoInsert);
  m_names->setMinimumWidth(320);
  grid->addWidget(m_names, 1, 0, 1, 2);
  names_label->setBuddy(m_names);
  auto* header_label = new QLabel(QStringLiteral("Header Te&xt:"), this);
  grid->addWidget(header_label, 2, 0, 1, 2);
  m_header = with_id(new QLineEdit(this), 1029);
  header_label->setBuddy(m_header);
  grid->addWidget(m_header, 3, 0, 1, 2);

  auto* output = with_id(new QGroupBox(QStringLiteral("&Type of Output:"), this), 1135);
  auto* ol = new QHBoxLayout(output);
  m_output = new QButtonGroup(this);
  int k = 0;
  for (const Choice& c : {Choice{1127, "Text"}, Choice{1128, "Chart"}}) {
    auto* r = with_id(new QRadioButton(QString::fromLatin1(c.text), output), c.id);
    m_output->addButton(r, k++);
    ol->addWidget(r);
  }
  grid->addWidget(output, 4, 0);
  m_nonzeros = with_id(new QCheckBox(QStringLiteral("&Nonzero Vars and Binding Rows Only"), this), 1027);
  grid->addWidget(m_nonzeros, 4, 1);
}

// The group "Chart Properties": the chart type and histogram bins, primal
// or dual values, the bounds, the axis labels, the legend and the 3D switch.
QGroupBox* CSolutionDlg::ChartProperties() {
  auto* props = with_id(new QGroupBox(QStringLiteral("Chart Properties:"), this), 1136);
  auto* pl = new QGridLayout(props);
  auto* types = with_id(new QGroupBox(QStringLiteral("Chart T&ype:"), props), 1137);
  auto* tl = new QGridLayout(types);
  m_type = new QButtonGroup(this);
  int k = 0;
  for (const Choice& c : kTypes) {
    auto* r = with_id(new QRadioButton(QString::fromLatin1(c.text), types), c.id);
    m_type->addButton(r, k);
    // Three radios to a row put the twelve types in rows 0 to 3, which leaves row 4 for the bins
    // field.
    tl->addWidget(r, k / 3, k % 3);
    ++k;
  }
  auto* bins_label = new QLabel(QStringLiteral("H&isto Bins:"), types);
  m_bins = with_id(new QLineEdit(types), 1241);
  bins_label->setBuddy(m_bins);
  tl->addWidget(bins_label, 4, 0);
  tl->addWidget(m_bins, 4, 1, 1, 2);
  pl->addWidget(types, 0, 0, 2, 1);

  auto* values = with_id(new QGroupBox(QStringLiteral("&Values:"), props), 1138);
  auto* vl = new QHBoxLayout(values);
  m_values = new QButtonGroup(this);
  k = 0;
  for (const Choice& c : {Choice{1130, "Primal"}, Choice{1133, "Dual"}}) {
    auto* r = with_id(new QRadioButton(QString::fromLatin1(c.text), values), c.id);
    m_values->addButton(r, k++);
    vl->addWidget(r);
  }
  pl->addWidget(values, 0, 1);
  auto* bounds = with_id(new QGroupBox(QStringLiteral("&Bounds:"), props), 1139);
  auto* bl = new QGridLayout(bounds);
  bl->addWidget(with_id(new QLabel(QStringLiteral("Lower:"), bounds), 1140), 0, 0);
  m_lower = with_id(new QLineEdit(bounds), 1142);
  bl->addWidget(m_lower, 0, 1);
  bl->addWidget(with_id(new QLabel(QStringLiteral("Upper:"), bounds), 1141), 1, 0);
  m_upper = with_id(new QLineEdit(bounds), 1143);
  bl->addWidget(m_upper, 1, 1);
  pl->addWidget(bounds, 1, 1);

  pl->addWidget(mode_group(this, props, 1267, QStringLiteral("&Axis Labels:"),
                           {{1259, "Default"}, {1260, "None"}, {1261, "Set"}, {1266, "User Specified"}}, 1268,
                           QStringLiteral("Set(s) or User Name(s):"), 1251, m_axisMode, m_axisLabels),
                2, 0, 1, 2);
  pl->addWidget(mode_group(this, props, 1269, QStringLiteral("&Legend:"),
                           {{1262, "Default"}, {1263, "None"}, {1264, "Set"}, {1265, "User Specified"}}, 1270,
                           QStringLiteral("Set or User Name(s):"), 1030, m_legendMode, m_legend),
                3, 0, 1, 2);
  m_3d = with_id(new QCheckBox(QStringLiteral("Use &3D and Shading"), props), 1258);
  pl->addWidget(m_3d, 4, 0, 1, 2);
  return props;
}

// OK, Cancel and Help, right-aligned.
QHBoxLayout* CSolutionDlg::DialogButtons() {
  auto* buttons = new QHBoxLayout;
  auto* ok = with_id(new QPushButton(QStringLiteral("OK"), this), 1);
  auto* cancel = with_id(new QPushButton(QStringLiteral("&Cancel"), this), 2);
  auto* help = with_id(new QPushButton(QStringLiteral("&Help"), this), 3);
  ok->setDefault(true);
  buttons->addStretch();
  for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
  connect(ok, &QPushButton::clicked, this, &CSolutionDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + kDialogId)); });
  return buttons;
}

// A choice of a radio group updates which controls are enabled; the names
// and axis labels combos insert a name picked from their lists.
void CSolutionDlg::ConnectControls() {
  // idClicked reports clicks by the user, not setChecked calls, so code that checks a radio must
  // call UpdateControls itself, as StartFromRequest does.
  for (QButtonGroup* g : {m_output, m_type, m_axisMode, m_legendMode})
    connect(g, &QButtonGroup::idClicked, this, [this](int) { UpdateControls(); });
  for (QComboBox* c : {m_names, m_axisLabels}) {
    // The cast holds because both combos were created as NameCombo. The legend combo is not
    // connected here, so a pick from its list simply replaces its text.
    static_cast<NameCombo*>(c)->dropping = [this, c] { PrepareNameInsert(c); };
    connect(c, &QComboBox::activated, this, [this, c](int index) { InsertSelectedName(c, index); });
  }
}

// The dialog's start: the fields shown, "*" as an empty names field, the
// engine's names and sets in the lists.
void CSolutionDlg::StartFromRequest() {
  m_r.m_strNames = trim(m_r.m_strNames);
  // An empty field means everything: NormaliseNames turns empty names back into "*" when the
  // report is built.
  if (m_r.m_strNames == "*") m_r.m_strNames.clear();
  // An infinite bound stands for no bound and is shown as the none word, which ParseBound turns
  // back into the same infinity.
  m_r.m_strLower = m_r.m_dLower <= -HUGE_VAL ? m_r.m_strNone : bytes(QString::asprintf("%g", m_r.m_dLower));
  m_r.m_strUpper = m_r.m_dUpper >= HUGE_VAL ? m_r.m_strNone : bytes(QString::asprintf("%g", m_r.m_dUpper));
  FillNameList(m_names);
  FillSetList(m_legend);
  FillSetList(m_axisLabels);
  for (auto [combo, text] : {std::pair{m_names, &m_r.m_strNames}, std::pair{m_axisLabels, &m_r.m_strAxisLabels},
                             std::pair{m_legend, &m_r.m_strLegend}}) {
    // Empty text is not looked up, since every entry starts with it and the first would be chosen.
    // A match only sets the current entry; the edit then gets the request's own text back.
    const int found = text->empty() ? -1 : combo->findText(latin1(*text), Qt::MatchStartsWith);
    if (found >= 0) {
      combo->setCurrentIndex(found);
      combo->lineEdit()->selectAll();
    }
    combo->setEditText(latin1(*text));
  }
  m_r.m_strBins = std::to_string(m_r.m_nBins);
  // The controls must be written before UpdateControls, which begins by reading them into the
  // request and would otherwise replace the stored values with those of untouched controls.
  WriteControls();
  UpdateControls();
}

void CSolutionDlg::WriteControls() {
  m_names->setEditText(latin1(m_r.m_strNames));
  m_header->setText(latin1(m_r.m_strHeader));
  // Any value but 1 selects button 0, so the lookup cannot give null here. The type and mode
  // lookups below can, and an unknown number then leaves its group as it is.
  m_output->button(m_r.m_nOutputType == 1 ? 1 : 0)->setChecked(true);
  m_nonzeros->setChecked(m_r.m_bNonzerosOnly);
  if (QAbstractButton* b = m_type->button(m_r.m_nChartType)) b->setChecked(true);
  m_bins->setText(latin1(m_r.m_strBins));
  m_values->button(m_r.m_nValues == 1 ? 1 : 0)->setChecked(true);
  m_lower->setText(latin1(m_r.m_strLower));
  m_upper->setText(latin1(m_r.m_strUpper));
  if (QAbstractButton* b = m_axisMode->button(m_r.m_nAxisLabelMode)) b->setChecked(true);
  m_axisLabels->setEditText(latin1(m_r.m_strAxisLabels));
  if (QAbstractButton* b = m_legendMode->button(m_r.m_nLegendMode)) b->setChecked(true);
  m_legend->setEditText(latin1(m_r.m_strLegend));
  m_3d->setChecked(m_r.m_b3D);
}

void CSolutionDlg::ReadControls() {
  m_r.m_strNames = bytes(m_names->currentText());
  m_r.m_strHeader = bytes(m_header->text());
  // checkedId gives -1 when no radio is checked, which is stored as 0, the first choice.
  m_r.m_nOutputType = std::max(0, m_output->checkedId());
  m_r.m_bNonzerosOnly = m_nonzeros->isChecked();
  m_r.m_nChartType = std::max(0, m_type->checkedId());
  m_r.m_strBins = bytes(m_bins->text());
  m_r.m_nValues = std::max(0, m_values->checkedId());
  m_r.m_strLower = bytes(m_lower->text());
  m_r.m_strUpper = bytes(m_upper->text());
  m_r.m_nAxisLabelMode = std::max(0, m_axisMode->checkedId());
  m_r.m_strAxisLabels = bytes(m_axisLabels->currentText());
  m_r.m_nLegendMode = std::max(0, m_legendMode->checkedId());
  m_r.m_strLegend = bytes(m_legend->currentText());
  m_r.m_b3D = m_3d->isChecked();
}

void CSolutionDlg::UpdateControls() {
  ReadControls();
  const bool chart = m_r.m_nOutputType != 0;
  // A widget without an id reads as 0, which is not in the list, so it is left alone.
  for (int id : kChartOnly)
    for (QWidget* w : findChildren<QWidget*>())
      if (w->property(kCtrlId).toInt() == id) w->setEnabled(chart);
  // These three lines must follow the loop, which enables the same fields for every chart. Bins
  // stay enabled only for a histogram, and the two name combos only for modes 2 and 3, Set and
  // User Specified.
  m_bins->setEnabled(chart && m_r.m_nChartType == 4);
  m_axisLabels->setEnabled(chart && m_r.m_nAxisLabelMode >= 2);
  m_legend->setEnabled(chart && m_r.m_nLegendMode >= 2);
  if (chart) {
    // A chart drops the nonzeros choice from both the request and the box. Going back to text
    // enables the box again but does not restore its check mark.
    m_r.m_bNonzerosOnly = false;
    m_nonzeros->setChecked(false);
    m_nonzeros->setEnabled(false);
  } else {
    m_nonzeros->setEnabled(true);
  }
}

// Saves where the pick will go, as a selection to replace or as a caret with equal start and end.
// It must run before the list changes the edit.
void CSolutionDlg::PrepareNameInsert(QComboBox* combo) {
  QLineEdit* edit = combo->lineEdit();
  if (edit->hasSelectedText()) {
    m_nSelStart = static_cast<int>(edit->selectionStart());
    m_nSelEnd = static_cast<int>(edit->selectionEnd());
  } else {
    m_nSelStart = m_nSelEnd = edit->cursorPosition();
  }
  QString text = edit->text();
  // A lone name gets a blank after it. Since the blank goes at the end, the saved positions still
  // hold, but setText moves the caret, so it is put back.
  if (!text.contains(QLatin1Char(' ')) && !text.isEmpty() && !text.endsWith(QLatin1Char(' '))) {
    text += QLatin1Char(' ');
    edit->setText(text);
    edit->setCursorPosition(m_nSelStart);
  }
  m_strPendingText = text;
}

// Puts the picked name in place of the saved selection and sets it off with blanks. With "AB CD"
// and CD selected, start is 3 and end 5: the head "AB " plus a picked X gives "AB X", with the
// caret at 4 and no tail left to add.
void CSolutionDlg::InsertSelectedName(QComboBox* combo, int index) {
  // The edit's text before the pick (the list has put its entry there since).
  const QString current = m_strPendingText;
  const int L = static_cast<int>(current.size());
  const QString picked = combo->itemText(index).trimmed();
  QString head = current.left(m_nSelStart);
  QString text = head;
  if (!head.isEmpty() && !head.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
  text += picked;
  const int caret = static_cast<int>(text.size());
  if (L > m_nSelEnd) text += QLatin1Char(' ') + current.right(L - m_nSelEnd);
  // The new caret becomes the saved position, which the delayed call below uses.
  m_nSelStart = m_nSelEnd = caret;
  if (!text.contains(QLatin1Char(' ')) && !text.isEmpty()) text += QLatin1Char(' ');
  m_strPendingText = text;
  // The combo has put the picked entry in its edit by itself, so the combined text is set a moment
  // later to have the last word. With the dialog as context, the call is dropped if the dialog is
  // destroyed first.
  QTimer::singleShot(10, this, [this, combo] {
    combo->setEditText(m_strPendingText);
    combo->lineEdit()->setCursorPosition(m_nSelStart);
  });
}

// Shows the message, then leaves the field focused and selected for retyping. The result is always
// false; accept ignores it and returns, which keeps the dialog open.
bool CSolutionDlg::Refuse(const QString& message, QLineEdit* edit) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvo"), message, QMessageBox::Ok, this);
  box.exec();
  edit->setFocus();
  edit->selectAll();
  return false;
}

void CSolutionDlg::accept() {
  ReadControls();
  // A text report uses neither bounds nor bins, so their texts are not checked, and the numeric
  // fields keep their earlier values.
  if (m_r.m_nOutputType == 0) {
    QDialog::accept();
    return;
  }
  double lower = 0, upper = 0;
  if (!ParseBound(m_r.m_strLower, m_r.m_strNone, -HUGE_VAL, lower)) {
    Refuse(QStringLiteral("Input a number or 'None' for a lower bound."), m_lower);
    return;
  }
  // Each value is stored as soon as it passes, so a later refusal leaves the earlier ones already
  // in the request.
  m_r.m_dLower = lower;
  if (!m_r.m_strNames.empty()) {
    m_r.m_strNames = CompactNames(m_r.m_strNames);
    m_names->setEditText(latin1(m_r.m_strNames));
  }
  if (!ParseBound(m_r.m_strUpper, m_r.m_strNone, HUGE_VAL, upper)) {
    Refuse(QStringLiteral("Input a number or 'None' for an upper bound."), m_upper);
    return;
  }
  m_r.m_dUpper = upper;
  // An empty field counts as 0, the value that leaves the number of bins to the engine.
  long bins = 0;
  if (!m_r.m_strBins.empty()) {
    char* end = nullptr;
    bins = std::strtol(m_r.m_strBins.c_str(), &end, 10);
    if (end == m_r.m_strBins.c_str() || *end != '\0' || bins < 0 || bins > 2147483647L) {
      Refuse(QStringLiteral("Input a non-negative integer for bin count.  Input 0 to let Tarvo decide."), m_bins);
      return;
    }
  }
  m_r.m_nBins = static_cast<int>(bins);
  CTARVOTolerances t;
  // The count also goes into the engine's settings, where AskSolutionRequest reads it the next
  // time. If they cannot be loaded, only the request keeps it.
  if (t.Load()) {
    t.SetInt(prm_NUMBIN, m_r.m_nBins);
    t.Store();
  }
  QDialog::accept();
}

void OnSolution(CTextDoc& doc) {
  CTARVOApp* app = g_pApp;
  if (app == nullptr) return;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  // The hand-over comes before the dialog because the dialog's constructor fills its lists from
  // the engine.
  doc.HandOverModel();
  if (!AskSolutionRequest(doc)) return;
  // A count of 0 with no list reports the current solution in a single pass, without restoring
  // another one.
  BuildSolutionReport(&doc, doc.SolutionRequestRecord(), 0, nullptr);
}

bool AskSolutionRequest(CTextDoc& doc) {
  CTARVOTolerances t;
  // The count must be in the record before the dialog is constructed, since the constructor turns
  // it into the bins text. If loading fails, the record's own count is shown.
  if (t.Load()) doc.SolutionRequestRecord().m_nBins = t.Int(prm_NUMBIN);
  CSolutionDlg dialog(doc.SolutionRequestRecord(), g_pApp != nullptr ? g_pApp->MainFrame() : nullptr);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace desk
