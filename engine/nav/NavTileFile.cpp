#include "engine/nav/NavTileFile.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {

// File layout (little-endian as written on this machine): magic, content key, tile count, then
// per tile its byte size and bytes; the obstacle key, the finished tile count, then per finished
// tile its reference, byte size and bytes; and last a checksum of everything before it.
constexpr char kMagic[8] = {'T', 'G', 'N', 'A', 'V', 'T', '0', '2'};
constexpr uint32_t kMaxTiles = 1u << 16;
constexpr uint32_t kMaxTileBytes = 1u << 24;
constexpr std::streamoff kMaxFileBytes = std::streamoff(1) << 30;  // far above any city's tiles

// FNV-1a over 8-byte words: the file is megabytes, and a launch reads it before its first frame.
uint64_t Checksum(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Grown then copied: GCC 12 at -O3 wrongly reports an overflow in a ranged insert of these few bytes.
template <class T>
void Put(std::vector<unsigned char>& out, T v) {
  const size_t at = out.size();
  out.resize(at + sizeof v);
  std::memcpy(out.data() + at, &v, sizeof v);
}

// Reads forward through a byte buffer; every read checks what is left.
struct Cursor {
  const unsigned char* p;
  size_t left;
  template <class T>
  bool Get(T& v) {
    if (left < sizeof v) return false;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v, left -= sizeof v;
    return true;
  }
};

}  // namespace

std::filesystem::path NavTileFile::PathFor(const std::string& sceneName) {
  return Resources::Root() / "nav" / (sceneName + ".navtiles");
}

bool NavTileFile::Write(const std::filesystem::path& file, const NavTileLayers& layers, std::string& error) {
  std::vector<unsigned char> bytes(std::begin(kMagic), std::end(kMagic));
  Put(bytes, layers.key);
  Put(bytes, static_cast<uint32_t>(layers.tiles.size()));
  for (const auto& tile : layers.tiles) {
    Put(bytes, static_cast<uint32_t>(tile.size()));
    bytes.insert(bytes.end(), tile.begin(), tile.end());
  }
  Put(bytes, layers.obstacleKey);
  Put(bytes, static_cast<uint32_t>(layers.meshTiles.size()));
  for (const auto& tile : layers.meshTiles) {
    Put(bytes, tile.ref);
    Put(bytes, static_cast<uint32_t>(tile.data.size()));
    bytes.insert(bytes.end(), tile.data.begin(), tile.data.end());
  }
  Put(bytes, Checksum(bytes.data(), bytes.size()));

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written aside and renamed over, so that a reader never sees half a file.
  const std::filesystem::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + part.string();
      return false;
    }
  }
  std::filesystem::rename(part, file, ec);
  if (ec) {
    error = "cannot move " + part.string() + " to " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

NavTileFile::ReadResult NavTileFile::Read(const std::filesystem::path& file, uint64_t expectedKey, NavTileLayers& out,
                                          std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return ReadResult::Missing;
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileBytes) {
    error = file.string() + " is too big to be navigation tiles";
    return ReadResult::Damaged;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read " + file.string();
    return ReadResult::Damaged;
  }
  uint64_t stored = 0;
  if (bytes.size() < sizeof kMagic + sizeof stored || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = file.string() + " is not a navigation tile file of this version";
    return ReadResult::Damaged;
  }
  const size_t body = bytes.size() - sizeof stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (stored != Checksum(bytes.data(), body)) {
    error = file.string() + " is damaged (its checksum does not match)";
    return ReadResult::Damaged;
  }
  Cursor c{bytes.data() + sizeof kMagic, body - sizeof kMagic};
  uint64_t key = 0;
  uint32_t count = 0;
  if (!c.Get(key) || !c.Get(count) || count > kMaxTiles) {
    error = file.string() + " has a bad header";
    return ReadResult::Damaged;
  }
  if (key != expectedKey) return ReadResult::OtherContent;
  NavTileLayers loaded;
  loaded.key = key;
  loaded.tiles.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    if (!c.Get(size) || size == 0 || size > kMaxTileBytes || size > c.left) {
      error = file.string() + ": tile " + std::to_string(i) + " runs past the end";
      return ReadResult::Damaged;
    }
    loaded.tiles.emplace_back(c.p, c.p + size);
    c.p += size, c.left -= size;
  }
  if (!c.Get(loaded.obstacleKey) || !c.Get(count) || count > kMaxTiles) {
    error = file.string() + " has a bad list of finished tiles";
    return ReadResult::Damaged;
  }
  loaded.meshTiles.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    NavTileLayers::MeshTile& tile = loaded.meshTiles[i];
    uint32_t size = 0;
    if (!c.Get(tile.ref) || !c.Get(size) || size == 0 || size > kMaxTileBytes || size > c.left) {
      error = file.string() + ": finished tile " + std::to_string(i) + " runs past the end";
      return ReadResult::Damaged;
    }
    tile.data.assign(c.p, c.p + size);
    c.p += size, c.left -= size;
  }
  if (c.left != 0) {
    error = file.string() + " has " + std::to_string(c.left) + " bytes after its tiles";
    return ReadResult::Damaged;
  }
  if (loaded.tiles.empty()) {
    error = file.string() + " holds no tiles";
    return ReadResult::Damaged;
  }
  out = std::move(loaded);
  return ReadResult::Loaded;
}

}  // namespace engine
