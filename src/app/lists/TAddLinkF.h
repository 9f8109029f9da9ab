#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace horvik::core {
class Category;
}

namespace horvik::app {

class CatTreeContext;
class TCatTree;

/// The dialog of a new or an edited link: the file, folder or web address, and the category that carries it,
/// chosen in one tree per category system on its own tab.
class TAddLinkF : public QDialog {
    Q_OBJECT
public:
    explicit TAddLinkF(CatTreeContext& context, QWidget* parent = nullptr);

    /// For a new link.
    void setUp();
    /// For the link of `category`: its tree's tab comes first with the category selected.
    void setUpForEdit(core::Category& category);

    /// Set when the dialog closed with Ok.
    core::Category* chosenCategory() const;
    QString path() const;
    /// The tree of the tab on show.
    TCatTree* activeTree() const;

    void accept() override;

    QLabel* Label2;
    QLineEdit* PathE;
    QLabel* Label1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label6;
    QTabWidget* Trees;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    std::string text(const char* key) const;
    void chooseFile();
    void chooseFolder();

    CatTreeContext& m_context;
    std::int32_t m_edited = -1;
    std::int32_t m_chosen = -1;
};

} // namespace horvik::app
