/*
 * Turns a label's string into a mesh of quads and decides when that mesh is out of date. A rebuild
 * first copies the current settings into built_, then Build splits the UTF-8 string into code
 * points, marks rich-text tags, breaks lines and places one quad per code point. Mesh modifiers on
 * the same object then edit the result in turn. Later checks compare the live settings with
 * built_, using a text version and a geometry epoch to avoid costly comparisons. The preferred
 * sizes use the same splitting and line rules but read the live fields.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"

namespace engine {

// Relies on the enumerators being listed row by row, three to a row. LowerCenter is 7: 7 % 3 = 1
// gives 0.5 across, and 7 / 3 = 2 gives 1 down.
float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AnchorY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

namespace textlayout {

namespace {

// Decodes one code point at s[i]; returns its byte length.
size_t Decode(const std::string& s, size_t i, uint32_t& cp) {
  // The lead byte sets the length and the first bits; each later byte adds six. E3 81 82 goes 3,
  // 0xC1, 0x3042. The caller must pass i below s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = 0;
  uint32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    cp = 0xFFFD;
    return 1;
  }
  // A cut-off or broken sequence uses up one byte only, so decoding resumes at the next byte and a
  // valid character there is not lost.
  if (i + len > s.size()) {
    cp = 0xFFFD;
    return 1;
  }
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      cp = 0xFFFD;
      return 1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the Unicode range are well formed in length, so the
  // whole sequence becomes a single U+FFFD.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  return len;
}

// Takes the text between the angle brackets, case-sensitive. Closing tags must match a name
// exactly, and values are not checked.
bool IsTag(std::string_view body) {
  if (body.empty()) return false;
  if (body.front() == '/') {
    body.remove_prefix(1);
    return body == "b" || body == "i" || body == "size" || body == "color" || body == "material";
  }
  if (body == "b" || body == "i") return true;
  const size_t eq = body.find('=');
  const std::string_view name = body.substr(0, std::min(eq, body.find(' ')));
  if (name == "quad") return true;
  // The equals sign must directly follow the name and have something after it: "size=20" passes,
  // "size=" and "size =20" do not.
  if (name == "size" || name == "color" || name == "material")
    return eq != std::string_view::npos && eq == name.size() && eq + 1 < body.size();
  return false;
}

}  // namespace

std::vector<Glyph> Split(const std::string& s, bool richText) {
  std::vector<Glyph> out;
  std::vector<size_t> starts;
  Split(s, richText, out, starts);
  return out;
}

void Split(const std::string& s, bool richText, std::vector<Glyph>& out, std::vector<size_t>& starts) {
  out.clear();
  starts.clear();  // byte offset of each glyph
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    const size_t n = Decode(s, i, cp);
    starts.push_back(i);
    out.push_back({cp, false});
    i += n;
  }
  if (!richText) return;
  for (size_t g = 0; g < out.size(); ++g) {
    // The search for the end stops at another '<', so in "a<b<i>" the first bracket stays plain
    // text and "<i>" is still found. Tags need no matching partner to count as markup.
    if (out[g].codePoint != '<') continue;
    size_t close = g + 1;
    while (close < out.size() && out[close].codePoint != '>' && out[close].codePoint != '<') ++close;
    if (close >= out.size() || out[close].codePoint != '>') continue;
    // Glyph indexes are not byte offsets once a character takes several bytes, hence starts. In
    // "é<b>" the '<' is glyph 1 but byte 2, so the body begins at byte 3.
    const size_t from = starts[g] + 1;
    if (IsTag(std::string_view(s).substr(from, starts[close] - from))) {
      for (size_t k = g; k <= close; ++k) out[k].markup = true;
      g = close;
    }
  }
}

}  // namespace textlayout

namespace {

// These take up an advance but get a quad without width. Line breaks are tested separately, as
// they take no advance.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == '\r' || cp == 0x3000 || cp == 0xA0; }

struct Line {
  size_t first = 0;  // glyph index
  size_t count = 0;
  float width = 0.0f;
};

// Breaks only at '\n' outside markup; long lines are not wrapped. The break belongs to the line it
// ends, so the counts add up to the number of glyphs. With advance 7, "ab\nc" gives a line of 3
// glyphs, width 14, and one of 1 glyph, width 7. An empty string still has one line.
void Lines(const std::vector<textlayout::Glyph>& glyphs, float advance, std::vector<Line>& lines) {
  lines.assign(1, Line{});
  for (size_t i = 0; i < glyphs.size(); ++i) {
    Line& line = lines.back();
    ++line.count;
    const auto& g = glyphs[i];
    if (g.codePoint == '\n' && !g.markup) {
      // This may move the vector's storage, so the reference line must not be used afterwards.
      lines.push_back({i + 1, 0, 0.0f});
      continue;
    }
    if (!g.markup) line.width += advance;
  }
}

std::vector<Line> Lines(const std::vector<textlayout::Glyph>& glyphs, float advance) {
  std::vector<Line> lines;
  Lines(glyphs, advance, lines);
  return lines;
}

// Kept between builds, so a rebuild allocates nothing once they have grown.
// Only the geometry uses them, before any hook runs (a hook may build another text).
struct Scratch {
  std::vector<textlayout::Glyph> glyphs;
  std::vector<size_t> starts;
  std::vector<Line> lines;
};
Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

void Text::SetText(std::string_view value) {
  if (value == text_) return;
  text_.assign(value);  // keeps the buffer it has
  ++textVersion_;
}

void Text::CaptureInputs() {
  built_.textVersion = textVersion_;
  built_.font = font.handle();
  built_.fontSize = fontSize;
  built_.alignment = alignment;
  built_.richText = richText;
  built_.color = Color32(color);
  builtColor_ = color;
  // If reading the rect moves the epoch, the older number kept here costs one extra comparison
  // later; the newer one could hide a change.
  builtEpoch_ = detail::uiGeometryEpoch;  // read first: reading the rect may move it
  const RectTransform* rt = rectTransform();
  built_.rect = rt ? rt->rect() : Rect{};
}

bool Text::InputsUnchanged() const {
  // Cheapest first; the colour's float bits as built stand in for its bytes when they match.
  if (textVersion_ != built_.textVersion || fontSize != built_.fontSize || alignment != built_.alignment ||
      richText != built_.richText || !(font.handle() == built_.font))
    return false;
  if (!(color.r == builtColor_.r && color.g == builtColor_.g && color.b == builtColor_.b && color.a == builtColor_.a)) {
    // Float colours that differ may still round to the same bytes, and the vertices store only
    // those, so no rebuild is needed.
    if (!(Color32(color) == built_.color)) return false;
    builtColor_ = color;  // the same bytes: the next checks take the inline path
  }
  // Every change of a rect's size or pivot, of the screen or of a canvas's scale moves the epoch.
  const uint64_t epoch = detail::uiGeometryEpoch;  // read first: reading the rect may move it
  // A different epoch means some geometry moved, not necessarily this rect, so the rect itself is
  // compared below.
  if (builtEpoch_ == epoch) return true;
  const RectTransform* rt = rectTransform();
  if (!((rt ? rt->rect() : Rect{}) == built_.rect)) return false;
  // The rect as built at this epoch too: until it moves again the check is a flag test.
  builtEpoch_ = epoch;
  return true;
}

void Text::MarkTreeForRebuild() const { object()->transform()->MarkUiDirty(); }

bool Text::IsMeshDirtySlow() const { return dirty_ || !InputsUnchanged(); }

void Text::RebuildIfDirty() {
  if (AsBuilt() || (!dirty_ && InputsUnchanged())) return;
  // Must come before Build, which takes its settings from built_ and not from the live fields.
  CaptureInputs();
  Build();
}

void Text::ForceMeshUpdate() {
  CaptureInputs();
  Build();
}

void Text::Build() {
  const Inputs& in = built_;
  // Cleared before the hooks run, so a hook that calls SetVerticesDirty still gets its rebuild
  // next time.
  dirty_ = false;
  vertices_.clear();
  Scratch& scratch = TheScratch();
  textlayout::Split(text_, in.richText, scratch.glyphs, scratch.starts);
  const auto& glyphs = scratch.glyphs;
  const float size = static_cast<float>(in.fontSize);
  const float advance = size * 0.5f;
  Lines(glyphs, advance, scratch.lines);
  const auto& lines = scratch.lines;
  const float blockHeight = size * static_cast<float>(lines.size());
  const Rect& r = in.rect;
  // The anchor's share of the spare height goes above the block. With yMax 50, height 100 and two
  // lines of 20, a middle anchor starts at 50 - 60 x 0.5 = 20. Text taller than the rect makes the
  // spare height negative and spills over by the same share.
  const float top = r.yMax() - (r.height - blockHeight) * AnchorY(in.alignment);
  vertices_.reserve(glyphs.size() * 6);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float pen = r.xMin() + (r.width - line.width) * AnchorX(in.alignment);
    const float lineTop = top - size * static_cast<float>(li);
    const float lineBottom = lineTop - size;
    for (size_t k = 0; k < line.count; ++k) {
      const auto& g = glyphs[line.first + k];
      const bool blank = g.markup || g.codePoint == '\n' || IsSpace(g.codePoint);
      const float left = pen;
      // Blank glyphs keep a quad of no width, so glyph n starts at vertex 6n when the hooks
      // receive the list.
      const float right = blank ? pen : pen + advance;
      if (!g.markup && g.codePoint != '\n') pen += advance;
      const UIVertex tl{{left, lineTop, 0.0f}, in.color, {0.0f, 1.0f}};
      const UIVertex tr{{right, lineTop, 0.0f}, in.color, {1.0f, 1.0f}};
      const UIVertex br{{right, lineBottom, 0.0f}, in.color, {1.0f, 0.0f}};
      const UIVertex bl{{left, lineBottom, 0.0f}, in.color, {0.0f, 0.0f}};
      vertices_.insert(vertices_.end(), {tl, tr, br, br, bl, tl});
    }
  }
  // Hooks may rewrite the list; each sees what the previous one left.
  bool anyHook = false;
  // A first pass without allocation, as a text may have no hooks.
  for (Component* c : object()->components()) anyHook = anyHook || dynamic_cast<IMeshModifier*>(c) != nullptr;
  if (!anyHook) return;
  // Held as references because a hook may remove or destroy components while the loop runs.
  std::vector<Ref<Component>> hooks;
  for (Component* c : object()->components())
    if (dynamic_cast<IMeshModifier*>(c)) hooks.emplace_back(c);
  for (const Ref<Component>& ref : hooks) {
    Component* c = ref.Resolve();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      dynamic_cast<IMeshModifier*>(c)->ModifyMesh(vertices_);
    } catch (...) {
      // A throwing hook does not stop the later ones; they get the vertices as it left them.
      World::ReportException(*c, "ModifyMesh", std::current_exception());
    }
  }
}

float Text::preferredWidth() const {
  // Uses its own buffers, not the shared scratch, and the live fields, so it is right before a
  // rebuild too. At fontSize 14, "ab\nabcd" is 4 x 7 = 28 wide.
  const auto glyphs = textlayout::Split(text, richText);
  float widest = 0.0f;
  for (const Line& l : Lines(glyphs, static_cast<float>(fontSize) * 0.5f)) widest = std::max(widest, l.width);
  return widest;
}

float Text::preferredHeight() const {
  const auto glyphs = textlayout::Split(text, richText);
  // Only the line count matters, so the advance is 0. An empty string is one line high, and a
  // trailing break adds a line.
  return static_cast<float>(fontSize) * static_cast<float>(Lines(glyphs, 0.0f).size());
}

ENGINE_COMPONENT_DEFINE(Text, Graphic, "engine")

}  // namespace engine
