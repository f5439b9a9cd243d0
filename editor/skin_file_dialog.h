#pragma once
// The file dialog that "Load skin" and "Save skin" show (the main window's and the
// import dialog's cd_loadsave): Qt's own dialog, given the command's filter and
// the file name chosen last before each showing.

#include <QFileDialog>
#include <QString>

class QWidget;

namespace cvx {

// Creates the dialog as a child of `owner`, named cd_loadsave. Nothing of it stays
// on screen once it closes: the file-name completion list that Qt's dialog pops up
// while a name is typed goes with the dialog, and never shows while it is hidden.
QFileDialog* create_skin_file_dialog(QWidget* owner);

// Sets the dialog up for "Load skin" (AcceptOpen: an existing file, the load
// filter) or "Save skin" (AcceptSave: any name, used as given with no extension
// added and no question from the dialog before replacing a file; the save filter),
// and offers `last_file_name` as the name. With an empty `last_file_name` it offers
// no name at all: the name chosen when the dialog last closed is not kept.
void prepare_skin_file_dialog(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                              const QString& last_file_name);

}  // namespace cvx
