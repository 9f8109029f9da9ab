#include "core/examples/ExampleGenerator.h"

#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/DateTime.h"

#include <vector>

namespace horvik::core {

namespace {

constexpr int kDays = 108;
constexpr double kDayStart = 9.0 / 24.0;
constexpr double kDayEnd = 17.0 / 24.0;

// Categories without children below (and including) the root, depth-first in list order.
std::vector<Category*> leavesOf(CatSys* system) {
    std::vector<Category*> leaves;
    system->root()->forSubtree([&](Category* c) {
        if (c->children().empty()) {
            leaves.push_back(c);
        }
    });
    return leaves;
}

Category* randomLeaf(const std::vector<Category*>& leaves, ExampleRandom& random) {
    return leaves[random() % leaves.size()];
}

// Up to 0.05 days (72 minutes) either way, in steps of 0.001 days.
double jitter(ExampleRandom& random) {
    return static_cast<double>(random() % 101) * 0.001 - 0.05;
}

// Moves a weekend day to the Monday after (for days ahead) or the Friday before.
double nearestWorkday(double day, bool ahead) {
    switch (weekday(day)) {
    case 1: // Sunday
        return ahead ? day + 1 : day - 2;
    case 7: // Saturday
        return ahead ? day + 2 : day - 1;
    default:
        return day;
    }
}

} // namespace

void fillExample(AdvTimerFile& document, double today, ExampleRandom& random) {
    // New gids from a fixed start too, so the same day always writes the same bytes.
    document.seedGids(kExampleSeed);
    const auto& systems = document.systems();
    if (systems.empty()) {
        return;
    }
    std::vector<std::vector<Category*>> leaves;
    for (CatSys* s : systems) {
        leaves.push_back(leavesOf(s));
    }
    const std::size_t last = systems.size() - 1;
    const std::vector<Category*>& lastLeaves = leaves[last];

    for (double day = today - kDays; day <= today - 1; day += 1) {
        for (Category* lastLeaf : lastLeaves) {
            std::vector<Category*> categories;
            for (std::size_t s = 0; s < last; ++s) {
                categories.push_back(randomLeaf(leaves[s], random));
            }
            categories.push_back(lastLeaf);
            const double start = day + kDayStart + jitter(random);
            const double stop = day + kDayEnd + jitter(random);
            const int wd = weekday(day);
            if (wd == 1 || wd == 7 || stop <= start) {
                continue;
            }
            addFinishedSession(document, start, stop, categories);
        }
    }

    for (int g = -3; g <= 3; ++g) {
        const double day = nearestWorkday(today + 3 * g, g > 0);
        std::vector<Category*> categories;
        for (std::size_t s = 0; s < last; ++s) {
            categories.push_back(randomLeaf(leaves[s], random));
        }
        categories.push_back(random() % 3 != 0 ? randomLeaf(lastLeaves, random) : systems[last]->root());
        Plan* item = document.newItem(categories);
        item->addTime = today;
        item->dueDate = day;
        item->priority = static_cast<std::int32_t>(random() % 9) + 1;
        if (g < -1) {
            item->completed = 1;
            item->finishDate = day;
        }
        document.addItem(item);
    }
}

} // namespace horvik::core
