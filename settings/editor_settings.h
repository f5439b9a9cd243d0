#pragma once
// The editor's settings: where they are kept, and every value they hold.
//
// Where: an installed editor keeps them in the user's settings store, the registry
// on Windows (HKCU\Software\corvatex), ~/.config/corvatex/corvatex.conf elsewhere.
// A portable copy is one with the marker file "portable.txt" beside the program
// (the Windows zip ships it; the setup program does not install it): it keeps
// every setting in "corvatex.ini" beside the program, so that nothing is left in
// the registry or the user's profile and two copies never share what they
// remember. choose_editor_settings decides once per run; corvatex-cli reads the
// same settings to find the catalogue the editor would use.
//
// What, under keys that stay as they are so that every earlier settings file
// reads (the values' stored forms too):
//   catalogue/used_last     the catalogue the editor worked on last: on Windows as
//                           text (the registry shows the user's letters; bytes in
//                           UTF-8, as earlier versions kept it, read as well),
//                           elsewhere as the path's bytes
//   catalogue/used_last_by  the folder of the program that used it, in the same form
//   zoom/factor             the zoom window's factor, a number (2 when unset)
//   zoom/outlines           whether the zoom window shows the part outlines (false)

#include <QSettings>
#include <QString>
#include <filesystem>
#include <optional>

namespace cvx {

inline constexpr const char* kPortableMarkerFile = "portable.txt";
inline constexpr const char* kPortableSettingsFile = "corvatex.ini";

// Whether the program in `program_folder` is a portable copy.
bool is_portable_copy(const std::filesystem::path& program_folder);

// Chooses the settings of the program in `program_folder` for the rest of the run
// (portable when the marker is there). Call it once at the start, before any
// EditorSettings is made.
void choose_editor_settings(const std::filesystem::path& program_folder);

// The folder of a portable copy's settings, when choose_editor_settings made the
// run portable.
std::optional<std::filesystem::path> portable_settings_folder();

class EditorSettings {
public:
    // The settings choose_editor_settings chose.
    EditorSettings();
    // The settings in the INI file `file` (as a portable copy keeps them).
    explicit EditorSettings(const std::filesystem::path& file);
    EditorSettings(const EditorSettings&) = delete;
    EditorSettings& operator=(const EditorSettings&) = delete;

    // Where they are kept: the file, or the registry key on Windows.
    QString location() const { return store_.fileName(); }

    // The catalogue used last, kept per installation: beside the folder, the
    // settings hold the folder of the program that used it, and a program
    // elsewhere (another installation, a copy that was portable once) takes it as
    // unset. An entry from before programs noted who used it is taken by any.
    std::optional<std::filesystem::path> catalogue_used_last(
        const std::filesystem::path& program_folder) const;
    // Remembers `folder` as the catalogue used last by the program in
    // `program_folder`; writes nothing when that is what the settings hold.
    void remember_catalogue(const std::filesystem::path& folder, const std::filesystem::path& program_folder);

    // The zoom window's factor and whether it shows the part outlines.
    int zoom_factor() const;
    void set_zoom_factor(int factor);
    bool zoom_outlines() const;
    void set_zoom_outlines(bool shown);

private:
    QSettings store_;
};

}  // namespace cvx
