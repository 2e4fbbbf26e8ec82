/*
 * Plays the mixer's voices on SDL_mixer channels. The table owners_ ties each channel to a voice
 * id, with 0 for a free one, and the calls about a voice find their channel through it. A voice
 * that got no channel is not in the table, so later calls for it do nothing. Pausing one voice and
 * pausing everything are kept as separate flags, and a channel runs only when neither is set.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace {
// Clamped before scaling to SDL's 0..128: 0.5 gives 64, and 1.5 gives 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no sound device: ") + Mix_GetError();
    // Undoes the SDL_InitSubSystem above, as no object exists whose destructor would.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
}

SdlAudioOutput::~SdlAudioOutput() {
  // Channels stop before their chunks are freed, and the chunks go before the device closes.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const AudioClip& clip) {
  auto it = chunks_.find(clip.name());
  if (it != chunks_.end()) return it->second;
  // Going through WAV lets SDL convert to whatever format the device was opened with.
  std::vector<std::uint8_t> wav = WavWriter::Encode(clip);
  // The 1 makes SDL close the RWops. The chunk has its own samples, so wav may go afterwards.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) Log::Error("clip \"" + clip.name() + "\" cannot be played: " + Mix_GetError());
  // A failed clip is kept as null, so its error is logged once per name.
  chunks_[clip.name()] = chunk;
  return chunk;
}

// Called with 0, it finds the first free channel.
int SdlAudioOutput::ChannelOf(VoiceId id) const {
  auto it = std::find(owners_.begin(), owners_.end(), id);
  return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
}

void SdlAudioOutput::VoiceStarted(const AudioVoice& voice, float volume) {
  Mix_Chunk* chunk = ChunkOf(*voice.clip);
  if (!chunk) return;
  int channel = ChannelOf(0);
  if (channel < 0) {
    if (!warnedFull_) Log::Warning("every sound channel is busy: some sounds are not heard");
    warnedFull_ = true;
    return;
  }
  Mix_Volume(channel, MixVolume(volume));
  // The owner is entered only after a successful start, so a failure leaves the channel free.
  // Pausing comes last, as it acts on a channel already playing.
  if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) return;
  owners_[static_cast<std::size_t>(channel)] = voice.id;
  voicePaused_[static_cast<std::size_t>(channel)] = voice.paused;
  if (voice.paused || masterPaused_) Mix_Pause(channel);
}

void SdlAudioOutput::VoiceStopped(VoiceId id) {
  int channel = ChannelOf(id);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  // Channels are given back only here, so one whose sound has run out stays taken until this call.
  owners_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioOutput::VoicePaused(VoiceId id, bool paused) {
  int channel = ChannelOf(id);
  if (channel < 0) return;
  // Under a master pause only the flag changes on resuming; MasterPaused(false) then starts the
  // channel.
  voicePaused_[static_cast<std::size_t>(channel)] = paused;
  if (paused)
    Mix_Pause(channel);
  else if (!masterPaused_)
    Mix_Resume(channel);
}

void SdlAudioOutput::VoiceVolume(VoiceId id, float volume) {
  int channel = ChannelOf(id);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioOutput::MasterPaused(bool paused) {
  masterPaused_ = paused;
  // Voices paused one by one stay paused when everything resumes.
  for (std::size_t ch = 0; ch < owners_.size(); ++ch) {
    // Free channels and voices paused on their own are left alone in both directions.
    if (!owners_[ch] || voicePaused_[ch]) continue;
    if (paused)
      Mix_Pause(static_cast<int>(ch));
    else
      Mix_Resume(static_cast<int>(ch));
  }
}
