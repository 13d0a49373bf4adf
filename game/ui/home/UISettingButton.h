#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// The settings panel: music, sound effects and vibration switches. The switches live in the
/// audio and haptics services, which keep them in the preferences; each toggle shows its state
/// as a two-state image among its children (frame 0 off, frame 1 on). A fourth button steps
/// through the drawing quality, which the renderer keeps in the preferences.
class UISettingButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> mToggleMusic;  // each toggle may be absent
  engine::Ref<engine::Button> mToggleSound;
  engine::Ref<engine::Button> mToggleVibration;
  engine::Ref<engine::Button> mQualityButton;  // may be absent
  engine::Ref<engine::Text> mQualityText;      // the level now, in the player's language

  bool musicState() const;
  void set_musicState(bool value);
  bool soundState() const;
  void set_soundState(bool value);
  bool vibrateState() const;
  void set_vibrateState(bool value);
  /// The drawing quality in use (the stored choice without a renderer).
  engine::QualityLevel qualityLevel() const;
  /// Low, medium, high, then low again.
  static engine::QualityLevel NextQuality(engine::QualityLevel level);

  void OnToggleMusic();
  void OnToggleSound();
  void OnToggleVibration();
  void OnToggleQuality();

  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("mToggleMusic", mToggleMusic);
    v("mToggleSound", mToggleSound);
    v("mToggleVibration", mToggleVibration);
    v("mQualityButton", mQualityButton);
    v("mQualityText", mQualityText);
  }

 private:
  void ShowQuality();
};
