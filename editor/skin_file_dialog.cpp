#include "skin_file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QWidget>

#include "dialog_seam.h"
#include "file_filter.h"

namespace cvx {

namespace {

// Keeps the completion list of a file dialog off the screen while the dialog is
// not: when the dialog closes, the list would otherwise stay where it was, above
// whatever lies under it, and take the next click.
class CompletionListGuard : public QObject {
public:
    CompletionListGuard(QFileDialog* dialog, QWidget* list) : QObject(dialog), dialog_(dialog) {
        list->installEventFilter(this);
        QObject::connect(dialog, &QDialog::finished, list, &QWidget::hide);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !dialog_->isVisible()) static_cast<QWidget*>(watched)->hide();
        return false;
    }

private:
    QFileDialog* dialog_;
};

// The folder the next dialog opens in, when set_first_dialog_folder was called.
QString& dialog_folder() {
    static QString folder;
    return folder;
}

// Offers no name: empties the name field and the selection of the file list.
void offer_no_name(QFileDialog& dialog) {
    // Qt's dialog keeps the file chosen when it last closed, both in its name field
    // and as the selected entry of its file list (which wins over the field).
    for (const char* name : {"listView", "treeView"})
        if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name)))
            if (view->selectionModel()) view->selectionModel()->clearSelection();
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->clear();
}

}  // namespace

QFileDialog* create_skin_file_dialog(QWidget* owner, const QString& folder) {
    auto* dialog = new QFileDialog(owner, QString(), folder);
    dialog->setObjectName(QStringLiteral("cd_loadsave"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup()) new CompletionListGuard(dialog, list);
    return dialog;
}

void prepare_skin_file_dialog(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                              const QString& last_file_name) {
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        set_file_filter(dialog, load_skin_filter());
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        // The chosen path is used as given: no extension is added and an existing
        // file is replaced without a question.
        dialog.setDefaultSuffix(QString());
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        set_file_filter(dialog, save_skin_filter());
    }
    if (!last_file_name.isEmpty())
        dialog.selectFile(last_file_name);
    else
        offer_no_name(dialog);
}

std::optional<QString> choose_skin_file(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                                        const QString& last_file_name) {
    const QString& folder = dialog_folder();
    QString offered = last_file_name;
    if (!folder.isEmpty() && !offered.isEmpty() && QFileInfo(offered).absolutePath() != folder)
        offered.clear();
    prepare_skin_file_dialog(dialog, mode, offered);
    if (!folder.isEmpty() && offered.isEmpty()) dialog.setDirectory(folder);
    std::optional<QString> chosen = DialogSeam::get_file_name(dialog, offered);
    if (chosen) note_skin_file(*chosen);
    return chosen;
}

void set_first_dialog_folder(const QString& first_folder) { dialog_folder() = first_folder; }

void note_skin_file(const QString& path) {
    if (!dialog_folder().isEmpty()) dialog_folder() = QFileInfo(path).absolutePath();
}

QString pictures_folder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

}  // namespace cvx
