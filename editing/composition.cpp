#include "composition.h"

#include "catalogue/list_text.h"
#include "catalogue/part_region.h"

namespace cvx {

namespace {

using PicturePath = std::string (*)(PartCategory, const std::string&);

// Gets the picture `path_of` gives for part `name` of `c` and paints it at (x, y).
// Where no file answers to the name's letters, the file named by its bytes in the
// ANSI code page (ansi_file_spelling) is taken; a failure names the first.
Status paint_file(PictureSource& pictures, SkinCanvas& canvas, PicturePath path_of, PartCategory c,
                  const std::string& name, int x, int y, RasterOp op) {
    Result<QImage> picture = pictures.catalogue_picture(path_of(c, name));
    if (!picture && picture.status().reason() == "file not found") {
        if (const std::optional<std::string> ansi = ansi_file_spelling(name)) {
            Result<QImage> copied = pictures.catalogue_picture(path_of(c, *ansi));
            if (copied) picture = std::move(copied);
        }
    }
    if (!picture) return picture.status();
    canvas.paint(picture.value(), x, y, op);
    return Status::success();
}

Status paint_part(PartLists& lists, SkinCanvas& canvas, PartCategory c, PictureSource& pictures) {
    const PartRegion& r = part_region(c);
    return paint_file(pictures, canvas, part_picture_path, c, lists.current_text(c), r.paint_x, r.paint_y,
                      RasterOp::SrcCopy);
}

}  // namespace

void enable_accessory_lists(PartLists& lists) {
    for (PartCategory c : kBaseCategories) {
        if (lists.current_text(c) == kLoadedSkinText) return;
    }
    lists.set_accessory_lists_enabled(true);
}

Status draw_part(PartLists& lists, SkinCanvas& canvas, PartCategory c, PictureSource& pictures) {
    if (is_category(c)) {
        if (!is_accessory(c)) {
            if (Status s = paint_part(lists, canvas, c, pictures); !s) return s;
            if (c == PartCategory::Face || c == PartCategory::Jacket) {
                const PartCategory ac =
                    c == PartCategory::Face ? PartCategory::FaceAc : PartCategory::JacketAc;
                if (lists.current_text(ac) != kNothingText) {
                    if (Status s = draw_part(lists, canvas, ac, pictures); !s) return s;
                }
            }
        } else {
            // Restore the bare base part first, so accessories never stack.
            if (Status s = paint_part(lists, canvas, base_of(c), pictures); !s) return s;
            const std::string name = lists.current_text(c);
            if (name == kNothingText) return Status::success();
            const PartRegion& r = part_region(c);
            if (Status s = paint_file(pictures, canvas, alpha_picture_path, c, name, r.paint_x, r.paint_y,
                                      RasterOp::MergePaint);
                !s)
                return s;
            if (Status s = paint_file(pictures, canvas, part_picture_path, c, name, r.paint_x, r.paint_y,
                                      RasterOp::SrcAnd);
                !s)
                return s;
        }
    }
    enable_accessory_lists(lists);
    return Status::success();
}

}  // namespace cvx
