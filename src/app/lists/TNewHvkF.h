#pragma once

#include "app/lists/DialogRunner.h"
#include "core/shell/NewHvkList.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace horvik::app {

class AppPrompter;
class AppTexts;

/// The new-database dialog: which category systems the new database gets (the default three, or a list the
/// user edits) and which one is the users tree. The list's logic is core's NewHvkList; this only shows it.
class TNewHvkF : public QDialog {
    Q_OBJECT
public:
    TNewHvkF(const AppTexts& texts, AppPrompter& prompter, DialogRunner runner, QWidget* parent = nullptr);

    void setDefaults(std::vector<core::NewHvkEntry> entries, int usersIndex);
    /// For editing the systems of the open database into a new file.
    void editMode();

    const core::NewHvkList& list() const { return m_list; }

    void accept() override;

private:
    void defaultToggled();
    void rebuild(int select);
    int selectedLine() const;
    void addClicked();
    void renameClicked();
    void deleteClicked();
    void upClicked();
    void downClicked();

    const AppTexts& m_texts;
    AppPrompter& m_prompter;
    DialogRunner m_runner;
    core::NewHvkList m_list;
    bool m_rebuilding = false;

    QCheckBox* m_defCatTree;
    QWidget* m_editArea;
    QLabel* m_catSysL;
    QListWidget* m_listBox;
    QPushButton* m_addB;
    QPushButton* m_editB;
    QPushButton* m_delB;
    QPushButton* m_upB;
    QPushButton* m_downB;
    QLabel* m_label1;
    QComboBox* m_userCatChoice;
    QLabel* m_infoL;
    QPushButton* m_okB;
    QPushButton* m_cancelB;
};

/// Paints a line of the list: the name at the left and, for a copied system, "[original: source]" at the
/// right, never over the name.
class NewHvkLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace horvik::app
