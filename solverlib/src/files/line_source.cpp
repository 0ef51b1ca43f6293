// Lines of a plain or gzip-compressed text file (line_source.h).
#include "files/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pelka.h"

namespace pelka {
namespace {

// Delivers a text file line by line out of one reusable buffer that zlib fills, whether the file
// is plain or gzip-compressed. open must succeed before next is called; next searches the unread
// part, from begin_ to end_, for a line end and calls fill when it finds none. A line is handed
// out as a view into the buffer, so it holds only until the following call of next. The first
// error is kept and ends the reading.
constexpr std::size_t CHUNK = 1 << 18;
// The buffer doubles from CHUNK up to this size, 2^18 to 2^26 in eight steps; a full buffer of
// 2^26 bytes without a line end is refused.
constexpr std::size_t LONGEST_LINE = std::size_t{1} << 26;

}  // namespace

LineSource::~LineSource() {
  if (in_ != nullptr) gzclose(in_);
}

int LineSource::open(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_text_ = std::string("    Unable to open the file: ") + std::strerror(errno);
    return error_ = PXERR_UNABLE_TO_OPEN_FILE;
  }
  struct stat st {};
  // Opening a folder read-only can succeed, so a valid descriptor does not yet mean a file.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error_text_ = "    The name given is a folder, not a file";
    return error_ = PXERR_UNABLE_TO_OPEN_FILE;
  }
  // From here gzclose also closes fd; only when gzdopen fails must it be closed by hand.
  in_ = gzdopen(fd, "rb");
  if (in_ == nullptr) {
    ::close(fd);
    error_text_ = "    Unable to open the file";
    return error_ = PXERR_UNABLE_TO_OPEN_FILE;
  }
  buffer_.resize(CHUNK);
  return 0;
}

bool LineSource::stop(int code, const std::string& text) {
  error_ = code;
  error_text_ = text;
  at_end_ = true;
  begin_ = end_ = 0;
  return false;
}

// Reads more of the file behind what is left of the buffer.
bool LineSource::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) {
    if (buffer_.size() >= LONGEST_LINE)
      return stop(PXERR_BAD_FILE, "    A line longer than " + std::to_string(LONGEST_LINE) + " characters at line " +
                                      std::to_string(line_number_ + 1));
    buffer_.resize(buffer_.size() * 2);
  }
  const int got = gzread(in_, buffer_.data() + end_, static_cast<unsigned>(buffer_.size() - end_));
  int zerr = Z_OK;
  const char* ztext = gzerror(in_, &zerr);
  // Z_BUF_ERROR is held back here: a cut file still gives the text decoded before the cut, and is
  // reported once nothing more comes.
  if (got < 0 || (zerr != Z_OK && zerr != Z_BUF_ERROR)) {
    const std::string why = zerr == Z_ERRNO ? std::strerror(errno) : (ztext != nullptr ? ztext : "");
    return stop(PXERR_BAD_FILE, "    The file cannot be read after line " + std::to_string(line_number_) +
                                    ": the compressed data are damaged (" + why + ")");
  }
  if (got == 0) {
    if (zerr == Z_BUF_ERROR)
      return stop(PXERR_BAD_FILE, "    The compressed file is cut short after line " +
                                      std::to_string(line_number_ + (end_ > begin_ ? 1 : 0)));
    at_end_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineSource::next(std::string_view& line) {
  if (error_ != 0) return false;
  std::size_t scanned = begin_;
  while (true) {
    const void* nl = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    if (nl != nullptr || (at_end_ && end_ > begin_)) {
      const std::size_t stop_at = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data())
                                                : end_;
      std::size_t length = stop_at - begin_;
      const char* start = buffer_.data() + begin_;
      begin_ = nl != nullptr ? stop_at + 1 : end_;
      ++line_number_;
      if (length > 0 && start[length - 1] == '\r') --length;
      if (std::memchr(start, '\0', length) != nullptr)
        return stop(PXERR_BAD_FILE, "    The file holds a NUL character at line " + std::to_string(line_number_));
      line = std::string_view(start, length);
      return true;
    }
    if (at_end_) return false;
    // Kept as an offset from begin_, because fill moves the text to the front: with begin_ 100 and
    // end_ 150 the search resumes at 50.
    scanned = end_ - begin_;
    if (!fill()) {
      if (error_ != 0) return false;
      scanned = begin_;  // the end: what is left is the last line
      if (end_ == begin_) return false;
    } else {
      scanned += begin_;
    }
  }
}

}  // namespace pelka
