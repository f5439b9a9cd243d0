#pragma once
// Where the editor keeps its settings.
//
// An installed editor keeps them in the user's settings store: the registry on
// Windows (HKCU\Software\corvatex), ~/.config/corvatex/corvatex.conf elsewhere. A
// portable copy is one with the marker file "portable.txt" beside the program (the
// Windows zip ships it; the setup program does not install it): it keeps every
// setting in "corvatex.ini" beside the program, so that nothing is left in the
// registry or the user's profile and two copies never share what they remember.

#include <QSettings>
#include <QVariant>
#include <filesystem>
#include <map>
#include <optional>

namespace cvx {

inline constexpr const char* kPortableMarkerFile = "portable.txt";
inline constexpr const char* kPortableSettingsFile = "corvatex.ini";

// Whether the program in `program_folder` is a portable copy.
bool is_portable_copy(const std::filesystem::path& program_folder);

// Chooses the settings of the program in `program_folder` for the rest of the run
// (portable when the marker is there). Call it once at the start, before any
// QSettings object is made.
void choose_editor_settings(const std::filesystem::path& program_folder);

// The folder of a portable copy's settings, when choose_editor_settings made the
// run portable.
std::optional<std::filesystem::path> portable_settings_folder();

// The editor's settings, as chosen.
QSettings editor_settings();

// Qt's file dialogs keep their memory (history, last folder, view) in the user's
// settings store under "QtProject" whatever the program asks. During a portable
// run this keeps that store as the run found it: it notes what is there when it
// is made and, when it goes (after the last file dialog), puts exactly that back,
// removing the key (the file elsewhere) when there was none.
class QtSettingsKeptAsFound {
public:
    QtSettingsKeptAsFound();
    ~QtSettingsKeptAsFound();
    QtSettingsKeptAsFound(const QtSettingsKeptAsFound&) = delete;
    QtSettingsKeptAsFound& operator=(const QtSettingsKeptAsFound&) = delete;

private:
    bool active_ = false;
    bool existed_ = false;
    std::map<QString, QVariant> found_;
};

}  // namespace cvx
