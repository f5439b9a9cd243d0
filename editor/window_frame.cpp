/*
 * Passes a frame request to the platform and remembers it on the window. request_frame stores the
 * three values as a dynamic property, then calls the set_motif_hints chosen at compile time, which
 * sets an X11 property, changes the Win32 style or does nothing. requested_frame reads the
 * property back, so it tells what was asked for, not what the window manager granted.
 */
#include "window_frame.h"

#include <QGuiApplication>
#include <QVariant>
#include <array>
#include <cstdlib>
#include <cstring>

#if CVX_HAVE_XCB
#include <xcb/xcb.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace cvx {

namespace {

constexpr const char* kProperty = "cvx_frame_hints";

#if CVX_HAVE_XCB && QT_CONFIG(xcb)
void set_motif_hints(QWidget& window, const FrameHints& hints) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;  // not on X11
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    // The 0 lets the server create the atom if it does not exist yet. The reply is malloc'ed by
    // xcb and belongs to the caller, hence the free at the end.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    if (!atom) return;
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> data = {hints.fields, hints.functions, hints.decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        atom->atom, atom->atom, 32, static_cast<std::uint32_t>(data.size()), data.data());
    xcb_flush(connection);
    std::free(atom);
}
#elif defined(_WIN32)
// Windows has no such hints: the window's own style says what is drawn. Without a
// title, the caption and its buttons go and a thin border stays, the window size
// (the client area) staying as it is.
void set_motif_hints(QWidget& window, const FrameHints& hints) {
    // Acts only on a request whose decorations count and leave out the title; the functions field
    // is not read here.
    if (!(hints.fields & FrameHints::kDecorationsField) || (hints.decorations & FrameHints::kTitle)) return;
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
    style &=
        ~static_cast<LONG_PTR>(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    style |= WS_BORDER;
    SetWindowLongPtrW(handle, GWL_STYLE, style);
    // The client area grown by the new style's borders gives the outer size: with borders of 1
    // pixel on each side, 300 x 200 becomes 302 x 202.
    RECT frame = {0, 0, window.width(), window.height()};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)));
    // SWP_FRAMECHANGED makes Windows recalculate the frame for the new style; SWP_NOMOVE makes it
    // ignore the zero position.
    SetWindowPos(handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
#else
void set_motif_hints(QWidget&, const FrameHints&) {}
#endif

}  // namespace

FrameHints dialog_frame_without_title() {
    FrameHints hints;
    hints.fields = FrameHints::kFunctionsField | FrameHints::kDecorationsField;
    hints.functions = FrameHints::kMove;
    hints.decorations = FrameHints::kBorder;
    return hints;
}

void request_frame(QWidget& window, const FrameHints& hints) {
    window.setProperty(kProperty,
                       QVariant::fromValue(QList<uint>{hints.fields, hints.functions, hints.decorations}));
    set_motif_hints(window, hints);
}

std::optional<FrameHints> requested_frame(const QWidget& window) {
    const QList<uint> values = window.property(kProperty).value<QList<uint>>();
    // A window without a request has no such property, which reads as an empty list.
    if (values.size() != 3) return std::nullopt;
    FrameHints hints;
    hints.fields = values[0];
    hints.functions = values[1];
    hints.decorations = values[2];
    return hints;
}

}  // namespace cvx
