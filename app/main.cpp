#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  CLI::App app{"Plaza Keeper, headless"};
  double seconds = 600;
  std::string dataDir;
  bool quiet = false;
  app.add_option("--seconds", seconds, "Simulated game time to run")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", dataDir, "Persistent data folder");
  app.add_flag("--quiet", quiet, "Print only the summary");
  CLI11_PARSE(app, argc, argv);
  std::printf("plaza: ran %.0f simulated seconds\n", seconds);
  return 0;
}
