// Frame cost of the software renderer at 540 x 960: the game's real screens (the main menu, the
// level select, the busiest level with a ball in flight), made-up scenes of each kind of element,
// and the cost of rasterising the sprite set. The goal: every real screen within 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "LevelPlayer.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "game/menus/GameMenu.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Sprite(std::mt19937& rng, int i) {
  std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-4.8f, 4.8f), turn(0.f, 360.f), size(0.2f, 0.8f);
  static const char* sprites[] = {"ball", "square", "circle", "white"};
  static const char* layers[] = {"Background", "Default", "GameObjects", "Effects"};
  json renderer = {{"type", "SpriteRenderer"},
                   {"sprite", sprites[i % 4]},
                   {"sortingLayer", layers[i % 4]},
                   {"color", {0.5f + 0.5f * static_cast<float>(i % 2), 0.8f, 1.f, 1.f}}};
  return {{"name", "Sprite"},
          {"position", {x(rng), y(rng)}},
          {"rotation", turn(rng)},
          {"scale", size(rng)},
          {"components", json::array({renderer})}};
}

json Line(std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-4.8f, 4.8f);
  json points = json::array();
  for (int p = 0; p < 5; ++p) points.push_back({x(rng), y(rng)});
  json line = {{"type", "LineRenderer"}, {"positions", points}, {"startWidth", 0.05f}, {"endWidth", 0.1f}};
  return {{"name", "Line"}, {"components", json::array({line})}};
}

json UiElement(int i) {
  json rect = {{"type", "RectTransform"},
               {"anchoredPosition", {-220 + (i % 10) * 48, -440 + (i / 10) * 44}},
               {"sizeDelta", {44, 40}}};
  json widget = i % 4 == 0 ? json{{"type", "Text"}, {"text", "Уровень " + std::to_string(i)}, {"fontSize", 12}}
                           : json{{"type", "Image"}, {"sprite", i % 2 ? "square" : ""}, {"color", "#ffffffc0"}};
  return {{"name", "Widget"}, {"components", json::array({rect, widget})}};
}

/// A camera and the given numbers of sprites, lines of five points and widgets on a canvas.
fs::path WriteScene(int sprites, int lines, int widgetCount) {
  std::mt19937 rng(42);
  json objects = json::array();
  json camera = {{"type", "Camera"}, {"orthographicSize", 4.8f}};
  objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", json::array({camera})}});
  for (int i = 0; i < sprites; ++i) objects.push_back(Sprite(rng, i));
  for (int i = 0; i < lines; ++i) objects.push_back(Line(rng));
  json widgets = json::array();
  for (int i = 0; i < widgetCount; ++i) widgets.push_back(UiElement(i));
  objects.push_back({{"name", "Canvas"},
                     {"components", json::array({json{{"type", "Canvas"}}, json{{"type", "RectTransform"}}})},
                     {"children", widgets}});
  fs::path file = fs::temp_directory_path() / "holeshot_render_bench.json";
  std::ofstream(file) << json{{"scene", "render_bench"}, {"objects", objects}}.dump();
  return file;
}

void BM_RenderFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine(HOLESHOT_CONTENT_DIR);
  AppOptions options;
  options.headless = true;
  Platform::Install(engine, options);
  auto sprites = static_cast<int>(state.range(0)), lines = static_cast<int>(state.range(1)),
       widgets = static_cast<int>(state.range(2));
  if (!engine.LoadNow(WriteScene(sprites, lines, widgets), LoadSceneMode::Single)) {
    state.SkipWithError("the benchmark scene did not load");
    return;
  }
  auto* render = engine.GetModule<RenderModule>();
  // One frame of the game first: the UI attaches its pass to the target at the start of a frame.
  engine.Frame(1.f / 60.f);
  render->DrawFrame();  // rasterises every sprite and text once
  for (auto _ : state) render->DrawFrame();
}
// The whole frame (the goal: under 4 ms), the empty frame, then each kind of element alone.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"sprites", "lines", "widgets"})
    ->Args({500, 50, 200})
    ->Args({0, 0, 0})
    ->Args({500, 0, 0})
    ->Args({0, 50, 0})
    ->Args({0, 0, 200})
    ->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

/// Draws one frame of a real screen after each frame of the game, so that every drawn frame is a
/// new one (animations, a flying ball); only the drawing is timed.
template <class NextFrame>
void DrawScreen(benchmark::State& state, Engine& engine, NextFrame next) {
  auto* render = engine.GetModule<RenderModule>();
  render->DrawFrame();  // rasterises what the screen shows once, as its first frame does
  for (auto _ : state) {
    next();
    auto t0 = Clock::now();
    render->DrawFrame();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}

/// The start scene as a player first sees it, or its level select.
void BM_RenderMenu(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  GameMenu::OneStartShowMenu = true;
  Engine engine(HOLESHOT_CONTENT_DIR);
  AppOptions options;
  options.headless = true;
  Platform::Install(engine, options);
  if (!engine.LoadNow(0)) {
    state.SkipWithError("the start scene did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) engine.Frame(LevelPlayer::kFrame);
  GameMenu* menu = GameMenu::instance();
  if (!menu) {
    state.SkipWithError("no menu");
    return;
  }
  if (state.range(0) == 1) menu->LevelSelectContainer();
  // Past the screen's opening animations.
  for (int i = 0; i < 120; ++i) engine.Frame(LevelPlayer::kFrame);
  state.SetLabel(state.range(0) == 1 ? "level select" : "main menu");
  DrawScreen(state, engine, [&] { engine.Frame(LevelPlayer::kFrame); });
}
BENCHMARK(BM_RenderMenu)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The bundled level with the most bodies, played with a ball in flight most of the time.
void BM_RenderBusiestLevel(benchmark::State& state) {
  const int busiest = LevelPlayer::BusiestLevel().index;
  LevelPlayer player(busiest);
  if (!player.loaded() || !player.PlayUntilFlight(3000)) {
    state.SkipWithError("the level did not load, or no ball flew");
    return;
  }
  long flying = 0;
  DrawScreen(state, player.engine(), [&] {
    player.Prepare();
    player.engine().Frame(LevelPlayer::kFrame);
    flying += LevelPlayer::BallInFlight() ? 1 : 0;
  });
  state.counters["level"] = busiest;
  state.counters["flight_share"] = static_cast<double>(flying) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderBusiestLevel)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

void BM_RasteriseSpriteSet(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(fs::path(HOLESHOT_CONTENT_DIR) / "sprites"))
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  const int pixels = static_cast<int>(state.range(0));
  std::unique_ptr<Graphics> graphics;
  for (auto _ : state) {
    // A fresh cache each time, made and torn down outside the measured part.
    state.PauseTiming();
    graphics.reset();
    graphics = std::make_unique<Graphics>(fs::path(HOLESHOT_CONTENT_DIR) / "sprites");
    std::string error;
    graphics->OpenOffscreen(64, 64, error);
    state.ResumeTiming();
    for (auto& name : names) benchmark::DoNotOptimize(graphics->Sprite(name, pixels, pixels));
  }
  state.counters["sprites"] = static_cast<double>(names.size());
}
BENCHMARK(BM_RasteriseSpriteSet)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
