/*
 * Moves whole skins between files and the canvas. Loading reads first and touches canvas and lists
 * only once it has a picture.
 */
#include "skin_file.h"

#include "skin/picture.h"

namespace cvx {

Status load_skin(PartLists& lists, SkinCanvas& canvas, const std::string& path, PictureSource& pictures) {
    const Result<QImage> picture = pictures.file_picture(path);
    if (!picture) return picture.status();
    load_skin_picture(lists, canvas, picture.value());
    return Status::success();
}

void load_skin_picture(PartLists& lists, SkinCanvas& canvas, const QImage& picture) {
    canvas.set_whole(picture);
    for (PartCategory c : kBaseCategories) lists.set_current_text(c, kLoadedSkinText);
    // The accessory texts stay, so a later face pick still lays on the accessory named there.
    lists.set_accessory_lists_enabled(false);
}

Status save_skin(const SkinCanvas& canvas, const std::string& path) { return save_bmp(canvas.image(), path); }

}  // namespace cvx
