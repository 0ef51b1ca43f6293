// Chart requests of the tests: filled through the chart services as the
// engine's chart statements fill them, and sample data of every type.
#pragma once

#include <QApplication>
#include <QMdiSubWindow>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tarvo_host.h"
#include "views/chart_doc.h"
#include "views/chart_view.h"
#include "views/views.h"

namespace desktest {

// Collects the chart error messages instead of showing them.
struct ChartErrors {
  std::vector<std::string> seen;
  // The sink in force before this object, put back by the destructor, so a collector inside
  // another one hands the messages back to the outer one when it ends.
  std::function<void(const QString&)> saved;
  ChartErrors() : saved(desk::CChartDoc::ErrorSink()) {
    // The lambda holds this object's address, so the collector must stay where it was built, as a
    // local that is neither copied nor moved, until the destructor replaces the sink.
    desk::CChartDoc::ErrorSink() = [this](const QString& t) { seen.push_back(t.toStdString()); };
  }
  ~ChartErrors() { desk::CChartDoc::ErrorSink() = saved; }
};

// What SendChart hands to the services. The values of all objects stand one after another in a
// single list, and objects tells which object each of them belongs to.
struct ChartRequest {
  std::string type, title, x, y, z;
  std::vector<double> values;
  std::vector<std::int32_t> objects;  // 1-based, one per value (empty: all in object 1)
  std::int32_t object_count = 1;
  // Counted in objects, from 0, with one entry more than there are series: {0, 1, 2} makes two
  // series of one object each.
  std::vector<std::int32_t> bounds;  // series bounds (empty: one series)
  std::vector<std::string> legends, labels;
  // Zero is a count that does get sent, so the mark for leaving the call out has to be negative.
  std::int32_t bins = -1;  // -1: not sent
  double base = 0;
  bool send_base = false;
};

// Joins the texts with a zero byte after each, so {"A", "B"} becomes the four bytes A, 0, B, 0.
// The result does not tell how many texts it holds; the count travels beside it.
inline std::string packed(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) {
    out += t;
    out += '\0';
  }
  return out;
}

// The services in the engine's order; the handle, 0 when one refused.
inline std::int64_t SendChart(const ChartRequest& r) {
  std::int64_t h = 0;
  // No chart exists yet at this point, so there is nothing to delete on the way out.
  if (CHART2CREATE(&h) == 0) return 0;
  // The && chain stops at the first refusal, and ok then keeps every later service from being
  // called. The length sent with the type counts the terminating zero, so "BAR" goes with 4.
  bool ok = CHART2TITLE(&h, r.title.c_str(), 1) != 0 && CHART2XAXISTITLE(&h, r.x.c_str(), 1) != 0 &&
            CHART2YAXISTITLE(&h, r.y.c_str(), 1) != 0 && CHART2ZAXISTITLE(&h, r.z.c_str(), 1) != 0 &&
            CHART2TYPE(&h, r.type.c_str(), static_cast<int>(r.type.size()) + 1) != 0;
  if (ok && r.send_base) ok = CHART2TORNADOBASE(&h, &r.base) != 0;
  if (ok && r.bins >= 0) ok = CHART2HISTOBINS(&h, &r.bins) != 0;
  const auto n = static_cast<std::int32_t>(r.values.size());
  std::vector<std::int32_t> objects = r.objects;
  if (objects.empty()) objects.assign(r.values.size(), 1);
  // Without bounds a single series spans all objects: an object_count of 3 gives {0, 3}.
  std::vector<std::int32_t> bounds = r.bounds.empty() ? std::vector<std::int32_t>{0, r.object_count} : r.bounds;
  const auto series = static_cast<std::int32_t>(bounds.size()) - 1;
  // Values go before legends, because loading data discards the legends already there, and before
  // the object numbers, whose count is taken from the values loaded.
  if (ok) ok = CHART2LOADDATA(&h, &n, r.values.data()) != 0;
  // The count passed is that of the objects, not of the entries, so the list must hold one entry
  // for each value loaded above.
  if (ok) ok = CHART2LOADOBJECTDATA(&h, &r.object_count, objects.data()) != 0;
  if (ok) ok = CHART2LOADGROUPDATA(&h, &series, bounds.data()) != 0;
  const std::string legends = packed(r.legends), labels = packed(r.labels);
  const auto nl = static_cast<std::int32_t>(r.legends.size()), nb = static_cast<std::int32_t>(r.labels.size());
  if (ok && nl > 0) ok = CHART2LEGENDS(&h, &nl, legends.data()) != 0;
  if (ok && nb > 0) ok = CHART2LABELS(&h, &nb, labels.data()) != 0;
  if (ok) ok = CHART2SHOW(&h) != 0;
  // A refused chart is deleted at once, so a caller that gets 0 has nothing to release. A caller
  // that gets a handle must end it with CHART2DELETE.
  if (!ok) {
    CHART2DELETE(&h);
    return 0;
  }
  return h;
}

// The handle is the document's address, so this holds for a handle that is not 0 and whose chart
// has not been deleted.
inline desk::CChartDoc* DocOf(std::int64_t h) { return reinterpret_cast<desk::CChartDoc*>(h); }

// Gives the chart window a client of w x h and draws it.
inline void DrawAt(desk::CChartDoc* doc, int w, int h) {
  desk::CChartView* view = doc->View();
  auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  // Leaves a maximized or minimized state first, since the sizes read and set below are meant for
  // a normal window.
  frame->showNormal();
  const QSize border = frame->size() - view->size();
  frame->resize(QSize(w, h) + border);
  QApplication::processEvents();
  // Sets the client once more after the layout has run, so that the drawing has exactly w x h even
  // if the frame settled on another size.
  view->resize(w, h);
  view->OnDraw();
}

// Sample requests of every type.
inline ChartRequest Sample(const std::string& type) {
  // A type that matches no branch below comes back with its type and title but no values.
  ChartRequest r;
  r.type = type;
  r.title = "Sample " + type;
  const std::vector<std::string> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN"};
  auto two_objects = [&](const std::vector<double>& a, const std::vector<double>& b) {
    r.values = a;
    r.values.insert(r.values.end(), b.begin(), b.end());
    r.objects.assign(a.size(), 1);
    r.objects.insert(r.objects.end(), b.size(), 2);
  };
  if (type == "BAR" || type == "LINE" || type == "RADAR") {
    r.x = "Month";
    r.y = "Dollars";
    const double profit[] = {120, 150, 90, 170, 200, 160}, cost[] = {80, 95, 70, 110, 120, 105};
    for (int i = 0; i < 6; ++i) {
      r.values.push_back(profit[i]);
      // Name and index in the form NAME(INDEX); both series use the same six indices, which the
      // preparation can turn into common labels.
      r.labels.push_back("PROFIT(" + months[static_cast<std::size_t>(i)] + ")");
    }
    for (int i = 0; i < 6; ++i) {
      r.values.push_back(cost[i]);
      r.labels.push_back("COST(" + months[static_cast<std::size_t>(i)] + ")");
    }
    r.objects.assign(6, 1);
    r.objects.insert(r.objects.end(), 6, 2);
    r.object_count = 2;
    r.bounds = {0, 1, 2};
    r.legends = {"Profit", "Cost"};
  } else if (type == "PIE") {
    r.values = {30, 20, 25, 15, 10};
    r.labels = {"EAST", "WEST", "NORTH", "SOUTH", "CENTRAL"};
    r.legends = {"Sales by region"};
  } else if (type == "CURVE" || type == "SCATTER") {
    std::vector<double> x, y;
    for (int i = 0; i < 40; ++i) {
      x.push_back(i * 0.25);
      y.push_back(type == "CURVE" ? std::sin(i * 0.25) * 10 : std::cos(i * 0.7) * (i % 7) + i * 0.2);
    }
    // x runs from 0 to 9.75 in 40 steps. Both objects belong to one series, as bounds stays empty.
    two_objects(x, y);
    r.object_count = 2;
    r.x = "Time";
    r.y = "Level";
    r.legends = {"Series A"};
  } else if (type == "BUBBLE") {
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) r.values.push_back(v);
    for (double v : {3.0, 1.0, 4.0, 1.5, 5.0, 2.0}) r.values.push_back(v);
    for (double v : {10.0, 30.0, 20.0, 40.0, 15.0, 25.0}) r.values.push_back(v);
    r.objects = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    r.object_count = 3;
    r.x = "Cost";
    r.y = "Return";
    r.legends = {"Projects"};
  } else if (type == "HISTO") {
    for (int i = 0; i < 200; ++i)
      r.values.push_back(50 + 15 * std::sin(i * 1.3) + (i % 11) - 5 + 8 * std::cos(i * 0.37));
    r.bins = 0;
    r.legends = {"Demand"};
  } else if (type == "TORNADO") {
    // Ten values for five labels, two to a label.
    r.values = {-20, 5, -8, 12, -3, 30, -6, 14, 4, -2};
    r.labels = {"PRICE", "VOLUME", "COST", "RATE", "TAX"};
    r.base = 2;
    r.send_base = true;
    r.legends = {"Low", "High"};
    r.x = "Input";
    r.y = "Profit";
  } else if (type == "NETARC") {
    // Arcs x1, y1, x2, y2 as four objects.
    const double x1[] = {0, 0, 2, 2, 4}, y1[] = {0, 0, 1, -1, 0}, x2[] = {2, 2, 4, 4, 6}, y2[] = {1, -1, 0, 0, 0};
    // Written object by object: all x1, then all y1, x2 and y2. The second arc is therefore (0, 0)
    // to (2, -1), and its ends carry the second pair of labels, S and B.
    for (const double* o : {x1, y1, x2, y2})
      for (int i = 0; i < 5; ++i) r.values.push_back(o[i]);
    for (int k = 1; k <= 4; ++k) r.objects.insert(r.objects.end(), 5, k);
    r.object_count = 4;
    r.labels = {"S", "A", "S", "B", "A", "T", "B", "T", "T", "Z"};
    r.legends = {"Flows"};
  } else if (type == "NETNODE") {
    // Nodes x and y, arcs from and to.
    const double nx[] = {0, 2, 2, 4, 6}, ny[] = {0, 1, -1, 0, 0.5}, from[] = {1, 1, 2, 3, 4}, to[] = {2, 3, 4, 4, 5};
    // Arc ends are node numbers counted from 1: the first arc runs from node 1 to node 2, PLANT to
    // DEPOT1. Labels go one to a node, not one to an arc end as above.
    for (const double* o : {nx, ny, from, to})
      for (int i = 0; i < 5; ++i) r.values.push_back(o[i]);
    for (int k = 1; k <= 4; ++k) r.objects.insert(r.objects.end(), 5, k);
    r.object_count = 4;
    r.labels = {"PLANT", "DEPOT1", "DEPOT2", "HUB", "CITY"};
    r.legends = {"Network"};
  } else if (type == "CONTOUR" || type == "SURFACE") {
    std::vector<double> x, y, z;
    for (int i = 0; i < 21; ++i)
      for (int j = 0; j < 21; ++j) {
        x.push_back(i * 0.3);
        y.push_back(j * 0.3);
        z.push_back(std::sin(i * 0.3) * std::cos(j * 0.3) * 10);
      }
    // A grid of 21 x 21 gives 441 points, stored as all x, then all y, then all z, 1323 values in
    // three objects.
    r.values = x;
    r.values.insert(r.values.end(), y.begin(), y.end());
    r.values.insert(r.values.end(), z.begin(), z.end());
    r.objects.assign(x.size(), 1);
    r.objects.insert(r.objects.end(), y.size(), 2);
    r.objects.insert(r.objects.end(), z.size(), 3);
    r.object_count = 3;
    r.x = "X";
    r.y = "Y";
    r.z = "Height";
    r.legends = {"Height"};
  }
  return r;
}

}  // namespace desktest
