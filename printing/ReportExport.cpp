/*
 * Turns the text items of a prepared report into grid cells and writes them to an xlsx workbook
 * with libxlsxwriter. cells first gathers the left positions of every wanted text on all pages to
 * build one shared set of column edges. It then walks each page top to bottom, starting a new row
 * whenever an item's top lies more than 0.5 mm below the current line's top. toXlsx calls cells,
 * sizes the columns from the gaps between edges and writes each cell as a number or a string.
 */
#include "printing/ReportExport.h"

#include <xlsxwriter.h>

#include <algorithm>

QList<ReportExport::Cell> ReportExport::cells(const PreparedReport& report, QList<double>* columnWidths)
{
    auto wanted = [](const PreparedItem& it) {
        return it.kind == PreparedItem::Text && it.band != BandType::PageHeader && it.band != BandType::PageFooter
            && !it.text.trimmed().isEmpty();
    };
    // Column edges: the distinct left positions, near ones merged.
    QList<double> lefts;
    for (const PreparedPage& p : report.pages)
        for (const PreparedItem& it : p.items)
            if (wanted(it)) lefts << it.rect.left();
    std::sort(lefts.begin(), lefts.end());
    QList<double> edges;
    for (double x : lefts)
        if (edges.isEmpty() || x - edges.last() > 1.0) edges << x;
    // Picks the last edge at or left of x + 1 mm; with edges 10 and 30, x = 29.5 lands in column
    // 1, and x left of every edge lands in column 0.
    auto columnOf = [&](double x) {
        int c = 0;
        for (int i = 0; i < edges.size(); ++i)
            if (edges[i] <= x + 1.0) c = i;
        return c;
    };
    if (columnWidths) {
        columnWidths->clear();
        const double right = report.pageSizeMM().width() - report.page.marginRight;
        // Each width is the gap to the next edge, and the last column runs to the right margin:
        // paper 210, margin 10 and last edge 150 give 50 mm.
        for (int i = 0; i < edges.size(); ++i) *columnWidths << (i + 1 < edges.size() ? edges[i + 1] : right) - edges[i];
    }

    QList<Cell> out;
    int row = -1;
    for (const PreparedPage& p : report.pages) {
        QList<const PreparedItem*> items;
        for (const PreparedItem& it : p.items)
            if (wanted(it)) items << &it;
        // Tops within 0.5 mm count as one line, ordered by left; stable_sort keeps page order for
        // exact ties.
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return a->rect.top() < b->rect.top() - 0.5 || (std::abs(a->rect.top() - b->rect.top()) <= 0.5 && a->rect.left() < b->rect.left());
        });
        double lineTop = -1e9;
        for (const PreparedItem* it : items) {
            // row is never reset, so a later page's lines continue below the earlier page's;
            // lineTop starts far above, so each page's first item opens a row.
            if (it->rect.top() - lineTop > 0.5) {
                ++row;
                lineTop = it->rect.top();
            }
            out << Cell{row, columnOf(it->rect.left()), it->text};
        }
    }
    return out;
}

bool ReportExport::toXlsx(const PreparedReport& report, const QString& path, QString* error)
{
    QList<double> widths;
    const QList<Cell> all = cells(report, &widths);
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("无法创建文件“%1”!").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "报表");
    // Excel width is half the mm width, at least 4; a 30 mm column gets 15.
    for (int c = 0; c < widths.size(); ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(4.0, widths[c] / 2.0), nullptr);
    for (const Cell& cell : all) {
        QString plain = cell.text.trimmed();
        plain.remove(',');
        bool isNumber = false;
        // With commas removed, "1,234.50" goes in as 1234.5; "0.5" and "0" stay numbers while
        // "007" is written as the original text.
        const double v = plain.toDouble(&isNumber);
        // Codes with leading zeros stay text.
        if (isNumber && !(plain.size() > 1 && plain.startsWith('0') && plain[1] != '.'))
            worksheet_write_number(ws, lxw_row_t(cell.row), lxw_col_t(cell.column), v, nullptr);
        else
            worksheet_write_string(ws, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.text.toUtf8().constData(), nullptr);
    }
    // The file is written when the workbook closes, so write errors show up only here.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("无法写入文件“%1”!").arg(path);
        return false;
    }
    return true;
}
