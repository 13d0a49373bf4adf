// Linked into the suites that build game scenes without the launcher: every component type the
// launcher's module installs would register, known before the first test. The lists themselves are
// checked by ComponentRegistrationTest.
#include "engine/audio/AudioComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"

namespace {
[[maybe_unused]] const bool kEveryTypeRegistered = [] {
  engine::RegisterPhysicsComponents();
  engine::RegisterNavComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterUiComponents();
  RegisterGameComponents();
  return true;
}();
}  // namespace
