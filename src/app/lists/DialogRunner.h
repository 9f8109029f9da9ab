#pragma once

#include <QDialog>

#include <functional>

namespace horvik::app {

/// How the program runs a modal dialog and gets its result (QDialog::Accepted or Rejected). The program's
/// runner enters the dialog's own loop; a test's runner fills the dialog in and answers without one.
using DialogRunner = std::function<int(QDialog&)>;

/// Runs the dialog through the runner, or modally when there is none.
inline int runDialog(const DialogRunner& runner, QDialog& dialog) {
    return runner ? runner(dialog) : dialog.exec();
}

} // namespace horvik::app
