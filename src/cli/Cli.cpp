#include "cli/Cli.h"

#include "core/lang/ErrorText.h"
#include "core/lang/Format.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/database/Persistence.h"
#include "core/database/XmlExport.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "core/time/LengthText.h"
#include "core/time/TimeSpan.h"
#include "core/util/Error.h"
#include "platform/PosixFileAccess.h"
#include "platform/SystemClock.h"

#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <thread>

namespace horvik::cli {

using namespace horvik::core;

namespace {

const char* const kUsage = R"(Usage: horvik-cli COMMAND FILE [OPTIONS]

Horvik's command-line companion. It works on the same database files as the program and saves the way the
program does (appending under a lock after taking in what other copies saved), so it is safe to use while
copies of Horvik have the file open.

Commands:
  check FILE                      load the database and print what it holds
  tree FILE [FILTER]              the category trees with their totals
  export-xml FILE OUT [--summary] [FILTER]
                                  export to XML (the category trees only with --summary)
  status FILE                     the running sessions: gid, start, elapsed time, categories
  start FILE --cat C ...          start a session now (one --cat per category system, in order)
  stop FILE [--session GID]       stop that running session, or every running one
  add-session FILE --start T --stop T --cat C ...
                                  add a finished session
  add-todo FILE --text TEXT [--priority N] [--due YYYY-MM-DD] --cat C ...
                                  add a to-do item (priority 1 highest to 9 lowest, default 4)

FILTER:
  --span KIND     all, today, yesterday, this_week, last_week, this_month, last_month, this_year,
                  last_year, or range (with --from YYYY-MM-DD --to YYYY-MM-DD)
  --filter C      C becomes its category system's filter category (repeatable)

Every command accepts --now "YYYY-MM-DD hh:mm:ss", the moment taken as now (default: the clock).
Times T are "YYYY-MM-DD hh:mm:ss" in local time (the TZ environment variable applies).
A category C is its gid, or its path in its tree: the names below the root joined by " \ " (the root's
own name for the root).

Exit codes: 0 success, 1 the file could not be loaded or saved, 2 usage error.
)";

struct UsageError {
    std::string message;
};

struct Options {
    std::string command;
    std::vector<std::string> positional;
    std::multimap<std::string, std::string> values;
    std::set<std::string> flags;

    std::optional<std::string> one(const std::string& name) const {
        auto it = values.find(name);
        if (it == values.end()) {
            return std::nullopt;
        }
        if (values.count(name) > 1) {
            throw UsageError{"--" + name + " is given more than once"};
        }
        return it->second;
    }
    std::vector<std::string> all(const std::string& name) const {
        std::vector<std::string> out;
        auto [b, e] = values.equal_range(name);
        for (auto it = b; it != e; ++it) {
            out.push_back(it->second);
        }
        return out;
    }
};

// Options with a value, and flags, that each command accepts.
const std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> kCommands = {
    {"check", {{"now"}, {}}},
    {"tree", {{"now", "span", "from", "to", "filter"}, {}}},
    {"export-xml", {{"now", "span", "from", "to", "filter"}, {"summary"}}},
    {"status", {{"now"}, {}}},
    {"start", {{"now", "cat"}, {}}},
    {"stop", {{"now", "session"}, {}}},
    {"add-session", {{"now", "start", "stop", "cat"}, {}}},
    {"add-todo", {{"now", "text", "priority", "due", "cat"}, {}}},
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    o.command = args.at(0);
    auto spec = kCommands.find(o.command);
    if (spec == kCommands.end()) {
        throw UsageError{"unknown command '" + o.command + "'"};
    }
    const auto& [withValue, flags] = spec->second;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            o.positional.push_back(a);
            continue;
        }
        const std::string name = a.substr(2);
        if (flags.count(name) != 0) {
            o.flags.insert(name);
        } else if (withValue.count(name) != 0) {
            if (i + 1 >= args.size()) {
                throw UsageError{"--" + name + " needs a value"};
            }
            o.values.emplace(name, args[++i]);
        } else {
            throw UsageError{"unknown option " + a + " for " + o.command};
        }
    }
    return o;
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
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty()) {
        return std::nullopt;
    }
    return v;
}

void collect(Category* c, std::vector<Category*>& out) {
    out.push_back(c);
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
        collect(*it, out);
    }
}

// Finds a category by gid or path text, within one system or in all of them.
Category* resolveCategory(AdvTimerFile& doc, const std::string& text, CatSys* within) {
    if (auto gid = parseInteger(text)) {
        auto* c = dynamic_cast<Category*>(doc.findObject(static_cast<std::int32_t>(*gid)));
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
        std::vector<Category*> all;
        collect(s->root(), all);
        for (Category* c : all) {
            if (c->pathText() == text) {
                found.push_back(c);
            }
        }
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

std::vector<Category*> categoriesFor(AdvTimerFile& doc, const Options& o) {
    const auto cats = o.all("cat");
    if (cats.size() != doc.systemCount()) {
        throw UsageError{"give one --cat per category system (" + std::to_string(doc.systemCount()) +
                         ", in order), not " + std::to_string(cats.size())};
    }
    std::vector<Category*> out;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        out.push_back(resolveCategory(doc, cats[i], doc.systems()[i]));
    }
    return out;
}

void applyFilter(AdvTimerFile& doc, const Options& o) {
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
    if (auto span = o.one("span")) {
        auto it = kSpans.find(*span);
        if (it == kSpans.end()) {
            throw UsageError{"unknown --span " + *span};
        }
        double from = 0;
        double to = 0;
        if (it->second == SpanKind::Range) {
            auto f = o.one("from");
            auto t = o.one("to");
            if (!f || !t) {
                throw UsageError{"--span range needs --from and --to"};
            }
            from = parseDate(*f, "--from");
            to = parseDate(*t, "--to");
        } else if (o.one("from") || o.one("to")) {
            throw UsageError{"--from and --to go with --span range"};
        }
        doc.setTimeSpan(static_cast<int>(it->second), from, to);
    } else if (o.one("from") || o.one("to")) {
        throw UsageError{"--from and --to go with --span range"};
    }
    for (const std::string& f : o.all("filter")) {
        Category* c = resolveCategory(doc, f, nullptr);
        doc.setFilterCategory(c->system(), c);
    }
}

class Session {
public:
    Session(const Options& o, std::ostream& err, const std::string& languageFolder) : m_err(err) {
        m_languages.loadFolder(languageFolder);
        try {
            m_languages.select("EN");
        } catch (const Error&) {
            // Without the pack the keys themselves are shown.
        }
        if (auto now = o.one("now")) {
            m_clock = std::make_unique<FixedClock>(parseTime(*now, "--now"));
        } else {
            m_clock = std::make_unique<platform::SystemClock>();
        }
        m_doc = std::make_unique<AdvTimerFile>(*m_clock);
        m_doc->setTranslator([this](const std::string& k) { return translate(k); });
        m_persistence = std::make_unique<Persistence>(*m_doc, m_files);
    }

    std::string translate(const std::string& key) {
        if (!m_languages.currentIndex()) {
            return key;
        }
        const std::string t = m_languages.translate(key);
        return t.empty() ? key : t;
    }

    AdvTimerFile& doc() { return *m_doc; }
    platform::PosixFileAccess& files() { return m_files; }

    /// Loads; on failure prints the program's message and returns false.
    bool load(const std::string& path) {
        try {
            m_persistence->load(path);
        } catch (const Error& e) {
            m_err << errorText(e, [this](const std::string& k) { return translate(k); }) << "\n";
            return false;
        }
        if (const auto& warning = m_persistence->lastWarning()) {
            m_err << "warning: " << errorText(*warning, [this](const std::string& k) { return translate(k); }) << "\n";
        }
        return true;
    }

    /// Saves like the program; another copy holding the lock is waited for up to ten seconds.
    bool save() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            try {
                m_persistence->save(m_doc->path());
                if (const auto& warning = m_persistence->lastWarning()) {
                    m_err << "warning: " << errorText(*warning, [this](const std::string& k) { return translate(k); })
                          << "\n";
                }
                return true;
            } catch (const Error& e) {
                if (e.key() == "merge.error.open" && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                m_err << errorText(e, [this](const std::string& k) { return translate(k); }) << "\n";
                return false;
            }
        }
    }

    /// Saves and prints the gid of what the command added. A merge with another copy's records rebuilds the
    /// objects of this copy's journal (possibly under new gids), so the gid is read after the save: this copy's
    /// records are always applied last.
    int saveAndPrintNewest(std::ostream& out, const std::function<std::int32_t()>& newest) {
        if (!save()) {
            return 1;
        }
        out << newest() << "\n";
        return 0;
    }

private:
    std::ostream& m_err;
    Languages m_languages;
    std::unique_ptr<Clock> m_clock;
    platform::PosixFileAccess m_files;
    std::unique_ptr<AdvTimerFile> m_doc;
    std::unique_ptr<Persistence> m_persistence;
};

std::size_t countCategories(const AdvTimerFile& doc) {
    std::size_t n = 0;
    for (const CatSys* s : doc.systems()) {
        std::vector<Category*> all;
        collect(s->root(), all);
        n += all.size();
    }
    return n;
}

int runCommand(const Options& o, std::ostream& out, std::ostream& err, const std::string& languageFolder) {
    const std::size_t wanted = o.command == "export-xml" ? 2 : 1;
    if (o.positional.size() != wanted) {
        throw UsageError{o.command + " takes " + (wanted == 2 ? "FILE and OUT" : std::string("one FILE"))};
    }
    Session s(o, err, languageFolder);
    const std::string& path = o.positional[0];
    // Check what can be checked before touching the file.
    if (o.command == "add-session") {
        auto start = o.one("start");
        auto stop = o.one("stop");
        if (!start || !stop) {
            throw UsageError{"add-session needs --start and --stop"};
        }
        if (parseTime(*stop, "--stop") < parseTime(*start, "--start")) {
            err << s.translate("session.StopBeforeStart") << "\n";
            return 2;
        }
    }
    if (o.command == "add-todo") {
        if (auto p = o.one("priority")) {
            auto v = parseInteger(*p);
            if (!v || *v < 1 || *v > 9) {
                throw UsageError{"--priority must be 1 to 9"};
            }
        }
        if (auto due = o.one("due")) {
            parseDate(*due, "--due");
        }
        if (!o.one("text")) {
            throw UsageError{"add-todo needs --text"};
        }
    }
    if (!s.load(path)) {
        return 1;
    }
    AdvTimerFile& doc = s.doc();

    if (o.command == "check") {
        out << "ok: " << doc.systemCount() << " category systems, " << countCategories(doc) << " categories, "
            << doc.sessions().size() << " sessions (" << doc.runningSessions().size() << " running), "
            << doc.items().size() << " to-do items\n";
        return 0;
    }
    if (o.command == "tree") {
        applyFilter(doc, o);
        bool first = true;
        for (CatSys* system : doc.systems()) {
            if (!first) {
                out << "\n";
            }
            first = false;
            std::function<void(Category*, int)> print = [&](Category* c, int level) {
                out << std::string(static_cast<std::size_t>(level) * 2, ' ') << c->name() << "\t" << doc.lengthText(c)
                    << "\n";
                for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
                    print(*it, level + 1);
                }
            };
            print(system->root(), 0);
        }
        return 0;
    }
    if (o.command == "export-xml") {
        applyFilter(doc, o);
        try {
            exportXml(doc, o.positional[1], o.flags.count("summary") != 0, s.files());
        } catch (const Error& e) {
            err << errorText(e, [&s](const std::string& k) { return s.translate(k); }) << "\n";
            return 1;
        }
        return 0;
    }
    if (o.command == "status") {
        const double now = doc.now();
        for (const Period* p : doc.sessions()) {
            if (!p->stopped()) {
                out << p->gid() << "\t" << formatXmlDateTime(p->start()) << "\t" << elapsedText(now - p->start())
                    << "\t" << p->itemText() << "\n";
            }
        }
        return 0;
    }
    if (o.command == "start") {
        const auto cats = categoriesFor(doc, o);
        Period* session = doc.newSession(doc.now(), cats);
        doc.addSession(session);
        doc.setCurrentSession(session);
        return s.saveAndPrintNewest(out, [&doc] { return doc.sessions().back()->gid(); });
    }
    if (o.command == "stop") {
        std::vector<Period*> toStop;
        if (auto g = o.one("session")) {
            auto gid = parseInteger(*g);
            auto* p = gid ? dynamic_cast<Period*>(doc.findObject(static_cast<std::int32_t>(*gid))) : nullptr;
            if (p == nullptr || p->deleted() || p->stopped()) {
                throw UsageError{"no running session with gid " + *g};
            }
            toStop.push_back(p);
        } else {
            toStop = doc.runningSessions();
        }
        for (Period* p : toStop) {
            doc.stopSession(p);
        }
        return toStop.empty() || s.save() ? 0 : 1;
    }
    if (o.command == "add-session") {
        const auto cats = categoriesFor(doc, o);
        Period* session = doc.newSession(parseTime(*o.one("start"), "--start"), cats);
        session->setStopRaw(parseTime(*o.one("stop"), "--stop"));
        if (doc.findOverlap(session) != nullptr) {
            err << "warning: " << s.translate("session.warningOverlap") << "\n";
        }
        doc.addSession(session);
        return s.saveAndPrintNewest(out, [&doc] { return doc.sessions().back()->gid(); });
    }
    if (o.command == "add-todo") {
        const auto cats = categoriesFor(doc, o);
        Plan* item = doc.newItem(cats);
        item->text = *o.one("text");
        if (auto p = o.one("priority")) {
            item->priority = static_cast<std::int32_t>(*parseInteger(*p));
        }
        if (auto due = o.one("due")) {
            item->dueDate = parseDate(*due, "--due");
        }
        doc.addItem(item);
        return s.saveAndPrintNewest(out, [&doc] { return doc.items().back()->gid(); });
    }
    throw UsageError{"unknown command '" + o.command + "'"};
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& languageFolder) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return 0;
    }
    try {
        return runCommand(parse(args), out, err, languageFolder);
    } catch (const UsageError& e) {
        err << "horvik-cli: " << e.message << " (see horvik-cli --help)\n";
        return 2;
    } catch (const Error& e) {
        err << "horvik-cli: " << e.what() << "\n";
        return 1;
    }
}

} // namespace horvik::cli
