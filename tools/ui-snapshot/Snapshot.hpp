#pragma once

// Lays out a panel description and draws it into a PNG so a person can look
// at it: images as labelled boxes (fill colour, outline, sprite name), texts
// with FreeType, other nodes as thin outlines.
//
// The description is the template shape of our object files: nodes with
// "name", "active", "rect" {anchorMin, anchorMax, pivot, anchoredPosition,
// sizeDelta}, "components" [{"type", "fields"}] and "children". Image fields
// read: "sprite" (an asset reference, shown as its label), "color", "fillAmount".
// Text fields: "text", "fontSize", "color", "alignment". Rich-text tags are
// drawn as the text they wrap. Nodes are drawn in pre-order, so later
// siblings lie on top.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Json.hpp"

namespace snapshot {

struct Options {
  int width = 720;  // screen pixels
  int height = 1280;
  // Width-or-height match of the canvas scaler; below 0 it is chosen as the
  // UI root chooses it (height on screens wider than 9:16, else width).
  float match = -1.0f;
  std::filesystem::path font;
};

// A laid-out node, in screen pixels from the top-left corner.
struct Box {
  std::string path;
  float x = 0, y = 0, width = 0, height = 0;
};

// The canvas scale factor for a screen: 2^lerp(log2(W/720), log2(H/1280), match).
float ScaleFactor(int width, int height, float match);

// The panel description that stands in until the widget library brings its own sample.
const char* SamplePanelJson();

// Lays the tree out and draws it. False with the reason in *error for a
// description that cannot be read or a PNG that cannot be written.
bool Render(const engine::JsonValue& root, const Options& options, const std::filesystem::path& out,
            std::vector<Box>* boxes, std::string* error);

}  // namespace snapshot
