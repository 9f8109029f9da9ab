#include "core/database/DatabaseReader.h"

#include "core/model/AdvTimerFile.h"
#include "core/records/Bytes.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"
#include "core/util/Error.h"
#include "core/util/Text.h"

#include <algorithm>
#include <memory>

namespace horvik::core {

namespace {

// Valid files nest three levels below the root (system record, root category record, field); anything much
// deeper is damage, and refusing it keeps the walk's recursion bounded.
constexpr int kMaxDepth = 8;

// A field's kind is one of the six the format knows, and its payload has that kind's size. Checking this
// before anything is applied lets a tail of zeros or noise that happens to look like frames be recognised.
bool fieldValid(std::uint32_t tag, const std::uint8_t* payload, std::size_t n) {
    switch (tag >> 16) {
    case tags::kInt >> 16:
    case tags::kOwnGid >> 16:
    case tags::kRef >> 16:
        return n == 4;
    case tags::kDouble >> 16:
        return n == 8;
    case tags::kText >> 16:
        return n >= 1 && payload[n - 1] == 0;
    default:
        return false;
    }
}

bool framesValid(const std::uint8_t* p, std::size_t size, int depth) {
    std::size_t pos = 0;
    while (pos < size) {
        if (size - pos < 8) {
            return false;
        }
        const std::int32_t len = bytes::getI32(p + pos);
        if (len < 8 || static_cast<std::size_t>(len) > size - pos) {
            return false;
        }
        const std::uint32_t tag = bytes::getU32(p + pos + 4);
        const std::size_t n = static_cast<std::size_t>(len) - 8;
        if ((tag >> 16) == (tags::kContainer >> 16)) {
            if (depth >= kMaxDepth || !framesValid(p + pos + 8, n, depth + 1)) {
                return false;
            }
        } else if (!fieldValid(tag, p + pos + 8, n)) {
            return false;
        }
        pos += static_cast<std::size_t>(len);
    }
    return true;
}

std::string readName(const ZolMemWalker& f) {
    return text::fromLegacyBytes(f.readText());
}

// The length of the whole record at p, of which `avail` bytes are readable, or 0 when there is none.
std::size_t wholeRecordAt(const std::uint8_t* p, std::size_t avail) {
    if (avail < 8) {
        return 0;
    }
    const std::int32_t len = bytes::getI32(p);
    if (len < 8 || static_cast<std::size_t>(len) > avail) {
        return 0;
    }
    const std::uint32_t tag = bytes::getU32(p + 4);
    const std::size_t n = static_cast<std::size_t>(len) - 8;
    const bool ok = (tag >> 16) == (tags::kContainer >> 16) ? framesValid(p + 8, n, 1) : fieldValid(tag, p + 8, n);
    return ok ? static_cast<std::size_t>(len) : 0;
}

} // namespace

std::size_t completeRecordsPrefix(const std::uint8_t* payload, std::size_t size) {
    std::size_t pos = 0;
    for (std::size_t len; (len = wholeRecordAt(payload + pos, size - pos)) != 0;) {
        pos += len;
    }
    return pos;
}

Tail classifyTail(const std::uint8_t* payload, std::size_t size, std::size_t whole) {
    if (whole >= size) {
        return Tail::None;
    }
    const std::size_t rest = size - whole;
    if (rest < 8 || std::all_of(payload + whole, payload + size, [](std::uint8_t b) { return b == 0; })) {
        return Tail::Torn;
    }
    const std::int32_t len = bytes::getI32(payload + whole);
    if (len < 8 || static_cast<std::size_t>(len) <= rest) {
        return Tail::Damaged; // a frame that fits but does not hold together was not cut short by a crash
    }
    // A record cut short by a crash ends the file. If a record inside it ends exactly where the file ends, the
    // length was damaged instead, and the records up to there must not be lost.
    for (std::size_t i = 1; i + 8 <= rest; ++i) {
        const std::uint8_t* at = payload + whole + i;
        const std::int32_t n = bytes::getI32(at);
        if (n >= 8 && static_cast<std::size_t>(n) == rest - i &&
            (bytes::getU32(at + 4) >> 16) == (tags::kContainer >> 16) &&
            framesValid(at + 8, static_cast<std::size_t>(n) - 8, 1)) {
            return Tail::Damaged;
        }
    }
    return Tail::Torn;
}

// --- Walking --------------------------------------------------------------------------------------------------------

namespace {

// How many top-level records in front of the one being applied the registry slot of its gid is fetched: far
// enough for memory to answer in time, near enough for the slot to be still cached when the record comes.
constexpr int kPrefetchAhead = 8;

} // namespace

inline void DatabaseReader::prefetchNext(std::size_t& ahead, std::size_t end) const {
    const std::uint8_t* d = m_buffer->data();
    if (ahead >= end || end > m_buffer->size() || end - ahead < 8) {
        ahead = end;
        return;
    }
    const std::int32_t len = bytes::getI32(d + ahead);
    if (len < 8 || static_cast<std::size_t>(len) > end - ahead) {
        ahead = end; // the walk will stop here; nothing further is worth fetching
        return;
    }
    // Records that create an object start with its gid field.
    if (len >= 20 && bytes::getI32(d + ahead + 8) == 12 && bytes::getU32(d + ahead + 12) == tags::kGid) {
        m_doc.prefetchGid(bytes::getI32(d + ahead + 16));
    }
    ahead += static_cast<std::size_t>(len);
}

void DatabaseReader::apply(ZolMem& buffer, std::size_t from, std::size_t to) {
    applyRecords(buffer, from, to, false);
}

std::size_t DatabaseReader::applyWholeRecords(ZolMem& buffer) {
    return applyRecords(buffer, 0, buffer.payloadSize(), true);
}

std::size_t DatabaseReader::applyRecords(ZolMem& buffer, std::size_t from, std::size_t to, bool onlyWhole) {
    m_buffer = &buffer;
    m_enclosing.clear();
    if (m_doc.merge().replaying) {
        m_doc.abandonLoadTotals();
    } else if (from == 0 && m_doc.objectCount() == 0) {
        m_doc.beginLoadTotals(); // a load, not another copy's records taken in by a save
    }
    ZolMemWalker w = ZolMemWalker::from(buffer, from).enter();
    std::size_t end = to + 8;
    // Merge mode removes records from the buffer as it goes, which would move the bytes under the lookahead.
    const bool prefetch = !m_doc.merge().replaying;
    std::size_t ahead = w.valid() ? w.offset() : end;
    for (int i = 0; prefetch && i < kPrefetchAhead; ++i) {
        prefetchNext(ahead, end);
    }
    while (w.valid() && w.offset() < end) {
        const std::size_t before = m_removed;
        if (prefetch) {
            // Outside merge mode most records are sessions as every save writes them: checked and read in one
            // pass each, one after another, without the walker.
            std::size_t at = w.offset();
            try {
                for (std::size_t len; at < end && (len = applyCommonSession(at, end)) != 0; at += len) {
                    prefetchNext(ahead, end);
                }
            } catch (const Error&) {
                m_failedAt = at - 8;
                throw;
            }
            if (at != w.offset()) {
                w = ZolMemWalker::from(buffer, at - 8).enter();
                continue;
            }
            prefetchNext(ahead, end);
        }
        // Any other record is checked whole first, then applied.
        try {
            if (onlyWhole && wholeRecordAt(buffer.data() + w.offset(), end - w.offset()) == 0) {
                return w.offset() - 8;
            }
            if (applyRecord(w)) {
                w.next();
            }
        } catch (const Error&) {
            if (m_removed == 0) {
                m_failedAt = w.offset() - 8; // the walker counts the root's header
            }
            throw;
        }
        end -= m_removed - before;
    }
    if (w.offset() < end) {
        if (onlyWhole) {
            return w.offset() - 8;
        }
        throw Error();
    }
    return to - m_removed;
}

void DatabaseReader::removeRecord(ZolMemWalker& w) {
    const std::size_t n = w.removeCurrent();
    const auto delta = -static_cast<std::int64_t>(n);
    m_buffer->adjustLengthAt(0, delta);
    for (ZolMemWalker* outer : m_enclosing) {
        m_buffer->adjustLengthAt(outer->offset(), delta);
        outer->shrinkEnd(n);
    }
    m_removed += n;
}

void DatabaseReader::applyChildren(ZolMemWalker& w, bool containersOnly) {
    if (m_enclosing.size() >= 8) {
        throw Error();
    }
    m_enclosing.push_back(&w);
    try {
        for (auto child = w.enter(); child.valid();) {
            if (containersOnly && !tags::has(child.tag(), tags::kContainer)) {
                child.next();
                continue;
            }
            if (applyRecord(child)) {
                child.next();
            }
        }
    } catch (...) {
        m_enclosing.pop_back();
        throw;
    }
    m_enclosing.pop_back();
}

bool DatabaseReader::rewriteReferences(ZolMemWalker& w) {
    const std::uint32_t tag = w.tag();
    std::int32_t mainTarget = -1;
    for (auto f = w.enter(); f.valid(); f.next()) {
        if (!tags::has(f.tag(), tags::kRef)) {
            continue;
        }
        const std::uint32_t field = f.tag();
        std::int32_t gid = f.readRef();
        auto remap = m_doc.merge().remap.find(gid);
        if (remap != m_doc.merge().remap.end()) {
            gid = remap->second;
        }
        const bool exempt = tag == tags::kDeleteRecord ||
                            (field == tags::kMainRef && (tag == tags::kMoveRecord || tag == tags::kRelatedFileRecord ||
                                                         tag == tags::kRenameRecord));
        if (!exempt) {
            // Follow redirects; a cycle would be damage, so the walk is bounded.
            for (int hops = 0; hops < 1000; ++hops) {
                auto it = m_doc.merge().redirect.find(gid);
                if (it == m_doc.merge().redirect.end() || it->second == -1) {
                    break;
                }
                gid = it->second;
            }
        }
        GidObj* target = m_doc.findObject(gid);
        if (target == nullptr || m_doc.merge().retired.contains(gid)) {
            removeRecord(w);
            return false;
        }
        if (f.readRef() != gid) {
            f.writeRefInPlace(gid);
        }
        if (tag == tags::kMoveRecord && field == tags::kMainRef) {
            mainTarget = gid;
        }
        if (tag == tags::kMoveRecord && field == tags::kOldParent && mainTarget != -1) {
            // The old parent is where the category is now, whatever the other copy did to it.
            auto* category = dynamic_cast<Category*>(m_doc.findObject(mainTarget));
            if (category != nullptr && category->parent() != nullptr) {
                f.writeRefInPlace(category->parent()->gid());
            }
        }
    }
    return true;
}

bool DatabaseReader::applyRecord(ZolMemWalker& w) {
    if (m_doc.merge().replaying && !rewriteReferences(w)) {
        return false;
    }
    const std::uint32_t tag = w.tag();
    switch (tag) {
    case tags::kCatSysRecord:
        readCatSys(w);
        return true;
    case tags::kCategoryRecord:
        readCategory(w);
        return true;
    case tags::kSessionRecord:
        readSession(w);
        return true;
    case tags::kTodoRecord:
        readTodo(w);
        return true;
    case tags::kChangeTodoRecord:
        readChangeTodo(w);
        return true;
    case tags::kRenameRecord:
        readRename(w);
        return true;
    case tags::kRelatedFileRecord:
        readRelatedFile(w);
        return true;
    case tags::kMoveRecord:
        readMove(w);
        if (m_doc.merge().replaying && m_moveRefused) {
            m_moveRefused = false;
            removeRecord(w);
            return false;
        }
        return true;
    case tags::kDeleteRecord:
        readDelete(w);
        return true;
    case tags::kChangeSessionRecord:
        readChangeSession(w);
        return true;
    default:
        break;
    }
    if (!tags::has(tag, tags::kContainer)) {
        throw Error("Unknown type in file");
    }
    // An unknown container: its children are records.
    applyChildren(w, false);
    return true;
}

// --- Creating records ---------------------------------------------------------------------------------------------

namespace {

// Registers an object read from a record under its stored gid (or, in merge mode when that gid is taken,
// under a fresh one that is written back into the record).
// The document owns the object once it is registered; until then a failure frees it.
template <typename T> T* registerStored(AdvTimerFile& doc, std::unique_ptr<T> owned, ZolMemWalker& gidField) {
    T* object = owned.get();
    const std::int32_t stored = gidField.readGid();
    if (!doc.merge().replaying) {
        // The registry keeps every gid of the file from being drawn again; the few objects a load frees
        // enter the retired or file gids as they go.
        if (stored < 0 || !doc.registerNew(stored, owned.get())) {
            throw Error();
        }
        (void)owned.release();
    } else if (stored >= 0 && doc.isFreeGid(stored)) {
        doc.registerObject(stored, owned.release());
        doc.merge().retired.erase(stored);
        doc.merge().fileGids.erase(stored);
        doc.merge().redirect[stored] = -1;
    } else {
        const std::int32_t fresh = doc.createGid();
        gidField.writeGidInPlace(fresh);
        doc.registerObject(fresh, owned.release());
        doc.merge().remap[stored] = fresh;
    }
    return object;
}

// The object of a gid when it is of type T. Checked by kind: this runs for every reference of every record.
template <typename T> constexpr GidObj::Kind kindOf();
template <> constexpr GidObj::Kind kindOf<Category>() {
    return GidObj::Kind::Category;
}
template <> constexpr GidObj::Kind kindOf<CatSys>() {
    return GidObj::Kind::CatSys;
}
template <> constexpr GidObj::Kind kindOf<Period>() {
    return GidObj::Kind::Period;
}
template <> constexpr GidObj::Kind kindOf<Plan>() {
    return GidObj::Kind::Plan;
}

template <typename T> T* as(AdvTimerFile& doc, std::int32_t gid) {
    GidObj* o = doc.findObject(gid);
    return o != nullptr && o->kind() == kindOf<T>() ? static_cast<T*>(o) : nullptr;
}

// A category reference that must name a category.
Category* categoryRef(AdvTimerFile& doc, const ZolMemWalker& f) {
    auto* c = as<Category>(doc, f.readRef());
    if (c == nullptr) {
        throw Error();
    }
    return c;
}

// The category system a change record names: the system itself, or (in older records) one of its categories.
CatSys* systemRef(AdvTimerFile& doc, const ZolMemWalker& f) {
    const std::int32_t gid = f.readRef();
    if (auto* system = as<CatSys>(doc, gid)) {
        return system;
    }
    auto* c = as<Category>(doc, gid);
    return c != nullptr ? c->system() : nullptr;
}

// Files the item on `category` in `system` when a change record named both.
void rebook(AdvTimerFile& doc, Booked* item, CatSys* system, Category* category) {
    if (system == nullptr || category == nullptr) {
        return;
    }
    const int index = doc.systemIndex(system);
    if (index < 0 || category->system() != system) {
        throw Error();
    }
    item->replaceCategory(static_cast<std::size_t>(index), category);
}

// A session or to-do item is filed under one category of each tree, in the trees' order. A category from another
// tree in a slot is damage: every later write would name a category the tree does not hold.
void checkFiledPerTree(const AdvTimerFile& doc, const Booked* item) {
    const auto& categories = item->categories();
    if (categories.size() != doc.systemCount()) {
        throw Error();
    }
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]->system() != doc.systems()[i]) {
            throw Error();
        }
    }
}

// The fields a to-do record and a change record share; returns false for any other field.
// The registry keeps every gid of the file from being drawn again: false when the session's gid is not new.
bool registerLoadedSession(AdvTimerFile& doc, Period* session, std::int32_t gid) {
    return gid >= 0 && doc.registerNew(gid, session);
}

// Lists a registered session; the running session the store remembers becomes the current one again.
void listLoadedSession(AdvTimerFile& doc, Period* session, std::int32_t gid, std::int32_t remembered) {
    doc.listSession(session, false);
    if (!session->stopped() && doc.currentSession() == nullptr && gid == remembered) {
        doc.setCurrentSession(session);
    }
}

bool readTodoField(Plan* item, const ZolMemWalker& f) {
    switch (f.tag()) {
    case tags::kTodoText:
        item->text = text::fromLegacyBytes(f.readText());
        return true;
    case tags::kCompleted: {
        const std::int32_t v = f.readInt();
        if (!item->isCompleted() && v == 1) {
            item->leaveOpenSets();
            item->completed = v;
        } else if (item->isCompleted() && v != 1) {
            item->completed = v;
            item->enterOpenSets();
        } else {
            item->completed = v;
        }
        return true;
    }
    case tags::kPriority:
        item->priority = f.readInt();
        return true;
    case tags::kAddTime:
        item->addTime = f.readDouble();
        return true;
    case tags::kDueDate:
        item->dueDate = f.readDouble();
        return true;
    case tags::kFinishDate:
        item->finishDate = f.readDouble();
        return true;
    default:
        return false;
    }
}

} // namespace

Category* DatabaseReader::sessionCategory(std::int32_t gid) {
    auto& slot = m_cache[cacheIndex(gid)];
    if (slot.gid == gid && gid >= 0) {
        return slot.category;
    }
    auto* c = as<Category>(m_doc, gid);
    if (c == nullptr) {
        throw Error();
    }
    slot = {gid, m_doc.systemIndex(c->system()), c};
    return c;
}

Category* DatabaseReader::lookUpCategoryIn(std::int32_t gid, std::size_t tree) {
    Category* c = sessionCategory(gid);
    // A category from another tree in a slot is damage: every later write would name a category the tree does
    // not hold.
    if (tree >= m_doc.systemCount() || c->system() != m_doc.systems()[tree]) {
        throw Error();
    }
    m_cache[cacheIndex(gid)].tree = static_cast<std::int32_t>(tree);
    return c;
}

void DatabaseReader::readCatSys(ZolMemWalker& w) {
    auto owned = std::make_unique<CatSys>(m_doc);
    CatSys* system = owned.get();
    bool registered = false;
    std::int32_t flag = -1;
    std::vector<std::size_t> nested;
    for (auto f = w.enter(); f.valid(); f.next()) {
        const std::uint32_t t = f.tag();
        if (t == tags::kGid) {
            if (registered) {
                throw Error();
            }
            registerStored(m_doc, std::move(owned), f);
            registered = true;
        } else if (t == tags::kUsersFlag) {
            flag = f.readInt();
        } else if (tags::has(t, tags::kContainer)) {
            nested.push_back(f.offset());
        }
    }
    if (!registered) {
        throw Error();
    }
    system->setUsersFlag(flag);
    if (!m_doc.sessions().empty()) {
        m_doc.abandonLoadTotals(); // the sessions read so far get the new tree's root
    }
    // The root's record travels inside the system's record when a system is added to a database.
    if (!nested.empty()) {
        applyChildren(w, true);
    }
    m_doc.appendSystem(system);
    forgetCachedCategories(); // the cache holds the trees' indexes
}

void DatabaseReader::readCategory(ZolMemWalker& w) {
    auto f = w.enter();
    if (!f.valid() || f.tag() != tags::kGid) {
        throw Error(); // the gid comes first
    }
    // The category's system is known only from its parent; find the parent first.
    std::int32_t parentGid = -1;
    int parents = 0;
    bool named = false;
    for (auto g = w.enter(); g.valid(); g.next()) {
        if (g.tag() == tags::kMainRef) {
            parentGid = g.readRef();
            ++parents;
        } else if (g.tag() == tags::kName) {
            named = true;
        } else if (g.tag() == tags::kGid && g.offset() != f.offset()) {
            throw Error();
        }
    }
    if (parents != 1 || !named) {
        throw Error();
    }
    GidObj* parent = m_doc.findObject(parentGid);
    auto* parentCategory = dynamic_cast<Category*>(parent);
    auto* parentSystem = dynamic_cast<CatSys*>(parent);
    if (parentCategory == nullptr && parentSystem == nullptr) {
        throw Error();
    }
    auto owned = std::make_unique<Category>(m_doc, parentCategory != nullptr ? parentCategory->system() : parentSystem);
    Category* category = registerStored(m_doc, std::move(owned), f);
    for (f.next(); f.valid(); f.next()) {
        if (f.tag() == tags::kName) {
            category->setNameRaw(readName(f));
        } else if (f.tag() == tags::kRelatedFile) {
            category->setRelatedFileRaw(readName(f));
        }
    }
    if (parentCategory != nullptr) {
        parentCategory->insertChild(category);
    } else {
        forgetCachedCategories(); // an earlier root and its tree are freed
        if (!m_doc.sessions().empty()) {
            m_doc.abandonLoadTotals(); // the sessions filed in that tree move to the new root
        }
        m_doc.setSystemRoot(parentSystem, category);
    }
}

void DatabaseReader::readSession(ZolMemWalker& w) {
    m_doc.abandonLoadTotals();
    if (!m_doc.merge().replaying) {
        readLoadedSession(w);
        return;
    }
    auto f = w.enter();
    if (!f.valid() || f.tag() != tags::kGid) {
        throw Error();
    }
    Period* session = registerStored(m_doc, std::make_unique<Period>(m_doc), f);
    bool hasStart = false;
    for (f.next(); f.valid(); f.next()) {
        switch (f.tag()) {
        case tags::kStart:
            session->setStartRaw(f.readDouble());
            hasStart = true;
            break;
        case tags::kStop:
            session->setStopRaw(f.readDouble());
            break;
        case tags::kMainRef:
            session->categories().push_back(sessionCategory(f.readRef()));
            break;
        case tags::kGid:
            throw Error();
        default:
            break;
        }
    }
    if (!hasStart) {
        throw Error();
    }
    checkFiledPerTree(m_doc, session);
    m_doc.listSession(session, false);
    if (!session->stopped() && m_doc.currentSession() == nullptr) {
        m_doc.setCurrentSession(session);
    }
}

// Sessions are nearly all of a file, so a load reads their fields straight from the bytes, with the checks the
// walker makes: a field that does not fit ends the fields, a field of the wrong size is an error.
void DatabaseReader::readLoadedSession(const ZolMemWalker& w) {
    const std::uint8_t* p = m_buffer->data() + w.offset() + 8;
    const std::uint8_t* end = m_buffer->data() + std::min(w.offset() + w.length(), m_buffer->size());
    // The gid comes first.
    if (end - p < 12 || bytes::getI32(p) != 12 || bytes::getU32(p + 4) != tags::kGid) {
        throw Error();
    }
    const std::int32_t gid = bytes::getI32(p + 8);
    p += 12;
    // Until it is registered the session is the reader's to give back.
    struct Unregistered {
        AdvTimerFile& doc;
        Period* session;
        ~Unregistered() {
            if (session != nullptr) {
                doc.discardLoadedSession(session);
            }
        }
        Period* operator->() const { return session; }
        Period* get() const { return session; }
        Period* release() { return std::exchange(session, nullptr); }
    } session{m_doc, m_doc.makeLoadedSession()};
    bool hasStart = false;
    while (end - p >= 8) {
        const std::int32_t len = bytes::getI32(p);
        if (len < 8 || len > end - p) {
            break;
        }
        const std::uint32_t tag = bytes::getU32(p + 4);
        switch (tag) {
        case tags::kStart:
        case tags::kStop:
            if (len != 16) {
                throw Error();
            }
            if (tag == tags::kStart) {
                session->setStartRaw(bytes::getDouble(p + 8));
                hasStart = true;
            } else {
                session->setStopRaw(bytes::getDouble(p + 8));
            }
            break;
        case tags::kMainRef:
            if (len != 12) {
                throw Error();
            }
            session->categories().push_back(sessionCategory(bytes::getI32(p + 8)));
            break;
        case tags::kGid:
            throw Error();
        default:
            break;
        }
        p += len;
    }
    if (!hasStart) {
        throw Error();
    }
    checkFiledPerTree(m_doc, session.get());
    if (!registerLoadedSession(m_doc, session.get(), gid)) {
        throw Error();
    }
    listLoadedSession(m_doc, session.release(), gid, m_remembered);
}

std::size_t DatabaseReader::applyCommonSession(std::size_t at, std::size_t end) {
    const std::size_t trees = m_doc.systemCount();
    const std::size_t limit = std::min(end, m_buffer->size());
    if (trees == 0 || trees > CategoryList::kInline || limit < at + 8) {
        return 0;
    }
    const std::uint8_t* p = m_buffer->data() + at;
    if (bytes::getU32(p + 4) != tags::kSessionRecord) {
        return 0;
    }
    // Header, gid and start, then the stop of a finished session, then one reference per tree.
    constexpr std::size_t kHead = 8 + 12 + 16;
    const auto len = static_cast<std::size_t>(static_cast<std::uint32_t>(bytes::getI32(p)));
    const std::size_t running = kHead + 12 * trees;
    const bool stopped = len == running + 16;
    if ((len != running && !stopped) || len > limit - at) {
        return 0;
    }
    const auto header = [](const std::uint8_t* f, std::int32_t n, std::uint32_t tag) {
        return bytes::getI32(f) == n && bytes::getU32(f + 4) == tag;
    };
    if (!header(p + 8, 12, tags::kGid) || !header(p + 20, 16, tags::kStart) ||
        (stopped && !header(p + kHead, 16, tags::kStop))) {
        return 0;
    }
    const std::uint8_t* refs = p + (stopped ? kHead + 16 : kHead);
    for (std::size_t i = 0; i < trees; ++i) {
        if (!header(refs + 12 * i, 12, tags::kMainRef)) {
            return 0;
        }
    }
    // The record frames and every field has its kind's size: from here on a failure is a record that does not
    // apply, as the general reader would find it.
    std::array<Category*, CategoryList::kInline> categories{};
    for (std::size_t i = 0; i < trees; ++i) {
        categories[i] = sessionCategoryIn(bytes::getI32(refs + 12 * i + 8), i);
    }
    const std::int32_t gid = bytes::getI32(p + 16);
    Period* session = m_doc.makeLoadedSession();
    session->setStartRaw(bytes::getDouble(p + 28));
    if (stopped) {
        session->setStopRaw(bytes::getDouble(p + kHead + 8));
    }
    session->categories().assign(categories, trees);
    if (!registerLoadedSession(m_doc, session, gid)) {
        m_doc.discardLoadedSession(session);
        throw Error();
    }
    listLoadedSession(m_doc, session, gid, m_remembered);
    if (m_doc.buildingLoadTotals()) {
        // While its categories are at hand: what fullCalc adds for it when nothing is filtered.
        session->inFiltered = true;
        if (stopped) {
            const double length = session->stop() - session->start();
            for (std::size_t i = 0; i < trees; ++i) {
                categories[i]->finishedLength += length;
                categories[i]->finishedCount += 1;
            }
        }
        m_doc.countLoadTotals();
    }
    return len;
}

void DatabaseReader::readTodo(ZolMemWalker& w) {
    auto f = w.enter();
    if (!f.valid() || f.tag() != tags::kGid) {
        throw Error();
    }
    Plan* item = registerStored(m_doc, std::make_unique<Plan>(m_doc), f);
    for (f.next(); f.valid(); f.next()) {
        if (readTodoField(item, f)) {
            continue;
        }
        if (f.tag() == tags::kMainRef) {
            item->categories().push_back(sessionCategory(f.readRef()));
        } else if (f.tag() == tags::kGid) {
            throw Error();
        }
    }
    checkFiledPerTree(m_doc, item);
    m_doc.listItem(item);
    item->enterOpenSets();
}

// --- Change records -----------------------------------------------------------------------------------------------

void DatabaseReader::readChangeTodo(ZolMemWalker& w) {
    auto f = w.enter();
    while (f.valid() && f.tag() != tags::kMainRef) {
        f.next();
    }
    if (!f.valid()) {
        throw Error();
    }
    auto* item = as<Plan>(m_doc, f.readRef());
    if (item == nullptr) {
        throw Error();
    }
    if (m_doc.merge().replaying) {
        m_doc.undoStates().plans.push_back({item, item->categories(), item->dueDate, item->addTime, item->finishDate,
                                            item->completed, item->priority, item->text});
    }
    CatSys* system = nullptr;
    Category* category = nullptr;
    for (f.next(); f.valid(); f.next()) {
        if (readTodoField(item, f)) {
            continue;
        }
        if (f.tag() == tags::kOldParent) {
            system = systemRef(m_doc, f);
        } else if (f.tag() == tags::kNewParent) {
            category = categoryRef(m_doc, f);
        }
    }
    rebook(m_doc, item, system, category);
}

void DatabaseReader::readRename(ZolMemWalker& w) {
    Category* category = nullptr;
    const std::string* name = nullptr;
    std::string nameText;
    for (auto f = w.enter(); f.valid(); f.next()) {
        if (f.tag() == tags::kMainRef) {
            category = as<Category>(m_doc, f.readRef());
            if (category == nullptr) {
                throw Error();
            }
        } else if (f.tag() == tags::kName) {
            nameText = readName(f);
            name = &nameText;
        }
    }
    if (category == nullptr || name == nullptr) {
        throw Error();
    }
    if (m_doc.merge().replaying) {
        m_doc.undoStates().cats.push_back({category, category->name(), category->relatedFile()});
    }
    category->setNameRaw(*name);
    category->resort();
}

void DatabaseReader::readRelatedFile(ZolMemWalker& w) {
    Category* category = nullptr;
    std::string file;
    for (auto f = w.enter(); f.valid(); f.next()) {
        if (f.tag() == tags::kMainRef) {
            category = as<Category>(m_doc, f.readRef());
            if (category == nullptr) {
                throw Error();
            }
        } else if (f.tag() == tags::kRelatedFile) {
            file = readName(f);
        }
    }
    if (category == nullptr) {
        throw Error();
    }
    if (m_doc.merge().replaying) {
        m_doc.undoStates().cats.push_back({category, category->name(), category->relatedFile()});
    }
    category->setRelatedFileRaw(file);
}

void DatabaseReader::readMove(ZolMemWalker& w) {
    Category* category = nullptr;
    Category* newParent = nullptr;
    for (auto f = w.enter(); f.valid(); f.next()) {
        if (f.tag() == tags::kMainRef) {
            category = as<Category>(m_doc, f.readRef());
        } else if (f.tag() == tags::kNewParent) {
            newParent = as<Category>(m_doc, f.readRef());
        }
    }
    if (category == nullptr || newParent == nullptr) {
        throw Error();
    }
    if (AdvTimerFile::canMove(category, newParent) == 0) {
        m_doc.moveRaw(category, newParent);
    } else {
        m_moveRefused = true;
    }
}

void DatabaseReader::readDelete(ZolMemWalker& w) {
    m_doc.abandonLoadTotals();
    GidObj* object = nullptr;
    for (auto f = w.enter(); f.valid(); f.next()) {
        if (f.tag() == tags::kMainRef) {
            object = m_doc.findObject(f.readRef());
            if (object == nullptr) {
                throw Error();
            }
            break;
        }
    }
    if (object == nullptr) {
        throw Error();
    }
    if (object->kind() == GidObj::Kind::Category && static_cast<Category*>(object)->isRoot()) {
        throw Error();
    }
    if (object->kind() == GidObj::Kind::CatSys) {
        throw Error(); // systems are never deleted by a record
    }
    if (object->kind() == GidObj::Kind::Category) {
        forgetCachedCategories(); // the category and its subtree are freed
    }
    const std::int32_t gid = object->gid();
    if (m_doc.merge().replaying) {
        object->markDeleted();
        m_doc.keepDeleted(object);
        if (!object->redirectOnMerge()) {
            m_doc.merge().redirect[gid] = -1;
        }
        object->retireGid();
        return;
    }
    if (!object->redirectOnMerge()) {
        m_doc.merge().redirect[gid] = -1;
    }
    object->retireGid();
    m_doc.destroy(object);
}

void DatabaseReader::readChangeSession(ZolMemWalker& w) {
    m_doc.abandonLoadTotals();
    auto f = w.enter();
    while (f.valid() && f.tag() != tags::kMainRef) {
        f.next();
    }
    if (!f.valid()) {
        throw Error();
    }
    auto* session = as<Period>(m_doc, f.readRef());
    if (session == nullptr) {
        throw Error();
    }
    m_doc.sessionChanging(session);
    if (m_doc.merge().replaying) {
        m_doc.undoStates().periods.push_back(
            {session, session->categories(), session->start(), session->stop(), session->stopped()});
    }
    CatSys* system = nullptr;
    Category* category = nullptr;
    for (f.next(); f.valid(); f.next()) {
        switch (f.tag()) {
        case tags::kStart:
            session->setStartRaw(f.readDouble());
            break;
        case tags::kStop: {
            const bool wasRunning = !session->stopped();
            session->setStopRaw(f.readDouble());
            if (wasRunning && !session->deleted()) {
                m_doc.setRunning(session, false);
                if (m_doc.currentSession() == session) {
                    m_doc.setCurrentSession(nullptr);
                }
            }
            break;
        }
        case tags::kOldParent:
            system = systemRef(m_doc, f);
            break;
        case tags::kNewParent:
            category = categoryRef(m_doc, f);
            break;
        default:
            break;
        }
    }
    rebook(m_doc, session, system, category);
}

} // namespace horvik::core
