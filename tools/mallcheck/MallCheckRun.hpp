#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mallcheck {

struct RunResult {
  std::vector<std::string> lines;  // the findings, then a verdict per chapter
  size_t findings = 0;
  std::string problem;  // set when the folder could not be read at all
};

// Starts an engine on the packed folder (scratch holds its persistent files),
// loads each chapter's descriptions through the asset manager and checks them.
RunResult CheckDataFolder(const std::filesystem::path& data, const std::filesystem::path& scratch,
                          const std::vector<int>& chapters);

}  // namespace mallcheck
