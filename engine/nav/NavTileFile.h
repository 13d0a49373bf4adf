#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct NavTileLayers;

/// The voxelised tiles of a scene's navigation mesh as a file, baked with the content so that a
/// launch builds its mesh without voxelising. The file names the input it was made from (the
/// content key) and carries a checksum: a stale, truncated or damaged file is refused whole.
class NavTileFile {
 public:
  /// Where the baked tiles of `sceneName` lie under the assets root.
  static std::filesystem::path PathFor(const std::string& sceneName);

  /// Writes `layers` to `file` (its folder made when missing); false and `error` set on failure.
  static bool Write(const std::filesystem::path& file, const NavTileLayers& layers, std::string& error);

  enum class ReadResult { Loaded, Missing, OtherContent, Damaged };
  /// Reads `file` into `out` when it holds the tiles of `expectedKey`; `out` is left untouched
  /// otherwise, and `error` says why for Damaged.
  static ReadResult Read(const std::filesystem::path& file, uint64_t expectedKey, NavTileLayers& out,
                         std::string& error);
};

}  // namespace engine
