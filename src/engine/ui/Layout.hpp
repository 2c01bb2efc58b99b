#pragma once

#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  FIELDS(RectOffset, field("left", &RectOffset::left), field("right", &RectOffset::right),
         field("top", &RectOffset::top), field("bottom", &RectOffset::bottom))
};

// Per-child layout settings. Negative preferred sizes mean "not set".
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;

  FIELDS(LayoutElement, field("ignoreLayout", &LayoutElement::ignoreLayout),
         field("preferredWidth", &LayoutElement::preferredWidth),
         field("preferredHeight", &LayoutElement::preferredHeight))
};
ENGINE_COMPONENT_DECL(LayoutElement)

// Places its active children (LayoutElement.ignoreLayout ones excepted) at
// the UI rebuild or on ForceRebuildLayout, parents first. Placed children are
// anchored to the parent's top-left corner (anchors (0, 1)).
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The children this group places, in sibling order.
  std::vector<RectTransform*> LaidOutChildren() const;
  virtual void SetLayout() = 0;
  // Padding plus what the children need, spacing included.
  virtual Vec2 PreferredSize() const = 0;

  FIELDS(LayoutGroup, field("padding", &LayoutGroup::padding), field("childAlignment", &LayoutGroup::childAlignment))

 protected:
  // Puts child's top-left corner at (x, y) from this rect's top-left (y grows downward), at the given size.
  void Place(RectTransform& child, float x, float y, Vec2 size) const;
};
ENGINE_COMPONENT_DECL(LayoutGroup)

// Children keep their sizes; the row (or column) is aligned in the padded rect.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;

  FIELDS(HorizontalOrVerticalLayoutGroup, field("spacing", &HorizontalOrVerticalLayoutGroup::spacing))

 protected:
  void Lay(bool vertical);
  Vec2 Preferred(bool vertical) const;
};
ENGINE_COMPONENT_DECL(HorizontalOrVerticalLayoutGroup)

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayout() override { Lay(false); }
  Vec2 PreferredSize() const override { return Preferred(false); }
};
ENGINE_COMPONENT_DECL(HorizontalLayoutGroup)

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayout() override { Lay(true); }
  Vec2 PreferredSize() const override { return Preferred(true); }
};
ENGINE_COMPONENT_DECL(VerticalLayoutGroup)

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENGINE_ENUM(GridConstraint, {"Flexible", GridConstraint::Flexible},
            {"FixedColumnCount", GridConstraint::FixedColumnCount}, {"FixedRowCount", GridConstraint::FixedRowCount})

// Fills row by row from the upper left; every child takes cellSize.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  Vec2 PreferredSize() const override;
  // Columns used for n children.
  int Columns(size_t n) const;

  FIELDS(GridLayoutGroup, field("cellSize", &GridLayoutGroup::cellSize), field("spacing", &GridLayoutGroup::spacing),
         field("constraint", &GridLayoutGroup::constraint), field("constraintCount", &GridLayoutGroup::constraintCount))
};
ENGINE_COMPONENT_DECL(GridLayoutGroup)

enum class FitMode { Unconstrained, MinSize, PreferredSize };
ENGINE_ENUM(FitMode, {"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
            {"PreferredSize", FitMode::PreferredSize})

// Sizes its rect to the preferred size of what is on its object: a layout
// group's padding + children + spacing, else a text's, else a LayoutElement's.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();

  FIELDS(ContentSizeFitter, field("horizontalFit", &ContentSizeFitter::horizontalFit),
         field("verticalFit", &ContentSizeFitter::verticalFit))
};
ENGINE_COMPONENT_DECL(ContentSizeFitter)

// The preferred size of a node for its parent's layout and fitters.
Vec2 PreferredSizeOf(const RectTransform& rect);

// Fitters bottom-up, then layout groups top-down, over rect's subtree.
void ForceRebuildLayout(RectTransform& rect);

}  // namespace engine
