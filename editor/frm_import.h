#pragma once
// The import dialog: the user loads a skin picture into the skin view, ticks the
// categories to take from it, names each and imports them into the catalogue
// (the cutting, checks and writing are import/part_import.h) and reads the part
// lists it was given again. A title bar without buttons; "Cancel", the end of an
// import and any close request that reaches the window emit closed(). Enter and
// the space bar act on the button that has the focus; Escape does nothing.

#include <QFileDialog>
#include <QImage>
#include <QString>
#include <array>
#include <memory>

#include "catalogue/catalogue.h"
#include "dropped_file.h"
#include "editing/part_lists.h"
#include "secondary_window.h"

class QCheckBox;
class QLineEdit;
namespace Ui {
class frm_import;
}

class frm_import : public cvx::SecondaryWindow {
    Q_OBJECT
public:
    // Opened by the main window's open_dialog: every opening starts afresh, all
    // rows unticked and empty, the built-in default skin in the skin view. The
    // import writes into `catalogue` and then rebuilds `lists` (the main window's
    // lists of that catalogue), which must outlive the dialog.
    frm_import(cvx::PartLists& lists, cvx::Catalogue catalogue);
    ~frm_import() override;

    // Run by a click on a row's check box (mouse or space bar): a disabled name
    // field becomes enabled (still empty), an enabled one disabled and emptied.
    void toggle_name_field(cvx::PartCategory row);
    // "Load skin": picks a picture file and makes it the source skin. A cancel ends
    // silently with nothing changed.
    void load_source_skin();
    // Makes the picture file at `path` the source skin, as "Load skin" does with the
    // file chosen in its dialog; also what a file dropped on the skin view does.
    // The name becomes the one the dialog offers next, even for a file that is no
    // picture (which silently keeps the source skin). The main window never offers
    // a file that did not load, because it saves under the name it offers; this
    // dialog only reads, so offering the name again costs nothing and lets the
    // user correct a slip in it.
    void load_source_skin_file(const QString& path);
    // "Import selected parts": imports every ticked row with a name, reports it,
    // rebuilds the part lists and closes. A refused name leaves the
    // dialog open as it is, with nothing written.
    void import_parts();
    // "Cancel" and the end of an import: the dialog is done (closed()); the main
    // window discards it and takes input again.
    void close_import_dialog();

    // The picture the import cuts from (the skin view's picture).
    const QImage& source_skin() const;
    QFileDialog* file_dialog() const { return cd_loadsave_; }
    // The file name chosen last in "Load skin" during this opening (empty at first).
    const QString& last_file_name() const { return last_file_name_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* check_box(cvx::PartCategory row) const;
    QLineEdit* name_field(cvx::PartCategory row) const;

    cvx::PartLists& lists_;
    cvx::Catalogue catalogue_;
    std::unique_ptr<Ui::frm_import> ui_;
    QFileDialog* cd_loadsave_ = nullptr;
    QString last_file_name_;
    cvx::FileDrag file_drag_;
};
