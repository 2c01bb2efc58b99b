// Checks both chapters' malls in a packed data folder: every missing or
// misordered child the game reads, by path and rule. Exit status 1 when any
// rule is broken, 2 when the folder cannot be read.
#include <CLI/CLI.hpp>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "mallcheck/MallCheckRun.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Plaza Keeper mall checker"};
  std::string data;
  std::vector<int> chapters = {1, 2};
  app.add_option("--data", data, "The packed data folder (resources/, streaming/)")->required();
  app.add_option("--chapter", chapters, "Chapters to check (default 1 and 2)")->check(CLI::Range(1, 2));
  CLI11_PARSE(app, argc, argv);

  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("mallcheck-" + std::to_string(static_cast<long>(getpid())));
  const mallcheck::RunResult result = mallcheck::CheckDataFolder(data, scratch, chapters);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  for (const std::string& line : result.lines) std::printf("%s\n", line.c_str());
  if (!result.problem.empty()) {
    std::fprintf(stderr, "mallcheck: %s\n", result.problem.c_str());
    return 2;
  }
  return result.findings == 0 ? 0 : 1;
}
