/*
 * Draws a UI panel, described as a JSON tree of nodes, into a PNG as plain boxes, outlines and
 * text; sprites appear only as their names. Render works out the canvas scale, opens the font,
 * lets Layout walk the tree and writes the picture at the end. Each node gets its rectangle from
 * its parent's in canvas units with y up, turns it into screen pixels, draws itself and then its
 * children on top. Absent fields keep their defaults, while a malformed one stops the walk, and
 * its message goes back through Render with no picture written.
 */
#include "Snapshot.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace snapshot {

namespace {

// At four bytes a pixel, the largest picture takes 8192 x 8192 x 4 bytes, which is 256 MiB.
constexpr int kMaxSide = 8192;  // screen pixels per side
// The root has depth 0, so 65 levels are accepted. The limit keeps the recursion in Node from
// using up the stack.
constexpr int kMaxDepth = 64;   // nesting of nodes
// An inactive node counts towards this too, but its children do not, as they are never visited.
constexpr size_t kMaxNodes = 20000;

// Channels run from 0 to 1, with colour not multiplied by alpha. The default is opaque white.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

struct V2 {
  float x = 0, y = 0;
};

// ---------------------------------------------------------------- reading

// Also a position as the engine dumps it, [x, y, z]: the drawing is flat.
bool ReadVec2(const engine::JsonValue* v, V2& out) {
  // An absent field is no error: the caller's default stays in place. ReadColor keeps the same
  // rule.
  if (!v) return true;
  // A third element is accepted but not looked at.
  if (!v->IsArray() || v->items.size() < 2 || v->items.size() > 3) return false;
  return v->items[0].GetFloat(out.x) && v->items[1].GetFloat(out.y) && std::isfinite(out.x) && std::isfinite(out.y);
}

bool ReadColor(const engine::JsonValue* v, Rgba& out) {
  if (!v) return true;
  if (!v->IsArray() || (v->items.size() != 3 && v->items.size() != 4)) return false;
  // Alpha starts at 1, so a colour of three numbers is opaque. Values are gathered here first,
  // which leaves `out` untouched when one of them is bad.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v->items.size(); ++i)
    if (!v->items[i].GetFloat(c[i]) || !std::isfinite(c[i])) return false;
  // Numbers outside the range are pulled in, not refused: a red of 1.5 becomes 1.
  out = {std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f), std::clamp(c[2], 0.0f, 1.0f),
         std::clamp(c[3], 0.0f, 1.0f)};
  return true;
}

// Removes the b, i, color and size tags, opening and closing, and keeps all other text, so
// "<b>Sample Panel</b>" becomes "Sample Panel" while the sign in "5 < 6" stays.
std::string StripTags(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      const size_t close = s.find('>', i);
      // With no closing bracket the tag is empty and matches no name, so the "<" is kept as a
      // plain character.
      const std::string_view tag =
          close == std::string_view::npos ? std::string_view() : s.substr(i + 1, close - i - 1);
      const std::string_view name = tag.substr(tag.starts_with('/') ? 1 : 0);
      // color and size are matched by their beginning because they carry a value, as in
      // "color=red".
      if (name == "b" || name == "i" || name.starts_with("color") || name.starts_with("size")) {
        // Lands on the ">", and the loop's own step then moves past it.
        i = close;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::vector<uint32_t> CodePoints(std::string_view s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = c;
    // The lead byte's top bits tell how many bytes follow, and its low bits begin the code point.
    // For C3 A9 the lead gives 3, and 3 x 64 + 0x29 is 0xE9.
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1Fu;
      } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0Fu;
      } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07u;
      } else {
        // A continuation byte or a value from 0xF8 up cannot start a sequence, so it is replaced
        // on its own.
        out.push_back(0xFFFD);
        ++i;
        continue;
      }
    }
    // Tests that the last expected byte lies inside the text, so the loop below cannot read past
    // the end.
    bool ok = i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Steps over the lead byte alone, so what follows is read afresh: E2 followed by the letter
      // A gives U+FFFD and then A, and the letter is not lost.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// ---------------------------------------------------------------- drawing

class Canvas {
 public:
  // Every byte starts at 255, which makes the canvas opaque white.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255) {}

  // Mixes the colour over the pixel by its alpha times the coverage. Black at alpha 0.45 over
  // white gives 255 x 0.55, rounded to 140. Pixels off the canvas are ignored, so glyphs may hang
  // over the edge.
  void Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    uint8_t* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] * (1.0f - a) + src[k] * 255.0f * a));
    // The picture stays opaque whatever is blended onto it.
    p[3] = 255;
  }

  void Fill(float x0, float y0, float x1, float y1, const Rgba& c) {
    // Rounds outwards, so a partly covered pixel is painted in full: x from 10.2 to 12.1 fills
    // columns 10, 11 and 12. Cutting the range to the canvas first keeps the loops short for huge
    // rectangles.
    const int ax = std::max(0, static_cast<int>(std::floor(x0)));
    const int ay = std::max(0, static_cast<int>(std::floor(y0)));
    const int bx = std::min(w_, static_cast<int>(std::ceil(x1)));
    const int by = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = ay; y < by; ++y)
      for (int x = ax; x < bx; ++x) Blend(x, y, c, 1.0f);
  }

  void Outline(float x0, float y0, float x1, float y1, const Rgba& c) {
    // Four strips one unit thick, laid inside the rectangle. As Fill rounds outwards, an edge at a
    // fractional position comes out two pixels thick.
    Fill(x0, y0, x1, y0 + 1, c);
    Fill(x0, y1 - 1, x1, y1, c);
    Fill(x0, y0, x0 + 1, y1, c);
    Fill(x1 - 1, y0, x1, y1, c);
  }

  bool WritePng(const std::filesystem::path& path, std::string* error) const {
    // libpng's simplified interface wants the structure zeroed and its version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w_);
    image.height = static_cast<png_uint_32>(h_);
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows are packed without gaps, as they are in px_.
    if (!png_image_write_to_file(&image, path.string().c_str(), 0, px_.data(), 0, nullptr)) {
      if (error) *error = "cannot write '" + path.string() + "': " + image.message;
      return false;
    }
    return true;
  }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

class Fonts {
 public:
  ~Fonts() {
    // The face must go before the library, since closing the library also destroys the faces it
    // owns. The null tests cover an Open that failed halfway.
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  bool Open(const std::filesystem::path& path, std::string* error) {
    if (FT_Init_FreeType(&lib_) != 0) {
      if (error) *error = "FreeType does not start";
      return false;
    }
    if (FT_New_Face(lib_, path.string().c_str(), 0, &face_) != 0) {
      if (error) *error = "cannot open the font '" + path.string() + "'";
      return false;
    }
    return true;
  }

  // Lines of text in a box, aligned as the Text widget's alignment names say.
  void Draw(Canvas& canvas, const std::string& text, float px, const Rgba& color, float x0, float y0, float x1,
            float y1, std::string_view alignment) {
    // Keeps tiny text visible and stops a huge font size from producing enormous glyphs.
    const int size = std::clamp(static_cast<int>(std::lround(px)), 4, 512);
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0) return;
    // Starts with one line, so even empty text has a height of one line, and a trailing line break
    // adds an empty one.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : CodePoints(text)) {
      if (cp == '\n')
        lines.emplace_back();
      else
        lines.back().push_back(cp);
    }
    // FreeType gives these metrics in 64ths of a pixel, so 640 means 10 pixels.
    const float lineHeight = static_cast<float>(face_->size->metrics.height) / 64.0f;
    const float ascender = static_cast<float>(face_->size->metrics.ascender) / 64.0f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The vertical part is the start of the alignment name and the horizontal part its end; an
    // unknown name falls back to upper left. Text is neither wrapped nor cut to the box, so a
    // block taller than its box sticks out of it.
    float top = y0;
    if (alignment.starts_with("Middle")) top = (y0 + y1 - blockHeight) / 2.0f;
    if (alignment.starts_with("Lower")) top = y1 - blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
      // The width has to be known before the first glyph is placed, so the line is measured once
      // and then drawn.
      const float width = Advance(lines[li]);
      float left = x0;
      if (alignment.ends_with("Center")) left = (x0 + x1 - width) / 2.0f;
      if (alignment.ends_with("Right")) left = x1 - width;
      float penX = left;
      const float baseline = top + ascender + lineHeight * static_cast<float>(li);
      for (uint32_t cp : lines[li]) {
        // A character that fails to load takes no room, and Advance leaves it out as well, so
        // centred and right-aligned lines still fit their measured width.
        if (FT_Load_Char(face_, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r)
          for (unsigned c = 0; c < bm.width; ++c) {
            // Rows are stepped by pitch, not width, because a bitmap row may carry padding.
            const uint8_t v = bm.buffer[static_cast<int>(r) * bm.pitch + static_cast<int>(c)];
            if (v == 0) continue;
            // bitmap_top is the distance from the baseline up to the glyph's top row, and screen y
            // grows downwards, so it is subtracted.
            canvas.Blend(static_cast<int>(penX) + g->bitmap_left + static_cast<int>(c),
                         static_cast<int>(baseline) - g->bitmap_top + static_cast<int>(r), color,
                         static_cast<float>(v) / 255.0f);
          }
        // Moves on even when nothing was painted, which is how a space gets its width.
        penX += static_cast<float>(g->advance.x) / 64.0f;
      }
    }
  }

 private:
  float Advance(const std::vector<uint32_t>& line) {
    float w = 0.0f;
    for (uint32_t cp : line)
      if (FT_Load_Char(face_, cp, FT_LOAD_DEFAULT) == 0) w += static_cast<float>(face_->glyph->advance.x) / 64.0f;
    return w;
  }

  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// ---------------------------------------------------------------- layout

struct Layout {
  // Render fills this struct by position, so a new or moved member needs the same change there.
  // The canvas, the fonts and the box list belong to the caller.
  Canvas& canvas;
  Fonts& fonts;
  float scale;
  float screenW, screenH;
  std::vector<Box>* boxes;
  size_t nodes = 0;
  std::string error;

  // Canvas coordinates (origin at the centre, y up) to screen pixels (top-left, y down).
  float Sx(float x) const { return x * scale + screenW / 2.0f; }
  // Flips the axis: at scale 1 on a screen 1280 high, y = 640 maps to row 0 and y = -640 to row
  // 1280.
  float Sy(float y) const { return screenH / 2.0f - y * scale; }

  // Places and draws one node and then recurses into its children. The parent's corner and size
  // are in canvas units, not pixels. False means that `error` is set and the whole walk must stop.
  bool Node(const engine::JsonValue& node, V2 parentMin, V2 parentSize, const std::string& parentPath, int depth) {
    if (!node.IsObject()) return Fail(parentPath + ": a node is not an object");
    if (depth > kMaxDepth || ++nodes > kMaxNodes) return Fail(parentPath + ": the tree is too deep or too large");
    std::string name = "Node";
    if (const auto* n = node.Find("name"); n && n->IsString()) name = n->text;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Leaves before the box is recorded, so an inactive node and everything below it appear
    // neither in the picture nor in the box list.
    if (const auto* a = node.Find("active"); a && a->IsBool() && !a->boolean) return true;

    // A node without a rect is 100 by 100 and centred in its parent; each field left out of a rect
    // falls back to the same values.
    V2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos, sizeDelta{100, 100};
    if (const auto* r = node.Find("rect")) {
      if (!r->IsObject() || !ReadVec2(r->Find("anchorMin"), anchorMin) || !ReadVec2(r->Find("anchorMax"), anchorMax) ||
          !ReadVec2(r->Find("pivot"), pivot) || !ReadVec2(r->Find("anchoredPosition"), pos) ||
          !ReadVec2(r->Find("sizeDelta"), sizeDelta))
        return Fail(path + ": a bad \"rect\"");
    }
    // The rect rule of the layout: anchor box, size, then the pivot's place.
    const V2 aMin{parentMin.x + parentSize.x * anchorMin.x, parentMin.y + parentSize.y * anchorMin.y};
    // SamplePanel's Title shows the rule. Its parent spans 600 x 760 from (-300, -380), so the
    // anchor box starts at (-300, 380) and is 600 x 0. Adding sizeDelta (-40, 60) gives 560 x 60.
    // The pivot (0.5, 1) moved by (0, -20) lands at (0, 360), which puts the lower left corner at
    // (-280, 300).
    const V2 aSize{parentSize.x * (anchorMax.x - anchorMin.x), parentSize.y * (anchorMax.y - anchorMin.y)};
    const V2 size{aSize.x + sizeDelta.x, aSize.y + sizeDelta.y};
    const V2 pivotAt{aMin.x + aSize.x * pivot.x + pos.x, aMin.y + aSize.y * pivot.y + pos.y};
    const V2 min{pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y};

    // The top edge on screen comes from the larger canvas y, so y0 is the smaller pixel value.
    const float x0 = Sx(min.x), x1 = Sx(min.x + size.x), y0 = Sy(min.y + size.y), y1 = Sy(min.y);
    if (boxes) boxes->push_back(Box{path, x0, y0, x1 - x0, y1 - y0});

    bool drew = false;
    if (const auto* comps = node.Find("components")) {
      if (!comps->IsArray()) return Fail(path + ": \"components\" is not an array");
      for (const auto& c : comps->items) {
        const auto* type = c.Find("type");
        // A component without a type name is passed over, as are types other than Image and Text;
        // neither is an error.
        if (!type || !type->IsString()) continue;
        const engine::JsonValue* fields = c.Find("fields");
        // Lets DrawImage and DrawText run for a component without fields, with no null test of
        // their own.
        static const engine::JsonValue kNone;
        if (!fields) fields = &kNone;
        const std::string_view t = type->text;
        if (t == "Image" || t == "engine.Image") {
          if (!DrawImage(*fields, path, x0, y0, x1, y1)) return false;
          drew = true;
        } else if (t == "Text" || t == "engine.Text") {
          if (!DrawText(*fields, path, x0, y0, x1, y1)) return false;
          drew = true;
        }
      }
    }
    // A node that draws nothing itself still gets a thin grey frame, so pure containers can be
    // seen.
    if (!drew) canvas.Outline(x0, y0, x1, y1, Rgba{0.6f, 0.6f, 0.6f, 0.6f});

    if (const auto* kids = node.Find("children")) {
      if (!kids->IsArray()) return Fail(path + ": \"children\" is not an array");
      // Children come after the node's own drawing and in list order, so a later sibling covers an
      // earlier one.
      for (const auto& k : kids->items)
        if (!Node(k, min, size, path, depth + 1)) return false;
    }
    return true;
  }

  bool DrawImage(const engine::JsonValue& f, const std::string& path, float x0, float y0, float x1, float y1) {
    Rgba color;
    if (!ReadColor(f.Find("color"), color)) return Fail(path + ": a bad Image colour");
    float fill = 1.0f;
    if (const auto* v = f.Find("fillAmount"); v && (!v->GetFloat(fill) || !std::isfinite(fill)))
      return Fail(path + ": a bad fillAmount");
    fill = std::clamp(fill, 0.0f, 1.0f);
    // Fills from the left only: SamplePanel's Fill, 480 units wide with fillAmount 0.6, is painted
    // for 288. The outline after it still shows the whole rectangle.
    canvas.Fill(x0, y0, x0 + (x1 - x0) * fill, y1, color);
    canvas.Outline(x0, y0, x1, y1, Rgba{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1.0f});
    std::string label = "(no sprite)";
    if (const auto* s = f.Find("sprite"); s && s->IsString()) label = s->text;
    // Weighs the channels by how bright they look, to choose a white or a black label. The close
    // button (0.85, 0.3, 0.25) comes to about 0.46 and gets white. At alpha 0.5 or less the colour
    // counts as light, since what lies beneath shows through.
    const bool dark = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f < 0.5f && color.a > 0.5f;
    fonts.Draw(canvas, label, 12.0f * scale, dark ? Rgba{1, 1, 1, 0.8f} : Rgba{0, 0, 0, 0.7f}, x0 + 3, y0 + 2, x1, y1,
               "UpperLeft");
    return true;
  }

  bool DrawText(const engine::JsonValue& f, const std::string& path, float x0, float y0, float x1, float y1) {
    Rgba color{0.2f, 0.2f, 0.2f, 1.0f};
    if (!ReadColor(f.Find("color"), color)) return Fail(path + ": a bad Text colour");
    float size = 14.0f;
    if (const auto* v = f.Find("fontSize"); v && (!v->GetFloat(size) || !std::isfinite(size)))
      return Fail(path + ": a bad fontSize");
    std::string text;
    // An absent or non-string text draws nothing, yet the node counts as drawn and gets no grey
    // frame.
    if (const auto* t = f.Find("text"); t && t->IsString()) text = StripTags(t->text);
    std::string alignment = "UpperLeft";
    if (const auto* a = f.Find("alignment"); a && a->IsString()) alignment = a->text;
    // Font sizes are in canvas units, so a size of 40 at scale 0.5 is drawn 20 pixels high.
    fonts.Draw(canvas, text, size * scale, color, x0, y0, x1, y1, alignment);
    return true;
  }

  // Returns false so that a caller can report and leave in one statement. The callers above stop
  // at once, so the first message is the one kept.
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }
};

}  // namespace

// Blends the width and height ratios to the 720 x 1280 reference by their logarithms. For 1440 x
// 1280 the ratios are 2 and 1, so match 0 gives 2, match 1 gives 1 and match 0.5 gives about 1.41.
// Width and height must be positive.
float ScaleFactor(int width, int height, float match) {
  const float lw = std::log2(static_cast<float>(width) / 720.0f);
  const float lh = std::log2(static_cast<float>(height) / 1280.0f);
  return std::exp2(lw + (lh - lw) * match);
}

bool Render(const engine::JsonValue& root, const Options& options, const std::filesystem::path& out,
            std::vector<Box>* boxes, std::string* error) {
  if (options.width < 1 || options.height < 1 || options.width > kMaxSide || options.height > kMaxSide) {
    if (error) *error = "the screen size must be 1 to " + std::to_string(kMaxSide) + " pixels a side";
    return false;
  }
  float match = options.match;
  // A negative match means choose by shape, so that the canvas is never smaller than 720 x 1280. A
  // 768 x 1024 screen is wider than the reference and follows the height: scale 0.8, canvas 960 x
  // 1280. A 1080 x 2400 screen follows the width: scale 1.5, canvas 720 x 1600.
  if (match < 0.0f)
    match = static_cast<float>(options.height) / static_cast<float>(options.width) < 1280.0f / 720.0f ? 1.0f : 0.0f;
  match = std::clamp(match, 0.0f, 1.0f);
  const float scale = ScaleFactor(options.width, options.height, match);

  Fonts fonts;
  if (!fonts.Open(options.font, error)) return false;
  Canvas canvas(options.width, options.height);
  Layout layout{canvas, fonts, scale, static_cast<float>(options.width), static_cast<float>(options.height),
                boxes,  0,     {}};
  // The canvas: screen size over the scale factor, centred on the screen.
  const V2 canvasSize{static_cast<float>(options.width) / scale, static_cast<float>(options.height) / scale};
  // The root's parent is the whole canvas, starting at minus half its size because Sx and Sy put
  // the origin at the centre. The empty path makes the root's path just its own name.
  if (!layout.Node(root, V2{-canvasSize.x / 2.0f, -canvasSize.y / 2.0f}, canvasSize, "", 0)) {
    if (error) *error = layout.error;
    return false;
  }
  // Written only once the whole tree has been drawn, so a bad node leaves any earlier picture at
  // this path as it was.
  return canvas.WritePng(out, error);
}

// Gives a built-in panel to render without an input file, covering stretched and fixed anchors,
// text tags, a partial fill and an inactive row. The string is a literal, valid for the whole run
// and not to be freed.
const char* SamplePanelJson() {
  return R"json({
  "name": "SamplePanel",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
  "components": [ { "type": "Image", "fields": { "sprite": "common/mask", "color": [0, 0, 0, 0.45] } } ],
  "children": [
    { "name": "Body",
      "rect": { "sizeDelta": [600, 760] },
      "components": [ { "type": "Image", "fields": { "sprite": "common/panel_bg", "color": [0.98, 0.93, 0.8, 1] } } ],
      "children": [
        { "name": "Title", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                      "anchoredPosition": [0, -20], "sizeDelta": [-40, 60] },
          "components": [ { "type": "Text", "fields": { "text": "<b>Sample Panel</b>", "fontSize": 40,
                                                        "alignment": "MiddleCenter", "color": [0.35, 0.2, 0.1, 1] } } ] },
        { "name": "Close_btn", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-10, -10],
                                         "sizeDelta": [72, 72] },
          "components": [ { "type": "Image", "fields": { "sprite": "common/btn_close", "color": [0.85, 0.3, 0.25, 1] } },
                          { "type": "Button" } ] },
        { "name": "Progress", "rect": { "anchoredPosition": [0, 180], "sizeDelta": [480, 36] },
          "components": [ { "type": "Image", "fields": { "sprite": "common/bar_bg", "color": [0.7, 0.7, 0.7, 1] } } ],
          "children": [
            { "name": "Fill", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Image", "fields": { "sprite": "common/bar_fill", "color": [0.3, 0.75, 0.3, 1],
                                                             "fillAmount": 0.6 } } ] },
            { "name": "Value", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Text", "fields": { "text": "60%", "fontSize": 24, "alignment": "MiddleCenter",
                                                            "color": [1, 1, 1, 1] } } ] } ] },
        { "name": "Rows", "rect": { "anchoredPosition": [0, -60], "sizeDelta": [520, 360] },
          "children": [
            { "name": "Row_1", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100] },
              "components": [ { "type": "Image", "fields": { "sprite": "rooms/row_bg", "color": [1, 1, 1, 1] } } ],
              "children": [
                { "name": "Name", "rect": { "anchorMin": [0, 0], "anchorMax": [0.6, 1], "pivot": [0, 0.5],
                                            "anchoredPosition": [110, 0], "sizeDelta": [-110, 0] },
                  "components": [ { "type": "Text", "fields": { "text": "Cinema  Lv.3", "fontSize": 28,
                                                                "alignment": "MiddleLeft" } } ] },
                { "name": "Icon", "rect": { "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [55, 0],
                                            "sizeDelta": [80, 80] },
                  "components": [ { "type": "Image", "fields": { "sprite": "icons/room_cinema", "color": [0.6, 0.8, 1, 1] } } ] },
                { "name": "Up_btn", "rect": { "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-80, 0],
                                              "sizeDelta": [140, 64] },
                  "components": [ { "type": "Image", "fields": { "sprite": "common/btn_green", "color": [0.3, 0.7, 0.3, 1] } } ],
                  "children": [ { "name": "Price", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                  "components": [ { "type": "Text", "fields": { "text": "1.25K", "fontSize": 26,
                                                                                "alignment": "MiddleCenter",
                                                                                "color": [1, 1, 1, 1] } } ] } ] } ] },
            { "name": "Row_2", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "anchoredPosition": [0, -120], "sizeDelta": [0, 100] },
              "components": [ { "type": "Image", "fields": { "sprite": "rooms/row_bg", "color": [1, 1, 1, 1] } } ],
              "children": [
                { "name": "Name", "rect": { "anchorMin": [0, 0], "anchorMax": [0.6, 1], "pivot": [0, 0.5],
                                            "anchoredPosition": [110, 0], "sizeDelta": [-110, 0] },
                  "components": [ { "type": "Text", "fields": { "text": "Toilets  Lv.1", "fontSize": 28,
                                                                "alignment": "MiddleLeft" } } ] },
                { "name": "Up_btn", "rect": { "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-80, 0],
                                              "sizeDelta": [140, 64] },
                  "components": [ { "type": "Image", "fields": { "sprite": "common/btn_gray", "color": [0.55, 0.55, 0.55, 1] } } ] } ] },
            { "name": "Row_3", "active": false, "rect": { "sizeDelta": [0, 100] } } ] } ] } ] })json";
}

}  // namespace snapshot
