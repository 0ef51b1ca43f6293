/*
 * Opens a spreadsheet package, reads and changes single cells, and saves the result over the
 * original file. Loading parses the workbook part, its relationships, the shared strings and the
 * defined names; a sheet is parsed and indexed only when one of its cells is first needed. A write
 * changes the parsed tree and records the position, and saving splices just those cells into the
 * original text of the part, so the tree and that text must number rows and cells alike. A lock
 * file beside the workbook, together with a stamp of the file taken at opening, keeps two writers
 * apart. Failures come back as false, an empty optional or a status.
 */
#include "workbook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>

#include "tarvxl.h"
#include "xml_spans.h"

namespace xlx {

namespace fs = std::filesystem;

struct Workbook::Sheet {
  std::string name;
  std::string part;
  // The nodes below are handles into this document. Holding it by pointer keeps them valid when
  // the Sheet itself is moved, as happens while the vector of sheets grows.
  std::unique_ptr<pugi::xml_document> doc;
  pugi::xml_node data;  // <sheetData>
  struct Row {
    pugi::xml_node node;
    // Keyed by column number. The ordered maps let cell_node find the neighbour before which a new
    // row or cell must go.
    std::map<std::int32_t, pugi::xml_node> cells;
  };
  std::map<std::int32_t, Row> rows;
  // Tells save which cells to splice; every position in it also has an entry in rows, since write
  // creates the cell first.
  std::set<std::pair<std::int32_t, std::int32_t>> written;  // (row, column) since the last save
  bool loaded = false;
  bool dirty = false;
};

namespace {

// Text that is only white space is kept, which a plain parse would drop; a cell holding just
// blanks would otherwise read as empty.
constexpr unsigned PARSE = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

bool parse(const std::string& text, pugi::xml_document& doc) {
  return static_cast<bool>(doc.load_buffer(text.data(), text.size(), PARSE, pugi::encoding_utf8));
}

// One element of the document as text, to take the place of what it was.
std::string serialize(const pugi::xml_node& node) {
  std::ostringstream out;
  // Raw format adds no line breaks or indentation, so the element can be put into the part's text
  // without extra white space.
  node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// The first child element of span p with that local name; -1 when none.
std::int32_t child_span(const std::vector<XmlSpan>& spans, std::int32_t p, std::string_view name) {
  // The spans are searched from p + 1 on, because an element's children start after it. The parent
  // test leaves out deeper descendants.
  for (std::size_t k = static_cast<std::size_t>(p) + 1; k < spans.size(); ++k)
    if (spans[k].parent == p && xml_local(spans[k].name) == name) return static_cast<std::int32_t>(k);
  return -1;
}

// Gives the attribute's text as it stands in the part, as a view into it; a missing attribute and
// an empty one look the same.
std::string_view attribute_text(std::string_view text, const XmlSpan& e, std::string_view name) {
  const std::optional<XmlAttribute> a = xml_attribute(text, e, name);
  return a ? text.substr(a->value_begin, a->value_end - a->value_begin) : std::string_view();
}

// The local part of an element's name ("x:row" -> "row").
std::string_view local(const pugi::xml_node& n) {
  std::string_view s = n.name();
  const std::size_t colon = s.find(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_element && local(c) == name) return c;
  return {};
}

// The prefix of an element ("x:" for "x:row", "" for "row") so that new
// children share it.
std::string prefix_of(const pugi::xml_node& n) {
  std::string_view s = n.name();
  const std::size_t colon = s.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(s.substr(0, colon + 1));
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A relationship target resolved against the folder of its source part.
std::string resolve_target(const std::string& folder, std::string target) {
  // A leading '/' counts from the package root, and part names are stored without it:
  // "/xl/workbook.xml" becomes "xl/workbook.xml".
  if (!target.empty() && target.front() == '/') return target.substr(1);
  std::vector<std::string> parts;
  std::string whole = folder + target;
  std::size_t p = 0;
  while (p <= whole.size()) {
    // The minimum makes the end of the text close the last segment; p then passes whole.size() and
    // the loop ends.
    const std::size_t slash = std::min(whole.find('/', p), whole.size());
    std::string seg = whole.substr(p, slash - p);
    // Each ".." drops the folder before it: "xl/" with "../custom/a.xml" gives "custom/a.xml". At
    // the root there is nothing to drop and it is ignored.
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    p = slash + 1;
  }
  std::string out;
  for (const std::string& s : parts) out += (out.empty() ? "" : "/") + s;
  return out;
}

std::string folder_of(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels"; a part without a
// folder gets "_rels/" at the root.
std::string rels_of(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + file + ".rels";
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of each run
// of a rich text; phonetic runs left out.
std::string string_item_text(const pugi::xml_node& item) {
  std::string s;
  for (pugi::xml_node c : item.children()) {
    if (c.type() != pugi::node_element) continue;
    if (local(c) == "t") s += c.text().get();
    else if (local(c) == "r")
      for (pugi::xml_node t : c.children())
        if (t.type() == pugi::node_element && local(t) == "t") s += t.text().get();
  }
  // The escapes are undone once, after the runs have been joined.
  return from_cell_text(s);
}

// A row or cell position from its r attribute; 0 when it has none.
std::int32_t row_number(const pugi::xml_node& row) {
  // A missing attribute gives an empty text, which strtol reads as 0.
  const char* r = row.attribute("r").value();
  return static_cast<std::int32_t>(std::strtol(r, nullptr, 10));
}

// The lock files that say a program has a workbook open: ".~lock.NAME#"
// (the one the link takes itself) and "~$NAME".
std::string lock_file(const std::string& path) {
  const fs::path p(path);
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  return (dir / (".~lock." + p.filename().string() + "#")).string();
}

std::string other_lock_file(const std::string& path) {
  const fs::path p(path);
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  return (dir / ("~$" + p.filename().string())).string();
}

// With own_lock set, the link's own kind of lock file is not counted, so a workbook that holds its
// lock can still be saved. The other kind always counts.
bool locked(const std::string& path, bool own_lock = false) {
  std::error_code ec;
  return (!own_lock && fs::exists(lock_file(path), ec)) || fs::exists(other_lock_file(path), ec);
}

// The lock files this process holds, removed at its end too when a link
// was never ended.
struct HeldLocks {
  std::mutex lock;
  std::set<std::string> files;
  // Runs when the static object below is destroyed at normal process exit, for locks whose
  // workbook was never destroyed.
  ~HeldLocks() {
    for (const std::string& f : files) ::unlink(f.c_str());
  }
};
// The set is created at first use and shared by all workbooks of the process, so its mutex must be
// held for each change.
HeldLocks& held_locks() {
  static HeldLocks held;
  return held;
}

bool valid_utf8_at(const std::string& s, std::size_t i, std::size_t& len) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return len = 1, true;
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // The length is checked against the end of the text before the following bytes are read. len is
  // set only on success.
  if (n == 0 || i + n > s.size()) return false;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
  const auto c1 = static_cast<unsigned char>(s[i + 1]);
  // These second bytes are refused because they would make an overlong form (after E0 or F0), a
  // surrogate (after ED) or a code point above 10FFFF (after F4).
  if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))
    return false;
  len = n;
  return true;
}

void put_escape(std::string& out, unsigned code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "_x%04X_", code);
  out += buf;
}

bool is_escape_at(const std::string& s, std::size_t i) {
  // An escape is exactly seven characters with a lower-case 'x', such as "_x000A_"; the length
  // test comes first, so the later positions exist.
  if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
  for (std::size_t k = 2; k < 6; ++k)
    if (std::isxdigit(static_cast<unsigned char>(s[i + k])) == 0) return false;
  return true;
}

}  // namespace

std::string to_cell_text(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t len = 0;
    // XML 1.0 cannot hold these control characters even as references, so byte 1 is stored as
    // "_x0001_". Tab, line feed and carriage return are allowed and stay.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      put_escape(out, c);
      ++i;
    } else if (c == '_' && is_escape_at(bytes, i)) {
      // Only the underscore is escaped: "_x0041_" becomes "_x005F_x0041_". Reading turns the first
      // seven characters into '_' and copies "x0041_" as it is, which gives the original text
      // back.
      put_escape(out, '_');  // a literal "_xHHHH_" stays literal
      ++i;
    } else if (valid_utf8_at(bytes, i, len)) {
      out.append(bytes, i, len);
      i += len;
    } else {
      // A byte that starts no accepted sequence is taken as a Latin-1 character and written as two
      // UTF-8 bytes: E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  return out;
}

std::string from_cell_text(const std::string& text) {
  // Most texts have no escape; this returns them without the character loop.
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (is_escape_at(text, i)) {
      const unsigned code = static_cast<unsigned>(std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      // The code is written as UTF-8 in one, two or three bytes by its size: "_x0041_" gives 'A',
      // "_x00E9_" gives the bytes C3 A9.
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      // The whole escape is skipped, so its result is not looked at again as the start of another
      // one.
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool parse_number(std::string_view t, double& out) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  // std::from_chars does not accept a leading '+', so it is taken off first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  // The whole text must be used: "12" is a number, "12 kg" is not, because the end pointer stops
  // after the 2. The locale plays no part, so the decimal sign is a point.
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string number_text(double v) {
  // Negative zero also equals 0.0 and would otherwise come out as "-0".
  if (v == 0.0) return "0";
  char buf[64];
  // Without a precision, std::to_chars gives the shortest text that reads back as the same double:
  // 0.1 gives "0.1".
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Device and inode notice a file replaced by another; size and the time of change in nanoseconds
// notice one rewritten in place. nullopt when the file cannot be examined.
std::optional<FileStamp> FileStamp::of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                   static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Only the lock is given up; changes that were not saved are lost, so callers save first.
Workbook::~Workbook() { release_lock(); }

bool Workbook::take_lock() {
  if (lock_held_) return true;
  // A first look that also covers the other kind of lock file, which the exclusive open below
  // would not notice.
  if (locked(path_)) return false;
  const std::string file = lock_file(path_);
  // O_EXCL makes the creation itself the test: if another program made the file after the check
  // above, the open fails instead of sharing the lock.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A workbook written by another since it was read is not written over
  // with what this link holds of it.
  if (FileStamp::of(path_) != stamp_) {
    ::close(fd);
    ::unlink(file.c_str());
    return false;
  }
  // The buffer starts zeroed and one byte is held back, so the host name is terminated even when
  // it is cut.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string text = std::string("TARVO,") + host + "," + std::to_string(getpid()) + ";\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  // A lock file with incomplete contents is removed again, so that a failed attempt does not keep
  // others out.
  if (!written) {
    ::unlink(file.c_str());
    return false;
  }
  // Registered only once the file is complete. lock_held_ is set last, so a failed attempt can be
  // repeated from the start.
  HeldLocks& held = held_locks();
  const std::lock_guard<std::mutex> hold(held.lock);
  held.files.insert(file);
  lock_held_ = true;
  return true;
}

void Workbook::release_lock() {
  // Without this test a workbook that never got the lock would remove the lock file of the program
  // that has it.
  if (!lock_held_) return;
  const std::string file = lock_file(path_);
  ::unlink(file.c_str());
  HeldLocks& held = held_locks();
  const std::lock_guard<std::mutex> hold(held.lock);
  held.files.erase(file);
  lock_held_ = false;
}

// The index is not checked; it must come from find_sheet or from a Resolved with status XLX_OK.
const std::string& Workbook::sheet_name(std::size_t sheet) const { return sheets_[sheet].name; }

OpenResult Workbook::open(const std::string& path, std::unique_ptr<Workbook>& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return OpenResult::Missing;
  if (locked(path)) return OpenResult::Locked;
  // The stamp is taken before the file is read: if another program writes it during the read, the
  // stamp no longer matches and take_lock refuses.
  const std::optional<FileStamp> stamp = FileStamp::of(path);
  std::optional<Package> p = Package::read(path);
  if (!p || !stamp) return OpenResult::Damaged;
  auto w = std::make_unique<Workbook>();
  w->path_ = path;
  w->stamp_ = *stamp;
  w->package_ = std::move(*p);
  if (!w->load()) return OpenResult::Damaged;
  // out is set only when everything has loaded, so a caller's pointer is untouched after a
  // failure.
  out = std::move(w);
  return OpenResult::Open;
}

bool Workbook::load() {
  if (!package_.has("[Content_Types].xml") || !package_.has("_rels/.rels")) return false;
  if (!parse(package_.part("[Content_Types].xml"), content_types_)) return false;
  pugi::xml_document root;
  if (!parse(package_.part("_rels/.rels"), root)) return false;
  for (pugi::xml_node r : root.document_element().children())
    if (ends_with(r.attribute("Type").value(), "/officeDocument"))
      workbook_part_ = resolve_target("", r.attribute("Target").value());
  if (workbook_part_.empty() || !package_.has(workbook_part_)) return false;
  if (!parse(package_.part(workbook_part_), workbook_)) return false;
  workbook_rels_part_ = rels_of(workbook_part_);
  if (!package_.has(workbook_rels_part_) || !parse(package_.part(workbook_rels_part_), rels_)) return false;
  const std::string folder = folder_of(workbook_part_);
  std::map<std::string, std::string> targets;
  for (pugi::xml_node r : rels_.document_element().children()) {
    if (r.type() != pugi::node_element) continue;
    const std::string target = resolve_target(folder, r.attribute("Target").value());
    // Keyed by relationship id, the value by which the sheet elements below refer to their parts.
    targets[r.attribute("Id").value()] = target;
    if (ends_with(r.attribute("Type").value(), "/sharedStrings") && package_.has(target)) {
      pugi::xml_document sst;
      if (!parse(package_.part(target), sst)) return false;
      // One entry is added for each <si>, even an empty one, because cells refer to these texts by
      // position.
      for (pugi::xml_node si : sst.document_element().children())
        if (si.type() == pugi::node_element && local(si) == "si") shared_strings_.push_back(string_item_text(si));
    }
  }
  const pugi::xml_node wb = workbook_.document_element();
  for (pugi::xml_node s : child(wb, "sheets").children()) {
    if (s.type() != pugi::node_element) continue;
    Sheet sheet;
    sheet.name = s.attribute("name").value();
    for (pugi::xml_attribute a : s.attributes()) {
      std::string_view an = a.name();
      // The prefix of the id attribute is free, so only its ":id" end is tested. A sheet whose id
      // has no relationship keeps an empty part; it can be named, but load_sheet fails for it.
      if (ends_with(an, ":id") && targets.count(a.value())) sheet.part = targets[a.value()];
    }
    sheets_.push_back(std::move(sheet));
  }
  if (sheets_.empty()) return false;
  for (pugi::xml_node d : child(wb, "definedNames").children()) {
    if (d.type() != pugi::node_element) continue;
    DefinedName n;
    n.name = d.attribute("name").value();
    // -1 marks a name of the whole workbook; otherwise the value is the 0-based position of the
    // sheet that owns the name.
    n.local_sheet = d.attribute("localSheetId") ? d.attribute("localSheetId").as_int(-1) : -1;
    n.text = d.text().get();
    names_.push_back(std::move(n));
  }
  return true;
}

// Sheet names match regardless of letter case, and the result is an index into sheets_.
std::optional<std::size_t> Workbook::find_sheet(const std::string& name) const {
  const std::string u = upper(name);
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (upper(sheets_[i].name) == u) return i;
  return std::nullopt;
}

Resolved Workbook::resolve(const std::string& range) {
  Resolved r;
  // A defined name: SHEET!NAME is the sheet's own; NAME alone is the global
  // name, else the one sheet-scoped name of that spelling.
  std::string wanted = range;
  std::int32_t scope = -2;  // -2: any
  const std::size_t bang = range.rfind('!');
  // A colon means an area such as "Data!A1:B2", not a name, so the text is left whole for
  // parse_reference. "Data!A1" does pass here, but finds no name "A1" in the usual case and is
  // then parsed from range as well.
  if (bang != std::string::npos && range.find(':') == std::string::npos) {
    std::string sheet = range.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') sheet = sheet.substr(1, sheet.size() - 2);
    if (std::optional<std::size_t> s = find_sheet(sheet)) {
      scope = static_cast<std::int32_t>(*s);
      wanted = range.substr(bang + 1);
    }
  }
  const std::string u = upper(wanted);
  const DefinedName* global = nullptr;
  const DefinedName* local_one = nullptr;
  int locals = 0;
  for (const DefinedName& n : names_) {
    if (upper(n.name) != u) continue;
    // Global names count only when no sheet was given. With a known sheet in front, only that
    // sheet's own names can match.
    if (scope == -2 && n.local_sheet < 0) global = &n;
    if (n.local_sheet >= 0 && (scope == -2 || scope == n.local_sheet)) {
      local_one = &n;
      ++locals;
    }
  }
  // With a global NAME and one on a sheet, NAME alone gives the global one. Without the global
  // name, a single sheet's name is used, while two sheets with the same name are ambiguous.
  const DefinedName* chosen = global != nullptr ? global : locals == 1 ? local_one : nullptr;
  if (locals > 1 && global == nullptr) {
    r.status = XLX_FAILED;  // a name of several sheets and none of the workbook
    return r;
  }
  // Names come before cell references, so a text that could be both is taken as the name. Without
  // a name the original text is parsed, including its sheet.
  std::optional<std::vector<SheetArea>> areas = parse_reference(chosen != nullptr ? chosen->text : range);
  if (!areas) {
    // No such name; or a name whose formula is no plain reference.
    r.status = chosen != nullptr ? XLX_FAILED : XLX_NO_RANGE;
    return r;
  }
  // Callers work on one rectangle, so a union such as "A1:A3,C1:C3" gets a status of its own.
  if (areas->size() != 1) {
    r.status = XLX_SEVERAL_AREAS;
    return r;
  }
  const SheetArea& a = areas->front();
  if (a.sheet.empty()) {
    // The formula of a sheet's own name may leave out the sheet and then means the owner. A global
    // name without a sheet has no owner to turn to and is refused.
    if (chosen != nullptr && chosen->local_sheet >= 0) r.sheet = static_cast<std::size_t>(chosen->local_sheet);
    else if (chosen != nullptr) return r.status = XLX_FAILED, r;
    else r.sheet = 0;  // a reference without a sheet: the first sheet
  } else {
    std::optional<std::size_t> s = find_sheet(a.sheet);
    if (!s) return r.status = XLX_NO_RANGE, r;
    r.sheet = *s;
  }
  // localSheetId comes from the file and may lie past the last sheet; this test protects the later
  // indexing.
  if (r.sheet >= sheets_.size()) return r.status = XLX_FAILED, r;
  r.area = a.area;
  return r;
}

bool Workbook::load_sheet(Sheet& s) {
  // The tree is built once and then kept, because it holds the writes that have not been saved.
  if (s.loaded) return true;
  if (s.part.empty() || !package_.has(s.part)) return false;
  auto doc = std::make_unique<pugi::xml_document>();
  if (!parse(package_.part(s.part), *doc)) return false;
  pugi::xml_node ws = doc->document_element();
  pugi::xml_node data = child(ws, "sheetData");
  if (!data) return false;
  // Rows and cells without a position follow the one before them.
  std::int32_t next_row = 1;
  for (pugi::xml_node row : data.children()) {
    if (row.type() != pugi::node_element || local(row) != "row") continue;
    std::int32_t r = row_number(row);
    if (r < 1) {
      r = next_row;
      // The derived position is written into the tree, so the row carries its number when it is
      // serialized. After a row 5, one without a number becomes row 6.
      row.append_attribute("r") = r;
    }
    if (r > MAX_ROWS) return false;
    next_row = r + 1;
    Sheet::Row& idx = s.rows[r];
    idx.node = row;
    std::int32_t next_col = 1;
    for (pugi::xml_node c : row.children()) {
      if (c.type() != pugi::node_element || local(c) != "c") continue;
      std::int32_t col = 0;
      // Only the column is taken from the cell's reference; the row is the one of the enclosing
      // element.
      if (std::optional<Area> a = parse_cell(c.attribute("r").value())) col = a->column;
      if (col < 1) {
        col = next_col;
        if (!c.attribute("r")) c.append_attribute("r") = cell_name(r, col).c_str();
        else c.attribute("r") = cell_name(r, col).c_str();
      }
      next_col = col + 1;
      idx.cells[col] = c;
    }
  }
  // Moving the pointer leaves the document where it is, so the nodes stored in rows stay valid.
  s.doc = std::move(doc);
  s.data = data;
  s.loaded = true;
  return true;
}

// Returns the node of one cell. With create false a missing cell gives an empty node and the tree
// is unchanged; with create true the row and the cell are made as needed.
pugi::xml_node Workbook::cell_node(Sheet& s, std::int32_t row, std::int32_t column, bool create) {
  auto it = s.rows.find(row);
  if (it == s.rows.end()) {
    if (!create) return {};
    // A new row, in row order.
    auto after = s.rows.upper_bound(row);
    const std::string p = prefix_of(s.data);
    pugi::xml_node node = after == s.rows.end() ? s.data.append_child((p + "row").c_str())
                                                : s.data.insert_child_before((p + "row").c_str(), after->second.node);
    node.append_attribute("r") = row;
    // The new row must be in the index too, or the next write to it would add a second <row> with
    // the same number.
    it = s.rows.emplace(row, Sheet::Row{node, {}}).first;
  }
  Sheet::Row& r = it->second;
  auto c = r.cells.find(column);
  if (c != r.cells.end()) return c->second;
  if (!create) return {};
  // Cells must stand in column order within a row: with A and D present, a new C goes before D and
  // a new E at the end.
  auto after = r.cells.upper_bound(column);
  const std::string p = prefix_of(r.node);
  pugi::xml_node node = after == r.cells.end() ? r.node.append_child((p + "c").c_str())
                                               : r.node.insert_child_before((p + "c").c_str(), after->second);
  node.append_attribute("r") = cell_name(row, column).c_str();
  // The row's span is a hint that a new cell may leave behind.
  r.node.remove_attribute("spans");
  r.cells.emplace(column, node);
  return node;
}

bool Workbook::read(std::size_t sheet, std::int32_t row, std::int32_t column, CellValue& out) {
  Sheet& s = sheets_[sheet];
  if (!load_sheet(s)) return false;
  out = CellValue{};
  pugi::xml_node c = cell_node(s, row, column, false);
  // A cell that is not in the file is no failure: it reads as the default CellValue. False is kept
  // for a sheet or cell that cannot be read.
  if (!c) return true;
  // The t attribute tells how to take <v>: "s" is an index into the shared strings, "str" a
  // formula's text, "b" a Boolean and "e" an error. A cell without it is read as a number.
  const std::string t = c.attribute("t").value();
  const pugi::xml_node v = child(c, "v");
  const std::string text = v.text().get();
  using K = CellValue::Kind;
  if (t == "s") {
    const long k = std::strtol(text.c_str(), nullptr, 10);
    // The index comes from the file, so it is checked before use: with 3 shared strings only 0 to
    // 2 are accepted.
    if (k < 0 || static_cast<std::size_t>(k) >= shared_strings_.size()) return false;
    out.kind = K::Text;
    out.text = shared_strings_[static_cast<std::size_t>(k)];
  } else if (t == "inlineStr") {
    out.kind = K::Text;
    out.text = string_item_text(child(c, "is"));
  } else if (t == "str") {
    out.kind = K::Text;
    out.text = from_cell_text(text);
  } else if (t == "b") {
    out.kind = K::Boolean;
    out.number = text == "1" ? 1.0 : 0.0;
  } else if (t == "e") {
    out.kind = K::Error;
    out.text = text;
  } else if (!v) {
    out.kind = K::Empty;
  } else {
    // A value that does not parse as a number is handed on as text rather than failing the read.
    if (!parse_number(text, out.number)) {
      out.kind = K::Text;
      out.text = text;
    } else {
      out.kind = K::Number;
    }
  }
  return true;
}

bool Workbook::writable(std::size_t sheet, const Area& a) {
  Sheet& s = sheets_[sheet];
  if (!load_sheet(s)) return false;
  // The search starts at the first stored row in the area and ends before a.row + a.rows, so a
  // whole column costs only as many steps as there are stored rows.
  for (auto it = s.rows.lower_bound(a.row); it != s.rows.end() && it->first < a.row + a.rows; ++it)
    for (auto c = it->second.cells.lower_bound(a.column);
         c != it->second.cells.end() && c->first < a.column + a.columns; ++c) {
      const pugi::xml_node f = child(c->second, "f");
      if (!f) continue;
      const std::string type = f.attribute("t").value();
      std::optional<Area> ref = parse_area(f.attribute("ref").value());
      // The cell with the ref attribute holds the formula for all cells of that ref, so
      // overwriting it would leave the others without one. A ref of a single cell has no others
      // and may be replaced.
      if ((type == "shared" || type == "array") && ref && ref->cells() > 1) return false;
    }
  return true;
}

bool Workbook::write(std::size_t sheet, std::int32_t row, std::int32_t column, const CellValue& v) {
  Sheet& s = sheets_[sheet];
  if (!load_sheet(s)) return false;
  pugi::xml_node c = cell_node(s, row, column, true);
  // This must be read before the children are removed, as the <f> element goes with them. save
  // uses the flag to drop the calculation chain.
  if (child(c, "f")) formula_overwritten_ = true;
  // The cell keeps its style (s) and position; its content is replaced.
  for (pugi::xml_node k = c.first_child(); k;) {
    // The next sibling is fetched before the removal, which ends the life of k.
    pugi::xml_node next = k.next_sibling();
    c.remove_child(k);
    k = next;
  }
  // t described the old content; left in place, it would make a new number read as, say, a shared
  // string index. cm and vm point to metadata of the old value and go too.
  c.remove_attribute("t");
  c.remove_attribute("cm");
  c.remove_attribute("vm");
  const std::string p = prefix_of(c);
  using K = CellValue::Kind;
  if (v.kind == K::Text) {
    // The text is stored in the cell itself, so the shared strings part need not change.
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t = c.append_child((p + "is").c_str()).append_child((p + "t").c_str());
    // Without this attribute a reader may drop leading and trailing blanks of the text.
    t.append_attribute("xml:space") = "preserve";
    t.text() = to_cell_text(v.text).c_str();
  } else if (v.kind == K::Number && std::isfinite(v.number)) {
    c.append_child((p + "v").c_str()).text() = number_text(v.number).c_str();
  } else if (v.kind == K::Number || v.kind == K::Error) {
    // A number that no cell can hold (not a number, infinite) is the error #NUM!.
    c.append_attribute("t") = "e";
    c.append_child((p + "v").c_str()).text() = "#NUM!";
  }
  // Both the sheet and the workbook are marked: save returns at once when dirty_ is unset and
  // passes over sheets that are not dirty.
  s.written.insert({row, column});
  s.dirty = true;
  dirty_ = true;
  return true;
}

// The sheet's part as it was, with the cells written since changed in it
// and nothing else: a written cell takes the place of the one it was; a new
// cell goes into its row before the first cell after it (the row's span
// hint dropped); a new row goes before the first row after it.
std::optional<std::string> Workbook::spliced_sheet(const Sheet& s) const {
  const std::string& text = package_.part(s.part);
  const std::optional<std::vector<XmlSpan>> spans = xml_spans(text);
  if (!spans || spans->empty()) return std::nullopt;
  const std::vector<XmlSpan>& e = *spans;
  std::int32_t root = 0;
  while (root < static_cast<std::int32_t>(e.size()) && e[static_cast<std::size_t>(root)].parent != -1) ++root;
  const std::int32_t data = child_span(e, root, "sheetData");
  if (data < 0) return std::nullopt;
  const XmlSpan& d = e[static_cast<std::size_t>(data)];
  std::vector<XmlEdit> edits;
  // A self-closing <sheetData/> has no inside to insert into, so the whole element is replaced.
  if (d.empty) {
    // No row was there: the sheet's rows as they are now.
    edits.push_back({d.begin, d.end, serialize(s.data)});
    return apply_edits(text, std::move(edits));
  }
  // The rows and cells that were there, numbered as the reader numbers them.
  struct OldRow {
    std::int32_t span = 0;
    std::map<std::int32_t, std::int32_t> cells;  // column -> span
  };
  std::map<std::int32_t, OldRow> rows;
  std::int32_t next_row = 1;
  for (std::size_t k = static_cast<std::size_t>(data) + 1; k < e.size() && e[k].begin < d.end; ++k) {
    if (e[k].parent != data || xml_local(e[k].name) != "row") continue;
    std::int32_t r = static_cast<std::int32_t>(
        std::strtol(std::string(attribute_text(text, e[k], "r")).c_str(), nullptr, 10));
    // The same rule as in load_sheet: a row or cell without a position follows the one before. If
    // the two differed, a written cell would replace the wrong one.
    if (r < 1) r = next_row;
    next_row = r + 1;
    OldRow& row = rows[r];
    row.span = static_cast<std::int32_t>(k);
    std::int32_t next_col = 1;
    for (std::size_t c = k + 1; c < e.size() && e[c].begin < e[k].end; ++c) {
      if (e[c].parent != static_cast<std::int32_t>(k) || xml_local(e[c].name) != "c") continue;
      std::int32_t col = 0;
      if (std::optional<Area> a = parse_cell(attribute_text(text, e[c], "r"))) col = a->column;
      if (col < 1) col = next_col;
      next_col = col + 1;
      row.cells[col] = static_cast<std::int32_t>(c);
    }
  }
  std::map<std::int32_t, std::vector<std::int32_t>> by_row;
  // The set is ordered by row and then column, so the columns of each row arrive in ascending
  // order.
  for (const auto& [r, c] : s.written) by_row[r].push_back(c);
  for (const auto& [r, columns] : by_row) {
    const Sheet::Row& now = s.rows.at(r);
    auto old = rows.find(r);
    if (old == rows.end()) {
      // A new row, in row order.
      auto after = rows.upper_bound(r);
      // With old rows 2 and 9, a new row 5 is inserted where row 9 begins; a new row 12 goes
      // before the closing tag of sheetData. An equal begin and end make the edit a pure
      // insertion.
      const std::size_t at = after == rows.end() ? d.close_begin : e[static_cast<std::size_t>(after->second.span)].begin;
      edits.push_back({at, at, serialize(now.node)});
      continue;
    }
    const XmlSpan& row = e[static_cast<std::size_t>(old->second.span)];
    // A self-closing row has no room for cells either and is replaced by the row as it is now.
    if (row.empty) {
      edits.push_back({row.begin, row.end, serialize(now.node)});
      continue;
    }
    bool added = false;
    for (std::int32_t col : columns) {
      const std::string cell = serialize(now.cells.at(col));
      auto was = old->second.cells.find(col);
      // A cell that was there is replaced from its begin to its end; the new text comes from the
      // tree node, which still carries the old style.
      if (was != old->second.cells.end()) {
        const XmlSpan& c = e[static_cast<std::size_t>(was->second)];
        edits.push_back({c.begin, c.end, cell});
        continue;
      }
      auto after = old->second.cells.upper_bound(col);
      const std::size_t at = after == old->second.cells.end() ? row.close_begin
                                                              : e[static_cast<std::size_t>(after->second)].begin;
      edits.push_back({at, at, cell});
      added = true;
    }
    // Replacing cells leaves the row's extent alone, so the hint is dropped only when a cell was
    // added, as cell_node does in the tree.
    if (added)
      if (std::optional<XmlAttribute> spans_hint = xml_attribute(text, row, "spans"))
        edits.push_back({spans_hint->whole_begin, spans_hint->whole_end, {}});
  }
  return apply_edits(text, std::move(edits));
}

// The workbook part asks for recalculation on load: its calcPr gets
// fullCalcOnLoad="1" (a calcPr is made after the defined names, or the
// sheets, when there is none); the rest of the part stays as it was.
bool Workbook::ask_recalculation(Package& out) const {
  // A reference into out, so the edited text must be complete before put replaces the part; spans
  // and views into it are not used after that.
  const std::string& text = out.part(workbook_part_);
  const std::optional<std::vector<XmlSpan>> spans = xml_spans(text);
  if (!spans || spans->empty()) return false;
  const std::vector<XmlSpan>& e = *spans;
  std::int32_t root = 0;
  while (root < static_cast<std::int32_t>(e.size()) && e[static_cast<std::size_t>(root)].parent != -1) ++root;
  std::vector<XmlEdit> edits;
  const std::int32_t calc = child_span(e, root, "calcPr");
  if (calc >= 0) {
    const XmlSpan& c = e[static_cast<std::size_t>(calc)];
    if (std::optional<XmlAttribute> a = xml_attribute(text, c, "fullCalcOnLoad")) {
      const std::string_view v = std::string_view(text).substr(a->value_begin, a->value_end - a->value_begin);
      // Already asked for: the part stays byte for byte.
      if (v == "1" || v == "true") return true;
      edits.push_back({a->value_begin, a->value_end, "1"});
    } else {
      // The position just after the element's name: for "<calcPr" that is begin + 1 + 6, where an
      // attribute can be inserted whether or not others follow.
      const std::size_t at = c.begin + 1 + c.name.size();
      edits.push_back({at, at, " fullCalcOnLoad=\"1\""});
    }
  } else {
    std::int32_t after = child_span(e, root, "definedNames");
    if (after < 0) after = child_span(e, root, "sheets");
    if (after < 0) return false;
    const XmlSpan& r = e[static_cast<std::size_t>(root)];
    const std::string_view name = r.name;
    // The new element takes the root's prefix, so that it is in the same namespace: "x:workbook"
    // gives "x:", "workbook" gives an empty text.
    const std::string prefix(name.substr(0, name.size() - xml_local(name).size()));
    const std::size_t at = e[static_cast<std::size_t>(after)].end;
    edits.push_back({at, at, "<" + prefix + "calcPr fullCalcOnLoad=\"1\"/>"});
  }
  out.put(workbook_part_, apply_edits(text, std::move(edits)));
  return true;
}

// A formula overwritten makes the calculation chain stale: the part goes,
// with its relationship and its content type; nothing else changes.
bool Workbook::drop_calc_chain(Package& out) const {
  const std::string folder = folder_of(workbook_part_);
  const std::string& rels = out.part(workbook_rels_part_);
  const std::optional<std::vector<XmlSpan>> spans = xml_spans(rels);
  if (!spans) return false;
  std::vector<XmlEdit> edits;
  std::vector<std::string> targets;
  for (const XmlSpan& r : *spans) {
    if (r.parent != 0 || xml_local(r.name) != "Relationship" ||
        !ends_with(attribute_text(rels, r, "Type"), "/calcChain"))
      continue;
    // The target is resolved to a part name and copied, because the relationships text it comes
    // from is replaced below.
    targets.push_back(resolve_target(folder, std::string(attribute_text(rels, r, "Target"))));
    edits.push_back({r.begin, r.end, {}});
  }
  // A workbook without a calculation chain needs no change and counts as success.
  if (targets.empty()) return true;
  out.put(workbook_rels_part_, apply_edits(rels, std::move(edits)));
  const std::string& types = out.part("[Content_Types].xml");
  const std::optional<std::vector<XmlSpan>> type_spans = xml_spans(types);
  if (!type_spans) return false;
  edits.clear();
  for (const XmlSpan& o : *type_spans) {
    if (o.parent != 0 || xml_local(o.name) != "Override") continue;
    const std::string_view part = attribute_text(types, o, "PartName");
    // Content types name parts with a leading '/', which the resolved targets do not have:
    // "/xl/calcChain.xml" matches "xl/calcChain.xml".
    for (const std::string& t : targets)
      if (part == "/" + t) edits.push_back({o.begin, o.end, {}});
  }
  out.put("[Content_Types].xml", apply_edits(types, std::move(edits)));
  for (const std::string& t : targets) out.remove(t);
  return true;
}

bool Workbook::save() {
  if (!dirty_) return true;
  if (locked(path_, lock_held_)) return false;
  // Only what was written changes; every other byte of every part stays.
  Package out = package_;
  for (const Sheet& s : sheets_) {
    if (!s.dirty) continue;
    std::optional<std::string> text = spliced_sheet(s);
    // The edits go into the copy out, so this and every later failure leave package_ and the dirty
    // marks as they were, and save can be called again.
    if (!text) return false;
    out.put(s.part, std::move(*text));
  }
  if (!ask_recalculation(out)) return false;
  if (formula_overwritten_ && !drop_calc_chain(out)) return false;
  // A temporary file beside the workbook, renamed over it once complete.
  std::string temp = path_ + ".XXXXXX";
  // The file is made beside the workbook, so the later rename stays within one file system and
  // replaces the workbook in one step. mkstemp puts an unused name in place of the X's; the file
  // is then removed, as Package::write needs a path that does not exist.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
  close(fd);
  ::unlink(temp.c_str());
  bool ok = out.write(temp);
  if (ok) {
    const int f = ::open(temp.c_str(), O_RDONLY);
    if (f >= 0) {
      // The archive was written as a new file, so the workbook's permissions are set on it here.
      if (::stat(path_.c_str(), &st) == 0) fchmod(f, st.st_mode & 07777);
      // The contents are forced to disk before the rename, so that a crash does not leave the
      // workbook's name on an incomplete file.
      ok = fsync(f) == 0;
      close(f);
    }
    ok = ok && std::rename(temp.c_str(), path_.c_str()) == 0;
  }
  // The old workbook is still in place in this case; only the temporary file is removed.
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The saved text becomes the base for the next splice and matches the trees, which already hold
  // the same cells. It may be taken over only after the rename has succeeded.
  package_ = std::move(out);
  // The rename gave the path a different inode, so the old stamp would make the link's own save
  // look like a change by another program.
  if (const std::optional<FileStamp> stamp = FileStamp::of(path_)) stamp_ = *stamp;
  for (Sheet& s : sheets_) {
    s.dirty = false;
    // The positions are now part of the saved text; the parsed trees stay loaded for further reads
    // and writes.
    s.written.clear();
  }
  dirty_ = false;
  formula_overwritten_ = false;
  return true;
}

}  // namespace xlx
