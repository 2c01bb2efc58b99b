// ui-snapshot: draws a panel description into a PNG for a person to look at.
//
//   ui-snapshot --out panel.png [--panel Panel.json] [--width 1080 --height 1920]
//               [--match 0..1] [--font some.ttf] [--boxes]
//
// Without --panel it draws its own sample panel. --boxes prints every laid-out
// node's screen rectangle.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Snapshot.hpp"
#include "engine/base/Json.hpp"

// Takes the panel text from a file or the built-in sample, parses it into a JSON tree and hands
// that to Render, which writes the PNG and fills the box list. A failure at any of these stages
// prints its reason to stderr and returns 1, so the later stages never run.
int main(int argc, char** argv) {
  CLI::App app{"Lays out a panel description and writes it as a PNG"};
  std::string panel;
  std::string out;
  snapshot::Options options;
  options.font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Starts as the default path, so leaving out --font keeps it when the string is copied back
  // after parsing.
  std::string font = options.font.string();
  bool printBoxes = false;
  app.add_option("--panel", panel, "Panel description (template JSON); default: the built-in sample");
  app.add_option("--out", out, "PNG to write")->required();
  app.add_option("--width", options.width, "Screen width in pixels");
  app.add_option("--height", options.height, "Screen height in pixels");
  app.add_option("--match", options.match, "Canvas scaler match, 0 (width) to 1 (height); default as the UI root");
  app.add_option("--font", font, "TrueType or OpenType font file");
  app.add_flag("--boxes", printBoxes, "Print the screen rectangle of every node");
  // The macro returns from main on a bad argument, a missing --out or --help.
  CLI11_PARSE(app, argc, argv);
  options.font = font;

  std::string text;
  if (panel.empty()) {
    text = snapshot::SamplePanelJson();
  } else {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(panel, std::ios::binary);
    if (!in) {
      std::cerr << "ui-snapshot: cannot read '" << panel << "'\n";
      return 1;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
  }
  std::string error;
  const auto root = engine::ParseJson(text, &error, 256);
  if (!root) {
    std::cerr << "ui-snapshot: " << (panel.empty() ? "the sample panel" : panel) << ": " << error << "\n";
    return 1;
  }
  std::vector<snapshot::Box> boxes;
  if (!snapshot::Render(*root, options, out, &boxes, &error)) {
    std::cerr << "ui-snapshot: " << error << "\n";
    return 1;
  }
  // Reached only after Render succeeds. Values are rounded to one decimal, so a width of 33.333
  // prints as 33.3.
  if (printBoxes)
    for (const auto& b : boxes) std::printf("%s %.1f %.1f %.1f %.1f\n", b.path.c_str(), b.x, b.y, b.width, b.height);
  return 0;
}
