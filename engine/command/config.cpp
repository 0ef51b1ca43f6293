#include "command/config.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/file_layer.h"
#include "kernel/internal_stop.h"

namespace tv {
namespace {

std::string join(std::string_view dir, std::string_view name) {
  std::string d(dir.substr(0, dir.find('\0')));
  while (!d.empty() && d.back() == ' ') d.pop_back();
  if (!d.empty() && d.back() != '/') d += '/';
  return d + std::string(name);
}

}  // namespace

void GETCONFIG(TVKTYPE& env, std::string_view dir1, std::string_view dir2, std::int32_t& found,
               std::int32_t& status) {
  const std::string name(env.prompts.cnf_file_name.trimmed());
  std::vector<std::string> candidates;
  if (const char* f = std::getenv("TARVO64_15_CNF_FILE"); f && std::string_view(f).size() < 300)
    candidates.emplace_back(f);
  if (const char* h = std::getenv("TARVO64_15_HOME"); h && std::string_view(h).size() < 512)
    candidates.push_back(join(h, name));
  candidates.push_back(join(dir2, name));
  candidates.push_back(join(dir1, name));
  found = 0;
  status = 0;
  for (const std::string& path : candidates) {
    if (FILE_EXISTS(path.c_str())) not_built("reading the configuration file");
  }
}

}  // namespace tv
