#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Space kept free inside a rect, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  template <class V>
  void Visit(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

/// Places the active children of its object (siblings in order) and reports the size they need.
class LayoutGroup : public Behaviour, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Positions (and, where the group controls it, sizes) the children along one axis.
  virtual void SetLayout(int axis) = 0;

  float LayoutMinSize(int axis) override;
  float LayoutPreferredSize(int axis) override;
  float LayoutFlexibleSize(int) override { return -1.0f; }

 protected:
  /// Active children with a RectTransform that take part in layout.
  std::vector<RectTransform*> Children() const;
  virtual float Calculate(int axis, bool preferred) = 0;
  /// Puts a child at `pos` from the parent's left (x) or top (y) edge with `size`.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos);
  float Inner(int axis) const;
  float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
  float AlignmentFraction(int axis) const {
    return axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
  }
};

/// Children in a row (horizontal) or a column (vertical, top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  void SetLayout(int axis) override;

  template <class V>
  void Visit(V& v) {
    v("padding", padding);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("reverseArrangement", reverseArrangement);
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}
  float Calculate(int axis, bool preferred) override;

 private:
  void ChildSizes(RectTransform* c, int axis, float& min, float& pref, float& flex) const;
  int mainAxis_;
};

/// A row of children, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

/// A column of children, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

/// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout(int axis) override;
  /// Columns and rows for `count` children in the current rect.
  void GridSize(int count, int& columns, int& rows) const;

  template <class V>
  void Visit(V& v) {
    v("padding", padding);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

 protected:
  float Calculate(int axis, bool preferred) override;
};

NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Corner, {{GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
                                                       {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
                                                       {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
                                                       {GridLayoutGroup::Corner::LowerRight, "LowerRight"}})
NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Axis, {{GridLayoutGroup::Axis::Horizontal, "Horizontal"},
                                                     {GridLayoutGroup::Axis::Vertical, "Vertical"}})
NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Constraint,
                             {{GridLayoutGroup::Constraint::Flexible, "Flexible"},
                              {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                              {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}})

/// Resizes its own rect to what its content asks for (a group's or a text's preferred size).
class ContentSizeFitter final : public Behaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Applies the fit along one axis now.
  void SetLayout(int axis);

  template <class V>
  void Visit(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }
};

NLOHMANN_JSON_SERIALIZE_ENUM(ContentSizeFitter::FitMode, {{ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                                                          {ContentSizeFitter::FitMode::MinSize, "MinSize"},
                                                          {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}})

}  // namespace engine
