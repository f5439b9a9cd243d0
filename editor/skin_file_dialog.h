#pragma once
// The file dialog that "Load skin" and "Save skin" show (the main window's and the
// import dialog's cd_loadsave): Qt's own dialog, given the command's filter and
// the file name chosen last before each showing.

#include <QFileDialog>
#include <QString>
#include <optional>

class QWidget;

namespace cvx {

// Creates the dialog as a child of `owner`, named cd_loadsave, opening in `folder`
// (the catalogue's). Nothing of it stays on screen once it closes: the file-name
// completion list that Qt's dialog pops up while a name is typed goes with the
// dialog, and never shows while it is hidden.
QFileDialog* create_skin_file_dialog(QWidget* owner, const QString& folder);

// Sets the dialog up for "Load skin" (AcceptOpen: an existing file, the load
// filter) or "Save skin" (AcceptSave: any name, used as given with no extension
// added and no question from the dialog before replacing a file; the save filter),
// and offers `last_file_name` as the name. With an empty `last_file_name` it offers
// no name at all: the name chosen when the dialog last closed is not kept.
void prepare_skin_file_dialog(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                              const QString& last_file_name);

// Prepares the dialog as above, shows it (through DialogSeam) and gives the path
// chosen, or nothing for a cancel. Where set_first_dialog_folder has been called,
// the dialog opens in the folder that says, offering `last_file_name` only when it
// lies there.
std::optional<QString> choose_skin_file(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                                        const QString& last_file_name);

// Where the dialogs open. By default they open in the catalogue's folder (the one
// the editor was started in, when it found its catalogue there), or in the folder
// of the name they offer. An editor that works in a catalogue found elsewhere (started from the
// desktop menu) must not lead the user into that folder, which is often a hidden
// one: from this call on, every dialog opens in `first_folder` until a file has been
// chosen in one of them (the main window's or the import dialog's), and then in the
// folder of the file chosen last. An empty `first_folder` turns this off again.
void set_first_dialog_folder(const QString& first_folder);
// A skin file came in by other means than a dialog (a drop, the command line): once
// set_first_dialog_folder is on, later dialogs open in its folder as if it had been
// chosen in one.
void note_skin_file(const QString& path);

// The user's pictures folder (Qt's standard location), or the home folder where
// that does not exist.
QString pictures_folder();

}  // namespace cvx
