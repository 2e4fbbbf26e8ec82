#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class AudioClip;

/// Writes 16-bit PCM WAV: a whole clip into memory, or a stream of frames into a file whose
/// header is completed on Close.
class WavWriter final {
 public:
  /// The WAV file of a clip, as bytes.
  static std::vector<std::uint8_t> Encode(const AudioClip& clip);

  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Starts a file; false with an error text when it cannot be created.
  bool Open(const std::filesystem::path& file, int channels, int sampleRate, std::string& error);
  /// Appends interleaved frames of -1..1, clamped.
  void Write(const float* samples, std::size_t frames);
  /// Completes the header; false when writing failed on the way.
  bool Close();
  std::size_t framesWritten() const { return frames_; }

 private:
  std::ofstream out_;
  int channels_ = 2;
  std::size_t frames_ = 0;
  std::vector<std::int16_t> buffer_;
};
