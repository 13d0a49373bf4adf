#pragma once

namespace engine {

/// The fastest `timescale` the console sets: beyond it a frame asks for more fixed steps than
/// the clock can take.
constexpr float kMaxTimeScale = 100.0f;

/// Registers the engine's own commands: help, quit, timescale, log.
void RegisterBuiltinCommands();

}  // namespace engine
