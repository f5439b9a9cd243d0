/*
 * Lets the user choose a source picture and turns the ticked rows into an import. A picture
 * arrives through the file dialog or a drop on the skin view, and both ways end in
 * load_source_skin_file(). The import reads the rows and the picture from the widgets at the
 * moment of the click, reports the result, has the part lists read again and signals closed(). A
 * refusal stops after the report.
 */
#include "frm_import.h"

#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>

#include "combo_part_lists.h"
#include "dialog_seam.h"
#include "dropped_file.h"
#include "editor_resources.h"
#include "import/part_import.h"
#include "qt_path/qt_path.h"
#include "skin/picture.h"
#include "skin/skin_canvas.h"
#include "skin_file_dialog.h"
#include "ui_frm_import.h"

using cvx::PartCategory;

namespace {

// The three instructions have fixed label sizes drawn for a narrow dialog font.
// Where the font in use needs more lines than the label holds, the label's font is
// made smaller in quarter points until the whole text shows (not below 6 points).
void fit_text(QLabel* label) {
    // A label at 6.25 points that is still too tall gets one more step to 6.0, where the loop
    // ends. A font sized in pixels reports -1 points and is left alone.
    QFont font = label->font();
    while (label->heightForWidth(label->width()) > label->height() && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
}

}  // namespace

frm_import::frm_import(cvx::PartLists& lists, cvx::Catalogue catalogue)
    : cvx::SecondaryWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lists_(lists),
      catalogue_(std::move(catalogue)),
      ui_(std::make_unique<Ui::frm_import>()) {
    // The pictures must be registered before the icon below is loaded by its resource path.
    cvx::init_editor_resources();
    ui_->setupUi(this);
    setFixedSize(494, 343);
    setWindowIcon(QIcon(QStringLiteral(":/corvatex/corvatex.png")));
    for (QLabel* label : {ui_->lbl_descr, ui_->lbl_descr2, ui_->lbl_descr3}) fit_text(label);

    ui_->pic_skin->set_picture(cvx::default_skin());
    ui_->pic_skin->setAcceptDrops(true);
    // The filter sees the skin view's drag events before the view does, so eventFilter() can
    // handle drops on it.
    ui_->pic_skin->installEventFilter(this);

    // The parameter has been moved from by now, so the root is read from the member.
    cd_loadsave_ = cvx::create_skin_file_dialog(this, cvx::path_text(catalogue_.root()));

    // clicked is sent for user clicks but not for setChecked(), so ticking a box from code leaves
    // its name field as it is.
    for (PartCategory row : cvx::kImportCategories)
        connect(check_box(row), &QCheckBox::clicked, this, [this, row] { toggle_name_field(row); });
    connect(ui_->but_loadskin, &QPushButton::clicked, this, &frm_import::load_source_skin);
    connect(ui_->but_import, &QPushButton::clicked, this, &frm_import::import_parts);
    connect(ui_->but_cancel, &QPushButton::clicked, this, &frm_import::close_import_dialog);

    ui_->pic_skin->setFocus();
}

frm_import::~frm_import() = default;

// The category's numeric value is the index, so this table must follow the enum order, as must the
// one in name_field(). at() throws for a value beyond the table.
QCheckBox* frm_import::check_box(PartCategory row) const {
    const std::array<QCheckBox*, cvx::kImportRowCount> boxes = {
        ui_->chk_face, ui_->chk_jacket, ui_->chk_pants, ui_->chk_pocket, ui_->chk_shoes, ui_->chk_hands};
    return boxes.at(static_cast<std::size_t>(row));
}

QLineEdit* frm_import::name_field(PartCategory row) const {
    const std::array<QLineEdit*, cvx::kImportRowCount> fields = {
        ui_->txt_face, ui_->txt_jacket, ui_->txt_pants, ui_->txt_pocket, ui_->txt_shoes, ui_->txt_hands};
    return fields.at(static_cast<std::size_t>(row));
}

const QImage& frm_import::source_skin() const { return ui_->pic_skin->picture(); }

// Flips the field's own state without looking at the check box. The two agree as long as they
// start out matched and each click runs this once.
void frm_import::toggle_name_field(PartCategory row) {
    QLineEdit* field = name_field(row);
    if (field->isEnabled()) {
        field->setEnabled(false);
        field->clear();
    } else {
        field->setEnabled(true);
    }
}

void frm_import::load_source_skin() {
    const std::optional<QString> path =
        cvx::choose_skin_file(*cd_loadsave_, QFileDialog::AcceptOpen, last_file_name_);
    if (!path) return;  // a cancel ends the command without a change
    load_source_skin_file(*path);
}

void frm_import::load_source_skin_file(const QString& path) {
    last_file_name_ = path;
    const cvx::Result<QImage> picture = cvx::load_picture(cvx::path_bytes(path));
    if (!picture) return;  // no picture: silently keep the source skin
    ui_->pic_skin->set_picture(picture.value());
    // Reached just for a file that loaded, unlike last_file_name_, which is set before the
    // attempt.
    cvx::note_skin_file(path);
}

bool frm_import::eventFilter(QObject* watched, QEvent* event) {
    // The skin view takes one dropped local file as the source skin; anything else
    // is refused there.
    if (watched != ui_->pic_skin) return cvx::SecondaryWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            file_drag_.follow(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::Drop:
            if (const std::optional<QString> path = file_drag_.take(static_cast<QDropEvent*>(event)))
                load_source_skin_file(*path);
            // The event counts as handled even when the drop was refused, so the skin view does
            // not process it as well.
            return true;
        default:
            return cvx::SecondaryWindow::eventFilter(watched, event);
    }
}

void frm_import::import_parts() {
    cvx::ImportRows rows;
    // Unticked rows are passed on too, with their flag false, so each position in rows keeps its
    // category.
    for (int i = 0; i < cvx::kImportRowCount; ++i) {
        const PartCategory row = cvx::kImportCategories[static_cast<std::size_t>(i)];
        rows[static_cast<std::size_t>(i)] = {check_box(row)->isChecked(),
                                             cvx::ComboPartLists::typed_bytes(name_field(row)->text())};
    }
    const cvx::ImportResult result = cvx::import_selected_parts(catalogue_, source_skin(), rows);
    cvx::DialogSeam::information(this, cvx::ComboPartLists::display_text(result.message));
    // Any other outcome goes on to read the lists again.
    if (result.outcome == cvx::ImportResult::Outcome::Refused) return;  // stays open, as typed

    // If reading the lists fails, that is reported in a second message and the dialog still
    // closes, since the import itself has already ended.
    const cvx::Status refreshed = cvx::refresh_lists(catalogue_, lists_);
    if (!refreshed)
        cvx::DialogSeam::information(this, cvx::ComboPartLists::display_text(refreshed.message()));
    close_import_dialog();
}

// Neither hides nor deletes the window; that is left to whoever receives the signal.
void frm_import::close_import_dialog() { emit closed(); }
