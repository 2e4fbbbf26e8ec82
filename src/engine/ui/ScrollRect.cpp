/*
 * Scrolls a content rect vertically inside a view and converts between its pixel offset and a 0..1
 * position. Drags, wheel turns, positions set by code and scrollbar changes all lead to Scroll,
 * which moves the content, and then to Report, which passes the new position to the bar and the
 * listeners. The arithmetic reads the screen rects of the latest layout, so AfterLayout has to
 * follow the layout pass.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(ScrollRect);

Rect ScrollRect::View() const {
  auto* own = GetComponent<RectTransform>();
  return own ? own->screenRect() : Rect{};
}

// Negative when the content is shorter than the view; callers treat that as nothing to scroll.
float ScrollRect::Range() const {
  RectTransform* c = content.get();
  return c ? c->screenRect().height - View().height : 0.f;
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* c = awoken() ? content.get() : nullptr;
  float range = Range();
  if (!c || range <= 0.f) return 1.f;
  // With the view's bottom at 100, the content's at -200 and a range of 600, this gives 300 / 600
  // = 0.5.
  return std::clamp((View().y - c->screenRect().y) / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  RectTransform* c = awoken() ? content.get() : nullptr;
  if (!c || std::isnan(position)) return;
  // A negative range lifts a short content to the top: view bottom 100 and height 400 with content
  // height 300 give range -100, so the content's bottom goes to 200 and both tops meet at 500.
  float range = Range();
  // Content shorter than the view stays against its top, as a short list does.
  float wantedBottom = View().y - (range > 0.f ? std::clamp(position, 0.f, 1.f) * range : range);
  Scroll(wantedBottom - c->screenRect().y);
  Report();
}

void ScrollRect::Scroll(float pixels) {
  RectTransform* c = content.get();
  float perUnit = c ? c->pixelsPerUnit().y : 0.f;
  // The tiny-move threshold also keeps rounding noise from setting moved_, which would make
  // AfterLayout call for another layout.
  if (!c || std::abs(perUnit) < 1e-6f || std::abs(pixels) < 0.01f) return;
  c->anchoredPosition.y += pixels / perUnit;
  // anchoredPosition only shows after the next layout, so the computed rect is shifted too; Report
  // reads it straight afterwards.
  c->ShiftComputed({0.f, pixels});
  moved_ = true;
}

void ScrollRect::Report() {
  float n = verticalNormalizedPosition();
  if (Slider* bar = verticalScrollbar.get()) {
    bar->SetValueWithoutNotify(bar->minValue + n * (bar->maxValue - bar->minValue));
    // Read back rather than reuse the number just passed: the slider may have clamped or rounded
    // it, and AfterLayout would take the difference for a move of the bar.
    lastBarValue_ = bar->value;
  }
  if (n != lastReported_) {
    // lastReported_ starts at -1, so the first report only records the starting position and
    // raises no event.
    bool first = lastReported_ < 0.f;
    lastReported_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

bool ScrollRect::AfterLayout() {
  moved_ = false;
  if (!content) return false;
  Slider* bar = verticalScrollbar.get();
  // A bar value that differs from the one Report wrote was changed from elsewhere, so the content
  // follows the bar. Before the first report lastBarValue_ is -1 and the content sets the bar
  // instead.
  if (bar && lastBarValue_ >= 0.f && bar->value != lastBarValue_) {
    float span = bar->maxValue - bar->minValue;
    SetVerticalNormalizedPosition(span != 0.f ? (bar->value - bar->minValue) / span : 1.f);
  } else {
    // Content that shrank or was placed out of range comes back to the nearest end.
    SetVerticalNormalizedPosition(verticalNormalizedPosition());
  }
  return moved_;
}

void ScrollRect::OnDrag(const PointerEventData& e) { ScrollWithin(e.delta.y); }

void ScrollRect::OnScroll(Vec2 lines) {
  RectTransform* c = content.get();
  // A NaN would get through both the clamp and Scroll's threshold and stay in anchoredPosition.
  if (!c || !std::isfinite(lines.y) || !std::isfinite(scrollSensitivity)) return;
  // Turning the wheel away from oneself brings the content above into view: the content goes down.
  ScrollWithin(-lines.y * scrollSensitivity * c->pixelsPerUnit().y);
}

void ScrollRect::ScrollWithin(float pixels) {
  RectTransform* c = content.get();
  float range = Range();
  if (!c || range <= 0.f) return;
  // Stop at either end: the content's bottom stays between the view's bottom and range below it.
  float bottom = std::clamp(c->screenRect().y + pixels, View().y - range, View().y);
  // With the view's bottom at 100 and the content's at 80, a drag of 50 asks for 130, is clamped
  // to 100 and moves only 20.
  Scroll(bottom - c->screenRect().y);
  Report();
}

void ScrollRect::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("content", content);
  r.Field("verticalScrollbar", verticalScrollbar);
  r.Field("onValueChanged", onValueChanged.actions);
  r.Field("scrollSensitivity", scrollSensitivity);
  r.Property<float>(
      "verticalNormalizedPosition", [this] { return verticalNormalizedPosition(); },
      [this](float v) { SetVerticalNormalizedPosition(v); });
}

void ScrollRect::Describe(ClassBuilder& t) {
  t.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}
