#pragma once

#include "app/lists/CsvExport.h"
#include "core/reports/Statistics.h"

#include <QDialog>
#include <QImage>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace horvik::core {
class AdvTimerFile;
class CatSys;
class DateTimeFormatter;
} // namespace horvik::core

namespace horvik::app {

class AppTexts;
class ScrollPainter;

/// The statistics window: the filtered time per hour of the day, day, week or month as bars or lines,
/// optionally stacked by the children of one tree's filter category, with a read-out under the mouse and a
/// CSV export of the table behind the graph.
class TStatForm : public QDialog {
    Q_OBJECT
public:
    TStatForm(core::AdvTimerFile& document, const core::DateTimeFormatter& dates, const AppTexts& texts,
              const ExportServices& services, QWidget* parent = nullptr);
    ~TStatForm() override;

    const core::StatResult& result() const { return m_result; }
    const core::AxisScale& scale() const { return m_scale; }
    ScrollPainter* graph() const { return m_graph; }

    QWidget* PaintBox2;
    QGroupBox* TimeChoice;
    QGroupBox* TypeChoice;
    QLabel* StackL;
    QComboBox* StackCB;
    QLabel* OnMouseL;
    QLabel* ObjL;
    QLabel* DateCL;
    QLabel* DateL;
    QLabel* ValueCL;
    QLabel* ValueL;
    QPushButton* SaveB;

    void TimeChoiceClick();
    void TypeChoiceClick();
    void StackCBChange();
    void SaveBClick();
    /// The read-out for the mouse at this point of the graph's canvas.
    void PaintBox1MouseMove(QPoint at);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::StatUnit unit() const;
    bool bars() const;
    void computeLayers();
    void resizeLegend();
    void paintGraph(QPainter& painter, QSize size);
    void paintLegend(QPainter& painter);
    int heightOf(double amount) const;
    std::string translate(const std::string& key) const;

    core::AdvTimerFile& m_doc;
    const core::DateTimeFormatter& m_dates;
    const AppTexts& m_texts;
    ExportServices m_services;
    ScrollPainter* m_graph;
    QButtonGroup* m_units;
    QButtonGroup* m_types;
    int m_today;
    const core::CatSys* m_stackTree = nullptr;
    core::StatResult m_result;
    core::AxisScale m_scale;
    double m_pixelsPerDay = 0;
    QImage m_buffer;
};

} // namespace horvik::app
