#include "database/CodeNumbers.h"

#include <QHash>

namespace {
// Bill header tables and their number prefixes. Each bill table adds its line here.
const QHash<QString, QString>& prefixes()
{
    static const QHash<QString, QString> p = {
        {"b_buymain", "CG"},      {"b_returnmain", "CT"},    {"b_paymain", "FK"},
        {"s_sellmain", "XS"},     {"s_returnmain", "XT"},    {"s_recivemain", "SK"},
        {"s_posmain", "LS"},      {"s_salesmain", "CX"},     {"s_cashmain", "DY"},
        {"s_discountmain", "ZK"}, {"s_moneymain", "CZ"},     {"s_timemain", "JC"},
        {"c_stockinitmain", "QC"}, {"c_stockmovemain", "DB"}, {"c_stocklosemain", "BS"},
        {"c_stockcheckmain", "PD"}, {"wx_servicemain", "WX"}, {"wx_prizemain", "GS"},
        {"wx_footmain", "JS"},    {"wx_sendmain", "PG"},     {"s_othermain", "QT"},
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
    };
    return c;
}
} // namespace

QString CodeNumbers::billPrefix(const QString& table) { return prefixes().value(table.toLower()); }

QString CodeNumbers::codeColumn(const QString& table, const QString& field)
{
    return codeColumns().value(table.toLower(), field);
}
