// Workbooks for tests: a fixture made with libxlsxwriter (values, styles,
// formulas, shared and rich strings, defined names, a second sheet), and the
// check through a real spreadsheet program: headless LibreOffice converts a
// workbook to one CSV file per sheet, as the cells are shown.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tvtest {

// book.xlsx in folder: sheet "Data" with
//   A1 "Name" (bold)  B1 "Value"  C1 "Twice"
//   A2..A4 "alpha" "beta" "gamma" (A3 a rich string), B2..B4 1.5 2.5 3.5
//   (B2..B4 shown with two decimals), C2..C4 formulas =B2*2 ...
//   E1..E6 "a1" "b1" "a2" "b2" "a3" "b3" (names of pairs), F1 7 (one cell)
// and sheet "Other" with A1 "keep me" and B1 42.
// Defined names: RS = Data!$A$2:$A$4, RX = Data!$B$2:$B$4, RY = Data!$C$2:$C$4,
// PAIRS = Data!$E$1:$E$6, FIVE = Data!$E$1:$E$5, ONE = Data!$F$1,
// BOTH = Data!$A$2:$B$4, SMALL = Data!$B$2:$B$3, WIDE = Data!$H$1:$H$10,
// TWO = Data!$A$1,Data!$C$1 (two areas), Data!LOCAL = Data!$B$2 (the sheet's
// own), OTHERX = Other!$B$1.
std::string make_book(const std::string& folder, const std::string& file = "book.xlsx");

// The sheets of a workbook as LibreOffice shows them: sheet name -> rows of
// cells. Empty when the conversion failed. LibreOffice runs with an argument
// vector and a profile folder of its own inside `folder`.
std::map<std::string, std::vector<std::vector<std::string>>> sheets_as_shown(const std::string& workbook,
                                                                             const std::string& folder);

// True when LibreOffice is on this machine.
bool have_libreoffice();

}  // namespace tvtest
