/*
 * Checks that AtsIoArray writes through to the host's memory inside its bounds and throws outside
 * them, from the unset view through the default length to an explicit short one.
 */
#include "model/ats_io_array.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform_module.h"
#include "runtime/ats_errors.h"

namespace {

TEST(AtsIoArrayTest, BoundsAreCheckedBeforeAnyAccess) {
    // One element more than the view's default length of 256, so a write that slipped past the
    // check at index 256 would show up here as a changed value.
    std::vector<int32_t> host(257, 0);
    AtsIoArray view;
    EXPECT_EQ(view.Length(), -1);
    EXPECT_THROW(view[0], AtsIndexOutOfRangeError);  // before the first frame
    view.SetSource(host.data());
    EXPECT_EQ(view.Length(), 256);
    view[255] = 7;
    EXPECT_EQ(host[255], 7);
    EXPECT_THROW(view[-1] = 1, AtsIndexOutOfRangeError);
    try {
        view[256] = 1;
        FAIL();
    } catch (const AtsIndexOutOfRangeError& e) {
        EXPECT_EQ(std::string(e.what()), "Unmanaged array index is out of range: " +
                                             PlatformModule::HostExecutableDirectory());
    }
    EXPECT_EQ(host[256], 0);
    AtsIoArray shortView(host.data(), 2);
    EXPECT_THROW(shortView[2], AtsIndexOutOfRangeError);
}

}  // namespace
