/*
 * Runs a command-line program in a scratch folder and builds or takes apart the bytes it reads and
 * writes. run_in forks, prepares the child with folder, mount and limits, starts the program, and
 * gathers its standard output through a pipe before it collects the exit status. TempDir supplies
 * the folder and on destruction first undoes what set_immutable may have done inside it. The byte
 * builders rest on le16 and le32, and parse_sdt reverses sdt_bytes. The file helpers and run_in
 * throw when a system call they depend on fails, while set_immutable and report_address answer
 * with false or an empty string.
 */
#include "tool_harness.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace cvx::test {

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer, and
    // path_ is taken from that buffer afterwards.
    std::string pattern = (fs::temp_directory_path() / "cvx-bank-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The folder itself comes first, as an immutable folder does not let its entries be removed.
    set_immutable(path_, false);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symbolic links are passed over because opening one would reach its target, which may lie
        // outside this folder.
        if (!it->is_symlink()) set_immutable(it->path(), false);
    }
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::set<std::string> list_names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Only standard output is captured; standard error stays the caller's. The exit codes 126, 127 and
// kNoMountNamespace come from the child's own preparation unless the program happens to use them
// too.
RunResult run_in(const std::string& exe, const fs::path& dir, Limits limits, const BindMount& bind) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        // _exit leaves without running the exit handlers or flushing the stream buffers that the
        // child inherited from the test process. Relative paths for the mount and the program are
        // resolved from dir, since this comes first.
        if (chdir(dir.c_str()) != 0) _exit(126);
        // The mounts are made private before the bind, so that it stays within the child's new
        // namespace and disappears with it.
        if (!bind.source.empty()) {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(bind.source.c_str(), bind.target.c_str(), nullptr, MS_BIND, nullptr) != 0)
                _exit(kNoMountNamespace);
        }
        // A limit of 0 leaves the inherited one in place.
        if (limits.address_space) {
            const rlimit rl{limits.address_space, limits.address_space};
            setrlimit(RLIMIT_AS, &rl);
        }
        if (limits.file_size) {
            // By default this signal would kill the program at the limit. Ignored, which carries
            // over exec, it lets the write fail with an error that the program can handle.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limits.file_size, limits.file_size};
            setrlimit(RLIMIT_FSIZE, &rl);
        }
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must give up its write end, or the loop below would never see the end of the
    // output.
    close(pipe_fds[1]);
    RunResult result;
    char buffer[4096];
    for (;;) {
        // A read broken off by a signal is repeated; end of file and any other error both end the
        // loop.
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, because a child blocked on a full pipe would never
    // exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is reported as a shell does it: signal 9 gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string le16(std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Five 32-bit fields make 20 bytes a record. The casts keep negative values in two's complement,
// so -1 is written as FF FF FF FF.
std::string sdt_bytes(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& r : records) {
        bytes += le32(static_cast<std::uint32_t>(r.offset));
        bytes += le32(static_cast<std::uint32_t>(r.size));
        bytes += le32(static_cast<std::uint32_t>(r.rate));
        bytes += le32(static_cast<std::uint32_t>(r.unknown1));
        bytes += le32(static_cast<std::uint32_t>(r.unknown2));
    }
    return bytes;
}

std::vector<Record> parse_sdt(const std::string& bytes) {
    auto field = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Starts at the highest byte, and goes through unsigned char so that bytes from 0x80 up do
        // not spread their sign over the rest.
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<std::int32_t>(v);
    };
    std::vector<Record> records;
    // A remainder shorter than a record is ignored: 45 bytes give two records.
    for (std::size_t at = 0; at + 20 <= bytes.size(); at += 20)
        records.push_back({field(at), field(at + 4), field(at + 8), field(at + 12), field(at + 16)});
    return records;
}

// Makes the 44-byte header of 16-bit mono PCM. The RIFF size leaves out its own first 8 bytes, so
// 100 bytes of data give 136. The data size is only written down, which lets a header announce
// more or less than follows it.
std::string wav_header(std::uint32_t data_size, std::uint32_t rate) {
    return "RIFF" + le32(data_size + 36) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
           le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data_size);
}

std::string wav_file(const std::string& sample, std::uint32_t rate) {
    return wav_header(static_cast<std::uint32_t>(sample.size()), rate) + sample;
}

std::string listing_header() {
    return "; Each line consists of three parts: WAVfilename, unknown1, unknown2\r\n"
           ";\r\n"
           "; These parts are separated by tabulator signs. Inserting/removing text may corrupt this file.\r\n"
           ";\r\n"
           "; I recommend editing this file with notepad.\r\n"
           ";\r\n"
           "; If a wav file does not loop correctly try using 0 for unknown1 and -1 for unknown2.\r\n"
           ";\r\n";
}

// The standard fixes the output of mt19937, so a seed gives the same bytes in every run.
std::string sample_bytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

bool set_immutable(const fs::path& path, bool on) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. A file system
    // without such flags fails here and gives false.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

bool running_as_root() { return geteuid() == 0; }

std::string report_address(const std::string& out, const std::string& cls,
                           const std::string& module, const std::string& text) {
    const std::string head = "Exception " + cls + " in module " + module + " at ";
    const std::string tail = ".\n" + text + ".\r\n";
    // The exact length is checked first, so the positions used below exist and nothing may stand
    // before or after the report. Between head and tail remain 8 characters, which must be digits
    // or upper-case A to F.
    if (out.size() != head.size() + 8 + tail.size()) return "";
    if (out.compare(0, head.size(), head) != 0) return "";
    if (out.compare(head.size() + 8, tail.size(), tail) != 0) return "";
    const std::string address = out.substr(head.size(), 8);
    for (char c : address) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return "";
    }
    return address;
}

}  // namespace cvx::test
