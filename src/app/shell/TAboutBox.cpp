/*
 * Builds the about dialog from the texts and a Facts record, and reads a one-line licence from a
 * folder. The constructor stacks a bold title with the version, a wrapped description, an optional
 * licence line and a form of folder paths, then adds a single OK button. shippedLicence returns
 * the kind of line that Facts::licence holds.
 */
#include "app/shell/TAboutBox.h"

#include "app/lists/AppTexts.h"
#include "app/lists/OkCancel.h"
#include "core/lang/Format.h"
#include "core/shell/ShellTexts.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>

namespace horvik::app {

namespace {

// Sets the Qt object name and hands the same label back, so a label can be created and named in
// one expression.
QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Folder paths can be selected with the mouse so they can be copied; they are not links.
QLabel* folderLabel(const std::string& folder, const char* name, QWidget* parent) {
    QLabel* label = named(new QLabel(toQt(folder), parent), name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TAboutBox::TAboutBox(const AppTexts& texts, const Facts& facts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(texts.keyText("about.Caption"));
    auto* layout = new QVBoxLayout(this);

    // The title is the program title, a space, and the translated version pattern with
    // facts.version put into it.
    QLabel* title = named(new QLabel(toQt(std::string(core::kProgramTitle)) + QLatin1Char(' ') +
                                         toQt(core::formatText(texts.translate("about.Version"), {facts.version})),
                                     this),
                          "Title");
    QFont bold = title->font();
    bold.setBold(true);
    // Scales the default point size by 1.3; for example, 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    layout->addWidget(title);

    QLabel* description = named(new QLabel(texts.keyText("about.Description"), this), "Description");
    description->setWordWrap(true);
    layout->addWidget(description);

    // An empty licence adds no row at all.
    if (!facts.licence.empty()) {
        layout->addWidget(named(
            new QLabel(toQt(core::formatText(texts.translate("about.Licence"), {facts.licence})), this), "Licence"));
    }

    auto* folders = new QFormLayout();
    folders->addRow(texts.keyText("about.SettingsFolder"), folderLabel(facts.settingsFolder, "SettingsFolder", this));
    folders->addRow(texts.keyText("about.ProgramFolder"), folderLabel(facts.programFolder, "ProgramFolder", this));
    // The data folder gets a row only when it is known and differs from the program folder, so one
    // path is never listed twice.
    if (!facts.dataFolder.empty() && facts.dataFolder != facts.programFolder) {
        folders->addRow(texts.keyText("about.DataFolder"), folderLabel(facts.dataFolder, "DataFolder", this));
    }
    layout->addLayout(folders);

    // The cancel text is empty and the button is hidden, which leaves OK as the only button.
    OkCancel buttons = addOkCancel(*this, *layout, texts.keyText("Ok"), QString());
    buttons.cancel->hide();
    setMinimumWidth(460);
}

// LICENSE is tried first, then COPYING. The name is appended to folder as given, so folder must
// end with a separator: "/opt/x/" + "LICENSE".
std::string shippedLicence(const std::string& folder) {
    for (const char* name : {"LICENSE", "COPYING"}) {
        std::ifstream in(folder + name);
        std::string line;
        // A missing file leaves the stream failed, so the loop is skipped and the next name is
        // tried.
        while (in && std::getline(in, line)) {
            // A line made only of spaces, tabs or CR counts as empty. Only a trailing CR is cut,
            // so "  MIT\r" comes back as "  MIT".
            if (line.find_first_not_of(" \t\r") != std::string::npos) {
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                return line;
            }
        }
    }
    // Reached when neither file opens or both hold only blank lines.
    return {};
}

} // namespace horvik::app
