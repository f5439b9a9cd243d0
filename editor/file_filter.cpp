#include "file_filter.h"

#include <QFileSystemModel>

namespace cvx {

namespace {

constexpr const char* kPatternsProperty = "cvx_file_patterns";

void apply_patterns(QFileDialog& dialog) {
    const QStringList patterns = dialog.property(kPatternsProperty).toStringList();
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        model->setNameFilterDisables(false);  // hide what does not match
        model->setNameFilters(patterns);
    }
}

}  // namespace

FileFilter load_skin_filter() {
    return {"Graphic files (*.bmp; *.rle; *.gif; *.jpg; *.jpeg)",
            {"*.bmp", "*.rle", "*.gif", "*.jpg", "*.jpeg"}};
}

FileFilter save_skin_filter() { return {"Graphic file (*.bmp)", {"*.bmp"}}; }

void set_file_filter(QFileDialog& dialog, const FileFilter& filter) {
    dialog.setProperty(kPatternsProperty, filter.patterns);
    dialog.setNameFilter(QString::fromLatin1(filter.text));
    apply_patterns(dialog);
    // Picking the entry in the file-type box makes Qt derive the patterns from the
    // text again: put ours back each time.
    QObject::disconnect(&dialog, &QFileDialog::filterSelected, nullptr, nullptr);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString&) { apply_patterns(dialog); });
}

QStringList file_dialog_patterns(const QFileDialog& dialog) {
    if (auto* model = dialog.findChild<QFileSystemModel*>()) return model->nameFilters();
    return dialog.property(kPatternsProperty).toStringList();
}

}  // namespace cvx
