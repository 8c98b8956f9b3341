/*
 * Records a return call end to end: the list window, its edit dialog, the repair bill query opened
 * from it, and back. ModalScript handles the three modal windows in order: the edit dialog, the
 * bill query, then the edit dialog again once the pick has filled it. Afterwards the stored
 * WX_ReturnCall row is checked against the chosen order and member, then the filter box's Enter
 * handling, then the list's printout, caught by a PrintHooks preview hook. A second slot saves
 * pictures of two edit dialogs on demo data.
 */
#include "core/DataModule.h"
#include "admin/SetupCommands.h"
#include "frameworks/billquery/TBillQueryWindow.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/ListTable.h"
#include "frameworks/list/QueryFilterBar.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPrinting.h"
#include "repair/TfrmReturnCall.h"
#include "repair/TfrmReturnCallEdit.h"
#include "repair/TfrmSafeRegist.h"
#include "repair/TfrmSafeRegistEdit.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// A return call recorded as the shop does it: "增加" in the list, the repair order chosen by a
// double click in the repair bill query, the caller picked, "保存退出"; the list then shows the
// call, its filter bar finds it and its printout names the period.
class TestReturnCallPick : public QObject {
    Q_OBJECT

private slots:
    void recordAReturnCallForARepairOrder()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // Today comes from the server: its first ten characters parsed as an ISO date.
        const QDate today = QDate::fromString(DM->GetServerDate().left(10), Qt::ISODate);
        // Yesterday's order when it falls in this month (the query opens on the month).
        const QDate repaired = today.day() > 1 ? today.addDays(-1) : today;
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','01','张师傅')");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FEnable)"
                    " VALUES('c1','K001','王先生','粤A12345',0)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FEnable)"
                    " VALUES('c2','K002','李女士','粤B55555',0)");
        const QString ins = "INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FCarNum,FPhone,FMobile)"
                            " VALUES(?,?,?,?,?,?,?,?)";
        const QString day = repaired.toString(Qt::ISODate);
        // Two orders on the same day; W2 for member c1 is the one picked, while W1 carries another
        // car and another member.
        DM->ExecSQL(ins, {"W1", "WX0001", day, day + " 09:00:00", "c2", "粤B55555", "020-5555", "13900005555"});
        DM->ExecSQL(ins, {"W2", "WX0002", day, day + " 10:00:00", "c1", "粤A12345", "020-1234", "13800001111"});

        TfrmReturnCall list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.qryMain->rowCount(), 0);

        // Set inside the steps to prove they ran, since a failing QVERIFY in a lambda only leaves
        // that lambda.
        bool picked = false, saved = false;
        ModalScript script;
        script
            .then([](QWidget* dialog) {
                QVERIFY(qobject_cast<TfrmReturnCallEdit*>(dialog));
                auto* button = dialog->findChild<QToolButton*>("btnWXBill");
                QVERIFY(button);
                // Queued so the click happens after this step returns; the bill query it opens
                // becomes the next step.
                QTimer::singleShot(0, button, &QToolButton::click);
            })
            .then([&picked](QWidget* w) {
                auto* query = qobject_cast<TBillQueryWindow*>(w);
                QVERIFY(query);
                QCOMPARE(query->callerKey(), QString("frmReturnCall"));
                // Double click on the second order, as a user picks it.
                QTableView* view = query->DBGridEh1->view();
                QModelIndex at;
                // The code's column is not fixed, so every cell is searched; the outer loop stops
                // once a match is found.
                for (int r = 0; r < view->model()->rowCount() && !at.isValid(); ++r)
                    for (int c = 0; c < view->model()->columnCount(); ++c)
                        if (view->model()->index(r, c).data().toString() == QLatin1String("WX0002")) {
                            at = view->model()->index(r, c);
                            break;
                        }
                QVERIFY2(at.isValid(), "repair order not listed");
                // A persistent index stays valid if the model changes before the timer fires 50 ms
                // later.
                const QPersistentModelIndex cell(at);
                QTimer::singleShot(50, view, [view, cell] {
                    view->scrollTo(cell);
                    const QRect r = view->visualRect(cell);
                    // The code column may lie under the frozen columns: click what is on top.
                    const QPoint p = view->viewport()->mapTo(view, r.center());
                    QWidget* top = view->childAt(p);
                    if (!top) top = view->viewport();
                    const QPoint at = view->mapTo(top->window(), p);
                    const QPoint local = top->mapFrom(top->window(), at);
                    // Press and release before the double click, as a real double click arrives.
                    QTest::mousePress(top, Qt::LeftButton, {}, local);
                    QTest::mouseRelease(top, Qt::LeftButton, {}, local);
                    QTest::mouseDClick(top, Qt::LeftButton, {}, local);
                });
                picked = true;
            })
            .then([&saved, day](QWidget* dialog) {
                // The third modal window is taken to be the edit dialog again, now filled from the
                // picked order.
                auto* edit = static_cast<TfrmReturnCallEdit*>(dialog);
                QCOMPARE(qobject_cast<QLineEdit*>(edit->control("TxtWXBillCode"))->text(), QString("WX0002"));
                QCOMPARE(qobject_cast<QLineEdit*>(edit->control("TxtWXBillDate"))->text().left(10), day);
                auto* name = qobject_cast<QLineEdit*>(edit->control("TxtClientName"));
                QCOMPARE(name->text(), QString("王先生"));
                // The member's name comes from the order and cannot be edited.
                QVERIFY(name->isReadOnly());
                auto* caller = qobject_cast<QComboBox*>(edit->control("cxUserName"));
                QVERIFY(caller);
                caller->setCurrentIndex(caller->findText("张师傅"));
                auto* repair = qobject_cast<QComboBox*>(edit->control("cxWXMYD"));
                repair->setCurrentIndex(repair->findText("满意"));
                // Queued so "保存退出" runs after this step returns.
                QTimer::singleShot(0, edit->btnSaveExit, &QPushButton::click);
                saved = true;
            });
        list.act_Add->trigger();
        QVERIFY(picked && saved);
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        QVERIFY(prompt.shown.isEmpty());

        // Stored with the order's and the member's values, and listed.
        const QList<QSqlRecord> stored = DM->OpenSQL("SELECT FWXBillCode,FWXBillDate,FClientCode,FCarNum,FMobile,FUserName,FWXMYD"
                                                     " FROM WX_ReturnCall");
        // Columns follow the SELECT's order: the code and date of W2, c1's code K001 and car, W2's
        // mobile, then the picked caller and rating.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value(0).toString(), QString("WX0002"));
        QCOMPARE(stored.first().value(1).toString().left(10), day);
        QCOMPARE(stored.first().value(2).toString(), QString("K001"));
        QCOMPARE(stored.first().value(3).toString(), QString("粤A12345"));
        QCOMPARE(stored.first().value(4).toString(), QString("13800001111"));
        QCOMPARE(stored.first().value(5).toString(), QString("张师傅"));
        QCOMPARE(stored.first().value(6).toString(), QString("满意"));
        // After the save the list holds the new call.
        QCOMPARE(list.qryMain->rowCount(), 1);
        QCOMPARE(list.qryMain->value(0, "FWXBillCode").toString(), QString("WX0002"));

        // Enter in a filter box runs the query.
        list.TxtCarNum->setText("粤B");
        // "粤B" excludes the call on 粤A12345, while the partial "A123" finds it again.
        QTest::keyClick(list.TxtCarNum, Qt::Key_Return);
        QCOMPARE(list.qryMain->rowCount(), 0);
        list.TxtCarNum->setText("A123");
        QTest::keyClick(list.TxtCarNum, Qt::Key_Return);
        QCOMPARE(list.qryMain->rowCount(), 1);

        // The list's own printout: the period of the calls and their number.
        QCOMPARE(DefaultTemplates::reset(set.db(), "frmReturnCall"), 2);
        list.act_Print->trigger();
        auto* menu = list.findChild<QMenu*>("pm_printview");
        QVERIFY(menu);
        // Hidden at once so the popup menu does not block; its actions stay usable.
        menu->hide();
        QAction* own = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("客户回访记录")) own = a;
        QVERIFY(own);
        std::optional<PreparedReport> report;
        QString error;
        // Prepares the report in place of a preview window, keeping any error for the message
        // below.
        PrintHooks::preview() = [&](const ReportTemplate& tpl, const ReportData& data, const QString&, QWidget*) {
            report = ReportEngine::prepare(tpl, data, &error);
        };
        own->trigger();
        PrintHooks::restoreDefaults();
        QVERIFY2(report, qPrintable(error));
        const QStringList texts = report->pages.first().texts();
        // The period line is built from the list's two date boxes.
        QVERIFY2(texts.contains(QStringLiteral("回访日期：%1 至 %2").arg(list.TxtFirstDate->text(), list.TxtEndDate->text())),
                 qPrintable(texts.join('|')));
        QVERIFY(texts.contains("回访次数：1"));
        QVERIFY(texts.contains("WX0002"));
    }

    // Pictures of both edit dialogs on a demo shop's row.
    void screens()
    {
        TestAccountSet set;
        // Fills the account with demo data so each list has a row to edit.
        SetupCommands::fillDemo(set.db(), "demo-pw");
        QDir out(QStringLiteral(QARVO_SCREENS_DIR));
        QVERIFY(out.mkpath("."));
        auto picture = [&](const ListWindowDef& def, TListEditDialog& dialog, const QString& name) {
            RowSet rows;
            ListTable table(def, rows);
            // A definition whose SQL holds "1=0" loads no rows on open; replacing it with "1=1"
            // loads all of them.
            rows.setSql(def.sql.contains("1=0") ? QString(def.sql).replace("1=0", "1=1") : def.sql);
            table.load();
            QVERIFY2(rows.rowCount() > 0, qPrintable(name));
            // Opens row 0 for editing before the dialog binds to it; cancel below discards the
            // edit.
            QVERIFY(table.beginEdit(0));
            dialog.bind(&table, 0);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Each picture is saved under the dialog's name as a PNG in the screens directory.
            QVERIFY(dialog.grab().save(out.filePath(name + ".png")));
            dialog.hide();
            table.cancel();
        };
        TfrmReturnCallEdit call;
        picture(TfrmReturnCall::windowDef(), call, "frmReturnCallEdit");
        TfrmSafeRegistEdit regist;
        picture(TfrmSafeRegist::windowDef(), regist, "frmSafeRegistEdit");
    }
};

// Creates the application and runs each private slot of TestReturnCallPick.
QTEST_MAIN(TestReturnCallPick)
#include "tst_returncallpick.moc"
