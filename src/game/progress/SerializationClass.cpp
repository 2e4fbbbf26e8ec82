/*
 * Writes the score table as text and reads it back, one line per level and each entry as name,
 * comma, score and full stop, as in "Player,120.". Load splits the text into lines, and LoadLevel
 * splits each line into entries and fields. An unreadable entry is logged and dropped while the
 * rest still loads. Nothing is escaped, so a name has to be free of commas, full stops and line
 * breaks to survive the round trip.
 */
#include "game/progress/SerializationClass.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

namespace {
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    // The parts are views into text, which must outlive them. "a.b." gives "a", "b" and an empty
    // part; an empty text gives one empty part.
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool ParseScore(std::string_view text, int& score) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

void LoadLevel(std::string_view piece, std::size_t level, std::vector<ScoreEntry>& entries) {
  for (std::string_view part : Split(piece, '.')) {
    // The full stop closing the last entry leaves an empty part behind it.
    if (part.empty()) continue;
    std::vector<std::string_view> fields = Split(part, ',');
    ScoreEntry entry{std::string(fields[0]), 0};
    // The size test comes first because fields[1] exists only after a comma; fields beyond the
    // score are ignored.
    if (fields.size() < 2 || !ParseScore(fields[1], entry.score)) {
      Log::Warning("score list of level " + std::to_string(level + 1) + ": entry \"" + std::string(part) +
                   "\" has no decimal score and is left out");
      continue;
    }
    entries.push_back(std::move(entry));
  }
}
}  // namespace

std::string SerializationClass::Save(const Table& data) {
  std::string text;
  for (const auto& level : data) {
    for (const ScoreEntry& e : level) text.append(e.name).append(",").append(std::to_string(e.score)).append(".");
    // Written for a level without entries too, so that a line's position keeps giving its level.
    text += '\n';
  }
  return text;
}

void SerializationClass::Load(std::string_view Stringdata) {
  std::vector<std::string_view> pieces = Split(Stringdata, '\n');
  bool anyEntry = false;
  for (std::string_view piece : pieces) anyEntry = anyEntry || piece.find('.') != std::string_view::npos;
  // Text without a full stop, such as the default "Empty", holds no entry and leaves the present
  // table untouched.
  if (!anyEntry) return;
  innerdata.clear();
  for (std::size_t level = 0; level < pieces.size(); ++level) {
    innerdata.emplace_back();
    LoadLevel(pieces[level], level, innerdata.back());
  }
}

void SerializationClass::Reflect(Reflector& r) { r.Field("innerdata", innerdata); }

namespace {
// Loads into a fresh object, so text without entries gives an empty table here.
SerializationClass::Table LoadText(const std::string& text) {
  SerializationClass table;
  table.Load(text);
  return table.innerdata;
}

const bool serializationRegistered = TypeRegistry::Instance().AddClass("SerializationClass", [](ClassBuilder& t) {
  t.StaticMethod("Save", &SerializationClass::Save)
      .StaticMethod("Load", &LoadText)
      .Summary("The score table's text form: Save(table) gives the text, Load(text) the table.");
});
}  // namespace
