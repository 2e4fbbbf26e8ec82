/*
 * Produces 16-bit PCM WAV data, either as one block of bytes from a clip or as a file streamed
 * from float samples. Both ways share Header. Open does not know the final length, so it writes
 * zero sizes, and Close seeks back to fill them in from the frame and channel counts.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace {
// Shifting puts the lowest byte first whatever the host's byte order: 0x01020304 is stored as 04
// 03 02 01.
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The canonical 44-byte header of a PCM WAV file.
std::vector<std::uint8_t> Header(int channels, int sampleRate, std::uint32_t dataBytes) {
  std::vector<std::uint8_t> h(44);
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples.
  Put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(&h[16], 16);
  Put16(&h[20], 1);
  Put16(&h[22], static_cast<std::uint16_t>(channels));
  Put32(&h[24], static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  Put32(&h[28], static_cast<std::uint32_t>(sampleRate * channels * 2));
  Put16(&h[32], static_cast<std::uint16_t>(channels * 2));
  Put16(&h[34], 16);
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], dataBytes);
  return h;
}
}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
  auto bytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::vector<std::uint8_t> wav = Header(clip.channels(), clip.sampleRate(), bytes);
  wav.resize(44 + bytes);
  std::uint8_t* p = wav.data() + 44;
  for (std::int16_t s : clip.samples()) {
    Put16(p, static_cast<std::uint16_t>(s));
    p += 2;
  }
  return wav;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& file, int channels, int sampleRate, std::string& error) {
  // Completes a file still open from an earlier call before the stream and the counters are
  // reused.
  Close();
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = file.string() + ": cannot create the file";
    return false;
  }
  channels_ = channels;
  frames_ = 0;
  auto h = Header(channels, sampleRate, 0);
  out_.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
  return true;
}

void WavWriter::Write(const float* samples, std::size_t frames) {
  if (!out_.is_open()) return;
  std::size_t n = frames * static_cast<std::size_t>(channels_);
  buffer_.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    buffer_[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
  // WAV is little-endian, as is every machine the game targets.
  out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(n * 2));
  frames_ += frames;
}

bool WavWriter::Close() {
  // Closing twice counts as success, so Open and the destructor can call this in any state.
  if (!out_.is_open()) return true;
  auto bytes = static_cast<std::uint32_t>(frames_ * static_cast<std::size_t>(channels_) * 2);
  std::uint8_t size[4];
  Put32(size, 36 + bytes);
  // Offsets 4 and 40 are where Header places the two sizes; they must move together with it.
  out_.seekp(4);
  out_.write(reinterpret_cast<const char*>(size), 4);
  Put32(size, bytes);
  out_.seekp(40);
  out_.write(reinterpret_cast<const char*>(size), 4);
  bool ok = static_cast<bool>(out_);
  out_.close();
  return ok;
}
