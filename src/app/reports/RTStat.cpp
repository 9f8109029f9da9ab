/*
 * Shows live statistics of the document as a centred block of label and value lines. RTStatView
 * registers with the document's notifier and forwards each change to RTStat::collect() and the
 * document's going away to documentGone(). collect() gathers afresh, then recompute() asks m_stat
 * for the totals at the document's now and turns them, through AppTexts, into m_lines, which
 * paintEvent() draws. Both return at once once m_document is null.
 */
#include "app/reports/RTStat.h"

#include "app/lists/AppTexts.h"
#include "core/model/AdvTimerFile.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace horvik::app {

RTStatView::RTStatView(core::AdvTimerFile& document, RTStat& panel) : m_document(&document), m_panel(&panel) {
    m_document->notifier().registerView(this);
}

// Unregisters only while the document still exists; subjectGoingAway has already set the pointer
// to null.
RTStatView::~RTStatView() {
    if (m_document != nullptr) {
        m_document->notifier().unregisterView(this);
    }
}

void RTStatView::subjectChanged(core::doc*) {
    m_panel->collect();
}

void RTStatView::subjectGoingAway(core::doc*) {
    m_document = nullptr;
    m_panel->documentGone();
}

RTStat::RTStat(core::AdvTimerFile& document, const AppTexts& texts, const core::DateTimeFormatter& dates,
               QWidget* parent)
    : QWidget(parent), m_document(&document), m_texts(texts), m_dates(dates) {
    setObjectName(QStringLiteral("RTStat"));
    // paintEvent fills the whole rectangle, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(60);
    // The view is made only after the members it calls into are set. The first collect() then
    // fills the lines before anything is painted.
    m_view = std::make_unique<RTStatView>(document, *this);
    collect();
}

RTStat::~RTStat() = default;

void RTStat::collect() {
    if (m_document == nullptr) {
        return;
    }
    m_stat.collect(*m_document, m_document->now());
    recompute();
}

// Refreshes from the statistics already collected, so it can run without a new collect().
void RTStat::recompute() {
    if (m_document == nullptr) {
        return;
    }
    const double now = m_document->now();
    const core::RealTimeTotals totals = m_stat.refresh(*m_document, now);
    m_lines = core::realTimeLines(totals, now, m_dates,
                                  [this](const std::string& key) { return m_texts.translate(key); });
    update();
}

void RTStat::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics(font);
    // Each line takes 1.2 font heights.
    const int lineHeight = static_cast<int>(1.2 * metrics.height());
    int labelWidth = 0;
    int valueWidth = 0;
    for (const auto& [label, value] : m_lines) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(toQt(label)));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(toQt(value)));
    }
    // A 10-pixel gap separates the columns. Labels go left in the label column and values are
    // aligned right to the block's edge. With labels 120 and values 80, the block is 210 wide, and
    // in a 400-pixel widget it starts at 200 - 105 = 95.
    const int blockWidth = labelWidth + valueWidth + 10;
    const int blockHeight = static_cast<int>(m_lines.size()) * lineHeight;
    // A block larger than the widget starts at its left or top edge instead of a negative
    // position.
    const int left = std::max(0, width() / 2 - blockWidth / 2);
    const int top = std::max(0, height() / 2 - blockHeight / 2);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const int y = top + static_cast<int>(i) * lineHeight;
        painter.drawText(QRect(left, y, labelWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         toQt(m_lines[i].first));
        painter.drawText(QRect(left, y, blockWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         toQt(m_lines[i].second));
    }
}

} // namespace horvik::app
