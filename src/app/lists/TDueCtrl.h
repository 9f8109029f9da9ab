#pragma once

#include <QScrollArea>

#include <cstdint>
#include <functional>

class QVBoxLayout;

namespace horvik::core {
class AdvTimerFile;
}

namespace horvik::app {

class TreeImages;

/// The reminder panel below the views: the running session and every open to-do item due today or earlier,
/// one clickable message each. It shows what the last refresh found.
class TDueCtrl : public QScrollArea {
    Q_OBJECT
public:
    /// `today` gives the current date (days).
    TDueCtrl(core::AdvTimerFile& document, const TreeImages& images, std::function<double()> today,
             QWidget* parent = nullptr);

    /// Builds the messages again from the document. The to-do lists lose their sort column.
    void refresh();
    QStringList messages() const;

Q_SIGNALS:
    void runningSessionClicked();
    void itemClicked(std::int32_t gid);

private:
    core::AdvTimerFile& m_document;
    const TreeImages& m_images;
    std::function<double()> m_today;
    QWidget* m_list;
    QVBoxLayout* m_layout;
};

} // namespace horvik::app
