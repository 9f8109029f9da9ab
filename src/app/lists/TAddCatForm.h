#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace horvik::core {
class AdvTimerFile;
class Category;
} // namespace horvik::core

namespace horvik::app {

/// Asks for the name of a new subcategory of `parent`. The task options of the form stay hidden, so the dialog
/// is one line high. Ok returns the name as typed, an empty one included.
class TAddCatForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHeight = 100;
    static constexpr int kButtonTop = 40;

    TAddCatForm(const QString& defaultName, const core::Category& parent, const core::AdvTimerFile& document,
                QWidget* parentWidget = nullptr);

    QString name() const;

    QLabel* Label2;
    QLineEdit* NameEdit;
    QPushButton* OkBut;
    QPushButton* CancelBut;
    QCheckBox* AddTask;
    QGroupBox* TaskGroup;
    QLineEdit* ExtraEdit;
    QComboBox* Prior;
};

} // namespace horvik::app
