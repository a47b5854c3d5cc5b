/*
 * Checks the importer from path arithmetic up to whole synthesisers, using real files in a
 * temporary folder. The fixture points the library's directory at that folder and starts the audio
 * device before each test, then undoes both afterwards. Tests write a description, tables and
 * waves through the helpers, call LoadAsset, and look at curve values, track order and paths, or
 * at the exact error text. The path test needs neither files nor a device and so runs outside the
 * fixture.
 */
#include "motornoise/ats_motor_noise_importer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "motornoise/ats_test_allocation_tracker.h"
#include "motornoise/ats_test_wave.h"
#include "params/ats_test_folder.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

// The table names carry no directory, so the tables must lie in the same directory as the
// description.
const std::string kDescription =
    "[Power]\nFrequency = power_pitch.csv\nVolume = power_volume.csv\n"
    "[Brake]\nFrequency = brake_pitch.csv\nVolume = brake_volume.csv\n";

// The library lies in a temporary folder, so relative paths resolve there; the audio device is
// started for the sound lists.
class AtsMotorNoiseImporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll"));
        // Without a device, SetMotorTracks would fail in every test that loads a sound.
        AtsMotorNoise::Startup();
    }
    void TearDown() override {
        // Runs even when a fatal assertion left the test early, so no buffer or device is carried
        // into the next test. The synthesisers are already gone by then; the release list still
        // holds their tracks.
        AtsMotorNoise::Cleanup();
        AtsModule::OverridePathForTesting(std::nullopt);
    }

    // A description file and its four tables in `directory` of the folder; each table's curve 0
    // is constant: power pitch 1, power volume 2, brake pitch 3, brake volume 4.
    std::string WriteMotorNoise(const std::string& directory) {
        // An empty directory must give an empty prefix, since "/" alone would make the names
        // rooted.
        const std::string prefix = directory.empty() ? "" : directory + "/";
        // The four values differ, so ExpectTables notices two tables being swapped.
        _folder.Write(prefix + "power_pitch.csv", "0,1\n");
        _folder.Write(prefix + "power_volume.csv", "0,2\n");
        _folder.Write(prefix + "brake_pitch.csv", "0,3\n");
        _folder.Write(prefix + "brake_volume.csv", "0,4\n");
        return _folder.Write(prefix + "motor.txt", kDescription);
    }

    std::string WriteWave(const std::string& name) {
        return _folder.Write(
            name, AtsTestWave::AsString(AtsTestWave::Mono16(22050, AtsTestWave::Ramp(32))));
    }

    // Returns the message of an `Error` thrown by `load`. An exception of another type passes
    // through and fails the test; when nothing is thrown, a failure is recorded and the empty
    // result does not match the expected text either.
    template <class Error>
    std::string MessageOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const Error& error) {
            return error.what();
        }
        ADD_FAILURE() << "no error of the expected kind";
        return std::string();
    }

    // The folder's path as the importer forms it: the library's directory and a `\`.
    std::string Resolved(const std::string& relative) { return _folder.Path() + "\\" + relative; }

    // gtest builds a new fixture for each test, so every test starts with an empty folder of its
    // own.
    AtsTestFolder _folder;
};

void ExpectTables(const AtsMotorNoise& noise) {
    // The first index picks the curve, the second is the position at which it is evaluated.
    EXPECT_EQ(noise.PositiveDirectionParameters().Pitch()[0][0.0f], 1.0f);
    EXPECT_EQ(noise.PositiveDirectionParameters().Volume()[0][0.0f], 2.0f);
    EXPECT_EQ(noise.NegativeDirectionParameters().Pitch()[0][0.0f], 3.0f);
    EXPECT_EQ(noise.NegativeDirectionParameters().Volume()[0][0.0f], 4.0f);
}

TEST(AtsMotorNoiseImporterPathTest, DirectoryPartsAndJoins) {
    const struct {
        const char* path;
        const char* directory;
    } parts[] = {
        {"C:\\motor\\motor.txt", "C:\\motor"},
        {"motor\\sub/motor.txt", "motor\\sub"},
        {"motor.txt", ""},
        {"C:\\motor.txt", "C:\\"},
        {"\\motor.txt", "\\"},
        {"/motor.txt", "/"},
        {"C:motor.txt", "C:"},
        {"/home/a/motor.txt", "/home/a"},
    };
    for (const auto& c : parts) {
        EXPECT_EQ(AtsMotorNoiseImporter::DirectoryPart(c.path), c.directory) << c.path;
    }
    const struct {
        const char* directory;
        const char* value;
        const char* joined;
    } joins[] = {
        {"C:\\motor", "t.csv", "C:\\motor\\t.csv"},
        {"C:\\motor", "sub\\t.csv", "C:\\motor\\sub\\t.csv"},
        {"C:\\", "t.csv", "C:\\t.csv"},
        {"motor/", "t.csv", "motor/t.csv"},
        {"C:", "t.csv", "C:t.csv"},
        {"", "t.csv", "t.csv"},
        {"C:\\motor", "D:\\t.csv", "D:\\t.csv"},
        {"C:\\motor", "\\t.csv", "\\t.csv"},
        {"C:\\motor", "/t.csv", "/t.csv"},
    };
    for (const auto& c : joins) {
        EXPECT_EQ(AtsMotorNoiseImporter::Join(c.directory, c.value), c.joined)
            << c.directory << " + " << c.value;
    }
}

TEST_F(AtsMotorNoiseImporterTest, ARootedDescriptionFindsItsTablesBesideItself) {
    std::string description = WriteMotorNoise("vehicle/motor");
    std::unique_ptr<AtsMotorNoise> noise = AtsMotorNoiseImporter::LoadAsset(description);
    ExpectTables(*noise);
    // Without a sound list path the synthesiser has its curves but no tracks.
    EXPECT_TRUE(noise->MotorTracks().empty());
}

TEST_F(AtsMotorNoiseImporterTest, RelativePathsCountFromTheLibraryNotTheWorkingDirectory) {
    WriteMotorNoise("motor");
    WriteWave("motor/wav/run.wav");
    _folder.Write("motor/sounds.txt", "[Sounds]\n0 = wav\\run.wav\n");
    // A working directory that holds description files of its own, which must not be used.
    AtsTestFolder elsewhere;
    // Either decoy would show if it were used: this description has no keys, so loading it would
    // throw, and the sound list below has an empty section, so no track would be made.
    elsewhere.Write("motor/motor.txt", "[Power]\n");
    elsewhere.Write("motor/sounds.txt", "[Sounds]\n");
    std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it has to be put back before the test
    // can end.
    std::filesystem::current_path(std::filesystem::u8path(elsewhere.Path()));
    std::unique_ptr<AtsMotorNoise> noise;
    // Catches a failed load so that the restoring line below still runs. `noise` then stays null,
    // which the assertion after it stops on.
    EXPECT_NO_THROW(
        noise = AtsMotorNoiseImporter::LoadAsset("motor\\motor.txt", "motor/sounds.txt", "sounds"));
    std::filesystem::current_path(previous);
    ASSERT_NE(noise, nullptr);
    ExpectTables(*noise);
    ASSERT_EQ(noise->MotorTracks().size(), 1u);
    // The list was asked for with `/`, yet the stored path has `\` throughout: it is the resolved
    // path, not the text given by the caller.
    EXPECT_EQ(noise->MotorTracks()[0]->FilePath(), Resolved("motor\\wav\\run.wav"));
}

TEST_F(AtsMotorNoiseImporterTest, TablePathsMayLeadElsewhere) {
    // A rooted value in the description stands alone and is not joined to `motor`.
    std::string absolute = _folder.Write("shared/pitch.csv", "0,7\n");
    _folder.Write("motor/curves/volume.csv", "0,8\n");
    _folder.Write("motor/curves/brake.csv", "0,9\n");
    // Sections and keys are written in mixed case to show that lookups ignore case. Both brake
    // entries name the same file, which is allowed.
    _folder.Write("motor/motor.txt", "[power]\nfrequency=" + absolute +
                                         "\nvolume=curves\\volume.csv\n[BRAKE]\nFREQUENCY="
                                         "curves/brake.csv\nVoLuMe=curves/brake.csv\n");
    std::unique_ptr<AtsMotorNoise> noise = AtsMotorNoiseImporter::LoadAsset("motor/motor.txt");
    EXPECT_EQ(noise->PositiveDirectionParameters().Pitch()[0][0.0f], 7.0f);
    EXPECT_EQ(noise->PositiveDirectionParameters().Volume()[0][0.0f], 8.0f);
    EXPECT_EQ(noise->NegativeDirectionParameters().Volume()[0][0.0f], 9.0f);
}

TEST_F(AtsMotorNoiseImporterTest, SoundListsInFileOrder) {
    std::string description = WriteMotorNoise("");
    WriteWave("a.wav");
    WriteWave("b.wav");
    // 0 and 00 are two keys of one index; a negative index is accepted.
    _folder.Write("sounds.txt",
                  "[Other]\n9 = missing.wav\n[Motor]\n00 = b.wav\n0 = a.wav\n-3 = a.wav\n");
    std::unique_ptr<AtsMotorNoise> noise =
        AtsMotorNoiseImporter::LoadAsset(description, "sounds.txt", "MOTOR");
    const auto& tracks = noise->MotorTracks();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0]->Index(), 0);
    EXPECT_EQ(tracks[0]->FilePath(), Resolved("b.wav"));
    EXPECT_EQ(tracks[1]->Index(), 0);
    EXPECT_EQ(tracks[1]->FilePath(), Resolved("a.wav"));
    EXPECT_EQ(tracks[2]->Index(), -3);
    // Loading alone must have created each buffer, as no Update has run. The two entries for a.wav
    // get separate tracks.
    for (const auto& track : tracks) {
        EXPECT_NE(track->Audio().SecondaryBufferForTesting(), nullptr);
    }
}

TEST_F(AtsMotorNoiseImporterTest, AMissingOrEmptySoundListLoadsNoSounds) {
    std::string description = WriteMotorNoise("");
    // An empty path means that no sounds are wanted; the next check names a list that is not
    // there. Both end without tracks and without an error.
    EXPECT_TRUE(AtsMotorNoiseImporter::LoadAsset(description, "", "motor")->MotorTracks().empty());
    EXPECT_TRUE(AtsMotorNoiseImporter::LoadAsset(description, "absent.txt", "motor")
                    ->MotorTracks()
                    .empty());
}

TEST_F(AtsMotorNoiseImporterTest, FailuresNameWhatIsMissing) {
    WriteMotorNoise("");
    WriteWave("a.wav");
    // The power tables named here exist and are read first, so the missing brake section is the
    // first thing that can fail.
    _folder.Write("no_brake.txt", "[Power]\nFrequency=power_pitch.csv\nVolume=power_volume.csv\n");
    // The lookup of the power volume fails before the empty brake section is reached.
    _folder.Write("no_volume.txt", "[Power]\nFrequency=power_pitch.csv\n[Brake]\n");
    _folder.Write("missing_table.txt",
                  "[Power]\nFrequency=power_pitch.csv\nVolume=power_volume.csv\n"
                  "[Brake]\nFrequency=absent.csv\nVolume=brake_volume.csv\n");
    // Index 0 loads and index 3 does not, so the message must carry the index of the failing entry
    // and not its place in the list. In the last section the wave exists, which leaves the key "x"
    // as the only cause of failure.
    _folder.Write("sounds.txt", "[Motor]\n0 = a.wav\n3 = absent.wav\n[Bad]\nx = a.wav\n");
    using Load = std::function<void()>;
    EXPECT_EQ(MessageOf<AtsFileNotFoundError>(
                  Load([] { AtsMotorNoiseImporter::LoadAsset("absent.txt"); })),
              "AtsMotorNoiseImporter: The file does not exist: " + Resolved("absent.txt"));
    EXPECT_EQ(MessageOf<AtsFileNotFoundError>(
                  Load([] { AtsMotorNoiseImporter::LoadAsset("missing_table.txt"); })),
              "AtsMotorNoiseImporter: The file does not exist: " + Resolved("absent.csv"));
    // Messages about keys give the bare file name and the lower-case section name, whereas those
    // about missing files give the full resolved path.
    EXPECT_EQ(MessageOf<AtsKeyNotFoundError>(
                  Load([] { AtsMotorNoiseImporter::LoadAsset("no_brake.txt"); })),
              "no_brake.txt: The section '[brake]' does not exist.");
    EXPECT_EQ(MessageOf<AtsKeyNotFoundError>(
                  Load([] { AtsMotorNoiseImporter::LoadAsset("no_volume.txt"); })),
              "no_volume.txt: The key 'volume' does not exist in section '[power]'.");
    // "motor.txt" is the good description written at the start, so from here on only the sound
    // list can fail.
    EXPECT_EQ(MessageOf<AtsFileNotFoundError>(Load(
                  [] { AtsMotorNoiseImporter::LoadAsset("motor.txt", "sounds.txt", "motor"); })),
              "AtsMotorNoiseImporter: The file does not exist: 3, " + Resolved("absent.wav"));
    EXPECT_EQ(MessageOf<AtsKeyNotFoundError>(Load(
                  [] { AtsMotorNoiseImporter::LoadAsset("motor.txt", "sounds.txt", "absent"); })),
              "sounds.txt: The section '[absent]' does not exist.");
    EXPECT_THROW(AtsMotorNoiseImporter::LoadAsset("motor.txt", "sounds.txt", "bad"),
                 AtsFormatError);
}

TEST_F(AtsMotorNoiseImporterTest, BadTablesAndWavesFailWithTheirReadersErrors) {
    std::string description = WriteMotorNoise("");
    _folder.Write("text.wav", "not a wave");
    _folder.Write("sounds.txt", "[Motor]\n0 = text.wav\n");
    EXPECT_THROW(AtsMotorNoiseImporter::LoadAsset(description, "sounds.txt", "motor"),
                 AtsInputError);
    // Replaces one of the good tables. The two loads below pass no sound list, so the bad wave
    // above plays no part in them.
    _folder.Write("brake_pitch.csv", "# nothing but a comment\n");
    EXPECT_THROW(AtsMotorNoiseImporter::LoadAsset(description), AtsInputError);
    // A table with a row whose value is not a number gives a format error, not the input error of
    // a table without rows.
    _folder.Write("brake_pitch.csv", "0,fast\n");
    EXPECT_THROW(AtsMotorNoiseImporter::LoadAsset(description), AtsFormatError);
}

TEST_F(AtsMotorNoiseImporterTest, AWaveHeaderDeclaringGigabytesLoadsWhatIsThere) {
    std::string description = WriteMotorNoise("");
    // 64 bytes are 32 samples of 16-bit mono, while the header below declares 0x80000000 bytes,
    // which is 2 GiB.
    std::vector<uint8_t> data(64, 0x11);
    _folder.Write(
        "damaged.wav",
        AtsTestWave::AsString(AtsTestWave::File(
            {{"fmt ", AtsTestWave::FormatBlock(1, 1, 22050, 16)}, {"data", data, 0x80000000}})));
    _folder.Write("sounds.txt", "[Motor]\n0 = damaged.wav\n");
    // Reset after the files are written, so that only allocations made from the load onwards are
    // measured.
    AtsTestAllocationTracker::Reset();
    std::unique_ptr<AtsMotorNoise> noise =
        AtsMotorNoiseImporter::LoadAsset(description, "sounds.txt", "motor");
    // The limit is 4 * 1048576 = 4194304 bytes, far below the declared size: memory must follow
    // the bytes present and not the header.
    EXPECT_LT(AtsTestAllocationTracker::LargestAllocation(), size_t{4} << 20);
    ASSERT_EQ(noise->MotorTracks().size(), 1u);
    // The power volume curve gives 2, which is above 0, so this update starts the shortened buffer
    // and must do so without an error.
    noise->Update();
}

}  // namespace
