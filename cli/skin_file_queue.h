#pragma once
// Writes many composed skins, each as write_skin writes one (a 24-bit BMP through a
// temporary file that is on the disk before it takes the name), without making the
// composing wait for the disk: the calling thread encodes and writes each file and
// starts its write-back, and a second thread waits for the disk and puts the files
// in place, in the order they were added. Results are reported on the calling
// thread, in that order too.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/save_file.h"
#include "skin/skin_canvas.h"
#include "status/status.h"

namespace cvx::cli {

class SkinFileQueue {
public:
    // Called once per added skin, in the order added, with success when the file
    // is in place, else a failure naming `shown` (Cannot write "<shown>": <reason>).
    using Finished = std::function<void(const Status& outcome)>;

    // At most `depth` files wait for the disk at a time (each holds an open file).
    SkinFileQueue(std::size_t depth, Finished finished);
    // Skins added but not yet put in place are dropped: their targets stay as they
    // were and their temporary files go.
    ~SkinFileQueue();
    SkinFileQueue(const SkinFileQueue&) = delete;
    SkinFileQueue& operator=(const SkinFileQueue&) = delete;

    // Writes `canvas` to a temporary file for `path`; `shown` names it in messages.
    void add(const SkinCanvas& canvas, const std::string& path, const std::string& shown);
    // A row that failed before its skin could be written, reported in its turn.
    void add_failure(Status failure);
    // Waits until every added file is in place (or failed) and reports the rest.
    void finish();

private:
    struct Entry {
        std::unique_ptr<files::SaveFile> save;  // null once committed, or when it failed early
        std::string path;
        std::string shown;
        Status outcome;
        bool done = false;
    };

    void push(Entry entry);
    // Takes the finished entries off the front, in order, and reports them.
    void report_done(std::unique_lock<std::mutex>& lock);
    void commit_in_order();  // the second thread

    const std::size_t depth_;
    Finished finished_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> entries_;    // added and not yet reported, oldest first
    std::size_t first_ = 0;        // the number of entries_.front() since the start
    std::size_t next_commit_ = 0;  // the number of the entry the second thread looks at next
    std::size_t files_waiting_ = 0;
    bool stopping_ = false;
    std::thread committer_;
};

}  // namespace cvx::cli
