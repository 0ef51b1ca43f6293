// The preparation of a chart request for drawing: labels padded, legend
// slots for every series, values grouped by object, network nodes turned
// into arc coordinates, bounds applied, category labels that all series
// share recognised, and the histogram's bins counted.
#include <algorithm>
#include <cmath>
#include <new>

#include "chart_doc.h"
#include "shell/app.h"
#include "shell/engine_calls.h"

namespace desk {

namespace {

// Both ends count as inside. A NaN value fails the comparisons, so it is treated as out of bounds.
bool within(double v, double lo, double hi) { return lo <= v && v <= hi; }

// Reduces a label to the part that can be compared between series: text before the first
// parenthesis is dropped, then the parentheses go too unless a comma remains. "Y(North)" becomes
// "North", "Y(a,b)" becomes "(a,b)", and a label without parentheses comes back unchanged.
std::string normalise_label(const std::string& label) {
  std::string s = label;
  const std::size_t p = s.find('(');
  if (p != std::string::npos && p != 0) s = s.substr(p);
  if (s.find(',') == std::string::npos)
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '(' || c == ')'; }), s.end());
  return s;
}

// The format pads on the left to twelve characters, so the blanks are cut off before the number
// goes into a label: 2.5 gives "2.5".
std::string trimmed_g(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.5g", v);
  std::string s(buf);
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

bool CChartDoc::PrepareChart() {
  // A second call must stop here: the stages below overwrite their own input, and network arcs,
  // for example, would be read again as node lists.
  if (m_bPrepared) return true;
  try {
    const std::int32_t values = static_cast<std::int32_t>(m_data.size());
    // Labels are padded to at least three even when there are fewer values: 2 values ask for 3
    // labels, 7 ask for 7.
    const std::int32_t m = std::max(values, 3);
    if (m_nLabels == 0) SetLabelList(m, std::vector<std::string>(static_cast<std::size_t>(m)), m_bLabelsPerPoint);
    if (m_nChartType == RADAR) {
      // A radar chart gets a single space wherever a label is empty or absent, while labels
      // already given keep their places. One blank is enough to rebuild the list.
      bool blank = m_nLabels < m;
      for (std::int32_t i = 0; i < m_nLabels && !blank; ++i) blank = m_pLabels[static_cast<std::size_t>(i)].empty();
      if (blank) {
        std::vector<std::string> names(static_cast<std::size_t>(std::max(m_nLabels, m)), " ");
        for (std::int32_t i = 0; i < m_nLabels; ++i)
          if (!m_pLabels[static_cast<std::size_t>(i)].empty())
            names[static_cast<std::size_t>(i)] = m_pLabels[static_cast<std::size_t>(i)];
        SetSeriesNames(static_cast<std::int32_t>(names.size()), names);
      }
    }
    if (m_nLabels < m) {
      std::vector<std::string> names(m_pLabels.begin(), m_pLabels.begin() + m_nLabels);
      names.resize(static_cast<std::size_t>(m));
      SetSeriesNames(m, names);
    }
    // One slot more than there are series, and never fewer than three: 1 series gives 3 slots, 4
    // series give 5.
    const std::int32_t g = std::max(m_nSeries + 1, 3);
    if (m_pLegends.empty()) {
      m_pLegends.assign(static_cast<std::size_t>(g), std::string());
    } else if (static_cast<std::int32_t>(m_pLegends.size()) < g) {
      m_pLegends.resize(static_cast<std::size_t>(g));
      // Reached only when an existing legend list had to grow. A histogram with a first legend
      // gets a fixed second text but still counts one legend; with an empty first legend it counts
      // none.
      if (m_nChartType == HISTO) {
        if (!m_pLegends[0].empty()) {
          m_nLegends = 1;
          m_pLegends[1] = "Cumulative Percent";
        } else {
          m_nLegends = 0;
        }
      }
    }
    // Grouping also validates the object numbers and series bounds, so the stages on the next line
    // can index with them.
    if (!GroupPointsByObject()) return false;
    if (!PrepareNetworkNodes() || !ApplyBounds() || !DeriveCommonLabels() || !PrepareHistogram()) return false;
    m_bPrepared = true;
    return true;
  } catch (const std::bad_alloc&) {
    ReportChartError(1);
    return false;
  }
}

// Every value's object lies in 0 .. objects - 1 and the series bounds run
// from 0 up to the object count: anything else is a request the chart
// cannot read.
bool CChartDoc::CheckObjectsAndSeries() {
  for (std::int32_t o : m_pPointObject)
    if (o < 0 || o >= m_nObjects) return false;
  if (m_nSeries < 0 || static_cast<std::int32_t>(m_pSeriesStart.size()) != m_nSeries + 1) return false;
  for (std::int32_t s = 0; s <= m_nSeries; ++s) {
    const std::int32_t b = m_pSeriesStart[static_cast<std::size_t>(s)];
    // Equal neighbours are accepted and mean a series without objects. With 3 objects, bounds 0,
    // 2, 3 give series 0 the objects 0 and 1, and series 1 the object 2.
    if (b < 0 || b > m_nObjects || (s > 0 && b < m_pSeriesStart[static_cast<std::size_t>(s) - 1])) return false;
  }
  return m_nSeries == 0 || m_pSeriesStart[0] == 0;
}

// Counts each object's values one slot to the right, then sums, so object k occupies
// m_pObjectStart[k] up to but not including m_pObjectStart[k + 1]. Objects 0, 1, 0 give counts 0,
// 2, 1 and starts 0, 2, 3. The object numbers must already be in range, since they are used as
// indexes.
void CChartDoc::RebuildObjectStarts() {
  m_pObjectStart.assign(static_cast<std::size_t>(m_nObjects) + 1, 0);
  for (std::int32_t o : m_pPointObject) ++m_pObjectStart[static_cast<std::size_t>(o) + 1];
  for (std::int32_t k = 0; k < m_nObjects; ++k)
    m_pObjectStart[static_cast<std::size_t>(k) + 1] += m_pObjectStart[static_cast<std::size_t>(k)];
}

// A counting sort that keeps the order of values within an object. Values 10, 20, 30 with objects
// 1, 0, 1 have starts 0, 1, 3 and come out as 20, 10, 30.
bool CChartDoc::GroupPointsByObject() {
  if (!CheckObjectsAndSeries()) {
    ReportChartError(0);
    return false;
  }
  RebuildObjectStarts();
  const std::size_t n = m_data.size();
  // The next free position for each object. The last start is left out because it is the total,
  // not the beginning of an object.
  std::vector<std::int32_t> next(m_pObjectStart.begin(), m_pObjectStart.end() - 1);
  ChartValueArray data(n);
  std::vector<std::int32_t> objects(n);
  // Only labels tied to single values travel with them. Category labels describe positions and
  // must keep their order.
  const bool move_labels = m_bLabelsPerPoint && m_pLabels.size() >= n;
  std::vector<std::string> labels;
  if (move_labels) labels.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t o = m_pPointObject[i];
    const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(o)]++);
    data[at] = m_data[i];
    objects[at] = o;
    if (move_labels) labels[at] = std::move(m_pLabels[i]);
  }
  m_data = std::move(data);
  m_pPointObject = std::move(objects);
  if (move_labels) std::move(labels.begin(), labels.end(), m_pLabels.begin());
  return true;
}

// Replaces node lists and arc index pairs with four numbers per arc: x and y of its start, then x
// and y of its end. Nodes (1,2) and (3,4) with an arc from 1 to 2 yield 1, 2, 3, 4. The node
// coordinates themselves are kept in m_pNodeX and m_pNodeY.
bool CChartDoc::PrepareNetworkNodes() {
  if (m_nChartType != NETNODE) return true;
  if (m_data.empty() || m_nObjects == 0) return true;
  std::vector<std::int32_t> arcs(static_cast<std::size_t>(m_nSeries));
  for (std::int32_t s = 0; s < m_nSeries; ++s) {
    const std::int32_t k = GetSeriesObjectCount(s);
    const std::int32_t b = m_pSeriesStart[static_cast<std::size_t>(s)];
    // Four objects hold x, y, arc starts and arc ends separately, so each pair must match in
    // length. Two objects hold the same numbers interleaved as pairs, so each length must be even.
    // Checking every series first means a bad shape is refused before any node array is reset.
    if (k == 4) {
      if (GetObjectLength(b) != GetObjectLength(b + 1) || GetObjectLength(b + 2) != GetObjectLength(b + 3)) {
        ReportChartError(0);
        return false;
      }
      arcs[static_cast<std::size_t>(s)] = GetObjectLength(b + 2);
    } else if (k == 2) {
      if (GetObjectLength(b) % 2 != 0 || GetObjectLength(b + 1) % 2 != 0) {
        ReportChartError(0);
        return false;
      }
      arcs[static_cast<std::size_t>(s)] = GetObjectLength(b + 1) / 2;
    } else {
      ReportChartError(0);
      return false;
    }
  }
  std::vector<double> data;
  std::vector<std::int32_t> objects;
  m_pNodeX.assign(static_cast<std::size_t>(m_nSeries), {});
  m_pNodeY.assign(static_cast<std::size_t>(m_nSeries), {});
  m_pNodeCount.assign(static_cast<std::size_t>(m_nSeries), 0);
  for (std::int32_t s = 0; s < m_nSeries; ++s) {
    const std::int32_t k = GetSeriesObjectCount(s);
    const std::int32_t b = m_pSeriesStart[static_cast<std::size_t>(s)];
    std::vector<double>& x = m_pNodeX[static_cast<std::size_t>(s)];
    std::vector<double>& y = m_pNodeY[static_cast<std::size_t>(s)];
    std::vector<double> from, to;
    if (k == 4) {
      x = ObjectValues(b);
      y = ObjectValues(b + 1);
      from = ObjectValues(b + 2);
      to = ObjectValues(b + 3);
    } else {
      const std::vector<double> nodes = ObjectValues(b), pairs = ObjectValues(b + 1);
      for (std::size_t i = 0; i + 1 < nodes.size(); i += 2) {
        x.push_back(nodes[i]);
        y.push_back(nodes[i + 1]);
      }
      for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        from.push_back(pairs[i]);
        to.push_back(pairs[i + 1]);
      }
    }
    const auto nodes = static_cast<std::int32_t>(x.size());
    m_pNodeCount[static_cast<std::size_t>(s)] = nodes;
    for (std::int32_t j = 0; j < arcs[static_cast<std::size_t>(s)]; ++j) {
      const double f = from[static_cast<std::size_t>(j)], t = to[static_cast<std::size_t>(j)];
      // A start index may miss a whole number by up to 0.00001 and is rounded before use.
      const double fr = std::round(f);
      if (std::fabs(f - fr) > 1e-5 || fr < 1 || fr > nodes || t != std::floor(t) || t < 1 || t > nodes) {
        ReportChartError(4);
        return false;
      }
      // Node numbers in the request count from 1, the vectors from 0.
      const auto a = static_cast<std::size_t>(fr) - 1, c = static_cast<std::size_t>(t) - 1;
      for (double v : {x[a], y[a], x[c], y[c]}) data.push_back(v);
      // Each arc adds one value to each of its series' four objects, numbered from 1 here: series
      // 0 uses 1 to 4, series 1 uses 5 to 8.
      for (std::int32_t q = 1; q <= 4; ++q) objects.push_back(4 * s + q);
    }
  }
  // The node labels stay as they are: they belong to the nodes, not to the
  // arc coordinates that take the values' places.
  const bool per_point = m_bLabelsPerPoint;
  m_data = data;
  // Gives the object list the new number of values before the numbers are loaded, since the arcs
  // rarely match the old count.
  m_pPointObject.assign(m_data.size(), 0);
  LoadObjectData(4 * m_nSeries, objects.data());
  std::vector<std::int32_t> bounds(static_cast<std::size_t>(m_nSeries) + 1);
  for (std::int32_t s = 0; s <= m_nSeries; ++s) bounds[static_cast<std::size_t>(s)] = 4 * s;
  LoadGroupData(m_nSeries, bounds.data());
  // Switched off for the regrouping only, which would otherwise shuffle node labels along with arc
  // coordinates. The flag is restored whether or not the grouping succeeds.
  m_bLabelsPerPoint = false;
  const bool grouped = GroupPointsByObject();
  m_bLabelsPerPoint = per_point;
  return grouped;
}

// Picks the filter by how many numbers make up a point: one for category charts, two for pairs,
// three for triples. Having no values, labels, series or objects in a series returns false without
// reporting an error.
bool CChartDoc::ApplyBounds() {
  if (m_data.empty() || m_nLabels == 0 || m_nSeries == 0 || m_pSeriesStart.back() == 0) return false;
  switch (m_nChartType) {
    case BAR:
    case HISTO:
    case LINE:
    case PIE:
    case RADAR: return FilterCategoryBounds();
    case CURVE:
    case NETARC:
    case NETNODE:
    case SCATTER:
    case TORNADO: return FilterPairBounds();
    case BUBBLE:
    case CONTOUR:
    case SURFACE: return FilterTupleBounds(3);
    default: return true;
  }
}

namespace {

// Keeps the values (with their objects and, per point, their labels) that
// the mask keeps.
void compact(ChartValueArray& data, std::vector<std::int32_t>& objects, std::vector<std::string>& labels,
             bool per_point, const std::vector<char>& keep) {
  // Works in place: w never passes i, so no value is overwritten before it is read. The label list
  // keeps its old length here, and the callers resize it.
  std::size_t w = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (!keep[i]) continue;
    if (w != i) {
      data[w] = data[i];
      objects[w] = objects[i];
      if (per_point && i < labels.size()) labels[w] = std::move(labels[i]);
    }
    ++w;
  }
  data.resize(w);
  objects.resize(w);
}

}  // namespace

// Decides by position, not by value: the first series is tested and its verdict applies to all
// series, which keeps them aligned. If series 0 holds 5, 0, 7 and the bounds are 1 to 10, the
// middle value of every series goes, whatever it is.
bool CChartDoc::FilterCategoryBounds() {
  const bool defaults = m_dLowerBound <= -HUGE_VAL && m_dUpperBound >= HUGE_VAL;
  // A pie goes on even without bounds, because its zero slices are dropped below.
  if (defaults && m_nChartType != PIE) return true;
  // Called with a null output, this serves as a count of the series' values. Unequal counts are
  // refused, since a shared position would then have no meaning.
  const std::int32_t length = GetSeriesValues(0, nullptr);
  for (std::int32_t s = 1; s < m_nSeries; ++s)
    if (GetSeriesValues(s, nullptr) != length) {
      ReportChartError(2);
      return false;
    }
  const std::vector<double> first = SeriesValues(0);
  std::vector<char> keep_position(static_cast<std::size_t>(length));
  for (std::int32_t j = 0; j < length; ++j) {
    const double v = first[static_cast<std::size_t>(j)];
    keep_position[static_cast<std::size_t>(j)] = within(v, m_dLowerBound, m_dUpperBound) &&
                                                 (m_nChartType != PIE || v != 0);
  }
  // Starts with everything kept, so values of objects outside every series survive the filter.
  std::vector<char> keep(m_data.size(), 1);
  for (std::int32_t s = 0; s < m_nSeries; ++s) {
    const std::int32_t from = m_pObjectStart[static_cast<std::size_t>(m_pSeriesStart[static_cast<std::size_t>(s)])];
    for (std::int32_t j = 0; j < length; ++j)
      keep[static_cast<std::size_t>(from + j)] = keep_position[static_cast<std::size_t>(j)];
  }
  if (!m_bLabelsPerPoint) {
    // Category labels: one per position.
    std::size_t w = 0;
    // The kept labels move forward to follow their positions: A, B, C without the second position
    // begins A, C.
    for (std::size_t j = 0; j < keep_position.size() && j < m_pLabels.size(); ++j)
      if (keep_position[j]) m_pLabels[w++] = m_pLabels[j];
  }
  compact(m_data, m_pPointObject, m_pLabels, m_bLabelsPerPoint, keep);
  // The old starts still count the removed values, and the label comparison that follows depends
  // on the new ones.
  RebuildObjectStarts();
  m_nLabels = static_cast<std::int32_t>(m_data.size());
  m_pLabels.resize(static_cast<std::size_t>(m_nLabels));
  return true;
}

bool CChartDoc::FilterPairBounds() {
  if (m_dLowerBound <= -HUGE_VAL && m_dUpperBound >= HUGE_VAL) return true;
  // These types take no bounds at all, so one finite limit is enough to refuse the request.
  if (m_nChartType == CURVE || m_nChartType == NETARC || m_nChartType == NETNODE) {
    ReportChartError(5);
    return false;
  }
  return FilterTupleBounds(2);
}

// The points of `width` numbers bounded on their first: a series is one
// object of whole points in a row, or `width` objects of one length (one
// number of each point in each); a point out of the bounds goes whole.
bool CChartDoc::FilterTupleBounds(std::int32_t width) {
  if (m_dLowerBound <= -HUGE_VAL && m_dUpperBound >= HUGE_VAL) return true;
  std::vector<char> keep(m_data.size(), 1);
  for (std::int32_t s = 0; s < m_nSeries; ++s) {
    const std::int32_t k = GetSeriesObjectCount(s);
    const std::int32_t b = m_pSeriesStart[static_cast<std::size_t>(s)];
    const std::int32_t from = m_pObjectStart[static_cast<std::size_t>(b)];
    const std::int32_t n = GetObjectLength(b);
    bool apart = k == width;
    // Stops at the first mismatch, and does not run when the object count differs from the width,
    // so no object beyond the series is asked for its length.
    for (std::int32_t q = 1; apart && q < width; ++q) apart = GetObjectLength(b + q) == n;
    if (k == 1 && n % width == 0) {
      // With width 3, bounds 0 to 10 and values 1, 5, 9, 20, 6, 8, the first triple stays and the
      // second goes because of its 20.
      for (std::int32_t i = 0; i < n; i += width) {
        const bool in = within(m_data[static_cast<std::size_t>(from + i)], m_dLowerBound, m_dUpperBound);
        for (std::int32_t q = 0; q < width; ++q) keep[static_cast<std::size_t>(from + i + q)] = in;
      }
    } else if (apart) {
      for (std::int32_t i = 0; i < n; ++i) {
        const bool in = within(m_data[static_cast<std::size_t>(from + i)], m_dLowerBound, m_dUpperBound);
        // Number q of point i lies q whole objects further on: with three pairs, the second point
        // is at offsets 1 and 4.
        for (std::int32_t q = 0; q < width; ++q) keep[static_cast<std::size_t>(from + q * n + i)] = in;
      }
    } else {
      ReportChartError(0);
      return false;
    }
  }
  compact(m_data, m_pPointObject, m_pLabels, m_bLabelsPerPoint, keep);
  RebuildObjectStarts();
  m_nLabels = static_cast<std::int32_t>(m_data.size());
  m_pLabels.resize(static_cast<std::size_t>(m_nLabels));
  return true;
}

// The count must not exceed the size of the list, as that many labels are copied from its front. A
// count of zero clears the common labels.
void CChartDoc::SetCommonLabels(std::int32_t count, const std::vector<std::string>& labels) {
  m_pCommonLabels.assign(labels.begin(), labels.begin() + count);
  m_bHasCommonLabels = count > 0;
}

// Finds out whether every series repeats the same labels. Returning true means only that
// preparation may go on; m_bCommonLabels tells whether a shared set was found. False comes when no
// labels or values are left, as when the bounds removed everything.
bool CChartDoc::DeriveCommonLabels() {
  m_bCommonLabels = false;
  if (m_nLabels == 0 || m_data.empty()) return false;
  // With one object per series and equal lengths, the labels of series k start at per * k, which
  // the comparison relies on.
  if (!m_bLabelsPerPoint || m_nSeries != m_nObjects || m_nSeries == 0) return true;
  const std::int32_t per = GetSeriesValues(0, nullptr);
  for (std::int32_t s = 1; s < m_nSeries; ++s)
    if (GetSeriesValues(s, nullptr) != per) return true;
  if (static_cast<std::int32_t>(m_pLabels.size()) < per * m_nSeries) return true;
  std::vector<std::string> common(static_cast<std::size_t>(per));
  for (std::int32_t j = 0; j < per; ++j) {
    std::string previous;
    for (std::int32_t k = 0; k < m_nSeries; ++k) {
      // For 3 values in each of 2 series, position 1 compares labels 1 and 4. The first difference
      // ends the search with nothing stored.
      std::string label = normalise_label(m_pLabels[static_cast<std::size_t>(j + per * k)]);
      if (k > 0 && label != previous) return true;
      previous = std::move(label);
    }
    common[static_cast<std::size_t>(j)] = previous;
  }
  SetCommonLabels(per, common);
  m_bCommonLabels = true;
  return true;
}

bool CChartDoc::PrepareHistogram() {
  if (m_nChartType != HISTO) return true;
  if (m_data.empty()) return false;
  if (m_nSeries > 1) {
    ReportChartError(0);
    return false;
  }
  std::int32_t b = m_nBins;
  const auto n = static_cast<std::int32_t>(m_data.size());
  const double zero = 0.0;
  TVKTYPE* env = g_pApp != nullptr ? g_pApp->env() : nullptr;
  if (env == nullptr || engine().GETHISTOGRAM == nullptr) {
    ReportChartError(1);
    return false;
  }
  // With no bin count requested, a first call without output arrays lets the engine fill in b, so
  // that the arrays can be sized for the second call.
  if (b == 0)
    engine().GETHISTOGRAM(env, &n, m_data.data(), nullptr, &zero, &zero, &b, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
  // Catches a negative request as well as a first call that left b at zero.
  if (b <= 0) {
    ReportChartError(1);
    return false;
  }
  const auto bins = static_cast<std::size_t>(b);
  std::vector<std::int32_t> counts(bins);
  std::vector<double> probabilities(bins), lows(bins), highs(bins), left(bins), right(bins);
  if (engine().GETHISTOGRAM(env, &n, m_data.data(), nullptr, &zero, &zero, &b, counts.data(), probabilities.data(),
                            lows.data(), highs.data(), left.data(), right.data()) != 0) {
    ReportChartError(1);
    return false;
  }
  SetHistogramCounts(b, counts.data());
  // Bin ranges become the labels only while the axis has its default ones. A bin from 0 to 2.5
  // reads "[0, 2.5)".
  if (m_bDefaultAxisLabels) {
    std::vector<std::string> labels(bins);
    for (std::size_t i = 0; i < bins; ++i) labels[i] = "[" + trimmed_g(left[i]) + ", " + trimmed_g(right[i]) + ")";
    SetSeriesNames(b, labels);
  }
  return true;
}

}  // namespace desk
