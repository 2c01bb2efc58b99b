// Packs content/ into the build's data folder; run by the build whenever a
// content file changes. Exit status 1 with one line per problem on bad content.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>

#include "framework/Encrypt/EncryptHelp.hpp"
#include "packer/Packer.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Plaza Keeper content packer"};
  std::string content, out, stamp;
  app.add_option("--content", content, "The content folder (bundles/, resources/)")->required();
  app.add_option("--out", out, "The build's data folder")->required();
  app.add_option("--stamp", stamp, "File touched after a successful pack");
  std::string gameModel;
  app.add_option("--game-model", gameModel, "Build model the packed settings asset says (Debug or Release)");
  CLI11_PARSE(app, argc, argv);

  packer::Options options;
  options.contentDir = content;
  options.outDir = out;
  // Taken from the framework's own EncryptHelp instead of being repeated here, and narrowed to the
  // single byte the packer takes.
  options.key = static_cast<uint8_t>(Tovik::EncryptHelp::GetKey());
  options.gameModel = gameModel;
  const packer::Result result = packer::Pack(options);
  // Each problem gets its own line before the result is judged; the closing line then gives their
  // number.
  for (const auto& e : result.errors) std::fprintf(stderr, "packer: error: %s\n", e.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "packer: %zu problem(s) in %s; nothing was packed\n", result.errors.size(), content.c_str());
    return 1;
  }
  std::printf("packer: %zu bundles, %zu resources, %zu files updated\n", result.bundles, result.resources,
              result.written);
  // Reached only after a successful pack. Touching the stamp after a failure would make the build
  // take the old data folder for up to date.
  if (!stamp.empty()) {
    std::ofstream s(stamp, std::ios::trunc);
    s << "packed\n";
    // A stream that could not be opened stays failed through the write, so this one test covers
    // the open as well.
    if (!s) {
      std::fprintf(stderr, "packer: cannot write %s\n", stamp.c_str());
      return 1;
    }
  }
  return 0;
}
