#pragma once

/// Registers every component type of the game with the engine's TypeRegistry (the engine's own types
/// come with their modules' Install). Called by InstallMatchModules; safe to call again.
void RegisterGameComponents();
