// The driver that turns a fuzz target into an ordinary test program for every preset (natively,
// under the sanitizers, and for Windows under Wine): it feeds each file of the folders given on the
// command line to the target's LLVMFuzzerTestOneInput once, in name order. The targets abort on
// any broken invariant, so the seed corpus and every regression input kept in it are checked on
// each platform's own readers, decoders and profile functions, not only where libFuzzer runs.
//
// Usage: <target>_replay FOLDER ...   (exit status 0 when every input passed)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::u8path(argv[i])))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::printf("no inputs\n");
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", path.filename().u8string().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs passed\n", inputs.size());
    return 0;
}
