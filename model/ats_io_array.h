// AtsIoArray: a bounds-checked view of one of the host's int32 arrays (panel or sound).
// PLACEHOLDER until the panel and sound arrays are built: SetSource and the integer indexer only.
#pragma once

#include <cstdint>

class AtsIoArray {
  public:
    AtsIoArray() = default;
    AtsIoArray(int32_t* source, int32_t length = 256) { SetSource(source, length); }
    virtual ~AtsIoArray() = default;
    AtsIoArray(const AtsIoArray&) = delete;
    AtsIoArray& operator=(const AtsIoArray&) = delete;

    void SetSource(int32_t* source, int32_t length = 256) {
        _address = source;
        _length = length;
    }
    int32_t Length() const { return _length; }
    int32_t& operator[](int32_t index) { return _address[index]; }

  protected:
    int32_t* Address() const { return _address; }

  private:
    int32_t* _address = nullptr;
    int32_t _length = -1;
};
