/*
 * Supplies the data and the default layouts for printing workshop bills. data() derives the table
 * names from the kind's header table and adds four SQL datasets (the header and the three sets) to
 * a ReportData. Each template is built from bands in a fixed order: the title, a header for later
 * pages, one section per set, the summary and the page footer. A static initializer registers the
 * three templates under kWindowKey when the program loads, and also registers workOrder for the
 * estimate and settlement windows.
 */
#include "repair/RepairPrint.h"

#include "core/BillKind.h"
#include "printing/DefaultTemplates.h"

const QString RepairPrint::kWindowKey = QStringLiteral("frmServiceMain");
// The order matters: the registration below uses indexes 0 to 2 to pair each name with its
// template.
const QStringList RepairPrint::kReports = {QStringLiteral("维修项目"), QStringLiteral("配件明细"), QStringLiteral("费用明细")};

namespace {
// Runs once during static initialization; the bool exists only to force the lambda to run. It must
// stay below kWindowKey and kReports, because within one file those are initialized first only if
// they are defined first.
const bool templatesAdded = [] {
    DefaultTemplates::add(RepairPrint::kWindowKey, RepairPrint::kReports[0], RepairPrint::workOrder);
    DefaultTemplates::add(RepairPrint::kWindowKey, RepairPrint::kReports[1], RepairPrint::partsList);
    DefaultTemplates::add(RepairPrint::kWindowKey, RepairPrint::kReports[2], RepairPrint::chargesList);
    DefaultTemplates::add(QStringLiteral("frmPrizeMain"), QStringLiteral("估算单"), RepairPrint::workOrder);
    DefaultTemplates::add(QStringLiteral("frmFootMain"), QStringLiteral("结算单"), RepairPrint::workOrder);
    return true;
}();

// Drops the last four characters of the header table, so "WX_FootMain" gives "WX_Foot", and the
// set tables become WX_FootItem, WX_FootGoods and WX_FootCharge.
QString stem(const BillKind& kind) { return kind.headerTable.left(kind.headerTable.size() - 4); } // "WX_Service"

// True only for the settlement header table, compared case-insensitively; those are the bills
// whose name columns are editable in the layout.
bool namesKept(const BillKind& kind) { return kind.headerTable.compare(QStringLiteral("WX_FootMain"), Qt::CaseInsensitive) == 0; }
} // namespace

// Dataset order is fixed: qryMain at 0, then qryItem, qryGoods and qryCharge. The master fallback
// below relies on this order.
ReportData RepairPrint::data(const BillKind& kind, const QString& billID, const QString& caption, const ReportDataset& master)
{
    const QString s = stem(kind);
    const bool kept = namesKept(kind);
    ReportData d(master, caption);
    // Left joins keep the header row even when the bill has no client or no stock; billID is the
    // only parameter.
    ReportDataset head = ReportDataset::fromSql(
        QStringLiteral("qryMain"),
        QStringLiteral("select A.*, B.FClientCode, B.FClientName, S.FStockName from %1Main A"
                       " left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                       " left join Bs_StockInfo S on A.FStockID=S.FStockID where A.FBillID=?")
            .arg(s),
        {billID});
    // %1 is the line table, %2 the name expression and %3 the model expression. Lines come in
    // FListID order, and the catalogue code and unit are renamed to the FCode and FUnit the
    // templates use.
    const QString goods = QStringLiteral(
        "select A.*, G.FGoodsCode as FCode, %2 as FName, U.FChUnitName as FUnit, %3 as FModel from %1 A"
        " left join Bs_GoodsInfo G on A.FGoodsID=G.FGoodsID left join Bs_Unit U on A.FUnitID=U.FUnitID"
        " where A.FBillID=? order by A.FListID");
    // On settlements the line's own name and spec win, and the catalogue values fill in only when
    // the line's are null.
    const QString name = kept ? QStringLiteral("coalesce(A.FGoodsName,G.FGoodsName)") : QStringLiteral("G.FGoodsName");
    const QString model = kept ? QStringLiteral("coalesce(A.FSpec,G.FSpec)") : QStringLiteral("G.FSpec");
    d.addDataset(head);
    // For a repair order, s + "Item" gives WX_ServiceItem; parts live in the "Goods" table, not a
    // "Parts" one.
    d.addDataset(ReportDataset::fromSql(QStringLiteral("qryItem"), goods.arg(s + QStringLiteral("Item"), name, model), {billID}));
    d.addDataset(ReportDataset::fromSql(QStringLiteral("qryGoods"), goods.arg(s + QStringLiteral("Goods"), name, model), {billID}));
    d.addDataset(ReportDataset::fromSql(
        QStringLiteral("qryCharge"),
        QStringLiteral("select A.*, C.FChargeCode as FCode, %2 as FName from %1Charge A"
                       " left join Bs_ChargeInfo C on A.FChargeID=C.FChargeID where A.FBillID=? order by A.FListID")
            .arg(s, kept ? QStringLiteral("coalesce(A.FChargeName,C.FChargeName)") : QStringLiteral("C.FChargeName")),
        {billID}));
    // With the default empty master, details index 1, which is qryItem because the header was
    // added first, becomes the master.
    if (d.master.name.isEmpty()) d.master = d.details.value(1); // the items
    return d;
}

namespace {
// The printable width; every x position and every section's column widths are measured against it.
constexpr double kWidth = 190;

ReportObject text(const QString& name, double x, double y, double w, double h, const QString& t, double size = 9,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false)
{
    ReportObject o;
    o.type = ObjectType::Text;
    o.name = name;
    o.geometry = QRectF(x, y, w, h);
    o.text = t;
    o.font.size = size;
    o.font.bold = bold;
    o.align = align;
    return o;
}

ReportBand band(BandType type, const QString& name, double height, const QString& dataset = {})
{
    ReportBand b;
    b.type = type;
    b.name = name;
    b.height = height;
    b.dataset = dataset;
    return b;
}

// The header a customer signs under: shop title, bill, owner and car.
ReportBand title(const QString& heading)
{
    // The heading is placed after a [TITLE] tag, and workOrder passes an empty heading, so only
    // the tag remains.
    ReportBand b = band(BandType::ReportTitle, QStringLiteral("标题"), 44);
    b.objects << text(QStringLiteral("标题文字"), 0, 0, kWidth, 10, QStringLiteral("[TITLE]") + heading, 16,
                      Qt::AlignCenter, true);
    const QList<QStringList> rows = {
        {"单号：[qryMain.FBillCode]", "开单日期：[qryMain.FBillDate]", "进厂日期：[qryMain.FInDate]", "出厂日期：[qryMain.FOutDate]"},
        {"车主姓名：[qryMain.FClientName]", "会员卡号：[qryMain.FClientCode]", "电话：[qryMain.FPhone]", "手机：[qryMain.FMobile]"},
        {"车牌号：[qryMain.FCarNum]", "汽车品牌：[qryMain.FCarBrand]", "车型：[qryMain.FCarModel]", "颜色：[qryMain.FColourName]"},
        {"发动机：[qryMain.FEngineNum]", "底盘：[qryMain.FUnderpanNum]", "里程：[qryMain.FRunNum]", "油表：[qryMain.FGas]"},
        {"业务类别：[qryMain.FYWType]", "维修方式：[qryMain.FServiceType]", "送修人：[qryMain.FSXMan]", "主修人：[qryMain.FZXMan]"}};
    // Five rows of four cells, each kWidth/4 = 47.5 wide and 5.5 high from y 12. For example, row
    // 2, column 3 sits at x 142.5, y 23; cells are named 头 plus row and column so the names stay
    // distinct.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            b.objects << text(QStringLiteral("头%1%2").arg(r).arg(c), c * kWidth / 4, 12 + r * 5.5, kWidth / 4, 5.5, rows[r][c]);
    // The repair request line sits under the fifth row, at y 12 + 5 × 5.5 = 39.5, spanning the
    // full width.
    b.objects << text(QStringLiteral("报修"), 0, 12 + 5 * 5.5, kWidth, 5.5, QStringLiteral("车主报修：[qryMain.FDepict]"));
    return b;
}

// From page 2 on: which bill and whose car the page belongs to.
ReportBand continuedHeader()
{
    // Hidden on page 1, where the title band already shows these fields.
    ReportBand b = band(BandType::PageHeader, QStringLiteral("续页页眉"), 8);
    b.onFirstPage = false;
    b.objects << text(QStringLiteral("续页单号"), 0, 1, kWidth / 3, 6, QStringLiteral("单号：[qryMain.FBillCode]"))
              << text(QStringLiteral("续页日期"), kWidth / 3, 1, kWidth / 3, 6, QStringLiteral("开单日期：[qryMain.FBillDate]"))
              << text(QStringLiteral("续页车主"), 2 * kWidth / 3, 1, kWidth / 3, 6,
                      QStringLiteral("车主：[qryMain.FClientName]  [qryMain.FCarNum]"), 9, Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

// One printed column: its title, the field expression shown per line, its width, and whether it
// aligns right as a number.
struct Column {
    QString caption, expr;
    double width;
    bool number = false;
};

// One set: its caption and column titles, a framed row per line, the subtotal.
QList<ReportBand> section(const QString& caption, const QString& dataset, const QList<Column>& cols, const QString& key)
{
    // The header band holds the set caption on its first 6 units and the shaded column titles from
    // y 6.5. The row band repeats per record of `dataset`, and the footer carries the subtotal.
    ReportBand head = band(BandType::ColumnHeader, caption + QStringLiteral("标题"), 13);
    head.objects << text(caption, 0, 0, kWidth, 6, caption, 10, Qt::AlignLeft | Qt::AlignVCenter, true);
    ReportBand row = band(BandType::MasterData, caption, 6, dataset);
    ReportBand foot = band(BandType::MasterFooter, caption + QStringLiteral("小计"), 6.5);
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        const Qt::Alignment align = (c.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Names join the key and the index, for example 项列0 and 配列0, so names stay unique when
        // workOrder places all three sections in one template.
        ReportObject t = text(QStringLiteral("%1列%2").arg(key).arg(i), x, 6.5, c.width, 6.5, c.caption, 9, Qt::AlignCenter, true);
        t.frame = FrameAll;
        t.fill = QColor(235, 235, 235);
        head.objects << t;
        ReportObject v = text(QStringLiteral("%1值%2").arg(key).arg(i), x, 0, c.width, 6, c.expr, 9, align);
        v.frame = FrameAll;
        row.objects << v;
        x += c.width;
    }
    // Sums FAllMoney over this set's dataset only, for example "维修项目小计：[FORMAT(SUM([FAllMoney],
    // qryItem), '#,0.00')]".
    ReportObject sum = text(key + QStringLiteral("小计"), 0, 0, kWidth, 6.5,
                            QStringLiteral("%1小计：[FORMAT(SUM([FAllMoney], %2), '#,0.00')]").arg(caption, dataset), 9,
                            Qt::AlignRight | Qt::AlignVCenter, true);
    foot.objects << sum;
    return {head, row, foot};
}

QList<ReportBand> items()
{
    // The widths add up to 190 (24+48+18+20+18+24+18+20), exactly kWidth; parts and charges also
    // add up to 190.
    return section(QStringLiteral("维修项目"), QStringLiteral("qryItem"),
                   {{"项目编号", "[FCode]", 24},
                    {"项目名称", "[FName]", 48},
                    {"工时", "[FORMAT([FAmount], '0.##')]", 18, true},
                    {"单价", "[FORMAT([FPrice], '#,0.00')]", 20, true},
                    {"折扣率%", "[FDiscount]", 18, true},
                    {"金额", "[FORMAT([FAllMoney], '#,0.00')]", 24, true},
                    {"结算方式", "[FType]", 18},
                    {"备注", "[FRemark]", 20}},
                   QStringLiteral("项"));
}

QList<ReportBand> parts()
{
    return section(QStringLiteral("维修配件"), QStringLiteral("qryGoods"),
                   {{"商品编号", "[FCode]", 22},
                    {"商品名称", "[FName]", 34},
                    {"规格型号", "[FModel]", 18},
                    {"单位", "[FUnit]", 10},
                    {"数量", "[FORMAT([FAmount], '0.##')]", 18, true},
                    {"单价", "[FORMAT([FPrice], '#,0.00')]", 20, true},
                    {"折扣率%", "[FDiscount]", 18, true},
                    {"金额", "[FORMAT([FAllMoney], '#,0.00')]", 22, true},
                    {"结算方式", "[FType]", 16},
                    {"备注", "[FRemark]", 12}},
                   QStringLiteral("配"));
}

QList<ReportBand> charges()
{
    return section(QStringLiteral("其他费用"), QStringLiteral("qryCharge"),
                   {{"费用编号", "[FCode]", 30}, {"费用名称", "[FName]", 60}, {"金额", "[FORMAT([FAllMoney], '#,0.00')]", 30, true},
                    {"备注", "[FRemark]", 70}},
                   QStringLiteral("费"));
}

// The total in words and figures, the people and the customer's signature. `total` is an
// expression of the amount.
ReportBand summary(const QString& total)
{
    // `total` is pasted twice, once in words through SmallTOBig and once in figures, so it must be
    // a bare expression with no brackets of its own.
    ReportBand b = band(BandType::Summary, QStringLiteral("合计"), 30);
    b.objects << text(QStringLiteral("大写金额"), 0, 2, 130, 6.5, QStringLiteral("合计金额（大写）：[SmallTOBig(%1)]").arg(total), 10,
                      Qt::AlignLeft | Qt::AlignVCenter, true)
              << text(QStringLiteral("金额"), 130, 2, 60, 6.5, QStringLiteral("合计金额：[FORMAT(%1, '#,0.00')]").arg(total), 10,
                      Qt::AlignRight | Qt::AlignVCenter, true)
              << text(QStringLiteral("人员"), 0, 10, kWidth, 6,
                      QStringLiteral("经手人：[qryMain.FJSMan]        送修人：[qryMain.FSXMan]        制单：[qryMain.FUserName]"))
              << text(QStringLiteral("确认"), 0, 16, kWidth, 6, QStringLiteral("以上项目、配件及费用经本人确认无误。"))
              << text(QStringLiteral("签字"), 0, 22, kWidth, 7,
                      QStringLiteral("客户签字：____________________        日期：______年____月____日"), 10);
    return b;
}

ReportBand pageFooter()
{
    ReportBand b = band(BandType::PageFooter, QStringLiteral("页脚"), 8);
    b.objects << text(QStringLiteral("打印日期"), 0, 1, 95, 6, QStringLiteral("打印日期：[DATE]"))
              << text(QStringLiteral("页码"), 95, 1, 95, 6, QStringLiteral("第 [PAGE] 页 / 共 [PAGES] 页"), 9, Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

ReportTemplate make(const QString& heading, const QList<ReportBand>& sets, const QString& total)
{
    ReportTemplate t;
    // The bands are added in print order; the sets go between the continued header and the
    // summary.
    t.bands << title(heading) << continuedHeader() << sets << summary(total) << pageFooter();
    return t;
}
} // namespace

ReportTemplate RepairPrint::workOrder()
{
    // The whole order takes its total from the header's stored FAllMoney, while the two lists
    // below sum their own dataset.
    return make({}, items() + parts() + charges(), QStringLiteral("[qryMain.FAllMoney]"));
}

ReportTemplate RepairPrint::partsList()
{
    return make(QStringLiteral("—配件明细"), parts(), QStringLiteral("SUM([FAllMoney], qryGoods)"));
}

ReportTemplate RepairPrint::chargesList()
{
    return make(QStringLiteral("—费用明细"), charges(), QStringLiteral("SUM([FAllMoney], qryCharge)"));
}
