// The reader against what the encoder writes (a seeded random drive, every slot and value
// range), against a trace cut at every byte, and against a table of damaged and hostile traces,
// each refused with the byte offset and what was expected.
#include "trace/trace_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "trace/trace_encoder.h"
#include "trace/trace_error.h"
#include "trace/trace_record.h"
#include "trace/trace_test_traces.h"

namespace {

// Takes the length from Size, so zero bytes inside a record are kept.
std::string AsString(TraceEncoder::Bytes bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data), bytes.Size);
}

// A record of `kind` with `payload`, as the encoder frames it.
std::string RawRecord(uint8_t kind, const std::string& payload) {
    // The length goes out seven bits at a time, lowest first, with 0x80 set while more follow: 300
    // becomes 0xac 0x02. The loop tests at its end so that a length of 0 still writes its one
    // byte.
    std::string record(1, static_cast<char>(kind));
    size_t length = payload.size();
    do {
        uint8_t byte = length & 0x7f;
        length >>= 7;
        record += static_cast<char>(byte | (length ? 0x80 : 0));
    } while (length);
    return record + payload;
}

// The header record in a block of its own. Damages also uses the size of this block to work out
// where the next one starts.
std::string HeaderBlock() {
    return TraceEncoder::Block(TraceEncoder::HeaderRecord(TraceTestTraces::Header()));
}

// What one frame must read back as: the arrays before and after the plug-in's changes, kept whole
// so that they don't depend on how changes are encoded.
struct Expected {
    AtsVehicleState State;
    TraceArray EntryPanel, EntrySound, ExitPanel, ExitSound;
    AtsHandles Result;
};

// Compares bits because a NaN is unequal to itself, and the random drive puts one into the state.
bool SameBits(const AtsVehicleState& a, const AtsVehicleState& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Reads every record of `bytes`; the step the reader ended with.
TraceReader::Step ReadAll(const std::string& bytes, std::vector<TraceRecord>& records) {
    // The source is declared before the reader because the reader borrows it. Both are gone when
    // this returns, so a caller must not follow the Frame pointer of a collected record. A
    // TraceError passes through to the caller.
    TraceMemorySource source(bytes);
    TraceReader reader(source);
    for (;;) {
        TraceRecord record;
        TraceReader::Step step = reader.Next(record);
        if (step != TraceReader::Step::Record) return step;
        records.push_back(record);
    }
}

// Plays host and plug-in on two plain arrays, encodes each frame and keeps a copy of what it
// should be, then reads the whole trace back and compares. The fixed seed makes each run take the
// same drive.
TEST(TraceReaderTest, RandomDriveReadsBackExactly) {
    std::mt19937 random(25);
    TraceEncoder encoder;
    encoder.Reset();
    std::string records;
    std::vector<Expected> expected;
    TraceArray panel{}, sound{};
    // A value other than 0, so a reader that left the first frame's sounds at zero would fail.
    for (int32_t& v : sound) v = -10000;
    AtsVehicleState state{};
    const int32_t extremes[] = {0, -1, 1, INT32_MIN, INT32_MAX, -10000, 255};
    // State and arrays live across the frames, so what a frame doesn't touch must come back from
    // earlier ones. Each frame runs in the same order: the host's changes, ElapseEntry, the
    // plug-in's changes, ElapseExit.
    for (int frame = 0; frame < 400; ++frame) {
        // Some fields change, some keep their bits, one becomes NaN now and then.
        if (random() % 2) state.Location += (random() % 1000) / 7.0;
        if (random() % 3) state.Speed = static_cast<float>(random() % 1200) / 10.0f;
        // Added as unsigned so that the step past INT32_MAX wraps as the host's clock would.
        state.Time = static_cast<int32_t>(static_cast<uint32_t>(state.Time) +
                                          static_cast<uint32_t>(random() % 40) - 5u);
        if (frame == 100) state.Time = INT32_MAX;  // wraps on the next step
        if (random() % 5 == 0) state.BcPressure = static_cast<float>(random() % 500);
        // With all bits set the float is a NaN. Nothing later in the drive overwrites Current, so
        // frames 50 to 399 all carry it.
        if (frame == 50) std::memset(&state.Current, 0xff, 4);
        // The host sets some slots (every slot at frame 10), the plug-in others.
        const int hostChanges = frame == 10 ? 256 : static_cast<int>(random() % 4);
        for (int i = 0; i < hostChanges; ++i) {
            int slot = frame == 10 ? i : static_cast<int>(random() % 256);
            panel[slot] = extremes[random() % 7];
            // 7 has no factor in common with 256, so at frame 10 the slots 0 to 255 reach every
            // sound slot once. Slot 40, for example, goes to 280 % 256 = 24.
            sound[(slot * 7) % 256] = static_cast<int32_t>(random());
        }
        // Copies the arrays now, before the plug-in's changes below alter them; the exit arrays
        // and the result are filled in afterwards.
        Expected e{state, panel, sound, {}, {}, {}};
        encoder.ElapseEntry(state, panel.data(), sound.data());
        const int pluginChanges = frame == 20 ? 256 : static_cast<int>(random() % 3);
        for (int i = 0; i < pluginChanges; ++i) {
            panel[frame == 20 ? i : random() % 256] = extremes[random() % 7];
            sound[random() % 256] = frame % 3 == 0 ? 0 : 1;
        }
        e.ExitPanel = panel;
        e.ExitSound = sound;
        // The third handle stays 1 in all frames, so the reader has to keep it when a frame leaves
        // it out. The fourth jumps to INT32_MIN at frame 30 and back to 0 at frame 31.
        e.Result = AtsHandles{static_cast<int32_t>(random() % 10),
                              static_cast<int32_t>(random() % 2), 1, frame == 30 ? INT32_MIN : 0};
        records += AsString(encoder.ElapseExit(e.Result, panel.data(), sound.data()));
        expected.push_back(e);
    }
    // Two blocks: the header alone, then Load with all the frames. Load is encoded last but placed
    // ahead of the frames.
    std::string trace = TraceEncoder::FileHeader() + HeaderBlock() +
                        TraceEncoder::Block(AsString(encoder.Call(TraceKind::Load)) + records);

    TraceMemorySource source(trace);
    TraceReader reader(source);
    TraceRecord record;
    ASSERT_EQ(reader.Next(record), TraceReader::Step::Record);
    EXPECT_EQ(record.Kind, TraceKind::Header);
    EXPECT_EQ(record.Header.PluginName, "Miravel.dll");
    EXPECT_EQ(record.Header.PluginSha256, TraceSha256::Of("Miravel"));
    ASSERT_EQ(reader.Next(record), TraceReader::Step::Record);
    EXPECT_EQ(record.Kind, TraceKind::Load);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(reader.Next(record), TraceReader::Step::Record);
        ASSERT_EQ(record.Kind, i == 0 ? TraceKind::FirstElapse : TraceKind::Elapse);
        // Points at the reader's running frame, so it has to be compared before the next call of
        // Next.
        const TraceFrame& f = *record.Frame;
        const Expected& e = expected[i];
        EXPECT_TRUE(SameBits(f.State, e.State)) << "frame " << i;
        EXPECT_EQ(f.EntryPanel, e.EntryPanel) << "frame " << i;
        EXPECT_EQ(f.EntrySound, e.EntrySound) << "frame " << i;
        EXPECT_EQ(f.ExitPanel, e.ExitPanel) << "frame " << i;
        EXPECT_EQ(f.ExitSound, e.ExitSound) << "frame " << i;
        EXPECT_EQ(std::memcmp(&f.Result, &e.Result, sizeof(AtsHandles)), 0) << "frame " << i;
    }
    EXPECT_EQ(reader.Next(record), TraceReader::Step::End);
    // Asking again after the end must give the same answer.
    EXPECT_EQ(reader.Next(record), TraceReader::Step::End);
}

TEST(TraceReaderTest, CallsCarryTheirArguments) {
    std::vector<TraceRecord> records;
    ASSERT_EQ(ReadAll(TraceTestTraces::Recording(10), records), TraceReader::Step::End);
    std::vector<TraceKind> kinds;
    for (const TraceRecord& r : records) kinds.push_back(r.Kind);
    // Guards the fixed indexes below, which would otherwise read past the end of a shorter list.
    ASSERT_GE(records.size(), 9u);
    EXPECT_EQ(records[1].Kind, TraceKind::SettingsFile);
    EXPECT_EQ(records[1].Settings.Name, "PluginParameters.txt");
    EXPECT_EQ(records[3].Kind, TraceKind::SetVehicleSpec);
    EXPECT_EQ(records[3].Vehicle.Cars, 6);
    EXPECT_EQ(records[4].Kind, TraceKind::SetReverser);
    EXPECT_EQ(records[4].Value, 1);
    EXPECT_EQ(records.back().Kind, TraceKind::Dispose);
    bool beacon = false;
    for (const TraceRecord& r : records) {
        if (r.Kind == TraceKind::SetBeaconData) {
            beacon = true;
            EXPECT_EQ(r.Beacon.Distance, 600.0f);
        }
    }
    // Without this the loop above would also pass on a recording that has no beacon.
    EXPECT_TRUE(beacon);
}

// A trace cut at any byte after its file header reads up to its last whole block, never fails,
// and says where it ends unless the cut falls exactly between blocks.
TEST(TraceReaderTest, CutAtEveryByteReadsUpToTheLastWholeBlock) {
    const std::string whole = TraceTestTraces::Recording(12, true);
    std::vector<TraceRecord> all;
    ASSERT_EQ(ReadAll(whole, all), TraceReader::Step::End);
    size_t previous = 0;
    // Starts with the bare file header, which is a trace with no blocks and ends without a reason.
    // The last cut is the whole trace.
    for (size_t cut = TraceFormat::FileHeaderSize; cut <= whole.size(); ++cut) {
        std::vector<TraceRecord> records;
        TraceReader::Step step = TraceReader::Step::End;
        ASSERT_NO_THROW(step = ReadAll(whole.substr(0, cut), records)) << "cut at " << cut;
        // One more byte can complete a block but can't take a record away, so the count never
        // falls.
        EXPECT_GE(records.size(), previous) << "cut at " << cut;
        previous = records.size();
        if (step == TraceReader::Step::End) {
            // Only between blocks: the records read are whole, in order.
            for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].Kind, all[i].Kind);
        }
    }
    // The last pass had the whole trace, so it must have found all the records.
    EXPECT_EQ(previous, all.size());

    std::vector<TraceRecord> records;
    // A block has a header of 8 bytes and at least one byte of payload, so taking off 3 bytes is
    // sure to end inside the last block.
    const std::string cut = whole.substr(0, whole.size() - 3);
    TraceMemorySource source(cut);
    TraceReader reader(source);
    TraceRecord record;
    while (reader.Next(record) == TraceReader::Step::Record) {
    }
    EXPECT_NE(reader.CutShortReason().find("the trace ends at byte " + std::to_string(cut.size())),
              std::string::npos)
        << reader.CutShortReason();
}

// One bad trace and the error it must cause. Expected is a part of the message, and an Offset of 0
// means that the offset isn't compared.
struct Damage {
    const char* Name;
    std::string Bytes;
    uint64_t Offset;
    const char* Expected;
};

// Byte 8 is the lowest byte of the version, which follows the 8 bytes of magic. Only that byte is
// replaced, so this works for versions up to 255.
std::string FileHeader(uint32_t version) {
    std::string h = TraceEncoder::FileHeader();
    h[8] = static_cast<char>(version);
    return h;
}

// A good file header, header record and block around the given records, so that the reader gets as
// far as the fault inside them.
std::string WithHeader(const std::string& records) {
    return TraceEncoder::FileHeader() + HeaderBlock() + TraceEncoder::Block(records);
}

// Offsets are built from the layout: firstRecord is the kind byte of the first record after the
// header block, + 1 is its length, and + 2 is its payload when the length takes one byte.
std::vector<Damage> Damages() {
    const size_t afterHeader = TraceFormat::FileHeaderSize + HeaderBlock().size();
    const uint64_t firstRecord = afterHeader + TraceFormat::BlockHeaderSize;
    std::string flipped = TraceTestTraces::Recording(5);
    // One bit flipped near the end, which a CRC-32 is certain to notice.
    flipped[flipped.size() - 10] ^= 0x40;
    // The length of 8 is given because the literal consists of zero bytes, at which a plain C
    // string would end.
    std::string badLength = TraceEncoder::FileHeader() + std::string("\0\0\0\0\0\0\0\0", 8);
    // The lowest byte comes first, so this is 0x00200001 = 2097153, one more than the bound.
    std::string hugeLength =
        TraceEncoder::FileHeader() + std::string("\x01\x00\x20\x00\0\0\0\0", 8);
    TraceEncoder e;
    e.Reset();
    std::string vehicle = AsString(e.Vehicle(AtsVehicleSpec{8, 5, 2, 7, 6}));
    // A frame whose host panel list names slot 256 (mask 0, count 1, gap 256), after a sound
    // first frame.
    std::array<int32_t, 256> arrays{};
    // Load and a whole first frame, so that the later frame after them passes the order check and
    // fails on its slot.
    std::string prefix = AsString(e.Call(TraceKind::Load));
    e.ElapseEntry(AtsVehicleState{}, arrays.data(), arrays.data());
    prefix += AsString(e.ElapseExit(AtsHandles{}, arrays.data(), arrays.data()));
    // 0x80 0x02 is the varint for 256. The gap is at byte 4 of the record, after kind, length,
    // mask and count. The last byte stands for the slot's value, which the reader doesn't reach.
    std::string slot256 = RawRecord(20, std::string("\x00\x01\x80\x02\x02", 5));
    return {
        {"not a trace", "PK\x03\x04 some zip file", 0, "expected a trace, which starts with"},
        {"newer version", FileHeader(2), 8, "found version 2: the trace is newer"},
        {"zero block length", badLength, 16,
         "expected a block length of 1 to 2097152 bytes, found 0"},
        {"block over the bound", hugeLength, 16, "found 2097153"},
        {"damaged block", flipped, 0, "the block is damaged"},
        {"unknown record kind", WithHeader(RawRecord(99, "")), firstRecord,
         "expected a record kind (1 to 21), found 99"},
        {"record longer than its block", WithHeader(std::string("\x04\x05", 2)), firstRecord + 1,
         "expected a record length of at most 0 bytes (the rest of its block), found 5"},
        {"trailing bytes in a call", WithHeader(RawRecord(4, "xy")), firstRecord + 2,
         "expected the end of the call, found 2 more bytes"},
        {"a call before the header", TraceEncoder::FileHeader() + TraceEncoder::Block(vehicle), 24,
         "expected the header record first, found a call record"},
        {"a frame before the first frame", WithHeader(RawRecord(20, std::string(6, '\0'))),
         firstRecord, "expected the first frame (with the arrays whole)"},
        {"a slot past 255", WithHeader(prefix + slot256), firstRecord + prefix.size() + 4,
         "expected a slot of 0 to 255 in the host's panel changes, found slot 256"},
        {"unsafe settings name",
         WithHeader(TraceEncoder::SettingsRecord(TraceSettingsFile{"../../etc/passwd", "x"})),
         firstRecord + 2, "found an unsafe one"},
        {"varint over 64 bits", WithHeader(RawRecord(9, std::string(11, '\xff'))), firstRecord + 2,
         "found a number over 64 bits"},
        {"settings after the first call",
         WithHeader(AsString(e.Call(TraceKind::Load)) +
                    TraceEncoder::SettingsRecord(TraceSettingsFile{"a.txt", "x"})),
         firstRecord + 2, "expected settings files right after the header"},
    };
}

TEST(TraceReaderTest, DamagedAndHostileTracesAreRefusedWithOffsetAndExpectation) {
    for (const Damage& d : Damages()) {
        try {
            std::vector<TraceRecord> records;
            ReadAll(d.Bytes, records);
            // Reached only when nothing was thrown. An exception of another type isn't caught here
            // and fails the test too.
            ADD_FAILURE() << d.Name << ": read without an error";
        } catch (const TraceError& error) {
            EXPECT_NE(std::string(error.what()).find(d.Expected), std::string::npos)
                << d.Name << ": " << error.what();
            if (d.Offset != 0) {
                EXPECT_EQ(error.Offset(), d.Offset) << d.Name << ": " << error.what();
            }
        }
    }
}

// The accepted names include one of exactly 8 parts and the refused ones one of 9, which pins the
// limit from both sides.
TEST(TraceReaderTest, SafeNames) {
    for (const char* name : {"PluginParameters.txt", "ats/pattern.csv", "a/b/c/d/e/f/g/h"}) {
        EXPECT_TRUE(TraceReader::IsSafeName(name)) << name;
    }
    for (const char* name : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a\\b", "C:x", "a/",
                             "a/b/c/d/e/f/g/h/i", "bell\x07.txt", "./a"}) {
        EXPECT_FALSE(TraceReader::IsSafeName(name)) << name;
    }
}

// Traces store the exports mask: bit i must keep naming the same call whatever table holds the
// names.
TEST(TraceReaderTest, ExportsMaskBitsKeepTheirCalls) {
    const std::pair<int, const char*> bits[] = {
        {0, "Load"},        {1, "Dispose"},    {2, "GetPluginVersion"}, {3, "SetVehicleSpec"},
        {4, "Initialize"},  {5, "Elapse"},     {6, "SetPower"},         {7, "SetBrake"},
        {8, "SetReverser"}, {9, "KeyDown"},    {10, "KeyUp"},           {11, "HornBlow"},
        {12, "DoorOpen"},   {13, "DoorClose"}, {14, "SetSignal"},       {15, "SetBeaconData"}};
    // The loop below uses the bit as an index into TraceCallNames, so the sizes must agree first.
    ASSERT_EQ(std::size(TraceCallNames), std::size(bits));
    for (const auto& [bit, name] : bits) {
        EXPECT_STREQ(TraceCallNames[bit], name) << "bit " << bit;
    }
    // Sixteen calls, bits 0 to 15, all set.
    EXPECT_EQ(TraceAllExports, 0xFFFFu);
}

}  // namespace
