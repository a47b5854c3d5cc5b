// The samples with Japanese comments, as `atshost samples` writes them on a Japanese system: the
// same files as the English samples, each text file UTF-8 with a byte order mark whose settings
// and statements are exactly the English file's, no first line that the plug-in's reader takes
// for a header line, and every scenario passing as its English twin does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/commands/builtin_samples.h"
#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "params/ats_storage.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

const std::string kBom = "\xEF\xBB\xBF";

bool IsText(const std::string& name) {
    return name.size() < 4 || name.compare(name.size() - 4, 4, ".wav") != 0;
}

// The lines of `text` that are not comments or blank, without a byte order mark and line ends:
// what a reader acts on.
std::vector<std::string> Statements(std::string text) {
    if (text.compare(0, kBom.size(), kBom) == 0) text.erase(0, kBom.size());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#' && line[first] != ';') {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

TEST(JapaneseSamples, AreTheEnglishSamplesWithJapaneseComments) {
    const auto& english = BuiltinSamples::Files();
    const auto& japanese = BuiltinSamples::JapaneseFiles();
    // No file of samples-ja is missing from samples/ (a misspelt name would add one).
    ASSERT_EQ(japanese.size(), english.size());
    for (const auto& [name, bytes] : english) {
        ASSERT_EQ(japanese.count(name), 1u) << name;
        const std::string& translated = japanese.at(name);
        if (!IsText(name)) {
            EXPECT_EQ(translated, bytes) << name;
            continue;
        }
        EXPECT_NE(translated, bytes) << name << " has no Japanese version in samples-ja/";
        EXPECT_THAT(translated, StartsWith(kBom)) << name;
        EXPECT_EQ(Statements(translated), Statements(bytes)) << name;
        // Japanese comments: the translation holds characters beyond ASCII outside its mark.
        EXPECT_NE(translated.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9", kBom.size()),
                  std::string::npos)
            << name;
    }
}

// The plug-in's reader drops a first line with "version " and more, or the file marker word, as
// a header line; a sample's first comment must stay an ordinary line in both languages.
TEST(JapaneseSamples, NoFirstLineReadsAsAHeaderLine) {
    const std::string folder = HostTestPaths::NewFolder();
    int index = 0;
    for (const auto* files : {&BuiltinSamples::Files(), &BuiltinSamples::JapaneseFiles()}) {
        for (const auto& [name, bytes] : *files) {
            if (!IsText(name)) continue;
            const std::string path = HostTestPaths::Join(folder, std::to_string(index++) + ".txt");
            ASSERT_TRUE(PlatformFolder::WriteFile(path, bytes));
            AtsNumberedText read = AtsStorage::ReadNumberedText(path);
            EXPECT_EQ(read.FirstLineNumber, 1u) << name << " read as having a header line";
            std::string withoutMark = bytes;
            if (withoutMark.compare(0, kBom.size(), kBom) == 0) withoutMark.erase(0, kBom.size());
            EXPECT_EQ(read.Body, withoutMark) << name;
        }
    }
}

// What the command writes in each language.
TEST(JapaneseSamples, SamplesWritesTheSetOfTheChosenLanguage) {
    const std::string root = HostTestPaths::NewFolder();
    const struct {
        const char* Language;
        const std::map<std::string, std::string>* Files;
    } cases[] = {{"ja", &BuiltinSamples::JapaneseFiles()}, {"en", &BuiltinSamples::Files()}};
    for (const auto& c : cases) {
        const std::string folder = HostTestPaths::Join(root, c.Language);
        HostTestCommand r = HostTestCommand::Run({"--lang", c.Language, "samples", folder});
        ASSERT_EQ(r.Status, 0) << r.Err;
        for (const auto& [name, bytes] : *c.Files) {
            std::string path = folder;
            for (size_t start = 0, slash;; start = slash + 1) {
                slash = name.find('/', start);
                path = HostTestPaths::Join(path, name.substr(start, slash - start));
                if (slash == std::string::npos) break;
            }
            EXPECT_EQ(PlatformFolder::ReadFile(path).value_or("(missing)"), bytes)
                << c.Language << ": " << name;
        }
    }
}

// Every Miravel scenario of the Japanese samples runs from the folder `samples` wrote, with its
// Japanese settings, and passes.
TEST(JapaneseSamples, ScenariosPassWithTheJapaneseSettings) {
    const std::string folder = HostTestPaths::NewFolder();
    ASSERT_EQ(HostTestCommand::Run({"--lang", "ja", "samples", folder}).Status, 0);
    const std::string plugin = HostTestPaths::Local(HOST_MIRAVEL_PLUGIN);
    int ran = 0;
    for (const auto& [name, bytes] : BuiltinSamples::JapaneseFiles()) {
        if (name.rfind("scenarios/", 0) != 0 || name.find("korvane") != std::string::npos ||
            name.find("motor-sound") != std::string::npos) {
            continue;
        }
        const std::string scenario =
            HostTestPaths::Join(HostTestPaths::Join(folder, "scenarios"), name.substr(10));
        HostTestCommand r = HostTestCommand::Run({"--lang", "ja", "run", plugin, scenario, "-q"});
        EXPECT_EQ(r.Status, 0) << name << "\n" << r.Out << r.Err;
        EXPECT_THAT(r.Out, HasSubstr("PASSED：")) << name;
        ++ran;
    }
    EXPECT_EQ(ran, 6);
}

}  // namespace
