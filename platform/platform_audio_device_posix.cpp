/*
 * Plays audio in software: buffers hold sample bytes and advance as they are mixed, either by
 * AdvanceCapture, which appends stereo 16-bit samples to a file as simulation time passes, or by
 * MixPcm16, which returns mono samples. A device needs a cooperative level before CreateBuffer
 * works. A device and its buffers share one State, which lives until the last of them goes, and
 * each State registers with one process-wide capture that walks them all. Process-wide counters
 * record live devices and releases that break the expected order: secondary buffers, then the
 * primary, then the device.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/platform_audio_capture.h"
#include "platform/platform_audio_device.h"
#include "platform/platform_environment.h"
#include "platform/platform_software_audio_device.h"

namespace {

constexpr int32_t kErrorPriorityLevelNeeded = static_cast<int32_t>(0x88780046);
constexpr uint32_t kMinimumBufferBytes = 4;
constexpr uint32_t kMaximumBufferBytes = 0x0FFFFFFF;
constexpr uint32_t kStatusLooping = 0x4;

// Guards the three globals below. Where a device's lock is also held, that one is taken first, as
// in the buffer's destructor.
std::mutex g_faultsLock;
PlatformSoftwareAudioDevice::Faults g_faults;
int g_liveDevices = 0;
int g_releasesOutOfOrder = 0;

PlatformSoftwareAudioDevice::Faults CurrentFaults() {
    std::lock_guard<std::mutex> guard(g_faultsLock);
    return g_faults;
}

// The format tag that decides how samples are coded: an extensible format's sub-format.
uint16_t CodingOf(const PlatformWaveFormat& format) {
    if (format.FormatTag != PlatformWaveFormat::FormatExtensible) return format.FormatTag;
    // An extension holds 2 bytes of valid bits, 4 of channel mask and a 16-byte sub-format, 22 in
    // all. A shorter one gives 0, which IsPlayableFormat rejects.
    if (format.Extension.size() < 22) return 0;
    // The coding is the sub-format's first two bytes, low byte first: 03 00 gives 3, IEEE float.
    return static_cast<uint16_t>(format.Extension[6] | (format.Extension[7] << 8));
}

// CreateBuffer lets a secondary buffer through only with a format accepted here, and later code
// relies on it: SampleAt divides by Channels and reads whole-byte samples, MixInto divides by
// BlockAlign.
bool IsPlayableFormat(const PlatformWaveFormat& format) {
    if (format.Channels == 0 || format.BitsPerSample % 8 != 0 || format.BitsPerSample == 0) {
        return false;
    }
    // Frames are packed without padding: 2 channels of 16 bits need a BlockAlign of 4. As both
    // factors are nonzero here, so is BlockAlign.
    if (format.BlockAlign != format.Channels * (format.BitsPerSample / 8)) return false;
    if (format.SamplesPerSec < PlatformSoftwareAudioDevice::MinimumSampleRate ||
        format.SamplesPerSec > PlatformSoftwareAudioDevice::MaximumSampleRate) {
        return false;
    }
    switch (CodingOf(format)) {
        case PlatformWaveFormat::FormatPcm:
            return format.BitsPerSample <= 32;
        case PlatformWaveFormat::FormatIeeeFloat:
            return format.BitsPerSample == 32 || format.BitsPerSample == 64;
        default:
            return false;
    }
}

// The capture of this library's devices (PlatformSoftwareAudioDevice::AdvanceCapture). Lock
// order: the capture's lock before a device's.
struct Capture {
    static constexpr size_t ChunkFrames = 1024;

    std::mutex lock;         // guards `devices`
    bool opened = false;     // the file was opened (or failed to open) at the first device
    int file = -1;           // -1: no capture, or writing failed
    double dueFrames = 0.0;  // output frames of simulation time not yet written, with fractions
    std::vector<PlatformSoftwareAudioDevice::State*> devices;  // alive, in creation order
    float mix[ChunkFrames];
    int16_t pcm[ChunkFrames * PlatformAudioCapture::Channels];
};

// Owns the capture for the library's life. A device may outlive the library's statics (one that
// was never released), so at unload the capture is freed, and its file closed, only when no
// device is left to reach it.
struct CaptureHolder {
    Capture* capture = new Capture();
    ~CaptureHolder() {
        if (!capture->devices.empty()) return;
        if (capture->file >= 0) ::close(capture->file);
        delete capture;
    }
};

Capture& TheCapture() {
    static CaptureHolder holder;
    return *holder.capture;
}

// Repeats write() until everything is out, since one call may take only part of the data. A
// signal's interruption is retried; any other error, or a write of 0 bytes, ends it with false,
// perhaps after part was written.
bool WriteAll(int file, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(file, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

struct PlatformSoftwareAudioDevice::State {
    State() {
        Capture& capture = TheCapture();
        std::lock_guard<std::mutex> guard(capture.lock);
        capture.devices.push_back(this);
    }
    // Waits for the capture's lock, so AdvanceCapture, which holds it while it walks the list,
    // never meets a destroyed state. The caller must not hold a device's lock, which comes second
    // in the lock order.
    ~State() {
        Capture& capture = TheCapture();
        std::lock_guard<std::mutex> guard(capture.lock);
        auto& devices = capture.devices;
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::mutex lock;
    Faults faults;
    uint32_t cooperativeLevel = 0;
    std::vector<PlatformSoftwareAudioBuffer*> buffers;
    bool primaryReleased = false;
    bool deviceReleased = false;
};

namespace {

// At the first device: opens the file the environment names, if any. The simulation time that
// passed before stays due; nothing played then, so the next AdvanceCapture writes it as silence.
void OpenCaptureOnce() {
    Capture& capture = TheCapture();
    if (capture.opened) return;
    // Set before the attempt, so an unset variable or a file that fails to open is not tried again
    // by later devices.
    capture.opened = true;
    std::optional<std::string> path =
        PlatformEnvironment::GetVariable(PlatformAudioCapture::VariableName);
    if (!path || path->empty()) return;
    capture.file = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

}  // namespace

void PlatformSoftwareAudioDevice::AdvanceCapture(double milliseconds) noexcept {
    // Every frame of every plug-in on the framework comes here, so the usual case, no capture,
    // takes no lock: the time and the file are touched on the host thread only (here and when a
    // device is created); the lock guards the device list, which the release thread changes.
    Capture& capture = TheCapture();
    // The negated comparison also turns away NaN, which would otherwise stick in dueFrames for
    // good.
    if (!(milliseconds > 0.0) || !std::isfinite(milliseconds)) return;
    capture.dueFrames += milliseconds * PlatformAudioCapture::SampleRate / 1000.0;
    if (capture.file < 0) return;
    std::lock_guard<std::mutex> guard(capture.lock);
    // Only whole frames are written and the fraction waits for later calls, so short steps do not
    // lose time: 2.5 due writes 2 and keeps 0.5.
    auto due = static_cast<size_t>(capture.dueFrames);
    capture.dueFrames -= static_cast<double>(due);
    while (due > 0) {
        const size_t frames = std::min(due, Capture::ChunkFrames);
        // MixInto adds to what is there, so each chunk starts from silence.
        std::fill(capture.mix, capture.mix + frames, 0.0f);
        for (State* device : capture.devices) {
            std::lock_guard<std::mutex> deviceGuard(device->lock);
            for (PlatformSoftwareAudioBuffer* buffer : device->buffers) {
                buffer->MixInto(capture.mix, frames, PlatformAudioCapture::SampleRate);
            }
        }
        for (size_t i = 0; i < frames; ++i) {
            // The sum of several buffers can pass full scale; clamping first keeps the cast within
            // int16_t. 1.0 becomes 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
            float scaled = std::round(std::clamp(capture.mix[i], -1.0f, 1.0f) * 32767.0f);
            auto sample = static_cast<int16_t>(scaled);
            capture.pcm[2 * i] = sample;
            capture.pcm[2 * i + 1] = sample;
        }
        if (!WriteAll(capture.file, capture.pcm, frames * 2 * sizeof(int16_t))) {
            ::close(capture.file);
            // Ends the capture for good, as OpenCaptureOnce does not open it again; the frames
            // still in `due` are dropped.
            capture.file = -1;
            return;
        }
        due -= frames;
    }
}

std::unique_ptr<PlatformAudioDevice> PlatformAudioDevice::CreateDefault() {
    if (CurrentFaults().RefuseDevice) {
        throw PlatformAudioError("Software audio: no playback device",
                                 PlatformSoftwareAudioDevice::ErrorNoDriver);
    }
    return std::make_unique<PlatformSoftwareAudioDevice>();
}

void PlatformSoftwareAudioDevice::SetFaultsForTesting(const Faults& faults) {
    std::lock_guard<std::mutex> guard(g_faultsLock);
    g_faults = faults;
}

PlatformSoftwareAudioDevice::PlatformSoftwareAudioDevice() : _state(std::make_shared<State>()) {
    OpenCaptureOnce();
    // CurrentFaults takes and frees g_faultsLock itself; it must return before the guard below, as
    // one thread cannot lock a std::mutex twice.
    _state->faults = CurrentFaults();
    std::lock_guard<std::mutex> guard(g_faultsLock);
    ++g_liveDevices;
}

PlatformSoftwareAudioDevice::~PlatformSoftwareAudioDevice() {
    {
        std::lock_guard<std::mutex> guard(_state->lock);
        _state->deviceReleased = true;
    }
    std::lock_guard<std::mutex> guard(g_faultsLock);
    --g_liveDevices;
}

int PlatformSoftwareAudioDevice::LiveDeviceCount() {
    std::lock_guard<std::mutex> guard(g_faultsLock);
    return g_liveDevices;
}

int PlatformSoftwareAudioDevice::ReleasesOutOfOrder() {
    std::lock_guard<std::mutex> guard(g_faultsLock);
    return g_releasesOutOfOrder;
}

bool PlatformSoftwareAudioDevice::SetCooperativeLevel(uint32_t level) {
    if (_state->faults.RefuseCooperativeLevel || level < 1 || level > 4) return false;
    _state->cooperativeLevel = level;
    return true;
}

uint32_t PlatformSoftwareAudioDevice::CooperativeLevel() const {
    return _state->cooperativeLevel;
}

std::unique_ptr<PlatformAudioBuffer> PlatformSoftwareAudioDevice::CreateBuffer(
    const PlatformAudioBufferDescription& description) {
    if (_state->faults.RefuseBuffers) {
        throw PlatformAudioError("Software audio: buffer refused", ErrorInvalidParam);
    }
    if (_state->cooperativeLevel == 0) {
        throw PlatformAudioError("Software audio: no cooperative level set",
                                 kErrorPriorityLevelNeeded);
    }
    bool primary = (description.Flags & PlatformAudioBuffer::FlagPrimaryBuffer) != 0;
    bool valid = primary ? !description.Format && description.BufferBytes == 0
                         : description.Format && IsPlayableFormat(*description.Format) &&
                               description.BufferBytes >= kMinimumBufferBytes &&
                               description.BufferBytes <= kMaximumBufferBytes;
    if (!valid) throw PlatformAudioError("Software audio: invalid buffer", ErrorInvalidParam);
    return std::make_unique<PlatformSoftwareAudioBuffer>(_state, description);
}

PlatformAudioCaps PlatformSoftwareAudioDevice::GetCaps() {
    return PlatformAudioCaps{MinimumSampleRate, MaximumSampleRate};
}

std::vector<const PlatformSoftwareAudioBuffer*> PlatformSoftwareAudioDevice::Buffers() const {
    std::lock_guard<std::mutex> guard(_state->lock);
    return std::vector<const PlatformSoftwareAudioBuffer*>(_state->buffers.begin(),
                                                           _state->buffers.end());
}

// Gives one mono sample per frame and moves the playing buffers on, as AdvanceCapture does, so two
// calls in a row return consecutive stretches of sound.
std::vector<int16_t> PlatformSoftwareAudioDevice::MixPcm16(uint32_t outputRate, size_t frames) {
    std::vector<float> mix(frames, 0.0f);
    std::vector<PlatformSoftwareAudioBuffer*> buffers;
    {
        std::lock_guard<std::mutex> guard(_state->lock);
        buffers = _state->buffers;
    }
    for (PlatformSoftwareAudioBuffer* buffer : buffers) {
        buffer->MixInto(mix.data(), mix.size(), outputRate);
    }
    std::vector<int16_t> pcm(frames);
    for (size_t i = 0; i < frames; ++i) {
        float scaled = std::round(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f);
        pcm[i] = static_cast<int16_t>(scaled);
    }
    return pcm;
}

PlatformSoftwareAudioBuffer::PlatformSoftwareAudioBuffer(
    std::shared_ptr<PlatformSoftwareAudioDevice::State> device,
    const PlatformAudioBufferDescription& description)
    : _device(std::move(device)), _description(description), _data(description.BufferBytes, 0) {
    if (description.Format) _frequency = description.Format->SamplesPerSec;
    std::lock_guard<std::mutex> guard(_device->lock);
    _device->buffers.push_back(this);
}

PlatformSoftwareAudioBuffer::~PlatformSoftwareAudioBuffer() {
    uint32_t delay = _device->faults.ReleaseDelayMilliseconds;
    // Sleeps before taking the lock, so the delay does not hold up mixing on other threads.
    if (delay > 0 && !IsPrimary()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    std::lock_guard<std::mutex> guard(_device->lock);
    auto& buffers = _device->buffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), this), buffers.end());
    // A secondary buffer is late once the primary or the device has gone, the primary only once
    // the device has. Destroying the primary, then a secondary, then the device counts 1.
    bool outOfOrder = _device->deviceReleased || (!IsPrimary() && _device->primaryReleased);
    if (IsPrimary()) _device->primaryReleased = true;
    if (outOfOrder) {
        std::lock_guard<std::mutex> counting(g_faultsLock);
        ++g_releasesOutOfOrder;
    }
}

bool PlatformSoftwareAudioBuffer::Play(uint32_t /*priority*/, uint32_t flags) {
    // A primary buffer plays only looping.
    if (IsPrimary() && (flags & PlayLooping) == 0) return false;
    // A call while already playing updates only the looping flag. Playback goes on from the
    // current position; Play does not rewind.
    if (!_playing) ++_startCount;
    _playing = true;
    _looping = (flags & PlayLooping) != 0;
    return true;
}

bool PlatformSoftwareAudioBuffer::Stop() {
    ++_stopCount;
    _playing = false;
    return true;
}

bool PlatformSoftwareAudioBuffer::Write(const uint8_t* data, size_t size, uint32_t lockFlags) {
    if (IsPrimary() || (lockFlags & LockEntireBuffer) == 0) return false;
    // Copies to the buffer's start: extra input is dropped, and shorter input leaves the old bytes
    // after it.
    std::memcpy(_data.data(), data, std::min(size, _data.size()));
    return true;
}

bool PlatformSoftwareAudioBuffer::SetCurrentPosition(uint32_t position) {
    if (IsPrimary() || position >= _data.size()) return false;
    // Rounds down to the start of a frame, so channels stay in step: with a BlockAlign of 4,
    // position 10 becomes 8.
    _position = position - position % _description.Format->BlockAlign;
    _fraction = 0.0;
    return true;
}

bool PlatformSoftwareAudioBuffer::SetVolume(int32_t volume) {
    if ((_description.Flags & FlagCtrlVolume) == 0) return false;
    if (volume < VolumeMinimum || volume > VolumeMaximum) return false;
    _volume = volume;
    return true;
}

bool PlatformSoftwareAudioBuffer::SetFrequency(uint32_t frequency) {
    if (IsPrimary() || (_description.Flags & FlagCtrlFrequency) == 0) return false;
    // 0 restores the format's own rate.
    if (frequency == 0) frequency = _description.Format->SamplesPerSec;
    if (frequency < PlatformSoftwareAudioDevice::MinimumSampleRate ||
        frequency > PlatformSoftwareAudioDevice::MaximumSampleRate) {
        return false;
    }
    _frequency = frequency;
    return true;
}

uint32_t PlatformSoftwareAudioBuffer::GetStatus() {
    uint32_t extra = _device->faults.ExtraStatusBits;
    if (!_playing) return extra;
    return StatusPlaying | (_looping ? kStatusLooping : 0) | extra;
}

// Decodes one frame and averages its channels to mono, with integers scaled to run from -1 to just
// under 1. Stereo samples of 1.0 and 0.0 give 0.5.
float PlatformSoftwareAudioBuffer::SampleAt(uint32_t frame) const {
    const PlatformWaveFormat& format = *_description.Format;
    uint32_t bytes = format.BitsPerSample / 8;
    const uint8_t* at = _data.data() + static_cast<size_t>(frame) * format.BlockAlign;
    bool isFloat = CodingOf(format) == PlatformWaveFormat::FormatIeeeFloat;
    double sum = 0.0;
    for (uint16_t channel = 0; channel < format.Channels; ++channel, at += bytes) {
        if (isFloat && bytes == 4) {
            float value;
            std::memcpy(&value, at, 4);
            sum += value;
        } else if (isFloat) {
            double value;
            std::memcpy(&value, at, 8);
            sum += value;
        } else if (bytes == 1) {
            // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0 and 255 about
            // 0.992.
            sum += (at[0] - 128) / 128.0;
        } else {
            // Little-endian two's complement of 2 to 4 bytes, widened to 32 bits.
            uint32_t raw = 0;
            for (uint32_t i = 0; i < bytes; ++i) raw |= static_cast<uint32_t>(at[i]) << (8 * i);
            // Moves the sign bit up to bit 31, so one divisor suits all sizes: the 16-bit bytes 00
            // 40 become 0x40000000, which gives 0.5.
            raw <<= 8 * (4 - bytes);
            sum += static_cast<int32_t>(raw) / 2147483648.0;
        }
    }
    return static_cast<float>(sum / format.Channels);
}

// Adds this buffer's sound to `mix`, taking for each output frame the source frame it has reached,
// without interpolation, then stores how far it got so that the next call goes on from there.
void PlatformSoftwareAudioBuffer::MixInto(float* mix, size_t frames, uint32_t outputRate) {
    if (IsPrimary() || !_playing || outputRate == 0) return;
    const uint32_t blockAlign = _description.Format->BlockAlign;
    const uint32_t frameCount = static_cast<uint32_t>(_data.size() / blockAlign);
    // A buffer can be smaller than one frame: 4 bytes with a BlockAlign of 8 make none, and there
    // is nothing to read.
    if (frameCount == 0) return;
    // Volume is in hundredths of a decibel: 0 gives 1.0 and -2000 gives 0.1. The minimum is made
    // full silence rather than a tiny gain.
    const float gain =
        _volume <= VolumeMinimum ? 0.0f : static_cast<float>(std::pow(10.0, _volume / 2000.0));
    // Source frames per output frame: 22050 Hz into 44100 gives 0.5, so each frame is used twice;
    // 44100 into 22050 gives 2.0, which skips every second one.
    const double step = static_cast<double>(_frequency) / outputRate;
    uint32_t frame = _position / blockAlign;
    for (float* out = mix; out != mix + frames; ++out) {
        *out += SampleAt(frame) * gain;
        _fraction += step;
        while (_fraction >= 1.0) {
            _fraction -= 1.0;
            // Looping wraps within the step and keeps the fraction; otherwise the buffer stops and
            // rewinds, and the rest of `mix` is left as it was.
            if (++frame == frameCount) {
                frame = 0;
                if (!_looping) {
                    _playing = false;
                    _position = 0;
                    return;
                }
            }
        }
    }
    _position = frame * blockAlign;
}
