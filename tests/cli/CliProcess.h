/*
 * Helpers for driving the horvik-cli binary from tests. runCli starts it with posix_spawn, sends
 * its stdout and stderr into files in a throwaway TempDir, waits for it and returns the exit code
 * and both outputs in a Result. writeSampleDatabase builds the shared fixture database in-process
 * through the core model and writes its serialised bytes to disk. HORVIK_CLI must be defined at
 * build time as the path of the program.
 */
#pragma once

#include "core/model/AdvTimerFile.h"
#include "core/database/DatabaseWriter.h"
#include "core/records/RecordTags.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared so that the spawned child gets the test's own environment.
extern char** environ;

namespace horvik::cli::testing {

// code stays -1 when the program could not be started or waited for.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the whole file in binary mode; a missing or unreadable file yields an empty string.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A temporary folder, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX in place with a unique name and creates the folder,
        // so each TempDir gets a folder of its own.
        char tmpl[] = "/tmp/horvik-cli-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    // remove_all deletes the folder together with everything a test or the program wrote into it.
    ~TempDir() { std::filesystem::remove_all(path); }
    // Returns a plain string so the result can go straight into runCli arguments, slurp or
    // std::ofstream.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

/// Starts horvik-cli with its output going to files in `dir`; returns the process id.
inline pid_t spawnCli(const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile) {
    // argv[0] is the program path, followed by the test's arguments.
    std::vector<std::string> all{HORVIK_CLI};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers point into the strings of `all`, which live until this function returns and so
    // outlive the spawn.
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    // execve-style argument lists must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, fds 1 and 2 are opened onto the given files and truncated, so each run starts
    // with empty outputs.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn takes argv[0] as a path without searching PATH, and it reports failure through
    // its return value, which is turned into -1 here.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

inline int waitFor(pid_t pid) {
    int status = 0;
    // A failed wait, for example on a pid that is not a child, gives -1.
    if (::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // A normal exit gives its status; a death by signal gives 128 plus the signal number, so a
    // SIGKILL (9) reads as 137 and never as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Runs horvik-cli to completion.
inline Result runCli(const std::vector<std::string>& args) {
    // Each run gets its own output folder, so runs in parallel processes never share output files;
    // the folder is removed on return, after both files are read.
    TempDir dir;
    const pid_t pid = spawnCli(args, dir / "out", dir / "err");
    Result r;
    // A failed spawn skips the wait and reports -1.
    r.code = pid > 0 ? waitFor(pid) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    return r;
}

/// Writes a small database: Projects (Customer A \ Website, Customer B), Activities (Coding, Meetings),
/// Users (Ann, Bob), with two finished sessions on 2024-03-12 and one to-do item.
inline void writeSampleDatabase(const std::string& path) {
    // A fixed clock makes the model read the same time in every run.
    core::FixedClock clock(core::encodeDateTime({2024, 3, 13, 10, 0, 0, 0}));
    core::AdvTimerFile d(clock);
    d.seedGids(5);
    auto* projects = d.addCategorySystem("Projects", false);
    auto* activities = d.addCategorySystem("Activities", false);
    auto* users = d.addCategorySystem("Users", true);
    auto* customerA = d.addChild(projects->root(), "Customer A");
    auto* website = d.addChild(customerA, "Website");
    auto* customerB = d.addChild(projects->root(), "Customer B");
    auto* coding = d.addChild(activities->root(), "Coding");
    auto* meetings = d.addChild(activities->root(), "Meetings");
    auto* ann = d.addChild(users->root(), "Ann");
    auto* bob = d.addChild(users->root(), "Bob");
    // Files one session from h1:00 to h2:00 on 2024-03-12, with one category from each tree.
    auto add = [&](int h1, int h2, core::Category* a, core::Category* b, core::Category* c) {
        auto* s = d.newSession(core::encodeDateTime({2024, 3, 12, h1, 0, 0, 0}), {a, b, c});
        s->setStopRaw(core::encodeDateTime({2024, 3, 12, h2, 0, 0, 0}));
        d.addSession(s);
    };
    // 9 to 12 gives Website, Coding and Ann 3:00; the next line gives Customer B, Meetings and Bob
    // 2:00, so every root totals 5:00.
    add(9, 12, website, coding, ann);
    add(13, 15, customerB, meetings, bob);
    auto* item = d.newItem({website, coding, ann});
    item->text = "Send the offer";
    d.addItem(item);
    // The document is serialised in memory under the root tag, and its payload is then written
    // raw; the stream flushes and closes when the function returns.
    core::ZolMem out(core::tags::kRoot);
    core::writeFull(d, out);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.payload()), static_cast<std::streamsize>(out.payloadSize()));
}

} // namespace horvik::cli::testing
