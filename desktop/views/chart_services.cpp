// The chart services the engine calls for chart statements. The CHART2*
// services fill a chart window's document (the handle cell holds its
// address); the CHART* services of the older chart statement fill a chart
// request that the solution report's chart builder then draws. A handle
// that names no open document or live request is refused like an empty
// one, so a chart window the user closed meanwhile is never reached.
#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>

#include "chart_doc.h"
#include "document/solution_dialog.h"
#include "document/solution_report.h"
#include "shell/app.h"
#include "tarvo_host.h"
#include "views.h"

using namespace desk;

namespace {

// Only compares the address with the list of open documents and does not follow it before that
// check, so each CHART2* call that takes a handle has to come through here before it uses the
// pointer. A null cell, a zero and an unlisted address give null alike.
CChartDoc* chart_of(const int64_t* handle) {
  if (handle == nullptr || *handle == 0) return nullptr;
  auto* doc = reinterpret_cast<CChartDoc*>(*handle);
  return views::IsChartDocumentOpen(doc) ? doc : nullptr;
}

// The requests made by CHARTCREATE and not yet given to CHARTDELETE. The set holds plain pointers
// and owns nothing, so an entry has to be erased when its request is deleted; request_of would
// otherwise hand out a dangling pointer.
std::set<SolutionRequest*>& live_requests() {
  static std::set<SolutionRequest*> requests;
  return requests;
}

SolutionRequest* request_of(const int64_t* handle) {
  if (handle == nullptr || *handle == 0) return nullptr;
  auto* r = reinterpret_cast<SolutionRequest*>(*handle);
  return live_requests().count(r) != 0 ? r : nullptr;
}

// Building a std::string from a null pointer is undefined, so a null argument becomes an empty
// text here.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a signed char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The position of the keyword among the first n chart keywords, -1 when
// it is none of them.
int keyword_type(const char* keyword, int n) {
  // The returned index is used directly as the chart type, so the order of kChartKeywords fixes
  // the type numbers. Letter case in the argument does not matter: "line" and "Line" are both
  // compared as "LINE".
  const std::string k = upper(text(keyword));
  for (int i = 0; i < n; ++i)
    if (k == kChartKeywords[i]) return i;
  return -1;
}

}  // namespace

#pragma GCC diagnostic ignored "-Wunused-parameter"

extern "C" {

// --- the chart functions ------------------------------------------------------------------

int CHART2CREATE(int64_t* handle) {
  if (handle == nullptr) return 0;
  try {
    CChartDoc* doc = views::OpenChartWindow();
    if (doc == nullptr) return 0;
    const QString title = g_pApp != nullptr ? QString::fromLocal8Bit(g_pApp->LastHandedOverPath().c_str()) : QString();
    // The path last handed over becomes the first chart title in full, while the document's path
    // name gets only the base name. For "runs/plan.v2.txt" that name is "plan.v2", as
    // completeBaseName cuts at the last dot. CHART2TITLE can replace the title later.
    doc->SetChartTitle(title.toLocal8Bit().toStdString());
    if (!title.isEmpty()) doc->SetPathName(QFileInfo(title).completeBaseName());
    doc->UpdateTitle();
    *handle = reinterpret_cast<int64_t>(doc);
    return 1;
  } catch (const std::bad_alloc&) {
    // The handle cell is written as the last step, so it keeps its old value when memory runs out
    // on the way.
    return 0;
  }
}

int CHART2TYPE(const int64_t* handle, const char* keyword, int) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  // The full keyword table applies here, while CHARTTYPE leaves its last entry out. An unknown
  // keyword returns 0 and keeps the type set before.
  const int type = keyword_type(keyword, kChartTypeCount);
  if (type < 0) return 0;
  doc->SetChartType(type);
  return 1;
}

int CHART2TITLE(const int64_t* handle, const char* t, int) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  doc->SetChartTitle(text(t));
  return 1;
}

int CHART2XAXISTITLE(const int64_t* handle, const char* t, int) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  doc->SetXAxisTitle(text(t));
  return 1;
}

int CHART2YAXISTITLE(const int64_t* handle, const char* t, int) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  doc->SetYAxisTitle(text(t));
  return 1;
}

int CHART2ZAXISTITLE(const int64_t* handle, const char* t, int) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  doc->SetZAxisTitle(text(t));
  return 1;
}

int CHART2LEGENDS(const int64_t* handle, const int32_t* count, const char* texts) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || count == nullptr) return 0;
  doc->SetLegendTexts(std::max(*count, 0), texts);
  return 1;
}

int CHART2LABELS(const int64_t* handle, const int32_t* count, const char* texts) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || count == nullptr) return 0;
  try {
    doc->SetLabels(*count, texts, true);
  } catch (const std::bad_alloc&) {
    // After a failed allocation the list is replaced by an empty one, so no partly stored labels
    // stay in the document.
    doc->SetLabelList(0, {}, false);
    return 0;
  }
  return 1;
}

int CHART2LOADDATA(const int64_t* handle, const int32_t* count, const double* values) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || count == nullptr) return 0;
  // The clamp has to come before the cast: -1 converted straight to size_t would be a huge length.
  // With a count of 3 the array takes values[0] to values[2]; a null values pointer gives an empty
  // array whatever the count.
  const auto n = static_cast<std::size_t>(std::max(*count, 0));
  doc->SetData(values != nullptr ? ChartValueArray(values, values + n) : ChartValueArray());
  return 1;
}

int CHART2LOADGROUPDATA(const int64_t* handle, const int32_t* count, const int32_t* bounds) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || count == nullptr || bounds == nullptr) return 0;
  doc->LoadGroupData(*count, bounds);
  return 1;
}

int CHART2LOADOBJECTDATA(const int64_t* handle, const int32_t* count, const int32_t* objects) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || count == nullptr) return 0;
  doc->LoadObjectData(*count, objects);
  return 1;
}

int CHART2HISTOBINS(const int64_t* handle, const int32_t* bins) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || bins == nullptr) return 0;
  // Values below 1 are stored as 0, so -4 and 0 are alike while 12 stays 12. The field is written
  // directly, which is why m_bPrepared is cleared by hand as well.
  doc->m_nBins = *bins >= 1 ? *bins : 0;
  doc->m_bPrepared = false;
  return 1;
}

int CHART2TORNADOBASE(const int64_t* handle, const double* base) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr || base == nullptr) return 0;
  doc->SetTornadoBase(*base);
  return 1;
}

int CHART2SHOW(const int64_t* handle) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  doc->Changed();
  return 1;
}

int CHART2DELETE(const int64_t* handle) {
  CChartDoc* doc = chart_of(handle);
  if (doc == nullptr) return 0;
  // Closing the window destroys the document with it, so doc must not be used after this call. The
  // handle cell keeps its value; chart_of refuses it once the window's destructor has taken the
  // document off the list.
  views::CloseChartDocument(doc);
  return 1;
}

// --- the chart request of the solution chart statement ------------------------------------

int CHARTCREATE(TVKTYPE*, int64_t* handle) {
  if (handle == nullptr) return 0;
  try {
    auto* r = new SolutionRequest;
    r->m_nOutputType = 1;
    r->m_strNames.assign(1, '*');
    live_requests().insert(r);
    *handle = reinterpret_cast<int64_t>(r);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CHARTTEMPLATESTRING(const int64_t* handle, const char* t, int) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr) return 0;
  r->m_strNames = text(t);
  return 1;
}

int CHARTTYPE(const int64_t* handle, const char* keyword, int) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr) return 0;
  const int type = keyword_type(keyword, kChartTypeCount - 1);  // no tornado in a request
  if (type < 0) return 0;
  r->m_nChartType = type;
  return 1;
}

int CHARTHEADER(const int64_t* handle, const char* t, int) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr) return 0;
  r->m_strHeader = text(t);
  return 1;
}

int CHARTLEGEND(const int64_t* handle, const int32_t* mode, const char* t) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr || mode == nullptr || *mode < 0 || *mode > 3) return 0;
  r->m_nLegendMode = *mode;
  // Mode 1 ignores the text passed with it and clears an earlier one.
  r->m_strLegend = *mode == 1 ? std::string() : text(t);
  return 1;
}

int CHARTAXISLABELS(const int64_t* handle, const int32_t* mode, const char* t) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr || mode == nullptr || *mode < 0 || *mode > 3) return 0;
  r->m_nAxisLabelMode = *mode;
  // Unlike CHARTLEGEND, mode 1 leaves the stored text alone: labels given with mode 2 are still in
  // the request after a change to mode 1.
  if (*mode != 1) r->m_strAxisLabels = text(t);
  return 1;
}

int CHARTHISTOBINS(const int64_t* handle, const int32_t* bins) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr || bins == nullptr) return 0;
  r->m_nBins = *bins >= 1 ? *bins : 0;
  return 1;
}

int CHARTDISPLAY(const int64_t* handle) {
  SolutionRequest* r = request_of(handle);
  if (r == nullptr || g_pApp == nullptr || g_pApp->OutputDoc() == nullptr) return 0;
  // The request stays live after the report is built, so it can be changed and displayed again
  // until CHARTDELETE.
  BuildSolutionReport(g_pApp->OutputDoc(), *r, 0, nullptr);
  return 1;
}

int CHARTDELETE(const int64_t* handle) {
  if (SolutionRequest* r = request_of(handle)) {
    // The entry leaves the set before the memory is released. A handle without a live request is
    // no error here: a second delete does nothing and returns 1 as well.
    live_requests().erase(r);
    delete r;
  }
  return 1;
}

}  // extern "C"
