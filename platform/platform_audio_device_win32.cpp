/*
 * Plays audio through DirectSound by thin wrappers over its COM objects. CreateDefault loads
 * dsound.dll, finds its entry point and hands both the library and the new device to a
 * DirectSoundDevice, which frees them together. That device builds DirectSoundBuffers, each owning
 * one COM reference. Failed creation throws PlatformAudioError with an error code; the other calls
 * turn failure into false, 0 or default caps. Buffers hold no reference to the library, so they
 * must be destroyed before their device.
 */
#include <windows.h>
// windows.h and mmsystem.h first: dsound.h relies on their types (WAVEFORMATEX).
#include <mmsystem.h>
//
#include <dsound.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform_audio_device.h"
#include "platform/platform_direct_sound_audio_device.h"

namespace {

using DirectSoundCreate8Function = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND8*, LPUNKNOWN);

// The code prints as eight hex digits; snprintf cuts a long text at 95 characters instead of
// running over.
std::string Describe(const char* operation, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "DirectSound: %s failed (0x%08lX)", operation,
                  static_cast<unsigned long>(result));
    return text;
}

struct WindowSearch {
    DWORD processId;
    HWND unowned;
    HWND any;
};

// EnumWindows goes on while this returns TRUE. An unowned visible window of the process ends the
// walk at once; an owned one is only remembered, the first of them, while the search for a better
// one goes on.
BOOL CALLBACK VisitWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsWindowVisible(window)) return TRUE;
    if (GetWindow(window, GW_OWNER) == nullptr) {
        search->unowned = window;
        return FALSE;
    }
    if (search->any == nullptr) search->any = window;
    return TRUE;
}

// The host's main window: the first visible top-level window of this process without an owner
// (the frontmost, as EnumWindows walks in Z order), else any visible one of the process. A host
// that shows no window yet (or a test program) gets the desktop window, which DirectSound
// accepts for the cooperative level; the level then does not follow any window's focus.
HWND HostMainWindow() {
    WindowSearch search{GetCurrentProcessId(), nullptr, nullptr};
    // The result is no sign of an error here: it is also FALSE when VisitWindow stops the walk.
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
    if (search.unowned != nullptr) return search.unowned;
    if (search.any != nullptr) return search.any;
    return GetDesktopWindow();
}

class DirectSoundBuffer : public PlatformAudioBuffer {
  public:
    // Takes over the caller's reference without AddRef; the destructor gives it back.
    explicit DirectSoundBuffer(IDirectSoundBuffer* buffer) : _buffer(buffer) {}
    ~DirectSoundBuffer() override { _buffer->Release(); }

    bool Play(uint32_t priority, uint32_t flags) override {
        return SUCCEEDED(_buffer->Play(0, priority, flags));
    }
    bool Stop() override { return SUCCEEDED(_buffer->Stop()); }
    bool Write(const uint8_t* data, size_t size, uint32_t lockFlags) override {
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        // A DirectSound buffer is circular, so a lock can return two regions. Locking from offset
        // 0 normally gives one, with `second` null.
        HRESULT locked = _buffer->Lock(0, static_cast<DWORD>(size), &first, &firstBytes, &second,
                                       &secondBytes, lockFlags);
        if (FAILED(locked)) return false;
        // A whole-buffer lock ignores the size asked for and returns the full length, so the copy
        // takes the smaller: 1000 bytes into a 4000-byte buffer copies 1000 and leaves the rest as
        // it was.
        size_t copied = size < firstBytes ? size : firstBytes;
        std::memcpy(first, data, copied);
        if (second != nullptr && copied < size) {
            size_t rest = size - copied < secondBytes ? size - copied : secondBytes;
            std::memcpy(second, data + copied, rest);
        }
        return SUCCEEDED(_buffer->Unlock(first, firstBytes, second, secondBytes));
    }
    bool SetCurrentPosition(uint32_t position) override {
        return SUCCEEDED(_buffer->SetCurrentPosition(position));
    }
    bool SetVolume(int32_t volume) override { return SUCCEEDED(_buffer->SetVolume(volume)); }
    bool SetFrequency(uint32_t frequency) override {
        return SUCCEEDED(_buffer->SetFrequency(frequency));
    }
    uint32_t GetStatus() override {
        DWORD status = 0;
        // 0 has no status bit set, so a failed query reads as not playing.
        if (FAILED(_buffer->GetStatus(&status))) return 0;
        return status;
    }

    // Lends the pointer without AddRef; it is good only while this wrapper lives, unless the
    // caller adds a reference.
    IDirectSoundBuffer* Native() const { return _buffer; }

  private:
    IDirectSoundBuffer* _buffer;
};

class DirectSoundDevice : public PlatformAudioDevice {
  public:
    DirectSoundDevice(HMODULE library, IDirectSound8* device)
        : _library(library), _device(device) {}
    ~DirectSoundDevice() override {
        // Comes before FreeLibrary, since the code of Release is in that library.
        _device->Release();
        // The library stays loaded while any of its objects may live; each device holds one
        // reference of its own.
        FreeLibrary(_library);
    }

    bool SetCooperativeLevel(uint32_t level) override {
        // The window is looked up at each call, so a repeated call can find a main window that
        // appeared since.
        return SUCCEEDED(_device->SetCooperativeLevel(HostMainWindow(), level));
    }

    std::unique_ptr<PlatformAudioBuffer> CreateBuffer(
        const PlatformAudioBufferDescription& description) override {
        // WAVEFORMATEX followed by its extension bytes, as one block.
        std::vector<uint8_t> format;
        if (description.Format) {
            const PlatformWaveFormat& wave = *description.Format;
            WAVEFORMATEX head{};
            head.wFormatTag = wave.FormatTag;
            head.nChannels = wave.Channels;
            head.nSamplesPerSec = wave.SamplesPerSec;
            head.nAvgBytesPerSec = wave.AvgBytesPerSec;
            head.nBlockAlign = wave.BlockAlign;
            head.wBitsPerSample = wave.BitsPerSample;
            // cbSize counts only the bytes after the 18-byte head: an extensible format has 22,
            // making 40 in all.
            head.cbSize = static_cast<WORD>(wave.Extension.size());
            format.resize(sizeof head + wave.Extension.size());
            std::memcpy(format.data(), &head, sizeof head);
            if (!wave.Extension.empty()) {
                std::memcpy(format.data() + sizeof head, wave.Extension.data(),
                            wave.Extension.size());
            }
        }
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = description.Flags;
        desc.dwBufferBytes = description.BufferBytes;
        // Points into `format`, which must therefore outlive the CreateSoundBuffer call. No format
        // gives null, as a primary buffer requires.
        desc.lpwfxFormat =
            format.empty() ? nullptr : reinterpret_cast<WAVEFORMATEX*>(format.data());
        IDirectSoundBuffer* buffer = nullptr;
        HRESULT result = _device->CreateSoundBuffer(&desc, &buffer, nullptr);
        if (FAILED(result) || buffer == nullptr) {
            throw PlatformAudioError(Describe("CreateSoundBuffer", result),
                                     static_cast<int32_t>(result));
        }
        return std::make_unique<DirectSoundBuffer>(buffer);
    }

    PlatformAudioCaps GetCaps() override {
        DSCAPS caps{};
        caps.dwSize = sizeof caps;
        if (FAILED(_device->GetCaps(&caps))) return PlatformAudioCaps{};
        return PlatformAudioCaps{caps.dwMinSecondarySampleRate, caps.dwMaxSecondarySampleRate};
    }

  private:
    HMODULE _library;
    IDirectSound8* _device;
};

}  // namespace

std::unique_ptr<PlatformAudioDevice> PlatformAudioDevice::CreateDefault() {
    // Loaded here rather than imported, so that the plug-in loads on machines without audio.
    HMODULE library = LoadLibraryW(L"dsound.dll");
    if (library == nullptr) {
        throw PlatformAudioError("DirectSound: dsound.dll could not be loaded",
                                 static_cast<int32_t>(HRESULT_FROM_WIN32(GetLastError())));
    }
    auto create = reinterpret_cast<DirectSoundCreate8Function>(
        reinterpret_cast<void*>(GetProcAddress(library, "DirectSoundCreate8")));
    if (create == nullptr) {
        FreeLibrary(library);
        throw PlatformAudioError("DirectSound: DirectSoundCreate8 not found",
                                 static_cast<int32_t>(HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)));
    }
    IDirectSound8* device = nullptr;
    // The first null picks the default playback device. On failure the library is freed here, as
    // no DirectSoundDevice exists yet to do it.
    HRESULT result = create(nullptr, &device, nullptr);
    if (FAILED(result) || device == nullptr) {
        FreeLibrary(library);
        throw PlatformAudioError(Describe("DirectSoundCreate8", result),
                                 static_cast<int32_t>(result));
    }
    return std::make_unique<DirectSoundDevice>(library, device);
}

IDirectSoundBuffer* PlatformDirectSoundAudioDevice::NativeBuffer(
    const PlatformAudioBuffer& buffer) {
    // A buffer of another implementation gives null. The pointer is lent, not counted.
    auto* direct = dynamic_cast<const DirectSoundBuffer*>(&buffer);
    return direct == nullptr ? nullptr : direct->Native();
}
