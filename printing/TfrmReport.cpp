/*
 * Manages the report templates stored for one window in one shared dialog. The list comes from
 * ReportStore, showing each report by name with its id kept in the row. Buttons add, rename,
 * delete, open in the designer, import from .frf, export to .frf, or restore defaults. setWindow
 * picks the window and its data source; each action writes to ReportStore and then calls reload,
 * which rebuilds the list and reselects the previous id. Input boxes, file dialogs and the
 * designer are reached through replaceable static function objects.
 */
#include "printing/TfrmReport.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "printing/DefaultTemplates.h"
#include "printing/FileDialogs.h"
#include "printing/ReportStore.h"
#include "printing/TfrmReportDesigner.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("报表文件 (*.frf)");

// Uses the current Prompt with an information icon and only an OK button.
void hint(const QString& text) { Prompt::current().show(QStringLiteral("提示"), text, Prompt::Information, Prompt::OkButton); }
} // namespace

// Returns nullopt on cancel, so a confirmed empty entry can be told apart from cancelling.
std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)> TfrmReport::askText =
    [](QWidget* parent, const QString& caption, const QString& label, const QString& value) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, value, &ok);
    if (!ok) return std::nullopt;
    return text;
};

std::function<QString(QWidget*, bool, const QString&)> TfrmReport::chooseFile =
    [](QWidget* parent, bool save, const QString& suggested) {
        return save ? FileDialogs::saveFile(parent, QStringLiteral("导出"), suggested, kFilter)
                    : FileDialogs::openFile(parent, QStringLiteral("引入"), kFilter);
    };

std::function<void(QWidget*, const ReportTemplate&, const QString&, const ReportData&, std::function<void(const ReportTemplate&)>)>
    TfrmReport::openDesigner = [](QWidget* parent, const ReportTemplate& tpl, const QString& title, const ReportData& data,
                                  std::function<void(const ReportTemplate&)> save) {
        TfrmReportDesigner designer(tpl, data, title, parent);
        designer.onSave = std::move(save);
        designer.exec();
    };

// QPointer becomes null if the editor is deleted, so a later call creates a new one instead of
// returning a dangling reference; otherwise the editor lives until the application is about to
// quit.
TfrmReport& TfrmReport::instance()
{
    static QPointer<TfrmReport> editor;
    if (!editor) {
        editor = new TfrmReport;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, editor, &QObject::deleteLater);
    }
    return *editor;
}

// m_held starts as the default list template, so a report added before any design or import is a
// copy of it.
TfrmReport::TfrmReport(QWidget* parent) : QDialog(parent), m_held(DefaultTemplates::listTemplate())
{
    setWindowTitle(QStringLiteral("报表编辑器"));
    resize(420, 360);
    m_grid = new QTableWidget(0, 1, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("名称")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double-clicking any cell opens the designer on the current row, the same as the 设计 button.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { designReport(); });

    auto* buttons = new QVBoxLayout;
    auto button = [&](const QString& caption, void (TfrmReport::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("增加"), &TfrmReport::addReport);
    button(QStringLiteral("修改"), &TfrmReport::renameReport);
    button(QStringLiteral("删除"), &TfrmReport::deleteReport);
    button(QStringLiteral("设计"), &TfrmReport::designReport);
    button(QStringLiteral("引入"), &TfrmReport::importReport);
    button(QStringLiteral("导出"), &TfrmReport::exportReport);
    button(QStringLiteral("恢复默认"), &TfrmReport::resetReports);
    buttons->addStretch();
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(back);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void TfrmReport::setWindow(const QString& formName, ReportDataProvider data)
{
    m_formName = formName;
    m_data = std::move(data);
    reload();
}

// Reloading on every show picks up store changes made while the editor was hidden.
void TfrmReport::showEvent(QShowEvent* e)
{
    reload();
    QDialog::showEvent(e);
}

void TfrmReport::reload()
{
    // The id is read before the rows are cleared, because clearing loses the current row.
    const int keepId = currentId();
    m_grid->setRowCount(0);
    const auto entries = ReportStore::list(m_formName);
    m_grid->setRowCount(int(entries.size()));
    // If the old id is still listed its row is reselected, otherwise the first row; an empty list
    // selects nothing. With ids 4, 7, 9 and 7 current, row 1 stays selected; after 7 is deleted,
    // row 0 is selected.
    int select = entries.isEmpty() ? -1 : 0;
    for (int i = 0; i < entries.size(); ++i) {
        auto* item = new QTableWidgetItem(entries[i].name);
        item->setData(Qt::UserRole, entries[i].id);
        m_grid->setItem(i, 0, item);
        if (entries[i].id == keepId) select = i;
    }
    if (select >= 0) selectRow(select);
}

int TfrmReport::rowCount() const { return m_grid->rowCount(); }
QString TfrmReport::nameAt(int row) const { return m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString(); }
void TfrmReport::selectRow(int row) { m_grid->setCurrentCell(row, 0); }

int TfrmReport::currentId() const
{
    const QTableWidgetItem* item = m_grid->currentRow() >= 0 ? m_grid->item(m_grid->currentRow(), 0) : nullptr;
    // Returns 0 when no row is selected; every action below treats 0 as nothing to act on.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

namespace {
// exceptId lets a rename keep its own name; add passes 0, so every existing entry counts as taken.
bool nameTaken(const QString& formName, const QString& name, int exceptId)
{
    for (const ReportStore::Entry& e : ReportStore::list(formName))
        if (e.name == name && e.id != exceptId) return true;
    return false;
}
} // namespace

void TfrmReport::addReport()
{
    const auto name = askText(this, QStringLiteral("增加报表"), QStringLiteral("名称"), QStringLiteral("报表一"));
    if (!name) return;
    // The name is trimmed before the emptiness and duplicate checks and before storing, so " A "
    // and "A" collide.
    if (name->trimmed().isEmpty()) {
        hint(QStringLiteral("报表名称不能为空!"));
        return;
    }
    if (nameTaken(m_formName, name->trimmed(), 0)) {
        hint(QStringLiteral("报表名称已经存在!"));
        return;
    }
    ReportStore::add(m_formName, name->trimmed(), m_held);
    reload();
    // Selects the last row after reloading, relying on the store listing the new entry last.
    selectRow(rowCount() - 1);
}

void TfrmReport::renameReport()
{
    const int id = currentId();
    if (!id) return;
    const auto name = askText(this, QStringLiteral("修改报表"), QStringLiteral("名称"), nameAt(m_grid->currentRow()));
    if (!name) return;
    if (name->trimmed().isEmpty()) {
        hint(QStringLiteral("名称不能为空!"));
        return;
    }
    if (nameTaken(m_formName, name->trimmed(), id)) {
        hint(QStringLiteral("报表名称已经存在!"));
        return;
    }
    ReportStore::rename(id, name->trimmed());
    reload();
}

void TfrmReport::resetReports()
{
    // Does nothing when no window is set or DM is null.
    if (m_formName.isEmpty() || !DM) return;
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否恢复本窗口的默认报表?"), Prompt::Question)) return;
    const int added = DefaultTemplates::reset(DM->AdoConn(), m_formName);
    reload();
    // added is the number of templates the reset restored; zero means all defaults were already
    // present.
    Prompt::info(added ? QStringLiteral("已恢复%1个默认报表。").arg(added) : QStringLiteral("默认报表都在，无需恢复。"));
}

void TfrmReport::deleteReport()
{
    const int id = currentId();
    if (!id) return;
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除当前报表?"), Prompt::Question)) return;
    ReportStore::remove(id);
    reload();
}

void TfrmReport::designReport()
{
    const int id = currentId();
    if (!id) return;
    QString error;
    const auto tpl = ReportStore::load(id, &error);
    // On a failed load the store's error text is shown and the designer is not opened.
    if (!tpl) {
        Prompt::info(error);
        return;
    }
    // The template is held before designing, so the next added report copies it even if the
    // designer closes without saving.
    m_held = *tpl;
    const QString title = nameAt(m_grid->currentRow());
    // Without a data provider the designer gets an empty ReportData. The save callback writes to
    // the same id and also makes the saved template the held one.
    openDesigner(this, *tpl, title, m_data ? m_data() : ReportData{}, [this, id](const ReportTemplate& saved) {
        ReportStore::save(id, saved);
        m_held = saved;
    });
}

void TfrmReport::importReport()
{
    const QString path = chooseFile(this, false, QString());
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompt::info(QStringLiteral("无法读取文件“%1”!").arg(path));
        return;
    }
    QString error;
    const auto tpl = ReportTemplate::fromJson(f.readAll(), &error);
    if (!tpl) {
        Prompt::info(error);
        return;
    }
    // The report name is the file name minus its last four characters, the ".frf" extension:
    // "sales.frf" gives "sales". A name that is blank after trimming falls back to 报表一.
    QString name = QFileInfo(path).fileName();
    name.chop(4);
    if (name.trimmed().isEmpty()) name = QStringLiteral("报表一");
    m_held = *tpl;
    ReportStore::add(m_formName, name, *tpl);
    reload();
    selectRow(rowCount() - 1);
}

void TfrmReport::exportReport()
{
    const int id = currentId();
    if (!id) return;
    const QString path = chooseFile(this, true, nameAt(m_grid->currentRow()) + QStringLiteral(".frf"));
    if (path.isEmpty()) return;
    QFile f(path);
    // Truncate replaces any existing file; a failed open and a negative write result both report
    // the path.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ReportStore::document(id)) < 0) {
        Prompt::info(QStringLiteral("无法写入文件“%1”!").arg(path));
        return;
    }
}
