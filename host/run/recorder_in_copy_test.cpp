// A Recorder in the copy reads its Recorder.ini and compares the file it names with itself as the
// Recorder does, within bounds: Recorder.ini up to the guide's 65,536 bytes, and files compared
// only up to the copy's 256 MiB (268,435,456 bytes), on each bound and one byte past it.
#include "host/run/recorder_in_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/run/plugin_library.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_file.h"
#include "platform/platform_folder.h"

namespace {

class RecorderInCopyTest : public testing::Test {
  protected:
    RecorderInCopyTest() : _folder(HostTestPaths::NewFolder()) {
        PlatformFolder::MakeFolder(Path("train"));
        EXPECT_TRUE(PlatformFolder::WriteFile(Path("train/Recorder.dll"), "the Recorder"));
        EXPECT_TRUE(PlatformFolder::WriteFile(Path("train/Miravel.dll"), "the plug-in"));
    }
    ~RecorderInCopyTest() override { PlatformFolder::RemoveTree(_folder); }

    std::string Path(const std::string& name) const { return HostTestPaths::Join(_folder, name); }

    // Prepare on a copy of the folder: the refusal's text, or "" when it is taken.
    std::string Refusal() const {
        VehicleFolder folder(Path("train/Recorder.dll"), {});
        try {
            RecorderInCopy::Prepare(folder);
        } catch (const HostPluginLoadError& e) {
            return e.what();
        }
        return "";
    }

    std::string _folder;
};

TEST_F(RecorderInCopyTest, ReadsARecorderIniOfAtMost65536Bytes) {
    const std::string head = "[Recorder]\r\nPlugin = Miravel.dll\r\n;";
    for (size_t size : {size_t{65536}, size_t{65537}}) {
        ASSERT_TRUE(PlatformFolder::WriteFile(
            Path("train/Recorder.ini"), head + std::string(size - head.size() - 2, 'x') + "\r\n"));
        const std::string refusal = Refusal();
        if (size == 65536) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find("Recorder.ini: 65537 bytes is too large for Recorder.ini (at "
                                   "most 65536)"),
                      std::string::npos)
                << refusal;
        }
    }
}

TEST_F(RecorderInCopyTest, ARecorderNamingItselfIsRefused) {
    // Named by a full path outside the folder, the same bytes are still the Recorder.
    ASSERT_TRUE(PlatformFolder::WriteFile(Path("outside.dll"), "the Recorder"));
    ASSERT_TRUE(PlatformFolder::WriteFile(Path("train/Recorder.ini"),
                                          "[Recorder]\nPlugin = " + Path("outside.dll") + "\n"));
    EXPECT_NE(Refusal().find("it would record itself"), std::string::npos);
    ASSERT_TRUE(PlatformFolder::WriteFile(Path("outside.dll"), "the Recorder!"));
    EXPECT_EQ(Refusal(), "");
}

TEST_F(RecorderInCopyTest, ComparesFilesOfAtMost256MiB) {
    struct Case {
        const char* Name;
        uint64_t Size;
        bool LastByteDiffers;
        bool Same;
    };
    const Case cases[] = {
        {"256 MiB, the same", 268435456, false, true},
        {"256 MiB + 1, the same, not read", 268435457, false, false},
        {"256 MiB, the last byte differs", 268435456, true, false},
        {"one byte, the same", 1, false, true},
    };
    for (const Case& c : cases) {
        // Made by length alone: the system keeps them without writing their zeros.
        for (const char* name : {"a", "b"}) {
            ASSERT_TRUE(PlatformFolder::WriteFile(Path(name), "")) << c.Name;
            std::filesystem::resize_file(std::filesystem::u8path(Path(name)), c.Size);
        }
        if (c.LastByteDiffers) {
            std::filesystem::resize_file(std::filesystem::u8path(Path("b")), c.Size - 1);
            ASSERT_TRUE(PlatformFile::AppendText(Path("b"), "x")) << c.Name;
        }
        EXPECT_EQ(RecorderInCopy::SameBytes(Path("a"), Path("b")), c.Same) << c.Name;
    }
    EXPECT_FALSE(RecorderInCopy::SameBytes(Path("a"), Path("none")));
    EXPECT_TRUE(RecorderInCopy::SameBytes(Path("train/Recorder.dll"), Path("train/Recorder.dll")));
}

}  // namespace
