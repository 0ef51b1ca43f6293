/*
 * Moves model objects or evaluated write-list items into the ranges of a workbook. An object entry
 * is decoded word by word into export pairs, a workbook name and range names, which go to EXPORTX
 * in one call. A write list opens the workbook itself and puts its items range by range through
 * the handle in env.data.spreadsheet_handle. Message texts and numbers are placed in env before
 * output_failure is called. The first range that fails ends the list, with the ranges before it
 * already put and no summary made.
 */
#include "data/spreadsheet_targets.h"

#include <algorithm>

#include "data/output_entry.h"
#include "kernel/internal_stop.h"
#include "kernel/messages.h"
#include "spreadsheet/sheet_args.h"
#include "spreadsheet/sheet_export.h"
#include "spreadsheet/workbook_link.h"

namespace tv {
namespace {

constexpr std::size_t WORKBOOK_FIELD = 256;

}  // namespace

std::int32_t run_spreadsheet_objects(std::int32_t* ws, TVKTYPE& env, const std::int32_t* entry, std::int32_t length) {
  const std::int32_t target = entry[0], n = entry[1];
  if (n < 0) internal_stop("BAD OUT OP");
  // The pair keeps the entry's own kind even where the name was looked up as CLASS_SCALAR.
  std::vector<sheet::ExportPair> pairs;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t kind = entry[2 + n + i];
    // Kinds of 13 and above take the scalar name table.
    pairs.push_back({sheet::item_name(ws, env, kind >= 13 ? sheet::CLASS_SCALAR : kind, entry[2 + i]), kind});
  }
  // With n = 2 the objects are words 2 and 3 and the kinds words 4 and 5, so the texts begin at
  // word 6.
  std::int32_t p = 2 + 2 * n;
  const std::string workbook = output_entry_text(entry, length, p);
  if (target == 4) output_entry_text(entry, length, p);  // read past, not used
  // Each read moves p past its text; a zero word or the end of the entry closes the list.
  std::vector<std::string> ranges;
  while (p < length && entry[p] != 0) ranges.push_back(output_entry_text(entry, length, p));
  const std::int32_t status = sheet::EXPORTX(ws, env, workbook, 0, pairs, ranges, true);
  return status == 0 ? 0 : OUTPUT_EXPORT_FAILED;
}

std::int32_t run_spreadsheet_write_list(std::int32_t* ws, TVKTYPE& env, const std::string& workbook,
                                        const std::vector<std::string>& ranges, const std::vector<std::int32_t>& kinds,
                                        const std::vector<std::int64_t>& cells, std::int32_t per_row) {
  const auto count = static_cast<std::int32_t>(kinds.size());
  if (count < 1) return 0;
  // A name that does not fit the workbook field is refused, never cut.
  env.text.msg_text1.set(workbook);
  // A name of 255 characters passes, one of 256 is refused.
  if (workbook.size() >= WORKBOOK_FIELD) return output_failure(ws, env, Msg::FileOpenFailed, OUTPUT_OPEN_FAILED);
  const sheet::OpenStatus open = sheet::open_workbook(env, workbook);
  if (open == sheet::OpenStatus::LinkFailed) return output_failure(ws, env, Msg::ExcelLinkFailed, OUTPUT_LINK_FAILED);
  if (open != sheet::OpenStatus::Open) return output_failure(ws, env, Msg::FileOpenFailed, OUTPUT_OPEN_FAILED);
  XlxHandle* h = &env.data.spreadsheet_handle;
  // With no range given the loop still runs once, with an empty range name.
  const auto r = static_cast<std::int32_t>(std::max<std::size_t>(ranges.size(), 1));
  // Every range gets the same number of items: 6 items over 3 ranges give m = 2.
  const std::int32_t m = count / r;
  const std::int32_t columns = r == 1 ? std::max(per_row, 1) : 1;
  std::vector<std::string> kept;
  std::int32_t found = 0, partly = 0, transferred = 0;
  for (std::int32_t j = 0; j < r; ++j) {
    std::string range = j < static_cast<std::int32_t>(ranges.size()) ? ranges[static_cast<std::size_t>(j)]
                                                                     : std::string();
    // Set before a single cell is replaced by its built block, so messages show the name the
    // caller gave.
    env.text.msg_text2.set(range);
    std::int32_t range_cells = 0;
    if (XLXGETCELLCOUNT(h, range.c_str(), &range_cells) != 0 || range_cells == 0)
      return output_failure(ws, env, Msg::RangeNameNotFound, OUTPUT_NO_RANGE);
    if (range_cells == 1) {
      // One cell: the anchor of a block of the items' rows and columns.
      char sheet_name[XLX_TEXT_CAPACITY] = {}, built[XLX_TEXT_CAPACITY] = {};
      std::int32_t row = 0, column = 0, rows = 0, cols = 0;
      const std::int32_t info = XLXGETRANGEINFO(h, range.c_str(), sheet_name, &row, &column, &rows, &cols);
      if (info == XLX_NO_RANGE) return output_failure(ws, env, Msg::RangeNameNotFound, OUTPUT_NO_RANGE);
      if (info != 0) return output_failure(ws, env, Msg::ExcelLinkFailed, OUTPUT_LINK_FAILED);
      // Only the sheet and the anchor cell are kept from the range's information. For one range, 6
      // items at 3 a line build 2 rows of 3 columns; with several ranges the block is one column
      // wide.
      rows = std::max(count / std::max(per_row, 1), 1);
      if ((XLXBUILDRANGE(h, sheet_name, &row, &column, &rows, &columns, built) & 1) == 0)
        return output_failure(ws, env, Msg::DynamicRangeOverflow, OUTPUT_BUILD_FAILED);
      range = built;
    }
    // With several ranges, range j takes the items j, j + r, j + 2r, ...
    std::vector<std::int32_t> k;
    std::vector<std::int64_t> c;
    // For 7 items and 2 ranges m is 3: range 0 takes items 0, 2 and 4, and the size test stops it
    // before item 6, so k and c never hold more than the m announced to XLXPUTMIXED.
    for (std::int32_t i = j; i < count && static_cast<std::int32_t>(k.size()) < m; i += r) {
      k.push_back(kinds[static_cast<std::size_t>(i)]);
      c.push_back(cells[static_cast<std::size_t>(i)]);
    }
    std::int32_t written = 0, second = 0;
    const std::int32_t put = XLXPUTMIXED(h, range.c_str(), &m, k.data(), c.data(), &written, &second);
    if (put == XLX_NO_RANGE) return output_failure(ws, env, Msg::SpreadsheetRangeNotFound, OUTPUT_PUT_NO_RANGE);
    if (put == XLX_SEVERAL_AREAS) return output_failure(ws, env, Msg::SpreadsheetRangeDiscontinuous, OUTPUT_PUT_AREAS);
    if (put == XLX_NO_WORKBOOK) return output_failure(ws, env, Msg::WorkbookCannotInitialize, OUTPUT_PUT_NO_WORKBOOK);
    if (put != 0) return output_failure(ws, env, Msg::FileOpenFailed, OUTPUT_OPEN_FAILED);
    if (written < m) {
      env.run_error.msg_int[1] = written;
      env.run_error.msg_int[2] = m;
      return output_failure(ws, env, Msg::RangeTooSmall, OUTPUT_TOO_SMALL);
    }
    ++found;
    if (written != m) ++partly;
    transferred += second;
    // For a single cell this is the built block, so the summary names the area really used.
    kept.push_back(range);
  }
  sheet::export_summary(env, workbook, kept, found, partly, transferred);
  return 0;
}

}  // namespace tv
