#pragma once
// Composing the skin from the parts the lists name: draw_part with the accessory
// cascade.

#include "editing/part_lists.h"
#include "skin/picture_source.h"
#include "skin/skin_canvas.h"
#include "status/status.h"

namespace cvx {

// Paints the part that the current text of category `c` names, with the accessory
// cascade: a new face or jacket is followed by its accessory; an accessory first
// repaints the bare base part, so accessories never stack; "<nothing>" leaves the
// bare base part. Each picture is read from the catalogue just before its paint.
// Ends with enable_accessory_lists, except for an accessory category whose text is
// "<nothing>": that call ends after the bare base part. A value that is none of the
// eight categories (is_category) paints nothing and only runs enable_accessory_lists.
// A picture that cannot be read stops everything at that read: the paints before it
// stay, nothing after it is painted, enable_accessory_lists does not run, and the
// result names the file and the reason.
// Pictures come from `pictures`; the editor reads each one afresh for every paint.
Status draw_part(PartLists& lists, SkinCanvas& canvas, PartCategory c, PictureSource& pictures);

// Enables both accessory lists unless a base list still shows "<loaded skin>".
// Never disables them.
void enable_accessory_lists(PartLists& lists);

}  // namespace cvx
