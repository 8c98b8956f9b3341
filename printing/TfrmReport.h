#pragma once
#include "printing/PrintMenu.h"
#include "printing/ReportTemplate.h"

#include <QDialog>
#include <functional>
#include <optional>

class QTableWidget;

// "报表编辑器": the templates of one window — add, rename, delete, design, import, export.
// Created on first use and kept; it holds the template last designed or imported, and a new
// template starts as a copy of it.
class TfrmReport : public QDialog {
    Q_OBJECT
public:
    static TfrmReport& instance();

    // Input box: the text, or nothing when cancelled. Replaceable for tests.
    static std::function<std::optional<QString>(QWidget* parent, const QString& caption, const QString& label,
                                                const QString& value)> askText;
    // File dialog with the filter "报表文件|*.frf"; an empty result = cancelled.
    static std::function<QString(QWidget* parent, bool save, const QString& suggested)> chooseFile;
    // Opens the designer on a template; `save` writes it back. Replaceable for tests.
    static std::function<void(QWidget* parent, const ReportTemplate& tpl, const QString& title, const ReportData& data,
                              std::function<void(const ReportTemplate&)> save)> openDesigner;

    explicit TfrmReport(QWidget* parent = nullptr);

    void setWindow(const QString& formName, ReportDataProvider data);
    QString formName() const { return m_formName; }
    int rowCount() const;
    QString nameAt(int row) const;
    void selectRow(int row);
    int currentId() const;
    const ReportTemplate& heldTemplate() const { return m_held; }

public slots:
    void addReport();
    void renameReport();
    void deleteReport();
    void designReport();
    void importReport();
    void exportReport();
    void resetReports();
    void reload();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTableWidget* m_grid = nullptr;
    QString m_formName;
    ReportDataProvider m_data;
    ReportTemplate m_held;
};
