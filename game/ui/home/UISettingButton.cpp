/*
 * Shows and changes the music, sound, vibration and quality settings without keeping a copy of
 * them. Getters ask the audio service, the vibration service or the renderer; setters write there
 * and then update the toggle's image. Start first brings the images in line with the current
 * values, then connects the clicks. A click handler reads the present value and writes the
 * opposite, or the next quality level.
 */
#include "game/ui/home/UISettingButton.h"

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/flow/AudioManager.h"
#include "game/flow/VibrationController.h"
#include "game/ui/kit/I18N.h"

using namespace engine;
using QorNative::Vibrations::VibrationController;

ENGINE_COMPONENT(UISettingButton);

namespace {
// A missing toggle or one without a frame image is skipped, so the setters still change the
// setting itself.
void ShowState(Button* toggle, bool on) {
  if (!toggle) return;
  if (auto* frame = toggle->gameObject()->GetComponentInChildren<UIFrameIndex>(true)) frame->set_index(on ? 1 : 0);
}

void Click() { AudioManager::Instance()->Play("btn_click", 1.0f); }

// The handler is a pointer to a member function, which lets one helper serve all four buttons. The
// panel is held by Ref and tested at each click.
template <class F>
void OnClick(Button* toggle, UISettingButton* panel, F handler) {
  if (!toggle) return;
  Ref<UISettingButton> self(panel);
  toggle->onClick.AddListener([self, handler] {
    if (auto* p = self.get()) (p->*handler)();
  });
}
}  // namespace

bool UISettingButton::musicState() const { return AudioManager::Instance()->canPlayMusic; }

void UISettingButton::set_musicState(bool value) {
  AudioManager::Instance()->SetMusicOpen(value, true);
  ShowState(mToggleMusic.get(), value);
}

bool UISettingButton::soundState() const { return AudioManager::Instance()->canPlaySound; }

void UISettingButton::set_soundState(bool value) {
  AudioManager::Instance()->SetSoundOpen(value);
  ShowState(mToggleSound.get(), value);
}

bool UISettingButton::vibrateState() const { return VibrationController::Instance()->canVibrate; }

void UISettingButton::set_vibrateState(bool value) {
  VibrationController::Instance()->SetVibrate(value);
  ShowState(mToggleVibration.get(), value);
}

QualityLevel UISettingButton::qualityLevel() const {
  Engine* e = Engine::Get();
  // The renderer's level wins. Without an engine or a renderer the stored name is parsed, and a
  // name that does not parse gives High.
  if (Renderer* renderer = e ? e->GetModule<Renderer>() : nullptr) return renderer->quality().level;
  return ParseQualityLevel(Prefs::GetString(kQualityPrefKey)).value_or(QualityLevel::High);
}

QualityLevel UISettingButton::NextQuality(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return QualityLevel::Medium;
    case QualityLevel::Medium: return QualityLevel::High;
    case QualityLevel::High: return QualityLevel::Low;
  }
  // Reached just by a value outside the three named levels.
  return QualityLevel::High;
}

void UISettingButton::ShowQuality() {
  Text* label = mQualityText.get();
  if (!label) return;
  // Indexed by the numeric value of the level, so the order must follow the enum and a new level
  // needs an entry here.
  static const char* const kDefaults[] = {"Low", "Medium", "High"};
  const QualityLevel level = qualityLevel();
  label->text = QorUtils::I18n::I18N::Translate(std::string("^quality_") + QualityLevelName(level),
                                                kDefaults[static_cast<int>(level)]);
}

void UISettingButton::Start() {
  // Each value is written back unchanged, for the sake of the setter's second half, which shows it
  // on the toggle.
  set_musicState(musicState());
  set_soundState(soundState());
  set_vibrateState(vibrateState());
  OnClick(mToggleMusic.get(), this, &UISettingButton::OnToggleMusic);
  OnClick(mToggleSound.get(), this, &UISettingButton::OnToggleSound);
  OnClick(mToggleVibration.get(), this, &UISettingButton::OnToggleVibration);
  OnClick(mQualityButton.get(), this, &UISettingButton::OnToggleQuality);
  ShowQuality();
}

void UISettingButton::OnDestroy() { Prefs::Save(); }

void UISettingButton::OnToggleMusic() {
  Click();
  set_musicState(!musicState());
}

void UISettingButton::OnToggleSound() {
  Click();  // silent when the sound was off: the player hears the switch come on instead
  set_soundState(!soundState());
  // Asked again after the change, so this is the new state: switching off gives one click before
  // the change and none after it.
  if (soundState()) Click();
}

void UISettingButton::OnToggleVibration() {
  Click();
  set_vibrateState(!vibrateState());
  // Switching on gives a sample of the vibration at once; switching off stays still.
  if (vibrateState()) VibrationController::Instance()->Impact();
}

void UISettingButton::OnToggleQuality() {
  Click();
  // Worked out before the preference is written: without a renderer qualityLevel() reads that same
  // preference, and asking again after the write would step twice.
  const QualityLevel next = NextQuality(qualityLevel());
  Prefs::SetString(kQualityPrefKey, QualityLevelName(next));  // the renderer reads it at the next start
  Engine* e = Engine::Get();
  if (Renderer* renderer = e ? e->GetModule<Renderer>() : nullptr) renderer->SetQuality(RenderQuality::For(next));
  // Comes last because it reads the level back from the renderer or the preference.
  ShowQuality();
}
