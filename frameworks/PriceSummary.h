#pragma once
#include <QLabel>
#include <functional>

class BillSession;

// "原价合计：… 优惠金额：… 应收金额：…" under a sale's lines, and whether a spending band
// discounted it. Follows the session's lines and header.
class PriceSummary : public QLabel {
    Q_OBJECT
public:
    // `due`: the amount due as the bill would be saved (the counter's rounded total).
    PriceSummary(BillSession& bill, int set, std::function<double()> due, QWidget* parent = nullptr);
    void refresh();

private:
    BillSession& m_bill;
    int m_set;
    std::function<double()> m_due;
};
