/*
 * Packs named frames into one sheet, draws them there and describes the result as JSON. Packing
 * tries a range of sheet widths, lets stb_rect_pack fill each one, and keeps the best by a fixed
 * score. The placements it returns are sorted by name, and composing and describing match their
 * images and metadata to them by index, so callers must line those lists up after packing.
 * Composing must be given the same padding as packing, or the extruded edges will not fill the
 * reserved space.
 */
#include "tools/art/atlas_pack.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tagalong::art {
namespace {

// For v of zero or more: 13 to a multiple of 4 is 16 / 4 * 4 = 16, and 12 stays 12 because 15 / 4
// rounds down to 3.
int alignUp(int v, int a) { return (v + a - 1) / a * a; }

// Returns v itself if it already is a power of two, and 1 for anything below that. 300 gives 512.
int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Fills a bin of the given width, rect by rect in the caller's order. Feeding stb one rect at a
// time keeps its own (unstable) sort from deciding which of two equal rects goes first.
std::optional<int> tryWidth(int width, int maxHeight, const std::vector<PackItem>& items,
                            const std::vector<std::size_t>& order, int padding, std::vector<Placement>& out) {
  stbrp_context ctx;
  // One node per pixel of width lets stb place at exact positions; with fewer it may round widths
  // up. The context points into this vector, so it must outlive the packing calls.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
  stbrp_init_target(&ctx, width, maxHeight, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
  out.assign(items.size(), {});
  int used = 0;
  for (std::size_t i : order) {
    const PackItem& item = items[i];
    stbrp_rect r{};
    r.id = static_cast<int>(i);
    // The padding is packed as part of the rectangle and taken off again below, so a rectangle at
    // 0 with padding 2 puts its frame at 2.
    r.w = item.width + 2 * padding;
    r.h = item.height + 2 * padding;
    // Leaves out half filled, so it may be used only when a height is returned.
    if (!stbrp_pack_rects(&ctx, &r, 1)) return std::nullopt;
    out[i] = {item.name, r.x + padding, r.y + padding, item.width, item.height};
    used = std::max(used, r.y + r.h);
  }
  return used;
}

}  // namespace

// Returns nothing if an item has no area or no width tried can hold them all within maxSize.
std::optional<PackResult> pack(const std::vector<PackItem>& items, const PackOptions& options) {
  const int pad = options.padding;
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Taller frames first, which suits the skyline packer. Names break ties, since std::sort may
  // leave equal elements in any order; this needs distinct names to be independent of input order.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (items[a].height != items[b].height) return items[a].height > items[b].height;
    return items[a].name < items[b].name;
  });

  long long area = 0;
  // Starts at 1 so that an empty list still has a positive width to try.
  int widest = 1;
  for (const PackItem& item : items) {
    if (item.width <= 0 || item.height <= 0) return std::nullopt;
    const int cw = item.width + 2 * pad;
    area += static_cast<long long>(cw) * (item.height + 2 * pad);
    widest = std::max(widest, cw);
  }
  if (widest > options.maxSize) return std::nullopt;

  // Walk the candidate widths and keep the sheet with the shortest long side (texture limits
  // bite on that), then the smallest area.
  std::optional<PackResult> best;
  std::vector<Placement> placed;
  auto consider = [&](int width) {
    auto used = tryWidth(width, options.maxSize, items, order, pad, placed);
    if (!used) return;
    const int height = options.powerOfTwo ? nextPowerOfTwo(*used) : alignUp(*used, 4);
    if (height > options.maxSize) return;
    // Compares long side, then area, then width: 512x512 beats 1024x256, although both have the
    // same area. Widths differ between candidates, so no two scores tie.
    auto score = [](int w, int h) { return std::make_tuple(std::max(w, h), static_cast<long long>(w) * h, w); };
    if (!best || score(width, height) < score(best->width, best->height)) {
      best = PackResult{width, height, placed};
    }
  };
  if (options.powerOfTwo) {
    for (int w = nextPowerOfTwo(widest); w <= options.maxSize; w <<= 1) consider(w);
  } else {
    // Stops at twice the side of a square with the same total area. A single 7x3 frame with
    // padding 2 has an 11x7 cell and area 77, so the widths tried are 12, 16 and 20, and 12x8
    // wins.
    const int upper = std::min(options.maxSize, alignUp(std::max(widest, static_cast<int>(2 * std::sqrt(area))), 4));
    for (int w = alignUp(widest, 4); w <= upper; w += 4) consider(w);
    // If every width in the range came out too tall, the widest sheet allowed is the last chance.
    if (!best && upper < options.maxSize) consider(options.maxSize);
  }
  if (best) {
    std::sort(best->placements.begin(), best->placements.end(),
              [](const Placement& a, const Placement& b) { return a.name < b.name; });
  }
  return best;
}

// images[i] must belong to placements[i], and each source needs at least one pixel for the clamps
// to have a valid range. Pixels outside the padded cells keep the sheet's initial transparent
// zero.
Image compose(const PackResult& layout, const std::vector<const Image*>& images, int padding) {
  Image sheet(layout.width, layout.height);
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const Placement& p = layout.placements[i];
    const Image& src = *images[i];
    for (int y = -padding; y < p.height + padding; ++y) {
      const int sy = std::clamp(y, 0, src.height - 1);
      for (int x = -padding; x < p.width + padding; ++x) {
        const int sx = std::clamp(x, 0, src.width - 1);
        std::copy_n(src.at(sx, sy), 4, sheet.at(p.x + x, p.y + y));
      }
    }
  }
  return sheet;
}

void bleedTransparentColour(Image& image, int passes) {
  const int w = image.width, h = image.height;
  std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) known[i] = image.rgba[i * 4 + 3] != 0;
  for (int pass = 0; pass < passes; ++pass) {
    // Marks made in this pass go into a copy, so colour spreads exactly one pixel per pass.
    // Writing them to known directly would let it run on along the scan direction.
    std::vector<std::uint8_t> next = known;
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[y * w + x]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[ny * w + nx]) continue;
            const std::uint8_t* c = image.at(nx, ny);
            sum[0] += c[0], sum[1] += c[1], sum[2] += c[2], ++n;
          }
        }
        if (n == 0) continue;
        std::uint8_t* c = image.at(x, y);
        // A plain average rounded down: neighbours of 240 and 101 give 170. Alpha is left alone,
        // so the pixel stays invisible.
        for (int k = 0; k < 3; ++k) c[k] = static_cast<std::uint8_t>(sum[k] / n);
        next[y * w + x] = 1;
        changed = true;
      }
    }
    known.swap(next);
    // Nothing changes once every pixel has a colour, or if the image had no visible pixel to start
    // from.
    if (!changed) break;
  }
}

// meta needs an entry for each placement, in the same order. A missing border or pivot leaves its
// key out instead of writing null.
nlohmann::json describe(const PackResult& layout, const std::string& imageFile, const std::vector<FrameMeta>& meta) {
  nlohmann::json frames = nlohmann::json::object();
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const Placement& p = layout.placements[i];
    nlohmann::json f = {{"x", p.x}, {"y", p.y}, {"w", p.width}, {"h", p.height}};
    if (meta[i].border) f["border"] = *meta[i].border;
    if (meta[i].pivot) f["pivot"] = *meta[i].pivot;
    frames[p.name] = std::move(f);
  }
  return {{"image", imageFile}, {"width", layout.width}, {"height", layout.height}, {"frames", std::move(frames)}};
}

}  // namespace tagalong::art
