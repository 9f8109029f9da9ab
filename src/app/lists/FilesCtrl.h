#pragma once

#include "app/lists/ColListCtrl.h"
#include "app/lists/DialogRunner.h"
#include "core/model/DocView.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace horvik::core {
class AdvTimerFile;
class Category;
} // namespace horvik::core

namespace horvik::app {

class CatTreeContext;
class FilesCtrl;
class TCatTree;

/// Rebuilds the list of related files on every change of the document.
class FilesView : public core::catview {
public:
    FilesView(core::AdvTimerFile& document, FilesCtrl& list);
    ~FilesView() override;
    FilesView(const FilesView&) = delete;
    FilesView& operator=(const FilesView&) = delete;

    void subjectChanged(core::doc* subject) override;
    void subjectGoingAway(core::doc* subject) override;
    /// The change that follows rebuilds the rows.
    void categoryRemoved(core::doc*, core::Category*) override {}

private:
    core::AdvTimerFile* m_document;
    FilesCtrl* m_list;
    bool m_attached = true;
};

/// The categories that carry a related file or web address, with the link beside each. Enter or a double
/// click opens the link; Delete removes it after asking.
class FilesCtrl : public ColListCtrl {
    Q_OBJECT
public:
    FilesCtrl(CatTreeContext& context, QWidget* parent = nullptr);
    ~FilesCtrl() override;

    int count() const override { return static_cast<int>(m_rows.size()); }
    core::Category* selectedCategory() const;
    void selectCategory(const core::Category* category);
    void rebuild();
    void documentGone();

    void openSelected();
    void deleteSelected();

    void setupColumns() override;

protected:
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override;
    void cellMouseDown(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                       int x, int y) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    core::Category* category(int row) const;

    CatTreeContext& m_context;
    std::vector<std::int32_t> m_rows; // category gids
    bool m_documentGone = false;
    std::unique_ptr<FilesView> m_view;
};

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

/// The related-file commands of the view: add a link, edit the selected one. They run `TAddLinkF` and put the
/// result into the document; the list then selects the link's category.
void addLink(FilesCtrl& list, CatTreeContext& context);
void editLink(FilesCtrl& list, CatTreeContext& context);

} // namespace horvik::app
