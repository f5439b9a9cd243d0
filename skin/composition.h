#pragma once
// Composing the skin from the parts the lists name, loading and saving whole skins,
// and the random skin.

#include <string>

#include "catalogue/part_lists.h"
#include "catalogue/status.h"
#include "picture_source.h"
#include "skin_canvas.h"

namespace cvx {

// Paints the part that the current text of category `index` names, with the
// accessory cascade: a new face or jacket is followed by its accessory; an accessory
// first repaints the bare base part, so accessories never stack; "<nothing>" leaves
// the bare base part. Each picture is read from the catalogue just before its paint.
// Ends with enable_accessory_lists, except for an accessory category whose text is
// "<nothing>": that call ends after the bare base part. An index outside 0 to 7
// paints nothing and only runs enable_accessory_lists.
// A picture that cannot be read stops everything at that read: the paints before it
// stay, nothing after it is painted, enable_accessory_lists does not run, and the
// result names the file and the reason.
// Pictures come from `pictures`; the editor reads each one afresh for every paint.
Status draw_part(PartLists& lists, SkinCanvas& canvas, int index, PictureSource& pictures);

// Enables both accessory lists unless a base list still shows "<loaded skin>".
// Never disables them.
void enable_accessory_lists(PartLists& lists);

// Reads the picture at `path` (taken literally) and sets it as the whole canvas;
// then the six base lists show "<loaded skin>" and the accessory lists are disabled.
// A picture that cannot be read changes nothing.
Status load_skin(PartLists& lists, SkinCanvas& canvas, const std::string& path, PictureSource& pictures);
// What load_skin does once it has the picture: sets it as the whole canvas, the six
// base lists show "<loaded skin>" and the accessory lists are disabled.
void load_skin_picture(PartLists& lists, SkinCanvas& canvas, const QImage& picture);

// Writes the canvas as an uncompressed 24-bit BMP at `path` exactly as given.
Status save_skin(const SkinCanvas& canvas, const std::string& path);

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
// floor(r * n), then runs draw_part for 0 to 7. A list without entries keeps its
// text (its value is still drawn). Stops at the first draw_part that fails.
Status random_skin(PartLists& lists, SkinCanvas& canvas, RandomSource& random, PictureSource& pictures);

}  // namespace cvx
