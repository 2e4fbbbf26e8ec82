/*
 * Checks that a Replay written by Dump and read by Parse comes back equal, and that Parse refuses
 * a damaged text with an error that points at the damage. Both tests start from Sample(). The
 * error cases edit its dump as text, so a change to the sample or to the layout Dump writes can
 * shift the line numbers and snippets that their table expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Replay.h"

// Failures show an event as the line it is in a file.
void PrintTo(const ReplayEvent& e, std::ostream* os) { *os << e.ToJson().dump(); }

namespace {

// Five frame times go with events that run up to frame 5, in rising frame order. Parse refuses a
// text that breaks either rule, so a new event must be put in at its frame's place.
Replay Sample() {
  Replay r;
  r.game = "0.1";
  r.content = "fnv1a64:0123456789abcdef";
  r.seed = 77;
  r.language = "ru_RU.UTF-8";
  r.width = 600;
  r.height = 1000;
  r.start = ReplayEvent::Load(1, 3, "", false);
  r.store = {{"levelReached", 4}, {"volume", 0.5}, {"name", "Ann"}};
  // Only the first two times are equal neighbours. The later 1/60 stands alone between other
  // values, so it must be written as a run of its own.
  r.frameTimes = {1.f / 60.f, 1.f / 60.f, 0.0171f, 1.f / 60.f, 0.05f};
  auto input = [](int frame, InputEvent::Kind kind, InputEvent::Action action, Vec2 at, int id, std::string text,
                  bool down) {
    ReplayEvent e;
    e.frame = frame;
    // Id 3 alone gets 0.25 in the fifth value, so one event differs from the 1 that the others
    // carry.
    e.input = {kind, action, at, id, id == 3 ? 0.25f : 1.f, std::move(text), down};
    return e;
  };
  r.events.push_back(input(1, InputEvent::Kind::Pointer, InputEvent::Action::Down, {270.5f, 250.125f}, 0, "", false));
  // 1/3 has no exact binary or short decimal form, so it comes back equal only if enough digits
  // are written.
  r.events.push_back(input(2, InputEvent::Kind::Pointer, InputEvent::Action::Move, {1.f / 3.f, 2.f}, 1, "", false));
  r.events.push_back(input(2, InputEvent::Kind::Finger, InputEvent::Action::Up, {5.f, 6.f}, 3, "", false));
  r.events.push_back(input(3, InputEvent::Kind::Key, InputEvent::Action::Down, {}, 0, "space", true));
  r.events.push_back(input(3, InputEvent::Kind::Text, InputEvent::Action::Down, {}, 0, "Аня", false));
  r.events.push_back(input(4, InputEvent::Kind::Scroll, InputEvent::Action::Move, {0.f, -1.5f}, 0, "", false));
  ReplayEvent touches;
  touches.frame = 4;
  touches.kind = ReplayEvent::Kind::Touches;
  touches.touches = {Touch{2, TouchPhase::Moved, {10.f, 20.f}, {1.f, -1.f}, 0.5f, 2}};
  r.events.push_back(touches);
  ReplayEvent pause;
  pause.frame = 5;
  pause.kind = ReplayEvent::Kind::Pause;
  pause.paused = true;
  r.events.push_back(pause);
  ReplayEvent screen;
  screen.frame = 5;
  screen.kind = ReplayEvent::Kind::Screen;
  screen.width = 1080;
  screen.height = 1920;
  r.events.push_back(screen);
  // Loads by name with -1 as the index, while the start above loads by index 3 with an empty name,
  // so both forms go through the file.
  r.events.push_back(ReplayEvent::Load(5, -1, "AllSndCollection", true));
  r.outcome = {{"result", "won"}, {"hash", "00ff"}};
  return r;
}

// Everything a run can receive survives the file exactly: frame times and positions bit for bit.
TEST(ReplayFileTest, EveryKindOfEventReadsBackExactly) {
  const Replay r = Sample();
  Replay back;
  std::string error;
  ASSERT_TRUE(Replay::Parse(r.Dump(), back, error)) << error;
  EXPECT_EQ(back.game, r.game);
  EXPECT_EQ(back.content, r.content);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.language, r.language);
  EXPECT_EQ(back.width, r.width);
  EXPECT_EQ(back.height, r.height);
  EXPECT_EQ(back.start, r.start);
  EXPECT_EQ(back.store, r.store);
  // nlohmann::json treats 4 and 4.0 as equal, so comparing the stores can't tell an integer from a
  // float; the type has to be asked for.
  EXPECT_EQ(back.store["volume"].is_number_float(), true) << "a float stays a float";
  EXPECT_EQ(back.frameTimes, r.frameTimes);
  EXPECT_EQ(back.events, r.events);
  EXPECT_EQ(back.outcome, r.outcome);
  EXPECT_EQ(back.Dump(), r.Dump());
  // The two leading 1/60 become one run of 2. The digits are the short form of a float: written as
  // a double, the same value would be 0.01666666753590107.
  EXPECT_NE(r.Dump().find("[[2,0.016666668],[1,0.0171],[1,0.016666668],[1,0.05]]"), std::string::npos)
      << "frame times are written as short runs:\n"
      << r.Dump();
}

// One edit to a good dump and the error it must cause. An empty "from" means the text is cut short
// instead; an empty "to" deletes the snippet. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct BadFile {
  const char* name;
  std::string from, to;  // the text replaced in a good file
  std::string expected;  // what the error must say
  friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class ReplayFileErrorTest : public ::testing::TestWithParam<BadFile> {};

// A broken file is refused with the line and the field at fault, never half read.
TEST_P(ReplayFileErrorTest, NamesTheLineAndTheField) {
  const BadFile& c = GetParam();
  std::string text = Sample().Dump();
  if (c.from.empty()) {
    text = text.substr(0, text.size() / 2 + 5);  // cut short, in the middle of the events
  } else {
    // Only the first occurrence is replaced, so a snippet must be long enough to hit the intended
    // spot first. If Dump stops writing it, the check below fails the case by name, where replace
    // would throw on npos.
    std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from << " in\n" << text;
    text.replace(at, c.from.size(), c.to);
  }
  Replay out;
  // A marker to show that a failed Parse leaves its output alone.
  out.game = "untouched";
  std::string error;
  EXPECT_FALSE(Replay::Parse(text, out, error));
  EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error;
  EXPECT_EQ(out.game, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileErrorTest,
    ::testing::Values(BadFile{"truncated", "", "", "(the file ends here: is it cut short?)"},
                      BadFile{"notJson", "\"seed\": 77,", "\"seed\": 77,,", "line 4, column"},
                      BadFile{"pointWrongKind", "\"at\":[270.5,250.125]", "\"at\":\"here\"",
                              "line 12: /events/0/at: expected [x, y]"},
                      BadFile{"missingField", "\"language\": \"ru_RU.UTF-8\",\n", "", "/language: missing"},
                      BadFile{"unknownAction", "\"pointer\":\"move\"", "\"pointer\":\"drag\"",
                              "line 13: /events/1/pointer: expected \"down\", \"move\" or \"up\", got \"drag\""},
                      BadFile{"framesOutOfOrder", "{\"f\":3,\"key\"", "{\"f\":1,\"key\"",
                              "line 15: /events/3/f: events go in frame order"},
                      BadFile{"eventPastTheEnd", "{\"f\":5,\"pause\"", "{\"f\":9,\"pause\"",
                              "/events/7/f: frame 9 is past the 5 frames"},
                      BadFile{"framesDisagree", "\"frames\": 5", "\"frames\": 6", "/dt: the runs give 5 frames"},
                      BadFile{"twoKinds", "{\"f\":3,\"key\":\"space\"", "{\"f\":3,\"text\":\"x\",\"key\":\"space\"",
                              "an event is one thing"},
                      BadFile{"newerFormat", "{\"replay\": 1", "{\"replay\": 2",
                              "line 1: /replay: format 2 is not the format 1"},
                      BadFile{"badStart", "\"start\": {\"index\":3}", "\"start\": {\"index\":-3}",
                              "/start/index: expected a build index"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
