#pragma once
// The 256 x 256 RGB skin that the editor edits, and painting pictures onto it.

#include <QImage>
#include <cstdint>
#include <functional>

namespace cvx {

// The three raster operations, with their Windows codes; they work bit by bit on
// the 24 RGB bits of each pixel.
enum class RasterOp : std::uint32_t {
    SrcCopy = 0xCC0020,     // result = picture
    MergePaint = 0xBB0226,  // result = (NOT picture) OR canvas
    SrcAnd = 0x8800C6,      // result = picture AND canvas
};
inline constexpr RasterOp SRCCOPY = RasterOp::SrcCopy;
inline constexpr RasterOp MERGEPAINT = RasterOp::MergePaint;
inline constexpr RasterOp SRCAND = RasterOp::SrcAnd;

// Paints the whole `picture` onto `target` (Format_RGB32) with its top-left pixel at
// (x, y), at its own size; pixels falling outside `target` are dropped. Pictures in
// other formats (palettes included) are converted to RGB first. Results stay opaque.
void paint_image(QImage& target, const QImage& picture, int x, int y, RasterOp op);

class SkinCanvas {
public:
    static constexpr int kSize = 256;

    // Starts with the built-in default skin.
    SkinCanvas();
    // Starts with `picture` set as the whole canvas (see set_whole).
    explicit SkinCanvas(const QImage& picture);

    // The 256 x 256 pixels as they stand, Format_RGB32, alpha always 0xff.
    const QImage& image() const { return image_; }
    QRgb pixel(int x, int y) const { return image_.pixel(x, y); }

    // paint_picture on this canvas.
    void paint(const QImage& picture, int x, int y, RasterOp op = RasterOp::SrcCopy);

    // Clears the canvas to black and draws `picture` at (0, 0) at its own size:
    // a larger picture keeps its top-left 256 x 256 pixels, a smaller one leaves
    // black around it.
    void set_whole(const QImage& picture);

    // Called after every change of the pixels (the preview repaints from it).
    void set_on_change(std::function<void()> on_change) { on_change_ = std::move(on_change); }

private:
    void changed();

    QImage image_;
    std::function<void()> on_change_;
};

// Paints `picture` onto the canvas at (x, y) with `op` (SRCCOPY by default).
inline void paint_picture(SkinCanvas& canvas, const QImage& picture, int x, int y,
                          RasterOp op = RasterOp::SrcCopy) {
    canvas.paint(picture, x, y, op);
}

// The built-in default skin: 256 x 256, the initial content of the canvas and of the
// import dialog's skin view. Format_RGB32.
const QImage& default_skin();

}  // namespace cvx
