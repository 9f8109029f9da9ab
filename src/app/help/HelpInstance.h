#pragma once

#include <QObject>
#include <QString>

namespace horvik::app {

class LocalChannel;

/// The help viewer runs once per viewer program: a second start hands its context to the running viewer, and
/// the main window closes the viewer at exit. Both go through a local socket named after the program's path.
class HelpInstance : public QObject {
    Q_OBJECT
public:
    explicit HelpInstance(QObject* parent = nullptr);
    ~HelpInstance() override;

    /// "HorvikHelp." + the viewer program's path with every '/' replaced by '.' (hashed when too long for a
    /// local socket).
    static QString instanceName(const QString& programPath);
    /// Asks a running viewer to show a context from a pages folder; true when one answered.
    static bool askToOpen(const QString& name, int context, const QString& folder, int timeoutMs = 2000);
    /// Asks a running viewer to close; true when one was running.
    static bool askToClose(const QString& name, int timeoutMs = 1000);

    /// Starts answering under the name; false when that is not possible.
    bool listen(const QString& name);

Q_SIGNALS:
    void openRequested(int context, const QString& folder);
    void closeRequested();

private:
    LocalChannel* m_channel;
};

} // namespace horvik::app
