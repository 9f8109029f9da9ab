#include "app/shell/OneInstance.h"

#include "app/controls/LocalChannel.h"

namespace horvik::app {

namespace {
const QByteArray kShowRequest = "show";
// "open " and the path, percent-encoded so that any byte of a file name, a line break too, fits on the line.
const QByteArray kOpenRequest = "open ";
} // namespace

OneInstance::OneInstance(QObject* parent)
    : QObject(parent),
      m_channel(new LocalChannel(
          "shown\n",
          [](const QByteArray& line) { return line == kShowRequest || line.startsWith(kOpenRequest); }, this)) {
    connect(m_channel, &LocalChannel::received, this, [this](const QByteArray& line) {
        Q_EMIT showRequested();
        if (line.startsWith(kOpenRequest)) {
            const QByteArray encoded = line.mid(kOpenRequest.size());
            Q_EMIT openRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
        }
    });
}

OneInstance::~OneInstance() = default;

QString OneInstance::instanceName(const QString& settingsFolder) {
    return LocalChannel::socketName(QStringLiteral("HorvikOI."), settingsFolder);
}

bool OneInstance::askRunningToShow(const QString& name, const QString& file, int timeoutMs) {
    // Whether or not the reply comes in time, a copy is running: this one must not start.
    return LocalChannel::send(
        name, file.isEmpty() ? kShowRequest : kOpenRequest + file.toUtf8().toPercentEncoding(), timeoutMs);
}

bool OneInstance::listen(const QString& name) {
    return m_channel->listen(name);
}

bool OneInstance::listening() const {
    return m_channel->listening();
}

} // namespace horvik::app
