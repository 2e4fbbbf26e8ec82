// Cost of the UI per frame: layout and pointer routing, and drawing a full menu screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

namespace {

/// A canvas of rows, each a button with an image and a label, as a level list would be.
std::unique_ptr<Engine> MenuEngine(int rows) {
  Log::SetEchoToStderr(false);
  auto engine = std::make_unique<Engine>(HOLESHOT_CONTENT_DIR);
  AppOptions options;
  options.headless = true;
  Platform::Install(*engine, options);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  for (int i = 0; i < rows; ++i) {
    GameObject* row = GameObject::Create("Row", &canvas->transform());
    auto* rt = row->AddComponent<RectTransform>();
    // The anchors span the canvas width at its top edge, so sizeDelta is relative in x and
    // absolute in y: the row is 40 narrower than the canvas and 40 high.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-40, 40};
    // Places repeat after 20 rows: row 0 sits at -10, row 19 at -865 and row 20 at -10 again, so
    // 200 rows stack ten deep.
    rt->anchoredPosition = {0, -10.f - 45.f * static_cast<float>(i % 20)};
    row->AddComponent<Image>()->color = {0.2f, 0.4f, 0.9f, 1};
    row->AddComponent<Button>();
    GameObject* label = GameObject::Create("Label", &row->transform());
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    // With anchors on opposite corners, a zero sizeDelta makes the label exactly as large as its
    // row.
    lrt->sizeDelta = {0, 0};
    auto* text = label->AddComponent<Text>();
    text->text = "Level " + std::to_string(i + 1);
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
  }
  return engine;
}

void BM_LayoutAndRouting(benchmark::State& state) {
  auto engine = MenuEngine(static_cast<int>(state.range(0)));
  auto* ui = engine->GetModule<UIModule>();
  int frame = 0;
  for (auto _ : state) {
    // Even frames press and odd ones release at the same point, so two iterations make one click.
    // The event is queued before BeginFrame, and the UI callbacks run last.
    Input::QueuePointer(frame++ % 2 ? Input::PointerAction::Up : Input::PointerAction::Down, {270, 900});
    Input::BeginFrame();
    ui->PointerCallbacks();
  }
  // Counts rows, not frames, so the rates for 20 and 200 rows compare directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutAndRouting)->Arg(20)->Arg(200);

void BM_DrawMenu(benchmark::State& state) {
  auto engine = MenuEngine(static_cast<int>(state.range(0)));
  // The UI attaches its pass to the render target at the start of a frame, so one must run before
  // drawing.
  engine->Frame(1.f / 60.f);
  auto* render = engine->GetModule<RenderModule>();
  for (auto _ : state) render->DrawFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawMenu)->Arg(20)->Arg(200);

}  // namespace
