#pragma once

#include "core/shell/HelpIndex.h"

#include <QMainWindow>
#include <QString>

class QAction;

namespace horvik::app {

class QXHtml;

/// The help viewer's window: the manual's pages in a QXHtml with back, forward and contents.
class THelpViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);

    /// Shows the page of a help context from a pages folder (ending in '/'), as a new history entry.
    void showContext(int context, const QString& folder);
    QXHtml* viewer() const { return m_viewer; }

private:
    void pageChanged();
    void retranslate();

    QXHtml* m_viewer = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_contents = nullptr;
    QString m_folder;
    core::HelpIndex m_index;
};

} // namespace horvik::app
