#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
class ScrollRect;

/// A long list in a ScrollRect made of only as many item copies as can be seen: the items
/// in view plus one are placed at their index and bound; an item scrolled out is reused for
/// the next index coming in. `bind(index, item)` is called when an item starts showing an
/// index, never again while it keeps it.
class RecyclingList : public Behaviour {
 public:
  Ref<ScrollRect> scrollRect;       // defaults to the one on this object
  Ref<RectTransform> itemTemplate;  // an inactive child of the content
  float itemSize = 100.0f;          // along the scroll axis, canvas units
  float spacing = 0.0f;
  float paddingStart = 0.0f, paddingEnd = 0.0f;
  std::function<void(int index, RectTransform* item)> bind;

  /// Sets the number of rows, sizes the content and rebinds what shows.
  void SetCount(int count);
  int count() const { return count_; }
  /// Binds every shown item again (the data changed).
  void Refresh();
  /// The indices shown now, ascending.
  std::vector<int> shownIndices() const;
  /// The item showing `index`, or null when it is out of view.
  RectTransform* ItemFor(int index) const;
  /// Brings the list up to date with the scroll position now (LateUpdate does it every frame).
  void UpdateRange();
  /// First and last index of the range to show for the current scroll position.
  void VisibleRange(int& first, int& last);

  void LateUpdate() override { UpdateRange(); }

  template <class V>
  void Visit(V& v) {
    v("scrollRect", scrollRect);
    v("itemTemplate", itemTemplate);
    v("itemSize", itemSize);
    v("spacing", spacing);
    v("paddingStart", paddingStart);
    v("paddingEnd", paddingEnd);
    v("count", count_);
  }

 private:
  int Axis();
  void Place(RectTransform* item, int index);
  int count_ = 0;
  std::map<int, Ref<RectTransform>> shown_;
  std::vector<Ref<RectTransform>> spare_;
};

}  // namespace engine
