#pragma once
#include <vector>

namespace engine {

class Engine;
class AudioSource;
class AudioListener;

/// The engine's sound module: opens the device for a windowed run (headless runs stay silent so
/// they repeat exactly), and once a frame advances every source's voices by the frame's real time.
class AudioSystem {
 public:
  /// Attaches the module to `engine`; opens a device only when the app has a visible window.
  static AudioSystem* Install(Engine& engine);
  /// Attaches the module, opening a device or not as asked; no device means silence.
  static AudioSystem* Install(Engine& engine, bool openDevice);
  /// The current engine's module, attached silently-or-not as Install(Engine&) would if missing;
  /// null without an engine.
  static AudioSystem* Get();

  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;

  /// True when sound really goes to a device.
  bool hasDevice() const { return ownsDevice_; }
  /// The listener positional sounds are placed by (the last one enabled), or null.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  // Engine-internal, for AudioSource and AudioListener.
  void AddSource(AudioSource* s);
  void RemoveSource(AudioSource* s);
  void AddListener(AudioListener* l);
  void RemoveListener(AudioListener* l);

 private:
  AudioSystem() = default;
  void Step(double dt);

  std::vector<AudioSource*> sources_;  // in order of enabling, so stepping is deterministic
  std::vector<AudioListener*> listeners_;
  bool ownsDevice_ = false;
  int pauseListener_ = 0;
};

}  // namespace engine
