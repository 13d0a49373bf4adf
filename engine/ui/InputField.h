#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

/// A one-line text box. A press focuses it (SDL text input starts, the caret blinks, the press
/// places the caret and a drag selects); typing inserts at the caret up to `characterLimit`
/// characters; Backspace, Delete, Left/Right (with Shift to select), Home and End edit;
/// Return, Escape or a press elsewhere ends the edit and calls onEndEdit. The "Placeholder"
/// child shows while the text is empty. A text wider than the box scrolls to keep the caret in
/// view; a RectMask2D on the box clips it.
class InputField : public Selectable,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Ref<Text> textComponent;       // defaults to the child "Text"
  Ref<Graphic> placeholder;      // defaults to the child "Placeholder"
  int characterLimit = 0;        // 0: no limit
  float caretBlinkRate = 0.85f;  // blinks per second
  float caretWidth = 3.0f;       // canvas units
  Color caretColor{0.2f, 0.22f, 0.3f, 1.0f};
  Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  /// Replaces the text (clipped to the limit); listeners hear it when it changed.
  void set_text(const std::string& t);
  bool isFocused() const { return focused_; }
  /// Caret and selection anchor, in characters.
  int caretPosition() const { return caret_; }
  int selectionAnchor() const { return anchor_; }
  /// Starts or ends an edit (the event system does this on press and on a press elsewhere).
  void ActivateInputField();
  void DeactivateInputField();
  /// True when the blinking caret is shown this frame.
  bool caretVisible() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("caretBlinkRate", caretBlinkRate);
    v("caretColor", caretColor);
    v("selectionColor", selectionColor);
    v("text", text_);
  }

 private:
  void Edit(const std::u32string& insert, bool notify = true);
  void DeleteSelection();
  int IndexAtPointer(const PointerEventData& e);
  void Refresh();
  void MoveCaret(int to, bool select);
  std::string text_;
  std::u32string chars_;
  int caret_ = 0, anchor_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  float scrollX_ = 0, restX_ = 0;
  bool restKnown_ = false;
};

/// Draws an input field's selection and caret over its text (made by the field as a child of
/// the text object).
class InputCaret final : public Graphic {
 public:
  Ref<InputField> field;
  void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  std::shared_ptr<Texture2D> mainTexture() const override;
  template <class V>
  void Visit(V& v) {
    v("field", field);
  }
};

}  // namespace engine
