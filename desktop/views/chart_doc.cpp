/*
 * Holds a chart's data and settings and answers queries about how the values are grouped. Values
 * lie in one flat array; object starts cut it into objects, and series starts cut the objects into
 * series, so reading a series goes through both tables. SetData resets that grouping along with
 * the labels and legends, so it has to run before the calls that load them. Many setters clear the
 * prepared flag, while Changed asks the view, if there is one, to draw. Errors go through a
 * replaceable sink, which is called for the first one only.
 */
#include "chart_doc.h"

#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart_view.h"
#include "document/doc_kinds.h"
#include "shell/app.h"
#include "shell/main_frame.h"

namespace desk {

const char* const kChartKeywords[kChartTypeCount] = {"BAR",     "BUBBLE",  "CONTOUR", "CURVE", "HISTO",
                                                     "LINE",    "NETARC",  "NETNODE", "PIE",   "RADAR",
                                                     "SCATTER", "SURFACE", "TORNADO"};

namespace {

// Strings lie back to back, each ended by a zero byte: count 2 over "A", "BC" steps 2 bytes, then
// 3. The buffer must hold at least count strings, as nothing else marks its end. A null buffer
// gives an empty list.
std::vector<std::string> split_packed(std::int32_t count, const char* packed) {
  std::vector<std::string> out;
  if (packed == nullptr) return out;
  const char* p = packed;
  for (std::int32_t i = 0; i < count; ++i) {
    out.emplace_back(p);
    p += std::strlen(p) + 1;
  }
  return out;
}

// For these types SetSeriesNames can take the names as axis titles instead of labels.
bool axis_naming_type(std::int32_t t) {
  return t == BUBBLE || t == CONTOUR || t == CURVE || t == SCATTER || t == SURFACE;
}

}  // namespace

// Infinite bounds leave every finite value inside the range until others are set.
CChartDoc::CChartDoc() : m_dUpperBound(HUGE_VAL), m_dLowerBound(-HUGE_VAL) {}

CChartDoc::~CChartDoc() = default;

void CChartDoc::Changed() {
  m_bFilling = false;
  if (m_view != nullptr) m_view->RequestDraw();
}

// --- operations ---------------------------------------------------------------------

void CChartDoc::SetChartType(std::int32_t type) {
  m_nChartType = type;
  m_bPrepared = false;
}

void CChartDoc::SetChartTitle(const std::string& text) {
  m_strTitle = text;
  m_bPrepared = false;
}

// A value outside 1..17 is ignored and the earlier precision stays.
void CChartDoc::SetPrecision(std::int32_t n) {
  if (n >= 1 && n <= 17) m_nPrecision = n;
}

// Anything below -2 is raised to -2, so -5 is stored as -2.
void CChartDoc::SetHistogramBins(std::int32_t n) {
  m_nBins = std::max(n, -2);
  m_bPrepared = false;
}

void CChartDoc::SetData(const ChartValueArray& values) {
  m_data = values;
  m_pCommonLabels.clear();
  m_bHasCommonLabels = false;
  m_bCommonLabels = false;
  m_pLegends.clear();
  m_pLabels.clear();
  m_nLabels = 0;
  m_bHasLabelText = false;
  m_bLabelsPerPoint = false;
  m_pPointObject.assign(m_data.size(), 0);
  // Until grouping is loaded, all points form one object in one series: five values give object
  // starts {0, 5} and series starts {0, 1}.
  m_nObjects = 1;
  m_pObjectStart = {0, static_cast<std::int32_t>(m_data.size())};
  m_nSeries = 1;
  m_pSeriesStart = {0, 1};
  m_pBinCounts.clear();
  m_bPrepared = false;
}

// Object numbers arrive counted from 1 and are stored from 0, one for each value in m_data. The
// object count grows to the highest number seen: count 2 with {1, 3, 3} stores {0, 2, 2} and three
// objects. The starts are emptied here, so the length queries return 0 until they are filled
// again.
void CChartDoc::LoadObjectData(std::int32_t count, const std::int32_t* objects) {
  m_pObjectStart.clear();
  m_nObjects = count;
  if (objects != nullptr) {
    for (std::size_t i = 0; i < m_data.size(); ++i) {
      m_pPointObject[i] = objects[i] - 1;
      if (objects[i] > m_nObjects) m_nObjects = objects[i];
    }
  }
  m_bPrepared = false;
}

// Boundaries are object indexes from 0 and need count + 1 entries: {0, 2, 5} with count 2 puts
// objects 0 and 1 in the first series and 2 to 4 in the second.
void CChartDoc::LoadGroupData(std::int32_t count, const std::int32_t* boundaries) {
  m_nSeries = std::max(count, 0);
  m_pSeriesStart.assign(boundaries, boundaries + m_nSeries + 1);
  m_bPrepared = false;
}

void CChartDoc::SetLabels(std::int32_t count, const char* packed, bool per_point) {
  SetLabelList(count, split_packed(count, packed), per_point);
}

// All or nothing: with fewer strings than count, or a count below 1, the labels are cleared;
// surplus strings are dropped.
void CChartDoc::SetLabelList(std::int32_t count, const std::vector<std::string>& strings, bool per_point) {
  if (count >= 1 && static_cast<std::int32_t>(strings.size()) >= count) {
    m_bLabelsPerPoint = per_point;
    m_pLabels.assign(strings.begin(), strings.begin() + count);
    m_nLabels = count;
    m_bHasLabelText = true;
  } else {
    m_pLabels.clear();
    m_nLabels = 0;
    m_bHasLabelText = false;
    m_bLabelsPerPoint = false;
  }
  m_bPrepared = false;
  m_bCommonLabels = false;
}

void CChartDoc::SetSeriesNames(std::int32_t count, const std::vector<std::string>& names) {
  if (m_bAxisNaming && axis_naming_type(m_nChartType)) {
    if (count >= 1) m_strXAxisTitle = names[0];
    if (count >= 2) m_strYAxisTitle = names[1];
    if (m_nChartType == SURFACE && count >= 3) m_strZAxisTitle = names[2];
    // Leaves the existing labels untouched, since the names went to the axes.
    return;
  }
  SetLabelList(count, names, false);
  if (m_nChartType == NETARC || m_nChartType == NETNODE) {
    if (m_strXAxisTitle.empty()) m_strXAxisTitle = "X";
    if (m_strYAxisTitle.empty()) m_strYAxisTitle = "Y";
  }
}

void CChartDoc::SetLegends(std::int32_t count, const std::vector<std::string>& names) {
  // Limits the count to the names at hand, so 5 with three names keeps three.
  count = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(names.size()));
  m_pLegends.assign(names.begin(), names.begin() + count);
  m_nLegends = count;
}

void CChartDoc::SetLegendTexts(std::int32_t count, const char* packed) {
  SetLegends(count, split_packed(count, packed));
}

void CChartDoc::SetHistogramCounts(std::int32_t count, const std::int32_t* counts) {
  // Replaces any bin setting, negative ones included, with the number of counts stored.
  m_nBins = count;
  m_pBinCounts.assign(counts, counts + count);
}

void CChartDoc::UpdateTitle() {
  // Without a path the current chart name is kept.
  if (!m_strPathName.isEmpty()) m_strChartName = GetFileBaseName(m_strPathName).toStdString();
  if (m_view != nullptr) m_view->SetWindowTitle(WindowTitle());
}

QString CChartDoc::WindowTitle() const {
  const QString type = QString::fromLatin1(g_DocTypeNames[DocKind::TarvoChart]);
  const QString name = QString::fromLatin1(m_strChartName.c_str());
  if (!type.isEmpty() && !name.isEmpty()) return type + QStringLiteral(" - ") + name;
  return name.isEmpty() ? type : name;
}

// --- reading ----------------------------------------------------------------------------

std::int32_t CChartDoc::GetObjectLength(std::int32_t k) const {
  // n objects need n + 1 starts, the last one closing the final object; a shorter table reads as
  // length 0.
  if (k < 0 || k >= m_nObjects || static_cast<std::int32_t>(m_pObjectStart.size()) < m_nObjects + 1) return 0;
  return m_pObjectStart[static_cast<std::size_t>(k) + 1] - m_pObjectStart[static_cast<std::size_t>(k)];
}

// Returns the length even when out is null, so a caller can size its buffer first.
std::int32_t CChartDoc::GetObjectValues(std::int32_t k, double* out) const {
  const std::int32_t n = GetObjectLength(k);
  if (n > 0 && out != nullptr) std::copy_n(m_data.begin() + m_pObjectStart[static_cast<std::size_t>(k)], n, out);
  return n;
}

std::int32_t CChartDoc::GetSeriesObjectCount(std::int32_t s) const {
  if (s < 0 || s >= m_nSeries || static_cast<std::int32_t>(m_pSeriesStart.size()) < m_nSeries + 1) return 0;
  return m_pSeriesStart[static_cast<std::size_t>(s) + 1] - m_pSeriesStart[static_cast<std::size_t>(s)];
}

// With series starts {0, 2, 3} and object starts {0, 3, 5, 9}, series 0 spans points 0 to 4 and
// returns 5, and series 1 returns 4. A null out only measures.
std::int32_t CChartDoc::GetSeriesValues(std::int32_t s, double* out) const {
  if (s < 0 || s >= m_nSeries || static_cast<std::int32_t>(m_pSeriesStart.size()) < m_nSeries + 1 ||
      static_cast<std::int32_t>(m_pObjectStart.size()) < m_nObjects + 1)
    return 0;
  const std::int32_t first = m_pSeriesStart[static_cast<std::size_t>(s)];
  const std::int32_t last = m_pSeriesStart[static_cast<std::size_t>(s) + 1];
  // Series boundaries come from the caller, so they are checked before they index the object
  // starts.
  if (first < 0 || last > m_nObjects || first > last) return 0;
  const std::int32_t from = m_pObjectStart[static_cast<std::size_t>(first)];
  const std::int32_t to = m_pObjectStart[static_cast<std::size_t>(last)];
  if (out != nullptr) std::copy(m_data.begin() + from, m_data.begin() + to, out);
  return to - from;
}

std::vector<double> CChartDoc::SeriesValues(std::int32_t s) const {
  // The first call measures, the second fills the vector.
  std::vector<double> v(static_cast<std::size_t>(GetSeriesValues(s, nullptr)));
  GetSeriesValues(s, v.data());
  return v;
}

std::vector<double> CChartDoc::ObjectValues(std::int32_t k) const {
  std::vector<double> v(static_cast<std::size_t>(GetObjectLength(k)));
  GetObjectValues(k, v.data());
  return v;
}

// --- errors ----------------------------------------------------------------------------

const char* CChartDoc::ChartErrorText(std::int32_t code) {
  switch (code) {
    case 0: return "Data objects are not consistent with chart type.";
    case 1: return "Insufficient memory to complete chart.";
    case 2: return "Objects in a chart series must have identical lengths to specify a filter.";
    case 3: return "Unable to format data for chart.";
    case 4: return "An inadmissable data value was found for chart type.";
    case 5: return "Bounds are not supported for this chart type.";
    default: return nullptr;
  }
}

// Returns a reference to the one shared sink, so assigning to it redirects all later messages. The
// default shows a modal box.
std::function<void(const QString&)>& CChartDoc::ErrorSink() {
  static std::function<void(const QString&)> sink = [](const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvo"), text, QMessageBox::Ok,
                    g_pApp != nullptr ? g_pApp->MainFrame() : nullptr);
    box.exec();
  };
  return sink;
}

// Once a time is stored, further reports are dropped until m_tLastError is back at 0 or below. It
// is set before the sink runs because a modal box keeps handling events, and a report raised
// meanwhile would otherwise open a second box. An unknown code shows nothing but still blocks
// later reports.
void CChartDoc::ReportChartError(std::int32_t code) {
  if (m_tLastError > 0) return;
  m_tLastError = static_cast<std::int64_t>(std::time(nullptr));
  if (const char* text = ChartErrorText(code)) ErrorSink()(QString::fromLatin1(text));
}

}  // namespace desk
