// status FILE [--settings DIR]: one line per running session.
#include "cli/Commands.h"
#include "cli/Invocation.h"

#include "core/settings/ActiveKMem.h"
#include "core/time/DateTime.h"
#include "core/time/LengthText.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace horvik::cli {

namespace {

int run(Invocation& in) {
    const core::AdvTimerFile& doc = in.doc();
    const double now = doc.now();
    // Only looks: the heartbeats are read without taking the folder's lock from a running program.
    const auto settings = in.options().one("settings");
    const auto beats = core::ActiveKMem::readHeartbeats(settings ? *settings : platform::findSettingsFolder());
    // The program keeps databases under their absolute path.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(doc.path(), ec).lexically_normal();
    const auto beat = beats.find(ec ? doc.path() : absolute.string());
    for (const core::Period* p : doc.sessions()) {
        if (!p->stopped()) {
            // How long ago the program running this session last gave a sign of life; "-" when none did.
            std::string age = "-";
            if (beat != beats.end() && beat->second.gid == p->gid()) {
                age = core::elapsedText(std::max(0.0, now - beat->second.at));
            }
            in.out() << p->gid() << "\t" << core::formatXmlDateTime(p->start()) << "\t"
                     << core::elapsedText(now - p->start()) << "\t" << p->itemText() << "\t" << age << "\n";
        }
    }
    return 0;
}

} // namespace

Command statusCommand() {
    return {.name = "status",
            .synopsis = "FILE [--settings DIR]",
            .summary =
                "the running sessions: gid, start, elapsed time, categories, age of the program's last heartbeat",
            .operands = {"FILE"},
            .options = {{"settings"}},
            .run = run};
}

} // namespace horvik::cli
