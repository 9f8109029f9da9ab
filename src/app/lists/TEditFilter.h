#pragma once

#include <QDialog>

#include <array>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace horvik::core {
class AdvTimerFile;
class Prompter;
} // namespace horvik::core

namespace horvik::app {

/// The filter editor: the time span of the document filter (none, a custom range of days, or a named span
/// relative to today), the whole filter as text, and "remove the whole filter", which also puts every tree's
/// filter back to its root. Nothing changes in the document before Ok.
class TEditFilter : public QDialog {
    Q_OBJECT
public:
    /// Without `withTimeSpan` the time-span part is hidden (the activity view filters by categories only).
    TEditFilter(core::AdvTimerFile& document, core::Prompter* prompter, bool withTimeSpan, QWidget* parent = nullptr);

    /// The time-span kind chosen; the document's kind while no entry is chosen.
    int kind() const { return m_kind; }
    bool removed() const { return m_removed; }
    /// Chooses the entry of a kind (0 to 9).
    void chooseKind(int kind);
    /// "Remove filter".
    void remove();
    /// Checks the custom range and applies the dialog to the document; false, after saying why, when refused.
    bool apply();

    QLabel* FilterL;
    QPushButton* RemoveB;
    QGroupBox* GroupBox1;
    QButtonGroup* TimeType;
    QGroupBox* CustomBox;
    QLabel* YearL;
    QLabel* MonthL;
    QLabel* DayL;
    QLabel* FromL;
    QLabel* ToL;
    QLineEdit* FromYearE;
    QLineEdit* FromMonthE;
    QLineEdit* FromDayE;
    QLineEdit* ToYearE;
    QLineEdit* ToMonthE;
    QLineEdit* ToDayE;
    QLabel* CatFilterInfo;
    QPushButton* OkB;
    QPushButton* CancelB;

private:
    void showFilterText();
    /// Takes the custom range while it is valid; reports nothing (Ok does).
    void datesEdited();
    std::array<QLineEdit*, 6> edits() const;
    QString text(const char* key) const;

    core::AdvTimerFile& m_doc;
    core::Prompter* m_prompter;
    bool m_removed = false;
    int m_kind;
    double m_first;
    double m_last;
};

} // namespace horvik::app
