/*
 * Builds the stock-cost query window: a warehouse lookup and four spin boxes giving a first and a
 * last month. The query button checks the bounds with StockViewRules::moneyFilterError, passes the
 * first day of each bound month and the warehouse key to Sp_C_StockMoney and loads the rows into
 * qryMain; runQuery takes the same path.
 */
#include "stock/TfrmStockMoney.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "database/StockProcedures.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/LookupCombo.h"
#include "stock/StockViewRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

QARVO_REGISTER_WINDOW(TfrmStockMoney, "frmStockMoney")

namespace {
// The range is set before the value because a new QSpinBox only allows 0 to 99; setting 2026 first
// would be clamped to 99.
QSpinBox* spin(QWidget* parent, const QString& name, int from, int to, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(from, to);
    s->setValue(value);
    return s;
}
} // namespace

QueryWindowDef TfrmStockMoney::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmStockMoney";
    d.caption = "库存成本";
    d.moduleCode = "Tj010";
    d.size = {700, 500};
    // Footer row: the label "合计", a count of the warehouse rows and the sums of quantity and
    // money.
    d.columns = {GridColumn("FMonth", "月份", 80).footer("合计"),
                 GridColumn("FStockName", "仓库名称", 120).countFooter(),
                 GridColumn("FStockAmount", "库存数量", 100).right().sumFooter(),
                 GridColumn("FStockMoney", "库存金额", 120).right().sumFooter()};
    d.actions = {"act_Export", "act_Print"};
    return d;
}

TfrmStockMoney::TfrmStockMoney(QWidget* owner) : TQueryWindow(definition(), owner)
{
    filters->addWidget(new QLabel(QStringLiteral("仓库名称"), Panel1));
    cbStock = new LookupCombo(Panel1);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    ActionGuard::run([this] { cbStock->fill(DM->lookup(QStringLiteral("qryStock")), QStringLiteral("FStockName")); });
    filters->addWidget(cbStock);
    // The year comes from the server date when the data module exists, otherwise from the local
    // clock; the bounds then start as January to December of that year, e.g. 2026-01 to 2026-12.
    const int year = DM ? QDate::fromString(DM->GetServerDate(), Qt::ISODate).year() : QDate::currentDate().year();
    filters->addWidget(new QLabel(QStringLiteral("月份"), Panel1));
    seFromYear = spin(Panel1, QStringLiteral("seFromYear"), 1990, 2099, year);
    seFromMonth = spin(Panel1, QStringLiteral("seFromMonth"), 1, 12, 1);
    seToYear = spin(Panel1, QStringLiteral("seToYear"), 1990, 2099, year);
    seToMonth = spin(Panel1, QStringLiteral("seToMonth"), 1, 12, 12);
    filters->addWidget(seFromYear);
    filters->addWidget(seFromMonth);
    filters->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    filters->addWidget(seToYear);
    filters->addWidget(seToMonth);
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
}

void TfrmStockMoney::btnQueryClick()
{
    const QString refused =
        StockViewRules::moneyFilterError(seFromYear->value(), seFromMonth->value(), seToYear->value(), seToMonth->value());
    if (!refused.isEmpty()) {
        Prompt::info(refused);
        return;
    }
    // Each month is passed as its first day, e.g. 2026-03 to 2026-05 becomes 2026-03-01 and
    // 2026-05-01; the user never gives a day.
    const ProcedureRows rows = Sp_C_StockMoney(DM->AdoConn(), {QDate(seFromYear->value(), seFromMonth->value(), 1),
                                                               QDate(seToYear->value(), seToMonth->value(), 1),
                                                               cbStock->key().toString()});
    qryMain->setRows(rows.fields, rows.rows);
}
