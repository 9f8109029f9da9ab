#pragma once

#include <QObject>
#include <QString>

namespace horvik::app {

class LocalChannel;

/// One running copy per settings folder: the first copy listens under a name built from the folder; a second
/// copy connects, asks the first to show its window (and to open the file it was given), and ends.
class OneInstance : public QObject {
    Q_OBJECT
public:
    explicit OneInstance(QObject* parent = nullptr);
    ~OneInstance() override;

    /// "HorvikOI." + the settings folder with every '/' replaced by '.' (hashed when too long for a local
    /// socket).
    static QString instanceName(const QString& settingsFolder);

    /// Asks a running copy to show itself, and to open `file` when one is given (an absolute path: the running
    /// copy has a working folder of its own); true when one answered.
    static bool askRunningToShow(const QString& name, const QString& file = {}, int timeoutMs = 3000);

    /// Starts answering under the name; false when that is not possible (the program then runs without it).
    bool listen(const QString& name);
    bool listening() const;

Q_SIGNALS:
    void showRequested();
    /// After showRequested(), when the second copy was given a file.
    void openRequested(const QString& file);

private:
    LocalChannel* m_channel;
};

} // namespace horvik::app
