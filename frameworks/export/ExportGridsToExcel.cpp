#include "frameworks/export/ExportGridsToExcel.h"

#include "core/Prompt.h"
#include "frameworks/LongWork.h"
#include "frameworks/LongWorkDialog.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "printing/DesktopFiles.h"
#include "printing/FileDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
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
    for (int i = 2; used.contains(unique.toLower()); ++i) unique = name.left(31 - 3) + QStringLiteral("(%1)").arg(i);
    used.insert(unique.toLower());
    return unique;
}

// A day or a moment as the grids show it ("2026-12-13", "2026-12-13 09:30:00"), for writing as
// a spreadsheet date; invalid when the text is not one.
QDateTime asMoment(const QString& s, bool* withTime)
{
    *withTime = false;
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

XlsxSheet::XlsxSheet(DataGrid* grid, int n, QSet<QString>& used)
{
    name = sheetName(grid, n, used);
    const GridModel* model = grid->gridModel();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (!grid->isColumnVisible(c)) continue;
        const GridColumn& col = grid->columns().at(c);
        m_source << c;
        columns << Column{col.caption, std::max(4.0, col.width / 7.0), model->displayFormat(c), col.checkBox};
    }
}

int XlsxSheet::take(DataGrid* grid, int from, int count)
{
    const GridModel* model = grid->gridModel();
    if (!grid->sourceModel()) return 0;
    const int to = std::min(model->rowCount(), from + count);
    for (int r = from; r < to; ++r) {
        QVariantList row;
        row.reserve(m_source.size());
        for (int x = 0; x < m_source.size(); ++x) {
            const int c = m_source.at(x);
            const QVariant v = model->value(r, c);
            if (v.isNull() || !v.isValid()) row << QVariant();
            else if (columns.at(x).checkBox) row << QString(v.toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否"));
            else if (isNumber(v)) row << v.toDouble();
            else row << model->displayText(r, c);
        }
        rows << row;
    }
    return to - from;
}

bool WriteSheetsToXlsx(const QList<XlsxSheet>& sheets, const QString& path, QString* error,
                       const std::function<bool(qint64 done, qint64 total)>& progress)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("无法创建文件：%1").arg(path);
        return false;
    }
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    format_set_align(title, LXW_ALIGN_CENTER);
    QHash<QString, lxw_format*> numberFormats;
    // Days and moments are spreadsheet dates in the grids' own notation, so they filter and sort as dates.
    lxw_format* dayFormat = workbook_add_format(wb);
    format_set_num_format(dayFormat, "yyyy-mm-dd");
    lxw_format* momentFormat = workbook_add_format(wb);
    format_set_num_format(momentFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* shortMomentFormat = workbook_add_format(wb);
    format_set_num_format(shortMomentFormat, "yyyy-mm-dd hh:mm");
    qint64 total = 0, done = 0;
    for (const XlsxSheet& sheet : sheets) total += sheet.rows.size();

    for (const XlsxSheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        QList<lxw_format*> formats;
        for (int x = 0; x < sheet.columns.size(); ++x) {
            const XlsxSheet::Column& col = sheet.columns.at(x);
            worksheet_write_string(ws, 0, lxw_col_t(x), col.caption.toUtf8().constData(), title);
            lxw_format* f = nullptr;
            if (!col.format.isEmpty()) {
                f = numberFormats.value(col.format);
                if (!f) {
                    f = workbook_add_format(wb);
                    format_set_num_format(f, DisplayFormat::toSpreadsheet(col.format).toUtf8().constData());
                    numberFormats.insert(col.format, f);
                }
            }
            formats << f;
            worksheet_set_column(ws, lxw_col_t(x), lxw_col_t(x), col.width, f);
        }
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QVariantList& row = sheet.rows.at(r);
            for (int x = 0; x < row.size(); ++x) {
                const QVariant& v = row.at(x);
                if (!v.isValid()) continue;
                bool withTime = false;
                const QDateTime moment = v.typeId() == QMetaType::Double ? QDateTime() : asMoment(v.toString(), &withTime);
                if (v.typeId() == QMetaType::Double) {
                    worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(x), v.toDouble(), formats.at(x));
                } else if (moment.isValid()) {
                    lxw_datetime d{moment.date().year(), moment.date().month(), moment.date().day(), moment.time().hour(),
                                   moment.time().minute(), double(moment.time().second())};
                    lxw_format* f = !withTime ? dayFormat : v.toString().size() == 16 ? shortMomentFormat : momentFormat;
                    worksheet_write_datetime(ws, lxw_row_t(r + 1), lxw_col_t(x), &d, f);
                } else
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(x), v.toString().toUtf8().constData(), nullptr);
            }
            if (progress && (++done % 1000 == 0) && !progress(done, total)) {
                workbook_close(wb);
                QFile::remove(path);
                if (error) *error = QStringLiteral("导出已取消。");
                return false;
            }
        }
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("导出文件写入失败：%1").arg(QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

bool WriteGridsToXlsx(const QList<DataGrid*>& grids, const QString& path, QString* error)
{
    QList<XlsxSheet> sheets;
    QSet<QString> used;
    for (DataGrid* grid : grids) {
        const_cast<GridModel*>(grid->gridModel())->fetchAll();
        XlsxSheet sheet(grid, int(sheets.size()) + 1, used);
        sheet.take(grid, 0, grid->gridModel()->rowCount());
        sheets << std::move(sheet);
    }
    return WriteSheetsToXlsx(sheets, path, error);
}

namespace {
int g_running = 0;

// What happens after the file is written: open it, or offer to keep it elsewhere.
void offerWorkbook(const QString& path)
{
    if (openExportedWorkbook(path)) return;
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("没有可以打开电子表格的程序，导出的文件已写在：\n%1\n是否另存到其他位置？")
                                                    .arg(QDir::toNativeSeparators(path))))
        return;
    const QString target = askExportSavePath(QFileInfo(path).fileName());
    if (target.isEmpty()) return;
    QFile::remove(target);
    if (!QFile::copy(path, target)) {
        Prompt::info(QStringLiteral("文件保存失败：") + target, Prompt::Warning);
        return;
    }
    Prompt::info(QStringLiteral("导出文件已保存：%1").arg(QDir::toNativeSeparators(target)));
}

// One export: the grids' rows are copied on the window's thread a slice at a time between
// its events (a grid belongs to its thread), then the workbook is written off it.
class ExportRun : public QObject {
public:
    explicit ExportRun(const QList<DataGrid*>& grids)
    {
        ++g_running;
        for (DataGrid* g : grids) m_grids << g;
        QWidget* owner = grids.first()->window();
        m_work = new LongWork(this);
        m_dialog = new LongWorkDialog(m_work, owner, QStringLiteral("导出到Excel"), QStringLiteral("正在导出…"));
        connect(m_dialog, &QObject::destroyed, this, [this] { m_dialog = nullptr; });
        connect(m_work, &LongWork::ended, this, [this] {
            --g_running;
            deleteLater();
        });
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"));
        m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("导出_%1.xlsx").arg(stamp));
    }
    ~ExportRun() override { delete m_dialog; }

    void start()
    {
        // The copy runs as the work's first stage: the strip shows and "取消" stops it.
        m_work->start(
            [this](LongWork::Context& c) {
                // Wait for the window's thread to finish copying.
                while (!m_copied.loadAcquire()) {
                    c.checkCancel();
                    QThread::msleep(5);
                    c.progress(m_copiedRows.loadRelaxed(), m_totalRows.loadRelaxed(), QStringLiteral("正在读取…"));
                }
                if (m_copyFailed) return QVariant();
                QString error;
                const bool ok = WriteSheetsToXlsx(m_sheets, m_path, &error, [&c](qint64 done, qint64 total) {
                    if (c.cancelled()) return false;
                    c.progress(done, total, QStringLiteral("正在写入…"));
                    return true;
                });
                c.checkCancel();
                return ok ? QVariant(QString()) : QVariant(error.isEmpty() ? QStringLiteral("导出失败。") : error);
            },
            [this](const QVariant& result) {
                if (!result.isValid()) return;
                const QString error = result.toString();
                if (!error.isEmpty()) {
                    Prompt::info(error, Prompt::Warning);
                    return;
                }
                if (m_dialog) m_dialog->hide();
                offerWorkbook(m_path);
            });
        connect(m_work, &LongWork::cancelled, this, [this] { QFile::remove(m_path); });
        QTimer::singleShot(0, this, [this] { copySlice(); });
    }

private:
    void copySlice()
    {
        if (!m_work->isRunning()) return;
        QElapsedTimer t;
        t.start();
        while (m_grid < m_grids.size() && t.elapsed() < 30) {
            DataGrid* grid = m_grids.at(m_grid);
            if (!grid) {
                m_copyFailed = true;
                m_copied.storeRelease(1);
                return;
            }
            if (m_row == 0 && int(m_sheets.size()) == m_grid) {
                const_cast<GridModel*>(grid->gridModel())->fetchAll();
                m_sheets << XlsxSheet(grid, m_grid + 1, m_used);
                m_totalRows.fetchAndAddRelaxed(grid->gridModel()->rowCount());
            }
            const int n = m_sheets.last().take(grid, m_row, 2000);
            m_row += n;
            m_copiedRows.fetchAndAddRelaxed(n);
            if (n == 0) {
                ++m_grid;
                m_row = 0;
            }
        }
        if (m_grid >= m_grids.size()) {
            m_copied.storeRelease(1);
            return;
        }
        QTimer::singleShot(0, this, [this] { copySlice(); });
    }

    QList<QPointer<DataGrid>> m_grids;
    LongWork* m_work;
    LongWorkDialog* m_dialog;
    QString m_path;
    QList<XlsxSheet> m_sheets;
    QSet<QString> m_used;
    int m_grid = 0, m_row = 0;
    QAtomicInteger<qint64> m_totalRows{0};
    QAtomicInt m_copied{0};
    QAtomicInteger<qint64> m_copiedRows{0};
    bool m_copyFailed = false;
};
} // namespace

void ExportGridsToExcel(const QList<DataGrid*>& grids)
{
    if (grids.isEmpty()) return;
    (new ExportRun(grids))->start();
}

bool waitForExports(int ms)
{
    QElapsedTimer t;
    t.start();
    while (g_running > 0 && (ms < 0 || t.elapsed() < ms)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return g_running == 0;
}
