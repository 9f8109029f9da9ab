// horvik-help: the manual's viewer. Started with a help context number (and the pages folder of the program's
// language); a second start passes its context to the viewer already running.
#include "app/help/HelpInstance.h"
#include "app/help/THelpViewer.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horvik Help"));
    const QStringList args = QApplication::arguments().mid(1);
    const int context = args.isEmpty() ? 0 : args.at(0).toInt();
    QString folder = args.size() > 1
                         ? args.at(1)
                         : QString::fromStdString(horvik::platform::shippedDataFolder()) + QStringLiteral("hlp");
    folder = QDir(folder).absolutePath() + QLatin1Char('/');

    using horvik::app::HelpInstance;
    const QString name = HelpInstance::instanceName(QApplication::applicationFilePath());
    if (HelpInstance::askToOpen(name, context, folder)) {
        return 0;
    }
    HelpInstance instance;
    instance.listen(name);

    horvik::app::THelpViewer viewer;
    QObject::connect(&instance, &HelpInstance::openRequested, &viewer, [&viewer](int c, const QString& f) {
        viewer.showContext(c, f);
        viewer.showNormal();
        viewer.raise();
        viewer.activateWindow();
    });
    QObject::connect(&instance, &HelpInstance::closeRequested, &viewer, &QWidget::close);
    viewer.showContext(context, folder);
    viewer.show();
    return QApplication::exec();
}
