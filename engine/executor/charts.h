// The chart statements of calculation and procedure sections. The host owns
// and draws every chart; the engine fills it through the host's chart
// services (tarvo_host.h).
//
// The data charts (@CHARTBAR( .. @CHARTSURFACE(, @CHARTTORNADO() take their
// values from whole attributes:
//   chart( ['title', 'x-axis', 'y-axis' [, 'z-axis']] [number] { ['legend'] attr.. } )
// The titles are left out when the first argument is an attribute; a pie or
// radar chart has only the title; a surface and a contour also a z-axis title.
// The number is the bin count of a histogram and the base of a tornado chart.
// Each series is an optional legend text and a fixed number of attributes:
// two for a curve and a scatter chart (x, y), three for a bubble chart
// (x, y, size), a surface and a contour (x, y, z), four for the network
// charts (x1, y1, x2, y2 of the arcs; x, y, from, to for the nodes), one for
// the others. Every attribute becomes one object of the series, an attribute
// over a two-dimensional set of r x c members c objects (one per member of
// the second set, holding the values along the first). Each value gets the
// name of its member (along the first set) as its label.
//
// The function charts (@CHARTPCURVE(, @CHARTPCONTOUR(, @CHARTPSURFACE() run
// a procedure over a grid of one scalar (1000 points) or two (50 x 50):
//   chart( 'title', 'x-axis', 'y-axis', ['z-axis',] PROC, X, xlow, xhigh,
//          [Y, ylow, yhigh,] 'legend', RESULT {, 'legend', RESULT} )
// (a contour or surface has one result; a curve one or more).
//
// @CHART( what [, 'type' [, 'header' [, legend [, axis labels [, bins]]]]])
// asks the host for a chart of the solution through its chart request:
// what is a set, attribute, scalar, row or a text of names ("*" when left
// out); legend and axis labels are a set (its members) or a text.
//
// An argument left empty (two commas) is an omitted argument.
#pragma once

#include <cstdint>

#include "executor/run_frame.h"

namespace tv {

// Statuses of CHART_BUILDER.
namespace chart_status {
inline constexpr std::int32_t SHOWN = 0;
inline constexpr std::int32_t BAD_ARGUMENT = 1;  // an argument of the wrong kind or shape
inline constexpr std::int32_t REFUSED = 2;       // a chart service refused
inline constexpr std::int32_t NO_MEMORY = 3;     // the workspace is exhausted
}  // namespace chart_status

// Run codes of the chart statements (the compile driver's error map gives
// their messages).
namespace chart_run {
inline constexpr std::int32_t REFUSED = 108;       // (329) error executing the chart
inline constexpr std::int32_t BAD_TYPE = 109;      // (330) the host knows no such chart type
inline constexpr std::int32_t BAD_ARGUMENT = 110;  // (331)
inline constexpr std::int32_t NO_MEMORY = 22;      // (0)
}  // namespace chart_run

// The grid of the function charts.
inline constexpr std::int32_t CURVE_POINTS = 1000;
inline constexpr std::int32_t GRID_SIDE = 50;

// A data chart of the `count` arguments from `args` (opcode CHARTBAR ..
// CHARTSURFACE, CHARTTORNADO): a chart_status.
std::int32_t CHART_BUILDER(Machine& m, ModelAccess& model, std::int32_t opcode, const Slot* args, int count);

// A function chart (CHARTPCURVE, CHARTPCONTOU, CHARTPSURFAC): 0, a chart_run
// code, or the status of the procedure run that failed.
std::int32_t FUNCTION_CHART_BUILDER(RunFrame& f, std::int32_t opcode, const Slot* args, int count);

// Runs any chart opcode over the `count` arguments on top of the stack and
// drops them: 0 or a run code.
std::int32_t chart_statement(RunFrame& f, std::int32_t opcode, std::int32_t count);

}  // namespace tv
