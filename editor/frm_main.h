#pragma once
// The main window of the editor: eight part lists, the skin preview, the file
// commands and the two pictures that open the about and database-information
// windows. It owns the skin canvas, the part lists, the random source and the one
// file dialog cd_loadsave shared by "Load skin" and "Save skin".
//
// Secondary windows (about, database information, import) are opened with
// open_dialog() and hand control back with close_dialog(): while one is open the
// main window keeps being drawn as it is but takes no mouse or keyboard input.
// They are top-level windows without a parent and without a taskbar owner.
//
// Beyond its controls the window answers keys and the mouse (none of which changes
// its layout): undo and redo of the commands that changed the skin, the clipboard,
// a dropped picture file, keys for the four buttons, and the "Skin zoom" window,
// opened by a double-click on the preview or Enter while the preview has the focus.

#include <QFileDialog>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/part_category.h"
#include "catalogue_search/catalogue_start.h"
#include "combo_part_lists.h"
#include "editing/composition.h"
#include "editing/random_skin.h"
#include "editing/skin_file.h"
#include "skin/skin_canvas.h"

#include "dropped_file.h"
#include "frm_Splash.h"
#include "frm_zoom.h"
#include "input_blocker.h"
#include "secondary_window.h"
#include "undo/editor_state.h"
#include "undo/undo_history.h"

namespace Ui {
class frm_main;
}

class frm_main : public QWidget {
    Q_OBJECT
public:
    // The editor on the catalogue `start` (catalogue_search/catalogue_start.h): the
    // one the start-up's search found, or, where it found none, the folder the
    // editor was started in, which does not read.
    explicit frm_main(cvx::StartCatalogue start, QWidget* parent = nullptr);
    // The editor on the catalogue in the folder `catalogue_folder`, the folder it
    // was started in.
    explicit frm_main(const std::filesystem::path& catalogue_folder, QWidget* parent = nullptr);
    ~frm_main() override;

    // Start-up, the window's load handler, in this order: hides this window, shows
    // the splash window, sizes the preview to 258 x 258 (the canvas one to one inside
    // the border), seeds the random source from the time of day and fills the eight
    // lists from the catalogue. The splash window's timer then
    // ends the splash phase (end_splash). When a list file is missing, unreadable or
    // empty, a message box names the file and the reason, the splash goes, the main
    // window is never shown, and the result is false: the program ends with a
    // non-zero exit code.
    //
    // When no catalogue was found, the message asks instead whether to choose the
    // catalogue's folder; Yes shows a folder dialog, and the lists are filled from
    // the folder chosen, which becomes the catalogue (the splash phase starts anew
    // for it). One that does not read is reported the same way, with the same
    // offer. No, or a cancelled folder dialog, ends the start-up as above. What is
    // read, said and asked when is read_start_catalogue's
    // (catalogue_search/catalogue_start.h); this window shows the message boxes and
    // the folder dialog.
    bool load();

    // Ends the splash phase: closes and discards the splash window, shows this one.
    void end_splash();

    // Stops this window taking input (it stays drawn as it is), creates the
    // secondary window with `create` (its constructor is its load event), centres
    // and shows it, not modal, and returns it. Its closed() signal runs
    // close_dialog for it.
    cvx::SecondaryWindow* open_dialog(const std::function<cvx::SecondaryWindow*()>& create);
    // Discards `window` (the one open_dialog opened; anything else is ignored),
    // lets this window take input again, shows it and brings it to the front.
    void close_dialog(QWidget* window);
    // False between open_dialog and the matching close_dialog.
    bool takes_input() const { return !blocker_->blocked(); }

    // The commands, as the controls run them. A picture that cannot be read while
    // composing, and a skin file that cannot be written, end the command with a
    // message box that names the file and the reason; the editor goes on. A load
    // ends silently on any failure, and a cancelled dialog ends either command
    // silently. "Save skin" over an existing file that is no picture the editor can
    // read asks first (No, the default, writes nothing); a picture is replaced
    // without a question.
    //
    // The file dialog offers the file of the last load that succeeded or of the
    // last save that went ahead: a file that did not load is never offered, so that
    // a save right after it cannot take its place.
    //
    // A command that changes the canvas, the lists' texts or the accessory lists'
    // enabled state becomes one step of the undo history (a pick with its cascade,
    // "Generate random", "Load skin", a dropped file, a pasted picture); a new step
    // drops the steps that could be redone. Picks in one list that follow each
    // other with nothing else in between (no other command, no typing, no undo or
    // redo, no save, copy or secondary window) are one step: browsing a list with
    // the arrow keys is undone at once, back to the state before its first pick.
    void draw_part(cvx::PartCategory c);
    void load_skin();
    void save_skin();
    void generate_random();
    // Loads the picture file at `path` as "Load skin" does with the file chosen in
    // its dialog (the dialog then offers that name next time, if it loaded), for a
    // picture named on the command line or dropped on the window. A file that is no
    // picture changes nothing. Gives the outcome.
    cvx::Status load_skin_file(const QString& path);
    // A picture named on the command line: loaded as load_skin_file does, but one
    // that cannot be read (missing, or no picture) is named in a message with the
    // reason, shown once the main window is on the screen.
    void load_start_picture(const QString& path);
    // A message for the user at start-up, shown once the main window is on the
    // screen (at once when it is already); several are shown as one.
    void show_after_start(const QString& message);

    // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y: the state before the last step, or after
    // the step undone last. Without such a step nothing happens.
    void undo();
    void redo();
    // Ctrl+C: the 256 x 256 canvas onto the clipboard as an image.
    void copy_canvas();
    // Ctrl+V: an image on the clipboard is loaded as "Load skin" loads a file (its
    // top-left 256 x 256 pixels); without an image nothing happens.
    void paste();
    // Opens the "Skin zoom" window, or brings the open one to the front. A new one
    // stands beside this window where the screen has room for it, and is never
    // larger than the screen's available area, its frame included (the picture
    // then scrolls at the factor kept).
    frm_zoom* open_zoom_window();
    frm_zoom* zoom_window() const { return zoom_; }
    const cvx::UndoHistory& history() const { return history_; }

    // The catalogue the lists were read from.
    const cvx::Catalogue& catalogue() const { return catalogue_; }
    cvx::ComboPartLists& lists() { return *lists_; }
    const cvx::ComboPartLists& lists() const { return *lists_; }
    cvx::SkinCanvas& canvas() { return canvas_; }
    QFileDialog* file_dialog() const { return cd_loadsave_; }
    frm_Splash* splash() const { return splash_; }
    cvx::SecondaryWindow* open_window() const { return open_window_; }
    // The name the shared file dialog offers next (empty at first).
    const QString& last_file_name() const { return last_file_name_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The catalogue's folder as the windows show paths.
    QString catalogue_folder() const;
    void report(const cvx::Status& status);
    // Whether "Save skin" may write `path`: asks first when it is an existing file
    // that is no picture the editor can read.
    bool may_replace(const QString& path);
    // What the start-up asks of this window (cvx::CatalogueStartSeam): the lists
    // filled afresh from the catalogue in `folder`, which becomes the catalogue;
    // the message box that says why the catalogue does not read (true for a Yes to
    // its question); the folder dialog.
    cvx::Status read_catalogue(const std::filesystem::path& folder);
    bool tell_catalogue_trouble(const cvx::CatalogueTrouble& trouble);
    std::optional<std::filesystem::path> choose_catalogue_folder();
    // Runs `command` as one step of the undo history, from the state `before` (the
    // state now when not given); a pick gives its list as `run`.
    void run_step(const std::function<void()>& command, std::optional<cvx::EditorState> before = std::nullopt,
                  std::optional<cvx::PartCategory> run = std::nullopt);
    // Sizes the new zoom window to show the whole picture where the screen has room
    // for it, and places it beside this window.
    void place_zoom_window();
    // The editor's keys (undo, redo, copy, paste, the four buttons) on `window`.
    void add_shortcuts(QWidget* window);
    // One of the editor's keys, and what it does.
    struct EditorKey {
        QKeyCombination keys;
        void (*run)(frm_main&);
    };
    // The editor's keys: the shortcuts are made from this table, and the lists'
    // text editing gives way to exactly these keys (cvx::ListKeyFilter).
    static const std::vector<EditorKey>& editor_keys();
    static bool is_editor_key(const QKeyEvent* event);

    std::unique_ptr<Ui::frm_main> ui_;
    std::unique_ptr<cvx::ComboPartLists> lists_;
    cvx::SkinCanvas canvas_;
    cvx::TimeSeededRandom random_;
    QFileDialog* cd_loadsave_ = nullptr;
    QString last_file_name_;
    cvx::Catalogue catalogue_;
    // The catalogue the start-up reads first.
    cvx::StartCatalogue start_;
    // A message that waits for the end of the splash phase.
    QString message_after_splash_;
    QPointer<frm_Splash> splash_;
    QPointer<cvx::SecondaryWindow> open_window_;
    cvx::InputBlocker* blocker_ = nullptr;
    cvx::UndoHistory history_;
    // The state just before the latest key, click or wheel turn on a list, and
    // which list: what a pick changes from (the list shows the picked entry by the
    // time it reports the pick; cvx::PickWatcher).
    std::optional<std::pair<cvx::PartCategory, cvx::EditorState>> before_pick_;
    QPointer<frm_zoom> zoom_;
    cvx::FileDrag file_drag_;
};
