// draw_part for a face with an accessory beside the floor of the four picture decodes
// it needs, fill_lists on 8 x 998 entries, and a random skin, on the starter catalogue
// copied into a temporary folder.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/part_category.h"
#include "editing/composition.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "editing/random_skin.h"

namespace fs = std::filesystem;
using namespace cvx;

namespace {

fs::path g_sample;  // copy of the starter catalogue
fs::path g_big;     // 998 entries per list

// `mkdtemp` overwrites the six X's in place, so it needs the writable buffer of `pattern`, and it
// creates the folder as well as naming it. No benchmark can run without its folder, so a failure
// ends the program.
fs::path make_temp(const char* tag) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("cvx-bench-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void make_big_catalogue(const fs::path& root) {
    std::mt19937 rng(7);
    for (PartCategory c : kAllCategories) {
        std::vector<std::string> names;
        // 10007 is prime and `i` stays below it, so the 998 numbers all differ: 0, 1 and 2 give 0,
        // 7919 and 5831. The largest product, 997 * 7919, still fits an int.
        for (int i = 0; i < 998; ++i) names.push_back("Part number " + std::to_string(i * 7919 % 10007));
        // `rng` starts from a constant seed and runs on through the categories, so each list gets
        // its own order and a given build writes the same lists on every run.
        std::shuffle(names.begin(), names.end(), rng);
        fs::create_directories(root / category_info(c).folder);
        std::ofstream out(root / category_info(c).folder / "content.txt", std::ios::binary);
        for (const auto& n : names) out << n << "\r\n";
    }
}

void draw_face_with_accessory(benchmark::State& state) {
    const Catalogue catalogue(g_sample);
    FilePictureSource pictures(catalogue);
    MemoryPartLists lists;
    // Filling the lists happens before the loop and is not timed. An error set here keeps the loop
    // from running at all.
    if (!fill_lists(catalogue, lists)) state.SkipWithError("fill_lists failed");
    lists.set_current_text(PartCategory::Face, "normal");
    lists.set_current_text(PartCategory::FaceAc, "glasses");
    SkinCanvas canvas;
    for (auto _ : state) {
        Status s = draw_part(lists, canvas, PartCategory::Face, pictures);
        if (!s) state.SkipWithError(s.message().c_str());
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(draw_face_with_accessory)->Unit(benchmark::kMicrosecond);

// The floor: Qt decoding the four files that draw_part reads, nothing else.
void decode_floor_of_face_with_accessory(benchmark::State& state) {
    // The face appears twice because the floor counts decodes, not distinct files.
    const char* files[] = {"Face/normal.gif", "Face/normal.gif", "FaceAc/glasses alpha.gif",
                           "FaceAc/glasses.gif"};
    for (auto _ : state) {
        for (const char* f : files) {
            QImageReader reader(QString::fromStdString((g_sample / f).string()));
            QImage image = reader.read();
            if (image.isNull()) state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}
BENCHMARK(decode_floor_of_face_with_accessory)->Unit(benchmark::kMicrosecond);

void fill_lists_8_x_998(benchmark::State& state) {
    const Catalogue catalogue(g_big);
    for (auto _ : state) {
        // Built inside the loop so that each iteration fills empty lists; the cost of creating and
        // destroying them is part of the time.
        MemoryPartLists lists;
        if (!fill_lists(catalogue, lists)) state.SkipWithError("fill_lists failed");
        benchmark::DoNotOptimize(lists.entry_count(PartCategory::Hands));
    }
}
BENCHMARK(fill_lists_8_x_998)->Unit(benchmark::kMillisecond);

void random_skin_on_starter_catalogue(benchmark::State& state) {
    const Catalogue catalogue(g_sample);
    FilePictureSource pictures(catalogue);
    MemoryPartLists lists;
    if (!fill_lists(catalogue, lists)) state.SkipWithError("fill_lists failed");
    SkinCanvas canvas;
    // Seeded with a constant instead of the clock, and built outside the loop: inside it, every
    // iteration would start from the same seed.
    TimeSeededRandom random(12345.678);
    for (auto _ : state) {
        Status s = random_skin(lists, canvas, random, pictures);
        if (!s) state.SkipWithError(s.message().c_str());
    }
}
BENCHMARK(random_skin_on_starter_catalogue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    g_sample = make_temp("sample");
    // The target folder already exists, so the contents of the source land directly in it and
    // `g_sample / "Face"` is a category folder. Both folders must be ready before the benchmarks
    // run, since their bodies read the globals.
    fs::copy(CVX_SAMPLE_CATALOGUE, g_sample, fs::copy_options::recursive);
    g_big = make_temp("big");
    make_big_catalogue(g_big);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    fs::remove_all(g_sample);
    fs::remove_all(g_big);
    return 0;
}
