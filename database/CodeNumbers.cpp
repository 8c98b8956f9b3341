#include "database/CodeNumbers.h"

#include <QHash>

namespace {
// Bill tables and their number prefixes: every table whose rows are numbered as bills
// (FBillID = FBillCode = prefix + yyyymmdd + sequence). Prefixes differ, so a bill ID names
// one bill across all bill tables.
const QHash<QString, QString>& prefixes()
{
    static const QHash<QString, QString> p = {
        // purchasing
        {"b_buymain", "CG"},        {"b_returnmain", "CT"},      {"b_accountpay", "FK"},
        // sales, members' money and the front counter
        {"s_sellmain", "XS"},       {"s_returnmain", "XT"},      {"s_accountpay", "SK"},
        {"s_salesmain", "CX"},      {"s_discountmain", "ZK"},    {"s_cashmain", "DY"},
        {"s_posmain", "LS"},        {"s_clientmoney", "CZ"},     {"s_timemain", "JC"},
        {"s_selltimemain", "XC"},
        // repair service
        {"wx_servicemain", "WX"},   {"wx_prizemain", "GJ"},      {"wx_footmain", "JS"},
        {"wx_returncall", "HF"},
        // events entered by hand
        {"s_event", "SJ"},
        // stock
        {"c_stockinitmain", "QC"},  {"c_stockmovemain", "DB"},   {"c_stocklosemain", "BS"},
        {"c_stockcheckmain", "PD"},
    };
    return p;
}

const QHash<QString, QString>& codeColumns()
{
    static const QHash<QString, QString> c = {
        {"bs_goodsinfo", "FGoodsCode"},       {"bs_type", "FTypeCode"},
        {"bs_clientinfo", "FClientCode"},     {"bs_clienttypeinfo", "FTypeCode"},
        {"bs_providerinfo", "FProviderCode"}, {"bs_employee", "FEmployeeCode"},
        {"bs_chargeinfo", "FChargeCode"},     {"bs_bankinfo", "FBankCode"},
        {"sys_userinfo", "FUserCode"},
    };
    return c;
}
} // namespace

QString CodeNumbers::billPrefix(const QString& table) { return prefixes().value(table.toLower()); }

QStringList CodeNumbers::billTables() { return prefixes().keys(); }

QString CodeNumbers::codeColumn(const QString& table, const QString& field)
{
    return codeColumns().value(table.toLower(), field);
}
