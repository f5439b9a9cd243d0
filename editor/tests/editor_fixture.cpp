/*
 * Builds a catalogue of flat-coloured pictures in a temporary folder, runs the main window on it
 * and replays mouse, key and drag input. A test writes the catalogue before it starts the window,
 * because loading reads that folder; the window's canvas can then be compared with one the core
 * composes from the same files. The dialog seam is shared by the whole process, so it is reset
 * around each test, and the teardown fails if an answer is still queued or the working folder has
 * moved.
 */
#include "editor_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCryptographicHash>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "editing/composition.h"
#include "editor/skin_file_dialog.h"
#include "qt_path/qt_path.h"
#include "skin/picture.h"
#include "skin/picture_source.h"

namespace cvx::test {

using cvx::PartCategory;

// "red", "normal" and "dark green" each stand in two categories, so a mix-up of categories shows
// in the colours.
std::map<PartCategory, Names> default_catalogue() {
    return {
        {PartCategory::Face, {"normal", "Angry", "bored"}}, {PartCategory::Jacket, {"red", "black", "Blue"}},
        {PartCategory::Pants, {"dark green", "jeans"}},     {PartCategory::Pocket, {"dark green", "red"}},
        {PartCategory::Shoes, {"dark blue", "white"}},      {PartCategory::Hands, {"normal", "gloves"}},
        {PartCategory::FaceAc, {"glasses", "beard"}},       {PartCategory::JacketAc, {"belt", "badge"}},
    };
}

// The first three bytes of a hash over "index/name" serve as red, green and blue. The colour is
// the same in every run, and the category's index keeps a red jacket apart from a red pocket.
QRgb part_colour(PartCategory c, const std::string& name) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::number(category_index(c)) + '/' + QByteArray::fromStdString(name),
        QCryptographicHash::Sha1);
    return qRgb(static_cast<unsigned char>(hash[0]), static_cast<unsigned char>(hash[1]),
                static_cast<unsigned char>(hash[2]));
}

void EditorTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    working_folder_ = QDir::currentPath();
    cvx::DialogSeam::reset();
}

void EditorTest::TearDown() {
    // The window goes first, so that whatever it does while closing still falls under the checks
    // below.
    main_.reset();
    QApplication::processEvents();
    // This setting outlives the window, so one test's folder would carry over into the next.
    cvx::set_first_dialog_folder(QString());
    // The editor reads its catalogue where it was given, wherever it was started.
    EXPECT_EQ(QDir::currentPath().toStdString(), working_folder_.toStdString())
        << "the working folder was changed";
    EXPECT_FALSE(cvx::DialogSeam::has_pending_answers()) << "a queued answer was not used";
    cvx::DialogSeam::reset();
}

// `without_picture` is matched by name alone: "red" leaves both the jacket and the pocket without
// a picture. A failed assertion ends only this function, not the test that called it.
void EditorTest::write_catalogue(const std::map<PartCategory, Names>& lists,
                                 const std::vector<std::string>& without_picture) {
    for (const auto& [category, names] : lists) {
        const auto& info = cvx::category_info(category);
        QDir(dir_.path()).mkpath(info.folder);
        QFile list(path(QString::fromLatin1(info.folder) + "/content.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        const auto& region = cvx::part_region(category);
        for (const auto& name : names) {
            list.write(QByteArray::fromStdString(name) + "\r\n");
            // The name is already in the list file here, so the part is listed but has no picture
            // behind it.
            if (std::find(without_picture.begin(), without_picture.end(), name) != without_picture.end())
                continue;
            // The name's bytes unchanged in the file name, whatever they are.
            const std::string stem =
                QFile::encodeName(dir_.path()).toStdString() + "/" + info.folder + "/" + name;
            QImage picture(region.part_width, region.part_height, QImage::Format_RGB32);
            picture.fill(part_colour(category, name));
            // BMP data under a .gif name: readers must go by the content.
            ASSERT_TRUE(cvx::save_bmp(picture, stem + ".gif").ok());
            if (cvx::is_accessory(category)) {
                QImage alpha(region.part_width, region.part_height, QImage::Format_RGB32);
                alpha.fill(Qt::white);
                // Halves round down: a part 7 pixels wide gets 3 black columns.
                for (int y = 0; y < region.part_height / 2; ++y)
                    for (int x = 0; x < region.part_width / 2; ++x) alpha.setPixel(x, y, qRgb(0, 0, 0));
                ASSERT_TRUE(cvx::save_bmp(alpha, stem + " alpha.gif").ok());
            }
        }
    }
}

std::filesystem::path EditorTest::folder() const { return cvx::fs_path(dir_.path()); }

// A second call builds the new window before it destroys the previous one, so references from
// earlier calls must not be used afterwards. A failed load is recorded, but the window is still
// returned, with its splash phase not ended.
frm_main& EditorTest::start(bool end_splash) {
    main_ = std::make_unique<frm_main>(folder());
    const bool loaded = main_->load();
    EXPECT_TRUE(loaded);
    if (end_splash && loaded) {
        main_->end_splash();
        // Keyboard focus needs an active window, and press() relies on it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    }
    return *main_;
}

QComboBox* EditorTest::combo(const char* name) const {
    return main_->findChild<QComboBox*>(QString::fromLatin1(name));
}

QComboBox* EditorTest::combo_of(frm_main& w, PartCategory c) { return w.lists().combo(c); }

// Draws in the order given on a fresh canvas. With `start`, pixels that no part covers keep that
// picture, as they do in the editor after a load.
QImage EditorTest::compose_with_core(const std::map<PartCategory, std::string>& texts,
                                     const std::vector<PartCategory>& draws, const QImage* start) const {
    cvx::MemoryPartLists lists;
    for (const auto& [category, text] : texts) lists.set_current_text(category, text);
    cvx::SkinCanvas canvas;
    if (start) canvas.set_whole(*start);
    cvx::FilePictureSource pictures(catalogue());
    for (PartCategory c : draws) {
        const cvx::Status status = cvx::draw_part(lists, canvas, c, pictures);
        EXPECT_TRUE(status.ok()) << status.message();
    }
    return canvas.image();
}

QImage EditorTest::preview_pixels() const {
    auto* box = main_->findChild<QWidget*>(QStringLiteral("pic_full"));
    // Image comparison takes the pixel format into account, hence the conversion. The copy then
    // skips the one-pixel border, counted in device pixels, so it expects a pixel ratio of 1.
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.copy(1, 1, cvx::SkinCanvas::kSize, cvx::SkinCanvas::kSize);
}

// Both factors are odd, so within 256 x 256 red differs for each x and green for each y; beyond
// that the pattern repeats. With seed 1, pixel (1, 0) is (38, 17, 0). The result is the picture as
// painted, not as read back, which matters for a lossy format.
QImage EditorTest::write_picture(const QString& name, int seed, QSize size, const char* format) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(
                x, y, qRgb((x * 7 + seed * 31) & 255, (y * 5 + seed * 17) & 255, (x ^ y ^ seed) & 255));
    EXPECT_TRUE(picture.save(path(name), format)) << name.toStdString();
    return picture;
}

void EditorTest::press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
}

Qt::DropAction drop_urls(QWidget* window, QPoint pos, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    return drop_data(window, pos, &data);
}

// The events go to the native window, which passes them on to the widget at `pos`, so `window`
// must be a top-level widget that already has its handle. Enter, move and drop follow in that
// order; a refusal of either of the first two sends a leave and no drop.
Qt::DropAction drop_data(QWidget* window, QPoint pos, const QMimeData* data) {
    QWindow* handle = window->windowHandle();
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    if (!enter.isAccepted() || enter.dropAction() == Qt::IgnoreAction) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return Qt::IgnoreAction;
    }
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    QApplication::processEvents();
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void pick_with_mouse(QComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // A release right after the popup opens is taken for the end of the opening
    // click; wait as a person would.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport. The entry
    // must be visible without scrolling.
    const QRect item = view->visualRect(view->model()->index(index, 0));
    // Moving there first puts the pointer over the entry before the click, as a real mouse would.
    QTest::mouseMove(view->viewport(), item.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();
}

// The keys go straight to the box with its list closed, so each press steps one entry; posted
// events run once, after the last press.
void press_arrow(QComboBox* box, Qt::Key key, int times) {
    box->setFocus();
    for (int i = 0; i < times; ++i) QTest::keyClick(box, key);
    QApplication::processEvents();
}

}  // namespace cvx::test
