/*
 * Measures UI children and places them in rows, columns or grids, and fits rects to their content.
 * Sizes flow upward: a query on an object asks its components, and a group among them answers by
 * querying its own children. Positions flow downward: SetLayout writes anchors, sizeDelta and
 * anchoredPosition on each child's RectTransform, using the group's own rect as it stands at that
 * moment. A rebuild therefore has to finish x before y and run fitters before groups.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(LayoutElement);
ENGINE_COMPONENT(HorizontalLayoutGroup);
ENGINE_COMPONENT(VerticalLayoutGroup);
ENGINE_COMPONENT(GridLayoutGroup);
ENGINE_COMPONENT(ContentSizeFitter);

namespace {

enum class SizeKind { Min, Preferred, Flexible };

// The opinion of the highest-priority enabled source that has one.
float Query(RectTransform* rt, int axis, SizeKind kind, float fallback) {
  if (!rt) return fallback;
  float best = fallback;
  int bestPriority = -1000;
  for (auto& c : rt->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->isEnabledSelf()) continue;
    const float v = kind == SizeKind::Min         ? e->LayoutMinSize(axis)
                    : kind == SizeKind::Preferred ? e->LayoutPreferredSize(axis)
                                                  : e->LayoutFlexibleSize(axis);
    if (v < 0.0f) continue;
    const int p = e->layoutPriority();
    // On equal priority the larger value wins, so component order doesn't matter: a text asking
    // for 120 and a group asking for 90, both at priority 0, give 120.
    if (p > bestPriority || (p == bestPriority && v > best)) best = v, bestPriority = p;
  }
  return best;
}

// Parents go first, so a nested group already has the size its outer group gave it when it reads
// its own rect. An inactive object cuts off its whole subtree.
template <class F>
void PreOrder(Transform* t, const F& fn) {
  if (!t->gameObject()->activeInHierarchy()) return;
  fn(t->gameObject());
  for (Transform* k : t->children()) PreOrder(k, fn);
}

// Children go first, so an inner fitter has its new size before an outer one measures a group that
// takes children's sizes from their rects.
template <class F>
void PostOrder(Transform* t, const F& fn) {
  if (!t->gameObject()->activeInHierarchy()) return;
  for (Transform* k : t->children()) PostOrder(k, fn);
  fn(t->gameObject());
}

}  // namespace

namespace LayoutUtility {
float GetMinSize(RectTransform* rt, int axis) { return std::max(0.0f, Query(rt, axis, SizeKind::Min, 0.0f)); }
// The result never drops below the minimum: a minimum of 50 with a preferred size of 30 gives 50.
// ChildSizes and the clamps in SetLayout rely on this order.
float GetPreferredSize(RectTransform* rt, int axis, float fallback) {
  return std::max(GetMinSize(rt, axis), Query(rt, axis, SizeKind::Preferred, fallback));
}
float GetFlexibleSize(RectTransform* rt, int axis) { return std::max(0.0f, Query(rt, axis, SizeKind::Flexible, 0.0f)); }
bool IgnoresLayout(RectTransform* rt) {
  auto* e = rt ? rt->GetComponent<LayoutElement>() : nullptr;
  return e && e->enabled() && e->ignoreLayout;
}
}  // namespace LayoutUtility

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || !root->transform()) return;
  root->SyncTransforms();
  for (int axis = 0; axis < 2; ++axis) {
    PostOrder(root->transform(), [axis](GameObject* go) {
      if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout(axis);
    });
    // Groups run after the fitters, so a group that controls its children's size overwrites what a
    // child's fitter has just set on this axis.
    PreOrder(root->transform(), [axis](GameObject* go) {
      for (auto* g : go->GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout(axis);
    });
  }
}

// --- LayoutGroup ---

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    // Tests the child's own flag rather than the hierarchy's, so a group under an inactive parent
    // still measures its children.
    if (!t->gameObject()->activeSelf()) continue;
    auto* rt = t->gameObject()->GetComponent<RectTransform>();
    if (rt && !LayoutUtility::IgnoresLayout(rt)) out.push_back(rt);
  }
  return out;
}

// The object must carry a RectTransform. The result is negative when padding exceeds the rect: 30
// wide with 20 on each side gives -10.
float LayoutGroup::Inner(int axis) const {
  const Rect r = GetComponent<RectTransform>()->rect();
  return axis == 0 ? r.width - padding.horizontal() : r.height - padding.vertical();
}

float LayoutGroup::LayoutMinSize(int axis) { return Calculate(axis, false); }
float LayoutGroup::LayoutPreferredSize(int axis) { return Calculate(axis, true); }

// Both anchors collapse onto the parent's left or top edge, which makes sizeDelta the size itself;
// the pivot is then offset from that edge. With pos 10, size 40 and a centred pivot, x becomes 30,
// and y becomes -30 because y points up.
void LayoutGroup::SetChildAlongAxis(RectTransform* c, int axis, float pos, float size) {
  if (axis == 0) {
    c->anchorMin.x = c->anchorMax.x = 0.0f;
    c->sizeDelta.x = size;
    c->anchoredPosition.x = pos + size * c->pivot.x;
  } else {
    c->anchorMin.y = c->anchorMax.y = 1.0f;
    c->sizeDelta.y = size;
    c->anchoredPosition.y = -(pos + size * (1.0f - c->pivot.y));
  }
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* c, int axis, float pos) {
  // The size has to be read before the anchors collapse: a child stretched over a 200-wide parent
  // with zero sizeDelta would otherwise lose its 200 units.
  const Rect r = c->rect();
  SetChildAlongAxis(c, axis, pos, axis == 0 ? r.width : r.height);
}

// --- HorizontalOrVerticalLayoutGroup ---

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* c, int axis, float& min, float& pref,
                                                 float& flex) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::GetMinSize(c, axis);
    pref = LayoutUtility::GetPreferredSize(c, axis, 0.0f);
    flex = LayoutUtility::GetFlexibleSize(c, axis);
  } else {
    // Equal minimum and preferred sizes mean that an uncontrolled child's slot can't shrink below
    // its current size.
    const Rect r = c->rect();
    min = pref = axis == 0 ? r.width : r.height;
    flex = 0.0f;
  }
  // This applies to uncontrolled children too: their slot takes a share of the surplus while their
  // own size stays.
  if (expand) flex = std::max(flex, 1.0f);
}

// Adds up sizes and gaps along the main axis but takes the largest child across it. A row of 50,
// 80 and 30 with spacing 10 and padding 5 on both sides reports 160 + 20 + 10 = 190 as its width.
float HorizontalOrVerticalLayoutGroup::Calculate(int axis, bool preferred) {
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float total = 0.0f;
  const auto kids = Children();
  for (RectTransform* c : kids) {
    float mn, pf, fx;
    ChildSizes(c, axis, mn, pf, fx);
    const float s = preferred ? pf : mn;
    total = axis == mainAxis_ ? total + s : std::max(total, s);
  }
  if (axis == mainAxis_ && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  return total + pad;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  auto kids = Children();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float inner = Inner(axis);
  const float align = AlignmentFraction(axis);
  if (axis != mainAxis_) {
    for (RectTransform* c : kids) {
      float mn, pf, fx;
      ChildSizes(c, axis, mn, pf, fx);
      // Across the main axis a child with flexible weight fills the inner space, others stop at
      // their preferred size, and neither goes below its minimum. With inner 100, minimum 20 and
      // preferred 60, weight 0 gives 60 and weight 1 gives 100. The max keeps the upper bound from
      // falling under the lower one, as std::clamp requires.
      const float size = control ? std::clamp(inner, mn, fx > 0.0f ? std::max(inner, mn) : pf)
                                 : (axis == 0 ? c->rect().width : c->rect().height);
      const float pos = PaddingStart(axis) + (inner - size) * align;
      if (control)
        SetChildAlongAxis(c, axis, pos, size);
      else
        SetChildPositionAlongAxis(c, axis, pos);
    }
    return;
  }
  float totalMin = 0, totalPref = 0, totalFlex = 0;
  std::vector<float> mins(kids.size()), prefs(kids.size()), flexes(kids.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    ChildSizes(kids[i], axis, mins[i], prefs[i], flexes[i]);
    totalMin += mins[i], totalPref += prefs[i], totalFlex += flexes[i];
  }
  const float gaps = kids.size() > 1 ? spacing * static_cast<float>(kids.size() - 1) : 0.0f;
  const float avail = inner - gaps;
  float lerp = 1.0f, perFlex = 0.0f;
  // When space is short, each child slides from preferred towards minimum by the same fraction.
  // Totals of 100 minimum and 200 preferred with 150 available give 0.5, so a child with 20 and 60
  // gets 40. Below the total minimum the fraction stays at 0 and the children overflow. The second
  // test avoids dividing by zero.
  if (avail < totalPref && totalPref > totalMin)
    lerp = std::clamp((avail - totalMin) / (totalPref - totalMin), 0.0f, 1.0f);
  // Surplus is shared by weight: 90 spare units over weights 1 and 2 widen the slots by 30 and 60.
  if (avail > totalPref && totalFlex > 0.0f) perFlex = (avail - totalPref) / totalFlex;
  float pos = PaddingStart(axis);
  // Alignment shifts the whole block only if no child absorbs the surplus; otherwise the slots
  // already fill the space.
  if (perFlex == 0.0f && avail > totalPref) pos += (avail - totalPref) * align;
  for (size_t i = 0; i < kids.size(); ++i) {
    const float base = mins[i] + (prefs[i] - mins[i]) * lerp;
    const float slot = base + flexes[i] * perFlex;
    if (control) {
      SetChildAlongAxis(kids[i], axis, pos, slot);
    } else {
      // A child whose size the group leaves alone sits in its slot by the alignment.
      const float own = axis == 0 ? kids[i]->rect().width : kids[i]->rect().height;
      SetChildPositionAlongAxis(kids[i], axis, pos + (slot - own) * align);
    }
    pos += slot + spacing;
  }
}

// --- GridLayoutGroup ---

void GridLayoutGroup::GridSize(int count, int& columns, int& rows) const {
  // An empty group counts as one cell, which keeps columns and rows at 1 or more.
  const int n = std::max(count, 1);
  const float width = GetComponent<RectTransform>()->rect().width - padding.horizontal();
  const float height = GetComponent<RectTransform>()->rect().height - padding.vertical();
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = (n + columns - 1) / columns;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = (n + rows - 1) / rows;
  } else if (startAxis == Axis::Horizontal) {
    // Each cell but the last is followed by a gap, so one extra gap is added before dividing:
    // width 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The 0.001 keeps
    // float rounding from losing a column on an exact fit.
    columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    columns = std::min(columns, n);
    rows = (n + columns - 1) / columns;
  } else {
    rows = std::max(1, static_cast<int>(std::floor((height + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    rows = std::min(rows, n);
    columns = (n + rows - 1) / rows;
  }
}

float GridLayoutGroup::Calculate(int axis, bool preferred) {
  const int n = static_cast<int>(Children().size());
  int cols = 1, rows = 1;
  // A flexible grid's width is reported without looking at its current rect: one column at
  // minimum, and a roughly square grid when preferred, so 7 children ask for 3 columns. Its height
  // goes through GridSize, which with a horizontal start axis depends on the width already set.
  if (axis == 0 && constraint == Constraint::Flexible) {
    cols = preferred ? std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))) : 1;
  } else {
    GridSize(n, cols, rows);
  }
  const int cells = axis == 0 ? cols : rows;
  const float cell = axis == 0 ? cellSize.x : cellSize.y, gap = axis == 0 ? spacing.x : spacing.y;
  return (axis == 0 ? padding.horizontal() : padding.vertical()) + cells * cell + std::max(0, cells - 1) * gap;
}

void GridLayoutGroup::SetLayout(int axis) {
  const auto kids = Children();
  int cols = 1, rows = 1;
  GridSize(static_cast<int>(kids.size()), cols, rows);
  // Relies on the enumerator order of Corner: odd values are on the right and values from 2 up are
  // at the bottom, so LowerLeft (2) gives 0 and 1.
  const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  const float used =
      axis == 0 ? cols * cellSize.x + (cols - 1) * spacing.x : rows * cellSize.y + (rows - 1) * spacing.y;
  const float start = PaddingStart(axis) + (Inner(axis) - used) * AlignmentFraction(axis);
  for (size_t i = 0; i < kids.size(); ++i) {
    const int k = static_cast<int>(i);
    // Child 4 lands at column 1, row 1 when rows of 3 are filled first, and at column 2, row 0
    // when columns of 2 are filled first. The corner flips below then mirror it.
    int x = startAxis == Axis::Horizontal ? k % cols : k / rows;
    int y = startAxis == Axis::Horizontal ? k / cols : k % rows;
    if (cornerX == 1) x = cols - 1 - x;
    if (cornerY == 1) y = rows - 1 - y;
    const float cell = axis == 0 ? cellSize.x : cellSize.y, gap = axis == 0 ? spacing.x : spacing.y;
    SetChildAlongAxis(kids[i], axis, start + (axis == 0 ? x : y) * (cell + gap), cell);
  }
}

// --- ContentSizeFitter ---

void ContentSizeFitter::SetLayout(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // The query covers this same object, so a group or text beside the fitter supplies the size. If
  // no component has an opinion, the rect collapses to 0.
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis, 0.0f);
  rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
