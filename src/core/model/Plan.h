#pragma once

#include "core/model/Booked.h"

#include <cstdint>
#include <string>

namespace horvik::core {

/// A to-do item, filed in the category trees like a session.
class Plan : public Booked {
public:
    explicit Plan(AdvTimerFile& document) : Booked(document, Kind::Plan) {}

    double dueDate = 0; // 0 = none
    double addTime = 0;
    double finishDate = 0; // when it was last completed
    std::int32_t completed = 0;
    std::int32_t priority = 4;
    std::string text;

    bool isCompleted() const { return completed == 1; }

    void writeRecord(ZolMem& buffer) const override;
    void replaceCategory(std::size_t systemIndex, Category* newCategory) override;
    std::string itemText() const override;
    void markDeleted() override;
    void restore() override;

    /// Puts the item into (or takes it out of) the open to-do sets of its categories; nothing for a
    /// completed item.
    void enterOpenSets();
    void leaveOpenSets();

    std::uint64_t seq = 0;
};

/// How the to-do list is ordered: by one of its columns (state, priority, text, due date, then one per
/// category system) or by none, ascending or descending. The document keeps one for every list that shows
/// its items; it is never written to the database.
struct PlanSort {
    static constexpr int kNone = -1;
    static constexpr int kState = 0;
    static constexpr int kPriority = 1;
    static constexpr int kText = 2;
    static constexpr int kDueDate = 3;
    static constexpr int kFirstCategory = 4;

    int column = kNone;
    bool descending = false;

    /// A click on a column's header: the sort column again flips the direction, another one starts ascending.
    void clickColumn(int c) {
        descending = c == column && !descending;
        column = c;
    }
    bool operator==(const PlanSort&) const = default;
};

} // namespace horvik::core
