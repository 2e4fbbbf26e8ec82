#include "engine/render/LineMesh.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/render/Graphics.h"

namespace {
Vec2 Normal(Vec2 a, Vec2 b) {
  Vec2 d = (b - a).normalized();
  return {-d.y, d.x};
}
SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
// Rows of pixels take one colour per piece, so a colour change is cut into steps this long; a
// segment of one colour stays whole.
constexpr float kGradientPiece = 24.f;
constexpr float kMaxCuts = 4096.f;

float PieceLength(const LineMesh::Point& a, const LineMesh::Point& b) {
  return a.color == b.color ? std::numeric_limits<float>::infinity() : kGradientPiece;
}

SDL_Color Mean(std::initializer_list<SDL_Color> colors) {
  int r = 0, g = 0, b = 0, a = 0, n = static_cast<int>(colors.size());
  for (SDL_Color c : colors) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
  }
  auto mean = [n](int sum) { return static_cast<Uint8>((sum + n / 2) / n); };
  return {mean(r), mean(g), mean(b), mean(a)};
}

// Whether a quad turns the same way at every corner (a straight corner counts either way).
bool Convex(const SDL_FPoint (&q)[4]) {
  bool left = false, right = false;
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint &a = q[i], &b = q[(i + 1) % 4], &c = q[(i + 2) % 4];
    float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    left = left || turn > 0.f;
    right = right || turn < 0.f;
  }
  return !(left && right);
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
  spansBuilt_ = false;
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
    // Bounded, so that a point far off any screen (or not a number) cannot make millions of pieces.
    float steps = Vec2::Distance(a.position, b.position) / PieceLength(a, b);
    int cuts = steps >= 1.f ? static_cast<int>(std::min(steps, kMaxCuts)) : 0;
    for (int k = 1; k <= cuts; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(cuts + 1);
      pieces_.push_back(
          {Vec2::Lerp(a.position, b.position, t), a.width + (b.width - a.width) * t, Color::Lerp(a.color, b.color, t)});
    }
  }
  if (!closed) pieces_.push_back(clean_.back());
  clean_.swap(pieces_);
}

void LineMesh::BuildSpans() {
  spans_.Clear();
  spansBuilt_ = true;
  // Rows outside the view are never filled; with no view given, far enough for any screen.
  SDL_Rect bounds{-(1 << 14), -(1 << 14), 1 << 15, 1 << 15};
  if (sourceView_.w > 0.f && sourceView_.h > 0.f) {
    bounds.x = static_cast<int>(std::floor(std::max(sourceView_.x, -1e6f)));
    bounds.y = static_cast<int>(std::floor(std::max(sourceView_.y, -1e6f)));
    bounds.w = static_cast<int>(std::ceil(std::min(sourceView_.x + sourceView_.w, 1e6f))) - bounds.x;
    bounds.h = static_cast<int>(std::ceil(std::min(sourceView_.y + sourceView_.h, 1e6f))) - bounds.y;
  }
  for (std::size_t i = 0; i + 6 <= indices_.size(); i += 6) {
    const SDL_Vertex& a0 = vertices_[static_cast<std::size_t>(indices_[i])];
    const SDL_Vertex& a1 = vertices_[static_cast<std::size_t>(indices_[i + 1])];
    const SDL_Vertex& b0 = vertices_[static_cast<std::size_t>(indices_[i + 2])];
    const SDL_Vertex& b1 = vertices_[static_cast<std::size_t>(indices_[i + 5])];
    SDL_Color color = Mean({a0.color, a1.color, b0.color, b1.color});
    const SDL_FPoint quad[4] = {a0.position, b0.position, b1.position, a1.position};
    if (Convex(quad)) {
      spans_.AddConvex(quad, 4, color, bounds);
      continue;
    }
    // A piece twisted by a sharp corner is its two triangles, as a GPU would draw it.
    const SDL_FPoint first[3] = {a0.position, a1.position, b0.position};
    const SDL_FPoint second[3] = {b0.position, a1.position, b1.position};
    spans_.AddConvex(first, 3, color, bounds);
    spans_.AddConvex(second, 3, color, bounds);
  }
}

const PixelSpans& LineMesh::spans() {
  if (!spansBuilt_) BuildSpans();
  return spans_;
}

void LineMesh::Draw(Graphics& graphics) {
  SDL_Renderer* renderer = graphics.renderer();
  if (!renderer || indices_.empty()) return;
  // An opaque line needs no blending, which the software renderer does much more slowly.
  bool opaque = opaque_;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // The software renderer tests every pixel of a triangle's bounding box; rows of pixels are cheap.
  if (graphics.softwareRenderer()) {
    const PixelSpans& rows = spans();
    for (const PixelSpans::Run& run : rows.runs())
      graphics.FillRows(rows.rects().data() + run.first, run.count, run.color);
  } else {
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}
