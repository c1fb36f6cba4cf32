// OpenAL Soft backend. Sources are relative to the listener at its position,
// so every sound plays centred at its own volume, with no distance falloff.
#include "platform/audio/OpenAlBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace zel {

namespace {
// Turns voice calls into calls on OpenAL sources. An open function makes the device, then its
// context, and hands both to a backend that owns them until its destructor. Voice calls go through
// source(), which turns an id into a source and makes the context current, so OpenAL can be called
// right after it; for id 0 or a freed slot it gives 0 and the call does nothing. Buffers are
// cached by clip address, shared between voices and kept until the backend goes.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

// The common way out of a failed open: closes the device if there is one. No context needs
// destroying, since creating it is the last step that can fail.
std::unique_ptr<OpenAlBackend> failOpen(ALCdevice* device, std::string& err, const std::string& why) {
    err = why;
    if (device) alcCloseDevice(device);
    return nullptr;
}
}  // namespace

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const char* deviceName, std::string& err) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device)
        return failOpen(nullptr, err,
                        std::string("cannot open the audio device") +
                            (deviceName ? std::string(" \"") + deviceName + "\"" : std::string()));
    // No effect sends: nothing here uses effects, and each of the context's
    // 256 voices keeps mixing state for every send (~0.8 MB for the default two).
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) return failOpen(device, err, "cannot create an audio context on the device");
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string& err) {
    // Asked of no particular device, because the loopback functions may be called only once the
    // extension is known to exist.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return failOpen(nullptr, err, "this OpenAL has no loopback device");
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return failOpen(nullptr, err, "cannot open the loopback device");
    if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        return failOpen(device, err, "the loopback device cannot render stereo float at this rate");
    // Fixes the layout that render() writes: two floats per frame, so 512 frames fill 1024 floats.
    const ALCint attrs[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) return failOpen(device, err, "cannot create a context on the loopback device");
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
}

OpenAlBackend::~OpenAlBackend() {
    // The order matters. Sources go before buffers, since OpenAL refuses to delete a buffer still
    // attached to a source; the context is released before it is destroyed, and the device closes
    // last, once it has no context.
    makeCurrent();
    for (unsigned s : sources_)
        if (s) alDeleteSources(1, &s);
    for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlBackend::makeCurrent() const {
    // The current context is shared by the whole process, so another backend may have switched it
    // since the last call.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

unsigned OpenAlBackend::source(VoiceId v) const {
    if (v == 0 || v > sources_.size()) return 0;
    // A source number means something only within its own context, so the switch comes before the
    // number is handed out.
    if (sources_[v - 1]) makeCurrent();
    return sources_[v - 1];
}

VoiceId OpenAlBackend::createVoice(const std::string& label, const VoiceSettings& settings) {
    makeCurrent();
    // Clears any error left by earlier calls, so the check below sees only that of alGenSources.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        Log::errorOnce("audio.sources", "audio: out of OpenAL sources; " + label + " stays silent");
        // 0 is the id that the other methods ignore, so the caller can go on using it as a silent
        // voice.
        return 0;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    auto slot = std::find(sources_.begin(), sources_.end(), 0u);
    // insert may move the vector's storage, so the iterator it returns replaces the old one.
    if (slot == sources_.end()) slot = sources_.insert(sources_.end(), 0u);
    *slot = s;
    VoiceId v = static_cast<VoiceId>(slot - sources_.begin() + 1);
    // The setters look the source up by id, so its slot must be filled before this point; they
    // also apply their clamps to the starting values.
    setVolume(v, settings.volume);
    setPitch(v, settings.pitch);
    setLoop(v, settings.loop);
    return v;
}

void OpenAlBackend::destroyVoice(VoiceId v) {
    if (ALuint s = source(v)) {
        alSourceStop(s);
        alDeleteSources(1, &s);
        // Frees the slot for the next createVoice. The clip's buffer stays cached.
        sources_[v - 1] = 0;
    }
}

unsigned OpenAlBackend::bufferFor(const AudioClip& clip) {
    // Looked up before the samples are checked, so a clip whose samples were emptied after its
    // upload still finds its buffer.
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    if (clip.samples.empty()) return 0;
    makeCurrent();
    std::vector<std::int16_t> pcm(clip.samples.size());
    // Clamping first keeps the result within 16 bits: 1.5 becomes 32767, where unclamped it would
    // be about 49151. 0.5 gives 16384 and -1 gives -32767.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
    ALuint b = 0;
    alGenBuffers(1, &b);
    // OpenAL copies the data during this call, so pcm may go when the function returns.
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.sampleRate);
    buffers_.emplace(&clip, b);
    return b;
}

void OpenAlBackend::setClip(VoiceId v, const AudioClip* clip) {
    ALuint s = source(v);
    if (!s) return;
    // OpenAL rejects a change of buffer on a playing source, so it is stopped first. Buffer 0, for
    // no clip or one without samples, detaches the old one.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, clip ? static_cast<ALint>(bufferFor(*clip)) : 0);
}

void OpenAlBackend::play(VoiceId v) {
    if (ALuint s = source(v)) {
        ALint buffer = 0;
        alGetSourcei(s, AL_BUFFER, &buffer);
        if (buffer) alSourcePlay(s);  // restarts a playing source from its start
    }
}

void OpenAlBackend::stop(VoiceId v) {
    if (ALuint s = source(v)) alSourceStop(s);
}

void OpenAlBackend::setVolume(VoiceId v, float volume) {
    if (ALuint s = source(v)) alSourcef(s, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlBackend::setPitch(VoiceId v, float pitch) {
    // A pitch of 0 or less becomes 0.01, so the voice creeps on instead of halting; 10 becomes 8.
    if (ALuint s = source(v)) alSourcef(s, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
}

void OpenAlBackend::setLoop(VoiceId v, bool loop) {
    if (ALuint s = source(v)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlBackend::isPlaying(VoiceId v) const {
    ALuint s = source(v);
    if (!s) return false;
    // Stays at stopped if the query fails, so a failure reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlBackend::render(float* out, int frames) {
    // On a device backend, or for no frames, out is left untouched.
    if (!loopback_ || frames <= 0) return;
    makeCurrent();
    alcRenderSamplesSOFT(device_, out, frames);
}

}  // namespace zel
