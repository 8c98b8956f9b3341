// Goods and services: the switch between them, the dialog's checks, locks of goods in use,
// the goods window's tree, search and disabled filter, deleting.
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/GridModel.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"
#include "masterdata/CategoryTreeView.h"
#include "masterdata/GoodsRules.h"
#include "masterdata/LookupCombo.h"
#include "masterdata/TfrmGoodsEdit.h"
#include "masterdata/TfrmGoodsInfo.h"
#include "masterdata/TfrmSelBKind.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Two categories (机油 under 汽车配件), a unit, a warehouse.
void fixture()
{
    DM->ExecSQL("Insert Into Bs_Type(FTypeID,FTypeCode,FTypeName) Values('t1','01','汽车配件')");
    DM->ExecSQL("Insert Into Bs_Type(FTypeID,FTypeCode,FParentID,FTypeName) Values('t2','02','t1','机油')");
    DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('u1','桶')");
    DM->ExecSQL("Insert Into Bs_Colour(FColourID,FChColourName) Values('c1','黑色')");
    // The s1 warehouse is stored with FDefault 1, and every goods row made by addGoods points at
    // it, as does the purchase line in locksOfGoodsInUse.
    DM->ExecSQL("Insert Into Bs_StockInfo(FStockID,FStockName,FDefault) Values('s1','主仓库',1)");
}

// The disabled argument goes into FEnable, where 1 marks the goods disabled: in filters, g2 is
// added with 1 and appears only once the disabled filter is ticked. Every row gets unit u1,
// FProperty 1 (stock goods) and warehouse s1.
void addGoods(const QString& id, const QString& code, const QString& name, const QString& type, int disabled = 0)
{
    // The placeholders bind by position in the order of the list that follows: id, code, name,
    // type, disabled.
    DM->ExecSQL("Insert Into Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FTypeID,FUnitID,FProperty,FStockID,FEnable)"
                " Values(?,?,?,?,'u1',1,'s1',?)",
                {id, code, name, type, disabled});
}

// Loads the goods rows through the goods window's list definition without opening a window. rows
// is declared before table, so it is built first and already exists when table is handed a
// reference to it.
struct Goods {
    RowSet rows;
    ListTable table{TfrmGoodsInfo::definition(), rows};
    Goods() { table.load(); }
    // Scans the rows in order and returns the first whose FGoodsID matches, or -1 if none does.
    int find(const QString& id)
    {
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, "FGoodsID").toString() == id) return r;
        return -1;
    }
};

// Takes the display text of grid column 1 (the goods name, as the expected lists show) for each
// row and sorts it, so checks do not depend on grid order. The sort compares UTF-16 code units, so
// "50%玻璃水" comes before "500ml玻璃水" ('%' is below '0'), and Latin text comes before the Chinese
// names.
QStringList names(TfrmGoodsInfo& w)
{
    QStringList out;
    for (int r = 0; r < w.DBGridEh1->rowCount(); ++r) out << w.DBGridEh1->gridModel()->displayText(r, 1);
    out.sort();
    return out;
}

// Selects the entry whose item data equals key. The check demands an index above 0, so a key that
// is missing (-1) or sits at index 0 fails the test, with combo and key in the message. QVERIFY
// returns only from this helper, so the calling step keeps running after a failure.
void choose(TMasterEditDialog* d, const QString& combo, const QString& key)
{
    auto* c = qobject_cast<LookupCombo*>(d->field(combo));
    QVERIFY(c);
    const int i = c->findData(key);
    QVERIFY2(i > 0, qPrintable(combo + ':' + key));
    c->setCurrentIndex(i);
}

// Writes through setText, which emits textChanged but, unlike real typing, not textEdited.
void type(TMasterEditDialog* d, const QString& edit, const QString& text)
{
    qobject_cast<QLineEdit*>(d->field(edit))->setText(text);
}

} // namespace

// Each slot creates its own TestAccountSet as its first step, then inserts the rows it needs.
class TestGoods : public QObject {
    Q_OBJECT
private slots:
    // A service loses every stock value; back to stock goods they stay cleared and the
    // maintenance mark goes.
    void stockAndServiceSwitch()
    {
        TestAccountSet set;
        Goods g;
        // beginAdd returns the index of the new row; the checks that follow show a new row starts
        // as stock goods (FProperty 1) with zero prices, stock and FEnable.
        const int row = g.table.beginAdd();
        QCOMPARE(g.rows.value(row, "FProperty").toInt(), 1);
        for (const char* f : {"FEnable", "FBuyPrice", "FSalePrice", "FLowStock", "FInitAmount", "FInitCostPrice"})
            QCOMPARE(g.rows.value(row, f).toDouble(), 0.0);
        // QVariantMap iterates in key order, so these values are set alphabetically rather than in
        // the written order; nothing here depends on the order.
        const QVariantMap stock{{"FBuyPrice", 10}, {"FInitCostPrice", 8}, {"FMargin", 20}, {"FLowStock", 3}, {"FInitAmount", 5},
                                {"FStockID", "s1"}, {"FSalePrice", 30}};
        for (auto it = stock.cbegin(); it != stock.cend(); ++it) g.rows.setValue(row, it.key(), it.value());

        // false switches the row to a service: FProperty drops to 0 and the stock fields are
        // cleared.
        GoodsRules::setStockGoods(g.rows, row, false);
        QCOMPARE(g.rows.value(row, "FProperty").toInt(), 0);
        for (const char* f : {"FBuyPrice", "FInitCostPrice", "FMargin", "FLowStock", "FInitAmount"}) QCOMPARE(g.rows.value(row, f).toDouble(), 0.0);
        QVERIFY(g.rows.value(row, "FStockID").isNull());
        QCOMPARE(g.rows.value(row, "FSalePrice").toDouble(), 30.0); // a service keeps its price

        // Maintenance values are set on the service so the switch back to stock goods can be seen
        // clearing them.
        g.rows.setValue(row, "FIsFoster", 1);
        g.rows.setValue(row, "FFoster", 90);
        GoodsRules::setStockGoods(g.rows, row, true);
        QCOMPARE(g.rows.value(row, "FProperty").toInt(), 1);
        QCOMPARE(g.rows.value(row, "FIsFoster").toInt(), 0);
        QCOMPARE(g.rows.value(row, "FFoster").toInt(), 0);
        // FBuyPrice was 10 before the switch to service; returning to stock goods does not bring
        // the old value back.
        QCOMPARE(g.rows.value(row, "FBuyPrice").toDouble(), 0.0);
        QVERIFY(g.rows.value(row, "FStockID").isNull());
    }

    // The dialog's checks in their order, from a row that passes.
    void checks_data()
    {
        // change is applied over a row that passes; an empty message means no refusal, and focus
        // names the control that should receive focus.
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A null QVariant written into a field empties it.
        const QVariant none;
        QTest::newRow("valid stock goods") << QVariantMap{} << "" << "";
        // Each case also empties the field checked after the one under test, so the expected
        // message proves the earlier check wins. Here FTypeID and FGoodsCode are both cleared, but
        // only the category message is expected.
        QTest::newRow("category first") << QVariantMap{{"FTypeID", none}, {"FGoodsCode", none}} << "所属类别不能为空!" << "cxType";
        // A code of one space counts as empty, so the number check trims.
        QTest::newRow("number") << QVariantMap{{"FGoodsCode", " "}, {"FGoodsName", none}} << "商品编号不能为空!" << "cxGoodsCode";
        QTest::newRow("name") << QVariantMap{{"FGoodsName", none}, {"FUnitID", none}} << "商品名称不能为空!" << "cxGoodsName";
        QTest::newRow("unit") << QVariantMap{{"FUnitID", none}, {"FStockID", none}} << "商品单位不能为空!" << "cxUnit";
        // " G1 " trims to the existing G1. FStockID is cleared as well, yet the duplicate message
        // wins, so the duplicate check runs before the warehouse check. This refusal names no
        // focus.
        QTest::newRow("duplicate number") << QVariantMap{{"FGoodsCode", " G1 "}, {"FStockID", none}} << "商品编号已存在!" << "";
        QTest::newRow("stock goods need a warehouse") << QVariantMap{{"FStockID", none}} << "存放仓库不能为空!" << "";
        // FProperty 0 makes the row a service, which passes without a warehouse.
        QTest::newRow("a service needs none") << QVariantMap{{"FProperty", 0}, {"FStockID", none}} << "" << "";
        QTest::newRow("maintenance without interval") << QVariantMap{{"FProperty", 0}, {"FIsFoster", 1}, {"FFoster", none}}
                                                      << "请输入保养周期!" << "";
        // An interval of 0 is refused just like a missing one.
        QTest::newRow("maintenance interval 0") << QVariantMap{{"FProperty", 0}, {"FIsFoster", 1}, {"FFoster", 0}} << "请输入保养周期!" << "";
        QTest::newRow("maintenance with interval") << QVariantMap{{"FProperty", 0}, {"FIsFoster", 1}, {"FFoster", 180}} << "" << "";
    }
    void checks()
    {
        QFETCH(QVariantMap, change);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestAccountSet set;
        fixture();
        // g1 with code G1 supplies the existing number that the duplicate case collides with.
        addGoods("g1", "G1", "机油", "t2");
        Goods g;
        const int row = g.table.beginAdd();
        // FProperty is not set here and stays at beginAdd's default of 1, so the base row is stock
        // goods with a warehouse.
        const QVariantMap valid{{"FTypeID", "t2"}, {"FGoodsCode", "G2"}, {"FGoodsName", "机滤"}, {"FUnitID", "u1"}, {"FStockID", "s1"}};
        for (auto it = valid.cbegin(); it != valid.cend(); ++it) g.rows.setValue(row, it.key(), it.value());
        // change is applied after valid, so its values override the valid ones.
        for (auto it = change.cbegin(); it != change.cend(); ++it) g.rows.setValue(row, it.key(), it.value());
        const auto refusal = MasterRules::closeCheck(TfrmGoodsEdit::definition(), g.rows, row);
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? refusal->focus : QString(), focus);
        // The caption is checked only when there is a refusal.
        if (refusal) QCOMPARE(refusal->caption, QStringLiteral("系统提示"));
    }

    // Goods other data use keep number, unit, colour and kind; the dialog shows it.
    void locksOfGoodsInUse()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture();
        addGoods("g1", "G1", "机油", "t2");
        addGoods("g2", "G2", "机滤", "t2");
        DM->ExecSQL("Insert Into B_BuyMain(FBillID,FBillCode) Values('b1','CG1')");
        // This purchase line references g1, which puts g1 in use; g2 has no references.
        DM->ExecSQL("Insert Into B_BuyList(FBillID,FListID,FGoodsID,FUnitID,FStockID,FAmount,FAllMoney) Values('b1',1,'g1','u1','s1',2,17)");
        Goods g;
        const QStringList lockedInUse = {"cxGoodsCode", "cxUnit", "cxColour", "cxProperty1", "cxProperty2"};
        // locked is read while the row is being edited, and each edit is cancelled before the
        // next.
        QVERIFY(g.table.beginEdit(g.find("g1")));
        QCOMPARE(GoodsRules::locked(g.rows, g.find("g1")), lockedInUse);
        g.table.cancel();
        QVERIFY(g.table.beginEdit(g.find("g2")));
        QCOMPARE(GoodsRules::locked(g.rows, g.find("g2")), QStringList());
        g.table.cancel();

        TfrmGoodsInfo w;
        w.show();
        // Gives the event loop time to handle pending events after show before the grid is
        // searched.
        QTest::qWait(10);
        int row = -1;
        // row stays -1 if no query row has FGoodsID g1.
        for (int r = 0; r < w.qryMain->rowCount(); ++r)
            if (w.qryMain->value(r, "FGoodsID").toString() == "g1") row = r;
        w.DBGridEh1->setCurrentSourceRow(row);
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* d = qobject_cast<TfrmGoodsEdit*>(m);
            QVERIFY(d);
            for (const QString& name : lockedInUse) QVERIFY2(!d->field(name)->isEnabled(), qPrintable(name));
            QVERIFY(d->field("cxGoodsName")->isEnabled());
            QVERIFY(d->field("cxStock")->isEnabled());
            // Goods with purchases show the cost the purchases keep, read-only.
            QVERIFY(!d->field("cxCostPrice")->isEnabled());
            // The purchase line holds amount 2 for 17 in total, so the kept cost is 17 / 2 = 8.5,
            // shown with two decimals.
            QCOMPARE(qobject_cast<QLineEdit*>(d->field("cxCostPrice"))->text(), QStringLiteral("8.50"));
            auto* typeBox = qobject_cast<QComboBox*>(d->field("cxType"));
            // An editable combo box passes focus to its line edit, so either widget counts.
            QVERIFY(d->focusWidget() == typeBox || d->focusWidget() == typeBox->lineEdit());
            // Closing the dialog ends the script step, so script.done() below can succeed.
            d->btnExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(script.done());

        // A used goods row cannot be deleted; an unused one after the question.
        prompt.expect("此资料已被引用：库存、采购单 不允许删除！"); // the purchase put it into stock
        // g1 is still the current row, so this deletion is refused.
        w.act_Del->trigger();
        for (int r = 0; r < w.qryMain->rowCount(); ++r)
            if (w.qryMain->value(r, "FGoodsID").toString() == "g2") w.DBGridEh1->setCurrentSourceRow(r);
        // Prompt::Yes answers the question, so g2 is deleted.
        prompt.expect("确定删除商品[机滤]吗?", Prompt::Yes);
        w.act_Del->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));
        // Only g1 remains.
        QCOMPARE(DM->QueryValue("Select Count(*) From Bs_GoodsInfo"), QStringLiteral("1"));
    }

    // A stock goods row through the dialog, then a maintenance service; the radio switches
    // the controls and the stored values.
    void addThroughDialog()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture();
        TfrmGoodsInfo w;
        w.show();
        ModalScript script;
        script.then([&](QWidget* m) {
                  auto* d = qobject_cast<TfrmGoodsEdit*>(m);
                  QVERIFY(d);
                  // The title shows that the dialog is in add mode.
                  QCOMPARE(d->windowTitle(), QStringLiteral("商品信息--增加"));
                  QVERIFY(!qobject_cast<QLineEdit*>(d->field("cxGoodsCode"))->text().isEmpty()); // proposed number
                  QVERIFY(d->cxProperty1->isChecked());
                  // Maintenance controls are disabled while the row is stock goods.
                  QVERIFY(!d->field("cxFoster")->isEnabled() && !d->field("cxIsFoster")->isEnabled());
                  choose(d, "cxType", "t2");
                  type(d, "cxGoodsCode", "JY-01");
                  type(d, "cxGoodsName", "全合成机油");
                  type(d, "cxBarCode", "6901234567890");
                  type(d, "cxBuyPrice", "120");
                  QVERIFY(d->field("cxCostPrice")->isEnabled()); // no purchases: the opening cost
                  type(d, "cxCostPrice", "35");
                  choose(d, "cxUnit", "u1");
                  // No warehouse is chosen yet, so this save is refused with the first expected
                  // prompt and the dialog stays open.
                  d->btnSaveAdd->click();
                  QVERIFY(d->isVisible());
                  choose(d, "cxStock", "s1");
                  // This save succeeds; the next step of the script takes the dialog for the next
                  // row.
                  d->btnSaveAdd->click();
              })
            .then([&](QWidget* m) {
                auto* d = qobject_cast<TfrmGoodsEdit*>(m);
                choose(d, "cxType", "t1");
                type(d, "cxGoodsName", "保养套餐");
                choose(d, "cxUnit", "u1");
                // The buy price and warehouse are filled before switching to service, so the
                // checks below show that the switch clears and disables them.
                type(d, "cxBuyPrice", "50");
                choose(d, "cxStock", "s1");
                d->cxProperty2->click();
                for (const char* c : {"cxBuyPrice", "cxLowStock", "cxStock", "cxMargin"}) QVERIFY2(!d->field(c)->isEnabled(), c);
                QVERIFY(d->field("cxFoster")->isEnabled() && d->field("cxIsFoster")->isEnabled());
                QCOMPARE(qobject_cast<QLineEdit*>(d->field("cxBuyPrice"))->text(), QStringLiteral("0"));
                // Maintenance is ticked without an interval, so the next save is refused with the
                // second prompt.
                qobject_cast<QCheckBox*>(d->field("cxIsFoster"))->setChecked(true);
                d->btnSaveExit->click();
                QVERIFY(d->isVisible());
                type(d, "cxFoster", "180");
                d->btnSaveExit->click();
            });
        // The prompts are queued in the order the two refusals occur, before trigger, because the
        // dialog runs inside trigger.
        prompt.expect("存放仓库不能为空!").expect("请输入保养周期!");
        w.act_Add->trigger();
        QVERIFY(script.done());
        QVERIFY(prompt.allAnswered());
        const QList<QSqlRecord> rows = DM->OpenSQL(
            "Select FGoodsCode,FProperty,FStockID,FBuyPrice,FIsFoster,FFoster,FBarCode From Bs_GoodsInfo Order By FGoodsName");
        QCOMPARE(rows.size(), 2);
        // Records are told apart by FProperty (column 1), not by their position in the name order.
        const QSqlRecord service = rows.at(0).value(1).toInt() == 0 ? rows.at(0) : rows.at(1);
        const QSqlRecord goods = rows.at(0).value(1).toInt() == 0 ? rows.at(1) : rows.at(0);
        QCOMPARE(goods.value(0).toString(), QStringLiteral("JY-01"));
        QCOMPARE(goods.value(2).toString(), QStringLiteral("s1"));
        QCOMPARE(goods.value(3).toDouble(), 120.0);
        QCOMPARE(goods.value(6).toString(), QStringLiteral("6901234567890"));
        // FCostPrice keeps the 35 entered as the opening cost.
        QCOMPARE(DM->QueryValue("Select FCostPrice From Bs_GoodsInfo Where FGoodsCode='JY-01'").toDouble(), 35.0);
        QVERIFY(service.value(2).isNull() || service.value(2).toString().isEmpty());
        QCOMPARE(service.value(3).toDouble(), 0.0);
        QCOMPARE(service.value(4).toInt(), 1);
        QCOMPARE(service.value(5).toInt(), 180);
        // The goods list is keyed: both new goods resolve by key at once.
        for (const QSqlRecord& r : DM->OpenSQL("Select FGoodsID,FGoodsCode From Bs_GoodsInfo"))
            QCOMPARE(DM->lookup("qryGoodsInfo").lookup(r.value(0), "FGoodsCode").toString(), r.value(1).toString());
    }

    // The pickers: a unit added in the unit list is offered at once; the category selector
    // sets the category and moves on to the number; closing it without a choice keeps it.
    void pickers()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture();
        TfrmGoodsInfo w;
        w.show();
        // Each nested window gets its own script: a script's step cannot serve the
        // windows opened while it runs.
        auto nested = [](LookupCombo* box, const ModalScript::Step& step) {
            ModalScript script;
            script.then(step);
            // Emitting doubleClicked opens the picker; the nested script handles that window
            // before returning.
            emit box->doubleClicked();
            return script.done();
        };
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* dialog = qobject_cast<TfrmGoodsEdit*>(m);
            QVERIFY(dialog);
            auto* unit = qobject_cast<LookupCombo*>(dialog->field("cxUnit"));
            QVERIFY(nested(unit, [](QWidget* list) {
                QCOMPARE(list->objectName(), QStringLiteral("frmUnitInfo"));
                // The unit is inserted while the unit list is open; after it closes, the combo in
                // the goods dialog already offers it.
                DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('u2','箱')");
                list->close();
            }));
            QVERIFY(unit->findText("箱") > 0);

            auto* category = qobject_cast<LookupCombo*>(dialog->field("cxType"));
            QVERIFY(nested(category, [](QWidget* w) {
                auto* sel = qobject_cast<TfrmSelBKind*>(w);
                QVERIFY(sel);
                sel->act_Select->trigger(); // on the root nothing happens
                QVERIFY(sel->isVisible());
                QVERIFY(sel->tv1->selectPath({"汽车配件", "机油"}));
                sel->act_Select->trigger();
            }));
            // The category chosen in the selector is written to the row being edited.
            QCOMPARE(dialog->rows()->value(dialog->row(), "FTypeID").toString(), QStringLiteral("t2"));
            QCOMPARE(dialog->focusWidget(), dialog->field("cxGoodsCode"));
            // The selector is closed without a choice, and the row keeps t2.
            QVERIFY(nested(category, [](QWidget* w) { w->close(); }));
            QCOMPARE(dialog->rows()->value(dialog->row(), "FTypeID").toString(), QStringLiteral("t2"));
            dialog->btnExit->click();
        });
        w.act_Add->trigger();
        QVERIFY(script.done());
        // DM->SelID is left empty once the add dialog has been closed without saving.
        QCOMPARE(DM->SelID, QString());
    }

    // The tree shows a category's own goods; the disabled filter and the search ignore the
    // tree; searches take quotes and wildcards literally.
    void filters()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture();
        // The codes and names below contain a quote, '%', '_' and "50"/"500", so the searches can
        // show that these characters are matched literally.
        addGoods("g1", "A-1", "全合成机油", "t2");
        addGoods("g2", "A-2", "旧款机油", "t2", 1);
        addGoods("g3", "B-1", "轮毂", "t1");
        addGoods("g4", "X'1", "O'Brien 雨刮", "t1");
        addGoods("g5", "C-50", "50%玻璃水", "t1");
        addGoods("g6", "C-500", "500ml玻璃水", "t1");
        addGoods("g7", "D_1", "a_b 蜡", "t1");
        TfrmGoodsInfo w;
        w.show();
        // g2 is missing: it is disabled and the filter starts unticked.
        const QStringList enabled = {"50%玻璃水", "500ml玻璃水", "O'Brien 雨刮", "a_b 蜡", "全合成机油", "轮毂"};
        QCOMPARE(names(w), enabled);
        // Only the goods of t1 itself remain; 全合成机油 belongs to the child category t2 and drops
        // out.
        QVERIFY(w.tv1->selectPath({"汽车配件"}));
        QCOMPARE(names(w), QStringList({"50%玻璃水", "500ml玻璃水", "O'Brien 雨刮", "a_b 蜡", "轮毂"}));
        QVERIFY(w.tv1->selectPath({"汽车配件", "机油"}));
        QCOMPARE(names(w), QStringList({"全合成机油"}));
        w.cxDisplay->click();
        QCOMPARE(names(w).size(), 7); // the tree is not applied
        // Selecting the categories again applies the tree once more, now with disabled goods
        // included, so t2 shows both oils.
        QVERIFY(w.tv1->selectPath({"汽车配件"}));
        QVERIFY(w.tv1->selectPath({"汽车配件", "机油"}));
        QCOMPARE(names(w), QStringList({"全合成机油", "旧款机油"}));
        w.cxDisplay->click();
        // Unticking returns all six enabled goods without applying the selected category.
        QCOMPARE(names(w), enabled);

        // "x'1" matches code X'1 regardless of case; "50%" finds only 50%玻璃水, not 500ml; "_" finds
        // only a_b 蜡; " C-5 " is trimmed and matches codes C-50 and C-500; "机油" skips the disabled
        // 旧款机油.
        const QList<QPair<QString, QStringList>> searches = {
            {"O'Brien", {"O'Brien 雨刮"}}, {"x'1", {"O'Brien 雨刮"}}, {"50%", {"50%玻璃水"}},
            {"_", {"a_b 蜡"}},              {"机油", {"全合成机油"}},   {" C-5 ", {"50%玻璃水", "500ml玻璃水"}},
        };
        QVERIFY(w.tv1->selectPath({"汽车配件", "机油"})); // a search ignores the category
        for (const auto& [text, found] : searches) {
            w.cxQuery->setText(text);
            w.btnQuery->click();
            QCOMPARE(names(w), found);
        }
        // With disabled goods shown, the same search also finds 旧款机油.
        w.cxDisplay->setChecked(true);
        w.cxQuery->setText("机油");
        w.btnQuery->click();
        QCOMPARE(names(w), QStringList({"全合成机油", "旧款机油"}));
        // An empty search leaves the list as it is.
        w.cxQuery->clear();
        w.btnQuery->click();
        // The two rows from the previous search remain.
        QCOMPARE(names(w).size(), 2);
        // F6 anywhere puts the focus into the search box.
        QApplication::setActiveWindow(&w);
        w.DBGridEh1->setFocus();
        QTest::keyClick(w.DBGridEh1, Qt::Key_F6);
        QVERIFY(w.cxQuery->hasFocus());
        // The whole run, including the searches, shows no prompt.
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestGoods)
#include "tst_goods.moc"
