#include "model/ats_io_array.h"

#include "platform/platform_module.h"
#include "runtime/ats_errors.h"

int32_t* AtsIoArray::Checked(int32_t index) const {
    if (index < 0 || index >= _length) {
        throw AtsIndexOutOfRangeError("Unmanaged array index is out of range: " +
                                      PlatformModule::HostExecutableDirectory());
    }
    return _address + index;
}

int32_t& AtsIoArray::operator[](int32_t index) {
    return *Checked(index);
}

int32_t AtsIoArray::operator[](int32_t index) const {
    return *Checked(index);
}
