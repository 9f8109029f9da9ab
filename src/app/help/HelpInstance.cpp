/*
 * Carries the help viewer's one-line requests over a LocalChannel. The static askToOpen and
 * askToClose send a request to a running viewer by socket name. An instance that has called listen
 * turns each line it receives back into openRequested or closeRequested. The channel is given
 * "ok\n" as its answer, and its callback here returns true for every line.
 */
#include "app/help/HelpInstance.h"

#include "app/controls/LocalChannel.h"

namespace horvik::app {

namespace {
// Requests are one line each: "open <context>\t<folder>" or "close"; the viewer answers "ok".
const QByteArray kClose = "close";
const QByteArray kOpen = "open ";
} // namespace

HelpInstance::HelpInstance(QObject* parent)
    : QObject(parent), m_channel(new LocalChannel("ok\n", [](const QByteArray&) { return true; }, this)) {
    connect(m_channel, &LocalChannel::received, this, [this](const QByteArray& line) {
        if (line == kClose) {
            Q_EMIT closeRequested();
        } else if (line.startsWith(kOpen)) {
            // For "open 3\tdocs/": rest is "3\tdocs/", tab is 1, context is 3 and the folder is
            // "docs/". With no tab the folder is empty, and a context that is not a number becomes
            // 0.
            const QByteArray rest = line.mid(kOpen.size());
            const qsizetype tab = rest.indexOf('\t');
            const int context = rest.left(tab).toInt();
            Q_EMIT openRequested(context, tab < 0 ? QString() : QString::fromUtf8(rest.mid(tab + 1)));
        }
    });
}

HelpInstance::~HelpInstance() = default;

QString HelpInstance::instanceName(const QString& programPath) {
    return LocalChannel::socketName(QStringLiteral("HorvikHelp."), programPath);
}

bool HelpInstance::askToOpen(const QString& name, int context, const QString& folder, int timeoutMs) {
    return LocalChannel::send(name, kOpen + QByteArray::number(context) + '\t' + folder.toUtf8(), timeoutMs);
}

bool HelpInstance::askToClose(const QString& name, int timeoutMs) {
    return LocalChannel::send(name, kClose, timeoutMs);
}

bool HelpInstance::listen(const QString& name) {
    return m_channel->listen(name);
}

} // namespace horvik::app
