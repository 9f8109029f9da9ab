/*
 * Holds one command run: the parsed options, the two output streams, a clock fixed by --now or
 * taken from the system, the file access and the opened workspace. open must succeed before doc,
 * save, writeReport or saveAndPrintNewest are used, because they reach the workspace. English
 * texts are loaded the first time a key is translated. The free functions turn option text into
 * times, integers, gids, categories, category systems, the filter and the date format, throwing
 * UsageError on bad input.
 */
#include "cli/Invocation.h"

#include "core/database/FileAccess.h"
#include "core/lang/ErrorText.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/TimeSpan.h"
#include "core/util/Error.h"
#include "platform/SystemClock.h"

#include <charconv>
#include <chrono>
#include <map>
#include <ostream>
#include <thread>

namespace horvik::cli {

using namespace horvik::core;

Invocation::Invocation(const CliOptions& options, std::ostream& out, std::ostream& err,
                       const std::string& languageFolder)
    : m_options(options), m_out(out), m_err(err), m_languageFolder(languageFolder) {
    if (auto now = options.one("now")) {
        // A malformed --now throws from the constructor, before any file is touched.
        m_clock = std::make_unique<FixedClock>(parseTime(*now, "--now"));
    } else {
        m_clock = std::make_unique<platform::SystemClock>();
    }
}

Invocation::~Invocation() {
    // When asked, the workspace is moved into a static vector that is never freed, so it is not
    // destroyed when the Invocation is.
    if (m_leaveToExit && m_workspace) {
        // Held from a global so that leak checkers see it as still in use, which it is until the exit.
        static auto* const left = new std::vector<std::unique_ptr<Workspace>>();
        left->push_back(std::move(m_workspace));
    }
}

// The packs are read only on the first call. If selecting "EN" throws, no pack is selected, and
// translate then returns keys unchanged.
Languages& Invocation::languages() {
    if (!m_languages) {
        m_languages.emplace();
        m_languages->loadFolder(m_languageFolder);
        try {
            m_languages->select("EN");
        } catch (const Error&) {
            // Without the pack the keys themselves are shown.
        }
    }
    return *m_languages;
}

std::string Invocation::translate(const std::string& key) {
    Languages& packs = languages();
    if (!packs.currentIndex()) {
        return key;
    }
    const std::string t = packs.translate(key);
    // A key whose translation is empty also falls back to the key itself.
    return t.empty() ? key : t;
}

void Invocation::printError(const Error& error) {
    m_err << errorText(error, [this](const std::string& k) { return translate(k); }) << "\n";
}

// Without --out the bytes go to standard output. With --out they go to writeExport along with the
// database path. Any Error is printed and becomes exit code 1.
int Invocation::writeReport(const std::string& bytes) {
    const auto target = m_options.one("out");
    if (!target) {
        m_out << bytes;
        return 0;
    }
    try {
        core::writeExport(m_files, *target, bytes, doc().path());
    } catch (const Error& e) {
        printError(e);
        return 1;
    }
    return 0;
}

void Invocation::printWarning() {
    // Dereferences m_workspace, so it is called only after open has created it.
    if (const auto& warning = m_workspace->lastWarning()) {
        m_err << "warning: " << errorText(*warning, [this](const std::string& k) { return translate(k); }) << "\n";
    }
}

// The one place the database is opened. No active-session store: the tool never touches a user's settings,
// so it keeps no journal file and remembers no running session of its own.
bool Invocation::open(const std::string& path) {
    // The workspace is created before opening. If open throws, the object already exists and the
    // error is printed instead of propagated.
    m_workspace = std::make_unique<Workspace>(*m_clock, m_files);
    // The translator is installed before the file is opened.
    m_workspace->document().setTranslator([this](const std::string& k) { return translate(k); });
    try {
        m_workspace->open(path);
    } catch (const Error& e) {
        printError(e);
        return false;
    }
    printWarning();
    return true;
}

bool Invocation::save() {
    // The deadline is measured on the steady clock, so changes to the wall clock or to --now do
    // not stretch or shorten the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        try {
            m_workspace->save();
            printWarning();
            return true;
        } catch (const Error& e) {
            // Only the error keyed "merge.error.open" is retried, every 20 ms until the ten
            // seconds run out, which is about 500 attempts. Any other error, or that one after the
            // deadline, is printed at once.
            if (e.key() == "merge.error.open" && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            printError(e);
            return false;
        }
    }
}

int Invocation::saveAndPrintNewest(const std::function<std::int32_t()>& newest) {
    if (!save()) {
        return 1;
    }
    // newest is called only after a successful save, so it reads the gid as it stands after any
    // merge.
    m_out << newest() << "\n";
    return 0;
}

double parseTime(const std::string& text, const std::string& what) {
    auto t = parseIsoDateTime(text);
    if (!t) {
        throw UsageError{what + " must be \"YYYY-MM-DD hh:mm:ss\", not \"" + text + "\""};
    }
    return *t;
}

double parseDate(const std::string& text, const std::string& what) {
    auto t = parseIsoDate(text);
    if (!t) {
        throw UsageError{what + " must be YYYY-MM-DD, not \"" + text + "\""};
    }
    return *t;
}

std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t v = 0;
    const auto* end = text.data() + text.size();
    // std::from_chars accepts an optional leading minus but no plus sign or whitespace, so "-5"
    // parses while "+5" and " 5" do not. A value outside int64 gives result_out_of_range and so no
    // number.
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Checking p != end rejects trailing characters, so "12a" gives no number. The empty check
    // covers the empty string.
    if (ec != std::errc() || p != end || text.empty()) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::int32_t> parseGid(const std::string& text) {
    const auto value = parseInteger(text);
    if (!value) {
        return std::nullopt;
    }
    // Never wrapped into range: 5309341298 is not gid 1014374002.
    if (*value < 0 || *value > AdvTimerFile::kMaxGid) {
        throw UsageError{"gid " + text + " is out of range (0 to " + std::to_string(AdvTimerFile::kMaxGid) + ")"};
    }
    return static_cast<std::int32_t>(*value);
}

Category* resolveCategory(AdvTimerFile& doc, const std::string& text, CatSys* within) {
    // Any text that parses as a number is taken as a gid, and a path is never tried for it. A
    // number beyond kMaxGid throws inside parseGid.
    if (auto gid = parseGid(text)) {
        auto* c = dynamic_cast<Category*>(doc.findObject(*gid));
        if (c == nullptr || c->deleted()) {
            throw UsageError{"no category with gid " + text};
        }
        if (within != nullptr && c->system() != within) {
            throw UsageError{"category " + text + " is not in the tree \"" + within->name() + "\""};
        }
        return c;
    }
    std::vector<Category*> found;
    for (CatSys* s : doc.systems()) {
        if (within != nullptr && s != within) {
            continue;
        }
        // Every category of every searched tree is compared by its full path text, so a duplicate
        // path is caught instead of the first match being taken.
        s->root()->forSubtree([&](Category* c) {
            if (c->pathText() == text) {
                found.push_back(c);
            }
        });
    }
    if (found.empty()) {
        throw UsageError{within != nullptr ? "no category \"" + text + "\" in the tree \"" + within->name() + "\""
                                           : "no category \"" + text + "\""};
    }
    if (found.size() > 1) {
        throw UsageError{"\"" + text + "\" names more than one category; give its gid"};
    }
    return found.front();
}

CatSys* resolveSystem(AdvTimerFile& doc, const std::string& text) {
    for (CatSys* s : doc.systems()) {
        // Root names are tried before positions, so a tree whose root is named "2" is chosen over
        // the second tree.
        if (s->name() == text) {
            return s;
        }
    }
    // The position is 1-based: with three systems, "3" gives doc.systems()[2], and "0" or "4"
    // falls through to the error.
    if (auto n = parseInteger(text); n && *n >= 1 && *n <= static_cast<std::int64_t>(doc.systemCount())) {
        return doc.systems()[static_cast<std::size_t>(*n - 1)];
    }
    throw UsageError{"no category system \"" + text + "\" (give its root's name or its position 1 to " +
                     std::to_string(doc.systemCount()) + ")"};
}

std::vector<Category*> categoriesFor(AdvTimerFile& doc, const CliOptions& options) {
    const auto cats = options.all("cat");
    if (cats.size() != doc.systemCount()) {
        throw UsageError{"give one --cat per category system (" + std::to_string(doc.systemCount()) +
                         ", in order), not " + std::to_string(cats.size())};
    }
    std::vector<Category*> out;
    // The i-th --cat is resolved only within the i-th system, so a category from another tree is
    // refused even when given by gid.
    for (std::size_t i = 0; i < cats.size(); ++i) {
        out.push_back(resolveCategory(doc, cats[i], doc.systems()[i]));
    }
    return out;
}

Plan* findTodo(AdvTimerFile& doc, const CliOptions& options) {
    const auto text = options.one("todo");
    if (!text) {
        throw UsageError{options.command() + " needs --todo GID"};
    }
    const auto gid = parseGid(*text);
    // Text that is not a number leaves item null and ends in the same "no to-do item" error as an
    // unknown gid.
    auto* item = gid ? dynamic_cast<Plan*>(doc.findObject(*gid)) : nullptr;
    if (item == nullptr || item->deleted()) {
        throw UsageError{"no to-do item with gid " + *text};
    }
    return item;
}

std::vector<OptionSpec> filterOptions() {
    return {{"span"}, {"from"}, {"to"}, {"filter"}, {"hide-completed", false}};
}

std::vector<OptionSpec> reportOptions() {
    std::vector<OptionSpec> options = filterOptions();
    options.push_back({"out"});
    return options;
}

void applyFilter(AdvTimerFile& doc, const CliOptions& options) {
    static const std::map<std::string, SpanKind> kSpans = {{"all", SpanKind::None},
                                                           {"range", SpanKind::Range},
                                                           {"today", SpanKind::Today},
                                                           {"yesterday", SpanKind::Yesterday},
                                                           {"this_week", SpanKind::ThisWeek},
                                                           {"last_week", SpanKind::LastWeek},
                                                           {"this_month", SpanKind::ThisMonth},
                                                           {"last_month", SpanKind::LastMonth},
                                                           {"this_year", SpanKind::ThisYear},
                                                           {"last_year", SpanKind::LastYear}};
    if (auto span = options.one("span")) {
        auto it = kSpans.find(*span);
        if (it == kSpans.end()) {
            throw UsageError{"unknown --span " + *span};
        }
        double from = 0;
        double to = 0;
        // Only "range" uses --from and --to and needs both of them. Every other span passes 0 for
        // both bounds and refuses either option.
        if (it->second == SpanKind::Range) {
            auto f = options.one("from");
            auto t = options.one("to");
            if (!f || !t) {
                throw UsageError{"--span range needs --from and --to"};
            }
            from = parseDate(*f, "--from");
            to = parseDate(*t, "--to");
        } else if (options.one("from") || options.one("to")) {
            throw UsageError{"--from and --to go with --span range"};
        }
        doc.setTimeSpan(static_cast<int>(it->second), from, to);
    } else if (options.one("from") || options.one("to")) {
        throw UsageError{"--from and --to go with --span range"};
    }
    // Each --filter is resolved across all trees and set as the filter category of its own tree.
    for (const std::string& f : options.all("filter")) {
        Category* c = resolveCategory(doc, f, nullptr);
        doc.setFilterCategory(c->system(), c);
    }
    // Always called, so when --hide-completed is absent the document's setting is set to false.
    doc.setHideCompleted(options.flag("hide-completed"));
}

namespace {

// Writes dates as ISO and times as the first five characters of the ISO time, which is "hh:mm" for
// "hh:mm:ss". time and shortTime return the same text.
class CliFormatter final : public core::DateTimeFormatter {
public:
    std::string shortDate(double dateTime) const override { return core::formatIsoDate(dateTime); }
    std::string time(double dateTime) const override { return shortTime(dateTime); }
    std::string shortTime(double dateTime) const override { return core::formatIsoTime(dateTime).substr(0, 5); }
};

} // namespace

void useCliDates(core::AdvTimerFile& doc) {
    // A function-local static, so the pointer given to the document stays valid until the program
    // ends.
    static const CliFormatter kFormatter;
    doc.setFormatter(&kFormatter);
}

} // namespace horvik::cli
