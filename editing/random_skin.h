#pragma once
// "Generate random": one value drawn per list, then the whole skin composed.

#include "editing/part_lists.h"
#include "skin/picture_source.h"
#include "skin/skin_canvas.h"
#include "status/status.h"

namespace cvx {

// A source of values r with 0 <= r < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// Seconds since local midnight, fractions included.
double seconds_since_midnight();

// A uniform generator seeded from a number of seconds since midnight
// (seconds_since_midnight() by default).
class TimeSeededRandom : public RandomSource {
public:
    TimeSeededRandom();
    explicit TimeSeededRandom(double seconds);
    void seed(double seconds);
    double next() override;

private:
    unsigned long long state_[4];
};

// Draws one value per list in category order (face, jacket, pants, pocket, shoes,
// hands, face accessory, jacket accessory), sets each list's current text to entry
// floor(r * n), then runs draw_part for every category in that order. A list without
// entries keeps its text (its value is still drawn). Stops at the first draw_part
// that fails.
Status random_skin(PartLists& lists, SkinCanvas& canvas, RandomSource& random, PictureSource& pictures);

}  // namespace cvx
