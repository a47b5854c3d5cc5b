#include "model/ats_io_array.h"

#include "platform/platform_module.h"
#include "runtime/ats_errors.h"

// Out of line and cold: the message is built only when an access fails.
__attribute__((cold, noinline)) void AtsIoArray::ThrowOutOfRange() {
    throw AtsIndexOutOfRangeError("Unmanaged array index is out of range: " +
                                  PlatformModule::HostExecutableDirectory());
}
