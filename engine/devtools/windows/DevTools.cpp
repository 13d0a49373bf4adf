/*
 * Hosts the ImGui tools over the game's window: it starts the backends, routes raw events and
 * draws a frame on each DrawDevTools step. Install builds the object and lets Start do the setup;
 * only after that succeeds does the engine take ownership and get the draw step. Log lines flow
 * through a listener into the console's queue, and SDL events pass through HandleEvent, which
 * decides whether the game sees them. The hook and the listener both capture this object, so the
 * destructor removes them before it takes ImGui down.
 */
#include "engine/devtools/windows/DevTools.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontSize = 15.0f;

// Text events count as keyboard, so characters typed into a tools window are held back from the
// game along with their keys.
bool IsKeyboard(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;
}

bool IsPointer(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return true;
    default: return false;
  }
}

// Colour channels are 0 to 255, but alpha is already 0 to 1.
ImVec4 Rgb(int r, int g, int b, float a = 1.0f) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// Starts from ImGui's dark colours, so entries not listed here keep those values. Sizes are for
// scale 1; the caller scales them afterwards.
void ApplyTheme(ImGuiStyle& s) {
  ImGui::StyleColorsDark(&s);
  s.WindowRounding = 8.0f;
  s.ChildRounding = 6.0f;
  s.FrameRounding = 5.0f;
  s.PopupRounding = 6.0f;
  s.ScrollbarRounding = 8.0f;
  s.GrabRounding = 4.0f;
  s.TabRounding = 5.0f;
  s.WindowBorderSize = 1.0f;
  s.FrameBorderSize = 0.0f;
  s.WindowPadding = ImVec2(10, 10);
  s.FramePadding = ImVec2(8, 4);
  s.ItemSpacing = ImVec2(8, 6);
  s.ScrollbarSize = 12.0f;
  s.WindowTitleAlign = ImVec2(0.02f, 0.5f);

  ImVec4* c = s.Colors;
  const ImVec4 accent = Rgb(72, 160, 220), accentHover = Rgb(96, 180, 236), accentActive = Rgb(52, 136, 200);
  c[ImGuiCol_Text] = Rgb(224, 226, 232);
  c[ImGuiCol_TextDisabled] = Rgb(128, 132, 144);
  c[ImGuiCol_WindowBg] = Rgb(24, 26, 31, 0.96f);
  c[ImGuiCol_ChildBg] = Rgb(30, 32, 38, 0.60f);
  c[ImGuiCol_PopupBg] = Rgb(28, 30, 36, 0.98f);
  c[ImGuiCol_Border] = Rgb(58, 62, 72, 0.80f);
  c[ImGuiCol_FrameBg] = Rgb(40, 43, 51);
  c[ImGuiCol_FrameBgHovered] = Rgb(52, 56, 66);
  c[ImGuiCol_FrameBgActive] = Rgb(60, 65, 77);
  c[ImGuiCol_TitleBg] = Rgb(30, 32, 38);
  c[ImGuiCol_TitleBgActive] = Rgb(38, 41, 49);
  c[ImGuiCol_TitleBgCollapsed] = Rgb(30, 32, 38, 0.75f);
  c[ImGuiCol_MenuBarBg] = Rgb(32, 34, 40);
  c[ImGuiCol_ScrollbarBg] = Rgb(24, 26, 31, 0.0f);
  c[ImGuiCol_ScrollbarGrab] = Rgb(70, 75, 88);
  c[ImGuiCol_ScrollbarGrabHovered] = Rgb(88, 94, 110);
  c[ImGuiCol_ScrollbarGrabActive] = Rgb(104, 110, 128);
  c[ImGuiCol_CheckMark] = accentHover;
  c[ImGuiCol_SliderGrab] = accent;
  c[ImGuiCol_SliderGrabActive] = accentActive;
  c[ImGuiCol_Button] = Rgb(48, 52, 62);
  c[ImGuiCol_ButtonHovered] = Rgb(62, 100, 136);
  c[ImGuiCol_ButtonActive] = accentActive;
  c[ImGuiCol_Header] = Rgb(46, 74, 100);
  c[ImGuiCol_HeaderHovered] = Rgb(58, 96, 130);
  c[ImGuiCol_HeaderActive] = accentActive;
  c[ImGuiCol_Separator] = Rgb(58, 62, 72);
  c[ImGuiCol_SeparatorHovered] = accent;
  c[ImGuiCol_SeparatorActive] = accentActive;
  c[ImGuiCol_ResizeGrip] = Rgb(72, 160, 220, 0.25f);
  c[ImGuiCol_ResizeGripHovered] = Rgb(72, 160, 220, 0.60f);
  c[ImGuiCol_ResizeGripActive] = Rgb(72, 160, 220, 0.90f);
  c[ImGuiCol_Tab] = Rgb(36, 39, 46);
  c[ImGuiCol_TabHovered] = Rgb(62, 100, 136);
  c[ImGuiCol_TabActive] = Rgb(46, 74, 100);
  c[ImGuiCol_TableHeaderBg] = Rgb(36, 39, 46);
  c[ImGuiCol_TableRowBgAlt] = Rgb(255, 255, 255, 0.03f);
  c[ImGuiCol_TextSelectedBg] = Rgb(72, 160, 220, 0.35f);
  c[ImGuiCol_NavHighlight] = accent;
}

}  // namespace

DevTools::DevTools(Engine& engine) : engine_(engine) {}

DevTools* DevTools::Get() {
  Engine* e = Engine::Get();
  return e ? e->GetModule<DevTools>() : nullptr;
}

DevTools* DevTools::Install(Engine& engine, App& app) {
  // Checked before anything starts, since a second Start would create another ImGui context and
  // register the hooks twice.
  if (auto* existing = engine.GetModule<DevTools>()) return existing;
  if (app.isHeadless() || !app.sdlWindow() || !app.glContext()) {
    Log::Info("devtools: no window, the console and inspector are off (commands still run through --exec)");
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<DevTools> tools(new DevTools(engine));
  // On failure Start has already undone its own work; started_ is still false, so the destructor
  // does nothing more.
  if (!tools->Start()) return nullptr;
  DevTools* raw = engine.AddModule(std::move(tools));
  engine.AddStep(FrameStep::DrawDevTools, [raw] { raw->Draw(); });
  return raw;
}

bool DevTools::Start() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window layouts are not worth a file in the player's folders
  // With keyboard navigation on, ImGui also claims the keyboard while one of its windows has
  // focus, not just while text is edited; HandleEvent relies on that claim.
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  BuildStyleAndFonts();

  const char* glsl = "#version 330 core";
  // Stays 0 if the query fails, which keeps the desktop shader version.
  int profile = 0;
  if (SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile) == 0 && profile == SDL_GL_CONTEXT_PROFILE_ES)
    glsl = "#version 300 es";
  // Each failure below shuts down just what had started before it, in reverse order.
  if (!ImGui_ImplSDL2_InitForOpenGL(App::sdlWindow(), App::glContext())) {
    Log::Error("devtools: the ImGui platform backend did not start");
    ImGui::DestroyContext();
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init(glsl)) {
    Log::Error("devtools: the ImGui GL backend did not start ({})", glsl);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  // From here on the destructor is responsible for the teardown.
  started_ = true;

  // Replays what was logged before the tools existed, ahead of the listener so that older lines
  // come first.
  for (const auto& line : Log::Lines()) console.model().Post(line.level, line.text);
  // The listener may run on any thread that logs; the model queues and the window drains it.
  Log::SetListener([this](const LogLine& line) { console.model().Post(line.level, line.text); });
  hookId_ = App::AddEventHook([this](const SDL_Event& e) { return HandleEvent(e); });
  Log::Info("devtools: ` or F1 console, F2 inspector, F3 debug view, F4 stats");
  return true;
}

// The event hook and the log listener go first, because either could otherwise call into ImGui or
// the console during teardown. The backends follow, and the context they use goes last.
DevTools::~DevTools() {
  if (!started_) return;
  App::RemoveEventHook(hookId_);
  Log::SetListener(nullptr);
  // Without a current context the GL objects went with it; deleting them would touch nothing.
  if (SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void DevTools::BuildStyleAndFonts() {
  // Window units are pixels on most desktops (DPI tells the density) but points on some
  // (the drawable is then larger than the window): fonts are rasterised at the real pixel size
  // either way and shown at the unit size, so text stays sharp.
  const float density =
      App::windowWidth() > 0 ? std::max(1.0f, static_cast<float>(App::drawableWidth()) / App::windowWidth()) : 1.0f;
  float dpi = 96.0f;
  const int display = SDL_GetWindowDisplayIndex(App::sdlWindow());
  // Density above 1 already accounts for the sharper screen, so DPI is consulted only without it.
  // A nonzero result means the query failed, and 96 then stands for scale 1.
  if (density <= 1.0f && display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 96.0f;
  // 144 DPI at density 1 gives scale 1.5 and a 23 pixel font (22.5 rounded). Density 2 gives scale
  // 1 and a 30 pixel font shown at half size, so 15 units. 72 DPI would give 0.75 and is raised to
  // 1.
  scale_ = std::clamp(density > 1.0f ? 1.0f : dpi / 96.0f, 1.0f, 3.0f);

  ImGuiStyle& style = ImGui::GetStyle();
  ApplyTheme(style);
  // Multiplies the current sizes in place, so it must come after ApplyTheme has set them.
  style.ScaleAllSizes(scale_);

  ImGuiIO& io = ImGui::GetIO();
  const float pixels = std::round(kFontSize * scale_ * density);
  ImFont* font = nullptr;
  std::error_code ec;
  // ImGui asserts on a font file it cannot open, hence the check first. The error code overload
  // does not throw; a failed check just leads to the built-in font.
  if (std::filesystem::exists(kFontPath, ec)) font = io.Fonts->AddFontFromFileTTF(kFontPath, pixels);
  if (!font) {
    ImFontConfig cfg;
    // The built-in font is a bitmap design made for 13 pixels, hence its own base size.
    cfg.SizePixels = std::round(13.0f * scale_ * density);
    io.Fonts->AddFontDefault(&cfg);
  }
  io.FontGlobalScale = 1.0f / density;
}

bool DevTools::HandleEvent(const SDL_Event& e) {
  // Key repeats are skipped, so holding a toggle key does not flicker its window.
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const auto sym = e.key.keysym.sym;
    // The scancode catches the same physical key on layouts where it types another symbol.
    const bool grave = sym == SDLK_BACKQUOTE || e.key.keysym.scancode == SDL_SCANCODE_GRAVE;
    if (grave || sym == SDLK_F1) {
      console.Toggle();
      // Only this key types a character; F1 does not. SDL timestamps are milliseconds: after a
      // press at 5000, text up to 5100 is dropped.
      if (grave) toggleTextUntil_ = e.key.timestamp + 100;
      return true;
    }
    if (sym == SDLK_F2) {
      inspector.open = !inspector.open;
      return true;
    }
    if (sym == SDLK_F3) {
      debugView.enabled = !debugView.enabled;
      return true;
    }
    if (sym == SDLK_F4) {
      stats.enabled = !stats.enabled;
      return true;
    }
  }
  // The character the toggle key types arrives as its own event just after the key.
  if (e.type == SDL_TEXTINPUT && toggleTextUntil_ != 0) {
    const bool ownChar = e.text.timestamp <= toggleTextUntil_;
    // Cleared by the first text event whether it is dropped or not, so at most one is swallowed
    // per press.
    toggleTextUntil_ = 0;
    if (ownChar) return true;
  }
  // ImGui gets the event even with both windows closed, which keeps its mouse and key state
  // current for when one opens.
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (!AnyWindowOpen()) return false;
  const ImGuiIO& io = ImGui::GetIO();
  // ImGui works out these flags in NewFrame, so they reflect the last frame drawn.
  if (IsKeyboard(e)) return io.WantCaptureKeyboard;
  if (IsPointer(e)) return io.WantCaptureMouse;
  return false;
}

void DevTools::Draw() {
  // Skipped frames do not drain the console either; its bounded queue holds the log meanwhile.
  if (!App::ShouldRender()) return;
  // Both backends go before ImGui::NewFrame, which needs the display size and time step the SDL
  // one supplies.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  if (debugView.enabled) {
    if (const Camera* cam = Camera::main()) {
      const ImVec2 fb = ImGui::GetIO().DisplayFramebufferScale;
      // The lower bound keeps Project from dividing by zero.
      debugView.Collect(*cam, static_cast<float>(Screen::height()),
                        Vector2(std::max(fb.x, 1e-3f), std::max(fb.y, 1e-3f)));
      debugView.Draw();
    }
  }
  if (stats.enabled) stats.Draw(engine_);
  // Called even when the console is closed, because its Draw also drains the log queue.
  console.Draw(scale_);
  inspector.Draw(engine_, scale_);

  ImGui::Render();
  // The game may have left a render texture bound; the tools always go to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
