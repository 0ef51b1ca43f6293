// CChartDoc: the request behind one chart window. The engine's chart
// services and the solution report's chart builder fill it (a type, titles,
// data values with an object for every value, objects grouped into series,
// labels, legends, bounds and a few settings of single types); before the
// first drawing it derives the data the builders read (PrepareChart) and
// does so again only after a change that asks for it.
#pragma once

#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class QMdiSubWindow;

namespace desk {

// The chart types, in the order of their keywords.
enum ChartType : std::int32_t {
  BAR = 0,
  BUBBLE = 1,
  CONTOUR = 2,
  CURVE = 3,
  HISTO = 4,
  LINE = 5,
  NETARC = 6,
  NETNODE = 7,
  PIE = 8,
  RADAR = 9,
  SCATTER = 10,
  SURFACE = 11,
  TORNADO = 12,
};
inline constexpr int kChartTypeCount = 13;
extern const char* const kChartKeywords[kChartTypeCount];

// The values of a chart (a deep copy on assignment).
using ChartValueArray = std::vector<double>;

class CChartView;

class CChartDoc {
 public:
  CChartDoc();
  ~CChartDoc();
  CChartDoc(const CChartDoc&) = delete;
  CChartDoc& operator=(const CChartDoc&) = delete;

  // Operations of the request; those that change what is drawn make the
  // next drawing prepare again.
  void SetChartType(std::int32_t type);
  void SetChartTitle(const std::string& text);
  void SetXAxisTitle(const std::string& text) { m_strXAxisTitle = text; }
  void SetYAxisTitle(const std::string& text) { m_strYAxisTitle = text; }
  void SetZAxisTitle(const std::string& text) { m_strZAxisTitle = text; }
  void SetPrecision(std::int32_t n);
  void SetUpperBound(double v) { m_dUpperBound = v; }
  void SetLowerBound(double v) { m_dLowerBound = v; }
  void SetGlassEffect(bool on) { m_bGlassEffect = on; }
  void SetDefaultAxisLabels(bool on) { m_bDefaultAxisLabels = on; }
  void SetAxisNaming(bool on) { m_bAxisNaming = on; }
  void SetHistogramBins(std::int32_t n);
  void SetTornadoBase(double base) { m_dTornadoBase = base; }
  void SetData(const ChartValueArray& values);
  void LoadObjectData(std::int32_t count, const std::int32_t* objects);
  void LoadGroupData(std::int32_t count, const std::int32_t* boundaries);
  // count NUL-terminated texts one after another.
  void SetLabels(std::int32_t count, const char* packed, bool per_point);
  void SetLabelList(std::int32_t count, const std::vector<std::string>& strings, bool per_point);
  void SetSeriesNames(std::int32_t count, const std::vector<std::string>& names);
  void SetLegends(std::int32_t count, const std::vector<std::string>& names);
  void SetLegendTexts(std::int32_t count, const char* packed);
  void SetHistogramCounts(std::int32_t count, const std::int32_t* counts);

  // The window title: the type name of charts, " - " and the chart name.
  void UpdateTitle();
  void SetPathName(const QString& path) { m_strPathName = path; }
  const QString& PathName() const { return m_strPathName; }
  QString WindowTitle() const;

  // Reading the prepared data.
  std::int32_t GetObjectLength(std::int32_t k) const;
  std::int32_t GetObjectValues(std::int32_t k, double* out) const;
  std::int32_t GetSeriesObjectCount(std::int32_t s) const;
  std::int32_t GetSeriesValues(std::int32_t s, double* out) const;
  std::vector<double> SeriesValues(std::int32_t s) const;
  std::vector<double> ObjectValues(std::int32_t k) const;

  // Derives the drawing data from the request; false (after one message
  // at most) when the data do not fit the chart.
  bool PrepareChart();
  // Shows the chart error of the code, once in the document's lifetime.
  void ReportChartError(std::int32_t code);
  static const char* ChartErrorText(std::int32_t code);
  // Where the chart errors go (a message box unless a test catches them).
  static std::function<void(const QString&)>& ErrorSink();

  // The window showing the document (null before it opens and after it closed).
  CChartView* View() const { return m_view; }
  void SetView(CChartView* view) { m_view = view; }
  // The request is complete (or changed since): the open window draws it
  // again. A window opened for a request draws nothing before.
  void Changed();
  bool m_bFilling = false;

  // The request and its prepared data, read by the view and the builders.
  bool m_bAxisNaming = false;
  bool m_bLabelsPerPoint = false;
  bool m_bCommonLabels = false;
  bool m_bPrepared = false;
  bool m_bGlassEffect = true;
  bool m_bDefaultAxisLabels = true;
  std::int32_t m_nDocKind = 22;
  std::int32_t m_nPrecision = 8;
  std::int64_t m_tLastError = 0;
  double m_dUpperBound;
  double m_dLowerBound;
  std::int32_t m_nChartType = LINE;
  ChartValueArray m_data;
  std::string m_strTitle;
  std::vector<std::string> m_pLegends;  // the legend slots (empty: no array)
  std::int32_t m_nLegends = 0;          // the texts really given
  std::string m_strXAxisTitle, m_strYAxisTitle, m_strZAxisTitle;
  std::vector<std::string> m_pCommonLabels;
  bool m_bHasCommonLabels = false;
  std::int32_t m_nLabels = 0;
  std::vector<std::string> m_pLabels;
  bool m_bHasLabelText = false;  // a label text buffer exists
  std::int32_t m_nObjects = 0;
  std::vector<std::int32_t> m_pPointObject;
  std::vector<std::int32_t> m_pObjectStart;
  std::int32_t m_nSeries = 0;
  std::vector<std::int32_t> m_pSeriesStart;
  std::vector<std::int32_t> m_pBinCounts;
  std::vector<std::vector<double>> m_pNodeX, m_pNodeY;
  std::vector<std::int32_t> m_pNodeCount;
  std::string m_strChartName;
  std::int32_t m_nBins = 0;
  double m_dTornadoBase = 0;

 private:
  bool GroupPointsByObject();
  bool PrepareNetworkNodes();
  bool ApplyBounds();
  bool FilterCategoryBounds();
  bool FilterPairBounds();
  bool FilterTupleBounds(std::int32_t width);
  bool DeriveCommonLabels();
  void SetCommonLabels(std::int32_t count, const std::vector<std::string>& labels);
  bool PrepareHistogram();
  bool CheckObjectsAndSeries();
  void RebuildObjectStarts();

  QString m_strPathName;
  CChartView* m_view = nullptr;
};

}  // namespace desk
