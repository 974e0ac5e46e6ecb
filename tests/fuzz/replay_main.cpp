// SPDX-License-Identifier: MIT
// Runs the state-file fuzz target once on every file in the directories (or
// files) given: the inputs the fuzzer ever found faults with, and its seeds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Each argument's files are gathered, sorted and passed as raw bytes to this entry point, which
// aborts the process on a fault, so the closing summary is reached only when no input failed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    int count = 0;
    for (int a = 1; a < argc; a++) {
        std::vector<fs::path> files;
        if (fs::is_directory(argv[a])) {
            // Subdirectories are not entered, and names starting with a dot are skipped.
            for (const auto &entry : fs::directory_iterator(argv[a]))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
        } else if (fs::is_regular_file(argv[a])) {
            files.push_back(argv[a]);
        } else {
            std::fprintf(stderr, "replay: no such input: %s\n", argv[a]);
            return 2;
        }
        // Directory iteration order is unspecified; sorting keeps runs repeatable.
        std::sort(files.begin(), files.end());
        for (const fs::path &file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::printf("replay: %s (%zu bytes)\n", file.filename().c_str(), bytes.size());
            // An abort does not flush stdio, so without this the failing input's name could be
            // lost.
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            count++;
        }
    }
    // No arguments or empty directories give 0 inputs and still succeed.
    std::printf("replay: %d inputs, no fault\n", count);
    return 0;
}
