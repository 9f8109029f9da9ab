#pragma once

#include "core/exchange/ImportPlan.h"
#include "core/exchange/ImportReader.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;

namespace horvik::core {
class AdvTimerFile;
class TimeZones;
} // namespace horvik::core

namespace horvik::app {

class AppPrompter;
class AppTexts;

/// The import dialog: a file, its format (found from its first bytes) and which labels go to which tree on
/// the first page; on the second, before anything changes, what lands where and the lines that cannot be
/// read. Accepted, it holds the plan; the caller applies it.
class TImportF : public QDialog {
    Q_OBJECT
public:
    TImportF(const core::AdvTimerFile& document, const AppTexts& texts, AppPrompter& prompter,
             const core::TimeZones& zones, QWidget* parent = nullptr);

    /// Reads the file and picks its format; false (the error shown) when it cannot be read.
    bool loadFile(const std::string& path);
    const core::ImportPlan& plan() const { return m_plan; }
    /// Whether the strict switch refuses the plan shown.
    bool refused() const;

    void accept() override;

private:
    void chooseFile();
    void formatChanged();
    void addMapping(const QString& key, int tree);
    void showOptions();
    void showPreview();
    void updateButtons();
    core::ImportFormat format() const;
    std::vector<core::ImportMapping> mappings() const;

    const core::AdvTimerFile& m_doc;
    const AppTexts& m_texts;
    AppPrompter& m_prompter;
    const core::TimeZones& m_zones;
    std::string m_text;
    core::ImportPlan m_plan;

    QStackedWidget* m_pages;
    QLineEdit* m_fileEdit;
    QPushButton* m_chooseB;
    QComboBox* m_formatChoice;
    QLabel* m_mapL;
    QTableWidget* m_mapTable;
    QPushButton* m_addMapB;
    QPushButton* m_delMapB;
    QLabel* m_summaryL;
    QTreeWidget* m_targetList;
    QLabel* m_problemsL;
    QTreeWidget* m_problemList;
    QCheckBox* m_strictC;
    QLabel* m_refusedL;
    QPushButton* m_backB;
    QPushButton* m_nextB;
    QPushButton* m_importB;
    QPushButton* m_cancelB;
};

} // namespace horvik::app
