/*
 * Turns one selected category per system into a single line of text, and orders categories by
 * their paths. selectionText starts from the bare names and, round by round, puts one more
 * ancestor in front of each entry while the whole joined line stays within the measured width.
 * plainSelectionText gives the bare names, and categoryPathBefore compares root-first chains level
 * by level.
 */
#include "core/lists/SelectionText.h"

#include "core/model/Category.h"
#include "core/util/Text.h"

namespace horvik::core {

namespace {

// Shown for a system without a category.
const char* const kNone = "......";
const char* const kSeparator = ", ";

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += kSeparator;
        }
        out += parts[i];
    }
    return out;
}

// Inserting at the front puts the root first; null gives an empty chain.
std::vector<const Category*> chainFromRoot(const Category* c) {
    std::vector<const Category*> chain;
    for (; c != nullptr; c = c->parent()) {
        chain.insert(chain.begin(), c);
    }
    return chain;
}

} // namespace

SelectionTextResult selectionText(const std::vector<const Category*>& categories, const TextWidth& measure, int width) {
    std::vector<std::string> parts;
    std::vector<const Category*> next; // the ancestor an entry would show next; none when it stops growing
    for (const Category* c : categories) {
        parts.push_back(c != nullptr ? c->name() : kNone);
        next.push_back(c != nullptr ? c->parent() : nullptr);
    }
    SelectionTextResult result;
    // Each round adds at most one level to each entry, so entries grow evenly. Rounds stop when
    // none grew or once any entry was refused.
    bool extended = true;
    while (extended && result.fits) {
        extended = false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Category* ancestor = next[i];
            // The root's name is never shown, so growth stops just below it.
            if (ancestor == nullptr || ancestor->isRoot()) {
                continue;
            }
            std::string candidate = ancestor->name() + " \\ " + parts[i];
            // Without a measure, every entry grows up to just below its root, and fits stays true.
            if (measure) {
                std::vector<std::string> line = parts;
                line[i] = candidate;
                // Too wide: this entry stops for good, and fits turns false, ending the rounds
                // after the current one.
                if (measure(join(line)) > width) {
                    next[i] = nullptr;
                    result.fits = false;
                    continue;
                }
            }
            parts[i] = std::move(candidate);
            next[i] = ancestor->parent();
            extended = true;
        }
    }
    result.text = join(parts);
    return result;
}

std::string plainSelectionText(const std::vector<const Category*>& categories) {
    std::vector<std::string> parts;
    for (const Category* c : categories) {
        parts.push_back(c != nullptr ? c->name() : kNone);
    }
    return join(parts);
}

// Goes down both chains from the root. The first differing level decides, by name ignoring case
// and then by gid.
bool categoryPathBefore(const Category* a, const Category* b) {
    const auto ca = chainFromRoot(a);
    const auto cb = chainFromRoot(b);
    const std::size_t depth = std::min(ca.size(), cb.size());
    for (std::size_t i = 0; i < depth; ++i) {
        if (ca[i] == cb[i]) {
            continue;
        }
        const int cmp = text::compareNoCase(ca[i]->name(), cb[i]->name());
        if (cmp != 0) {
            return cmp < 0;
        }
        return ca[i]->gid() < cb[i]->gid();
    }
    // When one path leads into the other, the shorter one, the ancestor, comes first.
    if (ca.size() != cb.size()) {
        return ca.size() < cb.size();
    }
    // Equal chains mean the same category, which gives false.
    return a != nullptr && b != nullptr && a->gid() < b->gid();
}

} // namespace horvik::core
