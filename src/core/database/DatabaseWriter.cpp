#include "core/database/DatabaseWriter.h"

#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"

namespace horvik::core {

namespace {

void writeSystem(const CatSys* system, ZolMem& out) {
    out.beginContainer(tags::kCatSysRecord);
    out.appendInt(system->gid(), tags::kGid);
    if (system->usersFlag() != -1) {
        out.appendInt(system->usersFlag(), tags::kUsersFlag);
    }
    out.endContainer();
}

void writeCategory(const Category* c, ZolMem& out) {
    out.beginContainer(tags::kCategoryRecord);
    out.appendInt(c->gid(), tags::kGid);
    out.appendInt(c->parent() != nullptr ? c->parent()->gid() : c->system()->gid(), tags::kMainRef);
    out.appendText(c->name(), tags::kName);
    out.appendText(c->relatedFile(), tags::kRelatedFile);
    out.endContainer();
}

void writeSubtree(const Category* c, ZolMem& out) {
    writeCategory(c, out);
    for (const Category* child : c->children()) {
        writeSubtree(child, out);
    }
}

} // namespace

void writeFull(const AdvTimerFile& document, ZolMem& out) {
    out.reset();
    for (const CatSys* system : document.systems()) {
        writeSystem(system, out);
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
        writeSystem(system, out);
        std::vector<const Category*> ancestors;
        for (const Category* c = system->filterCategory()->parent(); c != nullptr; c = c->parent()) {
            ancestors.push_back(c);
        }
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            writeCategory(*it, out);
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
