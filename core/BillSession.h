#pragma once
#include "core/BillKind.h"
#include "core/BillLineSet.h"
#include "core/GoodsPick.h"
#include "database/Database.h"

#include <QObject>
#include <QVariantMap>
#include <memory>

// The life cycle of one bill window without the window: the bills of the period, the
// current bill and its lines, add, edit, delete, save with its checks in their order,
// line entry by code or bar code, line money and the bill total. Messages go through
// Prompt; the window asks focusField() where to put the focus after a refusal.
class BillSession : public QObject, public GoodsPickTarget {
    Q_OBJECT
public:
    explicit BillSession(const BillKind& kind, QObject* parent = nullptr);
    ~BillSession() override;

    const BillKind& kind() const { return m_kind; }
    BillLineSet& lines() { return *m_lines; }

    // Loads the bills of the period (and `billID`, also when older) and shows the given
    // bill or the first.
    void load(const QString& billID = {});
    void refresh();

    int billCount() const { return m_headers.size(); }
    int currentIndex() const { return m_current; }
    bool isEditing() const { return m_editing; }
    bool isAdding() const { return m_adding; }
    bool atFirst() const { return m_current <= 0; }
    bool atLast() const { return m_current >= m_headers.size() - 1; }
    void moveTo(int index);
    void prior() { moveTo(m_current - 1); }
    void next() { moveTo(m_current + 1); }
    bool locate(const QString& billID);

    QVariant header(const QString& field) const;
    void setHeader(const QString& field, const QVariant& value); // only while editing
    QString billID() const { return header(QStringLiteral("FBillID")).toString(); }

    // The header's default discount (empty = none), for kinds that have one.
    QVariant defaultDiscount;

    bool add();
    bool edit();
    bool remove();
    void cancel();
    bool save();

    // Deletes a line that has goods after "是否删除明细记录?"; the blank line stays.
    bool deleteLine(int row);
    // Enter in the code or bar-code column: caption is "条形码" or "商品编号".
    bool enterCode(int row, const QString& caption, const QString& text);
    // Fills a line from a goods row (code entry and the goods selector) and keeps one blank
    // line at the end.
    void fillFromGoods(int row, const QSqlRecord& goods);
    // F7 / the goods name button: false (with a message) on a line taken over from another bill.
    bool mayPickGoods(int row) const;

    // --- the goods dialog writes into the lines through these
    BillLineSet& pickLines() override { return *m_lines; }
    QVariant pickHeader(const QString& field) const override { return header(field); }
    QVariant pickDiscountBox() const override { return m_kind.defaultDiscount ? defaultDiscount : QVariant(); }

    // Field to focus after a refused save (empty when none).
    QString focusField() const { return m_focus; }
    // Rows for qryPrintTitel (header values by Chinese column name).
    QList<QSqlRecord> printTitle();

signals:
    void currentChanged();
    void stateChanged(bool editing);

private:
    bool referencesRefuse();
    bool refuse(const QString& message, const QString& focus = {});
    void calcLineMoney(int row);
    void sumBillMoney();
    void openLines();
    QString periodFilter(Params& params) const;

    BillKind m_kind;
    std::unique_ptr<BillLineSet> m_lines;
    QList<QVariantMap> m_headers;
    int m_current = -1;
    bool m_editing = false;
    bool m_adding = false;
    QVariantMap m_buffer; // the header while editing
    QString m_focus;
    bool m_calculating = false;
};
