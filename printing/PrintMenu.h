#pragma once
#include "printing/ReportData.h"

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// Gives the data to print at the moment a menu item is chosen.
using ReportDataProvider = std::function<ReportData()>;

// One item of a window's print menu, told apart by its kind (never by number alone).
struct PrintMenuEntry {
    enum Kind { Template, Design, Separator, ReceiptSettings };
    Kind kind = Template;
    int templateId = 0; // FID of a template
    QString caption;
};

// The items of the window's print menu: its templates in stored order, "打印设计", and for the
// front-counter sale window a separator and "小票设置".
QList<PrintMenuEntry> PrintMenuEntries(const QString& formName);

// Rebuilds `menu` with the window's print items. Choosing a template previews `data()` through
// it; "打印设计" opens the template editor; "小票设置" the receipt settings.
void BuildPrintMenu(const QString& formName, QMenu* menu, ReportDataProvider data);

// Carries out one print menu item.
void ChoosePrintMenuEntry(const PrintMenuEntry& entry, const QString& formName, const ReportDataProvider& data,
                          QWidget* parent = nullptr);

// Opens the template editor of the window (created once, kept for the program run). `data`
// feeds the designer's field list and live preview.
void ShowReportEditor(const QString& formName, ReportDataProvider data = {}, QWidget* parent = nullptr);
