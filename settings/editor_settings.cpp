#include "editor_settings.h"

#include <QByteArray>
#include <QVariant>
#include <system_error>

#include "qt_path/qt_path.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// The keys, as the settings files and the registry hold them.
const QString kUsedLastKey = QStringLiteral("catalogue/used_last");
const QString kUsedLastByKey = QStringLiteral("catalogue/used_last_by");
const QString kZoomFactorKey = QStringLiteral("zoom/factor");
const QString kZoomOutlinesKey = QStringLiteral("zoom/outlines");

std::optional<fs::path> g_portable_folder;

QSettings chosen_store() {
    if (g_portable_folder)
        return QSettings(path_text(*g_portable_folder / kPortableSettingsFile), QSettings::IniFormat);
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("corvatex"),
                     QStringLiteral("corvatex"));
}

// A path as the settings keep it: text on Windows, the path's bytes elsewhere.
QVariant setting_of(const fs::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QByteArray::fromStdString(path.native());
#endif
}

// A path from the settings: a text (as Windows keeps it) or bytes (as Linux does,
// and as earlier versions did on Windows too, in UTF-8).
std::optional<fs::path> path_of(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    fs::path path;
#ifdef _WIN32
    if (value.typeId() == QMetaType::QByteArray)
        path = fs::path(QString::fromUtf8(value.toByteArray()).toStdWString());
    else
        path = fs::path(value.toString().toStdWString());
#else
    path = fs::path(value.toByteArray().toStdString());
#endif
    if (path.empty()) return std::nullopt;
    return path;
}

// Whether two spellings name the same folder ("a", "a/", "a/./b/.."); on Windows
// in any letter case.
bool same_folder(const fs::path& a, const fs::path& b) {
    const fs::path x = (a / "").lexically_normal(), y = (b / "").lexically_normal();
#ifdef _WIN32
    return QString::fromStdWString(x.native())
               .compare(QString::fromStdWString(y.native()), Qt::CaseInsensitive) == 0;
#else
    return x == y;
#endif
}

}  // namespace

bool is_portable_copy(const fs::path& program_folder) {
    std::error_code ec;
    return !program_folder.empty() && fs::is_regular_file(program_folder / kPortableMarkerFile, ec);
}

void choose_editor_settings(const fs::path& program_folder) {
    g_portable_folder.reset();
    if (is_portable_copy(program_folder)) g_portable_folder = program_folder;
}

std::optional<fs::path> portable_settings_folder() { return g_portable_folder; }

EditorSettings::EditorSettings() : store_(chosen_store()) {}

EditorSettings::EditorSettings(const fs::path& file) : store_(path_text(file), QSettings::IniFormat) {}

std::optional<fs::path> EditorSettings::catalogue_used_last(const fs::path& program_folder) const {
    const std::optional<fs::path> by = path_of(store_.value(kUsedLastByKey));
    if (by && !same_folder(*by, program_folder)) return std::nullopt;
    return path_of(store_.value(kUsedLastKey));
}

void EditorSettings::remember_catalogue(const fs::path& folder, const fs::path& program_folder) {
    const QVariant folder_value = setting_of(folder), by_value = setting_of(program_folder);
    if (store_.value(kUsedLastKey) == folder_value && store_.value(kUsedLastByKey) == by_value) return;
    store_.setValue(kUsedLastKey, folder_value);
    store_.setValue(kUsedLastByKey, by_value);
    store_.sync();
}

int EditorSettings::zoom_factor() const { return store_.value(kZoomFactorKey, 2).toInt(); }

void EditorSettings::set_zoom_factor(int factor) { store_.setValue(kZoomFactorKey, factor); }

bool EditorSettings::zoom_outlines() const { return store_.value(kZoomOutlinesKey, false).toBool(); }

void EditorSettings::set_zoom_outlines(bool shown) { store_.setValue(kZoomOutlinesKey, shown); }

}  // namespace cvx
