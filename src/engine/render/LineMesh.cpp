#include "engine/render/LineMesh.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {
Vec2 Normal(Vec2 a, Vec2 b) {
  Vec2 d = (b - a).normalized();
  return {-d.y, d.x};
}
SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
// The software renderer walks each triangle's whole bounding box, so a long diagonal piece costs
// far more than its area, while every piece has a fixed cost too. Cutting a segment into pieces of
// sqrt(kPieceBalance / |sin cos| + width^2) pixels balances the two (pieces along an axis stay whole).
constexpr float kPieceBalance = 200.f;

float PieceLength(Vec2 a, Vec2 b, float width) {
  Vec2 d = (b - a).normalized();
  float slant = std::fabs(d.x * d.y);
  return slant < 1e-3f ? 1e9f : std::sqrt(kPieceBalance / slant + width * width);
}

// Whether the box around four vertices of a piece meets the visible rect (an empty rect: all is visible).
bool Touches(const SDL_FRect& visible, const std::vector<SDL_Vertex>& v, std::initializer_list<int> corners) {
  if (visible.w <= 0.f || visible.h <= 0.f) return true;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i : corners) {
    const SDL_FPoint& p = v[static_cast<std::size_t>(i)].position;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // NaN corners compare false everywhere and are kept, as they were before culling.
  return !(x1 < visible.x || y1 < visible.y || x0 > visible.x + visible.w || y0 > visible.y + visible.h);
}
}  // namespace

void LineMesh::Build(const std::vector<Point>& points, bool loop, const SDL_FRect& visible) {
  // A line that did not move keeps its triangles: most lines of a level stand still.
  if (points == source_ && loop == sourceLoop_ && visible.x == sourceView_.x && visible.y == sourceView_.y &&
      visible.w == sourceView_.w && visible.h == sourceView_.h)
    return;
  source_ = points;
  sourceLoop_ = loop;
  sourceView_ = visible;
  vertices_.clear();
  indices_.clear();
  // Repeated points have no direction and would make the joins blow up.
  clean_.clear();
  for (auto& p : points)
    if (clean_.empty() || (p.position - clean_.back().position).sqrMagnitude() > 1e-6f) clean_.push_back(p);
  if (loop && clean_.size() > 2 && (clean_.front().position - clean_.back().position).sqrMagnitude() <= 1e-6f)
    clean_.pop_back();
  if (clean_.size() < 2) return;
  bool closed = loop && clean_.size() > 2;
  Subdivide(closed);
  Triangulate(closed, visible);
}

void LineMesh::Triangulate(bool closed, const SDL_FRect& visible) {
  std::size_t n = clean_.size();
  vertices_.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
    Vec2 p = clean_[i].position;
    Vec2 prev = clean_[(i + n - 1) % n].position, next = clean_[(i + 1) % n].position;
    Vec2 nIn = hasPrev ? Normal(prev, p) : Normal(p, next);
    Vec2 nOut = hasNext ? Normal(p, next) : nIn;
    Vec2 miter = (nIn + nOut).normalized();
    if (miter == Vec2{}) miter = nIn;
    // Sharp corners would make the mitre endless; limit it to a few widths.
    float scale = 1.f / std::max(0.25f, Vec2::Dot(miter, nOut));
    Vec2 offset = miter * (clean_[i].width * 0.5f * scale);
    SDL_Color c = ToSdl(clean_[i].color);
    vertices_.push_back({{p.x + offset.x, p.y + offset.y}, c, {0, 0}});
    vertices_.push_back({{p.x - offset.x, p.y - offset.y}, c, {0, 0}});
  }
  opaque_ = std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
  std::size_t segments = closed ? n : n - 1;
  indices_.reserve(6 * segments);
  for (std::size_t s = 0; s < segments; ++s) {
    int a = static_cast<int>(2 * s), b = static_cast<int>(2 * ((s + 1) % n));
    if (!Touches(visible, vertices_, {a, a + 1, b, b + 1})) continue;
    indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
}

void LineMesh::Subdivide(bool closed) {
  std::size_t n = clean_.size(), segments = closed ? n : n - 1;
  pieces_.clear();
  for (std::size_t s = 0; s < segments; ++s) {
    const Point& a = clean_[s];
    const Point& b = clean_[(s + 1) % n];
    pieces_.push_back(a);
    float piece = PieceLength(a.position, b.position, std::max(a.width, b.width));
    int cuts = static_cast<int>(Vec2::Distance(a.position, b.position) / piece);
    for (int k = 1; k <= cuts; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(cuts + 1);
      pieces_.push_back(
          {Vec2::Lerp(a.position, b.position, t), a.width + (b.width - a.width) * t, Color::Lerp(a.color, b.color, t)});
    }
  }
  if (!closed) pieces_.push_back(clean_.back());
  clean_.swap(pieces_);
}

void LineMesh::Draw(SDL_Renderer* renderer) const {
  if (!renderer || indices_.empty()) return;
  // An opaque line needs no blending, which the software renderer does much more slowly.
  bool opaque = opaque_;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}
