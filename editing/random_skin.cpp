/*
 * Picks a random entry for each part list and repaints the skin from the picks. The generator is
 * seeded with the time of day, whose bit pattern is spread over a 256-bit state that next() then
 * advances. random_skin takes any RandomSource, so a caller can supply fixed values.
 */
#include "random_skin.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "composition.h"

namespace cvx {

double seconds_since_midnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const double whole = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // The calendar fields stop at whole seconds; the rest comes from the same clock reading.
    const auto fraction = duration_cast<microseconds>(now.time_since_epoch()) % seconds(1);
    return whole + static_cast<double>(fraction.count()) / 1e6;
}

TimeSeededRandom::TimeSeededRandom() : TimeSeededRandom(seconds_since_midnight()) {}

TimeSeededRandom::TimeSeededRandom(double seconds) { seed(seconds); }

namespace {

unsigned long long splitmix64(unsigned long long& x) {
    unsigned long long z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

unsigned long long rotl(unsigned long long x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void TimeSeededRandom::seed(double seconds) {
    unsigned long long bits = 0;
    static_assert(sizeof bits == sizeof seconds);
    std::memcpy(&bits, &seconds, sizeof bits);
    // splitmix64 advances bits by reference, so the four words differ even for 0.0. An all-zero
    // state would yield only zeros.
    for (auto& s : state_) s = splitmix64(bits);
}

// xoshiro256** with the top 53 bits as the fraction: uniform in [0, 1).
double TimeSeededRandom::next() {
    const unsigned long long result = rotl(state_[1] * 5, 7) * 9;
    const unsigned long long t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

Status random_skin(PartLists& lists, SkinCanvas& canvas, RandomSource& random, PictureSource& pictures) {
    for (PartCategory c : kAllCategories) {
        const int n = lists.entry_count(c);
        // Drawn before the empty check, so an empty list does not shift the values of later lists.
        const double r = random.next();
        if (n <= 0) continue;
        // With 5 entries, r = 0.79 gives floor(3.95) = 3, the fourth entry.
        int i = static_cast<int>(std::floor(r * static_cast<double>(n)));
        if (i < 0) i = 0;
        if (i >= n) i = n - 1;  // guards a source that strays out of [0, 1)
        lists.set_current_text(c, lists.entry(c, i));
    }
    // A second loop, because painting a face or jacket also uses its accessory's text, which must
    // be set by then.
    for (PartCategory c : kAllCategories) {
        if (Status s = draw_part(lists, canvas, c, pictures); !s) return s;
    }
    return Status::success();
}

}  // namespace cvx
