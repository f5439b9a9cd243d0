/*
 * Takes a snapshot of Qt's own settings in the constructor and restores it in the destructor,
 * during portable runs only. Whether the run is portable is read once, at construction, so
 * choose_editor_settings has to come first.
 */
#include "qt_settings_kept_as_found.h"

#include <QSettings>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "editor_settings.h"
#include "qt_path/qt_path.h"

namespace cvx {

namespace {

QSettings qt_own_settings() { return QSettings(QSettings::UserScope, QStringLiteral("QtProject")); }

#ifdef _WIN32
constexpr const wchar_t* kQtOwnKey = L"Software\\QtProject";
#endif

bool qt_own_settings_exist() {
#ifdef _WIN32
    // Opening the key, unlike creating it, leaves the registry unchanged when the key is missing.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kQtOwnKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
#else
    std::error_code ec;
    return std::filesystem::exists(fs_path(qt_own_settings().fileName()), ec);
#endif
}

void remove_qt_own_settings() {
#ifdef _WIN32
    RegDeleteTreeW(HKEY_CURRENT_USER, kQtOwnKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kQtOwnKey);
#else
    std::error_code ec;
    std::filesystem::remove(fs_path(qt_own_settings().fileName()), ec);
#endif
}

}  // namespace

QtSettingsKeptAsFound::QtSettingsKeptAsFound() : active_(portable_settings_folder().has_value()) {
    if (!active_) return;
    existed_ = qt_own_settings_exist();
    // With nothing to note, found_ stays empty and the destructor removes the whole store.
    if (!existed_) return;
    const QSettings settings = qt_own_settings();
    for (const QString& key : settings.allKeys()) found_[key] = settings.value(key);
}

QtSettingsKeptAsFound::~QtSettingsKeptAsFound() {
    if (!active_) return;
    if (!existed_) {
        remove_qt_own_settings();
        return;
    }
    QSettings settings = qt_own_settings();
    // Clearing first drops keys added during the run; writing the noted values alone would only
    // undo changes to old ones.
    settings.clear();
    for (const auto& [key, value] : found_) settings.setValue(key, value);
    settings.sync();
}

}  // namespace cvx
