// docs/writing-a-behaviour.md quotes code from the example sources, which the build compiles.
// Each quotation is introduced by a line
//     <!-- snippet: NAME from PATH -->
// and is the fenced block right after it; in the source file at PATH (relative to the
// repository) the same text stands between the lines "// [snippet: NAME]" (or "# [snippet:
// NAME]") and "// [end snippet]". This test fails when the two differ, so the guide cannot show
// code that no longer builds.
//
// Usage: guide_snippets_test REPOSITORY_ROOT [gtest options]
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_root;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The region NAME of a source file: the lines between its two marker lines.
bool Region(const std::vector<std::string>& source, const std::string& name, std::string& text) {
    bool inside = false;
    for (const std::string& line : source) {
        const std::string trimmed = Trim(line);
        if (!inside) {
            inside =
                trimmed == "// [snippet: " + name + "]" || trimmed == "# [snippet: " + name + "]";
        } else if (trimmed == "// [end snippet]" || trimmed == "# [end snippet]") {
            return true;
        } else {
            text += line + "\n";
        }
    }
    return false;
}

struct Quotation {
    std::string Name;
    std::string Path;
    size_t Line = 0;  // of the guide, counted from 1
    std::string Text;
};

std::vector<Quotation> Quotations(const std::vector<std::string>& guide) {
    std::vector<Quotation> found;
    const std::string open = "<!-- snippet: ";
    for (size_t i = 0; i < guide.size(); ++i) {
        if (guide[i].rfind(open, 0) != 0) continue;
        Quotation q;
        q.Line = i + 1;
        std::string rest = guide[i].substr(open.size());
        size_t from = rest.find(" from ");
        size_t end = rest.find(" -->");
        if (from == std::string::npos || end == std::string::npos || end < from) {
            ADD_FAILURE() << "guide line " << q.Line
                          << ": expected '<!-- snippet: NAME from PATH -->'";
            continue;
        }
        q.Name = rest.substr(0, from);
        q.Path = rest.substr(from + 6, end - from - 6);
        size_t j = i + 1;
        if (j >= guide.size() || guide[j].rfind("```", 0) != 0) {
            ADD_FAILURE() << "guide line " << q.Line << ": no fenced block after the snippet line";
            continue;
        }
        for (++j; j < guide.size() && guide[j].rfind("```", 0) != 0; ++j) q.Text += guide[j] + "\n";
        found.push_back(q);
    }
    return found;
}

TEST(GuideSnippetsTest, EveryQuotationIsTheSourceAsBuilt) {
    const std::vector<std::string> guide = Lines(g_root + "/docs/writing-a-behaviour.md");
    ASSERT_FALSE(guide.empty()) << "docs/writing-a-behaviour.md not found under " << g_root;
    const std::vector<Quotation> quotations = Quotations(guide);
    EXPECT_GE(quotations.size(), 8u) << "the guide quotes the example";
    for (const Quotation& q : quotations) {
        const std::vector<std::string> source = Lines(g_root + "/" + q.Path);
        ASSERT_FALSE(source.empty()) << "guide line " << q.Line << ": no file " << q.Path;
        std::string text;
        ASSERT_TRUE(Region(source, q.Name, text))
            << "guide line " << q.Line << ": " << q.Path << " has no region '" << q.Name << "'";
        EXPECT_EQ(q.Text, text) << "guide line " << q.Line << ": the block differs from region '"
                                << q.Name << "' of " << q.Path
                                << "; copy the region into the guide";
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc >= 2) g_root = argv[1];
    return RUN_ALL_TESTS();
}
