/*
 * Exercises the local advertising service with its real overlay, from loading through showing to
 * the final report. Load reports after a delay; Show puts up an AdOverlay, and the countdown's end
 * or the close button produces one completion report and removes it. Results of Load and failures
 * of Show arrive in a later frame, so the tests run frames before reading the listener. The game
 * clock is stopped throughout, so a timer that followed it would never finish.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/FakeAdService.h"
#include "game/ads/LocalAdService.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// An empty component, here because the service's constructor needs one to work with.
class Host final : public Component {};

/// The local service over the shipped overlay, in a headless engine whose game clock stands still,
/// as it does on every menu screen.
class LocalAdServiceTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
    Time::timeScale = 0.f;
  }
  void TearDown() override {
    // The service goes first, while the host it was given still exists; the base class takes the
    // engine down last.
    service.reset();
    // These are static and outlive the engine, so they are put back for the tests that follow.
    Time::timeScale = 1.f;
    Input::touchMode = false;
    EngineFixture::TearDown();
  }

  // Calling it again replaces the service, which the table tests do to give each case its own
  // settings; the listener stays the same.
  void Make(AdsSettings settings = Quick(), fs::path content = HOLESHOT_CONTENT_DIR) {
    service = std::make_unique<LocalAdService>(*host, settings, content);
    service->SetListener(&listener);
  }
  // The waits in the tests are fitted to these two numbers: half a second to load and three
  // seconds of video.
  static AdsSettings Quick() {
    AdsSettings s;
    s.loadDelay = 0.5f;
    s.videoSeconds = 3.f;
    return s;
  }
  // Rounds up to whole frames at 60 a second, so 0.4 seconds become 24 frames and a part of a
  // frame is never lost.
  void RealSeconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.f))); }
  /// A loaded video, with the report of its loading taken.
  void Loaded() {
    service->Load("u");
    RealSeconds(service->settings().loadDelay + 0.1f);
    ASSERT_EQ(listener.Take(), Lines{"Loaded u"});
  }
  int OverlaysInScene() { return static_cast<int>(Object::FindObjectsOfType<AdOverlay>().size()); }
  // Press and release are handled in separate frames, so the button sees the press before the
  // release.
  void Click(Vec2 screen) {
    Input::QueuePointer(Input::PointerAction::Down, screen);
    Frames(1);
    Input::QueuePointer(Input::PointerAction::Up, screen);
    Frames(1);
  }
  static Vec2 Centre(const Component& c) {
    const Rect& r = c.GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2.f, r.y + r.height / 2.f};
  }

  Host* host = nullptr;
  // Declared before the service, so it is destroyed after it and the service's pointer to it stays
  // valid.
  RecordingListener listener;
  std::unique_ptr<LocalAdService> service;
};

TEST_F(LocalAdServiceTest, LoadingTakesItsDelayInRealTime) {
  Make();
  service->Load("u");
  EXPECT_TRUE(listener.reports.empty()) << "never from inside Load";
  // 0.4 seconds is short of the 0.5 delay; the further 0.2 below passes it.
  RealSeconds(0.4f);
  EXPECT_TRUE(listener.reports.empty());
  RealSeconds(0.2f);
  EXPECT_EQ(listener.Take(), Lines{"Loaded u"});
  EXPECT_TRUE(service->IsLoaded("u"));
  EXPECT_FALSE(service->IsLoaded("other"));
}

TEST_F(LocalAdServiceTest, LoadSwitches) {
  struct Case {
    const char* what;
    bool available, failLoad;
    std::string report;
  };
  // The last case fixes the order of the checks: with both switches set, missing advertising is
  // reported rather than the forced failure.
  const Case cases[] = {
      {"no advertising", false, false, "FailedToLoad u NoFill: Advertising is unavailable"},
      {"loads fail", true, true, "FailedToLoad u InternalError: Loading is set to fail (failLoad)"},
      {"both", false, true, "FailedToLoad u NoFill: Advertising is unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsSettings s = Quick();
    s.available = c.available;
    s.failLoad = c.failLoad;
    Make(s);
    service->Load("u");
    EXPECT_TRUE(listener.reports.empty());
    RealSeconds(0.6f);
    EXPECT_EQ(listener.Take(), Lines{c.report});
    EXPECT_FALSE(service->IsLoaded("u"));
  }
}

TEST_F(LocalAdServiceTest, ShowFailures) {
  struct Case {
    const char* what;
    bool failShow, load, showTwice;
    Lines reports;
  };
  const Case cases[] = {
      {"shows set to fail", true, true, false, {"FailedToShow u InternalError: Showing is set to fail (failShow)"}},
      {"nothing loaded", false, false, false, {"FailedToShow u NotReady: No advertisement is loaded for this ad unit"}},
      {"one already on screen",
       false,
       true,
       true,
       {"FailedToShow u AlreadyShowing: Another advertisement is on screen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsSettings s = Quick();
    s.failShow = c.failShow;
    Make(s);
    if (c.load) Loaded();
    // The first show succeeds and stays on screen, so the second is the one that must fail.
    if (c.showTwice) service->Show("u");
    service->Show("u");
    EXPECT_TRUE(listener.reports.empty()) << "never from inside Show";
    Frames(1);
    EXPECT_EQ(listener.Take(), c.reports);
    // Skipped when a first video is still running, because that one would report its own
    // completion. Otherwise 4 seconds outlast the 3-second video and prove the silence.
    if (!c.showTwice) {
      EXPECT_EQ(service->overlay(), nullptr);
      RealSeconds(4.f);
      EXPECT_TRUE(listener.Take().empty()) << "a failed show reports nothing else";
    }
    service.reset();
    // The overlay of the removed service is looked for after a frame, once its removal has taken
    // effect.
    Frames(1);
    EXPECT_EQ(OverlaysInScene(), 0);
  }
}

TEST_F(LocalAdServiceTest, WatchedToTheEndAfterTheCountdown) {
  Make();
  Loaded();
  service->Show("u");
  AdOverlay* overlay = service->overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(service->IsLoaded("u")) << "a shown video is used up";
  Frames(1);
  Text* countdown = overlay->countdownText.get();
  ASSERT_NE(countdown, nullptr);
  // The text shows the remaining seconds rounded up. After one frame about 2.98 remain, giving
  // "3"; after 1.1 more seconds about 1.88, giving "2"; after another 1.7 about 0.18, giving "1".
  // The last 0.3 passes the end.
  EXPECT_EQ(countdown->text, "3");
  auto canvases = overlay->GetComponentsInChildren<Canvas>();
  EXPECT_EQ(canvases.size(), 2u) << "the dimmed screen, and the advertisement in the game's shape";
  for (Canvas* canvas : canvases) EXPECT_GE(canvas->sortingOrder, 1000) << "over the game's canvases";
  RealSeconds(1.1f);
  EXPECT_EQ(countdown->text, "2");
  RealSeconds(1.7f);
  EXPECT_EQ(countdown->text, "1");
  EXPECT_TRUE(listener.reports.empty());
  RealSeconds(0.3f);
  // From here on the overlay and countdown pointers are stale, so the checks below ask the service
  // and the scene instead.
  EXPECT_EQ(listener.Take(), Lines{"Complete u true"});
  EXPECT_EQ(service->overlay(), nullptr);
  EXPECT_EQ(OverlaysInScene(), 0) << "removed after reporting";
}

TEST_F(LocalAdServiceTest, ClosedEarly) {
  struct Case {
    const char* what;
    bool pointer;
  };
  for (const Case c : {Case{"by the close button's operation", false}, Case{"by a click on the close button", true}}) {
    SCOPED_TRACE(c.what);
    Make();
    Loaded();
    service->Show("u");
    AdOverlay* overlay = service->overlay();
    ASSERT_NE(overlay, nullptr);
    RealSeconds(1.f);
    ASSERT_NE(overlay->closeButton.get(), nullptr);
    // Either way the report is read without extra frames: Press() reports before it returns, and
    // Click runs its own two frames.
    if (c.pointer)
      Click(Centre(*overlay->closeButton));
    else
      overlay->closeButton->Press();
    EXPECT_EQ(listener.Take(), Lines{"Complete u false"});
    // Two seconds of video were left at closing, so 4 more would bring out a second report from a
    // countdown still running.
    RealSeconds(4.f);
    EXPECT_TRUE(listener.Take().empty()) << "reported once";
    EXPECT_EQ(OverlaysInScene(), 0);
  }
}

TEST_F(LocalAdServiceTest, TheOverlayKeepsPressesFromTheGame) {
  Make();
  Loaded();
  service->Show("u");
  Frames(1);
  // The point (60, 60) lies outside the advertisement's panel, on the dimmed area.
  Input::QueuePointer(Input::PointerAction::Down, {60.f, 60.f});
  Frames(1);
  // Read between press and release, while the pointer is still held down. The release must not
  // close the video either.
  EXPECT_TRUE(Input::pointerCapturedByUI) << "a press on the dimmed game stays with the advertisement";
  Input::QueuePointer(Input::PointerAction::Up, {60.f, 60.f});
  Frames(1);
  EXPECT_TRUE(listener.reports.empty());
  EXPECT_NE(service->overlay(), nullptr);
}

TEST_F(LocalAdServiceTest, AServiceGoneTakesItsOverlayAlong) {
  Make();
  Loaded();
  service->Show("u");
  Frames(1);
  // The video is cut off about 3 seconds before its end; the listener hears nothing, neither now
  // nor when that time has passed.
  service.reset();
  Frames(1);
  EXPECT_EQ(OverlaysInScene(), 0);
  RealSeconds(4.f);
  EXPECT_TRUE(listener.reports.empty());
}

TEST_F(LocalAdServiceTest, AMissingOverlayIsAShowFailure) {
  Make(Quick(), HOLESHOT_TEST_FIXTURES);  // no overlay prefab there
  // Loading still succeeds without the prefab, since the overlay is made only when the video is
  // shown.
  Loaded();
  // Empties the log, so a line found below must come from the show.
  Log::TakeRecent();
  service->Show("u");
  Frames(1);
  ASSERT_EQ(listener.reports.size(), 1u);
  EXPECT_EQ(listener.reports[0],
            "FailedToShow u InternalError: The advertisement overlay could not be made (prefab \"ad_overlay\")");
  bool named = false;
  for (auto& line : Log::TakeRecent()) named = named || line.find("prefabs/ad_overlay.json") != std::string::npos;
  EXPECT_TRUE(named) << "the log names the missing file";
  EXPECT_EQ(OverlaysInScene(), 0);
}

}  // namespace
