// The spreadsheet link: named ranges read and written in place, the
// workbook saved whole, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "package.h"
#include "support/temp_files.h"
#include "support/workbook_tools.h"
#include "tarvxl.h"

namespace {

struct Link {
  XlxHandle h = 0;
  Link() { EXPECT_NE(XLXINIT(&h), 0); }
  ~Link() {
    if (h != 0) XLXEXIT(&h);
  }
  bool open(const std::string& f) { return (XLXOPENFILE(&h, f.c_str()) & 1) != 0; }
  std::vector<double> values(const char* range, std::int32_t& status, std::int32_t capacity = 100) {
    std::vector<double> v(static_cast<std::size_t>(std::max(capacity, 1)));
    std::int32_t returned = 0, cells = 0, more = 0;
    status = XLXGETVALUES(&h, range, v.data(), &capacity, &returned, &cells, &more);
    v.resize(static_cast<std::size_t>(returned));
    return v;
  }
  std::vector<std::string> names(const char* range, std::int32_t& status, std::int32_t capacity = 100) {
    const std::int32_t width = 64;
    std::vector<char> cells(static_cast<std::size_t>(capacity) * 64);
    std::int32_t count = 0;
    status = XLXGETSET(&h, range, cells.data(), &capacity, &width, &count);
    std::vector<std::string> out;
    for (std::int32_t k = 0; status == 0 && k < count; ++k) {
      std::string s(cells.data() + k * 64, 64);
      s.erase(s.find_last_not_of(' ') + 1);
      out.push_back(s);
    }
    if (status != 0) out.push_back(std::to_string(count));
    return out;
  }
  std::int32_t put(const char* range, const std::vector<double>& v, std::int32_t& cells) {
    const auto n = static_cast<std::int32_t>(v.size());
    return XLXPUTVALUES(&h, range, v.data(), &n, &cells);
  }
};

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SpreadsheetLink, ReadsNamedRangesOfEveryKind) {
  tvtest::TempDir dir;
  const std::string book = tvtest::make_book(dir.path());
  Link l;
  ASSERT_TRUE(l.open(book));
  char name[XLX_TEXT_CAPACITY];
  XLXGETNAMEOFACTIVEWORKBOOK(&l.h, name);
  EXPECT_EQ(std::string(name), book);
  std::int32_t st = -1;
  // Shared strings and a rich string; names matched without case.
  EXPECT_EQ(l.names("rs", st), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(l.values("RX", st), (std::vector<double>{1.5, 2.5, 3.5}));
  EXPECT_EQ(l.values("ry", st), (std::vector<double>{3, 5, 7}));  // cached formula results
  // A sheet's own name, alone or with its sheet; a number read as a name.
  EXPECT_EQ(l.values("Local", st), (std::vector<double>{1.5}));
  EXPECT_EQ(l.values("Data!LOCAL", st), (std::vector<double>{1.5}));
  EXPECT_EQ(l.names("ONE", st), (std::vector<std::string>{"7"}));
  EXPECT_EQ(l.values("OtherX", st), (std::vector<double>{42}));
  // Refused: no such name, several areas, text where numbers are wanted.
  l.values("NOSUCH", st);
  EXPECT_EQ(st, XLX_NO_RANGE);
  l.values("TWO", st);
  EXPECT_EQ(st, XLX_SEVERAL_AREAS);
  l.values("RS", st);
  EXPECT_EQ(st, XLX_FAILED);
  // Too small for the caller: names tell how many, values how many more.
  EXPECT_EQ(l.names("PAIRS", st, 4), (std::vector<std::string>{"6"}));
  EXPECT_EQ(st, XLX_TOO_SMALL);
  std::int32_t capacity = 2, returned = 0, cells = 0, more = 0;
  double v[2];
  EXPECT_EQ(XLXGETVALUES(&l.h, "RX", v, &capacity, &returned, &cells, &more), 0);
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(cells, 3);
  EXPECT_EQ(more, 1);
  // The block of a range, and a range built from a part of it.
  char sheet[XLX_TEXT_CAPACITY], built[XLX_TEXT_CAPACITY];
  std::int32_t row = 0, col = 0, rows = 0, cols = 0;
  ASSERT_EQ(XLXGETRANGEINFO(&l.h, "BOTH", sheet, &row, &col, &rows, &cols), 0);
  EXPECT_EQ(std::string(sheet), "Data");
  EXPECT_EQ((std::vector<int>{row, col, rows, cols}), (std::vector<int>{2, 1, 3, 2}));
  const std::int32_t second = 2, one = 1;
  ASSERT_EQ(XLXBUILDRANGE(&l.h, sheet, &row, &second, &rows, &one, built) & 1, 1);
  EXPECT_EQ(std::string(built), "'Data'!$B$2:$B$4");
  EXPECT_EQ(l.values(built, st), (std::vector<double>{1.5, 2.5, 3.5}));
  EXPECT_EQ(XLXGETRANGEINFO(&l.h, "NOSUCH", sheet, &row, &col, &rows, &cols), XLX_NO_RANGE);
  XLXGETCELLCOUNT(&l.h, "WIDE", &cells);
  EXPECT_EQ(cells, 10);
}

// A calculation chain in the fixture, as the spreadsheet program that wrote
// a workbook with formulas leaves it.
void add_calc_chain(const std::string& book) {
  std::optional<xlx::Package> p = xlx::Package::read(book);
  ASSERT_TRUE(p);
  p->put("xl/calcChain.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><calcChain "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"C2\" i=\"1\"/></calcChain>");
  std::string types = p->part("[Content_Types].xml");
  types.insert(types.rfind("</Types>"),
               "<Override PartName=\"/xl/calcChain.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
  p->put("[Content_Types].xml", types);
  std::string rels = p->part("xl/_rels/workbook.xml.rels");
  rels.insert(rels.rfind("</Relationships>"),
              "<Relationship Id=\"rIdChain\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
              "Target=\"calcChain.xml\"/>");
  p->put("xl/_rels/workbook.xml.rels", rels);
  std::remove(book.c_str());
  ASSERT_TRUE(p->write(book));
}

TEST(SpreadsheetLink, WritesInPlaceAndTheSpreadsheetProgramShowsIt) {
  tvtest::TempDir dir;
  const std::string book = tvtest::make_book(dir.path());
  add_calc_chain(book);
  const double third = 1.0 / 3.0, tiny = 1e-300, big = 123456789.123456789;
  {
    Link l;
    ASSERT_TRUE(l.open(book));
    std::int32_t cells = 0;
    EXPECT_EQ(l.put("RX", {third, tiny, big}, cells), 0);
    EXPECT_EQ(cells, 3);
    // Formulas overwritten; a value no cell holds becomes an error, never "nan".
    EXPECT_EQ(l.put("RY", {10, NAN, 30}, cells), 0);
    // Texts, mixed cells, and a larger range (the rest left as it was).
    const char* names = "zeta                                                            ";
    const std::int32_t one = 1, width = 64;
    EXPECT_EQ(XLXPUTSET(&l.h, "Data!$A$4", names, &one, &width, &cells), 0);
    const char* t = "mixed \xe9";  // a Latin-1 byte
    double d = 2.25;
    const std::int32_t kinds[] = {1, 0};
    const std::int64_t items[] = {reinterpret_cast<std::int64_t>(t), reinterpret_cast<std::int64_t>(&d)};
    std::int32_t two = 2, written = 0;
    EXPECT_EQ(XLXPUTMIXED(&l.h, "WIDE", &two, kinds, items, &cells, &written), 0);
    EXPECT_EQ(cells, 10);
    EXPECT_EQ(written, 2);
  }
  std::optional<xlx::Package> p = xlx::Package::read(book);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->has("xl/calcChain.xml"));
  EXPECT_EQ(p->part("[Content_Types].xml").find("calcChain"), std::string::npos);
  EXPECT_NE(p->part("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
  EXPECT_EQ(p->part("xl/worksheets/sheet1.xml").find("nan"), std::string::npos);
  {
    // The numbers read back exactly.
    Link l;
    ASSERT_TRUE(l.open(book));
    std::int32_t st = 0;
    EXPECT_EQ(l.values("RX", st), (std::vector<double>{third, tiny, big}));
    EXPECT_EQ(l.names("RS", st), (std::vector<std::string>{"alpha", "beta", "zeta"}));
  }
  if (!tvtest::have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  auto sheets = tvtest::sheets_as_shown(book, dir.path());
  ASSERT_EQ(sheets.count("Data"), 1u);
  ASSERT_EQ(sheets.count("Other"), 1u);
  const auto& d = sheets["Data"];
  ASSERT_GE(d.size(), 4u);
  // The styles stay: two decimals as the cells were formatted.
  EXPECT_EQ(d[0][0], "Name");
  EXPECT_EQ(d[1][1], "0.33");
  EXPECT_EQ(d[3][1], "123456789.12");
  EXPECT_EQ(d[1][2], "10");
  EXPECT_EQ(d[2][2], "#NUM!");
  EXPECT_EQ(d[3][0], "zeta");
  EXPECT_EQ(d[0][7], "mixed \xc3\xa9");
  EXPECT_EQ(d[1][7], "2.25");
  EXPECT_EQ(sheets["Other"][0], (std::vector<std::string>{"keep me", "42"}));
}

// A sheet in a form of its own: a DOCTYPE declaring an entity, A1 holding a
// reference to it, a comment, line ends of CR LF, single quotes, blanks in
// tags and an empty element written open and closed.
std::string unusual_sheet(const std::string& sheet) {
  std::string s = sheet;
  const std::size_t declaration = s.find("?>") + 2;
  s.insert(declaration, "\r\n<!DOCTYPE worksheet [ <!ENTITY e \"expanded\"> ]>\r\n<!-- kept as it is -->\r\n");
  const std::size_t a1 = s.find("<c r=\"A1\"");
  const std::size_t a1_end = s.find("</c>", a1) + 4;
  s.replace(a1, a1_end - a1, "<c  r='A1' t='inlineStr' ><is><t>&e;</t></is></c >\r\n");
  const std::size_t row2 = s.find("<row r=\"2\"");
  s.insert(row2, "<row r=\"19\" ></row>\r\n");
  return s;
}

// Writing cells changes those cells and nothing else: every other byte of
// the sheet and of every other part stays (entities stay unexpanded).
TEST(SpreadsheetLink, AWrittenWorkbookKeepsEveryByteItWasNotAskedToChange) {
  tvtest::TempDir dir;
  const std::string book = tvtest::make_book(dir.path());
  std::optional<xlx::Package> before = xlx::Package::read(book);
  ASSERT_TRUE(before);
  const std::string sheet_part = "xl/worksheets/sheet1.xml";
  before->put(sheet_part, unusual_sheet(before->part(sheet_part)));
  // A workbook that does not ask for recalculation yet.
  std::string wb = before->part("xl/workbook.xml");
  const std::size_t asked = wb.find(" fullCalcOnLoad=\"1\"");
  ASSERT_NE(asked, std::string::npos);
  wb.erase(asked, std::strlen(" fullCalcOnLoad=\"1\""));
  before->put("xl/workbook.xml", wb);
  std::remove(book.c_str());
  ASSERT_TRUE(before->write(book));
  {
    Link l;
    ASSERT_TRUE(l.open(book));
    std::int32_t cells = 0;
    EXPECT_EQ(l.put("ONE", {99}, cells), 0);  // F1, a cell that is there
  }
  std::optional<xlx::Package> after = xlx::Package::read(book);
  ASSERT_TRUE(after);
  // The sheet: the old F1 cell replaced by the new one, every other byte kept.
  const std::string& old_sheet = before->part(sheet_part);
  const std::string& new_sheet = after->part(sheet_part);
  const std::size_t f1 = old_sheet.find("<c r=\"F1\"");
  ASSERT_NE(f1, std::string::npos);
  const std::size_t f1_end = old_sheet.find("</c>", f1) + 4;
  const std::size_t tail = old_sheet.size() - f1_end;
  ASSERT_GT(new_sheet.size(), f1 + tail);
  EXPECT_EQ(new_sheet.substr(0, f1), old_sheet.substr(0, f1));
  EXPECT_EQ(new_sheet.substr(new_sheet.size() - tail), old_sheet.substr(f1_end));
  EXPECT_NE(new_sheet.substr(f1, new_sheet.size() - tail - f1).find(">99<"), std::string::npos);
  // Every other part as it was, but the recalculation the workbook asks for.
  std::string workbook = after->part("xl/workbook.xml");
  const std::size_t calc = workbook.find("<calcPr fullCalcOnLoad=\"1\" ");
  ASSERT_NE(calc, std::string::npos) << workbook;
  workbook.erase(calc + 7, std::strlen(" fullCalcOnLoad=\"1\""));
  EXPECT_EQ(workbook, before->part("xl/workbook.xml"));
  for (const char* part : {"[Content_Types].xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                           "xl/worksheets/sheet2.xml"})
    EXPECT_EQ(after->part(part), before->part(part)) << part;
  // New cells in a row that is there, in an empty row and in a new row: the
  // declaration, the comment and the entity reference stay; A1 reads as
  // written, its entity not expanded.
  {
    Link l;
    ASSERT_TRUE(l.open(book));
    std::int32_t cells = 0, st = 0;
    EXPECT_EQ(l.put("Data!$D$1", {4}, cells), 0);
    EXPECT_EQ(l.put("Data!$B$19", {19}, cells), 0);
    EXPECT_EQ(l.put("Data!$A$30:$B$30", {30, 31}, cells), 0);
    EXPECT_EQ(l.names("Data!$A$1", st), (std::vector<std::string>{"&e;"}));
  }
  after = xlx::Package::read(book);
  ASSERT_TRUE(after);
  const std::string& sheet = after->part(sheet_part);
  EXPECT_NE(sheet.find("<!DOCTYPE worksheet [ <!ENTITY e \"expanded\"> ]>\r\n<!-- kept as it is -->\r\n"),
            std::string::npos);
  EXPECT_NE(sheet.find("<c  r='A1' t='inlineStr' ><is><t>&e;</t></is></c >\r\n"), std::string::npos);
  Link l;
  ASSERT_TRUE(l.open(book));
  std::int32_t st = 0;
  EXPECT_EQ(l.values("Data!$D$1", st), (std::vector<double>{4}));
  EXPECT_EQ(l.values("Data!$B$19", st), (std::vector<double>{19}));
  EXPECT_EQ(l.values("Data!$A$30:$B$30", st), (std::vector<double>{30, 31}));
  EXPECT_EQ(l.values("ONE", st), (std::vector<double>{99}));
  EXPECT_EQ(l.names("RS", st), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

TEST(SpreadsheetLink, RefusesAndLeavesTheFileAsItWas) {
  tvtest::TempDir dir;
  const std::string book = tvtest::make_book(dir.path());
  const std::string before = bytes_of(book);
  {
    Link l;
    ASSERT_TRUE(l.open(book));
    std::int32_t cells = 0;
    // A range too small gets nothing; a formula spread over cells is kept.
    EXPECT_EQ(l.put("SMALL", {1, 2, 3}, cells), 0);
    EXPECT_EQ(cells, 2);
    EXPECT_EQ(l.put("NOSUCH", {1}, cells), XLX_NO_RANGE);
    EXPECT_EQ(l.put("TWO", {1, 2}, cells), XLX_SEVERAL_AREAS);
  }
  EXPECT_EQ(bytes_of(book), before);
  // Damaged, missing, locked by another program.
  const std::string damaged = dir.write("damaged.xlsx", before.substr(0, before.size() / 2));
  const std::string not_zip = dir.write("text.xlsx", "just text");
  Link l;
  EXPECT_FALSE(l.open(damaged));
  EXPECT_FALSE(l.open(not_zip));
  EXPECT_FALSE(l.open(dir.path() + "/missing.xlsx"));
  dir.write(".~lock.book.xlsx#", "someone,host,,");
  EXPECT_FALSE(l.open(book));
  std::remove((dir.path() + "/.~lock.book.xlsx#").c_str());
  dir.write("~$book.xlsx", "x");
  EXPECT_FALSE(l.open(book));
  std::remove((dir.path() + "/~$book.xlsx").c_str());
  char name[XLX_TEXT_CAPACITY];
  XLXGETNAMEOFACTIVEWORKBOOK(&l.h, name);
  EXPECT_STREQ(name, "");
  std::int32_t cells = 0;
  EXPECT_EQ(l.put("RX", {1}, cells), XLX_NO_WORKBOOK);
  EXPECT_EQ(bytes_of(book), before);
}

// Two links writing one workbook (two engines): the first put takes the
// lock file beside the workbook; the second writer is refused, and so is a
// link that opens it then. A link that read the workbook before another
// wrote it does not write its old copy over the other's results.
TEST(SpreadsheetLink, ASecondWriterIsRefused) {
  tvtest::TempDir dir;
  const std::string book = tvtest::make_book(dir.path());
  const std::string lock = dir.path() + "/.~lock.book.xlsx#";
  std::int32_t cells = 0, st = 0;
  {
    Link first, second;
    ASSERT_TRUE(first.open(book));
    ASSERT_TRUE(second.open(book));
    EXPECT_EQ(first.values("ONE", st), (std::vector<double>{7}));  // reading takes no lock
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_EQ(first.put("ONE", {1}, cells), 0);
    EXPECT_TRUE(std::filesystem::exists(lock));
    EXPECT_EQ(second.put("ONE", {2}, cells), XLX_LOCKED);
    Link third;
    EXPECT_FALSE(third.open(book));
    EXPECT_EQ(XLXEXIT(&first.h), XLX_OK);
    EXPECT_FALSE(std::filesystem::exists(lock));
    // The second link's copy is older than the file now.
    EXPECT_EQ(second.put("ONE", {2}, cells), XLX_LOCKED);
  }
  Link l;
  ASSERT_TRUE(l.open(book));
  EXPECT_EQ(l.values("ONE", st), (std::vector<double>{1}));
  // A link that saves and writes again keeps the workbook it saved.
  EXPECT_EQ(l.put("ONE", {3}, cells), 0);
  const std::string other = tvtest::make_book(dir.path(), "other.xlsx");
  ASSERT_TRUE(l.open(other));
  EXPECT_FALSE(std::filesystem::exists(lock));
  ASSERT_TRUE(l.open(book));
  EXPECT_EQ(l.put("ONE", {4}, cells), 0);
  EXPECT_EQ(l.values("ONE", st), (std::vector<double>{4}));
}

TEST(SpreadsheetLink, SwitchingWorkbooksSavesTheFirst) {
  tvtest::TempDir dir;
  const std::string a = tvtest::make_book(dir.path(), "a.xlsx");
  const std::string b = tvtest::make_book(dir.path(), "b.xlsx");
  const std::string b_before = bytes_of(b);
  Link l;
  ASSERT_TRUE(l.open(a));
  std::int32_t cells = 0, st = 0;
  EXPECT_EQ(l.put("ONE", {99}, cells), 0);
  ASSERT_TRUE(l.open(b));
  EXPECT_EQ(l.values("ONE", st), (std::vector<double>{7}));
  Link other;
  ASSERT_TRUE(other.open(a));
  EXPECT_EQ(other.values("ONE", st), (std::vector<double>{99}));
  XLXEXIT(&l.h);
  EXPECT_EQ(bytes_of(b), b_before);  // nothing written: not saved again
}

}  // namespace
