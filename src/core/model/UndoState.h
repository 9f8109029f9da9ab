#pragma once

#include "core/model/CategoryList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace horvik::core {

class Category;
class Period;
class Plan;

/// Old values that a change overwrote, kept so its journal record can be reverted.
struct CatState {
    Category* category;
    std::string name;
    std::string relatedFile;
};

struct PeriodState {
    Period* session;
    CategoryList categories;
    double start;
    double stop;
    bool stopped;
};

struct PlanState {
    Plan* item;
    CategoryList categories;
    double dueDate;
    double addTime;
    double finishDate;
    std::int32_t completed;
    std::int32_t priority;
    std::string text;
};

/// The snapshot queues, newest at the end.
struct UndoStates {
    std::vector<CatState> cats;
    std::vector<PeriodState> periods;
    std::vector<PlanState> plans;

    void clear() {
        cats.clear();
        periods.clear();
        plans.clear();
    }
};

} // namespace horvik::core
