// SaveFile and commit_together over the system-specific steps of save_detail.h.

#include "save_file.h"

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <utility>

#include "interrupt_cleanup.h"
#include "save_detail.h"

namespace cvx::files {

namespace {

// Replaces a target with a temporary file written beside it, alone or as one of a pair, and sweeps
// up temporaries left behind earlier. open() resolves and checks the target and creates the
// temporary; commit() or commit_together() syncs it and moves it into place, while discard() drops
// it. state_ records whether the temporary still has to be removed: discard() deletes it only
// while Open. The constants here both build and recognise the names, so changing one hides older
// leftovers from the sweep.
constexpr std::string_view kPrefix = ".cvx-";
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomLength = 8;

}  // namespace

namespace detail {

// The generator belongs to its thread and needs no lock. Names are very unlikely to repeat (36^8,
// about 2.8 trillion) but not guaranteed unique, so a caller must still create the file
// exclusively and try another name on a clash.
std::string temporary_name(std::string_view kind) {
    // Seeded once per thread from the system's random source, the clock and a
    // counter, so that two programs (or threads) starting together differ.
    static std::atomic<unsigned> streams{0};
    thread_local std::mt19937_64 random([] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32),
                           streams.fetch_add(1)};
        return std::mt19937_64(seed);
    }());
    std::string name(kPrefix);
    name += kind;
    name += '-';
    for (std::size_t i = 0; i < kRandomLength; ++i) name += kAlphabet[random() % kAlphabet.size()];
    return name;
}

// The separator is kept so that a file name can be appended directly: "a/b.txt" gives "a/", "/x"
// gives "/", and "x" gives "".
std::string folder_of(const std::string& path) {
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("\\/");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace detail

bool is_temporary_name(std::string_view name, std::string_view kind) {
    const std::size_t head = kPrefix.size() + kind.size() + 1;
    // For kind "save" the head is 5 + 4 + 1 = 10, so only names of 18 characters go on. Checking
    // the length first keeps the substr calls and name[head - 1] in range.
    if (name.size() != head + kRandomLength) return false;
    if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(kPrefix.size(), kind.size()) != kind ||
        name[head - 1] != '-')
        return false;
    for (char c : name.substr(head))
        if (kAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

int remove_stale_temporaries(const std::vector<std::string>& targets, std::string_view kind) noexcept {
    try {
        // A set, so that a folder shared by many targets is swept once.
        std::set<std::string> folders;
        for (const std::string& target : targets) {
            std::string resolved;
            if (detail::resolve_target(target, resolved) == 0) folders.insert(detail::folder_of(resolved));
        }
        int removed = 0;
        for (const std::string& folder : folders) removed += detail::sweep_folder(folder, kind);
        return removed;
    } catch (...) {
        // Only gathering the folders can throw, as sweep_folder is noexcept, so nothing has been
        // removed yet and 0 is the true count.
        return 0;
    }
}

RewriteCheck check_rewrite(const std::string& target) {
    RewriteCheck check;
    // Starts as the target itself, so that the folder and the attribute check still have a path to
    // work on when resolving fails.
    std::string resolved = target;
    Error e = detail::resolve_target(target, resolved);
    check.folder = detail::folder_of(resolved);
    if (e == 0) e = detail::check_replaceable(resolved);
    if (e != 0) {
        check.error = e;
        check.obstacle = detail::has_read_only_attribute(resolved) ? RewriteCheck::Obstacle::ReadOnlyAttribute
                                                                   : RewriteCheck::Obstacle::Target;
    } else if ((e = detail::check_folder_writable(check.folder)) != 0) {
        check.error = e;
        check.obstacle = RewriteCheck::Obstacle::Folder;
    }
    return check;
}

SaveFile::SaveFile(std::string kind) : kind_(std::move(kind)) {}

SaveFile::~SaveFile() { discard(); }

// Any earlier temporary is dropped first, even if this open then fails. The state becomes Open
// only once the new temporary exists.
Error SaveFile::open(const std::string& target) {
    discard();
    std::string resolved;
    if (Error e = detail::resolve_target(target, resolved)) return e;
    if (Error e = detail::check_replaceable(resolved)) return e;
    std::string temporary;
    if (Error e = detail::create_temporary(resolved, kind_, temporary, file_, interrupt_slot_)) return e;
    target_ = std::move(resolved);
    temporary_ = std::move(temporary);
    state_ = State::Open;
    return 0;
}

Error SaveFile::write(const void* data, std::size_t size) { return file_.write_all(data, size); }

Error SaveFile::sync() { return file_.sync(); }

Error SaveFile::finish_writing() {
    if (state_ != State::Open || !file_.is_open()) return detail::not_open_error();
    // The content must reach the disk before the move, or a power cut could leave the target's
    // name on an incomplete file.
    if (Error e = file_.sync()) return e;
    return detail::prepare_to_place(file_);
}

// Call only once the file is in place. Leaving the Open state keeps a later discard() or the
// destructor from removing anything.
void SaveFile::done() noexcept {
    detail::finish_placing(file_);
    forget_temporary();
    temporary_.clear();
    state_ = State::Committed;
}

void SaveFile::forget_temporary() noexcept {
    detail::forget_temporary(interrupt_slot_);
    // Reset so that a second call cannot release a place that by then may belong to another file.
    interrupt_slot_ = -1;
}

Error SaveFile::commit() {
    detail::Placement placed;
    Error e = finish_writing();
    if (e == 0) e = detail::put_in_place(temporary_, target_, kind_, false, placed);
    if (e != 0) {
        discard();
        return e;
    }
    detail::drop_previous(placed);
    done();
    return 0;
}

void SaveFile::discard() noexcept {
    if (state_ == State::Open) {
        // The file is let go before its removal, since Windows does not delete it while it is
        // open. Its note for the signal handler goes last, so that an interruption in between
        // still removes it.
        file_ = File();
        remove_quietly(temporary_);
        forget_temporary();
    }
    temporary_.clear();
    state_ = State::Closed;
}

// Both files are synced before either is moved, so a write error in the second is found while both
// targets are untouched.
Error commit_together(SaveFile& first, SaveFile& second) {
    detail::Placement first_placed, second_placed;
    Error e = first.finish_writing();
    if (e == 0) e = second.finish_writing();
    if (e == 0) e = detail::put_in_place(first.temporary_, first.target_, first.kind_, true, first_placed);
    if (e == 0) {
        e = detail::put_in_place(second.temporary_, second.target_, second.kind_, true, second_placed);
        if (e != 0) {
            // The first is already in place, so its target is restored here and its fields are
            // closed by hand; the discard() below then does nothing more for it and only has the
            // second's temporary to remove.
            detail::take_back(first.temporary_, first.target_, first_placed);
            first.file_ = File();
            first.forget_temporary();
            first.temporary_.clear();
            first.state_ = SaveFile::State::Closed;
        }
    }
    if (e != 0) {
        first.discard();
        second.discard();
        return e;
    }
    // The old contents go only when both files are in place. This comes before done(), because
    // after an exchange on Linux the old file lies under the temporary name, which stays noted for
    // removal until then.
    detail::drop_previous(first_placed);
    detail::drop_previous(second_placed);
    first.done();
    second.done();
    return 0;
}

}  // namespace cvx::files
