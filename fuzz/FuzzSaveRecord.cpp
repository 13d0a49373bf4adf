// The stored save record: any text must load without a crash, and what the game then writes
// must read back as the same record (a save that cannot be loaded loses the player's progress).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/flow/GameSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool muted = (engine::Log::MuteStderr(), true);
  (void)muted;
  GameSave::SaveData record;
  record.FromJson(std::string(reinterpret_cast<const char*>(data), size));
  const std::string written = record.ToJson();
  GameSave::SaveData reread;
  if (!reread.FromJson(written) || reread.ToJson() != written) std::abort();
  return 0;
}
