/*
 * Saves skins on two threads. The calling thread writes a temporary file and queues an entry, the
 * committer thread commits entries in order and marks them done, and the calling thread then takes
 * done entries off the front and reports them. One mutex guards the queue and its counters, and
 * one condition variable announces every change, so each waiter tests its own condition again.
 * Call finish before destruction when every outcome must be reported.
 */
#include "skin_file_queue.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "catalogue/file_access.h"
#include "skin/picture.h"
#include "skin_output.h"
#include "status/result.h"

namespace cvx::cli {

// A depth of 0 becomes 1, as push would otherwise wait forever for a free place. The thread starts
// last, because committer_ is declared after the members it uses.
SkinFileQueue::SkinFileQueue(std::size_t depth, Finished finished)
    : depth_(depth == 0 ? 1 : depth),
      finished_(std::move(finished)),
      committer_([this] { commit_in_order(); }) {}

SkinFileQueue::~SkinFileQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    committer_.join();
}

void SkinFileQueue::add(const SkinCanvas& canvas, const std::string& path, const std::string& shown) {
    Entry entry{std::make_unique<files::SaveFile>(), path, shown, Status::success(), false};
    const Result<QByteArray> picture = encode_picture(canvas.image(), skin_format_for(path));
    files::Error error = 0;
    // The first step that fails skips the rest. `error` stays 0 when encoding fails, so the
    // outcome set here is not replaced below.
    if (!picture) {
        entry.outcome = Status::failure(FileAction::Write, shown, picture.status().reason());
    } else if ((error = entry.save->open(path)) == 0 &&
               (error = entry.save->write(std::string_view(
                    picture.value().constData(), static_cast<std::size_t>(picture.value().size())))) == 0) {
        entry.save->start_write_back();
    }
    if (error != 0)
        entry.outcome = Status::failure(FileAction::Write, shown, write_failure_reason(path, error));
    // Without a save object the entry takes no place in the depth count, and being done already it
    // waits only for its turn to be reported.
    if (!entry.outcome) {
        entry.save.reset();
        entry.done = true;
    }
    push(std::move(entry));
}

void SkinFileQueue::add_failure(Status failure) { push(Entry{nullptr, {}, {}, std::move(failure), true}); }

void SkinFileQueue::push(Entry entry) {
    std::unique_lock lock(mutex_);
    if (entry.save) {
        changed_.wait(lock, [this] { return files_waiting_ < depth_; });
        ++files_waiting_;
    }
    entries_.push_back(std::move(entry));
    changed_.notify_all();
    report_done(lock);
}

void SkinFileQueue::finish() {
    std::unique_lock lock(mutex_);
    while (!entries_.empty()) {
        changed_.wait(lock, [this] { return entries_.front().done; });
        report_done(lock);
    }
}

void SkinFileQueue::report_done(std::unique_lock<std::mutex>& lock) {
    std::vector<Status> outcomes;
    while (!entries_.empty() && entries_.front().done) {
        outcomes.push_back(std::move(entries_.front().outcome));
        entries_.pop_front();
        ++first_;
    }
    if (outcomes.empty()) return;
    // The callback runs without the mutex, so the committer can go on meanwhile; the outcomes were
    // moved out beforehand.
    lock.unlock();
    for (const Status& outcome : outcomes) finished_(outcome);
    lock.lock();
}

void SkinFileQueue::commit_in_order() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Entries that failed early are done when added, so they may be reported
        // and gone before this thread comes to them.
        changed_.wait(lock, [this] {
            // If entries 3 and 4 failed early and were reported, first_ is 5 while next_commit_ is
            // still 3. Moving it up to 5 keeps the subtraction below from wrapping.
            next_commit_ = std::max(next_commit_, first_);
            return stopping_ || next_commit_ < first_ + entries_.size();
        });
        if (stopping_) return;
        // Entries are taken off the front only once done, and this one is not done
        // yet unless it failed early: it stays where it is while it is committed.
        Entry& entry = entries_[next_commit_ - first_];
        ++next_commit_;
        if (!entry.save) continue;
        std::unique_ptr<files::SaveFile> save = std::move(entry.save);
        // The commit may wait for the disk, so the lock is let go. Adding to the back of a deque
        // leaves references to its elements valid, so `entry` can still be used afterwards.
        lock.unlock();
        const files::Error error = save->commit();
        save.reset();
        lock.lock();
        if (error != 0)
            entry.outcome =
                Status::failure(FileAction::Write, entry.shown, write_failure_reason(entry.path, error));
        entry.done = true;
        --files_waiting_;
        changed_.notify_all();
    }
}

}  // namespace cvx::cli
