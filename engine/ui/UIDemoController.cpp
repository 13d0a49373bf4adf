/*
 * Drives a demo scene from two places. Start wires the list, slider, name field and play button
 * through callbacks and fills in their first texts, while Update recomputes the timer, panel fade
 * and minimap from the clock and spawns floating texts. The widget references that are used are
 * tested first, so a scene may leave some unset. coins_, floats_ and nextFloat_ are the state
 * carried between calls.
 */
#include "engine/ui/UIDemoController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"
#include "engine/ui/UiTweens.h"

namespace engine {

ENGINE_COMPONENT(UIDemoController);

namespace {
const char* kNames[] = {"Mochi", "Bao",   "Pip",     "Juno", "Kiki",  "Toby",   "Nova",    "Rex",   "Luna",
                        "Ziggy", "Pixel", "Bubbles", "Taco", "Sunny", "Noodle", "Waffles", "Olive", "Mango"};
const Color kTeams[] = {{0.36f, 0.56f, 0.98f}, {1.0f, 0.42f, 0.45f},  {0.3f, 0.82f, 0.5f},
                        {1.0f, 0.76f, 0.2f},   {0.66f, 0.45f, 0.95f}, {0.2f, 0.8f, 0.85f}};

// Puts a comma before each digit that has a multiple of three digits from itself to the end: in
// 9800 the 8 has three left, giving "9,800". The check for '-' stops -123456 from becoming
// "-,123,456".
std::string Thousands(int v) {
  const std::string digits = std::to_string(v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += ',';
    out += digits[i];
  }
  return out;
}

// Yields null when either the path or the component is missing, so callers test the result before
// using it.
template <class T>
T* Child(RectTransform* item, const char* path) {
  Transform* t = item->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void UIDemoController::Start() {
  if (RecyclingList* l = list.get()) {
    l->bind = [](int i, RectTransform* item) {
      const bool you = i == 3;
      // Ordinary rows set background 0 explicitly, so an item that showed the "You" row before
      // does not keep its highlight.
      if (auto* bg = Child<UIFrameIndex>(item, "Background")) bg->set_index(you ? 1 : 0);
      // Three rows share a rank: rows 0 to 2 ask for 15, rows 45 to 47 for 0. Rows 48 and 49 ask
      // for -1, which set_index clamps to 0.
      if (auto* rank = Child<UIAtlasFrame>(item, "Badge/Rank")) rank->set_index(15 - i / 3);
      if (auto* place = Child<Text>(item, "Place")) place->text = std::to_string(i + 1);
      // Names repeat after 18 rows with a number added, so row 18 is "Mochi 2" and row 36 is
      // "Mochi 3".
      if (auto* name = Child<Text>(item, "Name"))
        name->text =
            you ? "<b>You</b>" : std::string(kNames[i % 18]) + (i >= 18 ? " " + std::to_string(i / 18 + 1) : "");
      if (auto* score = Child<Text>(item, "Score")) score->text = Thousands(9800 - i * 173);
    };
    l->SetCount(50);
  }
  if (Slider* s = slider.get()) {
    Ref<Text> label = sliderLabel;
    auto show = [label](float v) {
      if (Text* t = label.get()) t->text = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
    };
    s->onValueChanged.AddListener(show);
    // The listener covers later changes; this direct call gives the label its text for the
    // starting value.
    show(s->value());
  }
  if (InputField* f = nameField.get()) {
    Ref<Text> hello = greeting;
    f->onEndEdit.AddListener([hello](const std::string& name) {
      if (Text* t = hello.get()) t->text = name.empty() ? "Who are you?" : "Hi, " + name + "!";
    });
  }
  if (Button* b = playButton.get()) {
    b->onClick.AddListener([this] {
      coins_ += 10;
      if (Text* t = coinsLabel.get()) t->text = Thousands(coins_);
      Log::Info("ui demo: play pressed");
    });
  }
  if (Text* t = coinsLabel.get()) t->text = Thousands(coins_);
}

void UIDemoController::Update() {
  const double t = Time::time;
  if (Image* fill = timerFill.get()) {
    // The remainder runs from 0 up to roundSeconds, so left starts at the full round and never
    // reaches 0. With a 60 second round, t = 0 leaves 43 seconds (fill about 0.72, label "0:43"),
    // and t = 43 wraps to 60. Rounding up makes the label read "0:01" through the last second.
    const double left = roundSeconds - std::fmod(t + 17.0, static_cast<double>(roundSeconds));
    fill->fillAmount = static_cast<float>(left / roundSeconds);
    if (Text* label = timerLabel.get()) {
      const int s = static_cast<int>(std::ceil(left));
      char buf[16];
      std::snprintf(buf, sizeof(buf), "%d:%02d", s / 60, s % 60);
      label->text = buf;
    }
  }
  // The cosine keeps alpha between 0.2 and 1.0, with one cycle about every 3.9 seconds.
  if (CanvasGroup* g = fadePanel.get()) g->alpha = 0.6f + 0.4f * static_cast<float>(std::cos(t * 1.6));
  if (Image* m = minimap.get())
    if (Material* mat = m->material())
      mat->SetFloat("_LengthRate", std::min(1.0f, 0.2f + static_cast<float>(t) * 1.2f));
  if (t >= nextFloat_ && floatTemplate) {
    // The next time counts from now and not from the missed deadline, so a long frame yields one
    // text instead of a burst.
    nextFloat_ = t + floatInterval;
    SpawnFloat();
  }
}

void UIDemoController::SpawnFloat() {
  RectTransform* tmpl = floatTemplate.get();
  GameObject* go = InstantiateObject(tmpl->gameObject(), tmpl->transform()->parent());
  go->SetActive(true);
  auto* rt = go->GetComponent<RectTransform>();
  const int k = floats_++;
  // Stepping by 37 modulo 120 scatters the texts without randomness: the offsets begin -60, -23,
  // 14, 51, -32 and stay within -60 to 59.
  rt->anchoredPosition = tmpl->anchoredPosition + Vector2(static_cast<float>((k * 37) % 120) - 60.0f, 0.0f);
  if (auto* text = go->GetComponent<Text>()) text->color = kTeams[k % 6];
  if (!TweenManager::Installed()) {
    Object::Destroy(go, 1.2f);
    return;
  }
  // The move lasts 1.2 seconds and the fade ends at the same moment (0.7 delay plus 0.5). The
  // object is destroyed at 1.25, after both, so the tweens do not outlive their target; change
  // these times together.
  UiTweens::DOAnchorPos(rt, rt->anchoredPosition + Vector2(0, 160), 1.2f).SetEase(Ease::OutCubic);
  if (auto* text = go->GetComponent<Text>()) UiTweens::DOFade(text, 0.0f, 0.5f).SetDelay(0.7f);
  Ref<GameObject> ref = go;
  Tweens::DelayedCall(1.25f, [ref] {
    if (GameObject* g = ref.get()) Object::Destroy(g);
  });
}

}  // namespace engine
