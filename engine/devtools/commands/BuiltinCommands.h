#pragma once

namespace engine {

/// Registers the engine's own commands: help, quit, timescale, log.
void RegisterBuiltinCommands();

}  // namespace engine
