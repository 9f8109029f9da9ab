/*
 * Shows the caller's pages in a QPrintPreviewWidget built on a QPrinter that the dialog owns. The
 * same PaintPages function draws the pages in three places: the preview (through paintRequested),
 * the printer, and a PDF file (both through printTo). Page buttons and the label are refreshed by
 * PreviewControlChange after each change. Zoom doubles or halves an integer percentage that
 * applyScale turns into a custom zoom factor. Margins are set once in the constructor, and the PDF
 * copies the printer's page layout.
 */
#include "app/reports/TPrintPreviewF.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/AppTexts.h"
#include "core/lang/Format.h"
#include "core/shell/DialogTitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace horvik::app {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Enter pressed in the dialog does not trigger whichever button has
    // focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPrintPreviewF::TPrintPreviewF(const AppTexts& texts, AppPrompter& prompter, PaintPages paint, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_prompter(prompter), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_paint(std::move(paint)) {
    setObjectName(QStringLiteral("TPrintPreviewF"));
    resize(385, 540);
    // At least half an inch of margin, or more where the printer cannot print.
    m_printer->setFullPage(false);
    const QMarginsF printerMargins = m_printer->pageLayout().margins(QPageLayout::Inch);
    // For example, a printer reporting 0.25 inch gets 0.5, while 0.7 stays 0.7.
    const auto atLeastHalf = [](qreal v) { return std::max<qreal>(v, 0.5); };
    m_printer->setPageMargins(QMarginsF(atLeastHalf(printerMargins.left()), atLeastHalf(printerMargins.top()),
                                        atLeastHalf(printerMargins.right()), atLeastHalf(printerMargins.bottom())),
                              QPageLayout::Inch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* bar = new QHBoxLayout(panel);
    PrintBtn = button(panel, "PrintBtn", texts.keyText("Printing.Print"));
    PdfBtn = button(panel, "PdfBtn", texts.keyText("Printing.SavePdf"));
    PrevBtn = button(panel, "PrevBtn", QStringLiteral("<"));
    PageL = new QLabel(panel);
    PageL->setObjectName(QStringLiteral("PageL"));
    NextBtn = button(panel, "NextBtn", QStringLiteral(">"));
    ZoomInBtn = button(panel, "ZoomInBtn", QStringLiteral("+"));
    ZoomOutBtn = button(panel, "ZoomOutBtn", QStringLiteral("-"));
    for (QPushButton* b : {PrevBtn, NextBtn, ZoomInBtn, ZoomOutBtn}) {
        // The four small buttons are made twice the font height wide so their one-character labels
        // fit evenly.
        b->setFixedWidth(b->fontMetrics().height() * 2);
    }
    PrevBtn->setToolTip(texts.keyText("Printing.Previous"));
    NextBtn->setToolTip(texts.keyText("Printing.Next"));
    ZoomInBtn->setToolTip(texts.keyText("Printing.ZoomIn"));
    ZoomOutBtn->setToolTip(texts.keyText("Printing.ZoomOut"));
    bar->addWidget(PrintBtn);
    bar->addWidget(PdfBtn);
    bar->addSpacing(12);
    bar->addWidget(PrevBtn);
    bar->addWidget(PageL);
    bar->addWidget(NextBtn);
    bar->addStretch(1);
    bar->addWidget(ZoomInBtn);
    bar->addWidget(ZoomOutBtn);
    layout->addWidget(panel);

    // The preview lays out pages on m_printer, so the margins set above and any changes made
    // through printer() also shape the preview.
    PreviewControl = new QPrintPreviewWidget(m_printer.get(), this);
    PreviewControl->setObjectName(QStringLiteral("PreviewControl"));
    PreviewControl->setViewMode(QPrintPreviewWidget::SinglePageView);
    layout->addWidget(PreviewControl, 1);
    // The printer passed here is the preview's, and the painter opened on it lets m_paint draw
    // exactly as it does when printing.
    connect(PreviewControl, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        m_paint(*printer, painter);
    });
    connect(PreviewControl, &QPrintPreviewWidget::previewChanged, this, [this] { PreviewControlChange(); });
    connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(ZoomInBtn, &QPushButton::clicked, this, [this] { ZoomInBtnClick(); });
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] { ZoomOutBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PdfBtn, &QPushButton::clicked, this, [this] { PdfBtnClick(); });
    // The pages are generated before the label is filled, so pageCount is already known.
    PreviewControl->updatePreview();
    // The starting scale of 41 becomes a zoom factor of 0.41.
    applyScale();
    PreviewControlChange();
}

TPrintPreviewF::~TPrintPreviewF() = default;

void TPrintPreviewF::setTitle(const QString& title) {
    m_title = title;
    setWindowTitle(m_texts.keyText("Printing.Preview") + QStringLiteral(" - ") + title);
    m_printer->setDocName(title);
}

int TPrintPreviewF::pageCount() const {
    return PreviewControl->pageCount();
}

int TPrintPreviewF::currentPage() const {
    return PreviewControl->currentPage();
}

void TPrintPreviewF::PreviewControlChange() {
    // currentPage can be 0 before any page exists; clamping it to 1 keeps the Previous button
    // disabled.
    const int page = std::max(1, currentPage());
    PageL->setText(QString::number(page) + QStringLiteral(" of ") + QString::number(pageCount()));
    PrevBtn->setEnabled(page > 1);
    NextBtn->setEnabled(page < pageCount());
}

void TPrintPreviewF::PrevBtnClick() {
    // The label and buttons are refreshed right after the page changes.
    PreviewControl->setCurrentPage(currentPage() - 1);
    PreviewControlChange();
}

void TPrintPreviewF::NextBtnClick() {
    PreviewControl->setCurrentPage(currentPage() + 1);
    PreviewControlChange();
}

void TPrintPreviewF::applyScale() {
    PreviewControl->setZoomMode(QPrintPreviewWidget::CustomZoom);
    PreviewControl->setZoomFactor(m_scale / 100.0);
}

void TPrintPreviewF::ZoomInBtnClick() {
    // Doubling from the start gives 41, 82, 164, and so on.
    m_scale = m_scale * 2;
    applyScale();
}

void TPrintPreviewF::ZoomOutBtnClick() {
    // Halving stops at 1: a scale of 0 would show nothing.
    m_scale = std::max(1, m_scale / 2);
    applyScale();
}

bool TPrintPreviewF::printTo(QPrinter& printer) {
    QPainter painter;
    // If begin fails, m_paint is never called and the caller reports the failure.
    if (!painter.begin(&printer)) {
        return false;
    }
    m_paint(printer, painter);
    // The result of end counts too, so a job that fails while finishing is also reported.
    return painter.end();
}

void TPrintPreviewF::PrintBtnClick() {
    if (!printTo(*m_printer)) {
        // The message names the printer, and the dialog stays open so the user can try again.
        // After a successful print the dialog closes.
        m_prompter.message(core::formatText(m_texts.translate("Printing.Failed"), {fromQt(m_printer->printerName())}),
                           fromQt(windowTitle()), core::Prompter::Icon::Warning);
        return;
    }
    accept();
}

void TPrintPreviewF::PdfBtnClick() {
    // The filter is given as description|pattern| pairs, and the suggested file name is the title
    // plus ".pdf". An empty result means the user cancelled.
    const auto path = m_prompter.saveFileName(core::withoutAccelerators(m_texts.translate("Printing.SavePdf")),
                                              "PDF (*.pdf)|*.pdf|", "pdf", fromQt(m_title) + ".pdf");
    if (!path) {
        return;
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(toQt(*path));
    // The PDF copies the printer's page layout, so it has the same paper and margins as the
    // preview.
    pdf.setPageLayout(m_printer->pageLayout());
    pdf.setDocName(m_title);
    // The dialog stays open after saving a PDF, whether it succeeded or failed.
    if (!printTo(pdf)) {
        m_prompter.message(core::formatText(m_texts.translate("file.write.error.msg"), {*path}),
                           m_texts.translate("file.write.error.caption"), core::Prompter::Icon::Warning);
    }
}

} // namespace horvik::app
