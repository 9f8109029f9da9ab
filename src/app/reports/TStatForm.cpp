/*
 * Shows a statistics dialog that graphs recorded time per hour of day, day, week or month. Each
 * bar can be split into layers by one category system. computeLayers builds m_result and the axis
 * scale. paintGraph draws them on a ScrollPainter whose virtual width grows with the bin count.
 * paintLegend, called from eventFilter, draws the axis numbers and layer legend in PaintBox2.
 * Changing the unit or stacking recomputes the layers, while switching between bars and lines only
 * rescales. paintGraph sets m_pixelsPerDay, and heightOf uses it, so mouse hit-testing uses the
 * scale of the last paint.
 */
#include "app/reports/TStatForm.h"

#include "app/lists/AppTexts.h"
#include "app/reports/ScrollPainter.h"
#include "core/lang/InSentence.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"
#include "core/util/PfTimer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace horvik::app {

namespace {

constexpr int kBinWidth = 20;
constexpr int kLeftMargin = 40; // room before the first bin

QColor colourOf(const core::SeriesStyle& style) {
    return QColor(style.red, style.green, style.blue);
}

Qt::PenStyle penOf(const core::SeriesStyle& style) {
    static constexpr Qt::PenStyle kPens[] = {Qt::SolidLine, Qt::DotLine, Qt::DashLine};
    // The pattern picks one of three pen styles, so pattern 4 gives DotLine.
    return kPens[style.pattern % 3];
}

Qt::BrushStyle brushOf(const core::SeriesStyle& style) {
    static constexpr Qt::BrushStyle kBrushes[] = {Qt::SolidPattern, Qt::DiagCrossPattern, Qt::CrossPattern};
    return kBrushes[style.pattern % 3];
}

QPen seriesPen(const core::SeriesStyle& style) {
    // Pattern 0 draws 2 pixels wide so the solid series stands out from the dotted and dashed
    // ones.
    return QPen(colourOf(style), style.pattern == 0 ? 2 : 1, penOf(style));
}

QRadioButton* radio(QGroupBox* box, QButtonGroup* group, int id, const char* name) {
    auto* button = new QRadioButton(box);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, id);
    return button;
}

} // namespace

TStatForm::TStatForm(core::AdvTimerFile& document, const core::DateTimeFormatter& dates, const AppTexts& texts,
                     const ExportServices& services, QWidget* parent)
    : QDialog(parent), m_doc(document), m_dates(dates), m_texts(texts), m_services(services),
      m_today(core::dayNumber(document.now())) {
    setObjectName(QStringLiteral("TStatForm"));
    resize(640, 488);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    m_graph = new ScrollPainter(this);
    m_graph->setObjectName(QStringLiteral("graph"));
    m_graph->onPaint = [this](QPainter& painter, QSize size) { paintGraph(painter, size); };
    // Canvas paints and mouse moves are routed into this form, so the graph and read-out use its
    // state.
    m_graph->onMouseMove = [this](QPoint at) { PaintBox1MouseMove(at); };
    PaintBox2 = new QWidget(this);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setFixedWidth(50);
    // PaintBox2 is a plain QWidget, so its painting is done in eventFilter through paintLegend.
    PaintBox2->installEventFilter(this);
    top->addWidget(m_graph, 1);
    top->addWidget(PaintBox2);
    layout->addLayout(top, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QHBoxLayout(panel);
    TimeChoice = new QGroupBox(panel);
    TimeChoice->setObjectName(QStringLiteral("TimeChoice"));
    m_units = new QButtonGroup(this);
    auto* units = new QGridLayout(TimeChoice);
    // unit() casts these ids straight to core::StatUnit, so they must follow that enum's order.
    units->addWidget(radio(TimeChoice, m_units, 0, "HoursOfDay"), 0, 0);
    units->addWidget(radio(TimeChoice, m_units, 1, "Days"), 1, 0);
    units->addWidget(radio(TimeChoice, m_units, 2, "Weeks"), 0, 1);
    units->addWidget(radio(TimeChoice, m_units, 3, "Months"), 1, 1);
    m_units->button(1)->setChecked(true);
    TypeChoice = new QGroupBox(panel);
    TypeChoice->setObjectName(QStringLiteral("TypeChoice"));
    m_types = new QButtonGroup(this);
    auto* types = new QVBoxLayout(TypeChoice);
    types->addWidget(radio(TypeChoice, m_types, 0, "Bars"));
    types->addWidget(radio(TypeChoice, m_types, 1, "Lines"));
    // bars() is true for any id but 1, so Bars is also what an unchecked group means.
    m_types->button(0)->setChecked(true);

    auto* stack = new QVBoxLayout;
    StackL = new QLabel(panel);
    StackL->setObjectName(QStringLiteral("StackL"));
    StackCB = new QComboBox(panel);
    StackCB->setObjectName(QStringLiteral("StackCB"));
    // The filter lets the arrow and page keys scroll the graph even while the combo box has focus.
    StackCB->installEventFilter(this);
    SaveB = new QPushButton(panel);
    SaveB->setObjectName(QStringLiteral("SaveB"));
    SaveB->setAutoDefault(false);
    stack->addWidget(StackL);
    stack->addWidget(StackCB);
    stack->addStretch(1);
    stack->addWidget(SaveB, 0, Qt::AlignLeft);

    auto* readOut = new QGridLayout;
    OnMouseL = new QLabel(panel);
    OnMouseL->setObjectName(QStringLiteral("OnMouseL"));
    ObjL = new QLabel(panel);
    ObjL->setObjectName(QStringLiteral("ObjL"));
    DateCL = new QLabel(panel);
    DateCL->setObjectName(QStringLiteral("DateCL"));
    DateL = new QLabel(panel);
    DateL->setObjectName(QStringLiteral("DateL"));
    ValueCL = new QLabel(panel);
    ValueCL->setObjectName(QStringLiteral("ValueCL"));
    ValueL = new QLabel(panel);
    ValueL->setObjectName(QStringLiteral("ValueL"));
    readOut->addWidget(OnMouseL, 0, 0, 1, 2);
    readOut->addWidget(ObjL, 1, 0, 1, 2);
    readOut->addWidget(DateCL, 2, 0);
    readOut->addWidget(DateL, 2, 1);
    readOut->addWidget(ValueCL, 3, 0);
    readOut->addWidget(ValueL, 3, 1);
    readOut->setColumnStretch(1, 1);

    bottom->addWidget(TimeChoice);
    bottom->addWidget(TypeChoice);
    bottom->addLayout(stack);
    bottom->addLayout(readOut, 1);
    layout->addWidget(panel);

    // Texts.
    QString caption = m_texts.keyText("stats.caption");
    const std::string filter = m_doc.filterText();
    // A non-empty document filter is named in the caption, so the window says which sessions the
    // graph covers.
    if (!filter.empty()) {
        caption += QStringLiteral(" (") + m_texts.keyText("filter.Filter") + QStringLiteral(": ") + toQt(filter) +
                   QStringLiteral(")");
    }
    setWindowTitle(caption);
    OnMouseL->setText(m_texts.keyTextColon("stats.AtMouse"));
    ValueCL->setText(m_texts.keyTextColon("session.Length"));
    DateCL->setText(m_texts.keyTextColon("Date"));
    StackL->setText(m_texts.keyText("stats.DoStacked"));
    TimeChoice->setTitle(m_texts.keyText("stats.CalcStats"));
    m_units->button(0)->setText(m_texts.keyText("HoursOfDay"));
    m_units->button(1)->setText(m_texts.keyText("Days"));
    m_units->button(2)->setText(m_texts.keyText("Weeks"));
    m_units->button(3)->setText(m_texts.keyText("Months"));
    TypeChoice->setTitle(m_texts.keyText("stats.GraphType"));
    m_types->button(0)->setText(m_texts.keyText("stats.Bars"));
    m_types->button(1)->setText(m_texts.keyText("stats.Lines"));
    SaveB->setText(m_texts.keyText("file.Export"));
    StackCB->addItem(m_texts.keyText("stats.DontStack"));
    // Entry 0 means no stacking and entry i stands for system i-1; StackCBChange relies on this
    // order. Each system is shown by its filter category if it has one, else by its root.
    for (const core::CatSys* system : m_doc.systems()) {
        const core::Category* c = system->filterCategory() != nullptr ? system->filterCategory() : system->root();
        StackCB->addItem(toQt(c->name()));
    }
    StackCB->setCurrentIndex(0);

    connect(m_units, &QButtonGroup::idClicked, this, [this] { TimeChoiceClick(); });
    connect(m_types, &QButtonGroup::idClicked, this, [this] { TypeChoiceClick(); });
    connect(StackCB, &QComboBox::currentIndexChanged, this, [this] { StackCBChange(); });
    connect(SaveB, &QPushButton::clicked, this, [this] { SaveBClick(); });

    // The layers must exist before scrolling, because scrollToEnd is clamped by the virtual width
    // they set.
    computeLayers();
    // The latest bins first.
    m_graph->scrollToEnd();
}

TStatForm::~TStatForm() = default;

std::string TStatForm::translate(const std::string& key) const {
    return m_texts.translate(key);
}

core::StatUnit TStatForm::unit() const {
    // checkedId is -1 when no button is checked, so the lowest unit is used then.
    return static_cast<core::StatUnit>(std::max(0, m_units->checkedId()));
}

bool TStatForm::bars() const {
    return m_types->checkedId() != 1;
}

void TStatForm::computeLayers() {
    const core::Lifetime timing("statistics - new style", &m_doc.logger());
    // A null m_stackTree gives one layer with no split by category.
    m_result = core::computeStatistics(m_doc, unit(), m_stackTree, m_doc.now(),
                                       [this](const std::string& key) { return translate(key); });
    m_scale = core::axisScale(m_result, bars());
    // For example, 30 bins give a virtual width of 30 × 20 + 80 = 680 pixels.
    m_graph->setVirtualWidth(std::max(0, m_result.binCount()) * kBinWidth + 80);
    // The read-out named a bin of the old layers.
    ObjL->clear();
    DateL->clear();
    ValueL->clear();
}

void TStatForm::TimeChoiceClick() {
    // Hour-of-day bins are clock times, not dates, so the caption changes with the unit.
    DateCL->setText(m_texts.keyTextColon(unit() == core::StatUnit::HoursOfDay ? "Time" : "Date"));
    computeLayers();
    resizeLegend();
    m_graph->canvas()->update();
    PaintBox2->update();
}

void TStatForm::TypeChoiceClick() {
    // The layers stay the same; only the axis scale is taken again for the new graph type.
    m_scale = core::axisScale(m_result, bars());
    m_graph->canvas()->update();
    PaintBox2->update();
}

void TStatForm::StackCBChange() {
    const int index = StackCB->currentIndex();
    if (index <= 0 || static_cast<std::size_t>(index) > m_doc.systemCount()) {
        m_stackTree = nullptr;
        // resizeLegend returns early without a stack tree, so the legend's width is reset here to
        // the axis column alone.
        PaintBox2->setFixedWidth(50);
    } else {
        // The index is reduced by 1 because entry 0 is "no stacking".
        m_stackTree = m_doc.systems()[static_cast<std::size_t>(index - 1)];
    }
    computeLayers();
    resizeLegend();
    m_graph->canvas()->update();
    PaintBox2->update();
}

void TStatForm::SaveBClick() {
    std::string caption = translate("file.Export");
    // Trailing dots are removed, so "Export..." becomes "Export".
    while (!caption.empty() && caption.back() == '.') {
        caption.pop_back();
    }
    exportCsv(m_services, caption, translate("file.csv") + " (*.csv)|*.csv|", {},
              core::statisticsCsv(m_result, m_dates, [this](const std::string& key) { return translate(key); }));
}

int TStatForm::heightOf(double amount) const {
    // This uses the pixels per day set by the last paintGraph and truncates toward zero.
    return static_cast<int>(std::trunc(amount * m_pixelsPerDay));
}

void TStatForm::resizeLegend() {
    if (m_stackTree == nullptr) {
        return;
    }
    const QFontMetrics metrics(PaintBox2->font());
    int w = 0;
    // The widest axis number from 0 to 5 steps is found here, matching paintLegend's numbers.
    for (int i = 0; i <= 5; ++i) {
        w = std::max(w, metrics.horizontalAdvance(QString::number(i * m_scale.step)));
    }
    const int height = PaintBox2->height();
    int x = 20;
    int y = 30;
    int column = 0;
    // This wraps entries 20 pixels apart into a new column when the next would pass the bottom.
    // The last layer is measured below by the "session.Unfiled" text rather than by its name.
    for (std::size_t i = 0; i + 1 < m_result.layers.size(); ++i) {
        if (height < y + 20) {
            x += column;
            column = 0;
            y = 30;
        }
        column = std::max(column, metrics.horizontalAdvance(toQt(m_result.layers[i].name)) + w + 20);
        y += 20;
    }
    if (height < y + 20) {
        x += column;
        column = 0;
    }
    column = std::max(column, metrics.horizontalAdvance(m_texts.keyText("session.Unfiled")) + 30);
    // The legend never takes more than half the dialog's width.
    PaintBox2->setFixedWidth(std::min(width() / 2, x + column));
}

void TStatForm::paintGraph(QPainter& screen, QSize size) {
    // The off-screen image is kept between paints and reallocated only when the canvas size
    // changes. It is filled completely because the canvas does not clear itself.
    if (m_buffer.size() != size) {
        m_buffer = QImage(size, QImage::Format_RGB32);
    }
    const QPalette& pal = palette();
    const QColor text = pal.color(QPalette::WindowText);
    QPainter painter(&m_buffer);
    painter.fillRect(QRect(QPoint(0, 0), size), pal.color(QPalette::Window));
    painter.setPen(text);
    const int width = size.width();
    const int baseline = size.height() - 30;
    const int labelRow = size.height() - 25;
    const int h = size.height() - 50;
    // Five axis steps fill h pixels. For example, h = 250, step 2 and unitsPerDay 24 give 250 × 24
    // / 10 = 600 pixels per day.
    m_pixelsPerDay = h * m_scale.unitsPerDay() / (5.0 * m_scale.step);

    for (int i = 1; i <= 5; ++i) {
        const int y = baseline - i * h / 5;
        painter.drawLine(0, y, width, y);
    }
    const std::size_t layerCount = m_result.layers.size();
    // Each layer's line starts at the baseline, and this holds the y of its last point.
    std::vector<int> previous(layerCount, baseline);
    const QFontMetrics metrics(painter.font());
    const auto label = [&](int x, int y, const QString& s) {
        const int w = metrics.horizontalAdvance(s);
        painter.drawText(QRect(x - w / 2 - 1, y, w + 2, metrics.height()), Qt::AlignCenter, s);
    };
    const int offset = m_graph->offset();
    // The loop runs to last+1 so a line still above the baseline at the last bin is drawn back
    // down to it. An empty result draws no bins.
    for (int b = m_result.first; b <= m_result.last + 1 && !m_result.empty(); ++b) {
        // x is the bin's centre, and the bin spans x-10 to x+10. The first bin at offset 0 has x =
        // 50 and spans 40 to 60.
        const int x = (b - m_result.first) * kBinWidth + 10 - offset + kLeftMargin;
        // Bins up to 50 pixels outside the canvas are still drawn, because their labels and line
        // segments reach into view.
        if (x < -50 || x > width + 50) {
            continue;
        }
        if (!bars()) {
            for (std::size_t j = 0; j < layerCount; ++j) {
                const auto& bins = m_result.layers[j].bins;
                const auto it = bins.find(b);
                const int y = it == bins.end() ? baseline : baseline - heightOf(it->second);
                // A missing bin after another missing bin draws nothing. A missing bin after a
                // value drops the line to the baseline.
                if (it == bins.end() && previous[j] == baseline) {
                    continue;
                }
                painter.setPen(seriesPen(core::seriesStyle(j, layerCount)));
                // Each segment runs from the previous bin's centre, 20 pixels to the left.
                painter.drawLine(x - kBinWidth, previous[j], x, y);
                previous[j] = y;
            }
            painter.setPen(text);
        }
        // Edge ticks are drawn only for real bins, not for the extra bin after the last.
        if (b <= m_result.last) {
            painter.drawLine(x - 10, baseline, x - 10, baseline - 3);
            painter.drawLine(x + 10, baseline, x + 10, baseline - 3);
        }
        if (bars()) {
            double cumulative = 0;
            int previousTop = 0;
            for (std::size_t j = 0; j < layerCount; ++j) {
                const auto& bins = m_result.layers[j].bins;
                const auto it = bins.find(b);
                if (it == bins.end()) {
                    continue;
                }
                cumulative += it->second;
                // Tops come from the running sum, so rounding does not add up. At 100 pixels per
                // day, layers of 1.0 and 0.5 give boxes from 0 to 100 and from 100 to 150.
                const int top = heightOf(cumulative);
                const core::SeriesStyle style = core::seriesStyle(j, layerCount);
                painter.setPen(text);
                painter.setBrush(QBrush(colourOf(style), brushOf(style)));
                painter.drawRect(QRect(QPoint(x - 10, baseline - top), QPoint(x + 10, baseline - previousTop)));
                previousTop = top;
            }
            painter.setBrush(Qt::NoBrush);
        }
        if (m_result.unit == core::StatUnit::HoursOfDay) {
            // Hour bins label both edges, so bin 9 shows 9 and 10.
            label(x - 10, labelRow, QString::number(b));
            label(x + 10, labelRow, QString::number(b + 1));
        } else if ((b - m_result.first) % 5 == 0 && b <= m_result.last) {
            QString binText;
            switch (m_result.unit) {
            case core::StatUnit::Days:
                binText = toQt(m_dates.shortDate(b));
                break;
            case core::StatUnit::Weeks:
                // The label is the date of day number 7b + 1, so week 100 is labelled with day
                // 701.
                binText = toQt(m_dates.shortDate(7.0 * b + 1));
                break;
            default:
                binText = toQt(core::statBinLabel(m_result.unit, b, m_dates, {}));
                break;
            }
            label(x, labelRow, binText);
            painter.drawLine(x, labelRow - 2, x, labelRow - 5);
        }
        if (m_result.unit == core::StatUnit::Days) {
            if (b == m_today) {
                // "today" sits 10 pixels below the bin labels but is kept inside the canvas.
                label(x, std::min(labelRow + 10, size.height() - metrics.height()), m_texts.keyText("today"));
            }
            // A full-height line marks the left edge of each bin whose weekday value is 1.
            if (core::weekday(b) == 1) {
                painter.drawLine(x - 10, 0, x - 10, baseline);
            }
        }
    }
    painter.setPen(text);
    painter.drawLine(0, baseline, width, baseline);
    painter.end();
    // The finished image is drawn onto the canvas in a single step.
    screen.drawImage(0, 0, m_buffer);
}

void TStatForm::paintLegend(QPainter& painter) {
    const QPalette& pal = palette();
    const QColor window = pal.color(QPalette::Window);
    const QColor text = pal.color(QPalette::WindowText);
    painter.fillRect(PaintBox2->rect(), window);
    painter.setPen(text);
    painter.drawLine(0, 0, 0, PaintBox2->height());
    const QFontMetrics metrics(painter.font());
    // The unit name at the top tells what the axis numbers count.
    painter.drawText(
        QPoint(5, metrics.ascent()),
        toQt(core::inSentence([this](const std::string& key) { return translate(key); }, m_scale.unitKey())));
    // These layout numbers match paintGraph, so each axis number lines up with its gridline.
    const int canvasHeight = m_graph->canvasSize().height();
    const int baseline = canvasHeight - 30;
    const int h = canvasHeight - 50;
    int widest = 0;
    for (int i = 0; i <= 5; ++i) {
        const QString number = QString::number(i * m_scale.step);
        widest = std::max(widest, metrics.horizontalAdvance(number));
        // The number's baseline is placed 8 pixels above the gridline plus the ascent.
        painter.drawText(QPoint(5, baseline - i * h / 5 - 8 + metrics.ascent()), number);
    }
    if (m_stackTree == nullptr) {
        return;
    }
    // Legend entries start to the right of the widest axis number.
    int x = widest + 10;
    int y = 30;
    int column = 0;
    const std::size_t count = m_result.layers.size();
    for (std::size_t j = 0; j < count; ++j) {
        if (y + 20 > PaintBox2->height()) {
            x += column;
            column = 0;
            y = 30;
        }
        const core::SeriesStyle style = core::seriesStyle(j, count);
        if (bars()) {
            painter.setPen(text);
            painter.setBrush(QBrush(colourOf(style), brushOf(style)));
            painter.drawRect(QRect(QPoint(x, y), QPoint(x + 20, y + 20)));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(seriesPen(style));
            // The line is drawn 30 pixels long and its last 10 are painted over, leaving a
            // 20-pixel sample with a gap before the name at x+25.
            painter.drawLine(x + 30, y + 10, x, y + 10);
            painter.fillRect(QRect(QPoint(x + 20, y + 8), QPoint(x + 30, y + 12)), window);
        }
        painter.setPen(text);
        const QString name = toQt(m_result.layers[j].name);
        painter.drawText(QPoint(x + 25, y + 4 + metrics.ascent()), name);
        column = std::max(column, metrics.horizontalAdvance(name) + 30);
        y += 20;
    }
}

void TStatForm::PaintBox1MouseMove(QPoint at) {
    // This inverts the bin x mapping, so x + offset = 95 gives (95 - 40) / 20 = bin first+2. The
    // margin check is needed because integer division turns -10 / 20 into 0, which would wrongly
    // land on the first bin.
    const int bin = (at.x() + m_graph->offset() - kLeftMargin) / kBinWidth + m_result.first;
    if (m_result.empty() || at.x() + m_graph->offset() < kLeftMargin || bin < m_result.first || bin > m_result.last) {
        ObjL->clear();
        DateL->clear();
        ValueL->clear();
        return;
    }
    DateL->setText(toQt(
        core::statBinLabel(m_result.unit, bin, m_dates, [this](const std::string& key) { return translate(key); })));
    const int baseline = m_graph->canvasSize().height() - 30;
    const auto height = [this](double v) { return heightOf(v); };
    std::optional<std::size_t> layer;
    if (bars()) {
        layer = core::barLayerAt(m_result, bin, at.y(), baseline, height);
        // If no layer is under the mouse in bar mode, the bin's total is shown instead.
        ValueL->setText(toQt(core::lengthText(layer ? m_result.layers[*layer].at(bin) : m_result.total(bin))));
    } else {
        layer = core::lineLayerAt(m_result, bin, at.y(), baseline, height);
        // In line mode, a point on no line shows no value.
        ValueL->setText(layer ? toQt(core::lengthText(m_result.layers[*layer].at(bin))) : QString());
    }
    // Layer names only mean something when the graph is stacked.
    ObjL->setText(layer && m_result.stacked ? toQt(m_result.layers[*layer].name) : QString());
}

void TStatForm::keyPressEvent(QKeyEvent* event) {
    // Page Up and Page Down scroll by one canvas width.
    const int page = m_graph->canvasSize().width();
    switch (event->key()) {
    case Qt::Key_Left:
        m_graph->scrollBy(-30);
        return;
    case Qt::Key_Right:
        m_graph->scrollBy(30);
        return;
    case Qt::Key_PageUp:
        m_graph->scrollBy(-page);
        return;
    case Qt::Key_PageDown:
        m_graph->scrollBy(page);
        return;
    case Qt::Key_Y:
        if (event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
            // Ctrl+Alt+Y sets the dialog to 640×480.
            resize(640, 480);
            return;
        }
        break;
    default:
        break;
    }
    // Any key not used here goes to QDialog, so Escape still closes the dialog.
    QDialog::keyPressEvent(event);
}

bool TStatForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintBox2 && event->type() == QEvent::Paint) {
        QPainter painter(PaintBox2);
        paintLegend(painter);
        // Returning true stops the widget's own paint event from running after the legend is
        // drawn.
        return true;
    }
    // The stacking list's arrow keys scroll the graph, as everywhere else in the window.
    if (watched == StackCB && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_PageUp ||
            key->key() == Qt::Key_PageDown) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TStatForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The legend's column wrapping depends on PaintBox2's height, so it is measured again after
    // each resize.
    resizeLegend();
}

} // namespace horvik::app
