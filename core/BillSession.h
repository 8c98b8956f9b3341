#pragma once
#include "core/StockGuard.h"
#include "core/BillKind.h"
#include "core/BillLineSet.h"
#include "core/GoodsPick.h"
#include "database/Database.h"

#include <QObject>
#include <QVariantMap>
#include <memory>
#include <vector>

// The life cycle of one bill window without the window: the bills of the period, the
// current bill and its line sets, add, edit, delete, save with its checks in their order,
// line entry by code or bar code, line money and the bill total. Every step covers all
// line sets of the kind in one transaction. Messages go through Prompt; the window asks
// focusField() where to put the focus after a refusal.
class BillSession : public QObject, public GoodsPickTarget {
    Q_OBJECT
public:
    explicit BillSession(const BillKind& kind, QObject* parent = nullptr);
    ~BillSession() override;

    const BillKind& kind() const { return m_kind; }
    int setCount() const { return int(m_sets.size()); }
    BillLineSet& lines(int set = 0) { return *m_sets.at(set); }
    const BillLineSet& lines(int set = 0) const { return *m_sets.at(set); }
    const LineSetKind& lineKind(int set = 0) const { return m_kind.lineSets.at(set); }
    int setOf(const BillLineSet& lines) const;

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
    // Only while editing; false (nothing changed) for a field the lines depend on while the
    // bill holds a filled line.
    bool setHeader(const QString& field, const QVariant& value);
    // A header field that cannot change now: one of the kind's `fixedWhileLines` with lines.
    bool headerFixed(const QString& field) const;
    bool hasFilledLines() const;
    QString billID() const { return header(QStringLiteral("FBillID")).toString(); }

    // The header's default discount (empty = none), for kinds that have one.
    QVariant defaultDiscount;

    bool add();
    bool edit();
    bool remove();
    void cancel();
    bool save();

    // Deletes a line that has goods after "是否删除明细记录?"; the blank line stays.
    bool deleteLine(int row) { return deleteLine(0, row); }
    bool deleteLine(int set, int row);
    // Enter in a code column: `column` is the line column (FBarCode, FGoodsCode,
    // FChargeCode) or its caption ("条形码", "商品编号").
    bool enterCode(int row, const QString& column, const QString& text) { return enterCode(0, row, column, text); }
    bool enterCode(int set, int row, const QString& column, const QString& text);
    // Fills a line from a goods row by the set's goods-fill rule (code entry and the goods
    // selector alike): a blank line is filled and a new blank line follows; a filled line
    // gets the new goods.
    void fillFromGoods(int row, const QSqlRecord& goods) { fillFromGoods(0, row, goods); }
    void fillFromGoods(int set, int row, const QSqlRecord& goods, const QVariant& dialogDiscount = {});
    // F7 / the goods name button: false (with a message) on a line taken over from another bill.
    bool mayPickGoods(int row) const { return mayPickGoods(0, row); }
    // `byCode`: Enter in a code column rather than F7 or the selector button.
    bool mayPickGoods(int set, int row, bool byCode = false) const;
    // Recomputes a line's money by its set's rule.
    void calcLineMoney(int set, int row);
    // The bill's totals as they would be saved.
    void sumBillMoney();

    // The goods dialog writes into a line set through this.
    GoodsPickTarget& pickTarget(int set);
    // --- GoodsPickTarget for the first line set
    BillLineSet& pickLines() override { return lines(0); }
    QVariant pickHeader(const QString& field) const override { return header(field); }
    QVariant pickDiscountBox() const override { return m_kind.defaultDiscount ? defaultDiscount : QVariant(); }

    // Field to focus after a refused save (empty when none).
    QString focusField() const { return m_focus; }
    // Refuses with a message and a field to focus (for the kind's own checks).
    bool refuse(const QString& message, const QString& focus = {});
    // Rows for qryPrintTitel (header values by Chinese column name).
    QList<QSqlRecord> printTitle();
    // The header row as it is now (the edit buffer while editing).
    QVariantMap headerRow() const;

signals:
    void currentChanged();
    void stateChanged(bool editing);
    // Header values changed by the session itself (totals, a take-over).
    void headerChanged();

private:
    class SetTarget;
    bool referencesRefuse();
    bool runCheck(const SaveCheck& c);
    bool lineChecks();
    bool stockRefuses(const QString& mode);
    // The stock rows the bill's lines touch, as stored and as edited (for StockGuard).
    QList<StockGuard::Key> stockKeys();
    QString stockSign(const LineSetKind& k, const QString& mode) const;
    void openLines();
    void openLinesFor(const QString& billID);
    void ensureBlankLines();
    void removeBlankLines();
    void rememberGoods(int set);
    QString periodFilter(Params& params) const;
    QString headerTableName() const;
    void writeHeader(Database& db);

    BillKind m_kind;
    std::vector<std::unique_ptr<BillLineSet>> m_sets;
    std::vector<std::unique_ptr<SetTarget>> m_targets;
    QList<QVariantMap> m_headers;
    int m_current = -1;
    bool m_editing = false;
    bool m_adding = false;
    QVariantMap m_buffer; // the header while editing
    QString m_focus;
    bool m_calculating = false;
};
