/*
 * Edits the document's time-span filter in a dialog that keeps its choices in members until Ok.
 * The constructor copies the document's span kind and range into m_kind, m_first and m_last. It
 * then builds ten kind entries plus six date fields and wires them. Picking a kind goes through
 * chooseKind, and typing a date goes through datesEdited, which keeps the range only while
 * core::checkCustomRange accepts it. Each change ends in showFilterText, which asks
 * core::editedFilterText for the resulting filter. Ok calls apply, which rechecks a visible custom
 * range, reports its first problem and only then hands the choices to core::applyFilterEdit.
 */
#include "app/lists/TEditFilter.h"

#include "core/lists/FilterEditing.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/TimeSpan.h"
#include "core/util/Prompter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {

// The entries in the order of the time-span kinds they stand for.
constexpr std::array<const char*, 10> kKindKeys = {"filter.none", "filter.custom", "today",      "yesterday",
                                                   "this_week",   "last_week",     "this_month", "last_month",
                                                   "this_year",   "last_year"};
// Button ids equal the time-span kind values, so the custom entry's id is the Range kind's value.
constexpr int kCustom = static_cast<int>(core::SpanKind::Range);

// Creates a T child of parent and gives it the object name.
template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TEditFilter::TEditFilter(core::AdvTimerFile& document, core::Prompter* prompter, bool withTimeSpan, QWidget* parent)
    : QDialog(parent), m_doc(document), m_prompter(prompter), m_kind(document.timeSpan().kind),
      m_first(document.timeSpan().from), m_last(document.timeSpan().to) {
    setObjectName(QStringLiteral("TEditFilter"));
    setWindowTitle(text("filter.Edit"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    FilterL = named<QLabel>(this, "FilterL");
    FilterL->setWordWrap(true);
    FilterL->setTextFormat(Qt::PlainText);
    top->addWidget(FilterL, 1);
    RemoveB = named<QPushButton>(this, "RemoveB");
    RemoveB->setText(text("filter.Remove"));
    RemoveB->setAutoDefault(false);
    top->addWidget(RemoveB, 0, Qt::AlignTop);
    layout->addLayout(top);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(text("filter.TimeFilter"));
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    auto* kinds = new QGridLayout();
    TimeType = new QButtonGroup(this);
    TimeType->setObjectName(QStringLiteral("TimeType"));
    for (int i = 0; i < static_cast<int>(kKindKeys.size()); ++i) {
        auto* radio = new QRadioButton(text(kKindKeys[static_cast<std::size_t>(i)]), GroupBox1);
        radio->setObjectName(QStringLiteral("TimeType%1").arg(i));
        // The id is the entry's index, that is its kind value, so TimeType->button(kind) and
        // idClicked map straight to kinds; e.g. i = 7 lands in row 2, column 1.
        TimeType->addButton(radio, i);
        // Two columns, filled top to bottom.
        kinds->addWidget(radio, i % 5, i / 5);
    }
    groupLayout->addLayout(kinds);

    CustomBox = named<QGroupBox>(GroupBox1, "CustomBox");
    auto* custom = new QGridLayout(CustomBox);
    YearL = named<QLabel>(CustomBox, "YearL");
    MonthL = named<QLabel>(CustomBox, "MonthL");
    DayL = named<QLabel>(CustomBox, "DayL");
    FromL = named<QLabel>(CustomBox, "FromL");
    ToL = named<QLabel>(CustomBox, "ToL");
    YearL->setText(text("year"));
    MonthL->setText(text("month"));
    DayL->setText(text("day"));
    FromL->setText(text("filter.BeginDate"));
    ToL->setText(text("filter.EndDate"));
    FromYearE = named<QLineEdit>(CustomBox, "FromYearE");
    FromMonthE = named<QLineEdit>(CustomBox, "FromMonthE");
    FromDayE = named<QLineEdit>(CustomBox, "FromDayE");
    ToYearE = named<QLineEdit>(CustomBox, "ToYearE");
    ToMonthE = named<QLineEdit>(CustomBox, "ToMonthE");
    ToDayE = named<QLineEdit>(CustomBox, "ToDayE");
    custom->addWidget(YearL, 0, 1);
    custom->addWidget(MonthL, 0, 2);
    custom->addWidget(DayL, 0, 3);
    custom->addWidget(FromL, 1, 0);
    custom->addWidget(ToL, 2, 0);
    // edits() lists the From fields then the To fields, each year, month, day, so i / 3 picks the
    // row and i % 3 the column; e.g. i = 4 (ToMonthE) goes to row 2, column 2.
    const auto all = edits();
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->setMaxLength(5);
        custom->addWidget(all[i], 1 + static_cast<int>(i / 3), 1 + static_cast<int>(i % 3));
    }
    // core::dateEdits splits a day value into three texts in the same year, month, day order as
    // the fields.
    const auto first = core::dateEdits(m_first);
    const auto last = core::dateEdits(m_last);
    for (std::size_t i = 0; i < 3; ++i) {
        all[i]->setText(QString::fromStdString(first[i]));
        all[i + 3]->setText(QString::fromStdString(last[i]));
    }
    groupLayout->addWidget(CustomBox);
    layout->addWidget(GroupBox1);

    CatFilterInfo = named<QLabel>(this, "CatFilterInfo");
    CatFilterInfo->setWordWrap(true);
    CatFilterInfo->setText(text("filter.InMainWindow"));
    layout->addWidget(CatFilterInfo);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    OkB = named<QPushButton>(this, "OkB");
    OkB->setText(text("Ok"));
    OkB->setDefault(true);
    CancelB = named<QPushButton>(this, "CancelB");
    CancelB->setText(text("Cancel"));
    buttons->addWidget(OkB);
    buttons->addWidget(CancelB);
    layout->addLayout(buttons);

    // While hidden, m_kind keeps the document's kind unless Remove sets it to 0, and apply skips
    // the custom-range check.
    GroupBox1->setVisible(withTimeSpan);
    // A kind with no entry leaves every radio unchecked; m_kind still keeps the document's value.
    if (QAbstractButton* entry = TimeType->button(m_kind)) {
        entry->setChecked(true);
    }
    CustomBox->setVisible(m_kind == kCustom);
    connect(TimeType, &QButtonGroup::idClicked, this, [this](int id) { chooseKind(id); });
    for (QLineEdit* e : all) {
        // textEdited fires only for typing, not for the setText calls above, so filling the fields
        // does not run datesEdited.
        connect(e, &QLineEdit::textEdited, this, [this] { datesEdited(); });
    }
    connect(RemoveB, &QPushButton::clicked, this, &TEditFilter::remove);
    connect(OkB, &QPushButton::clicked, this, [this] {
        if (apply()) {
            accept();
        }
    });
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    showFilterText();
}

QString TEditFilter::text(const char* key) const {
    return QString::fromStdString(m_doc.translate(key));
}

std::array<QLineEdit*, 6> TEditFilter::edits() const {
    return {FromYearE, FromMonthE, FromDayE, ToYearE, ToMonthE, ToDayE};
}

// An id without a button leaves m_kind unchanged; the custom box and the filter text are still
// refreshed.
void TEditFilter::chooseKind(int kind) {
    if (QAbstractButton* entry = TimeType->button(kind)) {
        entry->setChecked(true);
        m_kind = kind;
    }
    CustomBox->setVisible(m_kind == kCustom);
    showFilterText();
}

void TEditFilter::remove() {
    // Nothing resets m_removed, so once Remove is pressed the dialog applies a removal even if
    // another kind is picked afterwards.
    m_removed = true;
    chooseKind(0);
}

// Reads all six fields and keeps the range only when the check finds no problem; an invalid range
// leaves the last valid one and its text in place.
void TEditFilter::datesEdited() {
    core::RangeEdits values;
    const auto all = edits();
    for (std::size_t i = 0; i < all.size(); ++i) {
        values[i] = all[i]->text().toStdString();
    }
    const core::RangeCheck check = core::checkCustomRange(values);
    if (check.problem == core::RangeCheck::Problem::None) {
        m_first = check.first;
        m_last = check.last;
        showFilterText();
    }
}

void TEditFilter::showFilterText() {
    std::string shown = core::editedFilterText(m_doc, m_removed, m_kind, m_first, m_last);
    // An empty text means no filter would remain, so Remove is disabled and the label shows the
    // translated "filter.none" text instead.
    RemoveB->setEnabled(!shown.empty());
    if (shown.empty()) {
        shown = m_doc.translate("filter.none");
    }
    FilterL->setText(text("filter.Filter") + QStringLiteral(": ") + QString::fromStdString(shown));
}

bool TEditFilter::apply() {
    // The range is checked only while the custom box is not hidden and the time-span group is
    // visible within the dialog; otherwise m_first and m_last pass on as they are.
    if (!CustomBox->isHidden() && GroupBox1->isVisibleTo(this)) {
        core::RangeEdits values;
        const auto all = edits();
        for (std::size_t i = 0; i < all.size(); ++i) {
            values[i] = all[i]->text().toStdString();
        }
        const core::RangeCheck check = core::checkCustomRange(values);
        using Problem = core::RangeCheck::Problem;
        if (check.problem != Problem::None) {
            // field can be negative when no single field is at fault; it is clamped to 0, so focus
            // then lands on the from-year field.
            QLineEdit* culprit = all[static_cast<std::size_t>(std::max(check.field, 0))];
            culprit->setFocus();
            std::string message;
            // Date problems share the date caption; only NotANumber switches to the number caption
            // and appends the text of the field it names.
            std::string caption = m_doc.translate("date.Error");
            switch (check.problem) {
            case Problem::NotANumber:
                message = m_doc.translate("number.Invalid") + " " + culprit->text().toStdString();
                caption = m_doc.translate("number.Error");
                break;
            case Problem::NoSuchDate:
                message = m_doc.translate("date.Invalid");
                break;
            case Problem::OutOfRange:
                message = m_doc.translate("date.Range");
                break;
            case Problem::Reversed:
                message = m_doc.translate("filter.Reversed");
                break;
            case Problem::None:
                break;
            }
            // With no prompter the refusal is silent, but false still keeps the dialog open.
            if (m_prompter != nullptr) {
                m_prompter->message(message, caption, core::Prompter::Icon::Error);
            }
            return false;
        }
        // The checked values replace whatever datesEdited last kept, so Ok applies exactly what
        // the fields show.
        m_first = check.first;
        m_last = check.last;
    }
    core::applyFilterEdit(m_doc, m_removed, m_kind, m_first, m_last);
    return true;
}

} // namespace horvik::app
