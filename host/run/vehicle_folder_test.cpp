#include "host/run/vehicle_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::ElementsAre;
using testing::Field;

const std::string kPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

// A plug-in's folder: the plug-in, its settings naming a table in a subfolder, an unrelated
// subfolder, a program and a note.
class SourceFolder {
  public:
    SourceFolder() : _root(HostTestPaths::NewFolder()) {
        Write("Settings.txt", "[x]\ntable = tables\\a.csv ; the table\nname = plain.txt\n");
        Write("note.txt", "n");
        Write("prog.exe", "MZ");
        PlatformFolder::MakeFolder(Path("tables"));
        PlatformFolder::MakeFolder(Path("unrelated"));
        Write(HostTestPaths::Join("tables", "a.csv"), "0,0\n");
        Write(HostTestPaths::Join("unrelated", "b.txt"), "b");
        PlatformFolder::Copy(kPlugin, Path("Plugin.dll"));
    }
    ~SourceFolder() { PlatformFolder::RemoveTree(_root); }
    std::string Path(const std::string& name) const { return HostTestPaths::Join(_root, name); }
    void Write(const std::string& name, const std::string& bytes) const {
        EXPECT_TRUE(PlatformFolder::WriteFile(Path(name), bytes));
    }

  private:
    std::string _root;
};

TEST(VehicleFolderTest, CopiesTheFolderAndWhatItsSettingsNameThenTheScenarioFiles) {
    SourceFolder source;
    std::string root;
    {
        VehicleFolder folder(source.Path("Plugin.dll"),
                             {{"Settings.txt", "[y]\n", VehicleFileOrigin::Scenario, "line 3: s"},
                              {"sub/extra.ini", "e", VehicleFileOrigin::Scenario, "line 4: e"},
                              {"note.txt", "sample", VehicleFileOrigin::BuiltinSample, ""},
                              {"Sample.txt", "sample", VehicleFileOrigin::BuiltinSample, ""}});
        root = folder.Root();
        auto in = [&](const std::string& name) {
            return HostTestPaths::Join(folder.VehiclePath(), name);
        };
        EXPECT_TRUE(PlatformFolder::IsFile(folder.PluginPath()));
        EXPECT_EQ(PlatformFolder::ReadFile(in(HostTestPaths::Join("tables", "a.csv"))), "0,0\n");
        EXPECT_FALSE(PlatformFolder::IsFolder(in("unrelated")));           // named by no setting
        EXPECT_FALSE(PlatformFolder::IsFile(in("prog.exe")));              // programs stay behind
        EXPECT_EQ(PlatformFolder::ReadFile(in("Settings.txt")), "[y]\n");  // the scenario's
        EXPECT_EQ(PlatformFolder::ReadFile(in("note.txt")), "n");          // the folder's own
        // The samples are one set: the folder holds one, so none is written.
        EXPECT_FALSE(PlatformFolder::IsFile(in("Sample.txt")));
        EXPECT_EQ(PlatformFolder::ReadFile(in(HostTestPaths::Join("sub", "extra.ini"))), "e");
        using N = VehicleFileNote;
        EXPECT_THAT(folder.Settings(),
                    ElementsAre(Field(&N::Name, "note.txt"), Field(&N::Name, "Settings.txt"),
                                Field(&N::Name, "sub/extra.ini"), Field(&N::Name, "tables/a.csv")));
        EXPECT_EQ(folder.Settings()[1].Detail, "line 3: s");
        EXPECT_EQ(folder.Settings()[3].Origin, VehicleFileOrigin::PluginFolder);
        EXPECT_EQ(folder.LogPath().find(folder.VehiclePath()), std::string::npos);
    }
    EXPECT_FALSE(PlatformFolder::IsFolder(root));  // removed with everything in it
    {
        // A folder that holds none of the samples gets them all.
        VehicleFolder folder(source.Path("Plugin.dll"),
                             {{"Sample.txt", "s", VehicleFileOrigin::BuiltinSample, ""},
                              {"Table.txt", "t", VehicleFileOrigin::BuiltinSample, ""}});
        using N = VehicleFileNote;
        EXPECT_THAT(folder.Settings(),
                    ElementsAre(Field(&N::Name, "note.txt"), Field(&N::Name, "Sample.txt"),
                                Field(&N::Name, "Settings.txt"), Field(&N::Name, "Table.txt"),
                                Field(&N::Name, "tables/a.csv")));
        EXPECT_EQ(folder.Settings()[3].Origin, VehicleFileOrigin::BuiltinSample);
    }
    EXPECT_EQ(VehicleFolder::PluginFileName("/a/b/Miravel.so"), "Miravel.dll");
    EXPECT_EQ(VehicleFolder::PluginFileName("C:\\x\\Korvane.dll"), "Korvane.dll");
    EXPECT_EQ(VehicleFolder::PluginFileName("plain"), "plain.dll");
    // The own name is the last part of the path by the platform's separators.
    EXPECT_EQ(VehicleFolder::PluginOwnName("/a/b/Miravel.so"), "Miravel.so");
    EXPECT_EQ(VehicleFolder::PluginOwnName("Train.DLL"), "Train.DLL");
#if defined(_WIN32)
    EXPECT_EQ(VehicleFolder::PluginOwnName("C:\\x\\Korvane.dll"), "Korvane.dll");
#else
    EXPECT_EQ(VehicleFolder::PluginOwnName("/a/b\\c.so"), "b\\c.so");
#endif
}

TEST(VehicleFolderTest, RefusesAFolderBeyondTheBoundBeforeCopyingAnything) {
    SourceFolder source;
    for (uint64_t i = 0; i <= VehicleFolder::kMaxFiles; ++i) {
        source.Write("f" + std::to_string(i) + ".dat", "");
    }
    try {
        VehicleFolder folder(source.Path("Plugin.dll"), {});
        ADD_FAILURE() << "no error";
    } catch (const HostPluginLoadError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("holds more than 256 MB or 10000 files"));
        EXPECT_THAT(e.what(), testing::HasSubstr("a folder of their own"));
    }
}

// The copy's bounds are the numbers the guide documents: 10,000 files and 256 MB.
TEST(VehicleFolderTest, TheCopysBoundsAreTheDocumentedNumbers) {
    EXPECT_EQ(FolderCopy::Limits().MaxFiles, 10000u);
    EXPECT_EQ(FolderCopy::Limits().MaxBytes, 268435456u);  // 256 MB of 1,048,576 bytes
}

// Both bounds include their number, and the plug-in itself counts towards neither: the source
// folder copies three files (Settings.txt, note.txt and tables/a.csv; the program stays behind and
// no setting names the other subfolder) of `bytes` bytes, while the plug-in alone is larger than
// that. Bounds of three files and `bytes` bytes copy it; one file or one byte fewer refuse it.
TEST(VehicleFolderTest, TheBoundsIncludeTheirNumberAndThePluginCountsTowardsNeither) {
    SourceFolder source;
    const uint64_t bytes = *PlatformFolder::FileSize(source.Path("Settings.txt")) + 1 + 4;
    ASSERT_GT(*PlatformFolder::FileSize(source.Path("Plugin.dll")), bytes);
    struct Case {
        const char* What;
        uint64_t Files, Bytes;
        bool Copied;
    } cases[] = {
        {"on both bounds", 3, bytes, true},
        {"one file past the bound", 2, bytes, false},
        {"one byte past the bound", 3, bytes - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FolderCopy::Limits limits;
        limits.MaxFiles = c.Files;
        limits.MaxBytes = c.Bytes;
        try {
            VehicleFolder folder(source.Path("Plugin.dll"), {}, limits);
            EXPECT_TRUE(c.Copied) << "copied";
            EXPECT_TRUE(PlatformFolder::IsFile(folder.PluginPath()));
        } catch (const HostPluginLoadError& e) {
            EXPECT_FALSE(c.Copied) << e.what();
            EXPECT_THAT(e.what(), testing::HasSubstr("holds more than"));
        }
    }
}

// The refusal is told in the author's language, with the bounds it was held to.
TEST(VehicleFolderTest, TheRefusalOfAFolderBeyondTheBoundIsInTheAuthorsLanguage) {
    SourceFolder source;
    FolderCopy::Limits limits;
    limits.MaxFiles = 2;
    Messages::Scope japanese(MessageLanguage::Japanese);
    try {
        VehicleFolder folder(source.Path("Plugin.dll"), {}, limits);
        ADD_FAILURE() << "copied";
    } catch (const HostPluginLoadError& e) {
        EXPECT_THAT(e.what(),
                    testing::HasSubstr("コピーするファイルが 256 MB または 2 個を超えています"));
        EXPECT_THAT(e.what(), testing::HasSubstr("専用のフォルダ"));
    }
}

}  // namespace
