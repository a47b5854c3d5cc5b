#include "model/ats_named_io_array_slot_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/ats_errors.h"

namespace {

class SlotGroupTest : public ::testing::Test {
  protected:
    std::vector<int32_t> _host = std::vector<int32_t>(256, 0);
    AtsNamedIoArray _view{_host.data()};
    AtsNamedIoArray::SlotGroup _group{_view, {"Lamp", "Line", "Late"}};
};

TEST_F(SlotGroupTest, ReachesWhatEachNameReachesFromTheNextFrameOn) {
    _view.Add("Lamp", 5);
    _view.Add("Line", 255);  // the last element of the array
    _host[255] = 9;
    _group.Write(0, 3);  // before the first frame: nothing
    EXPECT_EQ(_group.Read(1), 0);
    EXPECT_EQ(_host[5], 0);

    _group.BeginFrame();
    _group.Write(0, 3);
    EXPECT_EQ(_host[5], 3);
    EXPECT_EQ(_group.Read(1), 9);

    // Not registered: reads 0 and writes nothing anywhere, as a named element of it does.
    const std::vector<int32_t> before = _host;
    _group.Write(2, 7);
    EXPECT_EQ(_group.Read(2), 0);
    EXPECT_EQ(_host, before);

    // A name registered later is found at the next frame; the others stay where they were.
    _view.Add("Late", 6);
    _group.BeginFrame();
    _group.Write(2, 7);
    EXPECT_EQ(_host[6], 7);
    EXPECT_EQ(_group.Read(0), 3);
}

TEST_F(SlotGroupTest, FollowsTheArrayTheViewIsPointedAt) {
    _view.Add("Lamp", 5);
    _group.BeginFrame();
    std::vector<int32_t> next(256, 0);
    _view.SetSource(next.data());
    _group.BeginFrame();
    _group.Write(0, 4);
    EXPECT_EQ(next[5], 4);
    EXPECT_EQ(_host[5], 0);
    // The same array again counts as no change, and the pointers stay.
    _view.SetSource(next.data());
    _group.BeginFrame();
    _group.Write(0, 8);
    EXPECT_EQ(next[5], 8);
}

TEST_F(SlotGroupTest, ANameOutsideTheArrayFailsTheFrameBeforeAnythingIsAccessed) {
    _view.Add("Lamp", 5);
    _view.Add("Line", 256);  // one past the last element
    EXPECT_THROW(_group.BeginFrame(), AtsIndexOutOfRangeError);
    EXPECT_THROW(_group.BeginFrame(), AtsIndexOutOfRangeError);  // and in every frame after
    AtsNamedIoArray shorter(_host.data(), 6);
    AtsNamedIoArray::SlotGroup edge(shorter, {"Lamp"});
    shorter.Add("Lamp", 5);  // the last element of six
    edge.BeginFrame();
    edge.Write(0, 1);
    EXPECT_EQ(_host[5], 1);
    shorter.SetSource(_host.data(), 5);  // now one past the end
    EXPECT_THROW(edge.BeginFrame(), AtsIndexOutOfRangeError);
}

TEST(SlotGroupSizeTest, HoldsAtMostEightNames) {
    AtsNamedIoArray view;
    AtsNamedIoArray::SlotGroup eight(view, {"a", "b", "c", "d", "e", "f", "g", "h"});
    EXPECT_THROW(AtsNamedIoArray::SlotGroup(view, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}),
                 AtsInvalidArgumentError);
}

}  // namespace
