#pragma once
#include "printing/ReportData.h"
#include "printing/ReportEngine.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class PreviewPage;

// The print preview: zoom, page navigation, find, print with copies, page setup, save as PDF,
// export to Excel, close. Holds the template and data so that page setup can lay out again.
class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    TfrmPreview(const ReportTemplate& tpl, const ReportData& data, const QString& title, QWidget* parent = nullptr);

    // False when the report could not be prepared (the reason has been shown).
    bool isPrepared() const { return m_report.has_value(); }
    const PreparedReport& report() const { return *m_report; }
    const ReportTemplate& reportTemplate() const { return m_tpl; }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }

    void setPage(int page);   // 0-based
    void setZoom(double zoom); // 1.0 = actual size
    bool savePdf(const QString& path);
    bool exportExcel(const QString& path);
    // Applies new paper settings and lays the report out again.
    bool applyPage(const ReportPage& page);
    // Goes to the next page holding `text`; false when none does.
    bool find(const QString& text);

private slots:
    void onPrint();
    void onPageSetup();
    void onSavePdf();
    void onExportExcel();
    void onFind();
    void onZoomChosen(int index);

private:
    bool prepare();
    void refresh();
    void fitZoom(bool wholePage);

    ReportTemplate m_tpl;
    ReportData m_data;
    std::optional<PreparedReport> m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_title;
    QString m_lastFind;
    PreviewPage* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
};
