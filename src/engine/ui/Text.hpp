#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect.hpp"
#include "engine/media/Font.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
ENGINE_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight})

// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top ... 1 bottom) share of an anchor.
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

struct UIVertex {
  Vec3 position;
  Color32 color;
  Vec2 uv;
};

// A component that rewrites a text mesh after it is built (gradients,
// shadows). The hooks of an object's enabled components run in attach order.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// A label. The string is kept verbatim, rich-text tags included. Its mesh has
// one quad per code point (spaces, line breaks and markup too), six vertices
// each: top-left, top-right, bottom-right, bottom-right, bottom-left,
// top-left. Glyphs are measured monospace: advance fontSize / 2, height
// fontSize. Whitespace and markup quads have no width; markup takes no room.
class Text : public Graphic {
 public:
  // The string, read-only: writes go through SetText, which counts changes so
  // the rebuild's per-frame check compares a number instead of the string.
  const std::string& text = text_;
  Ref<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;

  // A different string counts as a change; the same one changes nothing.
  void SetText(std::string_view value);
  // Room for a string of n bytes, so that a label set again and again (a
  // bubble's review) takes a longer one without an allocation.
  void ReserveText(size_t n) { text_.reserve(n); }
  // Moves at every change of the string.
  uint64_t textVersion() const { return textVersion_; }

  // The mesh as of the last rebuild (the UI rebuild of the frame, or ForceMeshUpdate).
  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  // Builds the mesh and runs the hooks now.
  void ForceMeshUpdate();
  // Rebuilds at the next UI rebuild even if nothing it reads has changed (a hook's settings did).
  void SetVerticesDirty() { dirty_ = true; }
  // Whether the next UI rebuild will rebuild this mesh.
  bool IsMeshDirty() const { return AsBuilt() ? false : IsMeshDirtySlow(); }
  // Called by the UI rebuild.
  void RebuildIfDirty();
  // Asks the next UI rebuild to lay out the tree this text is in (its preferred size may have changed).
  void MarkTreeForRebuild() const;

  // The room the text takes with this metric: the widest line, and lines x fontSize.
  float preferredWidth() const;
  float preferredHeight() const;

  FIELDS(Text, field("text", &Text::text_), field("font", &Text::font), field("fontSize", &Text::fontSize),
         field("alignment", &Text::alignment), field("richText", &Text::richText))

 private:
  struct Inputs {
    uint64_t textVersion = 0;
    Handle font;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false;
    Color32 color;
    Rect rect;
    bool operator==(const Inputs&) const = default;
  };
  // Records what the mesh is built from in built_.
  void CaptureInputs();
  // What CaptureInputs would record equals built_.
  bool InputsUnchanged() const;
  // The rebuild's per-frame check, inline: every input has the bits it was
  // built from and no rect moved since. False says nothing; the full compare decides.
  bool AsBuilt() const {
    return !dirty_ && textVersion_ == built_.textVersion && builtEpoch_ == detail::uiGeometryEpoch &&
           fontSize == built_.fontSize && alignment == built_.alignment && richText == built_.richText &&
           font.handle() == built_.font && std::memcmp(&color, &builtColor_, sizeof color) == 0;
  }
  bool IsMeshDirtySlow() const;
  void Build();

  // What the per-frame check reads comes first.
  uint64_t textVersion_ = 1;
  bool dirty_ = true;
  Inputs built_;
  mutable Color builtColor_{-1.0f, -1.0f, -1.0f, -1.0f};  // the float colour built_ was made from
  // The UI geometry epoch the rect was read at: while it stands, the rect has not moved.
  mutable uint64_t builtEpoch_ = 0;
  // Loading and cloning fill the string through the field table; that happens
  // before the first build, which dirty_ forces.
  std::string text_;
  std::vector<UIVertex> vertices_;
};
ENGINE_COMPONENT_DECL(Text)

namespace textlayout {
// One entry per code point of s, in order, telling whether it belongs to a
// recognised rich-text tag. An invalid UTF-8 byte counts as one U+FFFD.
struct Glyph {
  uint32_t codePoint;
  bool markup;
};
std::vector<Glyph> Split(const std::string& s, bool richText);
// The same into reused buffers (starts: each glyph's byte offset).
void Split(const std::string& s, bool richText, std::vector<Glyph>& out, std::vector<size_t>& starts);
}  // namespace textlayout

}  // namespace engine
