// Where a window goes beside another: to the right where it fits, else to the
// left, else as far out as the screen allows on the side with more room; level with
// the other window's top unless that would put its bottom off the screen.
#include "editor/window_placement.h"

#include <gtest/gtest.h>

#include <QRect>

namespace cvx::test {
namespace {

TEST(PlaceBeside, RightThenLeftThenAsFarOutAsTheScreenAllows) {
    struct Row {
        const char* what;
        QRect room;
        QRect beside;
        QSize frame;
        QPoint expected;
    };
    const QRect screen(0, 0, 1600, 1000);
    const QRect main(570, 275, 460, 450);  // the main window's frame, centred
    const Row rows[] = {
        {"right", screen, main, {520, 560}, {1039, 275}},
        {"right, the last pixel column used", screen, main, {561, 560}, {1039, 275}},
        {"no room right: left", screen, {1000, 100, 460, 450}, {520, 560}, {471, 100}},
        {"left, the first pixel column used", screen, {1000, 100, 460, 450}, {991, 560}, {0, 100}},
        {"no room either side, more on the right", screen, {500, 100, 460, 450}, {700, 560}, {900, 100}},
        {"no room either side, more on the left", screen, {700, 100, 460, 450}, {700, 560}, {0, 100}},
        {"as high as the screen", screen, main, {1286, 1000}, {314, 0}},
        {"moved up to keep its bottom on the screen", screen, main, {520, 900}, {1039, 100}},
        {"a screen to the right of another, with a panel at its top",
         {1920, 40, 1280, 984},
         {1950, 60, 460, 450},
         {520, 560},
         {1950 + 460 + 9, 60}},
        {"a main window partly above the room",
         {0, 40, 1600, 960},
         {570, 10, 460, 450},
         {520, 560},
         {1039, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QRect placed = place_beside(row.beside, row.frame, row.room, 9);
        EXPECT_EQ(placed.topLeft(), row.expected);
        EXPECT_EQ(placed.size(), row.frame);
        EXPECT_TRUE(row.room.contains(placed)) << "on the screen";
        const bool fits_beside =
            row.room.x() + row.room.width() - (row.beside.right() + 10) >= row.frame.width() ||
            row.beside.x() - 9 - row.room.x() >= row.frame.width();
        if (fits_beside) {
            EXPECT_FALSE(placed.intersects(row.beside)) << "beside, not over it";
        }
    }
}

}  // namespace
}  // namespace cvx::test
