/*
 * Formats the staging, chance-constrained set and random variable distribution sections of the
 * stochastic report. They read the generated order of variables and rows through Positions, turn
 * numbers into names with the small helpers, and write to the current output unit. Column widths
 * follow from the line length and the precision, and the headings are built from the same widths
 * as the lines beneath them. RV_DISTRIBUTION_REPORT may lower the precision parameter for a while,
 * because RV_DISTRIBUTION_TEXT reads it afresh on each call.
 */
#include "reports/stochastic_sections.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "binding/binding.h"
#include "data/model_facts.h"
#include "generator/stochastic_internal.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "kernel/text_format.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/stochastic_data.h"
#include "pelka_constants.h"
#include "solver/result_summary.h"

namespace tv {

namespace {

using namespace sp_detail;

constexpr const char* TOO_NARROW = " <WARNING: Output field width too small>";
constexpr int NAME_BUFFER = 800;

// The distribution names of the report by kind (2..27), and the tabular
// distribution (1).
constexpr std::array<std::string_view, 28> DISPLAY_NAMES = {
    "",        "TABULAR",  "NORMAL", "UNIFORM",  "TRIANG",   "BINOMIAL", "POISSON",  "CHI-SQ",  "EXPO",   "F-DIST",
    "GEOM",    "HYPGEOM",  "STU-T",  "NEGBINOM", "LOGARITH", "BETA",     "CAUCHY",   "GAMMA",   "GUMBEL", "LAPLACE",
    "LOGNORM", "LOGISTIC", "PARETO", "STBL PAR", "WEIBULL",  "WILCOX",   "BETA-BIN", "SYM STBL"};

// A negative count gives an empty string; converted to an unsigned size it would ask for an
// enormous one. The heading code relies on this when a column is narrower than its title.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

std::string digits_of(std::int32_t n) {
  char field[ABS_INT_FIELD + 1] = {};
  const int d = ABS_INT_TEXT(n, field, ABS_INT_FIELD);
  return std::string(field, static_cast<std::size_t>(d));
}

// A negative length from VAR_NAME becomes an empty name rather than a huge unsigned size.
std::string var_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  char buffer[NAME_BUFFER];
  const std::int32_t n = VAR_NAME(ws, env, v, buffer, NAME_BUFFER);
  return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

std::string row_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  char buffer[NAME_BUFFER];
  const std::int32_t n = ROW_NAME(ws, env, r, buffer, NAME_BUFFER);
  return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

// A name right-aligned in f columns, its first f characters when longer.
std::string aligned(const std::string& name, int f) {
  // "COST" in 10 columns gets six blanks in front; in 3 columns it becomes "COS". A width of 0 or
  // less gives an empty text.
  const int n = static_cast<int>(name.size());
  return blanks(f - n) + name.substr(0, static_cast<std::size_t>(std::max(std::min(f, n), 0)));
}

void print(TVKTYPE& env, const std::string& text) { PRINT_LINE(env, env.io.output_unit, text); }
void blank(TVKTYPE& env) { PRINT_BLANK_LINES(env, env.io.output_unit, 1); }

// The positions of the generated order.
struct Positions {
  // Variables stand in the order fixed, columns, randoms. With 2 fixed, 10 explicit and 3 random,
  // columns is 7: positions 1-2 are fixed, 3-9 columns and 10-12 random. Here rows is the total
  // row count, fixed ones included.
  std::int32_t fixed, columns, randoms, rows;
};
Positions positions(const TVKTYPE& env) {
  const GeneratorState& g = env.generator;
  return {g.tables.nfixed, g.explicit_vars - g.stochastic.random_count, g.stochastic.random_count, g.tables.numcon};
}
// Both the position and the variable number it yields count from 1, hence the -1 on the index.
std::int32_t order_var(std::int32_t* ws, const TVKTYPE& env, std::int32_t p) {
  return block_words(ws, env, env.generator.var_order_id)[p - 1];
}
std::int32_t order_row(std::int32_t* ws, const TVKTYPE& env, std::int32_t p) {
  return block_words(ws, env, env.generator.tables.row_int_id[RT_ORDER])[p - 1];
}

// The number field of the reports (FMTNUM), N/A for a figure that is not
// available.
std::string number(const TVKTYPE& env, double x, int w, bool align) {
  // Minus infinity marks a missing figure. The text keeps the field width: with w 14, eleven
  // blanks and "N/A".
  if (x <= -env.constants.infinity) return blanks(w - 3) + "N/A";
  return fmtnum(env, x, w, align);
}

// Has to agree with the conditions under which the stochastic report shows duals, since
// STAGING_REPORT sizes its name column by it.
bool dual_column(const TVKTYPE& env) {
  return env.generator.objective_row != 0 && icell(env, prm::DUALCO) > 0 && (env.solver.duals_available & 1) != 0 &&
         env.generator.integer_var_count < 1 && env.compiler.tables.stochastic > 0;
}

// The random variable j's instance, or 0 when it has none.
std::int32_t instance_of(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  const StochasticData& d = env.generator.stochastic;
  const std::int32_t* pairs = int_list(ws, env, d.bindings);
  // The bindings are a flat list of pairs, instance first and variable second, so count is twice
  // the number of pairs. The first match wins.
  for (std::int32_t k = 0; k < d.bindings.count / 2; ++k)
    if (pairs[2 * k + 1] == v) return pairs[2 * k];
  return 0;
}

}  // namespace

std::string distribution_display_name(std::int32_t kind) {
  // The range test also guards the array index. Kind 1 has a table entry but gives an empty string
  // here.
  return kind >= 2 && kind <= dist_kind::LAST_PARAMETRIC ? std::string(DISPLAY_NAMES[static_cast<std::size_t>(kind)])
                                                         : std::string();
}

void STAGING_REPORT(std::int32_t* ws, TVKTYPE& env) {
  // Chance-constrained models (state 0) have no stages to report, and the stage table is needed by
  // all that follows.
  if (env.compiler.tables.stochastic < 1 || env.compiler.tables.vars.stoc_id[VT_STAGE] <= 0) return;
  const Positions at = positions(env);
  const std::int32_t precision = std::clamp(icell(env, prm::PRECIS), 1, 17);
  const std::int32_t linlen = icell(env, prm::LINLEN);
  // At line length 80 and precision 7 the names get 54 columns, or 34 when there is a dual column.
  // A line too short for either gives 0.
  const int f = std::max(dual_column(env) ? linlen - 2 * precision - 32 : linlen - precision - 19, 0);
  const std::int32_t* stage = block_words(ws, env, env.compiler.tables.vars.stoc_id[VT_STAGE]);
  const std::int32_t vinferred = env.compiler.tables.vars.stoc_id[VT_STAGE2];
  auto entry = [&](const std::string& name, std::int32_t s, const char* mark) {
    const std::string d = digits_of(s);
    // The stage number is right-aligned in 16 columns after the name, and the mark follows it
    // directly.
    print(env, " " + aligned(name, f) + blanks(16 - static_cast<int>(d.size())) + d + mark);
  };
  blank(env);
  print(env, "  Staging Report");
  print(env, "  --------------");
  blank(env);
  print(env, " " + blanks(f - 15) + "Random Variable           Stage");
  for (std::int32_t j = 1; j <= at.randoms; ++j) {
    const std::int32_t x = order_var(ws, env, at.fixed + at.columns + j);
    // A random variable stores the complement of its stage, which ~ undoes: a stored -3 is shown
    // as 2.
    entry(var_name(ws, env, x), ~stage[x - 1], "");
  }
  blank(env);
  print(env, " " + blanks(f - 8) + "Variable           Stage");
  for (std::int32_t p = at.fixed + 1; p <= at.fixed + at.columns; ++p) {
    const std::int32_t x = order_var(ws, env, p);
    // Without the second stage table no variable is marked as inferred.
    const bool inferred = vinferred > 0 && block_words(ws, env, vinferred)[x - 1] != 0;
    entry(var_name(ws, env, x), stage[x - 1], inferred ? "*" : " ");
  }
  const GeneratedTables& g = env.generator.tables;
  if (g.row_stoc_id[RT_STAGE] > 0) {
    for (std::int32_t p = at.fixed + 1; p <= at.rows; ++p) {
      // Printed inside the loop, so the heading is absent when no row lies beyond the fixed ones.
      if (p == at.fixed + 1) {
        blank(env);
        print(env, " " + blanks(f - 3) + "Row           Stage");
      }
      const std::int32_t r = order_row(ws, env, p);
      const std::int32_t s = block_words(ws, env, g.row_stoc_id[RT_STAGE])[r - 1];
      // Rows work the other way round from variables: their table marks stages that were given.
      // Without it each row listed gets the star.
      const bool given = g.row_stoc_id[RT_STAGE_SET] > 0 && block_words(ws, env, g.row_stoc_id[RT_STAGE_SET])[r - 1] >= 1;
      entry(row_name(ws, env, r), s, given ? " " : "*");
    }
  }
  blank(env);
  print(env, " " + blanks(f - 6) + "(*) Stage was inferred");
}

void CCP_SETS_REPORT(std::int32_t* ws, TVKTYPE& env) {
  const StochasticData& d = env.generator.stochastic;
  const std::int32_t sets = d.chance_sets.count;
  if (sets > 0) {
    const std::int32_t precision = std::clamp(icell(env, prm::PRECIS), 1, 17);
    // The width of one probability or weight field.
    const int s = precision + 9;
    const double* values = double_list(ws, env, d.chance_values);
    bool weights = false;
    // Values come in pairs, target probability then weight. One nonzero weight in any set is
    // enough to bring in the weight column.
    for (std::int32_t c = 0; c < sets; ++c) weights = weights || values[2 * c + 1] != 0.0;
    // The 19 is 13 columns for the scenario count plus 6 for the direction. At length 80 and
    // precision 7, s is 16 and f is 80 - 32 - 19 = 29, or 13 with weights.
    const int f = icell(env, prm::LINLEN) - 2 * s - 19 - (weights ? s : 0);
    blank(env);
    print(env, "  CCP Sets Report");
    print(env, "  ---------------");
    if (f <= 3) {
      print(env, TOO_NARROW);
    } else {
      blank(env);
      print(env, blanks(f + 2) + "Unsatisfied" + blanks(s - 6) + "Actual" + blanks(s) + "Target");
      std::string head = f > 15 ? blanks(f - 16) + "Set Name/Members" : blanks(f);
      head += "    Scenarios" + blanks(s - 11) + "Probability   Dir" + blanks(s - 11) + "Probability";
      head += weights ? blanks(s - 10) + "Obj Weight" : std::string();
      print(env, head);
      // The chance rows by set (their pairs are sorted by set).
      const std::int32_t* pairs = int_list(ws, env, d.chance_rows);
      const std::int32_t scenarios = d.scenario_count;
      for (std::int32_t c = 1; c <= sets; ++c) {
        blank(env);
        // Over the scenarios: those that leave a row of the set violated,
        // and the probability of those that hold it; a failed query makes
        // the figure unavailable.
        std::int32_t unsatisfied = 0;
        double actual = 0.0;
        bool count_ok = true, prob_ok = true;
        // Goes on while at least one of the two figures can still be had. With probabilities 0.2,
        // 0.3 and 0.5 and the second scenario violated, the set shows 1 unsatisfied and 0.7
        // actual.
        for (std::int32_t i = 0; i < scenarios && (count_ok || prob_ok); ++i) {
          std::int32_t violated = 0;
          // The library counts scenarios and sets from 0, while c counts from 1.
          if (PXGETSTOCCCPINFO_F(env.run.px_model, PX_ISINFO_CCP_VIOLATED, i, c - 1, &violated) != 0) {
            // If it is unknown whether a scenario violates the set, its probability cannot be
            // placed either, so both figures are given up.
            count_ok = prob_ok = false;
            break;
          }
          if (violated > 0) {
            ++unsatisfied;
          } else if (prob_ok) {
            double p = 0.0;
            // A missing or negative probability spoils the sum alone; the count of violated
            // scenarios goes on.
            if (PXGETSTOCPAROUTCOMES_XVAL_F(env.run.px_model, i, p) != 0 || p < 0.0) prob_ok = false;
            else actual += p;
          }
        }
        const std::int32_t sense = int_list(ws, env, d.chance_sense)[c - 1];
        std::string text = aligned(std::string(name_cell(ws, env, d.chance_sets.names_id, c)), f);
        text += count_ok ? blanks(13 - static_cast<int>(digits_of(unsatisfied).size())) + digits_of(unsatisfied)
                         : blanks(10) + "N/A";
        text += prob_ok ? number(env, actual, s, false) : blanks(s - 3) + "N/A";
        text += std::string("    ") + (sense > 0 ? ">=" : sense < 0 ? "<=" : "??");
        text += number(env, values[2 * (c - 1)], s, false);
        if (weights) {
          const double w = values[2 * (c - 1) + 1];
          // A set without a weight shows "N/A" when another set brought the column in.
          text += w != 0.0 ? number(env, w, s, false) : blanks(s - 3) + "N/A";
        }
        print(env, text);
        // Scans the whole pair list, row first and set second, and prints the rows of this set
        // under it.
        for (std::int32_t k = 0; k < d.chance_rows.count / 2; ++k)
          if (pairs[2 * k + 1] == c) print(env, aligned(row_name(ws, env, pairs[2 * k]), f));
      }
    }
  }
  blank(env);
  host().PRINTB();
}

std::string RV_DISTRIBUTION_TEXT(std::int32_t* ws, TVKTYPE& env, std::int32_t j) {
  const Positions at = positions(env);
  const std::int32_t precision = std::clamp(icell(env, prm::PRECIS), 1, 17);
  const ScenarioStore& store = env.generator.stochastic.store;
  // A mean or deviation that was not stored becomes minus infinity, which number() prints as
  // "N/A".
  const double mean = store.rv_mean_id > 0 ? reinterpret_cast<double*>(block_words(ws, env, store.rv_mean_id))[j - 1]
                                           : -env.constants.infinity;
  const double sd = store.rv_stddev_id > 0 ? reinterpret_cast<double*>(block_words(ws, env, store.rv_stddev_id))[j - 1]
                                           : -env.constants.infinity;
  // RV_DISTRIBUTION_REPORT builds its headings on these widths: two fields of precision + 7 and a
  // gap of 6.
  std::string text = number(env, mean, precision + 7, false) + number(env, sd, precision + 7, false) + blanks(6);
  const std::int32_t x = order_var(ws, env, at.fixed + at.columns + j);
  const std::int32_t instance = instance_of(ws, env, x);
  const std::vector<double> def = definition_data(ws, env, instance_definition(ws, env, instance));
  // Without a definition the text ends after the two figures.
  if (def.empty()) return text;
  // The first number of a definition is its kind; the meaning of the others depends on that kind.
  const auto t = static_cast<std::int32_t>(def[0]);
  if (t >= dist_kind::FIRST_PARAMETRIC) {
    text += distribution_display_name(t);
    for (std::size_t k = 1; k < def.size(); ++k) {
      std::string p = fmtnum(env, def[k], precision + 7, false);
      // The padding of the number field is removed so that the parameters stand close together
      // after the commas.
      p.erase(0, p.find_first_not_of(' '));
      text += "," + p;
    }
  } else if (t == dist_kind::OUTCOME_TABLE) {
    text += definition_name(ws, env, instance_definition(ws, env, instance)) + "," + instance_name(ws, env, instance);
    const auto g = def.size() > 1 ? static_cast<std::int32_t>(def[1]) : 0;
    // For a table of two or more joint variables the text ends with this variable's place among
    // them, from 1; the second one gets ",2".
    if (g >= 2) {
      const std::vector<std::int32_t> randoms = instance_randoms(ws, env)[static_cast<std::size_t>(instance)];
      for (std::int32_t k = 0; k < std::min<std::int32_t>(g, static_cast<std::int32_t>(randoms.size())); ++k)
        if (randoms[static_cast<std::size_t>(k)] == x) {
          text += "," + std::to_string(k + 1);
          break;
        }
    }
  } else {
    // A table over the model's attributes: the outcomes and, when given,
    // the probabilities.
    if (def.size() > 1)
      text += std::string(object_table_name(ws, env, NK_ATTRIBUTE, static_cast<std::int32_t>(def[1])));
    // A 0 in the third place means that no probabilities were given.
    if (def.size() > 2 && def[2] != 0.0)
      text += "," + std::string(object_table_name(ws, env, NK_ATTRIBUTE, static_cast<std::int32_t>(def[2])));
  }
  return text;
}

void RV_DISTRIBUTION_REPORT(std::int32_t* ws, TVKTYPE& env) {
  if (env.compiler.tables.stochastic < 0) return;
  const Positions at = positions(env);
  // A reference to the live parameter, since lowering it is how the rebuilt texts become narrower.
  std::int32_t& precision_cell = icell(env, prm::PRECIS);
  const std::int32_t saved = precision_cell;
  std::vector<std::string> texts;
  int longest = 0;
  for (std::int32_t j = 1; j <= at.randoms; ++j) {
    texts.push_back(RV_DISTRIBUTION_TEXT(ws, env, j));
    longest = std::max(longest, static_cast<int>(texts.back().size()));
  }
  blank(env);
  print(env, "  Random Variable Distribution Report");
  print(env, "  -----------------------------------");
  blank(env);
  const std::int32_t linlen = icell(env, prm::LINLEN);
  int precision = std::clamp(saved, 1, 17);
  // Names get what the longest text leaves over, but no fewer than 8 columns at first.
  int w = std::max(linlen - longest - 1, 8);
  // The first bound is the length of the heading line, the second that of the longest data line.
  // At length 80, precision 7 and longest 40, w is 39 and needed is max(86, 80) = 86.
  const int needed = std::max(12 + w + 2 * precision + 21, w + longest + 1);
  if (linlen < needed) {
    int e = needed - linlen;
    // Names give way first, as long as 21 columns remain: in the case above e is 6 and w drops to
    // 33.
    if (w - e >= 21) {
      w -= e;
    } else {
      // One digit less narrows both number fields by a column, so the excess is made even and
      // halved. With longest 75 instead, w is 8, e is 4 and precision falls from 7 to 5.
      if (e % 2 != 0) ++e;
      precision -= e / 2;
      if (precision < 3) {
        print(env, TOO_NARROW);
        // The parameter has not been changed yet at this point, so there is nothing to restore.
        return;
      }
      // Must be set before the loop, because the texts take their precision from this cell.
      precision_cell = precision;
      // The texts with the lowered precision.
      for (std::int32_t j = 1; j <= at.randoms; ++j)
        texts[static_cast<std::size_t>(j - 1)] = RV_DISTRIBUTION_TEXT(ws, env, j);
    }
  }
  // "Sample" ends over the right edge of its number field: with w 33 and precision 7 in columns 48
  // and 62.
  print(env, " " + blanks(precision + w + 1) + "Sample" + blanks(precision + 1) + "Sample");
  // The full title needs 15 columns; narrower name columns get "RV" or nothing.
  std::string head = w >= 15 ? blanks(w - 14) + "Random Variable" : w >= 2 ? blanks(w - 1) + "RV" : std::string(" ");
  print(env, head + blanks(precision + 3) + "Mean" + blanks(precision + 1) + "StdDev" + blanks(6) + "Distribution");
  for (std::int32_t j = 1; j <= at.randoms; ++j) {
    const std::int32_t x = order_var(ws, env, at.fixed + at.columns + j);
    print(env, " " + aligned(var_name(ws, env, x), w) + texts[static_cast<std::size_t>(j - 1)]);
  }
  // Gives back the value as it was found, not the clamped one.
  precision_cell = saved;
}

}  // namespace tv
