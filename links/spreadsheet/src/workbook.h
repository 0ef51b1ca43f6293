// A workbook held in memory: its package, the parsed workbook part (sheets,
// defined names), the shared strings and the sheets that were read. Cells are
// read and written in place; everything the link does not touch (styles,
// other sheets, charts, unknown parts) is written back as it came.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "package.h"
#include "references.h"

namespace xlx {

enum class OpenResult { Open, Missing, Damaged, Locked };

struct CellValue {
  enum class Kind { Empty, Number, Text, Boolean, Error } kind = Kind::Empty;
  double number = 0.0;
  std::string text;
};

// A range resolved to one area of one sheet.
struct Resolved {
  std::int32_t status = 0;  // XLX_OK, XLX_NO_RANGE, XLX_SEVERAL_AREAS, XLX_FAILED
  std::size_t sheet = 0;
  Area area;
};

// What tells one state of a file from another: a file written anew (or
// replaced) since has another stamp.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, seconds = 0, nanoseconds = 0;
  static std::optional<FileStamp> of(const std::string& path);
  bool operator==(const FileStamp&) const = default;
};

class Workbook {
 public:
  static OpenResult open(const std::string& path, std::unique_ptr<Workbook>& out);
  ~Workbook();

  const std::string& path() const { return path_; }
  bool dirty() const { return dirty_; }

  Resolved resolve(const std::string& range);
  const std::string& sheet_name(std::size_t sheet) const;
  std::optional<std::size_t> find_sheet(const std::string& name) const;

  // false: the sheet's part could not be read.
  bool read(std::size_t sheet, std::int32_t row, std::int32_t column, CellValue& out);
  // Whether each cell of the area may be written: a formula shared with or
  // spread over other cells cannot be overwritten in one of its cells.
  bool writable(std::size_t sheet, const Area& a);
  bool write(std::size_t sheet, std::int32_t row, std::int32_t column, const CellValue& v);

  // Writes the workbook back over its file (a temporary file renamed over
  // it), keeping the file's permissions; false when that failed.
  bool save();
  // The lock file beside the workbook, taken before the first write and
  // held while the workbook is open: another program (or link) that has it
  // open refuses, and is refused. False when someone else holds a lock, or
  // wrote the workbook since this link read it.
  bool take_lock();

 private:
  struct Sheet;
  struct DefinedName {
    std::string name;
    std::int32_t local_sheet = -1;  // -1: global
    std::string text;
  };

  bool load();
  bool load_sheet(Sheet& s);
  pugi::xml_node cell_node(Sheet& s, std::int32_t row, std::int32_t column, bool create);
  std::optional<std::string> spliced_sheet(const Sheet& s) const;
  bool ask_recalculation(Package& out) const;
  bool drop_calc_chain(Package& out) const;

  std::string path_;
  std::string workbook_part_, workbook_rels_part_;
  Package package_;
  pugi::xml_document workbook_, rels_, content_types_;
  std::vector<std::string> shared_strings_;
  std::vector<Sheet> sheets_;
  std::vector<DefinedName> names_;
  void release_lock();

  bool dirty_ = false;
  bool formula_overwritten_ = false;
  bool lock_held_ = false;
  FileStamp stamp_;  // the file as it was read (or last saved)
};

// The text that cell text becomes in a workbook: valid UTF-8 as it is, other
// bytes read as Latin-1; characters XML cannot hold escaped as _xHHHH_.
std::string to_cell_text(const std::string& bytes);
// The reverse of the escapes: _xHHHH_ back to its character.
std::string from_cell_text(const std::string& text);
// A whole text read as a number in the C locale (blanks around it and a
// leading '+' allowed); false when it is none.
bool parse_number(std::string_view text, double& out);
// The shortest text that reads back as exactly this double.
std::string number_text(double v);

}  // namespace xlx
