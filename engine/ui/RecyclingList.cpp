/*
 * Shows a long list through a small pool of item copies. SetCount sizes the content and calls
 * Refresh, which empties shown_ into spare_; UpdateRange then asks VisibleRange for the indices
 * wanted, retires items outside them, and fills the gaps from spare_ or by copying the template.
 * LateUpdate repeats UpdateRange, where indices already in shown_ are left alone, so scrolling
 * binds only the newcomers.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ENGINE_COMPONENT(RecyclingList);

int RecyclingList::Axis() {
  ScrollRect* s = scrollRect.get();
  return s && s->horizontal && !s->vertical ? 0 : 1;
}

void RecyclingList::SetCount(int count) {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  count_ = std::max(0, count);
  ScrollRect* s = scrollRect.get();
  RectTransform* content = s ? s->content.get() : nullptr;
  if (content) {
    const float stride = itemSize + spacing;
    // Spacing lies only between rows, so the last one's is taken off: 10 rows of 100 with spacing
    // 10 and no padding give 10 * 110 - 10 = 1090.
    const float length = paddingStart + paddingEnd + (count_ > 0 ? count_ * stride - spacing : 0.0f);
    content->SetSizeWithCurrentAnchors(Axis(), length);
  }
  Refresh();
}

void RecyclingList::Refresh() {
  for (auto& [index, item] : shown_)
    if (RectTransform* r = item.get()) {
      r->gameObject()->SetActive(false);
      spare_.push_back(item);
    }
  // With shown_ emptied, UpdateRange treats each index in range as new and binds it again.
  shown_.clear();
  UpdateRange();
}

void RecyclingList::VisibleRange(int& first, int& last) {
  first = 0, last = -1;
  ScrollRect* s = scrollRect.get();
  RectTransform* content = s ? s->content.get() : nullptr;
  RectTransform* view = s ? s->viewRect() : nullptr;
  if (!content || !view || count_ == 0) return;
  const int axis = Axis();
  // Distance from the content's leading edge (top, or left) to the view's, in content units.
  Vector3 cc[4], vc[4];
  content->GetWorldCorners(cc);
  view->GetWorldCorners(vc);
  Transform* ct = content->transform();
  const Vector3 cLead = ct->InverseTransformPoint(axis == 1 ? cc[1] : cc[0]);
  const Vector3 vLead = ct->InverseTransformPoint(axis == 1 ? vc[1] : vc[0]);
  const Vector3 vTrail = ct->InverseTransformPoint(axis == 1 ? vc[0] : vc[3]);
  // y grows upward, so the vertical difference is reversed; either way from grows as the list is
  // scrolled towards its end.
  const float from = axis == 1 ? cLead.y - vLead.y : vLead.x - cLead.x;
  const float span = axis == 1 ? vLead.y - vTrail.y : vTrail.x - vLead.x;
  const float stride = std::max(itemSize + spacing, 1.0f);
  // With stride 100, no padding, from 250 and span 300, first is 2 and last is 6: rows 2 to 5 are
  // in view.
  first = static_cast<int>(std::floor((from - paddingStart) / stride));
  // The last row reaching into the view, plus one ready below it.
  last = static_cast<int>(std::ceil((from + span - paddingStart) / stride)) - 1 + 1;
  first = std::clamp(first, 0, count_ - 1);
  last = std::clamp(last, first, count_ - 1);
}

void RecyclingList::Place(RectTransform* item, int index) {
  const int axis = Axis();
  const float at = paddingStart + index * (itemSize + spacing);
  if (axis == 1) {
    item->anchorMin.y = item->anchorMax.y = 1.0f;
    item->sizeDelta.y = itemSize;
    // The pivot is placed so that the item's top edge lands at the offset: index 2, size 100,
    // pivot 0.5 and no spacing or padding give -(200 + 50) = -250.
    item->anchoredPosition.y = -(at + itemSize * (1.0f - item->pivot.y));
  } else {
    item->anchorMin.x = item->anchorMax.x = 0.0f;
    item->sizeDelta.x = itemSize;
    item->anchoredPosition.x = at + itemSize * item->pivot.x;
  }
}

void RecyclingList::UpdateRange() {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  RectTransform* tmpl = itemTemplate.get();
  ScrollRect* s = scrollRect.get();
  if (!tmpl || !s || !s->content) return;
  if (tmpl->gameObject()->activeSelf()) tmpl->gameObject()->SetActive(false);
  int first = 0, last = -1;
  VisibleRange(first, last);
  // Retiring comes before filling, so an item leaving the view can serve an incoming index in the
  // same pass.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (it->first < first || it->first > last || !it->second) {
      if (RectTransform* item = it->second.get()) {
        item->gameObject()->SetActive(false);
        spare_.push_back(item);
      }
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    if (shown_.count(i)) continue;
    RectTransform* item = nullptr;
    // Refs that have gone null are dropped on the way to a usable spare.
    while (!item && !spare_.empty()) {
      item = spare_.back().get();
      spare_.pop_back();
    }
    if (!item) {
      GameObject* copy = InstantiateObject(tmpl->gameObject(), s->content->transform());
      item = copy->GetComponent<RectTransform>();
      copy->set_name(tmpl->gameObject()->name() + " (item)");
    }
    Place(item, i);
    item->gameObject()->SetActive(true);
    shown_[i] = item;
    // bind runs last, so ItemFor(i) already returns the active item inside it.
    if (bind) bind(i, item);
  }
}

std::vector<int> RecyclingList::shownIndices() const {
  std::vector<int> out;
  for (auto& [i, item] : shown_)
    if (item) out.push_back(i);
  return out;
}

RectTransform* RecyclingList::ItemFor(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.get();
}

}  // namespace engine
