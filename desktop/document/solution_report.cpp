// The solution report and chart builder: the names of a request become
// engine report calls; a text request ends in a report window, a chart
// request collects the values the report hands over (RECVAR into the
// application's value list) and fills one chart window per solution.
#include "solution_report.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "doc_kinds.h"
#include "shell/app.h"
#include "shell/engine_calls.h"
#include "shell/main_frame.h"
#include "solution_dialog.h"
#include "text_doc.h"
#include "tolerances.h"
#include "views/chart_doc.h"
#include "views/views.h"

namespace desk {

namespace {

constexpr int kItemTitleLength = 83;

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  for (const std::string& w : split(s, ' '))
    if (!w.empty()) out.push_back(w);
  return out;
}

std::string join(const std::vector<std::string>& v, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + v[i];
  return out;
}

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The whole text a number (not the word None).
bool is_number(const std::string& text, double& value) {
  if (text.empty() || upper(text) == "NONE") return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

std::vector<std::string> set_members(const std::string& set_name) {
  std::vector<std::string> out;
  CTARVOApp* app = g_pApp;
  const std::int32_t set = engine().GETSETINDEX(app->heap(), app->env(), set_name.c_str(),
                                                static_cast<int>(set_name.size()));
  if (set == 0) return out;
  const std::int32_t n = engine().GETSETLENGTH(app->heap(), app->env(), &set);
  char buffer[256];
  for (std::int32_t m = 1; m <= n; ++m) {
    std::int32_t capacity = 256;
    buffer[0] = '\0';
    const std::int32_t length = engine().GETSETMEMBERNAME(app->heap(), app->env(), &set, &m, &capacity, buffer, 256);
    out.emplace_back(length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string());
  }
  return out;
}

void run_outsol(int all, const std::string& header, const std::string& names, int kind) {
  CTARVOApp* app = g_pApp;
  const std::int32_t a = all, header_length = static_cast<std::int32_t>(header.size()),
                     names_length = static_cast<std::int32_t>(names.size()), no_header = header.empty() ? 1 : 0,
                     k = kind;
  engine().OUTSOL(app->heap(), app->env(), &a, header.c_str(), 1, &header_length, names.c_str(), 1, &names_length,
                  &no_header, &k);
}

void set_terseo(int value) {
  CTARVOTolerances t;
  if (!t.Load()) return;
  t.SetInt(prm_TERSEO, value);
  t.Store();
}

// The default axis labels of a chart by its type.
void default_labels(CChartDoc& chart, const SolutionRequest& r, const CVStream& list,
                    const std::vector<std::string>& names, int series) {
  CTARVOApp* app = g_pApp;
  const int P = list.Count();
  const auto M = static_cast<int>(names.size());
  switch (r.m_nChartType) {
    case BAR:
    case LINE:
    case PIE:
    case RADAR: {
      std::vector<std::string> labels;
      labels.reserve(static_cast<std::size_t>(P));
      for (int i = 0; i < P; ++i) labels.emplace_back(list.Name(i));
      chart.SetLabelList(P, labels, true);
      break;
    }
    case NETARC:
    case NETNODE: {
      if (M == 0 || M % 4 != 0) break;
      std::string packed;
      std::int32_t total = 0;
      for (int g = 0; g < M; g += 4) {
        std::int32_t sets[4];
        std::int32_t members = 0;
        for (int q = 0; q < 4; ++q) {
          const std::string n = upper(names[static_cast<std::size_t>(g + q)]);
          sets[q] = engine().GETATTRINDEX(app->heap(), app->env(), n.c_str(), static_cast<int>(n.size())) > 0
                        ? engine().GETATTRSET(app->heap(), app->env(), n.c_str(), static_cast<int>(n.size()))
                        : 0;
          if (q == 0 || q == 2) members += sets[q] > 0 ? engine().GETSETLENGTH(app->heap(), app->env(), &sets[q]) : 0;
        }
        const std::int32_t kind = r.m_nChartType;
        std::vector<char> buffer(static_cast<std::size_t>(std::max(members, 1)) * 260 + 1, '\0');
        std::int32_t capacity = static_cast<std::int32_t>(buffer.size()), count = 0;
        engine().GETNODELABELS(app->heap(), app->env(), &kind, sets, &capacity, buffer.data(), capacity, &count);
        std::size_t used = 0;
        for (std::int32_t k = 0; k < count; ++k) used += std::strlen(buffer.data() + used) + 1;
        packed.append(buffer.data(), used);
        total += count;
      }
      packed += '\0';
      chart.SetLabels(total, packed.c_str(), false);
      break;
    }
    case BUBBLE:
    case CONTOUR:
    case CURVE:
    case HISTO:
    case SCATTER:
    case SURFACE: {
      if ((M == 2 || M == 3) && series == 1) {
        chart.SetSeriesNames(M, names);
      } else if (M == 1) {
        // A single attribute over two sets: the members of its first set.
        const std::string n = upper(names[0]);
        std::int32_t capacity = 0, dimension = 0, count = 0;
        char none[1] = {'\0'};
        engine().GETINDEXSET(app->heap(), app->env(), n.c_str(), 1, &capacity, none, 1, &dimension, &count);
        if (dimension == 2 && count > 0 && (r.m_nChartType == SCATTER || r.m_nChartType == CURVE)) {
          std::vector<char> buffer(static_cast<std::size_t>(count) * 260 + 1, '\0');
          capacity = static_cast<std::int32_t>(buffer.size());
          const std::int32_t used = engine().GETINDEXSET(app->heap(), app->env(), n.c_str(), 1, &capacity,
                                                         buffer.data(), capacity, &dimension, &count);
          std::vector<std::string> labels;
          for (std::int32_t at = 0; at < used; at += static_cast<std::int32_t>(labels.back().size()) + 1)
            labels.emplace_back(buffer.data() + at);
          if (!labels.empty()) chart.SetSeriesNames(static_cast<std::int32_t>(labels.size()), labels);
        }
      }
      break;
    }
    default: break;
  }
}

// The report of the current solution. A text report goes to a report
// window of `doc` (titled with solution k when a list of solutions is
// reported); a chart request collects the values the report hands over into
// the value list, one group for each object, and gives the groups' labels
// (none when the groups are the names themselves). `recording` follows the
// recording of the report's output: it ends here.
std::vector<std::string> RunSolutionReport(CTARVOApp* app, CTextDoc* doc, const SolutionRequest& r,
                                           const std::vector<std::string>& names, int count, std::int32_t k,
                                           bool& recording) {
  CVStream& values = app->ValueList();
  const int all = r.m_bNonzerosOnly ? 0 : 1;
  const std::string Q = join(names, " ");
  std::vector<std::string> labels;
  auto drop_recording = [&] {
    if (recording) app->EndRecording();
    recording = false;
  };
  if (r.m_nOutputType != 1) {
    if (r.m_strHeader.empty()) engine().RESULTSUMMARY(app->heap(), app->env());
    values.Clear();
    run_outsol(all, r.m_strHeader, Q, 0);
    recording = false;
    if (doc != nullptr) {
      const std::size_t before = app->documents().size();
      doc->ShowRecordedReport(DocKind::SolutionReport, true);
      if (count > 0 && app->documents().size() > before) {
        CTextDoc* report = app->documents().back();
        report->SetBaseTitle(QStringLiteral("%1 - Solution %2").arg(report->BaseTitle()).arg(k));
        report->UpdateTitle();
      }
    } else {
      app->EndRecording();
    }
    return labels;
  }
  double number = 0;
  if (is_number(Q, number)) {
    values.Clear();
    values.Add("", number, 0.0);
    values.SetGroup(0, 1);  // one object: the number's own
    values.Compact();
    labels = {""};
  } else if (!Q.empty()) {
    set_terseo(3);
    values.Clear();
    int j = 0;
    for (const std::string& name : names) {
      const int before = values.Count();
      run_outsol(all, r.m_strHeader, name, r.m_nOutputType);
      labels.push_back(name);
      ++j;
      for (int e = before; e < values.Count(); ++e) values.SetGroup(e, j);
    }
    values.Compact();
  } else {
    values.Clear();
    run_outsol(1, r.m_strHeader, "", r.m_nOutputType);
    // Everything the report gave is one object.
    for (int e = 0; e < values.Count(); ++e) values.SetGroup(e, 1);
    values.Compact();
  }
  drop_recording();
  return labels;
}

// The chart's axis labels as the request's mode asks: the user's texts
// (":" between them), the members of sets, or the defaults of the type.
void SetChartAxisLabels(CChartDoc& chart, const SolutionRequest& r, const CVStream& values,
                        const std::vector<std::string>& shown, int series) {
  const int P = values.Count();
  if (r.m_nAxisLabelMode == 3) {
    std::vector<std::string> texts;
    for (const std::string& part : split(r.m_strAxisLabels, ':'))
      if (static_cast<int>(texts.size()) < P) texts.push_back(trim(part));
    chart.SetSeriesNames(static_cast<std::int32_t>(texts.size()), texts);
  } else if (r.m_nAxisLabelMode == 2) {
    std::vector<std::string> members;
    for (const std::string& set : words(r.m_strAxisLabels))
      for (std::string& m : set_members(set)) members.push_back(std::move(m));
    chart.SetSeriesNames(static_cast<std::int32_t>(members.size()), members);
  } else if (r.m_nAxisLabelMode == 0) {
    default_labels(chart, r, values, shown, series);
  }
}

// The series of a request: the first name of each ":" part that has names,
// and the end of the last (empty without series).
std::vector<std::int32_t> SeriesBounds(const SolutionRequest& r, int series, int name_count) {
  std::vector<std::int32_t> bounds;
  if (series <= 0) return bounds;
  bounds.push_back(0);
  for (const std::string& part : split(r.m_strNames, ':')) {
    const auto n = static_cast<std::int32_t>(words(part).size());
    if (n > 0) bounds.push_back(bounds.back() + n);
  }
  bounds.back() = name_count;
  return bounds;
}

// The default legend of each series: its names, as a point "(x,y)" or
// "(x,y,z)" on the types that plot points; a histogram names its count.
std::vector<std::string> DefaultLegends(const SolutionRequest& r, const std::vector<std::string>& shown,
                                        const std::vector<std::int32_t>& bounds, int series, int name_count,
                                        int value_count) {
  const int S = std::max(series, 1);
  std::vector<std::string> legends;
  for (int s = 0; s < S; ++s) {
    const int from = series > 0 ? bounds[static_cast<std::size_t>(s)] : 0;
    const int to = series > 0 ? bounds[static_cast<std::size_t>(s) + 1] : name_count;
    std::vector<std::string> part(shown.begin() + std::min<int>(from, static_cast<int>(shown.size())),
                                  shown.begin() + std::min<int>(to, static_cast<int>(shown.size())));
    const int type = r.m_nChartType;
    std::string legend;
    if ((type == SCATTER || type == CURVE) && part.size() == 2) legend = "(" + part[0] + "," + part[1] + ")";
    else if ((type == BUBBLE || type == CONTOUR || type == SURFACE) && part.size() == 3)
      legend = "(" + part[0] + "," + part[1] + "," + part[2] + ")";
    else
      for (const std::string& n : part) legend += " " + n;
    legends.push_back(legend);
  }
  if (r.m_nChartType == HISTO && !legends.empty())
    legends[0] = "Histogram of " + legends[0] + " (N=" + std::to_string(value_count) + ")";
  return legends;
}

// The chart's legends as the request's mode asks: the user's texts, the
// members of a set, or the defaults.
void SetChartLegends(CChartDoc& chart, const SolutionRequest& r, const std::vector<std::string>& shown,
                     const std::vector<std::int32_t>& bounds, int series, int name_count, int value_count) {
  if (r.m_nLegendMode == 3) {
    std::vector<std::string> texts;
    if (!r.m_strLegend.empty())
      for (const std::string& part : split(r.m_strLegend, ':'))
        if (static_cast<int>(texts.size()) < value_count) texts.push_back(trim(part));
    if (!texts.empty()) chart.SetLegends(static_cast<std::int32_t>(texts.size()), texts);
  } else if (r.m_nLegendMode == 2) {
    const std::vector<std::string> members = trim(r.m_strLegend).empty() ? std::vector<std::string>()
                                                                         : set_members(trim(r.m_strLegend));
    if (!members.empty()) chart.SetLegends(static_cast<std::int32_t>(members.size()), members);
  } else if (r.m_nLegendMode == 0) {
    const std::vector<std::string> legends = DefaultLegends(r, shown, bounds, series, name_count, value_count);
    chart.SetLegends(static_cast<std::int32_t>(legends.size()), legends);
  }
}

// The chart's title: the request's header, else the model's title, else
// the model's file (with the solution's number when a list is reported);
// none without any of them.
std::optional<std::string> SolutionChartTitle(CTARVOApp* app, const CTextDoc* doc, const SolutionRequest& r, int count,
                                              std::int32_t k) {
  if (!r.m_strHeader.empty()) return r.m_strHeader;
  if (const int length = app->LinkGet(kItemTitleLength); length > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    engine().GETTITLE(app->heap(), app->env(), buffer.data(), length);
    return trim(std::string(buffer.data(), static_cast<std::size_t>(length)));
  }
  if (doc != nullptr && !doc->PathName().isEmpty()) {
    std::string title = doc->PathName().toLocal8Bit().toStdString();
    if (count > 0) title += " - Solution " + std::to_string(k);
    return title;
  }
  return std::nullopt;
}

// A chart window filled with the values of one solution: the request's
// type, bounds and look, the values (primal or dual) by object, the axis
// labels, series, legends and title.
void FillSolutionChart(CTARVOApp* app, CChartDoc& chart, const CTextDoc* doc, const SolutionRequest& r,
                       const std::vector<std::string>& names, const std::vector<std::string>& shown, int series,
                       int count, std::int32_t k) {
  const CVStream& values = app->ValueList();
  const auto M = static_cast<int>(names.size());
  chart.SetAxisNaming(true);
  if (doc != nullptr) chart.m_strChartName = doc->BaseTitle().toStdString();
  chart.UpdateTitle();
  chart.SetChartType(r.m_nChartType);
  CTARVOTolerances t;
  if (t.Load()) chart.SetPrecision(t.Int(prm_PRECIS));
  chart.SetUpperBound(r.m_dUpper);
  chart.SetLowerBound(r.m_dLower);
  chart.SetGlassEffect(r.m_b3D);
  const int P = values.Count();
  ChartValueArray data(static_cast<std::size_t>(P));
  std::vector<std::int32_t> groups(static_cast<std::size_t>(P));
  for (int e = 0; e < P; ++e) {
    data[static_cast<std::size_t>(e)] = r.m_nValues == 1 ? values.Value2(e) : values.Value1(e);
    groups[static_cast<std::size_t>(e)] = values.Group(e);
  }
  chart.SetData(data);
  chart.LoadObjectData(std::max(M, 1), groups.data());
  chart.SetHistogramBins(r.m_nBins);
  chart.SetDefaultAxisLabels(r.m_nAxisLabelMode == 0);
  SetChartAxisLabels(chart, r, values, shown, series);
  std::vector<std::int32_t> bounds = SeriesBounds(r, series, M);
  if (series > 0) chart.LoadGroupData(series, bounds.data());
  SetChartLegends(chart, r, shown, bounds, series, M, P);
  if (const std::optional<std::string> title = SolutionChartTitle(app, doc, r, count, k)) chart.SetChartTitle(*title);
  chart.Changed();
}

}  // namespace

void NormaliseNames(std::string& text, std::vector<std::string>& names, int& series) {
  if (text.empty()) text = "*";
  std::string s;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') depth = std::max(0, depth - 1);
    if (c == ' ' && depth != 0) continue;
    s += c;
  }
  s = join(words(s), " ");
  std::vector<std::string> parts;
  for (const std::string& part : split(s, ':'))
    if (part != " ") parts.push_back(part);
  text = join(parts, ":");
  series = 0;
  for (const std::string& part : parts)
    if (!words(part).empty()) ++series;
  names = words(join(parts, " "));
}

void BuildSolutionReport(CTextDoc* doc, SolutionRequest& r, int count, const int* list) {
  CTARVOApp* app = g_pApp;
  if (app == nullptr || app->env() == nullptr) return;
  CTARVOTolerances saved;
  saved.Load();
  CVStream& values = app->ValueList();
  bool recording = false, busy = false;
  try {
    for (int i = 0; i < std::max(count, 1); ++i) {
      std::int32_t k = 0;
      if (count > 0) {
        k = list[i] + 1;
        std::int32_t err = 0;
        engine().RESTOREMULTISOL(app->heap(), app->env(), &k, &err);
        // A solution that cannot be made current is not reported under its number.
        if (err != 0) continue;
      }
      app->SetEngineStable(false);
      busy = true;
      recording = app->BeginRecording();
      std::vector<std::string> names;
      int G = 0;
      NormaliseNames(r.m_strNames, names, G);
      const std::vector<std::string> labels = RunSolutionReport(app, doc, r, names, count, k, recording);
      app->SetEngineStable(true);
      busy = false;
      if (r.m_nOutputType == 1 && values.Count() > 0) {
        CChartDoc* chart = views::OpenChartWindow();
        if (chart == nullptr) app->ShowAppError(1011);
        else FillSolutionChart(app, *chart, doc, r, names, labels.empty() ? names : labels, G, count, k);
      }
      values.Clear();
    }
  } catch (const std::bad_alloc&) {
    if (recording) app->EndRecording();
    if (busy) app->SetEngineStable(true);
    values.Clear();
    app->ShowAppError(1011);
  }
  saved.Store();
}

}  // namespace desk
