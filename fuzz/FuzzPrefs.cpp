// The preferences file: any bytes on disk must open without a crash; what is then saved must
// open again cleanly and save to the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {
fs::path Folder() {
  static const fs::path dir = [] {
    char pattern[] = "/tmp/tagalong-fuzz-prefs-XXXXXX";
    return fs::path(::mkdtemp(pattern));
  }();
  return dir;
}
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool muted = (engine::Log::MuteStderr(), true);
  (void)muted;
  const fs::path dir = Folder();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const fs::path file = dir / "prefs.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  Prefs::Open(file);
  Prefs::SetInt("fuzz_touch", 1);  // forces a write of whatever was read
  if (!fs::exists(file)) std::abort();
  const std::string first = ReadAll(file);
  Prefs::Open(file);
  if (!Prefs::Save()) std::abort();
  if (ReadAll(file) != first) std::abort();
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt") != std::string::npos &&
        ReadAll(e.path()) == first)  // what we wrote was itself judged corrupt
      std::abort();
  Prefs::Open({});
  return 0;
}
