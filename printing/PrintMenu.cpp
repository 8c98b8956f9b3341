/*
 * Turns a window's stored templates into print menu entries and carries them out. PrintMenuEntries
 * lists what the menu shows, BuildPrintMenu adds one action per entry whose trigger calls
 * ChoosePrintMenuEntry, and that function dispatches on the entry kind to a preview, the shared
 * template editor or the receipt settings dialog. The data provider is called only when an entry
 * is chosen.
 */
#include "printing/PrintMenu.h"

#include "printing/ReceiptSettings.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"
#include "printing/TfrmReport.h"
#include "printing/TfrmReportSet.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

QList<PrintMenuEntry> PrintMenuEntries(const QString& formName)
{
    QList<PrintMenuEntry> out;
    for (const ReportStore::Entry& e : ReportStore::list(formName))
        out << PrintMenuEntry{PrintMenuEntry::Template, e.id, e.name};
    // The design entry is always added, even for a window with no templates.
    out << PrintMenuEntry{PrintMenuEntry::Design, 0, QStringLiteral("打印设计")};
    if (formName == ReceiptSettings::kSaleWindow) {
        out << PrintMenuEntry{PrintMenuEntry::Separator, 0, QStringLiteral("-")};
        out << PrintMenuEntry{PrintMenuEntry::ReceiptSettings, 0, QStringLiteral("小票设置")};
    }
    return out;
}

void ChoosePrintMenuEntry(const PrintMenuEntry& entry, const QString& formName, const ReportDataProvider& data,
                          QWidget* parent)
{
    switch (entry.kind) {
    case PrintMenuEntry::Template:
        // An empty provider previews empty data instead of calling an empty std::function.
        PreviewReport(entry.templateId, formName, entry.caption, data ? data() : ReportData{}, parent);
        break;
    case PrintMenuEntry::Design:
        ShowReportEditor(formName, data, parent);
        break;
    case PrintMenuEntry::ReceiptSettings: {
        TfrmReportSet dialog(formName, parent);
        dialog.exec();
        break;
    }
    case PrintMenuEntry::Separator:
        break;
    }
}

void BuildPrintMenu(const QString& formName, QMenu* menu, ReportDataProvider data)
{
    menu->clear();
    for (const PrintMenuEntry& entry : PrintMenuEntries(formName)) {
        if (entry.kind == PrintMenuEntry::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.caption);
        // Entry, window name and provider are copied into the lambda; clear() on a rebuild deletes
        // the old actions, and their connections go with them.
        QObject::connect(action, &QAction::triggered, menu, [entry, formName, data, menu] {
            ChoosePrintMenuEntry(entry, formName, data, menu->parentWidget());
        });
    }
}

void ShowReportEditor(const QString& formName, ReportDataProvider data, QWidget* parent)
{
    TfrmReport& editor = TfrmReport::instance();
    editor.setWindow(formName, std::move(data));
    // The single editor is reparented to the caller only for the modal run and detached
    // afterwards, so closing that window does not take the kept editor with it.
    if (parent) editor.setParent(parent, editor.windowFlags());
    editor.exec();
    editor.setParent(nullptr, editor.windowFlags());
}
