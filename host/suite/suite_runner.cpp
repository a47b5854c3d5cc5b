/*
 * Runs a list of jobs as child processes from a single thread. One loop fills the free places,
 * then looks briefly at the children going, so finished runs, new starts and a stop request take
 * turns there. A started job stays in the list of running ones until its child has ended; then its
 * output is read, its folder removed and its result handed to the caller's callback.
 */
#include "host/suite/suite_runner.h"

#include <chrono>
#include <memory>
#include <optional>

#include "host/messages/messages.h"
#include "platform/platform_child_process.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long one look at the runs waits for one of them to end before it looks at Ctrl-C again.
constexpr int kLookMs = 20;

struct Running {
    size_t Index = 0;
    std::string Folder;
    std::unique_ptr<PlatformChildProcess> Child;
    Clock::time_point Began;
};

std::string Join(const std::string& folder, const std::string& name) {
    return folder + PlatformFolder::Separator() + name;
}

// The runs going at once, in the suite's folder.
class Runs {
  public:
    Runs(const std::vector<SuiteRunner::Job>& jobs, const SuiteRunner::Done& done,
         std::string folder)
        : _jobs(jobs), _done(done), _folder(std::move(folder)) {}

    size_t Going() const { return _running.size(); }

    // Starts job `index`; a job that cannot start is done at once.
    void Start(size_t index) {
        Running run;
        run.Index = index;
        // Named by index, not by the scenario's path, so two jobs of the same scenario never share
        // a folder.
        run.Folder = Join(_folder, std::to_string(index));
        const std::string temporary = Join(run.Folder, "tmp");
        std::string reason;
        if (PlatformFolder::MakeFolder(run.Folder) && PlatformFolder::MakeFolder(temporary)) {
            PlatformChildProcess::Plain plain;
            plain.Output = Join(run.Folder, "out");
            plain.Errors = Join(run.Folder, "err");
            plain.Environment = {{"TMPDIR", temporary}, {"TMP", temporary}, {"TEMP", temporary}};
            run.Began = Clock::now();
            run.Child = PlatformChildProcess::StartPlain("", _jobs[index].Arguments, plain, reason);
        } else {
            reason = Messages::Text("error.cannot_write", {{"path", temporary}});
        }
        // Either failure above ends here with a null child. The job never enters `_running`, so it
        // takes no place and Run goes on to the next one.
        if (!run.Child) {
            Remove(run.Folder);
            _done(index, SuiteResult::NotStarted(_jobs[index].Path, reason));
            return;
        }
        _running.push_back(std::move(run));
    }

    // Waits up to `waitMs` for a run to end, and hands over every run that has ended.
    void Look(int waitMs) {
        bool ended = false;
        for (size_t i = 0; i < _running.size();) {
            // Only the first look waits: the others see at once what has ended meanwhile.
            if (_running[i].Child->WaitFor(i == 0 && !ended ? waitMs : 0)) {
                // Finish still needs the element, so it comes before the erase. After the erase
                // `i` stays: of runs A, B, C with B ended at 1, C moves to 1 and is looked at
                // next.
                Finish(_running[i], false);
                _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(i));
                ended = true;
            } else {
                ++i;
            }
        }
    }

    // Kills every run still going and hands each over as interrupted.
    void StopAll() {
        // All are killed before any is waited for, so they end side by side rather than one after
        // the other.
        for (Running& run : _running) run.Child->Kill();
        for (Running& run : _running) Finish(run, true);
        _running.clear();
    }

    const std::string& Problem() const { return _problem; }
    void Remove(const std::string& folder) {
        std::string reason;
        if (!PlatformFolder::RemoveTree(folder, &reason) && _problem.empty()) _problem = reason;
    }

  private:
    void Finish(Running& run, bool interrupted) {
        // Needed after a kill too, though the ending is then not used: the files are read and the
        // folder removed only once the process has ended.
        const PlatformChildProcess::Ending end = run.Child->Wait();
        const double seconds = std::chrono::duration<double>(Clock::now() - run.Began).count();
        run.Child.reset();
        const std::string output = SuiteRunner::Kept(Join(run.Folder, "out"));
        const std::string errors = SuiteRunner::Kept(Join(run.Folder, "err"));
        Remove(run.Folder);
        const std::string& path = _jobs[run.Index].Path;
        // An interrupted run gets 130 whatever its own ending was, even if it finished just before
        // the kill.
        SuiteResult result = interrupted ? SuiteResult::FromRun(path, 130, output, errors, seconds)
                             : end.Exited
                                 ? SuiteResult::FromRun(path, end.Code, output, errors, seconds)
                                 : SuiteResult::Crashed(path, end.Cause, output, errors, seconds);
        _done(run.Index, std::move(result));
    }

    const std::vector<SuiteRunner::Job>& _jobs;
    const SuiteRunner::Done& _done;
    std::string _folder;
    std::vector<Running> _running;
    std::string _problem;
};

}  // namespace

std::string SuiteRunner::Kept(const std::string& path) {
    bool over = false;
    std::optional<std::string> bytes = PlatformFolder::ReadAtMost(path, kMostOutput, &over);
    if (bytes) return *bytes;
    return over
               ? Messages::Text("suite.output_too_long", {{"bytes", std::to_string(kMostOutput)}}) +
                     "\n"
               : std::string();
}

// `atOnce` must be at least 1, since a job starts only while fewer than that are going. With 3
// jobs and 2 at once, job 2 starts after a look has found job 0 or 1 ended.
SuiteRunner::Outcome SuiteRunner::Run(const std::vector<Job>& jobs, size_t atOnce,
                                      const Done& done) {
    Outcome outcome;
    const std::optional<std::string> folder = PlatformFolder::CreateTemporary("atshost-test-");
    if (!folder) {
        for (size_t i = 0; i < jobs.size(); ++i) {
            done(i, SuiteResult::NotStarted(jobs[i].Path, Messages::Text("suite.no_temporary")));
        }
        return outcome;
    }
    Runs runs(jobs, done, *folder);
    {
        // Ctrl-C sets a flag that the loop sees within one look.
        PlatformInterrupt::Scope interruptible;
        size_t next = 0;
        while (next < jobs.size() || runs.Going() > 0) {
            if (PlatformInterrupt::Requested()) {
                runs.StopAll();
                // Jobs from `next` on get no call of `done`; `Interrupted` is how the caller
                // learns of them.
                outcome.Interrupted = true;
                break;
            }
            while (runs.Going() < atOnce && next < jobs.size()) runs.Start(next++);
            runs.Look(kLookMs);
        }
        // Inside the scope, so a Ctrl-C during the removal still only sets the flag.
        runs.Remove(*folder);
    }
    outcome.Problem = runs.Problem();
    return outcome;
}
