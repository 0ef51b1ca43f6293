// Text files read line by line, plain or gzip-compressed, without an
// allocation per line. Every reader of model files takes its lines here,
// so that a folder, a damaged or cut compressed file and a NUL byte are
// told as what they are.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelka {

class LineSource {
 public:
  LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  ~LineSource();

  // Opens the file: 0, or PXERR_UNABLE_TO_OPEN_FILE with error_text() saying
  // why (no such file, a folder, no permission).
  int open(const std::string& file);

  // The next line without its line end (a CR before the LF is dropped).
  // False at the end of the text or on an error: error() is then 0 for a
  // clean end, PXERR_BAD_FILE otherwise (a damaged or cut compressed file,
  // a NUL byte, a line too long to hold), with error_text().
  bool next(std::string_view& line);

  int line_number() const { return line_number_; }
  int error() const { return error_; }
  const std::string& error_text() const { return error_text_; }

 private:
  bool fill();
  bool stop(int code, const std::string& text);

  gzFile in_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool at_end_ = false;
  int line_number_ = 0;
  int error_ = 0;
  std::string error_text_;
};

}  // namespace pelka
