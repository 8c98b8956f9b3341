#include "stock/StockKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "masterdata/selection/LinePicks.h"

namespace {
bool isEmpty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Header, numbering, date and the lines every stock bill shares.
BillKind common(const QString& caption, const QString& title, const QString& key, const QString& module,
                const QString& table, const QString& lineTable, const QString& className)
{
    BillKind k;
    k.caption = caption;
    k.title = title;
    k.windowKey = key;
    k.moduleID = module;
    k.openBillKind = caption;
    k.className = className;
    k.headerTable = table;
    k.lookups = {"qryUnit", "qryColour", "qryStock", "qryEmployee"};
    k.lineSets = {LineSetKind::goods(lineTable, key)};
    return k;
}

// Number, date, the kind's own header checks, uniqueness, lines, line checks.
QList<SaveCheck> checks(const QList<SaveCheck>& own)
{
    return QList<SaveCheck>{SaveCheck::number(), SaveCheck::date(QStringLiteral("开单日期不能为空!"))} + own
         + QList<SaveCheck>{SaveCheck::unique(), SaveCheck::linesNotEmpty(), SaveCheck::lineChecks()};
}

// Copies header values into every filled line where they differ.
void copyToLines(BillSession& bill, const QStringList& fields)
{
    BillLineSet& lines = bill.lines();
    for (int r = 0; r < lines.lineCount(); ++r) {
        if (lines.isBlank(r)) continue;
        for (const QString& f : fields)
            if (lines.value(r, f) != bill.header(f)) lines.setValue(r, f, bill.header(f));
    }
}

bool sameWarehouses(const BillSession& bill)
{
    return bill.header("FOutStockID").toString() == bill.header("FInStockID").toString();
}
} // namespace

BillKind StockKinds::init()
{
    BillKind k = common("初始化库存", "初 始 化 库 存", "frmStockInitMain", "Stock003", "C_StockInitMain", "C_StockInitList",
                        "TfrmStockInitMain");
    k.saveChecks = checks({});
    k.addDefaults = {{"FAuditing", 0}};
    // While one bill is in force the opening stock is set: no other may be added.
    k.mayAdd = [](BillSession&) {
        if (DM->QueryValue("Select Count(*) From C_StockInitMain Where FAuditing=1") == QLatin1String("0")) return true;
        Prompt::info(QStringLiteral("仓库已初始化，不允许再次初始化！"), Prompt::Warning);
        return false;
    };
    k.referenceChecks = {{"Select Count(*) From C_StockInitMain Where FBillID=? and FAuditing=1",
                          "该单已启用，不允许，修改／删除！", true}};
    k.normalise = [](BillSession& bill) { copyToLines(bill, {"FAuditing"}); };
    // The lines move stock only while the bill is in force, and a bill in force is never
    // edited or deleted: saving and deleting move nothing. 启用 and 反启用 check instead.
    k.lineSets.first().stock = {};
    return k;
}

BillKind StockKinds::move()
{
    BillKind k = common("仓库调拨", "仓 库 调 拨", "frmStockMoveMain", "Stock001", "C_StockMoveMain", "C_StockMoveList",
                        "TfrmStockMoveMain");
    k.saveChecks = checks({SaveCheck::required("FOutStockID", "调出仓库不能为空！"),
                           SaveCheck::required("FInStockID", "调入仓库不能为空！"),
                           SaveCheck::custom([](BillSession& b) { return !sameWarehouses(b); },
                                             "调出仓库和调入仓库不能同仓库！", "FOutStockID")});
    k.printTitleSql = "SELECT (SELECT FStockName FROM Bs_StockInfo WHERE FStockID=:FInStockID) AS 调入仓库,"
                      " (SELECT FStockName FROM Bs_StockInfo WHERE FStockID=:FOutStockID) AS 调出仓库";
    // Lines typed before the warehouses were chosen take them at save.
    k.normalise = [](BillSession& bill) { copyToLines(bill, {"FOutStockID", "FInStockID"}); };
    k.mayPick = [](const BillSession& bill, bool byCode) {
        if (byCode) return true;
        if (isEmpty(bill.header("FOutStockID")) || isEmpty(bill.header("FInStockID"))) {
            Prompt::info(QStringLiteral("请先选择调出／调入仓库！"));
            return false;
        }
        if (sameWarehouses(bill)) {
            Prompt::info(QStringLiteral("调出仓库和调入仓库不能同仓库！"));
            return false;
        }
        return true;
    };
    LineSetKind& lines = k.lineSets.first();
    lines.checks = {LineCheck::custom(
                        [](BillSession&, BillLineSet& l, int r) {
                            return !isEmpty(l.value(r, "FOutStockID")) && !isEmpty(l.value(r, "FInStockID"));
                        },
                        QStringLiteral("调出／调入仓库不能为空!")),
                    LineCheck::notZero("FAmount", "数量不能为空或零!")};
    // Out of the first warehouse, into the second; edit and delete give the goods back.
    lines.stock = {"FOutStockID;FInStockID", "-FAmount", "-FAmount", "FAmount", {}};
    return k;
}

BillKind StockKinds::lose()
{
    BillKind k = common("报损报溢", "报 损 报 溢", "frmStockLoseMain", "Stock002", "C_StockLoseMain", "C_StockLoseList",
                        "TfrmStockLoseMain");
    k.saveChecks = checks({SaveCheck::required("FType", "损溢类型不能为空!")});
    k.normalise = [](BillSession& bill) { copyToLines(bill, {"FType"}); };
    // The type decides the sign of every line: it is needed before a line is filled.
    k.mayPick = [](const BillSession& bill, bool) {
        if (!isEmpty(bill.header("FType"))) return true;
        Prompt::info(QStringLiteral("损溢类型不能为空!"));
        return false;
    };
    LineSetKind& lines = k.lineSets.first();
    // 报损 takes stock out (as written); 报溢 turns the signs over.
    lines.stock = {"FStockID", "-FAmount", "-FAmount", "FAmount",
                   [](const BillSession& bill) { return bill.header("FType").toString() == QStringLiteral("报溢") ? -1 : 1; }};
    return k;
}

void StockKinds::checkMoney(BillSession& bill, BillLineSet& lines, int row)
{
    lines.setValue(row, "FAmount", lines.value(row, "FCheckAmount").toDouble() - lines.value(row, "FStockAmount").toDouble());
    LineRules::goodsMoney(bill, lines, row);
}

BillKind StockKinds::check()
{
    BillKind k = common("仓库盘点", "仓 库 盘 点", "frmStockCheckMain", "Stock004", "C_StockCheckMain", "C_StockCheckList",
                        "TfrmStockCheckMain");
    k.saveChecks = checks({SaveCheck::required("FStockID", "盘点仓库不能为空！")});
    k.printTitleSql = "SELECT FStockName AS 盘点仓库 FROM Bs_StockInfo WHERE FStockID=:FStockID";
    // Book quantities are of the counted warehouse: it stays while lines exist, and a line
    // of another warehouse is refused rather than moved.
    k.fixedWhileLines = {"FStockID"};
    k.mayPick = [](const BillSession& bill, bool) {
        if (!isEmpty(bill.header("FStockID"))) return true;
        Prompt::info(QStringLiteral("请先选择盘点仓库！"));
        return false;
    };
    LineSetKind& lines = k.lineSets.first();
    lines.lineMoney = &StockKinds::checkMoney;
    lines.moneyInputs = {"FCheckAmount", "FStockAmount", "FPrice", "FDiscount"};
    lines.checks = {LineCheck::notEmpty("FStockID", "盘点仓库不能为空!"),
                    LineCheck::custom([](BillSession& b, BillLineSet& l, int r) {
                                          return l.value(r, "FStockID").toString() == b.header("FStockID").toString();
                                      },
                                      QStringLiteral("明细仓库与盘点仓库不一致!")),
                    LineCheck::custom([](BillSession&, BillLineSet& l, int r) { return l.value(r, "FCheckAmount").toDouble() >= 0; },
                                      QStringLiteral("盘点数量不能小于零!"))};
    // Code entry finds the goods, then its one stock row in the counted warehouse; a code of
    // no goods is not in the warehouse either.
    lines.codeEntry.missMessage = "该仓库找不到相应的商品！";
    lines.codeEntry.fill = [](BillSession& bill, int, int, const QSqlRecord& goods) {
        BillLineSet& l = bill.lines();
        const QList<QSqlRecord> rows = DM->OpenSQL(
            "select A.*,B.FBarCode,B.FGoodsCode,B.FUnitID,B.FCostPrice from C_StockMain A"
            " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID where A.FStockID=? and A.FGoodsID=?",
            {bill.header("FStockID"), goods.value("FGoodsID")});
        if (rows.size() != 1) {
            Prompt::info(QStringLiteral("该仓库找不到相应的商品！"));
            return;
        }
        if (!LinePicks::writeStockRow(l, rows.first(), bill.header("FStockID"))) Prompt::info(QStringLiteral("该商品已存在！"));
    };
    // The difference moves stock (see docs/derived-values.md): a count below the book takes
    // stock out at save, and editing or deleting gives it back.
    lines.stock = {"FStockID", "FAmount", "FAmount", "-FAmount", {}};
    return k;
}

QARVO_REGISTER_BILL_KIND(StockKinds::init)
QARVO_REGISTER_BILL_KIND(StockKinds::move)
QARVO_REGISTER_BILL_KIND(StockKinds::lose)
QARVO_REGISTER_BILL_KIND(StockKinds::check)
