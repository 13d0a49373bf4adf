/*
 * Registers the game's component types first and then installs physics, navigation, tweens, audio
 * and visibility on the given engine; no state is kept here, and `openAudioDevice` affects only
 * the audio step.
 */
#include "game/flow/MatchModules.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Visibility.h"
#include "engine/tween/TweenManager.h"
#include "game/GameComponents.h"

void InstallMatchModules(engine::Engine& engine, bool openAudioDevice) {
  RegisterGameComponents();
  engine::PhysicsWorld::Install(engine);
  engine::NavSystem::Install(engine);
  engine::TweenManager::Install(engine);
  engine::AudioSystem::Install(engine, openAudioDevice);
  engine::Visibility::Install(engine);
}
