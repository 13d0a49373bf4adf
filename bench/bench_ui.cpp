// Cost of a match HUD's UI frame: layout, canvas groups, text and batching of every canvas.
// Headless, so "draw calls" counts the batches the GL step would issue, one each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiAll.h"

using namespace engine;

namespace {

// Both anchors get the same point, so the box is placed by a single anchor plus an offset. The
// caller gets the rect back to hang a picture or label on, or to use as a parent.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* rt = CreateUiObject(name, parent)->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// Returns the image so that a caller can chain a colour, material or button onto it. Sliced is set
// only on request; otherwise the image keeps its default type.
Image* Picture(RectTransform* rt, const char* sprite, bool sliced = false) {
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = Sprites::Get(sprite);
  if (sliced) img->type = Image::Type::Sliced;
  return img;
}

Text* Label(RectTransform* rt, const std::string& s, int size) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

// Holds raw pointers to the widgets that the frame loop changes, so it must not be used after the
// engine that holds the scene is gone.
struct Hud {
  std::vector<Image*> fills;
  std::vector<Text*> counts;
  std::vector<RectTransform*> floats;
  int widgets = 0;
};

// Top bar (timer, coins, pause), ten leader bars, a minimap, joystick hints, twenty "+1" texts.
Hud BuildHud() {
  Hud h;
  auto* canvasGo = CreateUiObject("HUD", nullptr);
  canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<CanvasScaler>();
  Transform* root = canvasGo->transform();
  // Counts a box and passes it straight through, so it can wrap a Box call in place. The canvas
  // root is not wrapped; the total is 90: 7 in the top bar, 51 in the leader board, 10 in the
  // minimap, 2 hints and 20 floats.
  auto count = [&](auto* x) {
    ++h.widgets;
    return x;
  };

  RectTransform* bar = count(Box("TopBar", root, {0.5f, 1}, {0, -70}, {1040, 120}));
  Picture(bar, "ui/panel_dark", true)->color = Color(1, 1, 1, 0.6f);
  Label(count(Box("Time", bar->transform(), {0.5f, 0.5f}, {0, 0}, {200, 80})), "1:42", 56);
  Picture(count(Box("Clock", bar->transform(), {0.5f, 0.5f}, {-140, 0}, {80, 80})), "icons/icon_timer");
  Picture(count(Box("Coin", bar->transform(), {0, 0.5f}, {60, 0}, {80, 80})), "icons/icon_coin");
  Label(count(Box("Coins", bar->transform(), {0, 0.5f}, {190, 0}, {160, 70})), "12,480", 40);
  Picture(count(Box("Pause", bar->transform(), {1, 0.5f}, {-70, 0}, {100, 100})), "ui/btn_round")
      ->gameObject()
      ->AddComponent<Button>();
  // The Pause box was not kept in a variable, so it is found again by path; renaming TopBar or
  // Pause above would break this lookup.
  Picture(count(Box("PauseIcon", root->Find("TopBar/Pause"), {0.5f, 0.5f}, {0, 0}, {60, 60})), "icons/icon_pause");

  RectTransform* board = count(Box("Leaders", root, {0, 1}, {230, -560}, {420, 700}));
  auto* v = board->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 8;
  v->childControlWidth = v->childControlHeight = true;
  for (int i = 0; i < 10; ++i) {
    RectTransform* row = count(Box("Leader" + std::to_string(i), board->transform(), {0, 1}, {0, 0}, {420, 62}));
    Picture(row, "ui/bar_bg", true);
    RectTransform* fill = count(Box("Fill", row->transform(), {0, 0}, {0, 0}, {0, 0}));
    fill->Stretch();
    Image* f = Picture(fill, "ui/bar_fill", true);
    // Hues are spread evenly over the ten rows: row 3 gets 0.3.
    f->color = Color::HSVToRGB(static_cast<float>(i) / 10.0f, 0.6f, 1.0f);
    h.fills.push_back(f);
    Picture(count(Box("Rank", row->transform(), {0, 0.5f}, {30, 0}, {56, 56})), "ranks/rank_3");
    Label(count(Box("Name", row->transform(), {0, 0.5f}, {150, 0}, {180, 50})), "Player " + std::to_string(i), 30);
    Text* c = Label(count(Box("Count", row->transform(), {1, 0.5f}, {-50, 0}, {90, 50})), "0", 32);
    c->gameObject()->AddComponent<Outline>();
    h.counts.push_back(c);
  }
  RectTransform* map = count(Box("Minimap", root, {1, 1}, {-170, -330}, {280, 280}));
  Picture(map, "icons/app_icon")->materialName = "UI/CircleMask";
  Picture(count(Box("Ring", map->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300})), "ui/ring");
  // Markers stand 20 units apart, from x = -80 to x = 60.
  for (int i = 0; i < 8; ++i)
    Picture(count(Box("Marker" + std::to_string(i), map->transform(), {0.5f, 0.5f}, {i * 20.0f - 80, 30}, {28, 28})),
            "ui/arrow_marker");
  Picture(count(Box("Finger", root, {0.5f, 0}, {0, 300}, {120, 120})), "icons/icon_finger");
  Label(count(Box("Hint", root, {0.5f, 0}, {0, 200}, {600, 60})), "Drag to move your crowd", 40);
  // These hang directly under the root, 40 units apart from x = -400 to x = 360. Their text
  // colours run through ten hues twice.
  for (int i = 0; i < 20; ++i) {
    RectTransform* f = count(Box("Float" + std::to_string(i), root, {0.5f, 0.5f}, {i * 40.0f - 400, 0}, {120, 70}));
    Text* t = Label(f, "+1", 48);
    t->color = Color::HSVToRGB(static_cast<float>(i % 10) / 10.0f, 0.7f, 1.0f);
    f->gameObject()->AddComponent<Shadow>();
    h.floats.push_back(f);
  }
  return h;
}

// Builds the HUD once, then changes a few widgets and rebuilds the UI on each iteration. Only the
// time that the UI system reports for its own build goes into ms/frame, while the benchmark's own
// timing also covers the changes made to the widgets.
void BM_MatchHud(benchmark::State& state) {
  Screen::SetSize(540, 960);
  Engine e;
  UiSystem* ui = UiSystem::Install(e);
  Hud hud = BuildHud();
  ui->Build();  // warm the glyph atlas and text caches the way a running match has
  int frame = 0;
  double totalMs = 0;
  for (auto _ : state) {
    // What changes in a match frame: bar fills, crowd counts, floating texts rising and fading.
    ++frame;
    // Each fill steps through ten values from 0.5 to 0.95, offset by its row: on frame 3, row 9
    // gets (3 + 9) % 10 = 2, which is 0.6.
    for (size_t i = 0; i < hud.fills.size(); ++i)
      hud.fills[i]->fillAmount = 0.5f + 0.05f * static_cast<float>((frame + i) % 10);
    // One label changes per frame, so each is rewritten every tenth frame: frame 13 writes "13"
    // into label 3. The number wraps to 0 at 400.
    hud.counts[frame % 10]->text = std::to_string(frame % 400);
    for (RectTransform* f : hud.floats) {
      // The floats climb 3 units a frame and drop back to 0 after 100 frames, while the alpha
      // below restarts every 60; at frame 45 it is 0.25.
      f->anchoredPosition.y = static_cast<float>((frame * 3) % 300);
      f->GetComponent<Text>()->color.a = 1.0f - static_cast<float>(frame % 60) / 60.0f;
    }
    ui->Build();
    totalMs += ui->stats().buildMs;
  }
  const double ms = totalMs / static_cast<double>(state.iterations());
  state.counters["ms/frame"] = ms;
  // Batches come from the last build alone, unlike the time above, which is averaged over all
  // iterations.
  state.counters["draw calls"] = ui->stats().batches;
  state.counters["widgets"] = hud.widgets;
  // The library may call this function several times while it settles on an iteration count, so
  // this line can be printed more than once.
  std::printf("ui hud ms/frame: %.3f draw calls: %d\n", ms, ui->stats().batches);
}
BENCHMARK(BM_MatchHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
