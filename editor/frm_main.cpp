#include "frm_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "catalogue/part_category.h"
#include "dialog_seam.h"
#include "dropped_file.h"
#include "editing/fill_lists.h"
#include "editor_resources.h"
#include "files/message_text.h"
#include "frm_Splash.h"
#include "frm_about.h"
#include "frm_dbinfo.h"
#include "frm_import.h"
#include "list_key_filter.h"
#include "pick_watcher.h"
#include "qt_path/qt_path.h"
#include "skin/picture.h"
#include "skin_file_dialog.h"
#include "ui_frm_main.h"
#include "version/version.h"
#include "window_placement.h"
#include "zoom_opener.h"

using cvx::PartCategory;

frm_main::frm_main(const std::filesystem::path& folder, QWidget* parent)
    : frm_main(cvx::catalogue_started_in(folder), parent) {}

frm_main::frm_main(cvx::StartCatalogue start, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::frm_main>()),
      catalogue_(start.folder),
      start_(std::move(start)) {
    cvx::init_editor_resources();
    ui_->setupUi(this);
    // The title names the build's version ("v1.40").
    setWindowTitle(
        QStringLiteral("Corvatex v%1    by the Corvatex team").arg(QLatin1String(cvx::kVersionShort)));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(454, 420);
    setWindowIcon(QIcon(QStringLiteral(":/corvatex/corvatex.png")));

    const std::array<QComboBox*, cvx::kCategoryCount> combos = {
        ui_->com_face,  ui_->com_jacket, ui_->com_pants,   ui_->com_pocket,
        ui_->com_shoes, ui_->com_hands,  ui_->com_face_ac, ui_->com_jacket_ac,
    };
    lists_ = std::make_unique<cvx::ComboPartLists>(combos);
    for (const cvx::PartCategory c : cvx::kAllCategories) {
        QComboBox* box = combos[static_cast<std::size_t>(cvx::category_index(c))];
        // Typing composes nothing: no completer that could pick an entry, and
        // finishing an edit (Enter, or leaving the field) with an entry's text does
        // not pick that entry, as Qt's combo box would do.
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setDuplicatesEnabled(true);
        QObject::disconnect(box->lineEdit(), SIGNAL(editingFinished()), box,
                            static_cast<const char*>(nullptr));
        connect(box, &QComboBox::activated, this, [this, c](int) { draw_part(c); });
        // What a pick changes from, and which keys the list's text editing keeps.
        auto* picks = new cvx::PickWatcher(
            [this, c] { before_pick_.emplace(c, cvx::capture_state(*lists_, canvas_)); }, this);
        auto* keys = new cvx::ListKeyFilter(box, &frm_main::is_editor_key, this);
        for (QObject* part :
             {static_cast<QObject*>(box), static_cast<QObject*>(box->lineEdit()),
              static_cast<QObject*>(box->view()), static_cast<QObject*>(box->view()->viewport())}) {
            part->installEventFilter(picks);
            part->installEventFilter(keys);
        }
        // A file dropped on a list is dropped on the window, not typed into the list.
        box->lineEdit()->setAcceptDrops(false);
    }

    ui_->pic_full->show_image(&canvas_.image());
    ui_->pic_full->installEventFilter(new cvx::ZoomOpener([this] { open_zoom_window(); }, this));
    canvas_.set_on_change([this] {
        ui_->pic_full->update();
        if (zoom_) zoom_->canvas_changed();
    });
    setAcceptDrops(true);

    const QPixmap info(QStringLiteral(":/corvatex/info.gif"));
    ui_->img_about->setPixmap(info);
    ui_->img_dbinfo->setPixmap(info);

    cd_loadsave_ = cvx::create_skin_file_dialog(this, catalogue_folder());

    connect(ui_->but_load, &QPushButton::clicked, this, &frm_main::load_skin);
    connect(ui_->but_save, &QPushButton::clicked, this, &frm_main::save_skin);
    connect(ui_->but_random, &QPushButton::clicked, this, &frm_main::generate_random);
    connect(ui_->img_about, &cvx::ClickablePicture::clicked, this,
            [this] { open_dialog([] { return new frm_about(); }); });
    connect(ui_->img_dbinfo, &cvx::ClickablePicture::clicked, this,
            [this] { open_dialog([this] { return new frm_dbinfo(lists()); }); });
    connect(ui_->but_import, &QPushButton::clicked, this,
            [this] { open_dialog([this] { return new frm_import(lists(), catalogue_); }); });
    blocker_ = new cvx::InputBlocker(this);
    add_shortcuts(this);

    ui_->com_face->setFocus();
}

QString frm_main::catalogue_folder() const { return cvx::path_text(catalogue_.root()); }

frm_main::~frm_main() {
    delete zoom_.data();
    delete open_window_.data();
    delete splash_.data();
}

void frm_main::add_shortcuts(QWidget* window) {
    // On another window (the zoom window) the keys act as in the main window, and as
    // there do nothing while a secondary window holds the main window's input.
    for (const EditorKey& key : editor_keys()) {
        connect(new QShortcut(QKeySequence(key.keys), window), &QShortcut::activated, this,
                [this, run = key.run] {
                    if (!blocker_->blocked()) run(*this);
                });
    }
}

const std::vector<frm_main::EditorKey>& frm_main::editor_keys() {
    static const std::vector<EditorKey> keys = {
        {Qt::CTRL | Qt::Key_Z, [](frm_main& w) { w.undo(); }},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, [](frm_main& w) { w.redo(); }},
        {Qt::CTRL | Qt::Key_Y, [](frm_main& w) { w.redo(); }},
        {Qt::CTRL | Qt::Key_C, [](frm_main& w) { w.copy_canvas(); }},
        {Qt::CTRL | Qt::Key_V, [](frm_main& w) { w.paste(); }},
        // The four buttons, as a click on them.
        {Qt::CTRL | Qt::Key_O, [](frm_main& w) { w.ui_->but_load->click(); }},
        {Qt::CTRL | Qt::Key_S, [](frm_main& w) { w.ui_->but_save->click(); }},
        {Qt::CTRL | Qt::Key_R, [](frm_main& w) { w.ui_->but_random->click(); }},
        {Qt::CTRL | Qt::Key_I, [](frm_main& w) { w.ui_->but_import->click(); }},
    };
    return keys;
}

bool frm_main::is_editor_key(const QKeyEvent* event) {
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    return std::any_of(editor_keys().begin(), editor_keys().end(),
                       [&](const EditorKey& key) { return key.keys == pressed; });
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

    const cvx::CatalogueStartSeam seam{
        [this](const std::filesystem::path& folder) { return read_catalogue(folder); },
        [this](const cvx::CatalogueTrouble& trouble) { return tell_catalogue_trouble(trouble); },
        [this] { return choose_catalogue_folder(); }};
    if (!cvx::read_start_catalogue(start_, seam)) {
        delete splash_.data();
        return false;
    }
    // A message stopped the splash timer: the splash phase starts anew for the
    // catalogue chosen.
    if (!splash_->tim_count()->isActive()) splash_->tim_count()->start();
    return true;
}

cvx::Status frm_main::read_catalogue(const std::filesystem::path& folder) {
    // Empty before the first read; after a catalogue that did not read, the
    // entries it gave go.
    for (PartCategory c : cvx::kAllCategories) lists_->clear_entries(c);
    catalogue_ = cvx::Catalogue(folder);
    return cvx::fill_lists(catalogue_, *lists_);
}

bool frm_main::tell_catalogue_trouble(const cvx::CatalogueTrouble& trouble) {
    // The main window must never show: stop the splash timer before the message
    // box runs its own event loop.
    splash_->tim_count()->stop();
    const QString text = cvx::ComboPartLists::display_text(trouble.failure) + QStringLiteral("\n\n") +
                         cvx::path_text(trouble.note);
    if (trouble.question.empty()) {
        cvx::DialogSeam::information(nullptr, text);
        return false;
    }
    return cvx::DialogSeam::message(nullptr, QMessageBox::Question, QString::fromLatin1(cvx::kAppTitle),
                                    text + QStringLiteral("\n\n") + QString::fromStdString(trouble.question),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::filesystem::path> frm_main::choose_catalogue_folder() {
    QFileDialog dialog(nullptr, QStringLiteral("Choose the catalogue folder"), QDir::homePath());
    dialog.setObjectName(QStringLiteral("cd_catalogue"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const std::optional<QString> folder = cvx::DialogSeam::get_file_name(dialog, QString());
    if (!folder) return std::nullopt;
    return cvx::fs_path(*folder);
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
    if (!message_after_splash_.isEmpty())
        cvx::DialogSeam::information(this, std::exchange(message_after_splash_, QString()));
}

cvx::SecondaryWindow* frm_main::open_dialog(const std::function<cvx::SecondaryWindow*()>& create) {
    history_.end_run();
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
    // request included; otherwise closing it ends the program, the zoom window with it.
    if (!takes_input()) {
        event->ignore();
        return;
    }
    if (zoom_) zoom_->close();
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

void frm_main::run_step(const std::function<void()>& command, std::optional<cvx::EditorState> before,
                        std::optional<cvx::PartCategory> run) {
    if (!before) before = cvx::capture_state(*lists_, canvas_);
    command();
    history_.record(std::move(*before), cvx::capture_state(*lists_, canvas_), run);
}

void frm_main::draw_part(cvx::PartCategory c) {
    std::optional<cvx::EditorState> before;
    if (before_pick_ && before_pick_->first == c) before = std::move(before_pick_->second);
    before_pick_.reset();
    cvx::FilePictureSource pictures(catalogue_);
    run_step([&] { report(cvx::draw_part(*lists_, canvas_, c, pictures)); }, std::move(before), c);
}

void frm_main::generate_random() {
    cvx::FilePictureSource pictures(catalogue_);
    run_step([&] { report(cvx::random_skin(*lists_, canvas_, random_, pictures)); });
}

void frm_main::load_skin() {
    history_.end_run();
    const std::optional<QString> path =
        cvx::choose_skin_file(*cd_loadsave_, QFileDialog::AcceptOpen, last_file_name_);
    if (!path) return;  // a cancel ends the command without a change
    // A file that is no picture ends the command silently, changing nothing.
    (void)load_skin_file(*path);
}

cvx::Status frm_main::load_skin_file(const QString& path) {
    cvx::Status loaded;
    cvx::FilePictureSource pictures(catalogue_);
    run_step([&] { loaded = cvx::load_skin(*lists_, canvas_, cvx::path_bytes(path), pictures); });
    if (loaded) {
        last_file_name_ = path;
        cvx::note_skin_file(path);
    }
    return loaded;
}

void frm_main::load_start_picture(const QString& path) {
    const cvx::Status loaded = load_skin_file(path);
    if (!loaded) show_after_start(cvx::ComboPartLists::display_text(loaded.message()));
}

void frm_main::show_after_start(const QString& message) {
    if (!splash_) {
        cvx::DialogSeam::information(this, message);
        return;
    }
    if (!message_after_splash_.isEmpty()) message_after_splash_ += QStringLiteral("\n\n");
    message_after_splash_ += message;
}

void frm_main::undo() { history_.undo(*lists_, canvas_); }

void frm_main::redo() { history_.redo(*lists_, canvas_); }

void frm_main::copy_canvas() {
    history_.end_run();
    QApplication::clipboard()->setImage(canvas_.image());
}

void frm_main::paste() {
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull()) return;
    run_step([&] { cvx::load_skin_picture(*lists_, canvas_, picture); });
}

frm_zoom* frm_main::open_zoom_window() {
    // A window that was closed goes once the event loop gets to it: open a new one.
    if (zoom_ && !zoom_->isVisible()) zoom_ = nullptr;
    if (!zoom_) {
        zoom_ = new frm_zoom(&canvas_.image());
        add_shortcuts(zoom_);
        place_zoom_window();
    }
    zoom_->show();
    zoom_->raise();
    zoom_->activateWindow();
    return zoom_;
}

void frm_main::place_zoom_window() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // Before the zoom window shows, its frame is guessed from this window's own;
    // once framed, the zoom window corrects itself (keep_frame_within).
    const QMargins frame = cvx::frame_margins(*this);
    const QSize size = zoom_->whole_picture_size().boundedTo(room.size().shrunkBy(frame));
    zoom_->resize(size);
    zoom_->move(cvx::place_beside(frameGeometry(), size.grownBy(frame), room, 9).topLeft());
    zoom_->keep_frame_within(room);
}

void frm_main::dragEnterEvent(QDragEnterEvent* event) { file_drag_.follow(event); }

void frm_main::dragMoveEvent(QDragMoveEvent* event) { file_drag_.follow(event); }

void frm_main::dropEvent(QDropEvent* event) {
    if (const std::optional<QString> path = file_drag_.take(event)) (void)load_skin_file(*path);
}

void frm_main::save_skin() {
    history_.end_run();
    const std::optional<QString> path =
        cvx::choose_skin_file(*cd_loadsave_, QFileDialog::AcceptSave, last_file_name_);
    if (!path) return;  // a cancel ends the command silently
    if (!may_replace(*path)) return;
    last_file_name_ = *path;
    // A skin that was not written must not pass for saved: say which file and why.
    report(cvx::save_skin(canvas_, cvx::path_bytes(*path)));
}

bool frm_main::may_replace(const QString& path) {
    if (!QFileInfo(path).isFile()) return true;
    const cvx::Result<QImage> picture = cvx::load_picture(cvx::path_bytes(path));
    if (picture) return true;
    const QString text =
        cvx::ComboPartLists::display_text(cvx::files::quoted_text(cvx::path_bytes(path)) +
                                          " already exists and the editor cannot read it as a picture: " +
                                          picture.status().reason() + ".") +
        QStringLiteral("\n\nReplace it with the skin?");
    return cvx::DialogSeam::message(this, QMessageBox::Warning, QString::fromLatin1(cvx::kAppTitle), text,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
