// Reading a listing in memory: the line reader and parse_listing_line over 100000
// entry lines as bankdump writes them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "soundbank/formats.h"
#include "soundbank/text_io.h"

namespace {

// The text is the header lines followed by `entries` formatted entries; the first number of an
// entry cycles through 0 to 6.
std::string make_listing(int entries) {
    std::string text;
    for (std::string_view line : cvx::kListingHeaderLines) {
        text += line;
        text += "\r\n";
    }
    for (int i = 0; i < entries; ++i) text += cvx::format_listing_entry(cvx::make_wav_name(i), i % 7, -1);
    return text;
}

void BM_ReadAndParseListing(benchmark::State& state) {
    const std::string text = make_listing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t pos = 0;
        // Stands in for a file: it hands out the next piece of `text` and returns 0 once all is
        // read. With 10 bytes and a capacity of 4 it returns 4, 4, 2, then 0. `pos` and the reader
        // are new in each iteration, so each one reads from the start.
        cvx::LineReader reader([&](char* buffer, std::size_t capacity) {
            const std::size_t n = std::min(capacity, text.size() - pos);
            std::memcpy(buffer, text.data() + pos, n);
            pos += n;
            return n;
        });
        std::string line;
        std::size_t entries = 0;
        while (reader.next_line(line)) {
            // Lines that yield no entry are passed over.
            if (auto entry = cvx::parse_listing_line(line)) entries += entry->wav_file.size() > 0;
        }
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadAndParseListing)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
