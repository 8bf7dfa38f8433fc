// Stand-in for libFuzzer's main: feeds the target every corpus file and a
// fixed set of mutations of them (deterministic, so a failure reproduces).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target that is linked with this driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Each argument is a corpus directory, read one level deep. The seeds run unchanged first, then
// the mutated copies. A trap ends the process, so reaching the return means that no input set one
// off.
int main(int argc, char** argv) {
    // The empty input is seed 0, which also keeps the modulo by seeds.size() valid when no corpus
    // is given.
    std::vector<std::string> seeds{""};
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        // With ec the constructor does not throw: a directory that cannot be opened yields no
        // entries.
        for (auto& e : std::filesystem::directory_iterator(argv[i], ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    std::mt19937_64 rng(20261223);
    auto run = [](const std::string& s) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    for (auto& s : seeds) run(s);
    static const char alphabet[] = " \t\n-+.0123456789eE:=#[]/\"\\xyzAZ\x7f\xff";
    // Leaves out the terminating zero of the literal.
    const size_t letters = sizeof alphabet - 1;
    for (int round = 0; round < 20000; ++round) {
        std::string s = seeds[rng() % seeds.size()];
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < edits; ++k) {
            // The position may equal s.size(): inserting there appends, while overwriting and
            // erasing skip it.
            size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
            switch (rng() % 5) {
                case 0:
                    if (!s.empty() && at < s.size()) s[at] = static_cast<char>(rng());
                    break;
                case 1: s.insert(at, 1, alphabet[rng() % letters]); break;
                case 2:
                    // erase stops at the end of the string, so a count that is too large is
                    // harmless.
                    if (at < s.size()) s.erase(at, 1 + rng() % 16);
                    break;
                case 3: s.insert(at, std::string(rng() % 300, alphabet[rng() % letters])); break;
                default: s = s.substr(0, at); break;
            }
        }
        run(s);
    }
    std::printf("replayed %zu seeds and 20000 mutations\n", seeds.size());
    return 0;
}
