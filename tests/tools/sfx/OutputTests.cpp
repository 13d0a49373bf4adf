// Runs the real tool and judges the files it writes the way the game and a listener would:
// readable headers, sensible lengths and levels, quiet edges, and the same bytes every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sfx/sounds/SoundTable.h"

namespace fs = std::filesystem;

namespace {

// What the parser found in one file. Samples may be present even when error is set, so check error
// first.
struct Wav {
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0, byteRate = 0;
  std::vector<double> samples;  // full scale ±1
  std::string error;            // empty when the file parsed

  // Dividing the sample count by the rate gives seconds only for one channel, which the format
  // test requires.
  double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// A file that cannot be opened gives an empty vector, which the parser then reports as not being a
// WAV file.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number from its highest byte down: 44 AC 00 00 in hex becomes 0xAC, then
// 0xAC44, which is 44100. It does no bounds check, so at + bytes must lie within the vector.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  }
  return v;
}

// A reader written against the RIFF layout, not against our writer: it walks the chunks.
Wav ParseWav(const std::vector<std::uint8_t>& b) {
  Wav w;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    w.error = "not a RIFF/WAVE file";
    return w;
  }
  // The RIFF size leaves out the 8 bytes of tag and size before it, so a 52-byte file must say 44.
  if (Le(b, 4, 4) != b.size() - 8) {
    w.error = "RIFF size does not match the file size";
    return w;
  }
  bool haveFmt = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const std::uint32_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    // This has to come before any read of the body, because Le trusts its offset.
    if (body + size > b.size()) {
      w.error = "chunk '" + id + "' runs past the end";
      return w;
    }
    if (id == "fmt ") {
      w.format = static_cast<std::uint16_t>(Le(b, body, 2));
      w.channels = static_cast<std::uint16_t>(Le(b, body + 2, 2));
      w.rate = Le(b, body + 4, 4);
      w.byteRate = Le(b, body + 8, 4);
      w.blockAlign = static_cast<std::uint16_t>(Le(b, body + 12, 2));
      w.bits = static_cast<std::uint16_t>(Le(b, body + 14, 2));
      haveFmt = true;
    } else if (id == "data") {
      // The sample width comes from the fmt chunk, so data cannot be read before it. An odd size
      // would make the last two-byte read cross the end of the chunk.
      if (!haveFmt || w.bits != 16 || size % 2 != 0) {
        w.error = "data before fmt, or not 16-bit";
        return w;
      }
      for (std::size_t i = 0; i < size; i += 2) {
        // The cast restores the sign: 0xFFFF becomes -1 rather than 65535. Dividing by 32768 maps
        // the lowest value to exactly -1 and the highest to just under 1.
        const auto s = static_cast<std::int16_t>(Le(b, body + i, 2));
        w.samples.push_back(s / 32768.0);
      }
      if (body + size != b.size()) {
        w.error = "bytes after the data chunk";
      }
      return w;
    }
    // RIFF pads odd chunks to an even length without counting the pad byte, so a chunk of size 5
    // moves the position by 6.
    at = body + size + (size & 1);
  }
  w.error = "no data chunk";
  return w;
}

// The floor turns silence into -200 dB instead of minus infinity.
double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-10)); }

double Peak(const std::vector<double>& s) {
  double p = 0.0;
  for (double x : s) {
    p = std::max(p, std::fabs(x));
  }
  return p;
}

// The constant offset of the signal. An empty vector would divide zero by zero and give NaN, so
// callers assert that there are samples first.
double Mean(const std::vector<double>& s) {
  double sum = 0.0;
  for (double x : s) {
    sum += x;
  }
  return sum / static_cast<double>(s.size());
}

// Average loudness, as opposed to the single loudest sample that Peak finds. It needs a non-empty
// vector too.
double Rms(const std::vector<double>& s) {
  double sum = 0.0;
  for (double x : s) {
    sum += x * x;
  }
  return std::sqrt(sum / static_cast<double>(s.size()));
}

// Covers from up to but not including to, which must not exceed the size.
double MaxAbs(const std::vector<double>& s, std::size_t from, std::size_t to) {
  double m = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    m = std::max(m, std::fabs(s[i]));
  }
  return m;
}

// The status stays at -1 if the tool could not be started, so a failed start never looks like
// success.
struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs the tool through the shell with its error stream folded into the captured output. The
// status is what pclose returns, a wait status rather than a bare exit code, so compare it only
// with zero.
ToolRun RunTool(const std::string& args) {
  ToolRun run;
  const std::string command = std::string("\"") + TAGALONG_SFX_EXE + "\" " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char chunk[512];
  // Lines longer than the buffer arrive in pieces and are joined again here. Reading to the end
  // before pclose lets the tool finish writing.
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
    run.output += chunk;
  }
  run.status = pclose(pipe);
  return run;
}

// The build passes the names as one comma-separated string, so a file name must not contain a
// comma.
std::vector<std::string> ListedFiles() {
  std::vector<std::string> files;
  std::stringstream csv(TAGALONG_SFX_FILES);
  for (std::string f; std::getline(csv, f, ',');) {
    files.push_back(f);
  }
  return files;
}

// Paths are made relative with forward slashes so that they compare equal to the names in the
// build's list.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) {
      files.insert(fs::relative(e.path(), root).generic_string());
    }
  }
  return files;
}

// Lengths a listener would accept for each sound, in seconds.
struct Expected {
  const char* file;
  double minSeconds, maxSeconds;
};
// The first test requires this table to name the same files as the build list, so a new sound
// needs a row here as well.
constexpr Expected kExpected[] = {
    {"audio/se/btn_click.wav", 0.04, 0.10},   {"audio/se/btn_buy.wav", 0.25, 0.50},
    {"audio/se/btn_close.wav", 0.12, 0.30},   {"audio/se/btn_error.wav", 0.20, 0.45},
    {"audio/se/star.wav", 0.15, 0.35},        {"audio/se/rank_up.wav", 0.90, 1.60},
    {"audio/se/collect.wav", 0.60, 1.10},     {"audio/se/upgrade.wav", 0.40, 0.90},
    {"audio/se/swap.wav", 0.08, 0.25},        {"audio/se/shoot.wav", 0.25, 0.60},
    {"audio/se/firework0.wav", 0.70, 1.40},   {"audio/se/firework1.wav", 0.70, 1.40},
    {"audio/se/axe_hit.wav", 0.10, 0.35},     {"audio/se/building_fall.wav", 1.50, 3.00},
    {"audio/se/car_break.wav", 0.50, 1.20},   {"audio/se/leader_eaten.wav", 0.25, 0.70},
    {"audio/se/ring_shrink.wav", 1.00, 2.20}, {"audio/bgm/main.wav", 16.0, 24.0},
};
// Must match its row in kExpected exactly, because the edge test skips the music by comparing this
// text.
constexpr const char* kMusic = "audio/bgm/main.wav";

// Runs the tool once for the whole suite and keeps the parsed files in static members, so tests
// must treat them as read-only.
class ToolOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps parallel test processes apart, and the removal clears leftovers from an
    // earlier process that had the same id.
    root_ = fs::temp_directory_path() / ("tagalong_sfx_test_" + std::to_string(getpid()));
    fs::remove_all(root_);
    first_ = RunTool("--out \"" + (root_ / "a").string() + "\"");
    // Going by the build's list rather than the folder gives a missing file an entry with its
    // error set, so the format test can report it.
    for (const std::string& f : ListedFiles()) {
      wavs_[f] = ParseWav(ReadBytes(root_ / "a" / f));
    }
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // Throws for a name that is not in the build's list.
  static const Wav& Sound(const std::string& file) { return wavs_.at(file); }

  static inline fs::path root_;
  static inline ToolRun first_;
  static inline std::map<std::string, Wav> wavs_;
};

// Ties four sources together: the files on disk, the build list, the tool's sound table and the
// expected lengths. The table must also match the build list in order, while the others are
// compared as sets.
TEST_F(ToolOutput, WritesExactlyTheFilesTheBuildExpectsWithOneLineEach) {
  ASSERT_EQ(first_.status, 0) << first_.output;
  const std::vector<std::string> listed = ListedFiles();
  EXPECT_EQ(FilesUnder(root_ / "a"), std::set<std::string>(listed.begin(), listed.end()));
  std::vector<std::string> table;
  for (const auto& sound : tagalong::sfx::SoundTable()) {
    table.emplace_back(sound.file);
  }
  EXPECT_EQ(table, listed);
  std::set<std::string> expected;
  for (const Expected& e : kExpected) {
    expected.insert(e.file);
  }
  EXPECT_EQ(expected, std::set<std::string>(listed.begin(), listed.end()));
  // Error output is captured too, so one stray warning line also breaks this count.
  EXPECT_EQ(std::count(first_.output.begin(), first_.output.end(), '\n'), static_cast<long>(listed.size()));
  for (const std::string& f : listed) {
    EXPECT_NE(first_.output.find(f), std::string::npos) << f;
  }
}

TEST_F(ToolOutput, TwoRunsWriteIdenticalBytes) {
  const ToolRun second = RunTool("--out \"" + (root_ / "b").string() + "\"");
  ASSERT_EQ(second.status, 0) << second.output;
  for (const std::string& f : ListedFiles()) {
    const auto a = ReadBytes(root_ / "a" / f);
    // Two missing files would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_TRUE(a == ReadBytes(root_ / "b" / f)) << f;
  }
}

TEST_F(ToolOutput, EveryFileIs16BitMonoPcmAt44100) {
  for (const auto& [file, w] : wavs_) {
    SCOPED_TRACE(file);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.blockAlign, 2);
    // 44100 samples of 2 bytes each.
    EXPECT_EQ(w.byteRate, 88200u);
  }
}

TEST_F(ToolOutput, LengthsLevelsAndOffsetsSuitTheGame) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.file);
    const Wav& w = Sound(e.file);
    ASSERT_FALSE(w.samples.empty());
    EXPECT_GE(w.Seconds(), e.minSeconds);
    EXPECT_LE(w.Seconds(), e.maxSeconds);
    const double peakDb = Db(Peak(w.samples));
    // The peak must lie between about 0.1 (-20 dB) and 0.89 (-1 dB) of full scale, and the offset
    // below stays under about 66 of the 32768 steps.
    EXPECT_LE(peakDb, -1.0);
    EXPECT_GE(peakDb, -20.0);
    EXPECT_LT(std::fabs(Mean(w.samples)), 0.002);
  }
}

// A sound that starts or stops away from zero clicks. The end samples may be at most two 16-bit
// steps from zero, with looser limits for the samples next to them.
TEST_F(ToolOutput, EffectsStartAndEndAtRest) {
  for (const Expected& e : kExpected) {
    if (std::string(e.file) == kMusic) {
      continue;
    }
    SCOPED_TRACE(e.file);
    const std::vector<double>& s = Sound(e.file).samples;
    // Keeps s.size() - 44 below from wrapping around.
    ASSERT_GT(s.size(), 100u);
    EXPECT_LE(std::fabs(s.front()), 2.0 / 32768.0);
    EXPECT_LE(std::fabs(s.back()), 2.0 / 32768.0);
    EXPECT_LE(MaxAbs(s, 0, 4), 0.05);                     // first 0.1 ms
    EXPECT_LE(MaxAbs(s, s.size() - 44, s.size()), 0.01);  // last 1 ms
  }
}

TEST_F(ToolOutput, MusicIsQuietAndLoopsWithoutASeam) {
  const std::vector<double>& s = Sound(kMusic).samples;
  ASSERT_GT(s.size(), 44100u);
  EXPECT_LE(Db(Peak(s)), -3.0);
  EXPECT_LE(Db(Rms(s)), -14.0);
  EXPECT_GE(Db(Rms(s)), -32.0);
  // The step from the last sample back to the first must look like any other step nearby.
  constexpr std::size_t kNear = 441;
  double steps = 0.0;
  // The tail gives 440 steps and the head 441, which is the 2 * kNear - 1 in the divisor. The step
  // across the joint is left out, since it is the one being judged.
  for (std::size_t i = s.size() - kNear; i + 1 < s.size(); ++i) {
    steps += std::fabs(s[i + 1] - s[i]);
  }
  for (std::size_t i = 0; i < kNear; ++i) {
    steps += std::fabs(s[i + 1] - s[i]);
  }
  const double typical = steps / (2 * kNear - 1);
  // The small constant, about 33 16-bit steps, keeps the limit from shrinking to nothing when both
  // ends are very smooth.
  EXPECT_LE(std::fabs(s.front() - s.back()), 4.0 * typical + 1e-3);
  // Nor is either end faded: the music plays straight through the joint (first and last 1 ms).
  EXPECT_GE(MaxAbs(s, 0, 44), 0.005);
  EXPECT_GE(MaxAbs(s, s.size() - 44, s.size()), 0.005);
}

TEST_F(ToolOutput, NoTwoSoundsAreTheSame) {
  const std::vector<std::string> files = ListedFiles();
  for (std::size_t a = 0; a < files.size(); ++a) {
    for (std::size_t b = a + 1; b < files.size(); ++b) {
      const auto& x = Sound(files[a]).samples;
      const auto& y = Sound(files[b]).samples;
      const std::size_t n = std::min(x.size(), y.size());
      double xy = 0.0, xx = 0.0, yy = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        xy += x[i] * y[i];
        xx += x[i] * x[i];
        yy += y[i] * y[i];
      }
      // This is the correlation from the first sample on, scaled so that loudness drops out: a
      // copy at half volume, or one turned upside down, still scores 1. The tiny term avoids
      // dividing zero by zero when a sound is silent.
      EXPECT_LT(std::fabs(xy) / std::sqrt(xx * yy + 1e-20), 0.5) << files[a] << " vs " << files[b];
    }
  }
}

// Needs none of the fixture's files, so it is a plain test. The first two runs leave out the
// option, then its value.
TEST(ToolErrors, MissingOrUnwritableOutputFails) {
  EXPECT_NE(RunTool("").status, 0);
  EXPECT_NE(RunTool("--out").status, 0);
  // A file where the folder should be: nothing can be created below it.
  const fs::path blocker = fs::temp_directory_path() / ("tagalong_sfx_block_" + std::to_string(getpid()));
  // The temporary stream closes at the end of this statement, so the file exists before the tool
  // runs.
  std::ofstream(blocker) << "x";
  const ToolRun run = RunTool("--out \"" + blocker.string() + "\"");
  EXPECT_NE(run.status, 0);
  // A non-zero status alone could also come from a tool that never started, so the message is
  // checked as well.
  EXPECT_NE(run.output.find("cannot"), std::string::npos) << run.output;
  fs::remove(blocker);
}

}  // namespace
