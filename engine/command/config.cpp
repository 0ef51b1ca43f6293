// Where the configuration file is looked for and written, and the kept location.
#include "command/config.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "kernel/text_format.h"

namespace tv {
namespace {

// env_text compares with >=, so a value of 299 characters is taken and one of 300 is passed over.
constexpr std::size_t CNF_FILE_VAR_LIMIT = 300;  // a longer TARVO64_15_CNF_FILE is not used
constexpr std::size_t HOME_VAR_LIMIT = 512;
constexpr std::size_t NAME_CHARS = 16;  // of the file name that make a path
constexpr std::size_t LOCATION_SHOWN = 300;

// Keeps the first two digits at most: a VERSION_MAJOR of 15 gives the 15 in TARVO64_15_HOME.
std::string version_digits() { return std::to_string(VERSION_MAJOR).substr(0, 2); }

// An environment variable's value when it is set and shorter than the limit.
bool env_text(const std::string& name, std::size_t limit, std::string& value) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr || std::strlen(v) >= limit) return false;
  value = v;
  return true;
}

std::string file_name(const TVKTYPE& env) {
  std::string_view n = env.prompts.cnf_file_name.view().substr(0, NAME_CHARS);
  // The stored name may end in a NUL, in blanks, or both; the cut at the NUL comes first so that
  // the blanks in front of it are then at the end and can be dropped.
  n = n.substr(0, n.find('\0'));
  while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
  return std::string(n);
}

// The candidate places in search order; a path met twice is tried once.
std::vector<std::string> candidates(const TVKTYPE& env, std::string_view dir1, std::string_view dir2) {
  const std::string name = file_name(env);
  const std::string prefix = "TARVO64_" + version_digits();
  std::vector<std::string> paths;
  std::string v;
  if (env_text(prefix + "_CNF_FILE", CNF_FILE_VAR_LIMIT, v)) paths.push_back(v);
  if (env_text(prefix + "_HOME", HOME_VAR_LIMIT, v)) {
    // An empty value gets no slash: "/" plus the name would point at the root directory instead of
    // the working directory.
    if (!v.empty() && v.back() != '/' && v.back() != '\\') v += '/';
    paths.push_back(v + name);
  }
  paths.push_back(JOIN_PATH(dir2, name));
  paths.push_back(JOIN_PATH(dir1, name));
  std::vector<std::string> unique;
  // Linear search keeps the first occurrence and so the search order; when dir1 equals dir2 the
  // file is tried once.
  for (const std::string& p : paths)
    if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
  return unique;
}

// The kept location: the path, a NUL, blanks.
void set_location(TVKTYPE& env, std::string_view path) {
  FixedText<TEXT_LEN>& loc = env.prompts.cnf_location;
  loc.blank();
  // One place stays free for the NUL, so a longer path is cut.
  const std::size_t n = std::min(path.size(), loc.size() - 1);
  std::memcpy(loc.c, path.data(), n);
  loc.c[n] = '\0';
}

}  // namespace

std::string config_location(const TVKTYPE& env) { return std::string(env.prompts.cnf_location.trimmed()); }

std::string JOIN_PATH(std::string_view dir, std::string_view name) {
  std::string d(dir.substr(0, dir.find('\0')));
  while (!d.empty() && d.back() == ' ') d.pop_back();
  if (!d.empty() && d.back() != '/') d += '/';
  return d + std::string(name);
}

void GETCONFIG(TVKTYPE& env, std::string_view dir1, std::string_view dir2, std::int32_t& found, std::int32_t& status) {
  found = 0;
  status = 0;
  for (const std::string& path : candidates(env, dir1, dir2)) {
    READ_CONFIG_FILE(env, path, found, status);
    // A file with a bad line does not end the search, but the lines already applied from it stay
    // in force unless a later candidate sets the same keywords.
    if (found == 1 && status == 0) {
      set_location(env, path);
      return;
    }
  }
  set_location(env, "");
}

void PUTCONFIG(TVKTYPE& env, std::string_view dir1, std::string_view dir2, std::int32_t& status) {
  status = 0;
  PARAMS_FROM_CELLS(env);
  const std::string kept = config_location(env);
  if (!kept.empty()) {
    // A kept location that refuses the file is final: no other candidate is tried, and the
    // location stays as it was.
    if (!WRITE_CONFIG_FILE(env, true, kept)) status = -1;
    return;
  }
  for (const std::string& path : candidates(env, dir1, dir2)) {
    // Set before the write, so the early return leaves the successful path in place; after a
    // failure the next round overwrites it, or the end clears it.
    set_location(env, path);
    if (WRITE_CONFIG_FILE(env, true, path)) return;
  }
  status = -1;
  set_location(env, "");
}

void GETCFGLOC(TVKTYPE& env, char* buffer, int len) {
  // Two characters are the least that hold the answer for no location, a blank and a NUL; below
  // that the buffer stays untouched.
  if (buffer == nullptr || len < 2) return;
  const std::string kept = config_location(env);
  set_location(env, kept);  // the characters after the NUL are blanks
  // With len 10 at most 9 characters are copied, leaving the tenth for the NUL.
  const std::size_t n = std::min<std::size_t>(kept.size(), static_cast<std::size_t>(std::min(len - 1, TEXT_LEN - 1)));
  if (n == 0) {
    buffer[0] = ' ';
    buffer[1] = '\0';
    return;
  }
  std::memcpy(buffer, kept.data(), n);
  buffer[n] = '\0';
}

void CFGLOC_LINE(TVKTYPE& env, std::int64_t unit) {
  PRINT_BLANK_LINES(env, unit, 1);
  const std::string kept = config_location(env);
  if (!kept.empty()) PRINT_LINE(env, unit, "  Config  location: " + kept.substr(0, LOCATION_SHOWN));
}

}  // namespace tv
