#include "frm_main.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QTimer>

#include "catalogue/catalogue.h"
#include "dialog_seam.h"
#include "editor_resources.h"
#include "frm_Splash.h"
#include "frm_about.h"
#include "frm_dbinfo.h"
#include "frm_import.h"
#include "skin_file_dialog.h"
#include "ui_frm_main.h"
#include "window_placement.h"

namespace {

std::string path_bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

frm_main::frm_main(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frm_main>()) {
    cvx::init_editor_resources();
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(454, 420);
    setWindowIcon(QIcon(QStringLiteral(":/corvatex/corvatex.png")));

    using cvx::PartCategory;
    const std::array<QComboBox*, cvx::kCategoryCount> combos = {
        ui_->com_face,  ui_->com_jacket, ui_->com_pants,   ui_->com_pocket,
        ui_->com_shoes, ui_->com_hands,  ui_->com_face_ac, ui_->com_jacket_ac,
    };
    lists_ = std::make_unique<cvx::ComboPartLists>(combos);
    for (int i = 0; i < cvx::kCategoryCount; ++i) {
        QComboBox* box = combos[static_cast<std::size_t>(i)];
        // Typing composes nothing: no completer that could pick an entry, and
        // finishing an edit (Enter, or leaving the field) with an entry's text does
        // not pick that entry, as Qt's combo box would do.
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setDuplicatesEnabled(true);
        QObject::disconnect(box->lineEdit(), SIGNAL(editingFinished()), box,
                            static_cast<const char*>(nullptr));
        connect(box, &QComboBox::activated, this, [this, i](int) { draw_part(i); });
    }

    ui_->pic_full->show_image(&canvas_.image());
    canvas_.set_on_change([this] { ui_->pic_full->update(); });

    const QPixmap info(QStringLiteral(":/corvatex/info.gif"));
    ui_->img_about->setPixmap(info);
    ui_->img_dbinfo->setPixmap(info);

    cd_loadsave_ = cvx::create_skin_file_dialog(this);

    connect(ui_->but_load, &QPushButton::clicked, this, &frm_main::load_skin);
    connect(ui_->but_save, &QPushButton::clicked, this, &frm_main::save_skin);
    connect(ui_->but_random, &QPushButton::clicked, this, &frm_main::generate_random);
    connect(ui_->img_about, &cvx::ClickablePicture::clicked, this,
            [this] { open_dialog([] { return new frm_about(); }); });
    connect(ui_->img_dbinfo, &cvx::ClickablePicture::clicked, this,
            [this] { open_dialog([this] { return new frm_dbinfo(lists()); }); });
    connect(ui_->but_import, &QPushButton::clicked, this,
            [this] { open_dialog([this] { return new frm_import(lists()); }); });
    blocker_ = new cvx::InputBlocker(this);

    ui_->com_face->setFocus();
}

frm_main::~frm_main() {
    delete open_window_.data();
    delete splash_.data();
}

bool frm_main::load() {
    hide();

    splash_ = new frm_Splash();
    connect(splash_, &frm_Splash::finished, this, &frm_main::end_splash);
    cvx::centre_on_screen(splash_);
    splash_->show();

    // The canvas one to one inside the one-pixel border.
    ui_->pic_full->resize(cvx::SkinCanvas::kSize + 2, cvx::SkinCanvas::kSize + 2);

    random_.seed(cvx::seconds_since_midnight());

    const cvx::Status filled = cvx::fill_lists(*lists_);
    if (!filled) {
        // The main window must never show: stop the splash timer before the message
        // box runs its own event loop.
        splash_->tim_count()->stop();
        // Name the folder too: a catalogue is read from the folder the editor was
        // started in, and starting it elsewhere is the usual cause.
        const QString note = !catalogue_note_.isEmpty()
                                 ? catalogue_note_
                                 : QStringLiteral("The catalogue is read from the folder the "
                                                  "editor was started in:\n") +
                                       QDir::toNativeSeparators(QDir::currentPath());
        cvx::DialogSeam::information(
            nullptr, cvx::ComboPartLists::display_text(filled.message()) + QStringLiteral("\n\n") + note);
        delete splash_.data();
        return false;
    }
    return true;
}

void frm_main::end_splash() {
    if (!splash_) return;
    frm_Splash* splash = splash_;
    splash_ = nullptr;
    // Show this window before the splash goes, so the application never sees a
    // moment without a visible window.
    cvx::centre_on_screen(this);
    show();
    raise();
    activateWindow();
    ui_->com_face->setFocus();
    splash->hide();
    splash->deleteLater();
}

cvx::SecondaryWindow* frm_main::open_dialog(
    const std::function<cvx::SecondaryWindow*()>& create) {
    blocker_->set_blocked(true);
    cvx::SecondaryWindow* window = create();
    open_window_ = window;
    connect(window, &cvx::SecondaryWindow::closed, this, [this, window] { close_dialog(window); });
    cvx::centre_on_screen(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void frm_main::close_dialog(QWidget* window) {
    if (!window || window != open_window_) return;
    open_window_ = nullptr;
    window->hide();
    window->deleteLater();
    blocker_->set_blocked(false);
    show();
    raise();
    activateWindow();
}

void frm_main::closeEvent(QCloseEvent* event) {
    // While a secondary window is open the main window takes no input, a close
    // request included; otherwise closing it ends the program.
    if (!takes_input()) {
        event->ignore();
        return;
    }
    event->accept();
}

void frm_main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Under a window manager a click on this window activates it and lifts it over
    // the open secondary window, which has no owner to keep it in front: hand the
    // front place back to that window, so it cannot get lost behind this one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && open_window_) {
        open_window_->raise();
        open_window_->activateWindow();
    }
}

void frm_main::report(const cvx::Status& status) {
    if (status) return;
    cvx::DialogSeam::information(this, cvx::ComboPartLists::display_text(status.message()));
}

void frm_main::draw_part(int index) { report(cvx::draw_part(*lists_, canvas_, index)); }

void frm_main::generate_random() { report(cvx::random_skin(*lists_, canvas_, random_)); }

void frm_main::load_skin() {
    cvx::prepare_skin_file_dialog(*cd_loadsave_, QFileDialog::AcceptOpen, last_file_name_);
    const std::optional<QString> path = cvx::DialogSeam::get_file_name(*cd_loadsave_, last_file_name_);
    if (!path) return;  // a cancel ends the command without a change
    load_skin_file(*path);
}

void frm_main::load_skin_file(const QString& path) {
    last_file_name_ = path;
    // A file that is no picture ends the command silently, changing nothing.
    (void)cvx::load_skin(*lists_, canvas_, path_bytes(path));
}

void frm_main::save_skin() {
    cvx::prepare_skin_file_dialog(*cd_loadsave_, QFileDialog::AcceptSave, last_file_name_);
    const std::optional<QString> path = cvx::DialogSeam::get_file_name(*cd_loadsave_, last_file_name_);
    if (!path) return;  // a cancel ends the command silently
    last_file_name_ = *path;
    // A skin that was not written must not pass for saved: say which file and why.
    report(cvx::save_skin(canvas_, path_bytes(*path)));
}
