// Demo shop: the other income and expense of the last six months as the shop's accountant
// entered them — rent and utilities every month, the odd repair of equipment, the sale of
// used oil and scrap parts.
#include "accounts/TOtherMoneyWindow.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/grid/RowSet.h"

#include <QDate>

namespace {
// One demo entry, dated by whole months before the server date and a day of that month.
struct Item {
    int monthsAgo, day;
    const char* name;
    double money;
    const char* remark;
};

void fill(const OtherMoneyKind& kind, const QList<Item>& items)
{
    // A table that already has rows is left alone, so running the demo step twice adds nothing;
    // the count is compared as text.
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind.table)) != QLatin1String("0")) return;
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    RowSet rows;
    // "WHERE 1=2" opens the table's columns with no rows, used only to append and post new ones.
    rows.setSql(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(kind.table));
    rows.setUpdateTable(kind.table, kind.keyField);
    rows.open();
    for (const Item& it : items) {
        const QDate month = today.addMonths(-it.monthsAgo);
        // The day is clamped to the month's length, e.g. day 31 in a 30-day month becomes day 30.
        const QDate date(month.year(), month.month(), std::min(it.day, month.daysInMonth()));
        // Entries of the current month dated after today are skipped, e.g. day 20 when the server
        // date is the 12th.
        if (date > today) continue;
        const QString key = DM->GetBillCode(kind.table, kind.keyField, 0);
        // Without a new key, or when a post fails below, the fill of this table stops at that
        // entry.
        if (key.isEmpty()) return;
        const int row = rows.append();
        rows.setValue(row, kind.keyField, key);
        rows.setValue(row, "FDate", date.toString(Qt::ISODate));
        rows.setValue(row, "FItemName", QString::fromUtf8(it.name));
        rows.setValue(row, "FItemMoney", it.money);
        rows.setValue(row, "FRemark", QString::fromUtf8(it.remark));
        if (!rows.post()) return;
    }
}

void fillOtherMoney()
{
    QList<Item> expense, income;
    // Indexed by months ago: power[0] is the current month's bill, power[5] the oldest.
    const double power[] = {1180.5, 1265.0, 1342.8, 1098.3, 1020.6, 1156.9};
    // m runs from 5 down to 0, six months with the oldest entered first.
    for (int m = 5; m >= 0; --m) {
        expense << Item{m, 1, "房租", 8000, "店面租金（月付）"} << Item{m, 10, "水电费", power[m], "上月水电"}
                << Item{m, 15, "员工餐费", 1500 + 60.0 * m, "午餐补贴"};
        // m % 3 cycles 0, 1, 2, so the used-oil income is 260, 295 or 330.
        income << Item{m, 20, "废机油回收", 260 + 35.0 * (m % 3), "回收站上门收购"};
    }
    expense << Item{4, 8, "设备维修", 680, "举升机液压阀更换"} << Item{2, 18, "宣传费", 1200, "小区电梯广告一个月"}
            << Item{1, 25, "办公用品", 236.5, "打印纸、收据本"};
    income << Item{5, 12, "场地出租", 1500, "洗车位外包（季度）"} << Item{2, 12, "场地出租", 1500, "洗车位外包（季度）"}
           << Item{3, 6, "废旧配件回收", 420, "旧电瓶、旧轮胎"};
    fill(OtherMoneyKind::expense(), expense);
    fill(OtherMoneyKind::income(), income);
}
} // namespace

QARVO_REGISTER_DEMO(other_money, 75, fillOtherMoney)
