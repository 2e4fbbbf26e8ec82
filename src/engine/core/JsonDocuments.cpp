/*
 * Keeps one parsed document per normalized path in a store shared by all threads and guarded by
 * its mutex. Read loads the file's text first, and returns the kept document when the texts match;
 * otherwise it parses and replaces the entry. The byte total follows the sizes of the kept texts,
 * not of the parsed trees.
 */
#include "engine/core/JsonDocuments.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace {
struct KeptDocument {
  std::string text;
  std::shared_ptr<const nlohmann::json> doc;
  std::uint64_t lastUse = 0;
};

struct DocumentStore {
  std::mutex mutex;
  std::map<std::string, KeptDocument> byPath;
  std::size_t bytes = 0;
  std::uint64_t uses = 0;
  std::size_t parses = 0;

  void Forget(std::map<std::string, KeptDocument>::iterator it) {
    bytes -= it->second.text.size();
    byPath.erase(it);
  }

  void KeepWithinBudget() {
    // The last entry stays even when its text alone exceeds the budget. The entry just stored has
    // the highest lastUse, so it outlives the others.
    while (bytes > JsonDocuments::kBudgetBytes && byPath.size() > 1) {
      auto oldest = byPath.begin();
      for (auto it = byPath.begin(); it != byPath.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
      Forget(oldest);
    }
  }
};

DocumentStore& KeptDocuments() {
  static DocumentStore store;
  return store;
}
}  // namespace

std::shared_ptr<const nlohmann::json> JsonDocuments::Read(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!JsonText::ReadText(file, text, error)) return nullptr;
  DocumentStore& store = KeptDocuments();
  std::string key = file.lexically_normal().string();
  {
    std::lock_guard lock(store.mutex);
    if (auto it = store.byPath.find(key); it != store.byPath.end()) {
      if (it->second.text == text) {
        it->second.lastUse = ++store.uses;
        return it->second.doc;
      }
      // Callers that still hold the old document keep it alive through their shared_ptr.
      store.Forget(it);
    }
  }
  // Parsing runs without the lock, so other threads are not held up. Two may parse the same file
  // at once, and the later one replaces the entry.
  auto doc = std::make_shared<nlohmann::json>();
  if (!JsonText::Parse(text, *doc, error)) return nullptr;
  std::lock_guard lock(store.mutex);
  ++store.parses;
  store.bytes += text.size();
  auto& kept = store.byPath[key];
  store.bytes -= kept.text.size();  // another thread may have kept the same file meanwhile
  kept = {std::move(text), doc, ++store.uses};
  store.KeepWithinBudget();
  return doc;
}

std::size_t JsonDocuments::ParseCount() {
  std::lock_guard lock(KeptDocuments().mutex);
  return KeptDocuments().parses;
}

void JsonDocuments::Clear() {
  DocumentStore& store = KeptDocuments();
  std::lock_guard lock(store.mutex);
  store.byPath.clear();
  store.bytes = 0;
}
