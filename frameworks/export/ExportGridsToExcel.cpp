/*
 * Writes grids to an .xlsx workbook with libxlsxwriter. WriteGridsToXlsx makes one sheet per grid:
 * the titles go in bold, centered, in the first row, and each visible column gets its width and
 * number format set. It then reads all of the grid model's rows and writes check boxes as "是"/"否",
 * numbers as numbers, recognised days and moments as spreadsheet dates, and anything else as the
 * grid's shown text. ExportGridsToExcel writes to a timestamped file in the temporary directory,
 * tries to open it through openExportedWorkbook, and when nothing opens it offers to copy it to a
 * path asked through askExportSavePath. Both hooks are plain std::function values that can be
 * replaced.
 */
#include "frameworks/export/ExportGridsToExcel.h"

#include "core/Prompt.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "printing/DesktopFiles.h"
#include "printing/FileDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <xlsxwriter.h>

std::function<bool(const QString&)> openExportedWorkbook = [](const QString& path) { return DesktopFiles::open(path); };

std::function<QString(const QString&)> askExportSavePath = [](const QString& suggested) {
    return FileDialogs::saveFile(QApplication::activeWindow(), QStringLiteral("保存导出文件"), suggested,
                                 QStringLiteral("Excel 工作簿 (*.xlsx)"));
};

namespace {

using DisplayFormat::isNumber;

// Sheet names: at most 31 characters, none of []:*?/\, unique in the workbook.
QString sheetName(const DataGrid* grid, int n, QSet<QString>& used)
{
    QString name = grid->objectName();
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar& c : name)
        if (bad.contains(c)) c = '_';
    if (name.trimmed().isEmpty()) name = QStringLiteral("Sheet%1").arg(n);
    name.truncate(31);
    QString unique = name;
    // Uniqueness is checked on lower-case names. The first 28 characters are kept before adding
    // "(2)", "(3)" and so on. Example: a second grid named "DBGridEh1" gives "DBGridEh1(2)".
    for (int i = 2; used.contains(unique.toLower()); ++i) unique = name.left(31 - 3) + QStringLiteral("(%1)").arg(i);
    used.insert(unique.toLower());
    return unique;
}

// A day or a moment as the grids show it ("2026-12-13", "2026-12-13 09:30:00", or a date
// value), for writing as a spreadsheet date; invalid when the value is not one.
QDateTime asMoment(const QVariant& v, bool* withTime)
{
    *withTime = false;
    // A QDate becomes midnight and a QDateTime is kept with its time. Strings are tried by shape:
    // 10 characters with dashes at positions 4 and 7 count as a day; 19 or 16 characters with a
    // dash at 4 and a space at 10 count as a moment with or without seconds. Any other value is
    // invalid and falls through to text.
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) {
        *withTime = true;
        return v.toDateTime();
    }
    if (v.typeId() != QMetaType::QString) return {};
    const QString s = v.toString();
    if (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if ((s.size() == 19 || s.size() == 16) && s.at(4) == QLatin1Char('-') && s.at(10) == QLatin1Char(' ')) {
        const QDateTime t = QDateTime::fromString(s, s.size() == 19 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
        *withTime = t.isValid();
        return t;
    }
    return {};
}

} // namespace

bool WriteGridsToXlsx(const QList<DataGrid*>& grids, const QString& path, QString* error)
{
    // Encodes the path in the file system's form, for the C library's open.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("无法创建文件：%1").arg(path);
        return false;
    }
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    format_set_align(title, LXW_ALIGN_CENTER);
    // Caches one format per distinct display format string for the whole workbook, so each one is
    // added only once, however many columns or sheets use it.
    QHash<QString, lxw_format*> numberFormats;
    // Days and moments are spreadsheet dates in the grids' own notation, so they filter and sort as dates.
    lxw_format* dayFormat = workbook_add_format(wb);
    format_set_num_format(dayFormat, "yyyy-mm-dd");
    lxw_format* momentFormat = workbook_add_format(wb);
    format_set_num_format(momentFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* shortMomentFormat = workbook_add_format(wb);
    format_set_num_format(shortMomentFormat, "yyyy-mm-dd hh:mm");
    QSet<QString> used;

    int n = 0;
    for (DataGrid* grid : grids) {
        ++n;
        const QByteArray name = sheetName(grid, n, used).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        const GridModel* model = grid->gridModel();
        QList<int> cols;
        // cols maps each sheet column to its grid column; hidden columns are skipped. Example:
        // with grid columns 0, 2 and 3 visible, they become sheet columns 0, 1 and 2.
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->isColumnVisible(c)) cols << c;

        for (int x = 0; x < cols.size(); ++x) {
            const GridColumn& col = grid->columns().at(cols.at(x));
            worksheet_write_string(ws, 0, lxw_col_t(x), col.caption.toUtf8().constData(), title);
            lxw_format* f = nullptr;
            const QString format = model->displayFormat(cols.at(x));
            if (!format.isEmpty()) {
                f = numberFormats.value(format);
                if (!f) {
                    f = workbook_add_format(wb);
                    format_set_num_format(f, DisplayFormat::toSpreadsheet(format).toUtf8().constData());
                    numberFormats.insert(format, f);
                }
            }
            // Width is the grid width divided by 7, at least 4: 140 gives 20, and 21 gives 4. The
            // column's number format becomes the column's default format.
            worksheet_set_column(ws, lxw_col_t(x), lxw_col_t(x), std::max(4.0, col.width / 7.0), f);
        }
        // A grid without a source model gets only its title row.
        if (!grid->sourceModel()) continue;
        // Reads the rows not fetched yet, so the sheet holds the whole result and not just the
        // rows scrolled into view.
        const_cast<GridModel*>(model)->fetchAll();
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int x = 0; x < cols.size(); ++x) {
                const int c = cols.at(x);
                const GridColumn& col = grid->columns().at(c);
                const QVariant v = model->value(r, c);
                // Null and invalid cells stay blank.
                if (v.isNull() || !v.isValid()) continue;
                const lxw_row_t row = lxw_row_t(r + 1);
                bool withTime = false;
                // Dates are only tried on values that are neither check boxes nor numbers,
                // matching the order of the branches below.
                const QDateTime moment = col.checkBox || isNumber(v) ? QDateTime() : asMoment(v, &withTime);
                if (col.checkBox) {
                    worksheet_write_string(ws, row, lxw_col_t(x), v.toInt() != 0 ? "是" : "否", nullptr);
                } else if (isNumber(v)) {
                    worksheet_write_number(ws, row, lxw_col_t(x), v.toDouble(), numberFormats.value(model->displayFormat(c)));
                } else if (moment.isValid()) {
                    // Seconds are passed as a whole number, so milliseconds are dropped.
                    lxw_datetime d{moment.date().year(), moment.date().month(), moment.date().day(), moment.time().hour(),
                                   moment.time().minute(), double(moment.time().second())};
                    // A value with no time gets the day format. A 16-character "yyyy-MM-dd HH:mm"
                    // string gets the minutes format; any other moment is written with seconds.
                    lxw_format* f = !withTime ? dayFormat : v.toString().size() == 16 ? shortMomentFormat : momentFormat;
                    worksheet_write_datetime(ws, row, lxw_col_t(x), &d, f);
                } else
                    worksheet_write_string(ws, row, lxw_col_t(x), model->displayText(r, c).toUtf8().constData(), nullptr);
            }
        }
    }
    // The file is actually written on close, so write failures show up here.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("导出文件写入失败：%1").arg(QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

void ExportGridsToExcel(const QList<DataGrid*>& grids)
{
    // An empty list does nothing at all, not even the wait cursor.
    if (grids.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Milliseconds in the stamp keep two exports in the same second from sharing a file name.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"));
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = QDir(dir).filePath(QStringLiteral("导出_%1.xlsx").arg(stamp));
    QString error;
    const bool written = WriteGridsToXlsx(grids, path, &error);
    // Opening is tried only after a successful write; the cursor is restored before any prompt
    // appears.
    const bool opened = written && openExportedWorkbook(path);
    QApplication::restoreOverrideCursor();
    if (!written) {
        Prompt::info(error, Prompt::Warning);
        return;
    }
    if (opened) return;
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("没有可以打开电子表格的程序，导出的文件已写在：\n%1\n是否另存到其他位置？")
                                                    .arg(QDir::toNativeSeparators(path))))
        return;
    const QString target = askExportSavePath(QFileInfo(path).fileName());
    if (target.isEmpty()) return;
    // The existing target is removed first because QFile::copy does not overwrite. The temporary
    // file is left in place.
    QFile::remove(target);
    if (!QFile::copy(path, target)) {
        Prompt::info(QStringLiteral("文件保存失败：") + target, Prompt::Warning);
        return;
    }
    Prompt::info(QStringLiteral("导出文件已保存：%1").arg(QDir::toNativeSeparators(target)));
}
