/*
 * Serializes a document into a record buffer: writeFull emits each category system's record and
 * then its categories in pre-order through writeSubtree, followed by every session and every to-do
 * item; writeFiltered keeps that order but writes only each system's filter category with its
 * ancestors and subtree, plus the sessions and to-dos the filters pass. Both reset `out` first,
 * discarding what it held.
 */
#include "core/database/DatabaseWriter.h"

#include "core/model/AdvTimerFile.h"

namespace horvik::core {

namespace {

// Pre-order: a category's record always precedes its children's, recursing as deep as the tree.
void writeSubtree(const Category* c, ZolMem& out) {
    c->writeRecord(out);
    for (const Category* child : c->children()) {
        writeSubtree(child, out);
    }
}

} // namespace

void writeFull(const AdvTimerFile& document, ZolMem& out) {
    out.reset();
    for (const CatSys* system : document.systems()) {
        system->writeRecord(out);
        writeSubtree(system->root(), out);
    }
    for (const Period* s : document.sessions()) {
        s->writeRecord(out);
    }
    for (const Plan* p : document.items()) {
        p->writeRecord(out);
    }
}

void writeFiltered(const AdvTimerFile& document, ZolMem& out) {
    out.reset();
    for (const CatSys* system : document.systems()) {
        system->writeRecord(out);
        std::vector<const Category*> ancestors;
        // Collected from the nearest parent upward, so they are written in reverse below: root
        // first, matching the pre-order of writeFull.
        for (const Category* c = system->filterCategory()->parent(); c != nullptr; c = c->parent()) {
            ancestors.push_back(c);
        }
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            (*it)->writeRecord(out);
        }
        writeSubtree(system->filterCategory(), out);
    }
    for (const Period* s : document.sessions()) {
        if (document.passesSessionFilter(s)) {
            s->writeRecord(out);
        }
    }
    for (const Plan* p : document.items()) {
        if (document.passesTodoFilter(p)) {
            p->writeRecord(out);
        }
    }
}

} // namespace horvik::core
