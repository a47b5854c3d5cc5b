/*
 * Checks the named view over a plain array: access by name and by index, registration with and
 * without an index, and lookups in both directions. Most tests share a fixture with a 256-element
 * array and look at that array directly to see where a write went. Registration and access are
 * checked apart, since a name may be registered at an index that only fails once it is used.
 */
#include "model/ats_named_io_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/ats_errors.h"

namespace {

// Returning int32_t forces the element to convert, which is what performs the read and raises its
// bounds error.
int32_t ReadNamed(AtsNamedIoArray& view, const std::string& name) {
    return view[name];
}

class AtsNamedIoArrayTest : public ::testing::Test {
  protected:
    std::vector<int32_t> _host = std::vector<int32_t>(256, 0);
    AtsNamedIoArray _view{_host.data()};
};

TEST_F(AtsNamedIoArrayTest, NamedAccessGoesToTheRegisteredIndex) {
    _view.Add("Lamp", 5);
    _view["Lamp"] = 3;
    EXPECT_EQ(_host[5], 3);
    EXPECT_EQ(ReadNamed(_view, "Lamp"), 3);
    EXPECT_EQ(_view[5], 3);
    _view["lamp"] = 9;  // another name: not registered, ignored
    EXPECT_EQ(ReadNamed(_view, "lamp"), 0);
    EXPECT_EQ(_host[5], 3);
}

TEST_F(AtsNamedIoArrayTest, AWriteThroughAnUnregisteredNameWritesNothingAnywhere) {
    _view.Add("Lamp", 5);
    // Distinct values from 1000 to 1255, so that a stray 9 shows up wherever it lands.
    for (size_t i = 0; i < _host.size(); ++i) _host[i] = static_cast<int32_t>(1000 + i);
    const std::vector<int32_t> before = _host;
    _view["Bell"] = 9;
    AtsNamedIoArray::NamedSlot bell(_view, "Bell");
    bell = 9;
    EXPECT_EQ(_host, before);
}

TEST_F(AtsNamedIoArrayTest, NamedSlotAccessesWhatTheNameAccessesEvenAfterLaterRegistrations) {
    AtsNamedIoArray::NamedSlot lamp(_view, "Lamp");
    lamp = 7;  // not registered yet: ignored, reads 0
    EXPECT_EQ(static_cast<int32_t>(lamp), 0);
    EXPECT_EQ(_host, std::vector<int32_t>(256, 0));
    _view.Add("Lamp", 5);
    lamp = 3;
    EXPECT_EQ(_host[5], 3);
    _host[5] = 4;
    EXPECT_EQ(static_cast<int32_t>(lamp), 4);

    AtsNamedIoArray::NamedSlot late(_view, "Late");
    EXPECT_EQ(static_cast<int32_t>(late), 0);
    _view.Add("Other", 9);  // a registration of another name changes nothing for either
    // Index 5 belongs to Lamp, so the write through late must leave the 4 there alone. The refused
    // Add does not use up the name, which is why Late can still be added at 6.
    _view.Add("Late", 5);   // index taken: stays unregistered
    late = 1;
    EXPECT_EQ(_host[5], 4);
    _view.Add("Late", 6);
    late = 2;
    EXPECT_EQ(_host[6], 2);
    EXPECT_EQ(static_cast<int32_t>(lamp), 4);
}

// The two kinds of duplicate differ: a taken index leaves the new name out without an error, while
// a registered name given another index throws.
TEST_F(AtsNamedIoArrayTest, TakenIndexLeavesTheSecondNameUnregistered) {
    _view.Add("First", 4);
    _view.Add("Second", 4);
    EXPECT_FALSE(_view.IndexOf("Second").has_value());
    _host[4] = 8;
    EXPECT_EQ(ReadNamed(_view, "Second"), 0);
    _view["Second"] = 1;
    EXPECT_EQ(_host[4], 8);
    EXPECT_THROW(_view.Add("First", 6), AtsDuplicateKeyError);
    _view.Add("First", 4);  // same index: silently nothing
}

// Add accepts an index without checking it against the array; the bounds check comes with the
// access.
TEST_F(AtsNamedIoArrayTest, IndexBeyondTheArrayIsRegisteredAndFailsOnAccess) {
    _view.Add("Far", 300);
    _view.Add("Negative", -1);
    EXPECT_EQ(_view.IndexOf("Far"), 300);
    EXPECT_THROW(_view["Far"] = 1, AtsIndexOutOfRangeError);
    EXPECT_THROW(ReadNamed(_view, "Negative"), AtsIndexOutOfRangeError);
}

TEST_F(AtsNamedIoArrayTest, EveryIndexKnowsItsNameInsideAndOutsideTheHostsSlots) {
    // The host's slots 0 to 255 and every other index, each taken once: the second name at an
    // index stays unregistered wherever the index lies.
    const int32_t indices[] = {0, 255, 256, -1, 300, INT32_MIN, INT32_MAX};
    for (int32_t index : indices) {
        const std::string name = "At" + std::to_string(index);
        EXPECT_EQ(_view.NameAt(index), nullptr) << index;
        _view.Add(name, index);
        _view.Add("Again" + std::to_string(index), index);
        ASSERT_NE(_view.NameAt(index), nullptr) << index;
        EXPECT_EQ(*_view.NameAt(index), name);
        EXPECT_FALSE(_view.IndexOf("Again" + std::to_string(index)).has_value()) << index;
    }
    // Neighbours of registered indices, which must not have picked up a name.
    EXPECT_EQ(_view.NameAt(1), nullptr);
    EXPECT_EQ(_view.NameAt(254), nullptr);
    EXPECT_EQ(_view.NameAt(257), nullptr);
    EXPECT_EQ(_view.NameAt(-2), nullptr);
    // Sorted on both sides, so no order is required of RegisteredIndices. Equality also shows that
    // the refused "Again" names added nothing.
    std::vector<int32_t> registered = _view.RegisteredIndices();
    std::sort(registered.begin(), registered.end());
    std::vector<int32_t> expected(std::begin(indices), std::end(indices));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(registered, expected);
}

// With 1 and 3 taken, A gets 0, C gets the gap at 2, and E gets 4, the first index after the
// filled run.
TEST_F(AtsNamedIoArrayTest, AddWithoutIndexTakesTheLowestFreeOne) {
    _view.Add("B", 1);
    _view.Add("D", 3);
    _view.Add("A");  // the search starts at 0
    _view.Add("C");  // and takes the first gap
    _view.Add("E");
    EXPECT_EQ(_view.IndexOf("A"), 0);
    EXPECT_EQ(_view.IndexOf("C"), 2);
    EXPECT_EQ(_view.IndexOf("E"), 4);
    EXPECT_THROW(_view.Add("C"), AtsDuplicateKeyError);
    // In an array of one element the second name finds no free index and stays unregistered,
    // without an error.
    AtsNamedIoArray full(_host.data(), 1);
    full.Add("Only");
    full.Add("NoRoom");
    EXPECT_EQ(full.IndexOf("Only"), 0);
    EXPECT_FALSE(full.IndexOf("NoRoom").has_value());
}

// A view with no array yet has no free index to offer, so only an explicit one is accepted, and
// reading through it still fails.
TEST(AtsNamedIoArrayBeforeFirstFrameTest, AddWithoutIndexFails) {
    AtsNamedIoArray view;
    EXPECT_THROW(view.Add("A"), AtsInvalidArgumentError);
    view.Add("A", 0);  // with an index it is accepted
    EXPECT_THROW(ReadNamed(view, "A"), AtsIndexOutOfRangeError);
}

}  // namespace
