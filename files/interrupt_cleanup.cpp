#include "interrupt_cleanup.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace cvx::files {

namespace {

// Enough for every file a program holds open at once (corvatex-cli's batch keeps
// a few dozen waiting for the disk).
constexpr int kSlots = 256;
constexpr std::size_t kPathBytes = 4096;

// A slot is free, being filled, holds a live temporary file, or was taken by the
// signal handler (and is never used again: the program is ending).
enum SlotState : int { kFree, kFilling, kLive, kTaken };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

Slot g_slots[kSlots];

#ifndef _WIN32
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_and_reraise(int signal_number) {
    const int saved_errno = errno;
    for (Slot& slot : g_slots) {
        int live = kLive;
        if (slot.state.compare_exchange_strong(live, kTaken)) ::unlink(slot.path);
    }
    errno = saved_errno;
    // SA_RESETHAND gave the signal its default action back: raised again, it ends
    // the program as soon as this handler returns, with the status it would have had.
    ::raise(signal_number);
}
#endif

}  // namespace

void remove_temporaries_on_signals() {
#ifndef _WIN32
    for (int signal_number : kSignals) {
        struct sigaction old_action {};
        if (::sigaction(signal_number, nullptr, &old_action) != 0 || old_action.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = remove_and_reraise;
        sigfillset(&action.sa_mask);  // no other signal's handler runs meanwhile
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal_number, &action, nullptr);
    }
#endif
}

namespace detail {

int note_temporary(const std::string& path) {
    std::string absolute = path;
#ifndef _WIN32
    if (path.empty() || path.front() != '/') {
        char cwd[kPathBytes];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return -1;
        absolute = std::string(cwd) + "/" + path;
    }
#endif
    if (absolute.size() >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int free = kFree;
        if (!g_slots[i].state.compare_exchange_strong(free, kFilling)) continue;
        std::memcpy(g_slots[i].path, absolute.c_str(), absolute.size() + 1);
        g_slots[i].state.store(kLive);
        return i;
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    int live = kLive;
    g_slots[slot].state.compare_exchange_strong(live, kFree);
}

}  // namespace detail

}  // namespace cvx::files
