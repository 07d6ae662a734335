#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/output_target.h"
#include "support/random_letters.h"

namespace {

namespace fs = std::filesystem;

// ---- The temporary file and the signals that end the program ------------------------------

// The temporary file being written, for the signal handlers, which may neither allocate nor
// lock: a pointer swapped atomically.
std::atomic<const char*> pendingTemporary{nullptr};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction previousActions[kSignalCount];
bool handled[kSignalCount];

extern "C" void removeTemporaryAndEnd(int signal) {
  const int saved = errno;
  if (const char* path = pendingTemporary.exchange(nullptr)) unlink(path);
  // The signal then does what it did before: end the program, as a rule. It is blocked while
  // this handler runs, and comes again as soon as the handler returns.
  for (int i = 0; i < kSignalCount; ++i) {
    if (kEndingSignals[i] == signal && handled[i]) sigaction(signal, &previousActions[i], nullptr);
  }
  raise(signal);
  errno = saved;
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// Called with the signals blocked, with a path that lives until stopWatching. A signal that
// is ignored (nohup) stays ignored.
void watchFor(const std::string& temporary) {
  pendingTemporary.store(temporary.c_str());
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndEnd;
  action.sa_mask = endingSignals();
  for (int i = 0; i < kSignalCount; ++i) {
    handled[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &previousActions[i]) != 0 ||
        previousActions[i].sa_handler == SIG_IGN) {
      continue;
    }
    handled[i] = sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
}

void stopWatching() {
  const sigset_t set = endingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &set, &before);
  pendingTemporary.store(nullptr);
  for (int i = 0; i < kSignalCount; ++i) {
    if (handled[i]) sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    handled[i] = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// ---- Paths ------------------------------------------------------------------------------

// The path with its symbolic links followed to what they name (which may not exist yet).
// Gives up after as many links as the OS would follow, with ELOOP.
bool followLinks(fs::path& path, int& error) {
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::error_code failed;
    const fs::path target = fs::read_symlink(path, failed);
    if (failed) {
      error = failed.value();
      return false;
    }
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  error = ELOOP;
  return false;
}

// ---- The target -------------------------------------------------------------------------

class PosixOutputTarget : public OutputTarget {
 public:
  // Written in place.
  explicit PosixOutputTarget(std::FILE* file) : file_(file) {}
  // A temporary file, to become `final`; `replaced` is the file there now, if any.
  PosixOutputTarget(std::FILE* file, std::string temporary, std::string final,
                    const struct stat* replaced)
      : file_(file), temporary_(std::move(temporary)), final_(std::move(final)) {
    if (replaced != nullptr) {
      replaced_ = *replaced;
      replacing_ = true;
    }
  }

  ~PosixOutputTarget() override {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) {
      stopWatching();
      unlink(temporary_.c_str());
    }
  }

  std::FILE* stream() override { return file_; }

  // From now on the signals that end the program take the temporary file with them. Called
  // with those signals held back.
  void watch() { watchFor(temporary_); }

  bool commit(std::string& reason) override {
    int error = 0;
    if (std::fflush(file_) != 0) error = errno;
    const int fd = fileno(file_);
    if (error == 0 && !temporary_.empty()) {
      if (replacing_) {
        // The owner first: a change of owner may take away the set-id bits.
        if (replaced_.st_uid != geteuid() || replaced_.st_gid != getegid()) {
          [[maybe_unused]] const int owned = fchown(fd, replaced_.st_uid, replaced_.st_gid);
        }
        if (fchmod(fd, replaced_.st_mode & 07777) != 0) error = errno;
      }
      if (error == 0 && fsync(fd) != 0) error = errno;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (error == 0 && closed != 0) error = errno != 0 ? errno : EIO;
    if (error == 0 && !temporary_.empty() && rename(temporary_.c_str(), final_.c_str()) != 0) {
      error = errno;
    }
    if (error != 0) {
      reason = std::strerror(error);
      return false;
    }
    if (!temporary_.empty()) {
      stopWatching();
      temporary_.clear();
    }
    return true;
  }

 private:
  std::FILE* file_;
  std::string temporary_;  // empty when written in place, or once renamed
  std::string final_;
  bool replacing_ = false;
  struct stat replaced_ {};
};

std::unique_ptr<OutputTarget> failure(int error, std::string& reason) {
  reason = std::strerror(error);
  return nullptr;
}

std::unique_ptr<OutputTarget> openInPlace(const std::string& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure(errno, reason);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    return failure(error, reason);
  }
  // A pipe whose reader went away is a failed write, not a killed process.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixOutputTarget>(file);
}

std::unique_ptr<OutputTarget> openBeside(const std::string& path, const struct stat* replaced,
                                         std::string& reason) {
  fs::path final = path;
  int error = 0;
  if (!followLinks(final, error)) return failure(error, reason);
  const fs::path folder = final.parent_path();
  const std::string name = final.filename().string();
  const sigset_t signals = endingSignals();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A name near the limit leaves no room for the letters: a shorter one then.
    const std::string base = error == ENAMETOOLONG ? std::string("standings") : name;
    const std::string letters = randomLetters(static_cast<uint64_t>(getpid()));
    const std::string temporary = (folder / (base + "." + letters + ".tmp")).string();
    // Created and watched for with the signals held back, so that a signal in between can
    // neither leave it behind nor remove a file of the same name that is not this one.
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = errno;
    std::unique_ptr<PosixOutputTarget> target;
    if (fd >= 0) {
      std::FILE* file = fdopen(fd, "wb");
      error = errno;
      if (file == nullptr) {
        close(fd);
        unlink(temporary.c_str());
      } else {
        target = std::make_unique<PosixOutputTarget>(file, temporary, final.string(), replaced);
        target->watch();
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (target) return target;
    if (error != EEXIST && !(error == ENAMETOOLONG && base != "standings")) break;
  }
  return failure(error, reason);
}

}  // namespace

std::FILE* binaryStandardOutput() {
  signal(SIGPIPE, SIG_IGN);
  return stdout;
}

bool readerWentAway(int error) { return error == EPIPE; }

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::unique_ptr<OutputTarget> OutputTarget::open(const std::string& path, std::string& reason) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // Nothing there, or a link to nothing: the file is made where the link points.
    if (errno == ENOENT) return openBeside(path, nullptr, reason);
    return failure(errno, reason);
  }
  if (S_ISDIR(status.st_mode)) return failure(EISDIR, reason);
  if (!S_ISREG(status.st_mode)) return openInPlace(path, reason);
  // Root may write any file; the file's mode still says whether it is meant to be written.
  if ((status.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0) {
    return failure(EACCES, reason);
  }
  return openBeside(path, &status, reason);
}
