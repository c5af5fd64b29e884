/*
 * Downloads files on a transfer thread that drives many curl transfers at once, with a second
 * thread that checks and renames the larger finished files. The owner's calls only leave requests
 * in lists under mutex_ and wake the transfer thread; outcomes come back in results_, which the
 * owner empties with TakeResults. Each download is a Job that appends to a temporary file, resumes
 * it by a range request after a failure, and renames it once it is complete and checked. Large
 * files travel to the finishing thread through finishQueue_ and their outcomes return through
 * finished_.
 */
#include "platform/framework/download/DownloadWorker.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/core/Format.h"
#include "platform/framework/download/DownloadVerifier.h"

namespace vornel::fw {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr long kReceiveBufferBytes = 128 * 1024;
constexpr int kIdlePollMs = 1000;  // shortened when a retry or a timeout is due sooner
// Complete files up to this size are checked and renamed on the transfer thread (well under a
// millisecond); larger ones on the finishing thread.
constexpr std::int64_t kFinishHereBytes = 1024 * 1024;

// Several workers may start at the same time, while curl's global set-up should run once for the
// process.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Why the URI cannot be downloaded; empty when it can.
std::string CheckUri(const std::string& uri) {
    if (uri.empty()) return "Download URI is empty.";
    CURLU* url = curl_url();
    if (!url) return "Download URI '" + uri + "' cannot be parsed: out of memory.";
    std::string problem;
    // Without flags curl does not guess a scheme, so "host/file.bin" is refused here. A scheme
    // that curl itself knows, such as ftp, may parse and is then refused by the comparison below.
    if (CURLUcode rc = curl_url_set(url, CURLUPART_URL, uri.c_str(), 0); rc != CURLUE_OK) {
        problem = "Download URI '" + uri + "' is invalid: " + curl_url_strerror(rc) + ".";
    } else {
        char* part = nullptr;
        std::string scheme;
        if (curl_url_get(url, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = Lower(part);
        curl_free(part);
        if (scheme != "http" && scheme != "https")
            problem = "Download URI '" + uri + "' has the scheme '" + scheme + "'; only http and https are allowed.";
    }
    curl_url_cleanup(url);
    return problem;
}

// Why the path cannot be written; empty when it can (as far as can be told without the disk).
std::string CheckPath(const std::string& path) {
    if (path.empty()) return "Download path is empty.";
    // The file calls take C strings and would stop at the NUL, acting on a shorter path than the
    // one given.
    if (path.find('\0') != std::string::npos) return "Download path contains a NUL character.";
    if (path.back() == '/' || FileUtil::FileName(path) == "." || FileUtil::FileName(path) == "..")
        return "Download path '" + path + "' names a folder, not a file.";
    return {};
}

// "bytes 10-99/100" or "bytes */100": the first byte (-1 for "*") and the total (-1 for "*").
bool ParseContentRange(std::string_view value, std::int64_t* first, std::int64_t* total) {
    // Accepts "*" as -1 or a whole non-negative number. Comparing the end pointer refuses trailing
    // characters such as "10x", and the sign test refuses "-5", which from_chars would read.
    auto number = [](std::string_view s, std::int64_t* out) {
        if (s == "*") {
            *out = -1;
            return true;
        }
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
        return ec == std::errc() && end == s.data() + s.size() && *out >= 0;
    };
    if (value.size() < 6 || Lower(std::string(value.substr(0, 6))) != "bytes ") return false;
    value.remove_prefix(6);
    std::size_t slash = value.find('/');
    if (slash == std::string_view::npos || !number(value.substr(slash + 1), total)) return false;
    std::string_view range = value.substr(0, slash);
    if (range == "*") {
        *first = -1;
        return true;
    }
    std::size_t dash = range.find('-');
    std::int64_t last = 0;
    // The number helper lets "*" through as -1, so both ends are tested again: "*-99" fails on the
    // first, "10-*" on the last being smaller than the first.
    return dash != std::string_view::npos && number(range.substr(0, dash), first) && *first >= 0 &&
           number(range.substr(dash + 1), &last) && last >= *first;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// These statuses may pass with time, so the same request is worth repeating. Others, such as 404,
// end the download at the first answer.
bool IsRetryableStatus(long status) { return status >= 500 || status == 408 || status == 429; }

std::string SecondsText(std::int64_t ms) {
    std::string n = FormatValue(Any(static_cast<double>(ms) / 1000.0));
    return n + (ms == 1000 ? " second" : " seconds");
}

// Why the file could not be renamed to its target; empty when it was.
std::string MoveIntoPlace(const std::string& temp, const std::string& path) {
    // The error_code overload reports failure without throwing, which matters on threads that
    // catch nothing. On POSIX the rename replaces an existing target in one step, so readers see
    // either the old file or the complete new one.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (!ec) return {};
    return "Downloaded file cannot be moved to '" + path + "': " + ec.message() + ".";
}

// Easy handles of finished attempts, reset and handed out again: a handle keeps its buffers between
// transfers, which saves allocating them for every file.
class HandlePool {
public:
    // Bounds the idle handles: when more than 16 transfers end together, the surplus handles are
    // destroyed.
    static constexpr std::size_t kKept = 16;

    HandlePool() = default;
    ~HandlePool() {
        for (CURL* e : idle_) curl_easy_cleanup(e);
    }
    HandlePool(const HandlePool&) = delete;
    HandlePool& operator=(const HandlePool&) = delete;

    CURL* Take() {
        // May return null, which StartAttempt treats as a failed attempt.
        if (idle_.empty()) return curl_easy_init();
        CURL* e = idle_.back();
        idle_.pop_back();
        // Clears the options of the last transfer, among them the callback pointers to a job that
        // may no longer exist.
        curl_easy_reset(e);
        return e;
    }
    // The handle must already be out of the multi handle, since it may be destroyed here or reused
    // by another job.
    void GiveBack(CURL* e) {
        if (idle_.size() < kKept) {
            idle_.push_back(e);
        } else {
            curl_easy_cleanup(e);
        }
    }

private:
    std::vector<CURL*> idle_;
};

}  // namespace

// One download through all its attempts, touched by the transfer thread alone and therefore
// without a lock. Between rounds it is transferring (easy is set), waiting for a retry, or
// finishing. Once done is set it stays in memory until the next sweep, so the method that set it
// can still return through its callers.
struct DownloadWorker::Job {
    DownloadWorker* worker = nullptr;
    CURLM* multi = nullptr;
    HandlePool* handles = nullptr;
    Task task;
    std::string temp;
    bool started = false;         // Start is posted
    bool done = false;            // Success or Failure is posted; the job leaves
    // Counted over the whole download and not reset when a later attempt makes progress.
    int failures = 0;             // failed attempts so far
    bool restartedClean = false;  // the one restart that costs no retry is used
    bool waiting = false;         // for its retry, at retryAt
    bool finishing = false;       // the complete file is with the finishing thread
    Clock::time_point retryAt;

    // The current attempt.
    CURL* easy = nullptr;
    std::FILE* file = nullptr;
    // Tells an empty file of this attempt from an attempt that failed before opening one, when
    // length says nothing about the disk.
    bool opened = false;               // this attempt opened the file
    // Includes bytes still in the stdio buffer, and is the offset from which the next range
    // request continues.
    std::int64_t length = 0;           // bytes in the file
    bool prepared = false;             // the final answer's status is taken
    bool discard = false;              // the body is an error page, not the file
    std::int64_t announcedTotal = -1;  // the whole file's length as the server gives it
    std::string contentRange;          // of the latest answer
    // Set before a callback returns an error, because curl itself would only report a write error.
    // The two flags after it become the arguments of AttemptFailed.
    std::string abortError;            // why a callback stopped the transfer
    bool abortRetryable = false;
    bool abortDeletes = false;
    Clock::time_point lastProgress;
    Clock::time_point lastUpdate;
    char error[CURL_ERROR_SIZE] = {};

    void Post(Result::Kind kind, std::string message = {}) {
        worker->Post(Result{kind, task.serialId, length, std::move(message)});
    }

    // A handle must leave the multi handle before it goes to the pool. Clearing the pointer makes
    // a second call harmless, which AttemptFailed relies on after TransferDone.
    void Release() {
        if (easy) {
            curl_multi_remove_handle(multi, easy);
            handles->GiveBack(easy);
            easy = nullptr;
        }
    }
    // False when flushing what was written failed.
    bool CloseFile() {
        if (!file) return true;
        bool ok = std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }
    void DeleteTemp() {
        std::remove(temp.c_str());
        length = 0;
    }
    // Aborted by the owner or at shutdown: nothing is posted.
    void Discard(bool deleteTemp) {
        Release();
        CloseFile();
        if (deleteTemp) DeleteTemp();
    }

    void StartAttempt();
    bool Prepare();
    void TransferDone(CURLcode code);
    void Complete();
    void AttemptFailed(const std::string& message, bool retryable, bool deleteTemp);

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user);
};

// Begins the first attempt and each retry alike: it resets the state of the last attempt, opens
// the temporary file and asks the server for what is missing. It can end the job at once, by
// failure or because the file is already complete, so callers must look at done afterwards.
void DownloadWorker::Job::StartAttempt() {
    waiting = false;
    opened = false;
    prepared = false;
    discard = false;
    announcedTotal = -1;
    contentRange.clear();
    abortError.clear();
    abortRetryable = abortDeletes = false;
    error[0] = '\0';

    const std::string& path = task.path;
    std::string problem;
    std::string folder = FileUtil::FolderName(path);
    if (!folder.empty() && !FileUtil::CreateFolders(folder, &problem)) {
        AttemptFailed("Download path '" + path + "' cannot be used: " + problem, false, false);
        return;
    }
    // Tested before the transfer, since otherwise the rename would fail only after the whole file
    // had been fetched.
    if (FileUtil::IsFolder(path)) {
        AttemptFailed("Download path '" + path + "' names a folder, not a file.", false, false);
        return;
    }
    // Append mode keeps the bytes of earlier attempts and writes each time at the current end.
    // After a truncation to 0 the next write therefore lands at 0 without a seek.
    file = std::fopen(temp.c_str(), "ab");
    if (!file) {
        AttemptFailed("Download path '" + path + "' cannot be used: '" + temp + "' cannot be opened: " +
                          std::strerror(errno),
                      false, false);
        return;
    }
    opened = true;
    struct stat st {};
    length = ::fstat(fileno(file), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    if (task.check.Length >= 0 && length > task.check.Length) {
        // Longer than the file can be: start clean.
        if (::ftruncate(fileno(file), 0) != 0) {
            AttemptFailed("Download cannot write '" + temp + "': " + std::strerror(errno), false, false);
            return;
        }
        length = 0;
    }
    // Posted once per download and only after the length is settled, so Start reports the bytes
    // that are really kept. Retries do not post it again.
    if (!started) {
        started = true;
        Post(Result::Kind::Start);
    }
    // With an expected length of 1000 and 1000 bytes on disk no request is made. An expected
    // length of 0 does not take this path and still asks the server.
    if (task.check.Length > 0 && length == task.check.Length) {
        // A file left complete by an earlier run: only the check remains.
        CloseFile();
        Complete();
        return;
    }

    easy = handles->Take();
    if (!easy) {
        AttemptFailed("Download cannot start: curl_easy_init failed.", true, false);
        return;
    }
    // curl copies the strings given as options, so the temporary string for the range below may
    // end with its statement.
    curl_easy_setopt(easy, CURLOPT_URL, task.uri.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    // CheckUri sees only the first address; this holds redirects to the same two schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    // Lets Run find the job when curl reports the transfer's end. The address stays valid because
    // jobs are held by unique_ptr and do not move with their map entries.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // A range of our own rather than curl's resume, so that a server ignoring it is ours to handle.
    if (length > 0) curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(length) + "-").c_str());
    if (CURLMcode rc = curl_multi_add_handle(multi, easy); rc != CURLM_OK) {
        // The handle never joined the multi handle, so it goes straight to the pool, and easy is
        // cleared before AttemptFailed calls Release.
        handles->GiveBack(easy);
        easy = nullptr;
        AttemptFailed(std::string("Download cannot start: ") + curl_multi_strerror(rc) + ".", true, false);
        return;
    }
    // The idle timeout counts from here, so a server that never answers is caught too.
    lastProgress = lastUpdate = Clock::now();
}

// Judges the answer once, before its first body byte is written, and brings the file to the state
// that answer needs. False stops the transfer with the reason in abortError; true lets the body
// through, either to the file or to be thrown away.
bool DownloadWorker::Job::Prepare() {
    prepared = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) announced = -1;
    if (status == 206) {
        std::int64_t first = -1;
        std::int64_t total = -1;
        // With 500 bytes on disk, "bytes 500-999/1000" fits. "bytes 0-999/1000" would append the
        // beginning a second time, so the attempt is dropped and the next one starts from an empty
        // file.
        if (!ParseContentRange(contentRange, &first, &total) || first != length) {
            abortError = "Download server answered with a range that was not asked for (" +
                         (contentRange.empty() ? std::string("none") : contentRange) + ", asked from byte " +
                         std::to_string(length) + ").";
            abortRetryable = abortDeletes = true;
            return false;
        }
        // When the server gives the total as "*", it is worked out from the body: 500 bytes held
        // plus 500 announced make 1000.
        announcedTotal = total >= 0 ? total : (announced >= 0 ? length + announced : -1);
    } else if (status == 200) {
        if (length > 0) {
            // The server ignored the range: start over.
            if (std::fflush(file) != 0 || ::ftruncate(fileno(file), 0) != 0) {
                abortError = "Download cannot write '" + temp + "': " + std::strerror(errno);
                return false;
            }
            length = 0;
        }
        announcedTotal = announced >= 0 ? announced : -1;
    } else {
        // Returning true lets the error page run to its end unread. TransferDone then judges the
        // status, and the partial file stays untouched.
        discard = true;
        return true;
    }
    // Finds a wrong file before its body is stored. If either length is unknown (-1), the
    // comparison is left to later checks.
    if (task.check.Length >= 0 && announcedTotal >= 0 && announcedTotal != task.check.Length) {
        abortError = "Download server has " + std::to_string(announcedTotal) + " bytes, expected " +
                     std::to_string(task.check.Length) + ".";
        abortRetryable = abortDeletes = true;
        return false;
    }
    return true;
}

// curl calls this for each header line, including those of redirects. The data has no terminating
// NUL, hence the view with an explicit length, and returning less than n would abort the transfer.
std::size_t DownloadWorker::Job::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    std::size_t n = size * count;
    std::string_view line(data, n);
    job->lastProgress = Clock::now();
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        job->contentRange.clear();  // a new answer (after a redirect or an interim one)
    } else if (constexpr std::string_view name = "content-range:";
               line.size() > name.size() && Lower(std::string(line.substr(0, name.size()))) == name) {
        // Trimming also removes the line ending that curl passes along.
        job->contentRange = std::string(Trim(line.substr(name.size())));
    }
    return n;
}

// Stores one piece of the body. The reason for an error is left in abortError, and an error return
// ends only this transfer; the job is failed later in TransferDone, because a handle must not be
// removed from inside its own callback.
std::size_t DownloadWorker::Job::OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    std::size_t n = size * count;
    auto now = Clock::now();
    job->lastProgress = now;
    if (!job->prepared && !job->Prepare()) return CURL_WRITEFUNC_ERROR;
    if (job->discard) return n;
    const DownloadCheck& check = job->task.check;
    // Tested before writing, so the file never grows past the expected length: 900 bytes held plus
    // 200 arriving against 1000 expected stops here.
    if (check.Length >= 0 && job->length + static_cast<std::int64_t>(n) > check.Length) {
        job->abortError = "Download is longer than the expected " + std::to_string(check.Length) + " bytes.";
        job->abortRetryable = job->abortDeletes = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (std::fwrite(data, 1, n, job->file) != n) {
        // The retry and delete flags stay false: a disk error is not repeated, and what is already
        // stored is kept.
        job->abortError = "Download cannot write '" + job->temp + "': " + std::strerror(errno);
        return CURL_WRITEFUNC_ERROR;
    }
    job->length += static_cast<std::int64_t>(n);
    job->worker->speed_.Add(static_cast<std::int64_t>(n), now);
    // Limits progress reports to one per interval. The clock starts with the attempt, so a
    // transfer shorter than the interval posts no Update.
    if (now - job->lastUpdate >= std::chrono::milliseconds(kUpdateIntervalMs)) {
        job->lastUpdate = now;
        job->Post(Result::Kind::Update);
    }
    return n;
}

// Turns the end of a transfer into completion, a restart or a failed attempt. The order of the
// tests matters: our own abort reason comes before curl's general code, and a failed flush before
// the HTTP status, since the file cannot be relied on after it.
void DownloadWorker::Job::TransferDone(CURLcode code) {
    long status = 0;
    // Read before Release, which hands the handle to the pool.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK && abortError.empty() && !prepared && (status == 200 || status == 206))
        Prepare();  // an empty body: the answer is taken only now
    Release();
    bool closed = CloseFile();
    if (!abortError.empty()) return AttemptFailed(abortError, abortRetryable, abortDeletes);
    if (!closed) return AttemptFailed("Download cannot write '" + temp + "': " + std::strerror(errno), false, false);
    // The error buffer, when filled, is more specific than the text for the code. The partial file
    // is kept so that a retry resumes it.
    if (code != CURLE_OK) return AttemptFailed(error[0] ? std::string(error) : curl_easy_strerror(code), true, false);
    if (status == 416) {
        std::int64_t first = -1;
        std::int64_t total = -1;
        if (ParseContentRange(contentRange, &first, &total) && total >= 0 && total == length && length > 0) {
            announcedTotal = total;  // the file was already complete
            return Complete();
        }
        DeleteTemp();
        // Allowed once, so a server that keeps answering 416 cannot make the job restart without
        // end. Later ones count as failures.
        if (!restartedClean) {
            restartedClean = true;
            return StartAttempt();
        }
        return AttemptFailed("HTTP status 416", true, true);
    }
    // The partial file is kept, because an error status says nothing about the bytes already
    // stored.
    if (status != 200 && status != 206)
        return AttemptFailed("HTTP status " + std::to_string(status), IsRetryableStatus(status), false);
    Complete();
}

// Requires the file to be closed, so that its full content can be read and moved. It either ends
// the download, fails the attempt, or hands the file to the finishing thread.
void DownloadWorker::Job::Complete() {
    // The caller's length goes before the server's. If both are unknown, expected is -1 and
    // neither length test applies.
    std::int64_t expected = task.check.Length >= 0 ? task.check.Length : announcedTotal;
    // A short file is kept: with 700 of 1000 bytes the retry asks for "700-". The longer file
    // below is deleted, since a resume could not shorten it.
    if (expected >= 0 && length < expected)
        return AttemptFailed("Download is incomplete: " + std::to_string(length) + " of " + std::to_string(expected) +
                                 " bytes.",
                             true, false);
    if (expected >= 0 && length > expected)
        return AttemptFailed("Downloaded file has " + std::to_string(length) + " bytes, expected " +
                                 std::to_string(expected) + ".",
                             true, true);
    if (length <= kFinishHereBytes) {
        // Checked and moved at once: cheaper than handing a small file over.
        if (std::string problem = DownloadVerifier::Verify(temp, task.check); !problem.empty())
            return AttemptFailed(problem, true, true);
        if (std::string problem = MoveIntoPlace(temp, task.path); !problem.empty())
            return AttemptFailed(problem, false, true);
        Post(Result::Kind::Success);
        done = true;
        return;
    }
    // Stops the job from counting against the agents. The finishing thread gets copies of the
    // paths and the check, so it never touches the job itself.
    finishing = true;
    worker->QueueFinish(Finish{task.serialId, temp, task.path, task.check});
}

// The single way an attempt ends badly, from whatever point: it frees the handle and file, then
// either schedules a retry or posts the failure. The message may refer to abortError, which
// StartAttempt clears, so the retry must not be started from here.
void DownloadWorker::Job::AttemptFailed(const std::string& message, bool retryable, bool deleteTemp) {
    Release();
    CloseFile();
    if (deleteTemp || (opened && length == 0)) DeleteTemp();  // an empty file is no progress to keep
    ++failures;
    // With 3 retries up to 4 attempts are made, since the first failure is compared as 1.
    if (retryable && failures <= task.retries) {
        waiting = true;
        // The delay grows by one step with each failure, up to the maximum: the third failure
        // waits three times kRetryDelayMs unless the cap is lower.
        retryAt = Clock::now() + std::chrono::milliseconds(std::min(kRetryDelayMs * failures, kMaxRetryDelayMs));
        return;
    }
    Post(Result::Kind::Failure, message);
    done = true;
}

// At least one agent, because with none no queued download would ever begin.
DownloadWorker::DownloadWorker(int agentCount) : agentCount_(std::max(1, agentCount)) {}

DownloadWorker::~DownloadWorker() { Stop(); }

// A lower number does not stop running transfers; new ones are held back until enough have ended.
// The wake-up lets a higher number take effect at once.
void DownloadWorker::SetAgentCount(int agentCount) {
    agentCount_ = std::max(1, agentCount);
    if (thread_.joinable()) curl_multi_wakeup(multi_);
}

// Only records the wish. Run compares it with its own state and pauses or resumes the transfers on
// its thread, because curl handles must not be used from two threads at once.
void DownloadWorker::SetPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    if (thread_.joinable()) curl_multi_wakeup(multi_);
}

void DownloadWorker::QueueFinish(Finish finish) {
    {
        std::lock_guard lock(finishMutex_);
        finishQueue_.push_back(std::move(finish));
    }
    finishWake_.notify_one();
}

// Called on the transfer thread for a cancelled job whose file was handed over. The file can be in
// the queue, in progress, or finished with its result waiting, and each place is tried in that
// order.
void DownloadWorker::AbandonFinish(std::int32_t serialId, const std::string& temp) {
    {
        std::unique_lock lock(finishMutex_);
        // Still queued: once the entry is erased the finishing thread will not see the file, so it
        // can be deleted here after unlocking.
        auto queued = std::find_if(finishQueue_.begin(), finishQueue_.end(),
                                   [&](const Finish& f) { return f.serialId == serialId; });
        if (queued != finishQueue_.end()) {
            finishQueue_.erase(queued);
            lock.unlock();
            std::remove(temp.c_str());
            return;
        }
        if (finishing_ == serialId) {
            // The finishing thread deletes it; a new download of the same file must not start before.
            abandonFinishing_ = true;
            interruptFinishing_ = true;
            // Waiting releases finishMutex_, which the finishing thread needs in order to delete
            // the file and set finishing_ back.
            finishDone_.wait(lock, [&] { return finishing_ != serialId; });
            return;
        }
    }
    // Its result is back already: a file in place stays, a failed one goes.
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        auto back = std::find_if(finished_.begin(), finished_.end(),
                                 [&](const Finished& f) { return f.serialId == serialId; });
        if (back != finished_.end()) {
            failed = !back->error.empty();
            finished_.erase(back);
        }
    }
    if (failed) std::remove(temp.c_str());
}

// Handles one file at a time: check, rename, report. It holds finishMutex_ while it takes an item
// and while it decides the file's fate, but not during the long read between them.
void DownloadWorker::RunFinisher() {
    for (;;) {
        Finish f;
        {
            std::unique_lock lock(finishMutex_);
            finishWake_.wait(lock, [this] { return finishStop_ || !finishQueue_.empty(); });
            // Entries still queued are left alone, and their temporary files stay on disk.
            if (finishStop_) return;
            f = std::move(finishQueue_.front());
            finishQueue_.pop_front();
            // Set under the same lock as the removal from the queue, so AbandonFinish finds the
            // file in one place or the other.
            finishing_ = f.serialId;
            abandonFinishing_ = false;
            interruptFinishing_ = false;
        }
        // Starts out retryable, because a failed check may be cured by downloading again.
        Finished r{f.serialId, f.temp, DownloadVerifier::Verify(f.temp, f.check, &interruptFinishing_), true};
        bool report = true;
        {
            std::lock_guard lock(finishMutex_);
            // The flags are read and the file moved under one lock, so a cancellation comes either
            // before the rename, and the file is deleted, or after it, and the file stays.
            if (abandonFinishing_) {
                std::remove(f.temp.c_str());
                report = false;
            } else if (finishStop_) {
                report = false;  // the file stays for a later resume
            } else if (r.error.empty()) {
                r.error = MoveIntoPlace(f.temp, f.path);
                // This applies only to a failed rename, which another download would not cure;
                // Complete treats small files the same way.
                r.retryable = false;
            }
            finishing_ = 0;
        }
        finishDone_.notify_all();
        if (!report) continue;
        {
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(r));
        }
        curl_multi_wakeup(multi_);
    }
}

// Starts both threads with the first task. The owner's methods read thread_ and multi_ without a
// lock, so they must be called from one thread.
void DownloadWorker::Add(Task task) {
    // Copied because the task is moved away before the failure path needs its number.
    std::int32_t serialId = task.serialId;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(task));
    }
    if (thread_.joinable()) {
        curl_multi_wakeup(multi_);
        return;
    }
    EnsureCurl();
    multi_ = curl_multi_init();
    // The owner learns of this through the usual results, and the next Add tries again.
    if (!multi_) {
        std::lock_guard lock(mutex_);
        incoming_.clear();
        results_.push_back(Result{Result::Kind::Failure, serialId, 0, "Downloads cannot start: curl_multi_init failed."});
        return;
    }
    thread_ = std::thread([this] { Run(); });
    finisher_ = std::thread([this] { RunFinisher(); });
}

// Takes back results not yet collected. A task still in incoming_ simply disappears; otherwise the
// number is left for Run. Until Run picks it up, Post refuses results for it, and Run drops the
// job before it can post again.
void DownloadWorker::Cancel(std::int32_t serialId) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(results_, [&](const Result& r) { return r.serialId == serialId; });
        auto waiting =
            std::find_if(incoming_.begin(), incoming_.end(), [&](const Task& t) { return t.serialId == serialId; });
        if (waiting != incoming_.end()) {
            incoming_.erase(waiting);
            return;
        }
        cancelled_.push_back(serialId);
    }
    if (thread_.joinable()) curl_multi_wakeup(multi_);
}

// The flag replaces individual cancellations. Tasks added after this call survive, because Run
// clears its older ones before it takes over incoming_.
void DownloadWorker::CancelAll() {
    {
        std::lock_guard lock(mutex_);
        incoming_.clear();
        cancelled_.clear();
        results_.clear();
        cancelAll_ = true;
    }
    if (thread_.joinable()) curl_multi_wakeup(multi_);
}

// Puts a failure in the same queue as the worker's own results, so the owner sees them in order.
// It needs no running thread.
void DownloadWorker::PostFailure(std::int32_t serialId, std::string errorMessage) {
    std::lock_guard lock(mutex_);
    results_.push_back(Result{Result::Kind::Failure, serialId, 0, std::move(errorMessage)});
}

std::deque<DownloadWorker::Result> DownloadWorker::TakeResults() {
    // Swapping keeps the lock short and the posting order intact; the result is empty when nothing
    // has happened.
    std::deque<Result> taken;
    std::lock_guard lock(mutex_);
    taken.swap(results_);
    return taken;
}

float DownloadWorker::Speed() const { return speed_.Rate(Clock::now()); }

// Ends both threads and returns the worker to a state from which Add can start it again. The pause
// setting and agent count are kept. Downloads cut off here post nothing, and results not yet
// collected are dropped.
void DownloadWorker::Stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        {
            std::lock_guard lock(finishMutex_);
            // Set under the mutex, so the finishing thread cannot miss it between testing its
            // condition and going to sleep.
            finishStop_ = true;
            interruptFinishing_ = true;
        }
        finishWake_.notify_all();
        curl_multi_wakeup(multi_);
        thread_.join();
        // Both threads use multi_, so both must have ended before it is cleaned up.
        finisher_.join();
    }
    if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    {
        std::lock_guard lock(finishMutex_);
        finishStop_ = false;
        interruptFinishing_ = false;
        abandonFinishing_ = false;
        finishing_ = 0;
        finishQueue_.clear();
    }
    std::lock_guard lock(mutex_);
    stop_ = false;
    cancelAll_ = false;
    incoming_.clear();
    cancelled_.clear();
    results_.clear();
    finished_.clear();
}

void DownloadWorker::Post(Result result) {
    std::lock_guard lock(mutex_);
    // A cancellation the thread has not picked up yet already rules the download out.
    if (cancelAll_ || std::find(cancelled_.begin(), cancelled_.end(), result.serialId) != cancelled_.end()) return;
    results_.push_back(std::move(result));
}

// The transfer thread's loop. Each round takes over the owner's requests, applies cancellations,
// finished files and pauses, starts what the agents allow, lets curl work, and then sleeps until
// data, a wake-up or the nearest deadline.
void DownloadWorker::Run() {
    CURLM* multi = multi_;
    HandlePool handles;  // outlives the jobs, which give their handles back to it
    std::deque<Task> pending;
    // Every download begun and not ended: transferring, waiting for its retry (both hold an agent), or
    // with the finishing thread (which lets the next download begin).
    std::unordered_map<std::int32_t, std::unique_ptr<Job>> jobs;
    auto holding = [&] {
        return static_cast<int>(std::count_if(jobs.begin(), jobs.end(),
                                              [](const auto& entry) { return !entry.second->finishing; }));
    };
    auto transferring = [&] {
        return static_cast<int>(
            std::count_if(jobs.begin(), jobs.end(), [](const auto& entry) { return entry.second->easy != nullptr; }));
    };
    bool paused = false;

    // Failures of the path or URI are posted without a Start. Here temp is built before the task
    // is moved into the job, as it needs the path.
    auto begin = [&](Task task) {
        std::string problem = CheckPath(task.path);
        if (problem.empty()) problem = CheckUri(task.uri);
        if (!problem.empty()) {
            Post(Result{Result::Kind::Failure, task.serialId, 0, std::move(problem)});
            return;
        }
        auto job = std::make_unique<Job>();
        job->worker = this;
        job->multi = multi;
        job->handles = &handles;
        job->temp = task.path + kTempSuffix;
        job->task = std::move(task);
        job->StartAttempt();
        // A job that ended inside StartAttempt never enters the map, so it takes no agent.
        if (!job->done) jobs.emplace(job->task.serialId, std::move(job));
    };
    // Removal is kept apart from the job methods, because they also run while jobs is being
    // iterated.
    auto sweep = [&] { std::erase_if(jobs, [](const auto& entry) { return entry.second->done; }); };
    // A cancelled job leaves no file, wherever it is.
    auto drop = [&](Job& job) {
        if (job.finishing) {
            AbandonFinish(job.task.serialId, job.temp);
        } else {
            job.Discard(true);
        }
    };

    for (;;) {
        bool cancelAll = false;
        bool pausedNow = false;
        std::vector<std::int32_t> cancelled;
        std::deque<Finished> finished;
        {
            // Everything shared is taken in one short lock, and the work on it follows without the
            // lock.
            std::lock_guard lock(mutex_);
            if (stop_) break;
            cancelAll = std::exchange(cancelAll_, false);
            cancelled.swap(cancelled_);
            finished.swap(finished_);
            pausedNow = paused_;
            if (cancelAll) pending.clear();
            for (std::int32_t id : cancelled)
                std::erase_if(pending, [&](const Task& t) { return t.serialId == id; });
            for (auto& task : incoming_) pending.push_back(std::move(task));
            incoming_.clear();
        }
        // Cancellations first: a new download of a cancelled one's file may follow in this round.
        if (cancelAll) {
            for (auto& [id, job] : jobs) drop(*job);
            jobs.clear();
        }
        for (std::int32_t id : cancelled) {
            if (auto it = jobs.find(id); it != jobs.end()) {
                drop(*it->second);
                jobs.erase(it);
            }
        }
        for (auto& f : finished) {
            auto it = jobs.find(f.serialId);
            if (it == jobs.end()) {
                if (!f.error.empty()) std::remove(f.temp.c_str());  // cancelled meanwhile
                continue;
            }
            Job& job = *it->second;
            // If the check failed, the job waits for a retry and holds an agent again.
            job.finishing = false;
            if (f.error.empty()) {
                job.Post(Result::Kind::Success);
                job.done = true;
            } else {
                job.AttemptFailed(f.error, f.retryable, true);
            }
        }
        sweep();

        auto now = Clock::now();
        // Acts only when the setting changes, so running transfers are not paused or resumed in
        // every round.
        if (pausedNow != paused) {
            paused = pausedNow;
            for (auto& [id, job] : jobs) {
                if (job->easy) curl_easy_pause(job->easy, paused ? CURLPAUSE_ALL : CURLPAUSE_CONT);
                job->lastProgress = now;  // a pause is no stall
            }
        }
        if (!paused) {
            // Transfers are counted as well, because a job sent back by the finishing thread may
            // find its agent taken. With one agent and another file transferring, its retry waits
            // for that transfer to end.
            for (auto& [id, job] : jobs)
                if (job->waiting && job->retryAt <= now && transferring() < agentCount_.load()) job->StartAttempt();
            sweep();
            // Retries come before new tasks. A task that fails at once does not raise the count,
            // so the loop goes straight on to the next.
            while (holding() < agentCount_.load() && !pending.empty()) {
                Task next = std::move(pending.front());
                pending.pop_front();
                begin(std::move(next));
            }
        }

        int running = 0;
        // Runs OnHeader and OnWrite on this thread, which is why jobs need no lock.
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            Job* job = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &job);
            CURLcode code = m->data.result;  // m is invalid once its handle is removed
            if (job) job->TransferDone(code);
        }
        sweep();

        now = Clock::now();
        int waitMs = kIdlePollMs;
        auto until = [&](Clock::time_point t) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count();
            // Rounded up by one because the cast cuts fractions: 250.7 ms gives 251, and 0.4 ms
            // gives 1 where 0 would spin. The upper bound keeps the shortest wait found so far.
            waitMs = static_cast<int>(std::clamp<std::int64_t>(ms + 1, 0, waitMs));
        };
        if (!paused) {
            for (auto& [id, job] : jobs) {
                if (job->easy) {
                    // Measures silence, not total time: each header or piece of data moves the
                    // deadline on. The partial file is kept for the retry.
                    auto deadline = job->lastProgress + std::chrono::milliseconds(job->task.timeoutMs);
                    if (now >= deadline) {
                        job->AttemptFailed("Download timed out: no data for " + SecondsText(job->task.timeoutMs) + ".",
                                           true, false);
                        // The job has just changed from transferring to waiting, so its retry time
                        // must be included here.
                        if (job->waiting) until(job->retryAt);
                    } else {
                        until(deadline);
                    }
                } else if (job->waiting && (job->retryAt > now || transferring() < agentCount_.load())) {
                    until(job->retryAt);  // (a retry due but without a free agent waits for a transfer to end)
                }
            }
            sweep();
            // An agent became free after this round's starts, so the next round begins without
            // sleeping.
            if (!pending.empty() && holding() < agentCount_.load()) waitMs = 0;
        }
        // Sleeps even without transfers, and a wake-up sent just before the call makes it return
        // at once, so no request is missed.
        if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }

    // On stopping, partial files stay for a later resume. The handles leave the multi handle here,
    // before Stop cleans it up.
    for (auto& [id, job] : jobs) job->Discard(false);
}

}  // namespace vornel::fw
