/*
 * Implements the prompter interface with modal Qt dialogs. Every question goes through one helper,
 * which builds a QMessageBox with mapped icon and buttons, runs it over the parent window, and
 * maps the pressed button back to an answer. The file prompts configure a QFileDialog and convert
 * the pipe-separated filter string into Qt's name filter syntax. The parent is held through a
 * QPointer, so a destroyed window leaves the dialogs with no parent rather than a dangling one.
 */
#include "app/shell/QtPrompter.h"

#include "app/lists/AppTexts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace horvik::app {

namespace {

// Each core icon has a Qt counterpart except None, which falls out of the switch to NoIcon.
QMessageBox::Icon qtIcon(core::Prompter::Icon icon) {
    switch (icon) {
    case core::Prompter::Icon::Information:
        return QMessageBox::Information;
    case core::Prompter::Icon::Question:
        return QMessageBox::Question;
    case core::Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case core::Prompter::Icon::Error:
        return QMessageBox::Critical;
    case core::Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

int show(QWidget* parent, const std::string& text, const std::string& caption, core::Prompter::Icon icon,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    // Texts may break lines the Windows way; a label shows the carriage return as a stray glyph.
    QString shown = toQt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(qtIcon(icon), toQt(caption), shown, buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec() blocks in a nested event loop and returns the StandardButton value of the button
    // pressed.
    return box.exec();
}

// Anything that is not Yes, No or Ok, Cancel included, maps to Cancel.
core::Prompter::Answer answerOf(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return core::Prompter::Answer::Yes;
    case QMessageBox::No:
        return core::Prompter::Answer::No;
    case QMessageBox::Ok:
        return core::Prompter::Answer::Ok;
    default:
        return core::Prompter::Answer::Cancel;
    }
}

} // namespace

core::Prompter::Answer QtPrompter::askYesNo(const std::string& text, const std::string& caption, Icon icon) {
    // A warning asks about something that may go wrong: No is the safe default there.
    const auto defaultButton = icon == Icon::Warning ? QMessageBox::No : QMessageBox::Yes;
    const Answer a = answerOf(show(m_parent, text, caption, icon, QMessageBox::Yes | QMessageBox::No, defaultButton));
    // Any answer other than Yes is folded into No, so callers of this question only ever see Yes
    // or No.
    return a == Answer::Yes ? Answer::Yes : Answer::No;
}

core::Prompter::Answer QtPrompter::askOkCancel(const std::string& text, const std::string& caption, Icon icon) {
    // As with Yes/No, a warning defaults to the safe answer.
    const auto defaultButton = icon == Icon::Warning ? QMessageBox::Cancel : QMessageBox::Ok;
    const Answer a =
        answerOf(show(m_parent, text, caption, icon, QMessageBox::Ok | QMessageBox::Cancel, defaultButton));
    return a == Answer::Ok ? Answer::Ok : Answer::Cancel;
}

core::Prompter::Answer QtPrompter::askYesNoCancel(const std::string& text, const std::string& caption, Icon icon) {
    // Unlike the two-button questions, Yes is the default here even for a warning.
    return answerOf(show(m_parent, text, caption, icon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                         QMessageBox::Yes));
}

void QtPrompter::message(const std::string& text, const std::string& caption, Icon icon) {
    show(m_parent, text, caption, icon, QMessageBox::Ok, QMessageBox::Ok);
}

std::optional<std::string> QtPrompter::openFileName(const std::string& caption, const std::string& filter) {
    QFileDialog dialog(m_parent, toQt(caption));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(qtNameFilters(filter));
    // A rejected dialog or an empty selection gives nullopt. Otherwise the first selected path is
    // returned; ExistingFile allows only one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fromQt(dialog.selectedFiles().front());
}

std::optional<std::string> QtPrompter::saveFileName(const std::string& caption, const std::string& filter,
                                                    const std::string& defaultExtension,
                                                    const std::string& initialName) {
    QFileDialog dialog(m_parent, toQt(caption));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtNameFilters(filter));
    // Qt appends this suffix when the typed name has none.
    dialog.setDefaultSuffix(toQt(defaultExtension));
    // Clearing the option keeps Qt's overwrite confirmation switched on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!initialName.empty()) {
        dialog.selectFile(toQt(initialName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fromQt(dialog.selectedFiles().front());
}

QString qtNameFilters(const std::string& filter) {
    const QStringList parts = toQt(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in description/pattern pairs, and the i + 1 bound drops an unpaired last
    // part. Example: "A|*.a|B (*.b)|*.b|" splits into five parts, the fifth empty, giving "A
    // (*.a)" and "B (*.b)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // A pair with an empty description is skipped, its pattern with it.
        if (description.isEmpty()) {
            continue;
        }
        // Qt reads the patterns from the parentheses; add them when the description does not show them.
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    }
    // ";;" is Qt's separator between name filters.
    return filters.join(QStringLiteral(";;"));
}

} // namespace horvik::app
