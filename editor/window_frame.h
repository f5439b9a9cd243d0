#pragma once
// The frame that the window manager draws around a window, asked for through the
// Motif window-manager hints (_MOTIF_WM_HINTS), which X11 window managers read.
//
// Qt sets these hints from a window's flags, and no combination of flags asks for
// a frame without a title bar: a window without a title hint gets no frame at all.
// The about window and the splash window want exactly that (a fixed frame, no title
// bar, no title-bar buttons), so they set the hints themselves. On Windows the same
// request becomes the window's own style (a thin border, no caption).

#include <QWidget>
#include <cstdint>
#include <optional>

namespace cvx {

struct FrameHints {
    // Which of the next fields count.
    static constexpr std::uint32_t kFunctionsField = 1u << 0;
    static constexpr std::uint32_t kDecorationsField = 1u << 1;
    // What the window manager draws.
    static constexpr std::uint32_t kBorder = 1u << 1;
    static constexpr std::uint32_t kResizeHandles = 1u << 2;
    static constexpr std::uint32_t kTitle = 1u << 3;
    static constexpr std::uint32_t kMenu = 1u << 4;
    static constexpr std::uint32_t kMinimizeButton = 1u << 5;
    static constexpr std::uint32_t kMaximizeButton = 1u << 6;
    // What the window manager lets the user do.
    static constexpr std::uint32_t kResize = 1u << 1;
    static constexpr std::uint32_t kMove = 1u << 2;
    static constexpr std::uint32_t kMinimize = 1u << 3;
    static constexpr std::uint32_t kMaximize = 1u << 4;
    static constexpr std::uint32_t kClose = 1u << 5;

    std::uint32_t fields = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
};

// A fixed frame without title bar and buttons: the border only; the window can be
// moved, but not resized, minimised, maximised or closed from its frame.
FrameHints dialog_frame_without_title();

// Asks the window manager for `hints` on `window`, a top-level window whose native
// window exists (call it from the window's showEvent, which comes before the window
// is mapped, each time). On X11 this sets _MOTIF_WM_HINTS; elsewhere the request is
// only recorded.
void request_frame(QWidget& window, const FrameHints& hints);

// The hints last requested for `window`.
std::optional<FrameHints> requested_frame(const QWidget& window);

}  // namespace cvx
