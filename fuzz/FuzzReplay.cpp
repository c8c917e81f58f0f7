// The main() of a fuzz target in test builds: feeds every file of the folders (or the files)
// named on the command line to LLVMFuzzerTestOneInput once, in name order. A crash aborts
// through the sanitizers, so ctest fails; an empty corpus fails too, since it tests nothing.

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int in_argc, char** in_argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < in_argc; ++i) {
        const fs::path named(in_argv[i]);
        if (fs::is_directory(named)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(named)) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(named)) {
            inputs.push_back(named);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "FuzzReplay: no inputs found; name corpus folders or files\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("FuzzReplay: %zu inputs replayed\n", inputs.size());
    return 0;
}
