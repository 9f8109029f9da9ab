#pragma once

#include "app/lists/DialogRunner.h"
#include "core/model/DocView.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace horvik::core {
class Category;
}

namespace horvik::app {

class CatTreeContext;
class TCatSysDialog;

/// Presses Ok when the tree in the dialog reports a double click.
class TCatSysDialogListener : public core::view {
public:
    explicit TCatSysDialogListener(TCatSysDialog& dialog) : m_dialog(&dialog) {}
    void subjectChanged(core::doc* subject) override;

private:
    TCatSysDialog* m_dialog;
};

/// The one dialog that asks for a category of one category system: an information line on top, a picker tree
/// in the middle, Ok and Cancel below. A double click on a category is the same as Ok.
class TCatSysDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCatSysDialog(QWidget* parent = nullptr);

    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QLabel* Label1;
    QPushButton* OkBut;
    QPushButton* CancelBut;

    TCatSysDialogListener& listener() { return m_listener; }

    /// Shows the dialog modally and returns its result; tests answer it without a modal loop.
    DialogRunner runDialog;
    int run();

    /// Re-wraps the information line, sizes the top panel to it and centres the buttons.
    void layoutControls();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TCatSysDialogListener m_listener;
};

/// Asks for a category of `category`'s system in the shared dialog, starting at `category`: a picker tree is
/// built for the call and freed afterwards. Returns the chosen category, or none when cancelled.
core::Category* chooseCategory(TCatSysDialog& dialog, CatTreeContext& context, core::Category* category,
                               const QString& info, const QString& caption);

} // namespace horvik::app
