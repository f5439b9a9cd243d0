#pragma once
// A small catalogue in a temporary folder, and a running main window on it.
//
// Every part picture is one flat colour at its category's part size, so a test can
// compose the same picks with the core (on MemoryPartLists) and compare canvases.
// Accessories get an alpha picture that is black on the top-left quarter only.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class QMimeData;
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/part_category.h"
#include "editing/memory_part_lists.h"
#include "editor/dialog_seam.h"
#include "editor/frm_main.h"
#include "skin/skin_canvas.h"

namespace cvx::test {

using Names = std::vector<std::string>;

// The list file contents by category; the default has a few parts everywhere.
std::map<cvx::PartCategory, Names> default_catalogue();

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the catalogue (list files with CR LF, one picture per name) into the
    // temporary folder. Names listed in `without_picture` get no picture.
    void write_catalogue(const std::map<cvx::PartCategory, Names>& lists,
                         const std::vector<std::string>& without_picture = {});
    // Creates the main window on the catalogue in the temporary folder, runs its
    // load handler and, unless told not to, ends the splash phase at once and waits
    // until the window is shown and active.
    frm_main& start(bool end_splash = true);

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    // The temporary folder, and the catalogue in it.
    std::filesystem::path folder() const;
    cvx::Catalogue catalogue() const { return cvx::Catalogue(folder()); }
    QComboBox* combo(const char* name) const;
    static QComboBox* combo_of(frm_main& w, cvx::PartCategory c);

    // The canvas the core composes for these list texts and draw_part calls,
    // starting from the default skin (or from `start`).
    QImage compose_with_core(const std::map<cvx::PartCategory, std::string>& texts,
                             const std::vector<cvx::PartCategory>& draws,
                             const QImage* start = nullptr) const;
    // What the preview shows inside its border.
    QImage preview_pixels() const;
    // Writes a picture of `size` with a different colour in every pixel (seeded by
    // `seed`) as file `name` of the temporary folder, in `format`; gives its pixels.
    QImage write_picture(const QString& name, int seed, QSize size = {256, 256}, const char* format = "BMP");
    // A key with modifiers, as typed on the keyboard into the widget with the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QTemporaryDir dir_;
    // The process's working folder, which nothing may change.
    QString working_folder_;
    std::unique_ptr<frm_main> main_;
};

// Drags `urls` onto window `window` at `pos` (window coordinates) and drops them
// there, as the window system delivers a drag and drop; gives the action the
// window answered the drop with (Qt::IgnoreAction when it refused the drag).
Qt::DropAction drop_urls(QWidget* window, QPoint pos, const QList<QUrl>& urls);
// The same with the dragged data as given.
Qt::DropAction drop_data(QWidget* window, QPoint pos, const QMimeData* data);

// Picks entry `index` of a combo box through its drop-down list with the mouse.
void pick_with_mouse(QComboBox* box, int index);
// Gives the combo box the focus and presses the down (or up) arrow `times` times.
void press_arrow(QComboBox* box, Qt::Key key, int times = 1);
// The colour every picture of part `name` in category `c` is painted with.
QRgb part_colour(cvx::PartCategory c, const std::string& name);

}  // namespace cvx::test
