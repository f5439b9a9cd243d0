#include "catalogue_locator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/list_file.h"
#include "catalogue/part_category.h"
#include "files/file.h"
#include "files/message_text.h"
#include "files/path_text.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsedLastKey = "catalogue/used_last";
constexpr const char* kUsedLastByKey = "catalogue/used_last_by";

bool is_folder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool is_there(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string why_no_catalogue(const fs::path& folder) {
    if (!is_there(folder)) return "does not exist";
    if (!is_folder(folder)) return "is not a folder";
    return "holds no catalogue";
}

// Copies the folders and files below `from` into the existing, empty folder `to`.
// (std::filesystem::copy's recursive form failed under Wine with "File exists" for
// a folder it has just made.)
std::error_code copy_tree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path destination = to / it->path().lexically_relative(from);
        if (it->is_directory(ec))
            fs::create_directory(destination, ec);
        else if (!ec)
            fs::copy_file(it->path(), destination, ec);
        if (ec) return ec;
    }
    return ec;
}

// Copies `starter` to `target` whole or not at all: into a fresh folder beside the
// target, which then takes the target's name. Another editor starting at the same
// moment may win the race; its copy is as good.
bool make_working_copy(const fs::path& starter, const fs::path& target, std::string& reason) {
    std::error_code ec;
    const fs::path parent = target.parent_path();
    fs::create_directories(parent, ec);
    if (ec) {
        reason = "cannot make the folder " + files::from_fs_path(parent) + ": " + ec.message();
        return false;
    }
    fs::path staging;
    for (unsigned attempt = 0;; ++attempt) {
        staging =
            parent / ("." + files::from_fs_path(target.filename()) + "-" +
                      std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(attempt));
        if (fs::create_directory(staging, ec)) break;
        if (ec || attempt > 100) {
            reason = "cannot make a folder in " + files::from_fs_path(parent) + ": " +
                     (ec ? ec.message() : std::string("too many leftovers"));
            return false;
        }
    }
    std::string failed;
    if (const std::error_code copied = copy_tree(starter, staging)) {
        failed = copied.message();
    } else if (const files::Error e =
                   files::put_folder_in_place(files::from_fs_path(staging), files::from_fs_path(target))) {
        failed = files::system_message(e);
    }
    if (!failed.empty()) {
        reason = "cannot copy " + files::from_fs_path(starter) + " there: " + failed;
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return holds_catalogue(target);  // made by another editor meanwhile
    }
    return true;
}

// A folder as the messages show it, in the platform's spelling.
std::string shown(const fs::path& folder) { return files::shown_path(files::from_fs_path(folder)); }

std::string place_label(CataloguePlace place) {
    switch (place) {
        case CataloguePlace::CurrentFolder:
            return "the folder the editor was started in";
        case CataloguePlace::Argument:
            return "the folder named on the command line";
        case CataloguePlace::UsedLast:
            return "the catalogue used last";
        case CataloguePlace::BesideProgram:
            return "the catalogue beside the program";
        case CataloguePlace::WorkingCopy:
            return "the working catalogue";
    }
    return {};
}

}  // namespace

bool holds_catalogue(const fs::path& folder) {
    if (folder.empty()) return false;
    // Found as the start-up finds the list files: any letter case.
    for (const CategoryInfo& info : kCategoryTable) {
        std::error_code ec;
        if (fs::exists(Catalogue(folder).locate(info.list_file), ec)) return true;
    }
    return false;
}

std::string why_catalogue_does_not_read(const fs::path& folder) {
    std::vector<std::string> fields;
    // Read by their full paths, so that the message names the folder too.
    const Catalogue anywhere{fs::path()};
    for (const CategoryInfo& info : kCategoryTable) {
        const Status read =
            read_list_file(anywhere, files::from_fs_path(folder) + "/" + info.list_file, fields);
        if (!read) return read.message();
    }
    return {};
}

fs::path working_catalogue_folder(const char* xdg_data_home, const char* home) {
    fs::path data_home;
    if (xdg_data_home && fs::path(xdg_data_home).is_absolute())
        data_home = xdg_data_home;
    else
        data_home = fs::path(home ? home : "") / ".local" / "share";
    return data_home / "corvatex" / "catalogue";
}

fs::path installed_starter_catalogue(const fs::path& program_folder) {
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

CatalogueSearch find_catalogue(const CataloguePlaces& places) {
    CatalogueSearch search;
    auto take = [&](CataloguePlace place, const fs::path& folder) {
        search.looked_in.push_back({place, folder, {}});
        search.found = folder;
    };
    auto pass_over = [&](CataloguePlace place, const fs::path& folder, std::string why) {
        search.looked_in.push_back({place, folder, std::move(why)});
    };
    auto try_folder = [&](CataloguePlace place, const fs::path& folder) {
        if (holds_catalogue(folder))
            take(place, folder);
        else
            pass_over(place, folder, why_no_catalogue(folder));
        return search.found.has_value();
    };

    if (try_folder(CataloguePlace::CurrentFolder, places.current_folder)) return search;
    if (places.argument && try_folder(CataloguePlace::Argument, *places.argument)) return search;
    if (places.portable && places.beside_program &&
        try_folder(CataloguePlace::BesideProgram, *places.beside_program))
        return search;
    if (places.used_last) {
        const fs::path& folder = *places.used_last;
        if (!holds_catalogue(folder)) {
            pass_over(CataloguePlace::UsedLast, folder, why_no_catalogue(folder));
        } else if (std::string why = why_catalogue_does_not_read(folder); !why.empty()) {
            pass_over(CataloguePlace::UsedLast, folder, "no longer reads: " + why);
        } else {
            take(CataloguePlace::UsedLast, folder);
            return search;
        }
    }

    if (places.portable) return search;  // a portable copy makes nothing in the user's profile
    if (places.beside_program && try_folder(CataloguePlace::BesideProgram, *places.beside_program))
        return search;

    // The working copy is made only where nothing is: an existing folder, even one
    // without a catalogue, is the user's and stays as it is.
    const fs::path& working = places.working_copy;
    if (working.empty()) {
        pass_over(CataloguePlace::WorkingCopy, working, "has no place: the user's data folder is not set");
    } else if (is_there(working)) {
        try_folder(CataloguePlace::WorkingCopy, working);
    } else if (!places.may_make_working_copy) {
        pass_over(CataloguePlace::WorkingCopy, working, "does not exist");
    } else if (!holds_catalogue(places.installed_starter)) {
        pass_over(CataloguePlace::WorkingCopy, working,
                  "does not exist, and there is no starter catalogue to copy at " +
                      files::from_fs_path(places.installed_starter));
    } else {
        std::string reason;
        if (make_working_copy(places.installed_starter, working, reason)) {
            search.made_working_copy = reason.empty();  // else another editor's copy
            take(CataloguePlace::WorkingCopy, working);
        } else {
            pass_over(CataloguePlace::WorkingCopy, working, "could not be made: " + reason);
        }
    }
    return search;
}

bool found_where_started(const CatalogueSearch& search) {
    return search.found && search.looked_in.back().place == CataloguePlace::CurrentFolder;
}

std::string describe_catalogue_search(const CatalogueSearch& search) {
    if (search.found) {
        const CatalogueCandidate& taken = search.looked_in.back();
        return "The catalogue is read from " + place_label(taken.place) + ":\n" + shown(taken.folder);
    }
    std::string text = "No catalogue was found. The editor looked in:";
    for (const CatalogueCandidate& candidate : search.looked_in)
        text += "\n" + shown(candidate.folder) + " (" + place_label(candidate.place) +
                "): " + candidate.passed_over_because;
    return text;
}

namespace {

// "the catalogue used last is passed over: "<folder>" <why>", when it was.
std::string used_last_passed_over(const CatalogueSearch& search) {
    for (const CatalogueCandidate& candidate : search.looked_in) {
        if (candidate.place != CataloguePlace::UsedLast || candidate.passed_over_because.empty()) continue;
        return "the catalogue used last is passed over: " + files::quoted_text(shown(candidate.folder)) +
               " " + files::message_text(candidate.passed_over_because);
    }
    return {};
}

}  // namespace

std::string passed_over_note(const CatalogueSearch& search) {
    const std::string passed_over = used_last_passed_over(search);
    return passed_over.empty() ? std::string() : "corvatex: " + passed_over + "\n";
}

std::string passed_over_message(const CatalogueSearch& search) {
    std::string passed_over = used_last_passed_over(search);
    if (passed_over.empty() || !search.found) return {};
    passed_over[0] = 'T';
    return passed_over + ".\n\n" + describe_catalogue_search(search);
}

namespace {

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

std::optional<fs::path> catalogue_used_last(const QSettings& settings, const fs::path& program_folder) {
    const std::optional<fs::path> by = path_of(settings.value(QString::fromLatin1(kUsedLastByKey)));
    if (by && !same_folder(*by, program_folder)) return std::nullopt;
    return path_of(settings.value(QString::fromLatin1(kUsedLastKey)));
}

void remember_catalogue(QSettings& settings, const fs::path& folder, const fs::path& program_folder) {
    const QVariant folder_value = setting_of(folder), by_value = setting_of(program_folder);
    if (settings.value(QString::fromLatin1(kUsedLastKey)) == folder_value &&
        settings.value(QString::fromLatin1(kUsedLastByKey)) == by_value)
        return;
    settings.setValue(QString::fromLatin1(kUsedLastKey), folder_value);
    settings.setValue(QString::fromLatin1(kUsedLastByKey), by_value);
    settings.sync();
}

}  // namespace cvx
