/*
 * Turns the document's filtered sessions into what the session view and the session list window
 * show. The view's rows map onto the filtered list back to front, and rowOfSession inverts
 * sessionAtRow by a binary search on seq. The window filters and sorts its own copy in
 * listedSessions, while sessionGridHeader and sessionGridCells supply the texts that
 * sessionListCsv writes without the first header. The remaining functions are layout helpers for
 * bar extents, clipped category paths, focus after deletion and column widths.
 */
#include "core/reports/SessionList.h"

#include "core/database/FileAccess.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/CsvWriter.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <algorithm>
#include <cmath>

namespace horvik::core {

// --- The session view's list -----------------------------------------------------------------------------------

std::size_t sessionRowCount(const AdvTimerFile& doc) {
    return doc.filteredSessions().size();
}

Period* sessionAtRow(const AdvTimerFile& doc, std::size_t row) {
    const auto& list = doc.filteredSessions();
    // Rows count from the end: with five sessions row 0 is list[4] and row 4 is list[0].
    return row < list.size() ? list[list.size() - 1 - row] : nullptr;
}

int rowOfSession(const AdvTimerFile& doc, const Period* session) {
    if (session == nullptr || !session->inFiltered) {
        return -1;
    }
    // The filtered list is kept in list order (seq), so the session is found without a scan.
    const auto& list = doc.filteredSessions();
    const auto it = std::lower_bound(list.begin(), list.end(), session->seq,
                                     [](const Period* p, std::uint64_t seq) { return p->seq < seq; });
    // lower_bound finds the first element with that seq, so the pointer is compared too; another
    // session at that place gives -1.
    if (it == list.end() || *it != session) {
        return -1;
    }
    // Converts the index back to a row: with five sessions index 4 gives 5 - 4 - 1 = 0.
    return static_cast<int>(list.end() - it) - 1;
}

bool daySeparatorBelow(const Period& here, const Period* next) {
    return next != nullptr && dayNumber(here.start()) != dayNumber(next->start());
}

DayBar dayBar(double start, double stop, int day, int width) {
    // A time on another day is clamped to an edge; on the day itself, 06:00 in a 100-pixel cell
    // gives 100 * 0.25 = 25.
    const auto position = [day, width](double t) {
        const int d = dayNumber(t);
        if (d < day) {
            return 0;
        }
        if (d > day) {
            return width - 1;
        }
        return static_cast<int>(width * timeOfDay(t));
    };
    // The right edge is one past the stop's pixel, so a zero-length session still draws one pixel
    // and one running into a later day reaches width.
    return {position(start), position(stop) + 1};
}

std::string fittedCategoryPath(const Category* category, const TextWidth& measure, int width) {
    if (category == nullptr) {
        return {};
    }
    std::string text = category->name();
    // The walk ends at the first ancestor that would not fit, even if one further up were shorter;
    // an empty measure never stops it.
    for (const Category* c = category->parent(); c != nullptr && !c->isRoot(); c = c->parent()) {
        std::string longer = c->name() + " \\ " + text;
        if (measure && measure(longer) > width) {
            break;
        }
        text = std::move(longer);
    }
    return text;
}

int rowToFocusAfterDelete(const std::vector<int>& selectedRows, int rowCount) {
    if (selectedRows.empty()) {
        return -1;
    }
    // Only the smallest and largest rows are used, and they are rows before the deletion: {3, 4}
    // of 10 gives 5, {8, 9} of 10 gives 7, {0, 9} of 10 gives -1.
    const auto [first, last] = std::minmax_element(selectedRows.begin(), selectedRows.end());
    if (*last + 1 < rowCount) {
        return *last + 1;
    }
    return *first - 1;
}

std::vector<int> fitSessionColumns(const std::vector<int>& widths, int clientWidth) {
    long sum = 0;
    for (int w : widths) {
        sum += w;
    }
    if (clientWidth < 200 || sum <= 0 || widths.empty()) {
        return widths;
    }
    std::vector<int> out;
    int used = 0;
    for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
        // Each width is widened before multiplying and then truncated: {100, 100, 200} in 800
        // pixels (sum 400) gives 200 and 200, and the last takes 800 - 400 = 400.
        out.push_back(static_cast<int>(static_cast<long>(widths[i]) * clientWidth / sum));
        used += out.back();
    }
    out.push_back(clientWidth - used);
    return out;
}

int moveSessions(AdvTimerFile& doc, const std::vector<Period*>& sessions, CatSys* system, Category* target) {
    const int index = doc.systemIndex(system);
    if (index < 0) {
        return 0;
    }
    // The hold on the notifier spans the whole loop, which is how all moves together give one
    // change signal.
    const core::doc::Hold hold(doc.notifier());
    int moved = 0;
    for (Period* s : sessions) {
        // Sessions already on the target are neither moved nor counted, so repeating the call
        // returns 0.
        if (s->categoryOf(static_cast<std::size_t>(index)) != target) {
            doc.moveSession(s, system, target);
            ++moved;
        }
    }
    return moved;
}

// --- The session list window -----------------------------------------------------------------------------------

std::vector<Period*> listedSessions(const AdvTimerFile& doc, const SessionListQuery& query) {
    std::vector<Period*> out;
    const double now = doc.now();
    for (Period* s : doc.filteredSessions()) {
        if (query.category != nullptr && !AdvTimerFile::contains(s, query.category)) {
            continue;
        }
        // Whole day numbers are compared, so a session from 23:00 to 01:00 is listed on both days;
        // a running session reaches up to the document's now.
        if (query.day && (dayNumber(s->start()) > *query.day || dayNumber(s->effectiveStop(now)) < *query.day)) {
            continue;
        }
        out.push_back(s);
    }
    std::stable_sort(out.begin(), out.end(), [](const Period* a, const Period* b) {
        return a->start() != b->start() ? a->start() > b->start() : a->seq > b->seq;
    });
    return out;
}

std::string sessionListCaption(const AdvTimerFile& doc, const SessionListQuery& query) {
    std::string caption = query.category != nullptr
                              ? formatText(doc.translate("sessionlist.caption"), {query.category->name()})
                              : doc.translate("menu.Session1");
    if (query.day) {
        caption += " " + doc.formatter().shortDate(*query.day);
    }
    return caption;
}

std::vector<std::string> sessionGridHeader(const AdvTimerFile& doc) {
    // The first header belongs to the day bar column, which has no cell text; sessionListCsv drops
    // it.
    std::vector<std::string> header = {doc.translate("TimeSpan") + " " + doc.translate("sessionlist.h24"),
                                       doc.translate("TimeSpan"), doc.translate("session.Length")};
    for (const CatSys* system : doc.systems()) {
        header.push_back(system->name());
    }
    return header;
}

std::vector<std::string> sessionGridCells(const AdvTimerFile& doc, const Period& session, std::optional<int> day) {
    // With a day the text covers only that day's part, while the length is still the whole
    // session's up to now.
    std::vector<std::string> cells = {day ? doc.text(&session, *day) : doc.text(&session),
                                      lengthText(session.length(doc.now()))};
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        // The empty measure makes the width of 0 irrelevant: each cell gets the full path.
        cells.push_back(fittedCategoryPath(session.categoryOf(i), {}, 0));
    }
    return cells;
}

std::string sessionListCsv(const AdvTimerFile& doc, const SessionListQuery& query) {
    CsvWriter csv;
    std::vector<std::string> header = sessionGridHeader(doc);
    header.erase(header.begin());
    csv.line(header);
    for (const Period* s : listedSessions(doc, query)) {
        csv.line(sessionGridCells(doc, *s, query.day));
    }
    return csv.text();
}

std::vector<int> fitGridColumns(const std::vector<int>& widths, int clientWidth, const std::vector<int>& least) {
    long sum = 0;
    for (int w : widths) {
        sum += w;
    }
    std::vector<int> out;
    for (int w : widths) {
        if (sum > 0) {
            // With weights {1, 3} in 410 pixels the columns are 400 * 1 / 4 = 100 and 300; the
            // floor of 5 can make the sum exceed the client width.
            out.push_back(std::max(5, static_cast<int>((clientWidth - 10L) * w / sum)));
        } else {
            // Reached when the weights do not sum to a positive value; being inside the loop,
            // widths is not empty, so the divisor is nonzero.
            out.push_back(clientWidth / static_cast<int>(widths.size()) - 1);
        }
    }
    for (std::size_t i = 0; i < out.size() && i < least.size(); ++i) {
        // The widest column is looked up anew for each column, since earlier transfers change
        // which one it is.
        const auto widest = static_cast<std::size_t>(std::max_element(out.begin(), out.end()) - out.begin());
        // At most half the gap moves, so the widest stays at least as wide: out {50, 300} with
        // least {80} moves min(30, 125) = 30, giving {80, 270}.
        const int lack = std::min(least[i] - out[i], (out[widest] - out[i]) / 2);
        if (widest != i && lack > 0) {
            out[i] += lack;
            out[widest] -= lack;
        }
    }
    return out;
}

} // namespace horvik::core
