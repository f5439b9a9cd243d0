/*
 * Works out where a catalogue could lie by joining path text; the disk is not asked, so a path
 * given here may name a folder that does not exist. The small functions each build one path from
 * their arguments, and catalogue_places reads the environment for them and fills CataloguePlaces
 * by position, in one of three layouts: portable, Windows or other systems.
 */
#include "catalogue_places.h"

#include <cstdlib>
#include <utility>

namespace cvx {

namespace fs = std::filesystem;

fs::path working_catalogue_folder(const char* xdg_data_home, const char* home) {
    fs::path data_home;
    if (xdg_data_home && fs::path(xdg_data_home).is_absolute())
        data_home = xdg_data_home;
    else
        data_home = fs::path(home ? home : "") / ".local" / "share";
    return data_home / "corvatex" / "catalogue";
}

fs::path installed_starter_catalogue(const fs::path& program_folder) {
    // The ".." goes by text alone, without following links: "/usr/bin" becomes
    // "/usr/bin/../share/corvatex/catalogue" and then "/usr/share/corvatex/catalogue".
    return (program_folder / ".." / "share" / "corvatex" / "catalogue").lexically_normal();
}

fs::path windows_working_catalogue_folder(const fs::path& local_app_data) {
    if (!local_app_data.is_absolute()) return {};
    return local_app_data / "Corvatex" / "catalogue";
}

fs::path windows_starter_catalogue(const fs::path& program_folder) {
    return program_folder / "starter-catalogue";
}

fs::path windows_catalogue_beside_program(const fs::path& program_folder) {
    return program_folder / "catalogue";
}

CataloguePlaces catalogue_places(const fs::path& current_folder, std::optional<fs::path> argument,
                                 std::optional<fs::path> used_last, const fs::path& program_folder,
                                 bool portable) {
    // This comes before the system is told apart, so a portable copy gets the same places
    // everywhere. The two empty paths are working_copy and installed_starter; the final true is
    // `portable`.
    if (portable)
        return {current_folder,
                std::move(argument),
                std::move(used_last),
                {},
                {},
                windows_catalogue_beside_program(program_folder),
                true};
#ifdef _WIN32
    const wchar_t* local_app_data = _wgetenv(L"LOCALAPPDATA");
    return {current_folder,
            std::move(argument),
            std::move(used_last),
            windows_working_catalogue_folder(local_app_data ? fs::path(local_app_data) : fs::path()),
            windows_starter_catalogue(program_folder),
            windows_catalogue_beside_program(program_folder)};
#else
    return {current_folder,
            std::move(argument),
            std::move(used_last),
            working_catalogue_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
            installed_starter_catalogue(program_folder),
            std::nullopt};
#endif
}

}  // namespace cvx
