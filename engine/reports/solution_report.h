// The solution report: the model statistics lines, the model title, one line
// per variable with its value and reduced cost and one per row with its slack
// or surplus and dual price; every variable and row shown also goes to the
// host (RECVAR).
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// OUTSOL. show_all bit 0: every variable and row, else only variables whose
// value is not 0 and rows whose slack or surplus is 0 (NONZ). A caption (empty:
// none) replaces the title and both column headers and leaves value-only
// lines. The pattern (empty: all) selects names (data/name_patterns.h).
// warnings bit 0 prints the advisory messages (92, 66, 88, 193, 196).
void OUTSOL(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption, std::string_view pattern,
            std::int32_t warnings);
// The same with chart_skip: bit 0 leaves the ordinary variables out of the
// stochastic report's stage 0 listing (the desktop program's charts).
void OUTSOL_CHARTS(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption,
                   std::string_view pattern, std::int32_t warnings, std::int32_t chart_skip);

// The block of model statistics that opens the report of the whole model.
void MODEL_STATS_LINES(std::int32_t* ws, TVKTYPE& env, std::int64_t unit);

// The eight counts of MODEL_STATS_LINES: variables, nonlinear variables,
// integer variables, constraints, nonlinear constraints, POSD constraints,
// nonzeros, nonlinear nonzeros; all 0 when the library's queries fail.
void MODEL_DIMENSIONS(const TVKTYPE& env, std::int32_t counts[8]);

// The model title in a report: style 1 " Model Title: " and the title, style
// 3 "TITLE " and the title with ";". Nothing when the model has none.
void PRINT_MODEL_TITLE(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, std::int32_t style);

// REPORT_NAME_LIST: message 146 with the first three primitive set members,
// in the order of the member table, whose name is also the name of a model
// object (a set, attribute, row, ...). Nothing when no member name clashes.
// Called by the generator (CHKDUP) through the upward service
// report_name_list.
void REPORT_NAME_LIST(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
