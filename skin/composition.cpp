/*
 * Composes a skin on a canvas from the catalogue pictures that the part lists name, and loads or
 * saves whole skins. Each picture is read before its paint, and a failed read is returned at once,
 * so earlier paints stay on the canvas. kLoadedSkinText links the calls: load_skin puts it in the
 * base lists and disables the accessory lists, and enable_accessory_lists does nothing while a
 * base list still shows it.
 */
#include "composition.h"

#include "catalogue/catalogue.h"
#include "catalogue/path_resolution.h"
#include "skin/part_region.h"
#include "skin/picture.h"

namespace cvx {

namespace {

// Reads the catalogue picture at `catalogue_path` and paints it at (x, y).
Status paint_file(SkinCanvas& canvas, const std::string& catalogue_path, int x, int y,
                  RasterOp op) {
    const std::string path = resolve_path(catalogue_path).string();
    PictureResult picture = load_picture(path);
    if (!picture.ok()) return Status::failure(path, picture.reason);
    canvas.paint(picture.image, x, y, op);
    return Status::success();
}

Status paint_part(PartLists& lists, SkinCanvas& canvas, PartCategory c) {
    const PartRegion& r = part_region(c);
    return paint_file(canvas, part_picture_path(c, lists.current_text(c)), r.paint_x, r.paint_y,
                      RasterOp::SrcCopy);
}

}  // namespace

void enable_accessory_lists(PartLists& lists) {
    for (int i = 0; i < kBaseCategoryCount; ++i) {
        // One leftover is enough: after load_skin, replacing only the face text leaves the other
        // base lists showing it, so the accessory lists stay disabled.
        if (lists.current_text(static_cast<PartCategory>(i)) == kLoadedSkinText) return;
    }
    lists.set_accessory_lists_enabled(true);
}

Status draw_part(PartLists& lists, SkinCanvas& canvas, int index) {
    if (index >= 0 && index < kCategoryCount) {
        const PartCategory c = static_cast<PartCategory>(index);
        if (!is_accessory(c)) {
            if (Status s = paint_part(lists, canvas, c); !s) return s;
            if (c == PartCategory::Face || c == PartCategory::Jacket) {
                const PartCategory ac = c == PartCategory::Face ? PartCategory::FaceAc
                                                                : PartCategory::JacketAc;
                if (lists.current_text(ac) != kNothingText) {
                    // Goes one level deep: the accessory branch paints the base part again, then
                    // the accessory, and never calls draw_part.
                    if (Status s = draw_part(lists, canvas, static_cast<int>(ac)); !s) return s;
                }
            }
        } else {
            // Restore the bare base part first, so accessories never stack.
            if (Status s = paint_part(lists, canvas, base_of(c)); !s) return s;
            const std::string name = lists.current_text(c);
            if (name == kNothingText) return Status::success();
            const PartRegion& r = part_region(c);
            // The order matters. With the usual meaning of these raster operations, black in the
            // alpha picture turns the canvas white, so the SrcAnd below leaves the part's own
            // colour there; white in both pictures keeps the base part.
            if (Status s = paint_file(canvas, alpha_picture_path(c, name), r.paint_x, r.paint_y,
                                      RasterOp::MergePaint);
                !s)
                return s;
            if (Status s = paint_file(canvas, part_picture_path(c, name), r.paint_x, r.paint_y,
                                      RasterOp::SrcAnd);
                !s)
                return s;
        }
    }
    enable_accessory_lists(lists);
    return Status::success();
}

Status load_skin(PartLists& lists, SkinCanvas& canvas, const std::string& path) {
    PictureResult picture = load_picture(path);
    if (!picture.ok()) return Status::failure(path, picture.reason);
    canvas.set_whole(picture.image);
    for (int i = 0; i < kBaseCategoryCount; ++i)
        lists.set_current_text(static_cast<PartCategory>(i), kLoadedSkinText);
    lists.set_accessory_lists_enabled(false);
    return Status::success();
}

Status save_skin(const SkinCanvas& canvas, const std::string& path) {
    return save_bmp(canvas.image(), path);
}

}  // namespace cvx
