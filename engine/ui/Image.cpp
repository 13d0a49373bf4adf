/*
 * Turns a sprite into quads that cover a rect in one of three ways: stretched, cut into nine
 * parts, or partly filled. PopulateMesh picks the sprite once, rejects empty rects and passes the
 * work to Simple, Sliced or Filled. Simple and Filled first run the rect through AspectRect, while
 * Sliced uses the whole rect. The radial fill builds its triangles as quads with a doubled centre
 * corner, so the mesh holds nothing but quads.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Image);

SpritePtr Image::drawnSprite() const {
  if (overrideSprite) return overrideSprite;
  return sprite ? sprite : Sprites::White();
}

// Goes through drawnSprite like PopulateMesh does, so the texture and the uvs come from the same
// sprite.
std::shared_ptr<Texture2D> Image::mainTexture() const { return drawnSprite()->texture; }

void Image::SetNativeSize() {
  if (!sprite) return;
  auto* rt = rectTransform();
  rt->SetSizeWithCurrentAnchors(0, sprite->rect.width);
  rt->SetSizeWithCurrentAnchors(1, sprite->rect.height);
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rect, float) {
  const SpritePtr s = drawnSprite();
  const Color32 c(color);
  // The helpers divide by the width and height, so an empty rect has to stop here.
  if (rect.width <= 0 || rect.height <= 0) return;
  switch (type) {
    case Type::Simple: Simple(mesh, rect, *s, c); break;
    case Type::Sliced: s->hasBorder() ? Sliced(mesh, rect, *s, c) : Simple(mesh, rect, *s, c); break;
    case Type::Filled: Filled(mesh, rect, *s, c); break;
  }
}

Rect Image::AspectRect(const Rect& rect, const Sprite& s) const {
  // Without a sprite of its own the image is a solid colour and fills the whole rect.
  if (!preserveAspect || !sprite || s.rect.width <= 0 || s.rect.height <= 0) return rect;
  const float aspect = s.rect.width / s.rect.height;
  Rect r = rect;
  // The side with room to spare shrinks and is centred: a 50 x 50 sprite in a 200 x 100 rect has
  // aspect 1 against 2, so the width becomes 100 and x moves in by 50.
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  } else {
    r.height = rect.width / aspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  }
  return r;
}

void Image::Simple(UiMesh& mesh, const Rect& rect, const Sprite& s, Color32 c) const {
  const Rect r = AspectRect(rect, s);
  mesh.AddQuad(r.x, r.y, r.xMax(), r.yMax(), s.uv.x, s.uv.y, s.uv.z, s.uv.w, c, rect);
}

void Image::Sliced(UiMesh& mesh, const Rect& rect, const Sprite& s, Color32 c) const {
  // Borders shrink together when the rect is smaller than the two of them.
  float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
  // With borders of 20 and 20 in a rect 30 wide, kx is 0.75: both borders become 15 and the middle
  // column has no width, so the loop skips it.
  const float kx = l + r > rect.width ? rect.width / (l + r) : 1.0f;
  const float ky = b + t > rect.height ? rect.height / (b + t) : 1.0f;
  const float xs[4] = {rect.x, rect.x + l * kx, rect.xMax() - r * kx, rect.xMax()};
  const float ys[4] = {rect.y, rect.y + b * ky, rect.yMax() - t * ky, rect.yMax()};
  // Uv per sprite pixel. The uv cuts use the full border sizes, so a shrunken border is squashed
  // rather than cropped.
  const float tw = s.rect.width > 0 ? (s.uv.z - s.uv.x) / s.rect.width : 0.0f;
  const float th = s.rect.height > 0 ? (s.uv.w - s.uv.y) / s.rect.height : 0.0f;
  const float us[4] = {s.uv.x, s.uv.x + l * tw, s.uv.z - r * tw, s.uv.z};
  const float vs[4] = {s.uv.y, s.uv.y + b * th, s.uv.w - t * th, s.uv.w};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      mesh.AddQuad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1], c, rect);
    }
}

void Image::Filled(UiMesh& mesh, const Rect& full, const Sprite& s, Color32 c) const {
  const float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0.0f) return;
  const Rect r = AspectRect(full, s);
  // Maps a point of r to the sprite linearly, so a partial fill reveals part of the picture
  // instead of squeezing all of it in.
  auto uvAt = [&](Vector2 p) {
    return Vector2(s.uv.x + (s.uv.z - s.uv.x) * (p.x - r.x) / r.width,
                   s.uv.y + (s.uv.w - s.uv.y) * (p.y - r.y) / r.height);
  };
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      // At amount 0.25 a rect 200 wide draws 50 units; with origin 1 they are the right-hand 50
      // and show the sprite's last quarter.
      part.width = r.width * amount;
      if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    const Vector2 a = uvAt({part.x, part.y}), b = uvAt({part.xMax(), part.yMax()});
    mesh.AddQuad(part.x, part.y, part.xMax(), part.yMax(), a.x, a.y, b.x, b.y, c, full);
    return;
  }
  // Radial: a fan from the centre through the rect's outline, starting at the origin side and
  // turning clockwise (or not) by amount * 360 degrees. Each fan triangle is a quad with two
  // corners at the centre so it batches with everything else.
  const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  // The clamp keeps an out-of-range fillOrigin from reading outside the table.
  const float start = startDeg[std::clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
  const float dir = fillClockwise ? -1.0f : 1.0f;
  auto edgePoint = [&](float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Distance from the centre to the outline along angle a: the nearer of the vertical and
    // horizontal sides. The 1e9 stands for a side the ray runs parallel to. In a 200 x 100 rect,
    // straight up gives 50, the middle of the top edge.
    const float k =
        std::min(std::abs(dx) > 1e-6f ? hx / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hy / std::abs(dy) : 1e9f);
    return Vector2(centre.x + dx * k, centre.y + dy * k);
  };
  // Break the sweep at every rect corner so the outline stays straight.
  std::vector<float> angles{0.0f};
  const float total = amount * 2.0f * Mathf::PI;
  const float cornerBase = std::atan2(r.height, r.width);
  const float corners[4] = {cornerBase, Mathf::PI - cornerBase, Mathf::PI + cornerBase, 2 * Mathf::PI - cornerBase};
  std::vector<float> cuts;
  for (float k : corners)
    for (int turn = -1; turn <= 1; ++turn) {
      const float rel = dir * (k + turn * 2.0f * Mathf::PI - start);
      if (rel > 0.0f && rel < total) cuts.push_back(rel);
    }
  std::sort(cuts.begin(), cuts.end());
  angles.insert(angles.end(), cuts.begin(), cuts.end());
  angles.push_back(total);
  const Vector2 cuv = uvAt(centre);
  // Neighbouring angles share an outline point, so the triangles join without gaps; n angles give
  // n - 1 of them.
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    const Vector2 p0 = edgePoint(start + dir * angles[i]), p1 = edgePoint(start + dir * angles[i + 1]);
    const Vector2 u0 = uvAt(p0), u1 = uvAt(p1);
    mesh.AddVert(centre, cuv, c, full);
    mesh.AddVert(p0, u0, c, full);
    mesh.AddVert(p1, u1, c, full);
    mesh.AddVert(centre, cuv, c, full);
  }
}

}  // namespace engine
