#pragma once
// The skin file filters of "Load skin" and "Save skin", and how a Qt file dialog is
// given one: the dialog shows the filter text as written, while its file list
// matches the patterns. (Qt would take the patterns from the text in parentheses,
// split at spaces; "*.bmp;" with its semicolon matches nothing.)

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace cvx {

struct FileFilter {
    const char* text;      // shown in the dialog's file-type box
    QStringList patterns;  // matched against file names, ignoring case
};

// "Load skin" (main window and import dialog): BMP, RLE, GIF and JPEG files.
FileFilter load_skin_filter();
// "Save skin": BMP files.
FileFilter save_skin_filter();

// Makes `filter` the dialog's one filter entry. The dialog must be Qt's own
// (QFileDialog::DontUseNativeDialog), whose file list can be given the patterns.
void set_file_filter(QFileDialog& dialog, const FileFilter& filter);

// The patterns the dialog's file list matches at present.
QStringList file_dialog_patterns(const QFileDialog& dialog);

}  // namespace cvx
