/*
 * Tests the unit list window and its edit dialog against a test account set, and repeats the
 * required-name check on the colour window. Each test makes a TestAccountSet and a ScriptedPrompt
 * before the window. ModalScript steps are queued before the action that opens a dialog is
 * triggered, and done() is checked after it. Results are checked in the Bs_Unit table, the
 * window's qryMain rows and the grid's cells and footer. The helpers read names from the table
 * ordered by name and from the grid's first column in grid order, so the two lists can be
 * compared.
 */
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/TfrmColourEdit.h"
#include "masterdata/TfrmColourInfo.h"
#include "masterdata/TfrmUnitEdit.h"
#include "masterdata/TfrmUnitInfo.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Returns null with a warning naming the widget's object name when the modal window is not a
// TListEditDialog, so the log shows which window opened instead.
TListEditDialog* asDialog(QWidget* w)
{
    auto* d = qobject_cast<TListEditDialog*>(w);
    if (!d) qWarning("not an edit dialog: %s", qPrintable(w->objectName()));
    return d;
}

// Fills a named control of the dialog by setting the text of its QLineEdit directly, with no key
// events.
void type(TListEditDialog* d, const QString& control, const QString& text)
{
    qobject_cast<QLineEdit*>(d->control(control))->setText(text);
}

QStringList units()
{
    QStringList out;
    for (const QSqlRecord& r : DM->OpenSQL("Select FChUnitName From Bs_Unit Order By FChUnitName")) out << r.value(0).toString();
    return out;
}

QStringList gridNames(TListWindow& w)
{
    QStringList out;
    // Reads the displayed text of column 0 for each grid row, in the order the grid shows, not the
    // query's raw values.
    for (int r = 0; r < w.DBGridEh1->rowCount(); ++r) out << w.DBGridEh1->gridModel()->displayText(r, 0);
    return out;
}

} // namespace

class TestUnitList : public QObject {
    Q_OBJECT
private slots:
    // "保存新增" saves and opens the next empty row; "取消退出" drops the row.
    void addSaveAndAddCancel()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        TfrmUnitInfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("商品单位"));
        QStringList captions;
        ModalScript script;
        // The first step saves with "保存新增", which opens a second add dialog handled by the next
        // step; collecting both captions shows both dialogs are in add mode.
        script.then([&](QWidget* m) {
                  auto* d = asDialog(m);
                  captions << d->windowTitle();
                  type(d, "cxChUnitName", "个");
                  type(d, "cxEnUnitName", "pcs");
                  d->btnSaveAdd->click();
              })
            .then([&](QWidget* m) {
                auto* d = asDialog(m);
                captions << d->windowTitle();
                // The follow-on add dialog starts with an empty name, so the previous row's text
                // is not carried over.
                QCOMPARE(qobject_cast<QLineEdit*>(d->control("cxChUnitName"))->text(), QString());
                type(d, "cxChUnitName", "箱");
                d->btnSaveExit->click();
            });
        w.act_Add->trigger();
        QVERIFY(script.done());
        QCOMPARE(captions, QStringList({"单位--增加", "单位--增加"}));
        QCOMPARE(units(), QStringList({"个", "箱"}));
        QCOMPARE(gridNames(w), QStringList({"个", "箱"}));
        // Footer column 1 counts the rows: 2 after the two saves.
        QCOMPARE(w.DBGridEh1->footerText(1), QStringLiteral("2"));
        const QStringList keys = {w.qryMain->value(0, "FUnitID").toString(), w.qryMain->value(1, "FUnitID").toString()};
        // Each saved row gets a generated key that is non-empty and differs from the other row's
        // key.
        QVERIFY(!keys.at(0).isEmpty() && keys.at(0) != keys.at(1));
        // "pcs" was typed only in the first dialog, so it must be stored under the first row's
        // key.
        QCOMPARE(DM->QueryValue("Select FEnUnitName From Bs_Unit Where FUnitID=?", {keys.at(0)}), QStringLiteral("pcs"));

        // btnExit on an add dialog drops the typed "瓶": neither the table nor qryMain gains a row,
        // and no prompt appears.
        ModalScript cancel;
        cancel.then([&](QWidget* m) {
            auto* d = asDialog(m);
            type(d, "cxChUnitName", "瓶");
            d->btnExit->click();
        });
        w.act_Add->trigger();
        QVERIFY(cancel.done());
        QCOMPARE(units(), QStringList({"个", "箱"}));
        QCOMPARE(w.qryMain->rowCount(), 2);
        QVERIFY(prompt.shown.isEmpty());
    }

    // The required field keeps the dialog open with its message; the field gets the focus.
    void requiredField_data()
    {
        // The same rule runs on the unit and colour windows through the TListWindow base, each
        // window with its own message.
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit") << false << QStringLiteral("单位名称不能为空!");
        QTest::newRow("colour") << true << QStringLiteral("颜色名称不能为空!");
    }
    void requiredField()
    {
        QFETCH(bool, colour);
        QFETCH(QString, message);
        TestAccountSet set;
        ScriptedPrompt prompt;
        // The message is expected twice: once for the empty name on btnSaveExit and once for the
        // blank name on btnSaveAdd.
        prompt.expect(message);
        std::unique_ptr<TListWindow> w(colour ? static_cast<TListWindow*>(new TfrmColourInfo) : new TfrmUnitInfo);
        w->show();
        const QString nameEdit = colour ? "cxChColourName" : "cxChUnitName";
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* d = asDialog(m);
            type(d, "cxRemark", "note");
            d->btnSaveExit->click();
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), d->control(nameEdit));
            type(d, nameEdit, "  ");
            d->btnSaveAdd->click(); // blanks count as empty
            QVERIFY(d->isVisible());
            type(d, nameEdit, "红");
            d->btnSaveExit->click();
        });
        prompt.expect(message);
        w->act_Add->trigger();
        QVERIFY(script.done());
        QVERIFY(prompt.allAnswered());
        const QString table = colour ? "Bs_Colour" : "Bs_Unit";
        // Only the final save with "红" writes a row, and the remark typed before the two refusals
        // is saved with it.
        QCOMPARE(DM->QueryValue("Select count(*) From " + table), QStringLiteral("1"));
        QCOMPARE(DM->QueryValue("Select FRemark From " + table), QStringLiteral("note"));
    }

    // Edit changes the row in place; cancel restores it; "保存新增" saves and opens Add.
    void edit()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // Two rows with fixed keys; source row 1 is "箱" with key '8'.
        DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName,FEnUnitName) Values('7','个','pcs'),('8','箱','box')");
        TfrmUnitInfo w;
        w.show();
        w.DBGridEh1->setCurrentSourceRow(1);
        ModalScript script;
        // Step one is the double-click edit, whose typing shows in the grid at once and is undone
        // by btnExit. Step two comes from act_Edit and saves "纸箱" with "保存新增". Step three is the
        // add dialog that save opens, closed without saving.
        script.then([&](QWidget* m) {
                  auto* d = asDialog(m);
                  QCOMPARE(d->windowTitle(), QStringLiteral("单位--修改"));
                  QCOMPARE(qobject_cast<QLineEdit*>(d->control("cxChUnitName"))->text(), QStringLiteral("箱"));
                  type(d, "cxChUnitName", "大箱");
                  QCOMPARE(w.DBGridEh1->gridModel()->displayText(1, 0), QStringLiteral("大箱")); // edited in place
                  d->btnExit->click();
              })
            .then([&](QWidget* m) {
                auto* d = asDialog(m);
                type(d, "cxChUnitName", "纸箱");
                d->btnSaveAdd->click();
            })
            .then([&](QWidget* m) {
                auto* d = asDialog(m);
                QCOMPARE(d->windowTitle(), QStringLiteral("单位--增加"));
                d->btnExit->click();
            });
        emit w.DBGridEh1->rowDoubleClicked(1);
        // After the cancelled edit, the query row holds "箱" again.
        QCOMPARE(w.qryMain->value(1, "FChUnitName").toString(), QStringLiteral("箱"));
        w.act_Edit->trigger();
        QVERIFY(script.done());
        QCOMPARE(units(), QStringList({"个", "纸箱"}));
        // Editing the Chinese name leaves FEnUnitName of key '8' unchanged.
        QCOMPARE(DM->QueryValue("Select FEnUnitName From Bs_Unit Where FUnitID='8'"), QStringLiteral("box"));

        // Without the edit right the double click does nothing.
        w.act_Edit->setEnabled(false);
        // No script is queued for this double click; the check is that no prompt was shown.
        emit w.DBGridEh1->rowDoubleClicked(0);
        QVERIFY(prompt.shown.isEmpty());
    }

    // A unit that goods use is refused with the reference message; otherwise the question
    // decides; closing the list refreshes the shared unit lookup.
    void deleteAndClose()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('1','个'),('2','箱')");
        // The goods row uses unit '1', so source row 0 ("个") is referenced and its delete is
        // refused.
        DM->ExecSQL("Insert Into Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID) Values('1','G1','机油','1')");
        QCOMPARE(DM->lookup("qryUnit").rowCount(), 2);
        TfrmUnitInfo w;
        w.show();

        w.DBGridEh1->setCurrentSourceRow(0);
        prompt.expect("此资料已被引用：商品资料 不允许删除！");
        w.act_Del->trigger();
        // Refusals show under "系统信息", while the delete question uses "系统提示".
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统信息"));
        QCOMPARE(w.qryMain->rowCount(), 2);

        w.DBGridEh1->setCurrentSourceRow(1);
        // Answering No keeps both rows; the next Yes deletes "箱" from the table and the grid.
        prompt.expect("是否删除当前记录?", Prompt::No);
        w.act_Del->trigger();
        QCOMPARE(w.qryMain->rowCount(), 2);
        prompt.expect("是否删除当前记录?", Prompt::Yes);
        w.act_Del->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));
        QCOMPARE(units(), QStringList({"个"}));
        QCOMPARE(gridNames(w), QStringList({"个"}));

        w.close();
        // Only closing the window refreshes the shared qryUnit lookup, from 2 rows down to 1.
        QCOMPARE(DM->lookup("qryUnit").rowCount(), 1);
    }

    // A delete the database refuses is ignored silently and the row stays.
    void failedDeleteKeepsRow()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('1','个')");
        TfrmUnitInfo w;
        w.show();
        // The table is dropped behind the open window so the delete fails in the database. After
        // the confirmation no other prompt appears and the grid keeps the row.
        DM->AdoConn().exec("Drop Table Bs_Unit");
        prompt.expect("是否删除当前记录?", Prompt::Yes);
        w.act_Del->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(gridNames(w), QStringList({"个"}));
    }

    // Enter walks the edits in order and ends on "保存新增".
    void enterMovesThroughEdits()
    {
        TestAccountSet set;
        TfrmUnitEdit d;
        d.show();
        QCOMPARE(d.focusWidget(), d.control("cxChUnitName"));
        // Return and Enter both move focus to the next edit. On the last edit the key only focuses
        // btnSaveAdd without pressing it, so the dialog stays visible.
        QTest::keyClick(d.control("cxChUnitName"), Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.control("cxEnUnitName"));
        QTest::keyClick(d.control("cxEnUnitName"), Qt::Key_Enter);
        QCOMPARE(d.focusWidget(), d.control("cxRemark"));
        QTest::keyClick(d.control("cxRemark"), Qt::Key_Return);
        QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.btnSaveAdd));
        QVERIFY(d.isVisible());
    }
};

QTEST_MAIN(TestUnitList)
#include "tst_unitlist.moc"
