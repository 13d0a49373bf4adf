#pragma once

namespace engine {
class Engine;
}

/// Attaches every engine module a match needs to run, with or without a window: physics,
/// navigation, tweens, audio (a device only when `openAudioDevice`) and on-screen visibility.
/// Drawing (renderer, UI drawing, developer tools) is the launcher's to add on top.
void InstallMatchModules(engine::Engine& engine, bool openAudioDevice);
