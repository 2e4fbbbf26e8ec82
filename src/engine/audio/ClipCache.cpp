/*
 * Turns a sound definition into a rendered clip, looking first in a map in memory, then in a file
 * named by the definition's hash, and rendering only when both fail. Get does this for one
 * definition on the calling thread. GetAll works in three steps: it gathers the distinct missing
 * keys as jobs, lets several threads run Produce on them, then stores and logs the results on the
 * calling thread. Produce and the file functions never touch the map or the log; their warnings
 * travel back in a vector. A file that cannot be read or written costs a warning, not the clip.
 */
#include "engine/audio/ClipCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

namespace {
// Not zero-terminated, so it is compared with memcmp over its eight bytes. It has to change along
// with the layout of FileHeader, or older files would be read wrongly.
constexpr char kMagic[8] = {'H', 'S', 'C', 'L', 'I', 'P', '0', '1'};

// Written to disk as raw bytes in the machine's own byte order: 8 + 4 + 4 + 8 + 8 = 32 bytes.
// samples counts single 16-bit values over all channels, not frames.
struct FileHeader {
  char magic[8];
  std::uint32_t channels;
  std::uint32_t sampleRate;
  std::uint64_t samples;
  std::uint64_t key;
};

// One map for the whole process, shared by every ClipCache whatever its folder. It has no lock,
// which is why worker threads must stay away from it.
std::map<std::uint64_t, std::shared_ptr<const AudioClip>>& Memory() {
  static std::map<std::uint64_t, std::shared_ptr<const AudioClip>> clips;
  return clips;
}
}  // namespace

// The version stands in front of the text, so raising it changes the keys and leaves older files
// unmatched. The name is part of the definition too: renaming a clip makes it render again.
std::uint64_t ClipCache::KeyOf(const nlohmann::json& definition) {
  // FNV-1a over the definition as written out by the JSON library (keys sorted, so stable).
  std::string text = std::to_string(Synthesizer::kVersion) + definition.dump();
  std::uint64_t h = 14695981039346656037ull;
  // The bytes must be unsigned: a negative char would be sign-extended and flip the upper bits of
  // h. The product is meant to wrap at 64 bits.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::filesystem::path ClipCache::FileOf(std::uint64_t key) const {
  if (dir_.empty()) return {};
  char name[32];
  // Sixteen digits with leading zeros, so key 255 gives 00000000000000ff.clip; with the ending and
  // the terminator that takes 22 of the 32 bytes.
  std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
  return dir_ / name;
}

void ClipCache::ClearMemory() { Memory().clear(); }

std::shared_ptr<const AudioClip> ClipCache::Get(const nlohmann::json& definition, const std::string& pointer) {
  std::uint64_t key = KeyOf(definition);
  auto& memory = Memory();
  if (auto it = memory.find(key); it != memory.end()) return it->second;
  std::vector<std::string> warnings;
  std::shared_ptr<const AudioClip> clip;
  try {
    clip = Produce(key, definition, pointer, warnings);
  } catch (...) {
    // Warnings gathered before the failure are still logged. Nothing is stored for the key, so the
    // next Get tries again.
    for (auto& w : warnings) Log::Warning(w);
    throw;
  }
  for (auto& w : warnings) Log::Warning(w);
  memory[key] = clip;
  return clip;
}

std::vector<ClipCache::Outcome> ClipCache::GetAll(const std::vector<Request>& requests, unsigned threads) {
  // Each key is made once, by one job, however many requests share it.
  struct Job {
    std::uint64_t key;
    std::size_t first;  // the request it is made for
    std::shared_ptr<const AudioClip> clip;
    std::string error;
    std::vector<std::string> warnings;
  };
  std::vector<Outcome> outcomes(requests.size());
  std::vector<std::uint64_t> keys(requests.size());
  std::vector<Job> jobs;
  std::map<std::uint64_t, std::size_t> jobOfKey;
  auto& memory = Memory();
  // Only the first request with a missing key adds a job, as emplace fails for the later ones.
  // Requests A, B, A give two jobs, with first 0 and 1.
  for (std::size_t i = 0; i < requests.size(); ++i) {
    keys[i] = KeyOf(*requests[i].definition);
    if (auto it = memory.find(keys[i]); it != memory.end())
      outcomes[i].clip = it->second;
    else if (jobOfKey.emplace(keys[i], jobs.size()).second)
      jobs.push_back({keys[i], i, nullptr, {}, {}});
  }

  // Music first: one piece takes about as long to render as all the effects together, so the
  // threads that start on the pieces finish with the others.
  std::stable_partition(jobs.begin(), jobs.end(), [&](const Job& job) {
    const nlohmann::json& d = *requests[job.first].definition;
    return d.is_object() && d.contains("music");
  });
  // The partition has moved jobs, so the positions are written anew: an effect at 0 and a piece at
  // 1 change places.
  for (std::size_t j = 0; j < jobs.size(); ++j) jobOfKey[jobs[j].key] = j;

  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // fetch_add hands each index to one thread, so every Job has a single writer. jobs must not
    // grow from here on, as the threads hold references into it.
    for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
      Job& job = jobs[j];
      const Request& r = requests[job.first];
      try {
        job.clip = Produce(job.key, *r.definition, r.pointer, job.warnings);
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program; kept as text, it fails
        // only the requests with this key.
        job.error = e.what();
      }
    }
  };
  {
    // The jthreads join when this block ends, so every job is finished before the results are read
    // below.
    std::vector<std::jthread> helpers;
    try {
      // Counts from 1 because the calling thread works too: 4 threads and 10 jobs start 3 helpers,
      // 4 threads and 2 jobs start one, and 0 threads start none.
      for (std::size_t t = 1; t < std::min<std::size_t>(threads, jobs.size()); ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started and this one share the jobs.
    }
    work();
  }

  // Logged and kept in the order of the requests, whichever thread finished first.
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (outcomes[i].clip) continue;
    Job& job = jobs[jobOfKey.at(keys[i])];
    // True for one request per key, so shared warnings are logged once. A failed job stores no
    // clip, yet its error goes to all requests that share it.
    if (job.first == i) {
      for (auto& w : job.warnings) Log::Warning(w);
      if (job.clip) memory[job.key] = job.clip;
    }
    outcomes[i] = {job.clip, job.error};
  }
  return outcomes;
}

std::shared_ptr<const AudioClip> ClipCache::Produce(std::uint64_t key, const nlohmann::json& definition,
                                                    const std::string& pointer,
                                                    std::vector<std::string>& warnings) const {
  // The file does not hold the name, so a clip read from disk gets it from the definition.
  std::string name = definition.is_object() ? definition.value("name", std::string()) : std::string();
  std::shared_ptr<const AudioClip> clip = ReadFile(key, name, warnings);
  if (!clip) {
    clip = Synthesizer::Render(definition, pointer);
    WriteFile(key, *clip, warnings);
  }
  return clip;
}

std::shared_ptr<const AudioClip> ClipCache::ReadFile(std::uint64_t key, const std::string& name,
                                                     std::vector<std::string>& warnings) const {
  std::filesystem::path file = FileOf(key);
  std::error_code ec;
  // A missing file is the ordinary first run and gives no warning; a file that fails the checks
  // below does, and Produce then renders and replaces it.
  if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  FileHeader h{};
  in.read(reinterpret_cast<char*>(&h), sizeof h);
  auto size = std::filesystem::file_size(file, ec);
  // The size must agree with the header before any samples are read: 1000 samples need 32 + 2000 =
  // 2032 bytes, so a file cut short is noticed here.
  bool ok = in && !ec && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == key &&
            (h.channels == 1 || h.channels == 2) && h.sampleRate == AudioClip::kSampleRate &&
            size == sizeof h + h.samples * sizeof(std::int16_t);
  std::vector<std::int16_t> samples;
  if (ok) {
    samples.resize(h.samples);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(h.samples * sizeof(std::int16_t)));
    ok = static_cast<bool>(in);
  }
  if (!ok) {
    warnings.push_back(file.string() + ": damaged cached sound, rendering \"" + name + "\" again");
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, static_cast<int>(h.channels), std::move(samples));
}

void ClipCache::WriteFile(std::uint64_t key, const AudioClip& clip, std::vector<std::string>& warnings) const {
  std::filesystem::path file = FileOf(key);
  if (file.empty()) return;
  std::error_code ec;
  // The error is not looked at: without the folder the stream below fails to open, and that gives
  // the warning.
  std::filesystem::create_directories(dir_, ec);
  // Written aside and renamed into place, so that a crash never leaves half a clip under the key.
  // The temporary name is the writer's own: several runs may fill the cache at the same time.
  std::filesystem::path temp = file;
  temp += "." + std::to_string(::getpid()) + ".tmp";
  {
    // The stream lives in its own block so that it is flushed and closed before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.channels = static_cast<std::uint32_t>(clip.channels());
    h.sampleRate = static_cast<std::uint32_t>(clip.sampleRate());
    h.samples = clip.samples().size();
    h.key = key;
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.samples().data()),
              static_cast<std::streamsize>(clip.samples().size() * sizeof(std::int16_t)));
    if (!out) {
      warnings.push_back(temp.string() + ": cannot keep the rendered sound \"" + clip.name() + "\"");
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) warnings.push_back(file.string() + ": cannot keep the rendered sound: " + ec.message());
}
