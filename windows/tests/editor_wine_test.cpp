// corvatex.exe under Wine in real X windows (Xvfb): started from a folder
// without a catalogue, beside an unpacked starter catalogue, it shows the
// built-in default skin and draws every label of the main window whole; Ctrl+R
// changes the preview and Ctrl+S into a typed name writes exactly the preview's
// pixels; with no catalogue anywhere it shows its start-up message and ends.
// Paths with letters outside any ANSI code page reach it whole from its command
// line ("Open with") and its settings, and a portable copy works beside itself
// and leaves the registry as it found it.

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QXmlStreamReader>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "skin/skin_canvas.h"
#include "test_support/pictures.h"
#include "test_support/temp_dir.h"
#include "test_support/xvfb_session.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

struct Placement {
    int x = 0, y = 0;
};

bool same_block(const QImage& screen, const QImage& skin, int x0, int y0) {
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            if ((screen.pixel(x0 + x, y0 + y) & 0xFFFFFF) != (skin.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

// Where the screen shows `skin` pixel for pixel, if anywhere.
std::optional<Placement> find_on_screen(const QImage& screen, const QImage& skin) {
    const QRgb first = skin.pixel(0, 0) & 0xFFFFFF;
    for (int y = 0; y + skin.height() <= screen.height(); ++y)
        for (int x = 0; x + skin.width() <= screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == first && same_block(screen, skin, x, y))
                return Placement{x, y};
    return std::nullopt;
}

// The main window's labels and its preview as its design (the .ui form) places
// them, in pixels of the window's client area. A label's visible place leaves out
// the rows or columns of it that another control overlaps (a combo box drawn over
// its last row, say).
struct MainWindowDesign {
    struct Label {
        std::string name;
        QRect visible;
    };
    std::vector<Label> labels;
    QRect preview;
};

MainWindowDesign read_main_window_design(const char* ui_file) {
    MainWindowDesign design;
    QFile file(QString::fromUtf8(ui_file));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << ui_file << ": cannot read: " << file.errorString().toStdString();
        return design;
    }
    struct Widget {
        QString kind, name;
        QPoint origin;  // of the parent, in the client area
        QRect place;
        bool shown = true;
    };
    std::vector<Widget> open;
    std::vector<QRect> controls;  // every widget but the labels and the window
    QString property;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"widget") {
            const QPoint origin = open.size() > 1 ? open.back().place.topLeft() : QPoint();
            open.push_back({xml.attributes().value("class").toString(),
                            xml.attributes().value("name").toString(),
                            origin,
                            {}});
        } else if (xml.isStartElement() && xml.name() == u"property") {
            property = xml.attributes().value("name").toString();
        } else if (xml.isStartElement() && xml.name() == u"bool" && property == u"visible" && !open.empty()) {
            open.back().shown = xml.readElementText() != u"false";
        } else if (xml.isStartElement() && xml.name() == u"rect" && property == u"geometry" &&
                   !open.empty()) {
            QHash<QString, int> value;
            while (xml.readNextStartElement()) value[xml.name().toString()] = xml.readElementText().toInt();
            Widget& widget = open.back();
            widget.place =
                QRect(widget.origin + QPoint(value["x"], value["y"]), QSize(value["width"], value["height"]));
        } else if (xml.isEndElement() && xml.name() == u"widget") {
            const Widget& widget = open.back();
            if (widget.kind == u"QLabel")
                design.labels.push_back({widget.name.toStdString(), widget.place});
            else if (open.size() > 1 && widget.shown)
                controls.push_back(widget.place);
            if (widget.name == u"pic_full") design.preview = widget.place;
            open.pop_back();
        }
    }
    if (xml.hasError()) ADD_FAILURE() << ui_file << ": " << xml.errorString().toStdString();
    for (MainWindowDesign::Label& label : design.labels)
        for (const QRect& other : controls) {
            if (!other.intersects(label.visible) || other.contains(label.visible)) continue;  // or its frame
            if (other.top() > label.visible.top())
                label.visible.setBottom(other.top() - 1);
            else if (other.left() > label.visible.left())
                label.visible.setRight(other.left() - 1);
        }
    return design;
}

// Why the label seen at `place` on `screen` is not drawn whole, or nothing. Its
// background is its most common colour; text cut off by the label's edge, or by
// the control over it, leaves its ink on the last row seen (too little height, as
// a second line of wrapped text that does not fit) or the last column (too little
// width).
std::string why_not_whole(const QImage& screen, const QRect& place) {
    if (!screen.rect().contains(place)) return "lies outside the screen";
    QHash<QRgb, int> count;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) ++count[screen.pixel(x, y) & 0xFFFFFF];
    QRgb background = 0;
    int most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    if (most == place.width() * place.height()) return "shows no text";
    const auto ink = [&](int x, int y) { return (screen.pixel(x, y) & 0xFFFFFF) != background; };
    for (int x = place.left(); x <= place.right(); ++x)
        if (ink(x, place.bottom())) return "has its text cut off at its bottom edge";
    for (int y = place.top(); y <= place.bottom(); ++y)
        if (ink(place.right(), y)) return "has its text cut off at its right edge";
    return {};
}

RunResult run_scenario(const std::string& scenario, const fs::path& program, const fs::path& workdir,
                       const fs::path& out, const TempDir& home,
                       const std::vector<std::string>& arguments = {},
                       std::vector<std::pair<std::string, std::string>> environment = {}) {
    std::vector<std::string> command = {
        "bash",           CVX_EDITOR_WINE_DRIVER, scenario,    CVX_WINE_X11_PREFIX,
        program.string(), workdir.string(),       out.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_under_xvfb(command, home.path(), out / "driver.log", std::move(environment), "1280x1024x24");
}

// A Linux path as the program sees it, through Wine's drive Z:.
std::string windows_path(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

// A .reg file as `reg export` writes it (UTF-16 with a byte-order mark) as UTF-8
// text; empty when there is no such file.
std::string registry_text(const fs::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return bytes;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                              static_cast<qsizetype>((bytes.size() - 2) / 2))
        .toStdString();
}

// A folder outside any one ANSI code page: Latin, Greek and Cyrillic letters.
const char* const kForeignFolder = "J\xC3\xBCrgen \xCE\xA9 \xD0\x96";

std::string log_of(const fs::path& out) {
    std::string text;
    for (const char* name : {"driver.log", "corvatex.log"}) {
        std::FILE* f = std::fopen((out / name).c_str(), "rb");
        if (!f) continue;
        char buffer[4096];
        std::size_t n;
        text += std::string("--- ") + name + "\n";
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST(CorvatexUnderWine, StartsBesideItsCatalogueAndSavesWhatThePreviewShows) {
    TempDir dir, home;
    const fs::path program_folder = dir / "Corvatex";
    fs::create_directories(program_folder);
    fs::copy_file(fs::path(CVX_WINDOWS_BIN_DIR) / "corvatex.exe", program_folder / "corvatex.exe");
    fs::copy(CVX_SAMPLE_CATALOGUE, program_folder / "catalogue", fs::copy_options::recursive);
    // Started in a folder outside any one ANSI code page, whose path the save
    // dialog is then given (typed) for the new skin.
    const fs::path workdir = dir / kForeignFolder / "elsewhere";
    const fs::path out = dir / "out";
    fs::create_directories(workdir);
    fs::create_directories(out);

    const RunResult run = run_scenario("main", program_folder / "corvatex.exe", workdir, out, home);
    ASSERT_EQ(run.exit_code, 0) << log_of(out);

    const QImage& skin = default_skin();
    const QImage main_screen(QString::fromStdString((out / "main.png").string()));
    ASSERT_FALSE(main_screen.isNull());
    const std::optional<Placement> preview = find_on_screen(main_screen, skin);
    ASSERT_TRUE(preview) << "the default skin is nowhere on the screen";

    // Every label of the main window is drawn whole in the fonts Wine gives the
    // editor (the skin lies inside the preview's one-pixel border).
    const MainWindowDesign design = read_main_window_design(CVX_MAIN_WINDOW_UI);
    ASSERT_FALSE(design.labels.empty()) << CVX_MAIN_WINDOW_UI << " has no labels";
    const QPoint client = QPoint(preview->x, preview->y) - design.preview.topLeft() - QPoint(1, 1);
    for (const MainWindowDesign::Label& label : design.labels)
        EXPECT_EQ(why_not_whole(main_screen, label.visible.translated(client)), "")
            << label.name << " (see " << (out / "main.png").string() << ")";

    const QImage random_screen(QString::fromStdString((out / "random.png").string()));
    ASSERT_FALSE(random_screen.isNull());
    EXPECT_FALSE(same_block(random_screen, skin, preview->x, preview->y)) << "Ctrl+R left the default skin";

    const QImage saved(QString::fromStdString((workdir / "saved.bmp").string()));
    ASSERT_EQ(saved.size(), QSize(256, 256));
    EXPECT_TRUE(
        same_block(random_screen, saved.convertToFormat(QImage::Format_RGB32), preview->x, preview->y))
        << "the saved skin is not what the preview shows";
}

TEST(CorvatexUnderWine, WithNoCatalogueAnywhereShowsItsStartUpMessageAndEnds) {
    TempDir dir, home;
    const fs::path program_folder = dir / "alone";
    fs::create_directories(program_folder);
    fs::copy_file(fs::path(CVX_WINDOWS_BIN_DIR) / "corvatex.exe", program_folder / "corvatex.exe");
    const fs::path workdir = dir / "elsewhere";
    const fs::path out = dir / "out";
    fs::create_directories(workdir);
    fs::create_directories(out);

    const RunResult run = run_scenario("nocatalogue", program_folder / "corvatex.exe", workdir, out, home);
    ASSERT_EQ(run.exit_code, 0) << log_of(out);
    std::FILE* f = std::fopen((out / "exit-code").c_str(), "r");
    ASSERT_NE(f, nullptr);
    int code = -1;
    EXPECT_EQ(std::fscanf(f, "%d", &code), 1);
    std::fclose(f);
    EXPECT_NE(code, 0) << "the program ended as if it had worked";
}

// "Open with" passes the picture's full path, and a folder argument names the
// catalogue: both keep their letters, so the catalogue is found and the picture
// shows; the catalogue used last is remembered with the same letters.
TEST(CorvatexUnderWine, PathsFromTheCommandLineKeepTheirLetters) {
    TempDir dir, home;
    const fs::path program_folder = dir / "Corvatex";
    fs::create_directories(program_folder);
    fs::copy_file(fs::path(CVX_WINDOWS_BIN_DIR) / "corvatex.exe", program_folder / "corvatex.exe");
    const fs::path foreign = dir / kForeignFolder;
    fs::create_directories(foreign);
    fs::copy(CVX_SAMPLE_CATALOGUE, foreign / "catalogue", fs::copy_options::recursive);
    const fs::path picture = foreign / "J\xC3\xBCrgens Skin.bmp";
    const QImage skin = position_coded(256, 256);
    ASSERT_TRUE(skin.save(QString::fromStdString(picture.string()), "BMP"));
    const fs::path workdir = dir / "elsewhere";
    const fs::path out = dir / "out";
    fs::create_directories(workdir);
    fs::create_directories(out);

    const RunResult run = run_scenario("close", program_folder / "corvatex.exe", workdir, out, home,
                                       {windows_path(foreign / "catalogue"), windows_path(picture)});
    ASSERT_EQ(run.exit_code, 0) << log_of(out);

    const QImage main_screen(QString::fromStdString((out / "main.png").string()));
    ASSERT_FALSE(main_screen.isNull());
    EXPECT_TRUE(find_on_screen(main_screen, skin.convertToFormat(QImage::Format_RGB32)))
        << "the picture named on the command line is not shown";
    const std::string settings = registry_text(out / "corvatex.reg");
    const std::string remembered = "\"used_last\"=\"" + windows_path(foreign / "catalogue") + "\"";
    std::string escaped;
    for (char c : remembered) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(settings.find(escaped), std::string::npos) << settings;
}

// A copy with portable.txt beside it works on the catalogue beside it, though the
// registry names another catalogue used last; it keeps what it remembers in
// corvatex.ini beside itself and leaves the registry as it was, Qt's file-dialog
// memory included.
TEST(CorvatexUnderWine, APortableCopyWorksBesideItselfAndLeavesTheRegistryAlone) {
    TempDir dir, home;
    const fs::path program_folder = dir / kForeignFolder / "Corvatex";
    fs::create_directories(program_folder);
    fs::copy_file(fs::path(CVX_WINDOWS_BIN_DIR) / "corvatex.exe", program_folder / "corvatex.exe");
    fs::copy(CVX_SAMPLE_CATALOGUE, program_folder / "catalogue", fs::copy_options::recursive);
    std::FILE* marker = std::fopen((program_folder / "portable.txt").c_str(), "wb");
    ASSERT_NE(marker, nullptr);
    std::fclose(marker);
    const fs::path other = dir / "installed" / "catalogue";
    fs::create_directories(other.parent_path());
    fs::copy(CVX_SAMPLE_CATALOGUE, other, fs::copy_options::recursive);
    const fs::path workdir = dir / "elsewhere";
    const fs::path out = dir / "out";
    fs::create_directories(workdir);
    fs::create_directories(out);

    const RunResult run = run_scenario("close", program_folder / "corvatex.exe", workdir, out, home, {},
                                       {{"PRESET_USED_LAST", windows_path(other)}});
    ASSERT_EQ(run.exit_code, 0) << log_of(out);

    const std::string before = registry_text(out / "corvatex-before.reg");
    EXPECT_NE(before.find("used_last"), std::string::npos) << "the registry names a catalogue used last";
    EXPECT_EQ(registry_text(out / "corvatex.reg"), before) << "the registry changed";
    std::FILE* f = std::fopen((out / "qtproject").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char answer[8] = {};
    EXPECT_EQ(std::fscanf(f, "%7s", answer), 1);
    std::fclose(f);
    EXPECT_STREQ(answer, "no") << "Qt's file-dialog memory was left in the registry";

    const QSettings ini(QString::fromStdString((program_folder / "corvatex.ini").string()),
                        QSettings::IniFormat);
    const QString used = ini.value(QStringLiteral("catalogue/used_last")).toString();
    EXPECT_TRUE(used.compare(QString::fromStdString(windows_path(program_folder / "catalogue")),
                             Qt::CaseInsensitive) == 0)
        << used.toStdString();
}

}  // namespace
}  // namespace cvx::test
