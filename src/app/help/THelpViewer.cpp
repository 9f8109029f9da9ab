/*
 * Builds the help window: a QXHtml that shows the pages, with a toolbar of back, forward and
 * contents actions. showContext reads a folder's contexts.dat index only when the folder differs
 * from the last one, then opens that context's page in the viewer. The index also supplies the
 * toolbar captions and the program part of the window title. Every document change in the viewer
 * runs pageChanged, which enables the history buttons and rebuilds the title.
 */
#include "app/help/THelpViewer.h"

#include "app/controls/QXHtml.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace horvik::app {

THelpViewer::THelpViewer(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("THelpViewer"));
    m_viewer = new QXHtml(this);
    m_viewer->setObjectName(QStringLiteral("Viewer"));
    // Addresses the viewer passes out go to the desktop's default handler, and the lambda reports
    // whether opening succeeded.
    m_viewer->setExternalOpener(
        [](const std::string& address) { return QDesktopServices::openUrl(QUrl(QString::fromStdString(address))); });
    setCentralWidget(m_viewer);

    QToolBar* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("HelpBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString());
    m_back->setObjectName(QStringLiteral("Back"));
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString());
    m_forward->setObjectName(QStringLiteral("Forward"));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    m_contents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    connect(m_back, &QAction::triggered, m_viewer, &QXHtml::back);
    connect(m_forward, &QAction::triggered, m_viewer, &QXHtml::forward);
    // Contents means context 0 in the folder shown last.
    connect(m_contents, &QAction::triggered, this, [this] { showContext(0, m_folder); });
    connect(m_viewer, &QXHtml::documentChanged, this, &THelpViewer::pageChanged);
    retranslate();
    resize(720, 560);
    pageChanged();
}

void THelpViewer::showContext(int context, const QString& folder) {
    if (folder != m_folder) {
        m_folder = folder;
        // The file name is appended directly, so the folder must already end in '/'.
        QFile index(folder + QStringLiteral("contexts.dat"));
        // An index that cannot be opened becomes an empty HelpIndex, so the previous folder's
        // index is not kept by mistake.
        m_index =
            index.open(QIODevice::ReadOnly) ? core::parseHelpIndex(index.readAll().toStdString()) : core::HelpIndex{};
        retranslate();
    }
    m_viewer->open(folder + QString::fromStdString(m_index.pageFor(context)), true);
}

void THelpViewer::retranslate() {
    // The captions come with the pages, so a help folder in another language brings its own.
    const auto caption = [this](const char* key, const char* fallback) {
        return QString::fromStdString(m_index.caption(key, fallback));
    };
    m_back->setText(caption("back", "Back"));
    m_forward->setText(caption("forward", "Forward"));
    m_contents->setText(caption("contents", "Contents"));
    // The title is refreshed too, since its program part also comes from the index.
    pageChanged();
}

void THelpViewer::pageChanged() {
    m_back->setEnabled(m_viewer->canGoBack());
    m_forward->setEnabled(m_viewer->canGoForward());
    const QString program = QString::fromStdString(m_index.caption("title", "Horvik Help"));
    const QString page = m_viewer->title();
    // A page without a title leaves only the program caption in the window title.
    setWindowTitle(page.isEmpty() ? program : page + QStringLiteral(" - ") + program);
}

} // namespace horvik::app
