#include "app/shell/CatTreeArea.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "app/lists/QXSplitter.h"
#include "app/lists/TCatTree.h"
#include "app/shell/ZolListPanel.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace horvik::app {

namespace {
// The tree that fills the rest of the row keeps at least this much: a narrow tree showing its selection.
constexpr int kLeastLastWidth = 20;
} // namespace

CatTreeArea::CatTreeArea(core::TreeMode mode, CatTreeContext& context, int displayMode, int width, QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)) {
    setObjectName(QStringLiteral("CatTreeArea"));
    // The trees' widths must never hold the window wide: squeezed, the last tree gives way first, down to a
    // narrow strip; below that the trees scroll sideways instead of leaving the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("TreeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto* trees = new QWidget(m_scroll);
    trees->setObjectName(QStringLiteral("TreeRow"));
    auto* row = new QHBoxLayout(trees);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    core::AdvTimerFile& doc = context.document();
    const std::size_t k = doc.systemCount();
    // A new tree selects its root at once; what the document had selected is put back afterwards.
    std::vector<std::int32_t> selected;
    for (std::size_t i = 0; i < k; ++i) {
        const core::Category* c = core::selectedCategory(doc, i);
        selected.push_back(c != nullptr ? c->gid() : -1);
    }
    const int share = k > 0 ? std::max(width, 0) / static_cast<int>(k) : 0;
    for (std::size_t i = 0; i < k; ++i) {
        if (i > 0) {
            auto* splitter = new QXSplitter(trees);
            row->addWidget(splitter);
            auto listener = std::make_unique<DocListener>([this] { Q_EMIT layoutChanged(); });
            listener->attach(splitter->notifier());
            m_listeners.push_back(std::move(listener));
        }
        auto* tree = new TCatTree(mode, context, doc.systems()[i]);
        tree->setObjectName(QStringLiteral("TCatTree%1").arg(i));
        auto* title = new QLabel();
        title->setObjectName(QStringLiteral("TreeTitle"));
        title->setContentsMargins(3, 1, 3, 1);
        auto* panel = new ListPanel(tree, true, title, trees);
        panel->setObjectName(QStringLiteral("TreePanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        tree->setDisplayMode(displayMode);
        const bool last = i + 1 == k;
        row->addWidget(panel, last ? 1 : 0);
        if (last) {
            panel->setMinimumWidth(kLeastLastWidth);
        }
        auto zol = std::make_unique<ZolListPanel>(static_cast<int>(i), panel, share, last);
        zol->setRestoresSelection(selected[i] < 0);
        zol->setSize(share);
        m_panels.push_back(std::move(zol));
        m_trees.push_back(tree);
    }
    m_scroll->setWidget(trees);
    for (std::size_t i = 0; i < k; ++i) {
        if (selected[i] >= 0) {
            m_trees[i]->reveal(m_trees[i]->rows().findCategory(selected[i]));
        }
        auto listener = std::make_unique<DocListener>([this] { Q_EMIT selectionChanged(); });
        listener->attach(m_trees[i]->selectionNotifier());
        m_listeners.push_back(std::move(listener));
    }
}

CatTreeArea::~CatTreeArea() {
    // The listeners leave the trees' and splitters' notifiers before those go with the child widgets.
    m_listeners.clear();
}

std::vector<ZolPanel*> CatTreeArea::panels() const {
    std::vector<ZolPanel*> out;
    for (const auto& p : m_panels) {
        out.push_back(p.get());
    }
    return out;
}

void CatTreeArea::focusTree(std::size_t index) {
    if (index < m_trees.size()) {
        m_scroll->ensureWidgetVisible(m_trees[index], 0, 0);
        m_trees[index]->setFocus(Qt::OtherFocusReason);
    }
}

void CatTreeArea::setDisplayMode(int mode) {
    for (TCatTree* tree : m_trees) {
        tree->setDisplayMode(mode);
    }
}

} // namespace horvik::app
