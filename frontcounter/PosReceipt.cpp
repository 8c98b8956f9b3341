#include "frontcounter/PosReceipt.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ModalWindow.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"

#include <QPrinterInfo>
#include <QSettings>

namespace {
const QString kKey = QStringLiteral("frontcounter/receipt");
}

PosReceipt::Mode PosReceipt::mode()
{
    const QString v = WindowSizes::settings().value(kKey, QStringLiteral("print")).toString();
    return v == QLatin1String("preview") ? Mode::Preview : v == QLatin1String("off") ? Mode::Off : Mode::Print;
}

void PosReceipt::setMode(Mode m)
{
    WindowSizes::settings().setValue(kKey, m == Mode::Preview ? "preview" : m == Mode::Off ? "off" : "print");
}

ReportData PosReceipt::data(const QString& billID)
{
    ReportDataset lines = ReportDataset::fromSql(
        QStringLiteral("qryList"),
        QStringLiteral("select B.FGoodsCode,B.FGoodsName,A.FAmount,A.FPrice,A.FDiscount,A.FAllMoney from S_PosList A"
                       " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID where A.FBillID=? order by A.FListID"),
        {billID});
    ReportData d(lines, QStringLiteral("前台销售"));
    d.setTitleFromSql(QStringLiteral("select M.FBillCode 单号, C.FClientCode 会员卡号, C.FClientName 车主姓名,"
                                     " M.FUserName 经手人, M.FAllMoney 应收金额, M.FCardMoney 储值卡, M.FCashMoney 实收,"
                                     " M.FZeroMoney 找零, M.FAllMark 本次积分, C.FCardMoney 卡内余额"
                                     " from S_PosMain M left join Bs_ClientInfo C on M.FClientID=C.FClientID where M.FBillID=?"),
                      {billID});
    return d;
}

bool PosReceipt::afterSale(const QString& billID, QWidget* parent)
{
    const Mode m = mode();
    if (m == Mode::Off) return false;
    const ReportData d = data(billID);
    const QString form = ReceiptSettings::kSaleWindow;
    const QString name = DefaultTemplates::kReceiptName;
    if (m == Mode::Preview) {
        int id = 0;
        for (const ReportStore::Entry& e : ReportStore::list(form))
            if (e.name == name) id = e.id;
        if (id <= 0) {
            Prompt::info(QStringLiteral("没有找到小票模板“%1”，小票未打印！").arg(name), Prompt::Warning);
            return false;
        }
        PreviewReport(id, form, name, d, parent);
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        Prompt::info(QStringLiteral("没有设置打印机，小票未打印！单据已保存。"), Prompt::Warning);
        return false;
    }
    if (!PrintReport(form, name, 1, d)) {
        Prompt::info(QStringLiteral("小票打印失败！单据已保存。"), Prompt::Warning);
        return false;
    }
    return true;
}
