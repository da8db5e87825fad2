/*
 * Plays audio clips through OpenAL, either on an output device or, offline, by mixing into memory.
 * Open creates the device, its context and a fixed pool of sources; Upload turns a clip into an AL
 * buffer, and a voice from CreateVoice takes one source from the pool until DestroyVoice gives it
 * back. Voice ids are pool slots counted from 1, so every voice call first goes through At, which
 * turns an id that is 0, out of range or not live into null. AL itself holds the playback state;
 * the class adds only what AL does not report, such as a seek made while stopped.
 */
#include "platform/openal/OpenALAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Holds raw handles and has no destructor of its own: Teardown must destroy the context and close
// the device before this struct is dropped.
struct OpenALAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool offline = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool canReportConnection = false;
};

namespace {

// Check stops logging after this many errors, so a call that fails every frame cannot flood the
// log; errorCount_ still goes on counting.
constexpr int kLoggedErrors = 8;
constexpr std::size_t kRenderChunkFrames = 1024;
// AL requires a pitch above zero, so SetPitch raises anything lower to this.
constexpr float kMinPitch = 1.0e-3f;

// NOTE: AL calls go to the current context, so only one back end may own it.
const OpenALAudioBackend* g_openBackend = nullptr;

const char* AlErrorName(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME: return "invalid name";
        case AL_INVALID_ENUM: return "invalid enum";
        case AL_INVALID_VALUE: return "invalid value";
        case AL_INVALID_OPERATION: return "invalid operation";
        case AL_OUT_OF_MEMORY: return "out of memory";
        default: return "unknown error";
    }
}

std::int16_t ToInt16(float sample) {
    // NaN is the one value that differs from itself. It must be caught here, since clamp would let
    // it through and lround has no defined result for it.
    if (!(sample == sample)) return 0;  // NaN
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

ALint ToAl(AudioBufferId buffer) { return static_cast<ALint>(buffer); }

}  // namespace

OpenALAudioBackend::OpenALAudioBackend() : OpenALAudioBackend(Options{}) {}

OpenALAudioBackend::OpenALAudioBackend(Options options) : options_(std::move(options)) {}

// Defined here rather than in the header because destroying the unique_ptr needs the full Device
// type.
OpenALAudioBackend::~OpenALAudioBackend() { Close(); }

bool OpenALAudioBackend::isOpen() const { return device_ != nullptr; }

bool OpenALAudioBackend::Open(std::string& error) {
    if (isOpen()) return true;
    if (g_openBackend) {
        error = "another OpenAL back end is open in this program; close it first";
        return false;
    }
    if (options_.voiceCount < 1) {
        error = fmt::format("voiceCount is {}; it must be at least 1", options_.voiceCount);
        return false;
    }
    // The device must exist before OpenDevice, which fills it in, and MakeVoices needs the context
    // that OpenDevice makes current. If either fails, Teardown releases what was made so far, and
    // a later Open starts from nothing.
    device_ = std::make_unique<Device>();
    if (!OpenDevice(error) || !MakeVoices(error)) {
        Teardown();
        return false;
    }
    g_openBackend = this;
    buffers_.reserve(64);
    // SetDevicePaused lists each voice at most once, so this capacity is enough for any pause.
    pausedForDevice_.reserve(voices_.size());
    if (device_->offline) renderScratch_.resize(kRenderChunkFrames);
    // Drops any error left by the setup calls, so that the first Check after opening reports only
    // its own call.
    alGetError();
    errorCount_ = 0;
    return true;
}

bool OpenALAudioBackend::OpenDevice(std::string& error) {
    Device& d = *device_;
    const char* requested = options_.deviceName.empty() ? nullptr : options_.deviceName.c_str();
    if (options_.offlineSampleRate > 0) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "this OpenAL has no ALC_SOFT_loopback extension, which offline mixing needs";
            return false;
        }
        // Extension functions are not linked directly; their addresses are asked for at run time
        // and may be null, hence the test before the loopback device is opened.
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        d.device = openLoopback && d.renderSamples ? openLoopback(nullptr) : nullptr;
        // Set even when the open failed, because the error text below is chosen by it.
        d.offline = true;
    } else {
        d.device = alcOpenDevice(requested);
    }
    if (!d.device) {
        error = requested ? fmt::format("OpenAL found no output device named '{}'", options_.deviceName)
                          : "OpenAL found no output device; check the sound setup or ALSOFT_DRIVERS";
        if (d.offline) error = "OpenAL could not open its loopback device";
        return false;
    }
    // Pairs of key and value, ended by 0. One float per frame is what Render relies on when it
    // passes the span's size as the frame count.
    const ALCint offlineAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,  ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                        ALC_FREQUENCY,            options_.offlineSampleRate, 0};
    d.context = alcCreateContext(d.device, d.offline ? offlineAttributes : nullptr);
    if (!d.context || alcMakeContextCurrent(d.context) == ALC_FALSE) {
        error = fmt::format("OpenAL could not create a context on '{}' (ALC error {:#x})", deviceName(),
                            alcGetError(d.device));
        return false;
    }
    // The pause functions are optional: when they stay null, SetDevicePaused pauses the voices one
    // by one instead.
    if (!d.offline && alcIsExtensionPresent(d.device, "ALC_SOFT_pause_device")) {
        d.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(d.device, "alcDevicePauseSOFT"));
        d.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(d.device, "alcDeviceResumeSOFT"));
    }
    d.canReportConnection = !d.offline && alcIsExtensionPresent(d.device, "ALC_EXT_disconnect");
    // Plain 2-D sound: the game mixes by gain alone.
    alDistanceModel(AL_NONE);
    return true;
}

// Takes up to voiceCount sources. Asking for 64 on a device that stops at 32 leaves a pool of 32
// and still succeeds; only an empty pool is a failure.
bool OpenALAudioBackend::MakeVoices(std::string& error) {
    voices_.reserve(static_cast<std::size_t>(options_.voiceCount));
    alGetError();
    for (int i = 0; i < options_.voiceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device's limit: keep what it gave
        Voice v;
        v.source = source;
        voices_.push_back(v);
        ResetSource(v);
    }
    if (voices_.empty()) {
        error = fmt::format("OpenAL device '{}' gave no source to play sounds on", deviceName());
        return false;
    }
    return true;
}

// Puts a source back to its defaults, so the next owner of the slot inherits no gain, pitch, loop
// or buffer. The stop comes first because AL refuses to change the buffer of a playing or paused
// source.
void OpenALAudioBackend::ResetSource(const Voice& v) {
    const ALuint s = v.source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alSourcef(s, AL_GAIN, 1.0f);
    alSourcef(s, AL_PITCH, 1.0f);
    alSourcei(s, AL_LOOPING, AL_FALSE);
    // Position zero relative to the listener keeps the source on the listener wherever that is.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void OpenALAudioBackend::Close() {
    if (!device_) return;
    if (device_->context) {
        // Sources go before buffers: AL will not delete a buffer that is still attached to a
        // source.
        for (const Voice& v : voices_) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (const Buffer& b : buffers_) {
            const auto name = static_cast<ALuint>(b.id);
            alDeleteBuffers(1, &name);
        }
    }
    Teardown();
}

// Shared end of Close and of a failed Open, so it copes with a device or context that was never
// made. It frees no sources or buffers by name; Close does that while the context still exists.
void OpenALAudioBackend::Teardown() {
    if (device_) {
        if (device_->context) {
            // A context should not be current when it is destroyed, and the context has to go
            // before its device is closed.
            if (alcGetCurrentContext() == device_->context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(device_->context);
        }
        if (device_->device) alcCloseDevice(device_->device);
    }
    device_.reset();
    voices_.clear();
    buffers_.clear();
    pausedForDevice_.clear();
    renderScratch_.clear();
    pendingFrames_ = 0.0;
    devicePaused_ = false;
    pausedByDevice_ = false;
    warnedDisconnected_ = false;
    // Only the owner clears the mark, so destroying a back end that never opened leaves the open
    // one registered.
    if (g_openBackend == this) g_openBackend = nullptr;
}

std::string OpenALAudioBackend::deviceName() const {
    if (!device_ || !device_->device) return {};
    const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

// alGetError both reads and clears the error, so a call to Check covers everything since the last
// read, not just the call named by `what`.
bool OpenALAudioBackend::Check(const char* what) const {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    ++errorCount_;
    if (errorCount_ <= kLoggedErrors) {
        Log::Warning("OpenAL {} failed: {}{}", what, AlErrorName(error),
                     errorCount_ == kLoggedErrors ? " (further OpenAL errors are not logged)" : "");
    }
    return false;
}

void OpenALAudioBackend::SetDevicePaused(bool paused) {
    // Ignoring a repeated pause matters for the fallback below: a second pass would find nothing
    // playing, clear the list, and the later resume would start nothing.
    if (!isOpen() || paused == devicePaused_) return;
    devicePaused_ = paused;
    if (device_->offline) return;  // nothing mixes unless Advance asks
    if (device_->pauseDevice && device_->resumeDevice) {
        if (paused) {
            device_->pauseDevice(device_->device);
        } else {
            device_->resumeDevice(device_->device);
        }
        pausedByDevice_ = paused;
        return;
    }
    // Without ALC_SOFT_pause_device: pause what plays and resume exactly that later.
    if (paused) {
        pausedForDevice_.clear();
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            const auto id = static_cast<AudioVoiceId>(i + 1);
            // Voices the game had paused itself are not listed, so the resume leaves them paused.
            if (voices_[i].live && State(id) == VoiceState::Playing) {
                alSourcePause(voices_[i].source);
                pausedForDevice_.push_back(id);
            }
        }
    } else {
        for (const AudioVoiceId id : pausedForDevice_) {
            const Voice* v = At(id);
            // A voice that was stopped or destroyed during the pause is no longer in the paused
            // state and is not started again.
            if (v && State(id) == VoiceState::Paused) alSourcePlay(v->source);
        }
        pausedForDevice_.clear();
    }
    Check("pausing the device");
}

const OpenALAudioBackend::Buffer* OpenALAudioBackend::FindBuffer(AudioBufferId buffer) const {
    for (const Buffer& b : buffers_) {
        if (b.id == buffer) return &b;
    }
    return nullptr;
}

// Returns 0 on any failure, which the voice calls read as no buffer.
AudioBufferId OpenALAudioBackend::Upload(const AudioClip& clip) {
    if (!isOpen()) return 0;
    if (clip.frames() == 0 || clip.frequency() <= 0 || (clip.channels() != 1 && clip.channels() != 2)) {
        Log::Warning("audio clip '{}' has no playable samples ({} frames, {} channels, {} Hz); it is not uploaded",
                     clip.name(), clip.frames(), clip.channels(), clip.frequency());
        return 0;
    }
    std::span<const std::int16_t> pcm = clip.int16Samples();
    if (clip.format() == SampleFormat::Float32) {
        const std::span<const float> floats = clip.floatSamples();
        // The scratch vector is reused between uploads; AL copies the samples in alBufferData, so
        // it may be overwritten afterwards.
        convertScratch_.resize(floats.size());
        std::transform(floats.begin(), floats.end(), convertScratch_.begin(), ToInt16);
        pcm = convertScratch_;
    }
    // Clears older errors, so that an earlier failure is not taken for a failed alGenBuffers.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (!Check("creating a buffer")) return 0;
    alBufferData(name, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size_bytes()), clip.frequency());
    if (!Check("filling a buffer")) {
        Log::Warning("audio clip '{}' could not be uploaded to OpenAL; it will not be heard", clip.name());
        alDeleteBuffers(1, &name);
        alGetError();
        return 0;
    }
    // The length in seconds is kept for Seek: 22050 frames at 44100 Hz give 0.5. The casts avoid
    // an integer division, which would give 0.
    buffers_.push_back(Buffer{static_cast<AudioBufferId>(name),
                              static_cast<double>(clip.frames()) / static_cast<double>(clip.frequency())});
    return static_cast<AudioBufferId>(name);
}

// Voices that used the buffer are stopped and left without one, but stay live: Play ignores them
// until SetBuffer gives them another. An unknown id does nothing.
void OpenALAudioBackend::Release(AudioBufferId buffer) {
    const auto it =
        std::find_if(buffers_.begin(), buffers_.end(), [buffer](const Buffer& b) { return b.id == buffer; });
    if (it == buffers_.end()) return;
    // AL refuses to delete a buffer a source still holds.
    for (Voice& v : voices_) {
        if (v.buffer != buffer) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.buffer = 0;
        v.pendingSeek = -1.0;
    }
    const auto name = static_cast<ALuint>(buffer);
    alDeleteBuffers(1, &name);
    Check("deleting a buffer");
    buffers_.erase(it);
}

OpenALAudioBackend::Voice* OpenALAudioBackend::At(AudioVoiceId voice) {
    // Zero is tested before the subtraction, so the index is taken only from ids between 1 and the
    // pool size.
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].live) return nullptr;
    return &voices_[voice - 1];
}

const OpenALAudioBackend::Voice* OpenALAudioBackend::At(AudioVoiceId voice) const {
    return const_cast<OpenALAudioBackend*>(this)->At(voice);
}

// Hands out the first free slot, or 0 when all are taken; the pool never grows here. Slots are
// reused, so an id must be forgotten after DestroyVoice or it may reach a later owner's voice.
AudioVoiceId OpenALAudioBackend::CreateVoice() {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].live) {
            voices_[i].live = true;
            return static_cast<AudioVoiceId>(i + 1);
        }
    }
    return 0;
}

void OpenALAudioBackend::DestroyVoice(AudioVoiceId voice) {
    Voice* v = At(voice);
    if (!v) return;
    ResetSource(*v);
    Check("resetting a source");
    v->live = false;
    v->buffer = 0;
    v->pendingSeek = -1.0;
}

void OpenALAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    Voice* v = At(voice);
    if (!v) return;
    if (buffer != 0 && !FindBuffer(buffer)) {
        Log::Warning("OpenAL voice {} was given buffer {}, which was never uploaded or is released; it plays nothing",
                     voice, buffer);
        buffer = 0;
    }
    // Stopping first is required: AL rejects a buffer change on a source that is playing or
    // paused. Buffer 0 detaches the current one.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, ToAl(buffer));
    Check("setting a source's buffer");
    v->buffer = buffer;
    v->pendingSeek = -1.0;
}

void OpenALAudioBackend::SetGain(AudioVoiceId voice, float gain) {
    const Voice* v = At(voice);
    if (!v) return;
    alSourcef(v->source, AL_GAIN, gain > 0.0f ? gain : 0.0f);  // NaN reads as silence
    Check("setting a gain");
}

void OpenALAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
    const Voice* v = At(voice);
    if (!v) return;
    // Written so that NaN fails the comparison and also ends at the minimum.
    alSourcef(v->source, AL_PITCH, pitch > kMinPitch ? pitch : kMinPitch);
    Check("setting a pitch");
}

void OpenALAudioBackend::SetLooping(AudioVoiceId voice, bool looping) {
    const Voice* v = At(voice);
    if (!v) return;
    alSourcei(v->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    Check("setting a loop");
}

void OpenALAudioBackend::Play(AudioVoiceId voice) {
    Voice* v = At(voice);
    // Playing again is skipped because alSourcePlay on a playing source would restart it from the
    // beginning. A paused source continues where it was.
    if (!v || v->buffer == 0 || State(voice) == VoiceState::Playing) return;
    // A pending seek was handed to AL already; it starts there.
    alSourcePlay(v->source);
    Check("playing a source");
    v->pendingSeek = -1.0;
}

void OpenALAudioBackend::Pause(AudioVoiceId voice) {
    const Voice* v = At(voice);
    if (!v || State(voice) != VoiceState::Playing) return;
    alSourcePause(v->source);
    Check("pausing a source");
}

void OpenALAudioBackend::Stop(AudioVoiceId voice) {
    Voice* v = At(voice);
    if (!v) return;
    alSourceStop(v->source);
    // Rewinding moves the source to AL's initial state, which State also reports as Stopped.
    alSourceRewind(v->source);
    Check("stopping a source");
    v->pendingSeek = -1.0;
}

void OpenALAudioBackend::Seek(AudioVoiceId voice, double seconds) {
    Voice* v = At(voice);
    const Buffer* b = v ? FindBuffer(v->buffer) : nullptr;
    if (!b) return;
    // AL takes offsets inside the buffer only: the end is its last frame.
    const double last = std::max(0.0, b->length - 1.0e-4);
    // Keeps the offset inside the buffer: for a 2 second clip a seek to 5 lands at 1.9999, and a
    // negative or NaN time at 0.
    const double at = std::clamp(seconds == seconds ? seconds : 0.0, 0.0, last);
    alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(at));
    Check("seeking a source");
    // Remembered only while stopped, for Position to report; a playing or paused source reports
    // its new offset itself.
    v->pendingSeek = State(voice) == VoiceState::Stopped ? at : -1.0;
}

VoiceState OpenALAudioBackend::State(AudioVoiceId voice) const {
    const Voice* v = At(voice);
    if (!v) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        // Covers both AL_INITIAL, a source not played since its reset or rewind, and AL_STOPPED.
        default: return VoiceState::Stopped;
    }
}

double OpenALAudioBackend::Position(AudioVoiceId voice) const {
    const Voice* v = At(voice);
    if (!v) return 0.0;
    if (State(voice) == VoiceState::Stopped) return v->pendingSeek >= 0.0 ? v->pendingSeek : 0.0;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// Reads back what AL holds after SetGain's lower limit, so a gain set to -1 reads as 0.
float OpenALAudioBackend::gainOf(AudioVoiceId voice) const {
    const Voice* v = At(voice);
    ALfloat value = 0.0f;
    if (v) alGetSourcef(v->source, AL_GAIN, &value);
    return value;
}

float OpenALAudioBackend::pitchOf(AudioVoiceId voice) const {
    const Voice* v = At(voice);
    ALfloat value = 0.0f;
    if (v) alGetSourcef(v->source, AL_PITCH, &value);
    return value;
}

bool OpenALAudioBackend::loopingOf(AudioVoiceId voice) const {
    const Voice* v = At(voice);
    ALint value = AL_FALSE;
    if (v) alGetSourcei(v->source, AL_LOOPING, &value);
    return value == AL_TRUE;
}

int OpenALAudioBackend::bitsOf(AudioBufferId buffer) const {
    // Keeps an unknown name from reaching AL, where it would raise an error for a later Check to
    // report.
    if (!FindBuffer(buffer)) return 0;
    ALint bits = 0;
    alGetBufferi(static_cast<ALuint>(buffer), AL_BITS, &bits);
    return bits;
}

bool OpenALAudioBackend::Render(std::span<float> out) {
    if (!isOpen() || !device_->offline) return false;
    device_->renderSamples(device_->device, out.data(), static_cast<ALCsizei>(out.size()));
    return true;
}

void OpenALAudioBackend::Advance(double realSeconds) {
    if (!isOpen()) return;
    if (!device_->offline) {
        WatchConnection();
        return;
    }
    if (devicePaused_ || !(realSeconds > 0.0)) return;
    // Carries the part of a frame over, so short steps do not lose time. At 44100 Hz a step of
    // 0.016 s is 705.6 frames: 705 are mixed and 0.6 is kept, and the next such step makes 706.2,
    // so 706.
    pendingFrames_ += realSeconds * options_.offlineSampleRate;
    auto frames = static_cast<std::size_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(frames);
    while (frames > 0) {
        // Long steps go through the fixed scratch buffer in pieces: 4410 frames take four chunks
        // of 1024 and one of 314. The samples are overwritten each time; the mixing is done to
        // move the voices forward.
        const std::size_t chunk = std::min(frames, renderScratch_.size());
        Render(std::span<float>(renderScratch_.data(), chunk));
        frames -= chunk;
    }
}

void OpenALAudioBackend::WatchConnection() {
    // After the one warning this returns early until Teardown resets the flag.
    if (!device_->canReportConnection || warnedDisconnected_) return;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_->device, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_FALSE) {
        warnedDisconnected_ = true;
        Log::Warning("the audio output device '{}' was disconnected; sound is off until the game restarts",
                     deviceName());
    }
}

}  // namespace engine
