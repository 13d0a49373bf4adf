/*
 * Exercises audio playback and the reading of sound files, using small WAV files written into a
 * temporary assets root. Most tests run on an engine without an audio device: a source is given a
 * clip, the engine is ticked by hand, and the source's clock decides when the sound ends. The
 * mixer tests repeat this with SDL's dummy driver and compare the voices with SDL_mixer's channel
 * counts. The sound file tests skip the engine and pass byte buffers straight to the reader. The
 * assets root and the clip cache are shared state, so the fixture sets them before each test and
 * resets them afterwards.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Core.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order; Put32
// builds on this by writing its low half first.
void Put16(std::ofstream& o, uint16_t v) { o.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& o, uint32_t v) {
  Put16(o, static_cast<uint16_t>(v & 0xffff));
  Put16(o, static_cast<uint16_t>(v >> 16));
}

// A 16-bit mono PCM tone of `seconds` at `rate` Hz.
void WriteWav(const fs::path& file, double seconds, uint32_t rate = 22050) {
  fs::create_directories(file.parent_path());
  const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining headers plus 2 per
  // frame. The 0.1 s click at 22050 Hz has 2205 frames, so 4446.
  Put32(o, 36 + frames * 2);
  o.write("WAVEfmt ", 8);
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, 1);  // mono
  Put32(o, rate);
  // Bytes per second, then bytes per frame and bits per sample: one 16-bit channel takes 2 bytes a
  // frame.
  Put32(o, rate * 2);
  Put16(o, 2);
  Put16(o, 16);
  o.write("data", 4);
  Put32(o, frames * 2);
  for (uint32_t i = 0; i < frames; ++i)
    Put16(o, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from deleting each other's
    // files.
    root_ = fs::path(::testing::TempDir()) / ("tagalong-audio-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    WriteWav(root_ / "audio/se/click.wav", 0.1);
    WriteWav(root_ / "audio/se/long.wav", 0.5, 44100);
    WriteWav(root_ / "audio/bgm/loop.wav", 0.25);
    Resources::SetRoot(root_);
    // Clips outlive an engine in the cache, so it is emptied here to keep a test from receiving
    // one loaded earlier.
    AudioClip::ClearCache();
    engine_ = std::make_unique<Engine>();
    AudioSystem::Install(*engine_, /*openDevice=*/false);
  }
  void TearDown() override {
    // The engine goes first, while the clips its sources hold and the assets root are still in
    // place.
    engine_.reset();
    AudioClip::ClearCache();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    fs::remove_all(root_);
  }

  AudioSource* NewSource(const char* name = "speaker") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // Tests start their sounds themselves, so that the clock begins at a known tick.
    s->playOnAwake = false;
    return s;
  }
  // Frames ticked at `dt` until the source stops (at most `limit`).
  int FramesUntilSilent(AudioSource* s, float dt, int limit = 1000) {
    // Playing is checked before each tick, so a source that is already silent gives 0. The limit
    // ends the loop if a voice never stops.
    int frames = 0;
    while (s->isPlaying() && frames < limit) {
      engine_->Tick(dt);
      ++frames;
    }
    return frames;
  }

  fs::path root_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(AudioTest, ClipsLoadByResourcePathWithTheirLengthAndAreShared) {
  auto click = AudioClip::Load("audio/se/click");
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->length, 0.1f, 1e-4f);
  EXPECT_EQ(click->frequency, 22050);
  EXPECT_EQ(click->channels, 1);
  EXPECT_EQ(click->name(), "click");
  // Pointer equality: a second load, with or without the extension, must return the same clip
  // object and not an equal copy.
  EXPECT_EQ(AudioClip::Load("audio/se/click"), click);
  EXPECT_EQ(AudioClip::Load("audio/se/click.wav"), click);

  // Another assets root with the same path is another file, so another clip.
  fs::path other = root_ / "other";
  WriteWav(other / "audio/se/click.wav", 0.3);
  Resources::SetRoot(other);
  auto otherClick = AudioClip::Load("audio/se/click");
  ASSERT_NE(otherClick, nullptr);
  EXPECT_NEAR(otherClick->length, 0.3f, 1e-4f);
}

TEST_F(AudioTest, MissingOrBrokenClipsGiveNullAndOneLogLine) {
  // Warnings are compared with a count taken just before, since earlier code may have logged some.
  // Two failed loads of one path may add only one.
  int warnings = Log::Count(LogLevel::Warning);
  EXPECT_EQ(AudioClip::Load("audio/se/nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("audio/se/nope"), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);

  std::ofstream(root_ / "audio/se/broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunk";
  warnings = Log::Count(LogLevel::Warning);
  EXPECT_EQ(AudioClip::Load("audio/se/broken"), nullptr);
  EXPECT_EQ(AudioClip::Load("audio/se/broken"), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);

  EXPECT_EQ(AudioClip::Load("../escape"), nullptr);

  // Playing nothing is harmless.
  AudioSource* s = NewSource();
  s->Play();
  s->PlayOneShot(nullptr);
  AudioSource::PlayClipAtPoint(nullptr, Vector3(1, 2, 3));
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlaysForTheClipsLengthInFrameTimeThenStops) {
  struct Case {
    float dt;
    int frames;  // 0.1 s of sound
  };
  // The expected frames are the clip's 0.1 s divided by dt: 6 at 1/60 s and 5 at 0.02 s. A single
  // 0.3 s frame already overshoots the end.
  for (Case c : {Case{1.0f / 60.0f, 6}, Case{0.02f, 5}, Case{0.3f, 1}}) {
    SCOPED_TRACE(c.dt);
    AudioSource* s = NewSource();
    s->clip = AudioClip::Load("audio/se/click");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    engine_->Tick(c.dt);
    // With one expected frame the sound has already ended here, so the checks made during playback
    // would not hold.
    if (c.frames > 1) {
      EXPECT_TRUE(s->isPlaying());
      EXPECT_NEAR(s->time(), c.dt, 1e-6f);
    }
    // The 1 stands for the tick made above, before the helper starts counting.
    EXPECT_EQ(1 + FramesUntilSilent(s, c.dt), c.frames);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
  }
}

TEST_F(AudioTest, SoundRunsInRealTimeWhateverTheTimeScale) {
  AudioSource* s = NewSource();
  s->clip = AudioClip::Load("audio/se/click");
  Time::timeScale = 0.0f;  // a paused match still finishes its button clicks
  s->Play();
  EXPECT_EQ(FramesUntilSilent(s, 0.02f), 5);
  // The time scale is static and would otherwise stay at zero for whatever runs next in this
  // process.
  Time::timeScale = 1.0f;
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
  AudioSource* s = NewSource();
  auto click = AudioClip::Load("audio/se/click");  // 0.1 s
  auto longer = AudioClip::Load("audio/se/long");  // 0.5 s
  s->PlayOneShot(click);
  s->PlayOneShot(click, 0.5f);
  engine_->Tick(0.05f);
  s->PlayOneShot(longer);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);  // one-shots have no main-clip position

  s->clip = click;
  s->Play();  // the main clip does not cut the one-shots
  // These four ticks add 0.2 s, enough to finish the main clip and both clicks. The long one-shot
  // started after the first tick, so 0.3 s of it remain, which is the 6 frames of 0.05 s expected
  // below.
  for (int i = 0; i < 4; ++i) engine_->Tick(0.05f);
  EXPECT_TRUE(s->isPlaying());  // only the long one-shot is left (0.2 of 0.5 s played)
  EXPECT_EQ(FramesUntilSilent(s, 0.05f), 6);
}

TEST_F(AudioTest, LoopingWrapsTheClockUntilStopped) {
  AudioSource* s = NewSource();
  s->clip = AudioClip::Load("audio/bgm/loop");  // about 0.25 s
  s->loop = true;
  s->Play();
  for (int i = 0; i < 7; ++i) engine_->Tick(0.1f);
  EXPECT_TRUE(s->isPlaying());
  // The expected value uses the clip's real length, because 0.25 s at 22050 Hz rounds to 5513
  // frames, slightly over 0.25 s. After two full turns the position is about 0.19995 s, and a
  // plain 0.25 would miss by more than the tolerance.
  EXPECT_NEAR(s->time(), std::fmod(0.7, s->clip->length), 1e-5);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  engine_->Tick(0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTheClockAndDisablingStops) {
  AudioSource* s = NewSource();
  s->clip = AudioClip::Load("audio/se/long");
  s->Play();
  engine_->Tick(0.1f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // One second passes here, twice the clip's length, so a clock that kept running would have ended
  // the sound before UnPause.
  for (int i = 0; i < 10; ++i) engine_->Tick(0.1f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1f, 1e-5f);

  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // refused while inactive
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenEnabled) {
  GameObject* go = GameObject::Create("music");
  // The object is inactive while the component is added, which leaves time to set the clip before
  // waking starts it. playOnAwake is left at its default.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AudioClip::Load("audio/bgm/loop");
  s->loop = true;
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ClipAtPointPlaysFromATemporaryObjectThatGoesAway) {
  const size_t before = engine_->objectCount();
  AudioSource::PlayClipAtPoint(AudioClip::Load("audio/se/click"), Vector3(3, 0, 4), 0.7f);
  ASSERT_EQ(engine_->objectCount(), before + 1);
  engine_->Tick(0.05f);
  EXPECT_EQ(engine_->objectCount(), before + 1);
  // The second tick brings the total to the clip's 0.1 s; the object only has to be gone after the
  // third.
  engine_->Tick(0.05f);
  engine_->Tick(0.05f);
  EXPECT_EQ(engine_->objectCount(), before);
}

TEST_F(AudioTest, SceneFilesNameClipsByPath) {
  AudioSource* s = NewSource();
  Json j = {{"clip", "audio/se/click"}, {"volume", 0.25}, {"loop", true}};
  LoadContext ctx("test");
  JsonReadVisitor read(j, ctx, "speaker");
  s->Visit(read);
  ASSERT_NE(s->clip, nullptr);
  // The scene's path must resolve to the same shared clip that a direct load returns, and writing
  // the component below must give back the path.
  EXPECT_EQ(s->clip, AudioClip::Load("audio/se/click"));
  EXPECT_FLOAT_EQ(s->volume, 0.25f);
  EXPECT_EQ(ctx.errors(), 0);

  OrderedJson out = OrderedJson::object();
  JsonWriteVisitor write(out, nullptr);
  s->Visit(write);
  EXPECT_EQ(out["clip"], "audio/se/click");
}

// The duration is the last page's granule position over the sample rate: 96000 / 48000 = 2 s. No
// audio data is needed, so the two pages hold only headers.
TEST(SoundFileTest, OggLengthComesFromTheLastPagePosition) {
  // First page: Vorbis identification header (2 channels, 48 kHz); last page: granule 96000.
  std::vector<uint8_t> b = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                            1,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 1, 30};
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x80, 0xBB, 0, 0};
  // Padded to the 30 bytes that the first page's segment table announces, so that the next page
  // starts where a reader expects it.
  id.resize(30, 0);
  b.insert(b.end(), id.begin(), id.end());
  std::vector<uint8_t> last = {'O', 'g', 'g', 'S', 0, 4, 0x00, 0x77, 0x01, 0, 0, 0, 0, 0,
                               1,   0,   0,   0,   9, 0, 0,    0,    0,    0, 0, 0, 0};
  b.insert(b.end(), last.begin(), last.end());
  std::string error;
  auto info = ReadSoundInfo(b, error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->frequency, 48000);
  EXPECT_EQ(info->channels, 2);
  EXPECT_DOUBLE_EQ(info->seconds, 2.0);

  // Twenty bytes end inside the first page's own header, so neither a rate nor a position can be
  // read.
  b.resize(20);
  EXPECT_FALSE(ReadSoundInfo(b, error));
  EXPECT_FALSE(ReadSoundInfo({'J', 'U', 'N', 'K'}, error));
}

TEST(SoundFileTest, WavDataChunkMustFitInTheFile) {
  // 16-bit mono at 8 kHz, 800 frames: 0.1 s.
  auto wav = [](uint32_t claimed, size_t frames) {
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(static_cast<uint32_t>(36 + frames * 2));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    for (uint8_t x : {1, 0, 1, 0}) b.push_back(x);  // PCM, one channel
    put32(8000);
    put32(16000);
    for (uint8_t x : {2, 0, 16, 0}) b.push_back(x);
    tag("data");
    put32(claimed);
    b.resize(b.size() + frames * 2, 0);
    return b;
  };
  std::string error;
  auto info = ReadSoundInfo(wav(1600, 800), error);
  ASSERT_TRUE(info) << error;
  // 1600 bytes at 16000 bytes per second make 0.1 s.
  EXPECT_DOUBLE_EQ(info->seconds, 0.1);
  // A few bytes that claim gigabytes made the reader allocate them.
  EXPECT_FALSE(ReadSoundInfo(wav(0xFFFFFFF0u, 20), error));
  // The failure must come from the size check itself, not from some other complaint about the
  // file.
  EXPECT_NE(error.find("claims"), std::string::npos) << error;
}

// With a real mixer (SDL's dummy driver, so no sound card is needed) the voices' clocks are the
// same as in silent mode, and every channel is given back.
class MixerTest : public AudioTest {
 protected:
  void SetUp() override {
    // Must be set before Install opens the device, because SDL reads the driver name when its
    // audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioTest::SetUp();
    // Reset explicitly: assigning the new engine directly would construct it while the old one was
    // still alive.
    engine_.reset();  // the silent one
    engine_ = std::make_unique<Engine>();
    system_ = AudioSystem::Install(*engine_, /*openDevice=*/true);
    // A skip in SetUp also keeps the test body from running, so the tests can rely on an open
    // device.
    if (!system_->hasDevice()) GTEST_SKIP() << "no audio device even with the dummy driver";
  }
  AudioSystem* system_ = nullptr;
};

TEST_F(MixerTest, ChannelsFollowTheVoicesClocks) {
  AudioSource* s = NewSource();
  s->clip = AudioClip::Load("audio/se/click");
  s->Play();
  // Channel -1 asks SDL_mixer about all channels together, so the result is a count of those in
  // use.
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(FramesUntilSilent(s, 1.0f / 60.0f), 6);  // as without a device
  EXPECT_EQ(Mix_Playing(-1), 0);

  s->clip = AudioClip::Load("audio/bgm/loop");
  s->loop = true;
  s->Play();
  s->PlayOneShot(AudioClip::Load("audio/se/long"));
  EXPECT_EQ(Mix_Playing(-1), 2);
  s->Pause();
  // Both the looping clip and the one-shot are held, as pausing a source covers its one-shots too.
  EXPECT_EQ(Mix_Paused(-1), 2);
  s->UnPause();
  EXPECT_EQ(Mix_Paused(-1), 0);
  s->Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, MoreVoicesThanChannelsStillKeepTime) {
  AudioSource* s = NewSource();
  auto click = AudioClip::Load("audio/se/click");
  // Eight voices more than there are channels. Those left without one must still run their clocks,
  // so the source falls silent after the usual 5 frames.
  for (int i = 0; i < Audio::kChannels + 8; ++i) s->PlayOneShot(click);
  EXPECT_EQ(Mix_Playing(-1), Audio::kChannels);
  EXPECT_EQ(FramesUntilSilent(s, 0.02f), 5);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, PausedMuteHoldsEverythingAndResumesOnlyWhatWasSounding) {
  AudioSource* music = NewSource("music");
  music->clip = AudioClip::Load("audio/bgm/loop");
  music->loop = true;
  music->Play();
  AudioSource* held = NewSource("held");
  held->clip = AudioClip::Load("audio/se/long");
  held->Play();
  held->Pause();

  Audio::SetPausedMute(true);
  // Both channels are paused now, the music by the mute and the other by its own earlier Pause.
  EXPECT_EQ(Mix_Paused(-1), 2);
  Audio::SetPausedMute(false);
  EXPECT_EQ(Mix_Paused(-1), 1);  // the source paused by the game stays paused
  EXPECT_FALSE(held->isPlaying());
  EXPECT_TRUE(music->isPlaying());
}

// What the mixer sends to the device, summed per side while a test listens.
struct Loudness {
  // The mixer calls Measure on its audio thread while the test thread waits, so the sums are
  // guarded.
  std::mutex mutex;
  double left = 0, right = 0;
};

void Measure(void* user, Uint8* stream, int bytes) {
  auto* l = static_cast<Loudness*>(user);
  auto* samples = reinterpret_cast<const int16_t*>(stream);
  std::lock_guard lock(l->mutex);
  // Samples are read as interleaved 16-bit stereo, left first: `bytes / 2` is the sample count and
  // each step takes one pair.
  for (int i = 0; i + 1 < bytes / 2; i += 2) {
    l->left += std::abs(samples[i]);
    l->right += std::abs(samples[i + 1]);
  }
}

// Plays `clip` from `position` (listener at the origin looking along +z) and returns the summed
// loudness of the left and right outputs over a short while.
std::pair<double, double> ListenTo(const std::shared_ptr<AudioClip>& clip, Vector3 position, float minDistance) {
  auto* s = GameObject::Create("placed")->AddComponent<AudioSource>();
  s->spatialBlend = 1.0f;
  s->minDistance = minDistance;
  s->transform()->set_position(position);
  s->clip = clip;
  s->loop = true;
  Loudness loudness;
  s->Play();
  // From here the audio thread writes to a local variable, so the hook has to be removed before
  // this function returns.
  Mix_SetPostMix(Measure, &loudness);
  // Real time has to pass, not ticks, since the mixer produces its output on its own thread.
  SDL_Delay(150);
  Mix_SetPostMix(nullptr, nullptr);
  // Destroyed at once so that this looping sound does not leak into the next measurement.
  Object::DestroyImmediate(s->gameObject());
  std::lock_guard lock(loudness.mutex);
  return {loudness.left, loudness.right};
}

TEST_F(MixerTest, PlacedSoundsArePannedAndAttenuatedByTheListener) {
  GameObject::Create("camera")->AddComponent<AudioListener>();
  auto clip = AudioClip::Load("audio/se/long");
  // Both sources are equally far from the listener, on opposite sides, so only panning can explain
  // the difference. The side facing the source must be more than twice as loud.
  auto [rightL, rightR] = ListenTo(clip, Vector3(3, 0, 0), 10.0f);
  auto [leftL, leftR] = ListenTo(clip, Vector3(-3, 0, 0), 10.0f);
  ASSERT_GT(rightR + leftL, 0.0) << "the mixer produced no output";
  EXPECT_GT(rightR, 2 * rightL);
  EXPECT_GT(leftL, 2 * leftR);

  auto [nearL, nearR] = ListenTo(clip, Vector3(0, 0, 1), 1.0f);
  auto [farL, farR] = ListenTo(clip, Vector3(0, 0, 4), 1.0f);  // a quarter of the gain
  // The expected ratio is about 0.25; the limit of 0.6 leaves room for the uneven amount of audio
  // captured in a timed wait.
  EXPECT_LT(farL + farR, 0.6 * (nearL + nearR));
  EXPECT_GT(farL + farR, 0.0);
}

}  // namespace
}  // namespace engine
