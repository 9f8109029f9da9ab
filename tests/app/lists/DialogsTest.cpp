// The category dialogs: choosing a category (double click is Ok, Cancel gives none), the chooser's layout,
// the add-subcategory dialog, and the selection label with its fitting rounds.
#include "TreeFixture.h"

#include "app/lists/SelectionLabel.h"
#include "app/lists/TAddCatForm.h"
#include "app/lists/TCatSysDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

using namespace horvik;
using namespace horvik::test;

namespace {

// The picker tree lives inside Panel1. The function gives null when there is none, as after
// chooseCategory returns.
app::TCatTree* pickerIn(app::TCatSysDialog& dialog) {
    return dialog.Panel1->findChild<app::TCatTree*>();
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doubleClickChoosesTheCategoryAndCloses();
    void cancelChoosesNothing();
    void chooserShowsTheMainViewsExpansionAndLaysOutItsLine();
    void addSubcategoryFormIsOneLineHigh();
    void selectionLabelShowsPathsAsFarAsTheyFit();
};

void DialogsTest::doubleClickChoosesTheCategoryAndCloses() {
    TreeWorld w;
    // The system's selection is set to gamma, and the end of the case checks that the chooser left
    // it there.
    w.projects->setSelected(w.gamma);
    app::TCatSysDialog dialog;
    QString seenCaption;
    QString seenInfo;
    // runDialog is called in place of running the dialog modally. It gets the dialog and returns
    // its result code. Returning Rejected when the setup is wrong makes chooseCategory give
    // something other than Alpha, so the QCOMPARE fails.
    dialog.runDialog = [&](QDialog& d) {
        d.show();
        app::TCatTree* tree = pickerIn(dialog);
        seenCaption = d.windowTitle();
        seenInfo = dialog.Label1->text();
        // It opens on the given category, revealed inside its collapsed parent.
        if (tree == nullptr || tree->selectedCategory() != w.projectA ||
            tree->treeMode() != core::TreeMode::SelectTree) {
            return int(QDialog::Rejected);
        }
        const int row = tree->rows().rowOf(w.alpha->gid());
        // x = 80 with half a row height added to the row's top lands in the middle of Alpha's row,
        // inside the name.
        const QPoint p(80, tree->rowTop(row) + tree->rowHeight() / 2);
        mouse(tree->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mouse(tree->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        // The double click accepts the dialog, so d.result() is Accepted by the time it is
        // returned.
        mouse(tree->viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        return d.result();
    };
    // The fourth argument, "Where to?", ends up in Label1. The fifth, "Move", becomes the window
    // title, as the checks below show.
    core::Category* chosen =
        app::chooseCategory(dialog, w.context, w.projectA, QStringLiteral("Where to?"), QStringLiteral("Move"));
    QCOMPARE(chosen, w.alpha);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(seenCaption, QStringLiteral("Move"));
    QCOMPARE(seenInfo, QStringLiteral("Where to?"));
    QCOMPARE(dialog.OkBut->text(), QString::fromStdString(englishText("Ok")));
    // The picker is freed with the call and never touched the system's selection or the expanded set.
    QVERIFY(pickerIn(dialog) == nullptr);
    QCOMPARE(w.projects->selected(), w.gamma);
    // Revealing Project A expanded Work inside the picker only. The shared set still does not
    // contain Work.
    QVERIFY(!w.expanded.contains(w.work->gid()));
}

void DialogsTest::cancelChoosesNothing() {
    TreeWorld w;
    app::TCatSysDialog dialog;
    dialog.runDialog = [&](QDialog& d) {
        // A row is selected before Cancel, to show that Cancel ignores the selection.
        pickerIn(dialog)->select(2);
        dialog.CancelBut->click();
        return d.result();
    };
    QCOMPARE(app::chooseCategory(dialog, w.context, w.call, QString(), QString()), nullptr);
    // Ok takes the picker's selection.
    dialog.runDialog = [&](QDialog& d) {
        pickerIn(dialog)->select(0);
        dialog.OkBut->click();
        return d.result();
    };
    // The start category is in the calls system, and row 0 of the picker is that system's root. So
    // the picker shows the system of the category it starts on.
    QCOMPARE(app::chooseCategory(dialog, w.context, w.customerX, QString(), QString()), w.calls->root());
}

void DialogsTest::chooserShowsTheMainViewsExpansionAndLaysOutItsLine() {
    TreeWorld w;
    w.expanded.insert(w.work->gid());
    app::TCatSysDialog dialog;
    QStringList shown;
    int shortPanel = 0;
    int longPanel = 0;
    dialog.runDialog = [&](QDialog& d) {
        d.resize(300, 400);
        d.show();
        QCoreApplication::processEvents();
        app::TCatTree* tree = pickerIn(dialog);
        for (int r = 0; r < tree->count(); ++r) {
            shown << QString::fromStdString(tree->rows().category(r)->name());
        }
        shortPanel = dialog.Panel2->height();
        // With one line of information, the top panel must be exactly the label's height plus 10
        // pixels, and the picker must have the focus. If not, shortPanel gets the sentinel -1.
        if (shortPanel != dialog.Label1->height() + 10 || !tree->hasFocus()) {
            shortPanel = -1;
        }
        // The centres of the Ok and Cancel buttons are expected 50 pixels either side of the
        // middle. If not, shortPanel gets the sentinel -2.
        const int middle = d.width() / 2;
        // Centred within the rounding of an even button width.
        if (std::abs(dialog.OkBut->geometry().center().x() - (middle - 50)) > 1 ||
            std::abs(dialog.CancelBut->geometry().center().x() - (middle + 50)) > 1) {
            shortPanel = -2;
        }
        // Each of the 40 'w' characters is replaced by "word ", which gives 200 characters of
        // text.
        dialog.Label1->setText(QString(40, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")));
        // At 200 pixels wide, this text wraps over several lines.
        d.resize(200, 400);
        QCoreApplication::processEvents();
        longPanel = dialog.Panel2->height();
        return int(QDialog::Rejected);
    };
    app::chooseCategory(dialog, w.context, w.beta, QStringLiteral("One line"), QString());
    // Project A and Project B show in the picker because Work is in the shared expanded set.
    QCOMPARE(shown, QStringList({"Projects", "Alpha", "beta", "gamma", "Work", "Project A", "Project B"}));
    // A value greater than 10 also rules out both sentinels.
    QVERIFY(shortPanel > 10);
    // A long information line wraps in the narrower dialog and the top panel grows with it.
    QVERIFY(longPanel > 2 * shortPanel);
    QCOMPARE(longPanel, dialog.Label1->height() + 10);
}

void DialogsTest::addSubcategoryFormIsOneLineHigh() {
    TreeWorld w;
    app::TAddCatForm form(QStringLiteral("New category"), *w.work, w.doc);
    form.show();
    QCOMPARE(form.windowTitle(), QString::fromStdString(englishText("category.AddSubOf") + " Work"));
    QCOMPARE(form.Label2->text(), QString::fromStdString(englishText("Name") + ":"));
    QCOMPARE(form.NameEdit->text(), QStringLiteral("New category"));
    // A form height of 100 and buttons at y 40 give the single-line layout.
    QCOMPARE(form.height(), 100);
    QCOMPARE(form.OkBut->y(), 40);
    QCOMPARE(form.CancelBut->y(), 40);
    QVERIFY(!form.AddTask->isVisible());
    QVERIFY(!form.TaskGroup->isVisible());
    // The priority list holds 9 entries starting at "9", so it counts downwards.
    QCOMPARE(form.Prior->count(), 9);
    QCOMPARE(form.Prior->itemText(0), QStringLiteral("9"));
    QVERIFY(form.NameEdit->x() > form.Label2->x() + form.Label2->width());
    // A character no export could carry is refused as it is typed or pasted.
    form.NameEdit->clear();
    // The bell is a control character, so the whole insertion is dropped and the refusal shows as
    // a tooltip.
    form.NameEdit->insert(QStringLiteral("Bell\u0007"));
    QCOMPARE(form.NameEdit->text(), QString());
    QCOMPARE(QToolTip::text(), QString::fromStdString(englishText("CharacterRefused")));
    // U+FFFE is a noncharacter, and the extra field refuses it the same way.
    form.ExtraEdit->insert(QStringLiteral("a\uFFFEb"));
    QCOMPARE(form.ExtraEdit->text(), QString());
    // A tab is accepted.
    form.NameEdit->insert(QStringLiteral("Tab\tand line"));
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Tab\tand line"));
    // An empty name is accepted as it is.
    form.NameEdit->clear();
    form.OkBut->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The form hands the empty name back unchanged.
    QCOMPARE(form.name(), QString());
}

void DialogsTest::selectionLabelShowsPathsAsFarAsTheyFit() {
    TreeWorld w;
    const std::vector<const core::Category*> selection = {w.projectA, w.customerX};
    QLabel label;
    // With zero margins, the label's width is the width available for text, so the widths below
    // come straight from the font metrics.
    label.setContentsMargins(0, 0, 0, 0);
    const QFontMetrics fm(label.font());
    label.resize(fm.horizontalAdvance(QStringLiteral("Project A, Customer X")) + 4, 20);
    app::selectionLabel(&label, selection);
    QCOMPARE(label.text(), QStringLiteral("Project A, Customer X"));
    QCOMPARE(label.toolTip(), QStringLiteral("Work \\ Project A, Call \\ Customer X"));
    // Now the full paths fit, so they become the text and the tooltip is cleared.
    label.resize(fm.horizontalAdvance(QStringLiteral("Work \\ Project A, Call \\ Customer X")) + 4, 20);
    app::selectionLabel(&label, selection);
    QCOMPARE(label.text(), QStringLiteral("Work \\ Project A, Call \\ Customer X"));
    QVERIFY(label.toolTip().isEmpty());
    // With no label and a width of 0, the text holds Design's full path. The null entry comes out
    // as six dots.
    QCOMPARE(app::selectionText({w.design, nullptr}, nullptr, 0).text, "Work \\ Project A \\ Design, ......");
}

HORVIK_TEST_MAIN(new DialogsTest)
#include "DialogsTest.moc"
