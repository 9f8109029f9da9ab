#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPainter;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace horvik::app {

class AppPrompter;
class AppTexts;

/// The print preview: the caller's pages one at a time, with page buttons, zoom and Print. The pages are
/// drawn by the caller's painter function onto the printer (on screen and when printing alike).
class TPrintPreviewF : public QDialog {
    Q_OBJECT
public:
    /// Draws every page with `painter` on `printer`, starting a new page with `printer.newPage()`.
    using PaintPages = std::function<void(QPrinter& printer, QPainter& painter)>;

    /// `prompter` asks where a PDF goes and tells of a failure.
    TPrintPreviewF(const AppTexts& texts, AppPrompter& prompter, PaintPages paint, QWidget* parent = nullptr);
    ~TPrintPreviewF() override;

    /// The title shows in the caption and names the print job.
    void setTitle(const QString& title);
    QPrinter& printer() { return *m_printer; }
    int scale() const { return m_scale; }
    int pageCount() const;
    int currentPage() const;

    QPushButton* PrintBtn;
    QPushButton* PdfBtn;
    QPushButton* PrevBtn;
    QPushButton* NextBtn;
    QLabel* PageL;
    QPushButton* ZoomInBtn;
    QPushButton* ZoomOutBtn;
    QPrintPreviewWidget* PreviewControl;

    void PreviewControlChange();
    void PrevBtnClick();
    void NextBtnClick();
    void ZoomInBtnClick();
    void ZoomOutBtnClick();
    void PrintBtnClick();
    /// Writes the pages to a PDF file: a user without a printer still gets a document to hand on.
    void PdfBtnClick();

private:
    void applyScale();
    /// Draws every page on `printer`; false when the printer (or the PDF file) could not be opened.
    bool printTo(QPrinter& printer);

    const AppTexts& m_texts;
    AppPrompter& m_prompter;
    std::unique_ptr<QPrinter> m_printer;
    PaintPages m_paint;
    QString m_title;
    int m_scale = 41;
};

} // namespace horvik::app
