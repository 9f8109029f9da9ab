/*
 * Implements list text, record writing, category replacement and delete/restore for sessions
 * (Period) and to-do items (Plan). A Plan that is not completed is listed in the open-to-do list
 * of each of its categories. replaceCategory, markDeleted and restore keep that membership in step
 * with the category slots. The anonymous-namespace helpers keep each such list free of duplicates
 * and ignore null categories.
 */
#include "core/model/Booked.h"

#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMem.h"

#include <algorithm>

namespace horvik::core {

// A loaded database holds every session in memory: a few bytes more each is megabytes more to fault in.
static_assert(sizeof(void*) != 8 || sizeof(Period) <= 96, "a session grew");

std::string Booked::itemText() const {
    std::string out;
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        // A system with no category shows as "......", so categories A and null give "A, ......".
        out += m_categories[i] != nullptr ? m_categories[i]->name() : std::string("......");
    }
    return out;
}

void Period::writeRecord(ZolMem& buffer) const {
    buffer.beginContainer(tags::kSessionRecord);
    buffer.appendInt(gid(), tags::kGid);
    buffer.appendDouble(m_start, tags::kStart);
    // A running session's record has no stop field, so a reader can tell it is still running.
    if (m_stopped) {
        buffer.appendDouble(m_stop, tags::kStop);
    }
    for (const Category* c : m_categories) {
        // One reference per system, in system order; an empty slot is written as gid -1 so later
        // positions keep their system index.
        buffer.appendInt(c != nullptr ? c->gid() : -1, tags::kMainRef);
    }
    buffer.endContainer();
}

void Period::replaceCategory(std::size_t systemIndex, Category* newCategory) {
    if (systemIndex < m_categories.size()) {
        m_categories[systemIndex] = newCategory;
    }
}

void Period::markDeleted() {
    GidObj::markDeleted();
    document().unlistSession(this);
}

void Period::restore() {
    GidObj::restore();
    document().listSession(this);
}

void Plan::writeRecord(ZolMem& buffer) const {
    buffer.beginContainer(tags::kTodoRecord);
    buffer.appendInt(gid(), tags::kGid);
    buffer.appendInt(completed, tags::kCompleted);
    buffer.appendInt(priority, tags::kPriority);
    buffer.appendDouble(addTime, tags::kAddTime);
    buffer.appendText(text, tags::kTodoText);
    buffer.appendDouble(dueDate, tags::kDueDate);
    buffer.appendDouble(finishDate, tags::kFinishDate);
    for (const Category* c : m_categories) {
        buffer.appendInt(c != nullptr ? c->gid() : -1, tags::kMainRef);
    }
    buffer.endContainer();
}

namespace {
void leaveSet(Category* c, Plan* item) {
    if (c == nullptr) {
        return;
    }
    auto& set = c->openTodos();
    auto it = std::find(set.begin(), set.end(), item);
    if (it != set.end()) {
        set.erase(it);
    }
}
void enterSet(Category* c, Plan* item) {
    if (c == nullptr) {
        return;
    }
    auto& set = c->openTodos();
    // The presence check means entering twice leaves a single entry.
    if (std::find(set.begin(), set.end(), item) == set.end()) {
        set.push_back(item);
    }
}
} // namespace

void Plan::replaceCategory(std::size_t systemIndex, Category* newCategory) {
    if (systemIndex >= m_categories.size()) {
        return;
    }
    if (!isCompleted()) {
        leaveSet(m_categories[systemIndex], this);
        enterSet(newCategory, this);
    }
    m_categories[systemIndex] = newCategory;
}

void Plan::enterOpenSets() {
    // Completed items never entered any open list, so there is nothing to add or remove.
    if (isCompleted()) {
        return;
    }
    for (Category* c : m_categories) {
        enterSet(c, this);
    }
}

void Plan::leaveOpenSets() {
    if (isCompleted()) {
        return;
    }
    for (Category* c : m_categories) {
        leaveSet(c, this);
    }
}

std::string Plan::itemText() const {
    const std::string names = Booked::itemText();
    // Text "Call" with categories "Work, Home" gives "Call, Work, Home"; empty text gives the
    // names alone.
    return text.empty() ? names : text + ", " + names;
}

void Plan::markDeleted() {
    GidObj::markDeleted();
    leaveOpenSets();
    document().unlistItem(this);
}

void Plan::restore() {
    // Runs the steps of markDeleted in reverse order.
    GidObj::restore();
    document().listItem(this);
    enterOpenSets();
}

} // namespace horvik::core
