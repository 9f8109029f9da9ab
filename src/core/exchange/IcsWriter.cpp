/*
 * Turns the document's finished sessions and filtered to-do items into iCalendar text. writeIcs
 * writes sessions first, then items, building each property as one content line; free text goes
 * through icsEscape, and every line goes through icsFold, which also adds the CR LF ending. Times
 * are converted from local to UTC through the TimeZones object before utcStamp formats them, while
 * a due date is written as a plain date with no conversion. All records share one DTSTAMP taken
 * from the document's current time.
 */
#include "core/exchange/IcsWriter.h"

#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"
#include "core/time/TimeZones.h"

#include <cstdio>

namespace horvik::core {

namespace {

// The content-line limit in bytes; each continuation line spends one of these on its leading
// blank.
constexpr std::size_t kMaxLineBytes = 75;

// Formats an instant as YYYYMMDDTHHMMSSZ; the trailing Z marks it as UTC, so every caller passes
// the time through localToUtc first.
std::string utcStamp(double utc) {
    const CivilDateTime c = decodeDateTime(utc);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buffer;
}

// Date only, YYYYMMDD, for DUE;VALUE=DATE, so no zone conversion applies.
std::string dateValue(double date) {
    const CivilDateTime c = decodeDateTime(date);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", c.year, c.month, c.day);
    return buffer;
}

/// Every tree's category as "Root \ A \ B", escaped and joined by commas.
std::string categoriesValue(const Booked& booked) {
    std::string value;
    for (std::size_t s = 0; s < booked.categories().size(); ++s) {
        const Category* c = booked.categoryOf(s);
        if (c == nullptr) {
            continue;
        }
        std::string path = c->system()->name();
        if (!c->isRoot()) {
            path += " \\ " + c->pathText();
        }
        // Each path is escaped on its own before joining, so its backslashes become "\\" while the
        // joining commas stay bare and separate the entries.
        value += (value.empty() ? "" : ",") + icsEscape(path);
    }
    return value;
}

} // namespace

std::string icsEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\\' || ch == ';' || ch == ',') {
            out += '\\';
            out += ch;
        } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue; // the '\n' that follows writes the break
        } else if (ch == '\n' || ch == '\r') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string icsFold(const std::string& line) {
    std::string out;
    std::size_t at = 0;
    std::size_t room = kMaxLineBytes;
    // Example: a 160-byte ASCII line gives 75 bytes, then a blank and 74 bytes, then a blank and
    // the last 11.
    while (line.size() - at > room) {
        std::size_t cut = at + room;
        // Back up to the first byte of a UTF-8 sequence.
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.append(line, at, cut - at);
        out += "\r\n ";
        at = cut;
        room = kMaxLineBytes - 1; // the leading blank counts
    }
    out.append(line, at, std::string::npos);
    out += "\r\n";
    return out;
}

std::string writeIcs(const AdvTimerFile& document, const TimeZones& zones) {
    const std::string stamp = utcStamp(zones.localToUtc(document.now()));
    std::string out = icsFold("BEGIN:VCALENDAR") + icsFold("VERSION:2.0") + icsFold("PRODID:-//Horvik//Horvik//EN");
    for (const Period* p : document.filteredSessions()) {
        if (!p->stopped()) {
            continue; // a running session has no end yet
        }
        out += icsFold("BEGIN:VEVENT");
        // The UID is built from the record's gid, so exporting the same session again gives the
        // same UID.
        out += icsFold("UID:session-" + std::to_string(p->gid()) + "@horvik");
        out += icsFold("DTSTAMP:" + stamp);
        out += icsFold("DTSTART:" + utcStamp(zones.localToUtc(p->start())));
        out += icsFold("DTEND:" + utcStamp(zones.localToUtc(p->stop())));
        out += icsFold("SUMMARY:" + icsEscape(p->itemText()));
        out += icsFold("CATEGORIES:" + categoriesValue(*p));
        out += icsFold("END:VEVENT");
    }
    for (const Plan* item : document.items()) {
        if (!document.passesTodoFilter(item)) {
            continue;
        }
        out += icsFold("BEGIN:VTODO");
        out += icsFold("UID:todo-" + std::to_string(item->gid()) + "@horvik");
        out += icsFold("DTSTAMP:" + stamp);
        out += icsFold("SUMMARY:" + icsEscape(item->text));
        out += icsFold("PRIORITY:" + std::to_string(item->priority));
        // A due date of 0 means none, so no DUE line is written.
        if (item->dueDate != 0) {
            out += icsFold("DUE;VALUE=DATE:" + dateValue(item->dueDate));
        }
        if (item->isCompleted()) {
            out += icsFold("STATUS:COMPLETED");
            // A completed item without a finish date gets only the status line and no COMPLETED
            // line.
            if (item->finishDate != 0) {
                out += icsFold("COMPLETED:" + utcStamp(zones.localToUtc(item->finishDate)));
            }
        } else {
            out += icsFold("STATUS:NEEDS-ACTION");
        }
        out += icsFold("CATEGORIES:" + categoriesValue(*item));
        out += icsFold("END:VTODO");
    }
    out += icsFold("END:VCALENDAR");
    return out;
}

} // namespace horvik::core
