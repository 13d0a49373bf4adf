/*
 * Turns mouse state and a list of raycast targets into hover, press, drag, click, scroll and
 * selection calls on components. Process drives it all: it stores the targets, refreshes the
 * shared event data, finds the object under the pointer, then runs the steps in a fixed order.
 * Press records which objects take the press and the drag, Move and Release act on them, and
 * Release clears them. Handlers receive the shared data by reference, so what they change is seen
 * by later steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

EventSystem::EventSystem() { current_ = this; }
EventSystem::~EventSystem() {
  // Another instance may have become current since, and must stay so.
  if (current_ == this) current_ = nullptr;
}

namespace {
bool Hits(const UiRaycastTarget& t, Vector2 p) {
  // The clip is half-open, so a point on the edge shared by two adjoining clips belongs to just
  // one; the rect test below includes both edges.
  if (p.x < t.clip[0] || p.y < t.clip[1] || p.x >= t.clip[2] || p.y >= t.clip[3]) return false;
  Graphic* g = t.graphic;
  Transform* tr = g->transform();
  // Testing in the graphic's local space keeps the hit area right when it is rotated or scaled.
  const Vector3 local = tr->InverseTransformPoint(Vector3(p.x, p.y, 0.0f));
  const Rect r = g->GetComponent<RectTransform>()->cachedRect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}
}  // namespace

GameObject* EventSystem::RaycastAt(Vector2 p) const {
  // Walks from the back, so the last target in the list wins where several overlap.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->graphic && Hits(*it, p)) return it->graphic->gameObject();
  return nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const {
  std::vector<GameObject*> out;
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->graphic && Hits(*it, p)) out.push_back(it->graphic->gameObject());
  return out;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* old = selected_.get();
  if (old == go) return;
  // Stored before the callbacks, so a handler that selects the same object again returns at the
  // check above.
  selected_ = go;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process(const std::vector<UiRaycastTarget>& targets) {
  targets_ = targets;
  const Vector2 pos = Input::mousePosition;
  data_.delta = pos - lastPosition_;
  data_.position = pos;
  data_.scrollDelta = Input::mouseScrollDelta;
  lastPosition_ = pos;
  GameObject* hit = RaycastAt(pos);
  data_.pointerCurrentRaycast = hit;
  UpdateHover(hit);
  // Press comes before the release test, so a press and release in the same frame can still make a
  // click.
  if (Input::GetMouseButtonDown(0)) Press(hit);
  if (pressed_) Move();
  // Casts again, because the handlers run above may have moved things under the pointer.
  if (Input::GetMouseButtonUp(0) && pressed_) Release(RaycastAt(Input::mousePosition));
  if (data_.scrollDelta != Vector2::zero)
    if (GameObject* h = GetEventHandler<IScrollHandler>(hit))
      Execute<IScrollHandler>(h, [this](IScrollHandler& s) { s.OnScroll(data_); });
}

void EventSystem::UpdateHover(GameObject* hit) {
  hovered_ = hit;
  std::vector<Ref<GameObject>> chain;
  // Ancestors join the chain, so moving between two children of one panel exits and enters the
  // children while the panel stays entered.
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  for (auto& old : entered_)
    if (GameObject* o = old.get(); o && std::find(chain.begin(), chain.end(), old) == chain.end())
      Execute<IPointerExitHandler>(o, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  for (auto& now : chain)
    if (std::find(entered_.begin(), entered_.end(), now) == entered_.end())
      Execute<IPointerEnterHandler>(now.get(), [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
  // Replaced only now, since both loops compare against the previous chain.
  entered_ = std::move(chain);
}

void EventSystem::Press(GameObject* hit) {
  pressed_ = true;
  data_.pressPosition = data_.position;
  data_.eligibleForClick = true;
  data_.dragging = false;
  data_.useDragThreshold = true;
  // Keeps the Move that follows in this frame from reporting travel made before the press as a
  // drag.
  data_.delta = Vector2::zero;
  // A press elsewhere ends the edit of the selected field.
  SetSelectedGameObject(GetEventHandler<ISelectHandler>(hit));

  GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
  if (press) {
    data_.pointerPress = press;
    Execute<IPointerDownHandler>(press, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  } else {
    // An object that handles only clicks can still take the press, but gets no down call.
    press = GetEventHandler<IPointerClickHandler>(hit);
  }
  press_ = press;
  rawPress_ = hit;
  data_.pointerPress = press;
  GameObject* drag = GetEventHandler<IDragHandler>(hit);
  drag_ = drag;
  data_.pointerDrag = drag;
  // Sent before any drag starts, so the handler can clear useDragThreshold and have Move obey it.
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move() {
  GameObject* drag = drag_.get();
  if (!drag) return;
  data_.pointerDrag = drag;
  if (!data_.dragging) {
    // Measured from the press point, so slow movement adds up over frames until it passes the
    // threshold.
    const float moved = Vector2::Distance(data_.position, data_.pressPosition);
    if (data_.useDragThreshold && moved < pixelDragThreshold) return;
    data_.dragging = true;
    Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    // Dragging something else than what was pressed (a list under a button) cancels the press.
    if (GameObject* press = press_.get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      // Forgetting the press keeps Release from sending it a second up call.
      press_ = nullptr;
      data_.eligibleForClick = false;
    }
  }
  if (data_.delta != Vector2::zero) Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(GameObject* hit) {
  pressed_ = false;
  GameObject* press = press_.get();
  data_.pointerPress = press;
  Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* clickHere = GetEventHandler<IPointerClickHandler>(hit);
  // Compares handlers rather than the raw hits, so pressing a button's label and releasing on its
  // background still clicks.
  if (press && data_.eligibleForClick && clickHere == press) {
    ++data_.clickCount;
    Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  // The end call goes out only if a drag really began.
  if (GameObject* drag = drag_.get(); drag && data_.dragging)
    Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  press_ = rawPress_ = drag_ = nullptr;
  data_.pointerPress = data_.pointerDrag = nullptr;
}

}  // namespace engine
