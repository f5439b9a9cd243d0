// The main of a fuzz target where no fuzzing engine is available (gcc builds):
// runs the target over every file given (folders: every file in them, in name
// order), then over a fixed number of deterministic mutations of each, so that a
// plain or sanitizer build exercises the target beyond its seeds.
//
//   <target> [--mutations N] <file or folder>...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void run(const std::vector<std::uint8_t>& input) {
    // A copy of exactly the input's length, so that the address sanitizer sees any
    // read past its end.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[input.size() ? input.size() : 1]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

// One small change: a byte flipped or set to a boundary value, bytes inserted,
// removed or repeated, the input cut, or a piece of another input spliced in.
std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> in, const std::vector<std::uint8_t>& other,
                                 std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
    static const std::uint8_t kBoundaries[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '\t',
                                               '\r', '\n', 26,   ',',  '"',  ' '};
    switch (rng() % 7) {
        case 0:
            if (!in.empty()) in[pick(in.size())] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            if (!in.empty()) in[pick(in.size())] = kBoundaries[pick(sizeof kBoundaries)];
            break;
        case 2: {
            const std::size_t at = pick(in.size() + 1);
            const std::size_t count = 1 + pick(8);
            for (std::size_t i = 0; i < count; ++i)
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng()));
            break;
        }
        case 3:
            if (!in.empty()) {
                const std::size_t at = pick(in.size());
                const std::size_t count = 1 + pick(std::min<std::size_t>(16, in.size() - at));
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                         in.begin() + static_cast<std::ptrdiff_t>(std::min(in.size(), at + count)));
            }
            break;
        case 4:
            in.resize(pick(in.size() + 1));
            break;
        case 5:
            if (!in.empty()) {
                const std::size_t at = pick(in.size());
                const std::size_t count = 1 + pick(std::min<std::size_t>(32, in.size() - at));
                std::vector<std::uint8_t> piece(in.begin() + static_cast<std::ptrdiff_t>(at),
                                                in.begin() + static_cast<std::ptrdiff_t>(at + count));
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)), piece.begin(),
                          piece.end());
            }
            break;
        default:
            if (!other.empty()) {
                const std::size_t from = pick(other.size());
                const std::size_t keep = pick(in.size() + 1);
                in.resize(keep);
                in.insert(in.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            }
            break;
    }
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    long mutations = 0;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        if (fs::is_directory(arg)) {
            std::vector<fs::path> in_folder;
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) in_folder.push_back(entry.path());
            std::sort(in_folder.begin(), in_folder.end());
            files.insert(files.end(), in_folder.begin(), in_folder.end());
        } else if (fs::is_regular_file(arg)) {
            files.emplace_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such file or folder: %s\n", argv[0], arg.c_str());
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--mutations N] <file or folder>...\n", argv[0]);
        return 2;
    }

    std::vector<std::vector<std::uint8_t>> inputs;
    for (const fs::path& file : files) {
        inputs.push_back(read_bytes(file));
        run(inputs.back());
    }
    std::mt19937 rng(20240611);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<std::uint8_t> current = inputs[i];
        for (long m = 0; m < mutations; ++m) {
            // Changes pile up for a while, then start again from the seed.
            if (m % 8 == 0) current = inputs[i];
            current = mutate(std::move(current), inputs[rng() % inputs.size()], rng);
            run(current);
        }
    }
    std::printf("%zu inputs, %ld mutations each: no failure\n", inputs.size(), mutations);
    return 0;
}
