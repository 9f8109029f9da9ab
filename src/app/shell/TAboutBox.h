#pragma once

#include <QDialog>

#include <string>

namespace horvik::app {

class AppTexts;

/// The about box: name and version, what the program is for, its licence where one is shipped, and the
/// folders it works in (so a user can find the settings and the program's data).
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    struct Facts {
        std::string version;
        std::string settingsFolder;
        std::string programFolder; // where the executable is
        std::string dataFolder;    // where languages/ and examples/ are read from; shown when it differs
        std::string licence;       // the licence line; empty: none is shipped, and none is shown
    };

    TAboutBox(const AppTexts& texts, const Facts& facts, QWidget* parent = nullptr);
};

/// The licence line shipped in `folder` (the first non-empty line of its LICENSE or COPYING file), or empty.
std::string shippedLicence(const std::string& folder);

} // namespace horvik::app
