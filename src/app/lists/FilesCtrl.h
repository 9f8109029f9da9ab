#pragma once

#include "app/lists/ListDocView.h"

#include "app/lists/ColListCtrl.h"
#include "core/model/DocView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace horvik::core {
class AdvTimerFile;
class Category;
} // namespace horvik::core

namespace horvik::app {

class CatTreeContext;
class FilesCtrl;

/// Keeps the list in step with its document.
using FilesView = ListDocView<FilesCtrl>;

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

/// The related-file commands of the view: add a link, edit the selected one. They run `TAddLinkF` and put the
/// result into the document; the list then selects the link's category.
void addLink(FilesCtrl& list, CatTreeContext& context);
void editLink(FilesCtrl& list, CatTreeContext& context);

} // namespace horvik::app
