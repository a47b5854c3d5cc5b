// AtsIoArray: a bounds-checked view of one of the host's int32 arrays (the cab panel or the sound
// channels). Behaviours never touch the host's memory directly; every element access goes through
// the indexer, which refuses indices outside 0 .. Length() - 1 before touching memory.
//
// The environment owns two views and points them at the host's arrays with SetSource as the
// first step of every Elapse; the host owns the arrays, and the pointer is only valid during that
// frame (the view keeps it until the next SetSource, but behaviours use it only inside the frame).
// Before the first frame Length() is -1, so every access fails. Host thread only.
#pragma once

#include <cstdint>

class AtsIoArray {
  public:
    AtsIoArray() = default;
    AtsIoArray(int32_t* source, int32_t length = 256) { SetSource(source, length); }
    virtual ~AtsIoArray() = default;
    AtsIoArray(const AtsIoArray&) = delete;
    AtsIoArray& operator=(const AtsIoArray&) = delete;

    // Points the view at `source` with `length` elements; nothing is checked or copied.
    void SetSource(int32_t* source, int32_t length = 256) {
        // One test for both, so that the unchanged case of every frame costs one branch.
        if ((source != _address) | (length != _length)) {
            _address = source;
            _length = length;
            ++_changes;
        }
    }
    int32_t Length() const { return _length; }
    // Grows whenever the view's array or length changes (and, in a named view, whenever a name
    // is registered): what was derived from the view at one count holds while the count stays.
    uint64_t Changes() const { return _changes; }

    // The element at `index`, for reading and writing. Throws AtsIndexOutOfRangeError
    // ("Unmanaged array index is out of range: " + the host executable's directory) when `index`
    // is below 0 or at least Length(); nothing is accessed then. Inline, with the error raised
    // out of line, so that an access in a frame costs a comparison and the access itself.
    int32_t& operator[](int32_t index) { return *Checked(index); }
    int32_t operator[](int32_t index) const { return *Checked(index); }

  protected:
    int32_t* Address() const { return _address; }
    void NoteChange() { ++_changes; }

  private:
    int32_t* Checked(int32_t index) const {
        if (__builtin_expect(index < 0 || index >= _length, 0)) ThrowOutOfRange();
        return _address + index;
    }
    [[noreturn]] static void ThrowOutOfRange();

    int32_t* _address = nullptr;
    int32_t _length = -1;
    uint64_t _changes = 0;
};
