/*
 * Shared fixture for the list tests. TreeWorld builds a document on a fixed clock with two
 * category trees, a scripted prompter and a CatTreeContext that ties them together. TreeHost puts
 * a TCatTree for one of those trees into a shown ListPanel. The mouse and drag helpers send
 * synthetic events to a widget synchronously. Build a TreeWorld first and any TreeHost on its
 * context afterwards, because the context and the trees refer to the world's document, expanded
 * set and prompter.
 */
#pragma once

#include "ListsTestMain.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "app/lists/TCatTree.h"
#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"
#include "core/time/Clock.h"
#include "core/util/Prompter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <memory>

namespace horvik::test {

/// A document with two trees, its shared expanded set, scripted prompts and a record of opened files:
///   Projects: Work (Project A (Design), Project B), beta, Alpha, gamma
///   Calls:    Call (Customer X)
struct TreeWorld {
    // Declaration order is initialisation order: the clock before the document, and the document,
    // expanded set and prompter before the context that refers to them.
    core::FixedClock clock{45000.5};
    core::AdvTimerFile doc{clock};
    core::ExpandedSet expanded;
    core::ScriptedPrompter prompter;
    app::CatTreeContext context{doc, expanded, &prompter};
    std::vector<std::string> opened;
    bool openSucceeds = true;
    core::CatSys* projects;
    core::CatSys* calls;
    core::Category* work;
    core::Category* projectA;
    core::Category* design;
    core::Category* projectB;
    core::Category* beta;
    core::Category* alpha;
    core::Category* gamma;
    core::Category* call;
    core::Category* customerX;

    TreeWorld() {
        // Seeds the gids before the first category is created.
        doc.seedGids(11);
        doc.setTranslator(&englishText);
        projects = doc.addCategorySystem("Projects", false);
        calls = doc.addCategorySystem("Calls", false);
        work = doc.addChild(projects->root(), "Work");
        projectA = doc.addChild(work, "Project A");
        design = doc.addChild(projectA, "Design");
        projectB = doc.addChild(work, "Project B");
        beta = doc.addChild(projects->root(), "beta");
        alpha = doc.addChild(projects->root(), "Alpha");
        gamma = doc.addChild(projects->root(), "gamma");
        call = doc.addChild(calls->root(), "Call");
        customerX = doc.addChild(call, "Customer X");
        // Marks the freshly built trees as the saved state, so each test starts from there.
        doc.treatAsSaved();
        // Records each file the code tries to open and reports openSucceeds, so a test can make
        // opening fail.
        context.openExternally = [this](const std::string& file) {
            opened.push_back(file);
            return openSucceeds;
        };
    }

    // Walks the document's journal and counts the records tagged as moves.
    int moveRecords() {
        int n = 0;
        for (auto w = core::ZolMemWalker::over(doc.journal()).enter(); w.valid(); w.next()) {
            n += w.tag() == core::tags::kMoveRecord ? 1 : 0;
        }
        return n;
    }
};

/// A tree in a panel with a header and a title label.
struct TreeHost {
    app::TCatTree* tree;
    app::ListPanel panel;
    // The tree is created first and handed to the panel, which is constructed after it because it
    // is declared later.
    TreeHost(TreeWorld& world, core::TreeMode mode, core::CatSys* system, QSize size = QSize(260, 300))
        : tree(new app::TCatTree(mode, world.context, system)), panel(tree, true, new QLabel(QStringLiteral("title"))) {
        panel.resize(size);
        panel.show();
        QCoreApplication::processEvents();
    }
    /// The middle of a row, at x.
    QPoint at(int row, int x = 100) const { return {x, tree->rowTop(row) + tree->rowHeight() / 2}; }
    QStringList names() const {
        QStringList out;
        for (int r = 0; r < tree->count(); ++r) {
            const core::Category* c = tree->rows().category(r);
            // A row without a category is shown as "?".
            out << (c != nullptr ? QString::fromStdString(c->name()) : QStringLiteral("?"));
        }
        return out;
    }
};

inline void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

/// Presses the left button at `from`, moves through `to` in a few steps and releases there.
inline void drag(QWidget* target, QPoint from, QPoint to) {
    mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = from + (to - from) * step / 4;
        mouse(target, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    }
    mouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace horvik::test
