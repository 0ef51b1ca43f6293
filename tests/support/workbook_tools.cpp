/*
 * Builds a fixture workbook with libxlsxwriter and reads workbooks back through LibreOffice. The
 * reading side starts soffice as a child process, waits for it, then parses the CSV files it left,
 * one per sheet, into rows of strings. The two sides share only the path of a workbook on disk, so
 * the file must be complete before it is converted. CSV output, log and LibreOffice profile go
 * under the caller's folder.
 */
#include "support/workbook_tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tvtest {

namespace fs = std::filesystem;

std::string make_book(const std::string& folder, const std::string& file) {
  const std::string path = folder + "/" + file;
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* data = workbook_add_worksheet(wb, "Data");
  lxw_worksheet* other = workbook_add_worksheet(wb, "Other");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* two = workbook_add_format(wb);
  format_set_num_format(two, "0.00");
  lxw_format* italic = workbook_add_format(wb);
  format_set_italic(italic);
  worksheet_write_string(data, 0, 0, "Name", bold);
  worksheet_write_string(data, 0, 1, "Value", nullptr);
  worksheet_write_string(data, 0, 2, "Twice", nullptr);
  worksheet_write_string(data, 1, 0, "alpha", nullptr);
  // A rich string is a null-ended list of fragments; a null format means the default one. "be" and
  // an italic "ta" read together as "beta".
  lxw_rich_string_tuple f1 = {nullptr, const_cast<char*>("be")};
  lxw_rich_string_tuple f2 = {italic, const_cast<char*>("ta")};
  lxw_rich_string_tuple* rich[] = {&f1, &f2, nullptr};
  worksheet_write_rich_string(data, 2, 0, rich, nullptr);
  worksheet_write_string(data, 3, 0, "gamma", nullptr);
  const double values[] = {1.5, 2.5, 3.5};
  for (int k = 0; k < 3; ++k) {
    worksheet_write_number(data, static_cast<lxw_row_t>(1 + k), 1, values[k], two);
    // Row indexes count from 0 but formulas from 1: k = 0 writes row index 1, which is row 2, as
    // "=B2*2". The library does not calculate, so the result (here 3) is stored beside the formula
    // for readers that do not recalculate.
    const std::string f = "=B" + std::to_string(2 + k) + "*2";
    worksheet_write_formula_num(data, static_cast<lxw_row_t>(1 + k), 2, f.c_str(), nullptr, 2 * values[k]);
  }
  const char* pairs[] = {"a1", "b1", "a2", "b2", "a3", "b3"};
  for (int k = 0; k < 6; ++k) worksheet_write_string(data, static_cast<lxw_row_t>(k), 4, pairs[k], nullptr);
  worksheet_write_number(data, 0, 5, 7, nullptr);
  worksheet_write_string(other, 0, 0, "keep me", nullptr);
  worksheet_write_number(other, 0, 1, 42, nullptr);
  workbook_define_name(wb, "RS", "=Data!$A$2:$A$4");
  workbook_define_name(wb, "RX", "=Data!$B$2:$B$4");
  workbook_define_name(wb, "RY", "=Data!$C$2:$C$4");
  workbook_define_name(wb, "PAIRS", "=Data!$E$1:$E$6");
  workbook_define_name(wb, "FIVE", "=Data!$E$1:$E$5");
  workbook_define_name(wb, "ONE", "=Data!$F$1");
  workbook_define_name(wb, "BOTH", "=Data!$A$2:$B$4");
  workbook_define_name(wb, "SMALL", "=Data!$B$2:$B$3");
  // Nothing is written in column H, so this range holds ten empty cells.
  workbook_define_name(wb, "WIDE", "=Data!$H$1:$H$10");
  workbook_define_name(wb, "TWO", "=Data!$A$1,Data!$C$1");
  workbook_define_name(wb, "Data!LOCAL", "=Data!$B$2");
  workbook_define_name(wb, "OTHERX", "=Other!$B$1");
  // Closing writes the file and frees the workbook with its sheets and formats; none of those
  // pointers may be used afterwards.
  workbook_close(wb);
  return path;
}

bool have_libreoffice() { return access("/usr/bin/soffice", X_OK) == 0; }

namespace {

// Splits each line at the commas outside quotes: "a ""b""",2 gives the cells a "b" and 2. An empty
// line gives a row with one empty cell, and a file that cannot be opened gives no rows.
std::vector<std::vector<std::string>> read_csv(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted) {
        if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cell += '"', ++i;
        else if (c == '"') quoted = false;
        else cell += c;
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        row.push_back(cell);
        cell.clear();
      } else {
        cell += c;
      }
    }
    row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::map<std::string, std::vector<std::vector<std::string>>> sheets_as_shown(const std::string& workbook,
                                                                             const std::string& folder) {
  const std::string out = folder + "/csv";
  // Every matching CSV file in this folder is taken as a sheet below, so leftovers of an earlier
  // conversion must go first.
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string profile = "-env:UserInstallation=file://" + folder + "/lo-profile";
  // Comma-separated, quoted text, UTF-8, cells as shown, every sheet to a
  // file of its own (book-Sheet.csv).
  const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1";
  std::vector<std::string> args = {"/usr/bin/soffice", profile, "--headless", "--norestore", "--convert-to", filter,
                                   "--outdir",         out,     workbook};
  // These pointers refer into the strings of args, which must stay unchanged until the spawn; the
  // null entry ends the vector.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = folder + "/lo.log";
  // The actions run in order: standard output goes to the log first, then standard error joins it.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  std::map<std::string, std::vector<std::vector<std::string>>> sheets;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return sheets;
  int status = 0;
  // The CSV files are read only after the child has ended.
  waitpid(pid, &status, 0);
  // For book.xlsx the prefix is "book-", so book-Data.csv becomes the key "Data".
  const std::string stem = fs::path(workbook).stem().string() + "-";
  for (const auto& e : fs::directory_iterator(out)) {
    const std::string name = e.path().stem().string();
    if (e.path().extension() == ".csv" && name.rfind(stem, 0) == 0)
      sheets[name.substr(stem.size())] = read_csv(e.path().string());
  }
  return sheets;
}

}  // namespace tvtest
