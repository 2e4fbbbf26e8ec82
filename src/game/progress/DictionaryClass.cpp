/*
 * Turns the list of keys and checksums into a compact XML document and back. Both directions share
 * the element names below, while the attribute names are spelt out in each and have to agree.
 * ReadXml gathers the pairs in a local list and replaces ListDict only after the last has passed,
 * so a document is taken whole or not at all.
 */
#include "game/progress/DictionaryClass.h"

#include <charconv>
#include <cstdint>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Reflector.h"

namespace {
constexpr const char* kRoot = "DictionaryClass";
constexpr const char* kList = "ListDict";
constexpr const char* kPair = "Pair";

bool ParseChecksum(std::string_view text, std::uint32_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Comparing end with the end of the text refuses trailing characters, as in "12x"; a number
  // above 4294967295 fails through ec.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string DictionaryClass::WriteXml() const {
  pugi::xml_document doc;
  pugi::xml_node list = doc.append_child(kRoot).append_child(kList);
  for (const DictionaryEntry& e : ListDict) {
    pugi::xml_node pair = list.append_child(kPair);
    pair.append_attribute("key").set_value(e.Key.c_str());
    pair.append_attribute("checksum").set_value(std::to_string(e.Value).c_str());
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

bool DictionaryClass::ReadXml(std::string_view xml, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    error = std::string("bad XML at byte ") + std::to_string(parsed.offset) + ": " + parsed.description();
    return false;
  }
  pugi::xml_node list = doc.child(kRoot).child(kList);
  // A child of a null node is null again, so this one test covers a missing root and a missing
  // list. A list without pairs passes and gives an empty ListDict.
  if (!list) {
    error = std::string("no <") + kRoot + "><" + kList + "> element";
    return false;
  }
  std::vector<DictionaryEntry> entries;
  int index = 0;
  for (pugi::xml_node pair : list.children(kPair)) {
    pugi::xml_attribute key = pair.attribute("key");
    DictionaryEntry entry;
    // A missing checksum attribute reads as "", which ParseChecksum refuses, so it needs no test
    // of its own.
    if (!key || !ParseChecksum(pair.attribute("checksum").as_string(), entry.Value)) {
      error = "pair " + std::to_string(index) + " has no key or no decimal checksum";
      return false;
    }
    entry.Key = key.as_string();
    entries.push_back(std::move(entry));
    ++index;
  }
  ListDict = std::move(entries);
  return true;
}

void DictionaryClass::Reflect(Reflector& r) { r.Field("ListDict", ListDict); }
