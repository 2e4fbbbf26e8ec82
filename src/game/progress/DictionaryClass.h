#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/DictionaryEntry.h"

class Reflector;

/// The record the checksum index is written in, as an XML document:
/// <DictionaryClass><ListDict><Pair key="levelReached" checksum="3735928559"/>…</ListDict></DictionaryClass>
class DictionaryClass final {
 public:
  std::vector<DictionaryEntry> ListDict;

  /// The XML document, UTF-8.
  std::string WriteXml() const;
  /// Reads a document written by WriteXml. False, with a reason naming the offending element,
  /// when it is not one (bad XML, a pair without a key or with a checksum that is not a decimal
  /// 32-bit number); ListDict is then left unchanged.
  bool ReadXml(std::string_view xml, std::string& error);

  void Reflect(Reflector& r);
};
