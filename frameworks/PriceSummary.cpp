/*
 * A label that sums one line set of a bill session: the list total, the discount and the amount
 * due. It is rebuilt on every data, row or reset change of those lines and on the session's
 * current and state changes. The amount due comes from the caller's function, the discount is the
 * list total minus that amount, and a note is added when a line's FPriceFrom contains
 * Pricing::kBand.
 */
#include "frameworks/PriceSummary.h"

#include "core/BillSession.h"
#include "core/Pricing.h"

#include <QLocale>

namespace {
// Two decimals in the Chinese locale, for example 1234.5 gives "1,234.50".
QString money(double v) { return QLocale(QLocale::Chinese, QLocale::China).toString(v, 'f', 2); }
} // namespace

PriceSummary::PriceSummary(BillSession& bill, int set, std::function<double()> due, QWidget* parent)
    : QLabel(parent), m_bill(bill), m_set(set), m_due(std::move(due))
{
    setObjectName(QStringLiteral("lblPriceSummary"));
    setTextFormat(Qt::PlainText);
    BillLineSet& lines = bill.lines(set);
    connect(&lines, &QAbstractItemModel::dataChanged, this, &PriceSummary::refresh);
    connect(&lines, &QAbstractItemModel::rowsRemoved, this, &PriceSummary::refresh);
    connect(&lines, &QAbstractItemModel::rowsInserted, this, &PriceSummary::refresh);
    connect(&lines, &QAbstractItemModel::modelReset, this, &PriceSummary::refresh);
    connect(&bill, &BillSession::currentChanged, this, &PriceSummary::refresh);
    connect(&bill, &BillSession::stateChanged, this, &PriceSummary::refresh);
    refresh();
}

void PriceSummary::refresh()
{
    const BillLineSet& lines = m_bill.lines(m_set);
    bool band = false;
    // The loop stops at the first line priced by a band.
    for (int r = 0; r < lines.lineCount() && !band; ++r)
        band = lines.value(r, QStringLiteral("FPriceFrom")).toString().contains(Pricing::kBand);
    const double list = Pricing::listTotal(lines);
    // Without a due function the amount due is 0, so the discount shows the whole list total.
    const double due = m_due ? m_due() : 0;
    QString text = QStringLiteral("原价合计：%1　　优惠金额：%2　　应收金额：%3").arg(money(list), money(list - due), money(due));
    if (band) text += QStringLiteral("　　（已享满额折扣）");
    setText(text);
}
