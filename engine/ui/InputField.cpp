/*
 * Edits one line of text held twice: chars_ as code points, which the caret, selection and limit
 * count in, and text_ as its UTF-8 form for display and listeners. Focus starts with a pointer
 * press or ActivateInputField, and while it lasts Update turns keys and typed text into calls to
 * Edit and MoveCaret. Both end in Refresh, which updates the Text and scrolls it to keep the caret
 * in view. InputCaret draws the caret or selection from the field's state and the Text's layout.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(InputField);
ENGINE_COMPONENT(InputCaret);

void InputField::Awake() {
  Selectable::Awake();
  if (!textComponent)
    if (Transform* t = transform()->Find("Text")) textComponent = t->gameObject()->GetComponent<Text>();
  if (!placeholder)
    if (Transform* t = transform()->Find("Placeholder")) placeholder = t->gameObject()->GetComponent<Graphic>();
  if (Text* tc = textComponent.get()) {
    tc->richText = false;  // what is typed is shown as typed
    tc->horizontalOverflow = HorizontalWrapMode::Overflow;
    // An existing Caret child is reused, so a second one is not added. Being a stretched child of
    // the text, it moves along when the text scrolls.
    Transform* caretT = tc->transform()->Find("Caret");
    GameObject* caretGo = caretT ? caretT->gameObject() : CreateUiObject("Caret", tc->transform());
    caretGo->GetComponent<RectTransform>()->Stretch();
    auto* caret = caretGo->GetComponent<InputCaret>();
    if (!caret) caret = caretGo->AddComponent<InputCaret>();
    caret->field = this;
    caret->raycastTarget = false;
  }
  set_text(text_);  // applies the limit to a loaded text and shows it
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (focused_) DeactivateInputField();
}

void InputField::set_text(const std::string& t) {
  std::u32string next = DecodeUtf8(t);
  // Line breaks go before the limit is applied, so they use up no room: with a limit of 5, "ab", a
  // line break and "cdefg" become "abcde".
  std::erase_if(next, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit)
    next.resize(static_cast<size_t>(characterLimit));
  const std::string encoded = EncodeUtf8(next);
  const bool changed = encoded != text_;
  chars_ = std::move(next);
  text_ = encoded;
  // Both ends must lie within the new text before Refresh asks the layout for the caret position.
  caret_ = std::min(caret_, static_cast<int>(chars_.size()));
  anchor_ = std::min(anchor_, static_cast<int>(chars_.size()));
  Refresh();
  if (changed) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* tc = textComponent.get()) tc->text = text_;
  if (Graphic* p = placeholder.get()) p->set_enabled(chars_.empty());
  Text* tc = textComponent.get();
  if (!tc) return;
  auto* rt = tc->GetComponent<RectTransform>();
  // The unscrolled position is read once, before the first scroll; reading it again later would
  // add the scroll offset to itself.
  if (!restKnown_) restX_ = rt->anchoredPosition.x, restKnown_ = true;
  // Keep the caret inside the box: scroll the text by whole steps of a quarter of its width.
  const Rect r = rt->rect();
  int line = 0;
  const float x = tc->layout().CaretPosition(caret_, line).x;
  // In a box 100 wide, a caret at x 220 sets the scroll to 145 and shows at 75. Moving back to 130
  // would show it at -15, so the scroll becomes 105 and it shows at 25. A caret that fits without
  // scrolling resets it to 0.
  if (x - scrollX_ > r.width - caretWidth) scrollX_ = x - r.width * 0.75f;
  if (x - scrollX_ < 0) scrollX_ = std::max(0.0f, x - r.width * 0.25f);
  if (x < r.width - caretWidth) scrollX_ = 0;
  rt->anchoredPosition.x = restX_ - scrollX_;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  blinkStart_ = Time::unscaledTime;
  Input::StartTextInput();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so if deselecting or a listener leads back here, the nested
  // call returns at once and onEndEdit is not sent twice.
  focused_ = false;
  anchor_ = caret_;
  Input::StopTextInput();
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0) return true;
  // A rate of 2 gives a period of 0.5 s with the caret lit for the first 0.25 s. Edits and caret
  // moves restart blinkStart_, so the caret shows right after them.
  const double period = 1.0 / caretBlinkRate;
  return std::fmod(Time::unscaledTime - blinkStart_, period) < period * 0.5;
}

void InputField::DeleteSelection() {
  // The selection is the half-open range between caret and anchor, in either order; when they are
  // equal nothing is erased.
  const int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  chars_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  caret_ = anchor_ = a;
}

void InputField::Edit(const std::u32string& insert, bool notify) {
  // The selection goes first, so the room it frees counts towards the limit. With a limit of 5 and
  // "ll" selected in "hello", typing "abc" leaves room for 2 and gives "heabo" with the caret at
  // 4.
  DeleteSelection();
  std::u32string add;
  for (char32_t c : insert)
    if (c >= 0x20 && c != 0x7F) add += c;
  if (characterLimit > 0) {
    const int room = characterLimit - static_cast<int>(chars_.size());
    if (room <= 0)
      add.clear();
    else if (static_cast<int>(add.size()) > room)
      add.resize(static_cast<size_t>(room));
  }
  chars_.insert(static_cast<size_t>(caret_), add);
  caret_ = anchor_ = caret_ + static_cast<int>(add.size());
  const std::string encoded = EncodeUtf8(chars_);
  const bool changed = encoded != text_;
  text_ = encoded;
  blinkStart_ = Time::unscaledTime;
  Refresh();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::MoveCaret(int to, bool select) {
  caret_ = std::clamp(to, 0, static_cast<int>(chars_.size()));
  // With select the anchor stays put, so the range between it and the caret becomes the selection.
  if (!select) anchor_ = caret_;
  blinkStart_ = Time::unscaledTime;
  Refresh();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  // A field that stops being interactable while focused ends its edit here, before any key is
  // read.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const int n = static_cast<int>(chars_.size());
  if (Input::GetKeyDown(KeyCode::Backspace)) {
    // With nothing selected, the character before the caret is selected first, so Edit needs just
    // one way to delete. Delete does the same with the character after it.
    if (caret_ == anchor_ && caret_ > 0) anchor_ = caret_ - 1;
    Edit(U"");
  }
  if (Input::GetKeyDown(KeyCode::Delete)) {
    if (caret_ == anchor_ && caret_ < n) anchor_ = caret_ + 1;
    Edit(U"");
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    // Without shift an arrow leaves a selection at its near edge: with caret 5 and anchor 2, Left
    // goes to 2 and Right to 5.
    const bool collapse = !shift && caret_ != anchor_;
    MoveCaret(collapse ? std::min(caret_, anchor_) : caret_ - 1, shift);
  }
  if (Input::GetKeyDown(KeyCode::RightArrow)) {
    const bool collapse = !shift && caret_ != anchor_;
    MoveCaret(collapse ? std::max(caret_, anchor_) : caret_ + 1, shift);
  }
  if (Input::GetKeyDown(KeyCode::Home)) MoveCaret(0, shift);
  if (Input::GetKeyDown(KeyCode::End)) MoveCaret(static_cast<int>(chars_.size()), shift);
  if (!Input::inputString.empty()) Edit(DecodeUtf8(Input::inputString));
  // Comes after the typed text is inserted, so characters from the same frame are in the text
  // onEndEdit receives. Escape keeps the edit as well.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
      Input::GetKeyDown(KeyCode::Escape))
    DeactivateInputField();
}

int InputField::IndexAtPointer(const PointerEventData& e) {
  Text* tc = textComponent.get();
  if (!tc) return caret_;
  auto* rt = tc->GetComponent<RectTransform>();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, nullptr, local)) return caret_;
  const Rect r = rt->rect();
  // The layout counts from the top left with y down, the rect has y up, hence the flip. The text's
  // own rect moves when it scrolls, so no scroll offset is added.
  return tc->layout().IndexAt(Vector2(local.x - r.x, r.yMax() - local.y));
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  ActivateInputField();
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  // Without shift this sets the anchor too, and OnDrag then extends the selection from it.
  MoveCaret(IndexAtPointer(e), shift);
}

void InputField::OnDrag(PointerEventData& e) {
  if (focused_) MoveCaret(IndexAtPointer(e), true);
}

std::shared_ptr<Texture2D> InputCaret::mainTexture() const { return Sprites::White()->texture; }

void InputCaret::PopulateMesh(UiMesh& mesh, const Rect& rect, float) {
  InputField* f = field.get();
  if (!f || !f->isFocused() || !f->textComponent) return;
  const TextLayout& t = f->textComponent->layout();
  const auto white = Sprites::White();
  // All corners sample the centre of the white sprite, so the boxes get a flat colour with no
  // blending at its edges.
  const float u = (white->uv.x + white->uv.z) * 0.5f, v = (white->uv.y + white->uv.w) * 0.5f;
  auto box = [&](float x0, float top, float x1, float height, const Color& c) {
    mesh.AddQuad(rect.x + x0, rect.yMax() - top - height, rect.x + x1, rect.yMax() - top, u, v, u, v, Color32(c), rect);
  };
  // A layout without lines still needs a caret height: a font size of 20 gives 24.
  const float lineHeight = t.lines.empty() ? f->textComponent->fontSize * 1.2f : t.lines[0].height;
  const int a = std::min(f->caretPosition(), f->selectionAnchor()),
            b = std::max(f->caretPosition(), f->selectionAnchor());
  if (a != b) {
    int la = 0, lb = 0;
    const Vector2 pa = t.CaretPosition(a, la), pb = t.CaretPosition(b, lb);
    // A selection is drawn only when both of its ends are on the same line.
    if (la == lb) box(pa.x, pa.y, pb.x, lineHeight, f->selectionColor);
  } else if (f->caretVisible()) {
    int line = 0;
    const Vector2 p = t.CaretPosition(f->caretPosition(), line);
    box(p.x - f->caretWidth * 0.5f, p.y, p.x + f->caretWidth * 0.5f, lineHeight, f->caretColor);
  }
}

}  // namespace engine
