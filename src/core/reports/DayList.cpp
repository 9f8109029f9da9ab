/*
 * Builds the manual entry's day list. dayListSessions picks the filtered sessions that touch a day
 * and orders them. dayListHeader and dayListCells give the text of each column. dayListCsv writes
 * the header and then one line per picked session.
 */
#include "core/reports/DayList.h"

#include "core/model/AdvTimerFile.h"
#include "core/reports/CsvWriter.h"
#include "core/reports/SessionList.h"
#include "core/time/DateTime.h"
#include "core/time/LengthText.h"

#include <algorithm>

namespace horvik::core {

std::vector<Period*> dayListSessions(const AdvTimerFile& doc, int day) {
    std::vector<Period*> out;
    const double now = doc.now();
    for (Period* s : doc.filteredSessions()) {
        // The stop is taken at the document's current time, the same time the length cell uses.
        const double stop = s->effectiveStop(now);
        // Whole day numbers are compared, so a session from day 5 to day 7 is listed for day 6
        // although neither end falls on it.
        if (stop < s->start() || dayNumber(s->start()) > day || dayNumber(stop) < day) {
            continue;
        }
        out.push_back(s);
    }
    // Latest start comes first; when starts are equal, the higher seq comes first.
    std::sort(out.begin(), out.end(), [](const Period* a, const Period* b) {
        return a->start() != b->start() ? a->start() > b->start() : a->seq > b->seq;
    });
    return out;
}

std::vector<std::string> dayListHeader(const AdvTimerFile& doc) {
    std::vector<std::string> header = {doc.translate("TimeSpan"), doc.translate("session.Length")};
    for (const CatSys* system : doc.systems()) {
        header.push_back(system->name());
    }
    return header;
}

std::vector<std::string> dayListCells(const AdvTimerFile& doc, const Period& session) {
    std::vector<std::string> cells = {doc.text(&session), lengthText(session.length(doc.now()))};
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        cells.push_back(fittedCategoryPath(session.categoryOf(i), {}, 0));
    }
    return cells;
}

std::string dayListCsv(const AdvTimerFile& doc, int day) {
    CsvWriter csv;
    csv.line(dayListHeader(doc));
    for (const Period* s : dayListSessions(doc, day)) {
        csv.line(dayListCells(doc, *s));
    }
    return csv.text();
}

} // namespace horvik::core
