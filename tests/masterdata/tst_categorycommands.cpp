// The category trees (goods categories and member kinds): lazy loading, the three tree
// commands with their dialog, and the category selector.
#include "core/DataModule.h"
#include "masterdata/CategoryRules.h"
#include "frameworks/CategoryTree.h"
#include "masterdata/CategoryTreeView.h"
#include "masterdata/TCategoryEdit.h"
#include "masterdata/TfrmSelBKind.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Kind = CategoryRules::Kind;
// Registers the kind enum with Qt's meta-type system; QTest::addColumn<Kind> and QFETCH need that
// to carry it through the data rows.
Q_DECLARE_METATYPE(CategoryRules::Kind)

namespace {

QString table(Kind k) { return CategoryRules::tables(k).table; }

// 汽车配件 (01) with the child 机油 (02); 轮胎 (03) alone.
void fixture(Kind k)
{
    // Three rows keyed '1', '2' and '3'. Only '2' names a parent (key '1'), so 汽车配件 and 轮胎 are the
    // top categories and 机油 is the one child.
    const QString t = table(k);
    DM->ExecSQL(QStringLiteral("Insert Into %1(FTypeID,FTypeCode,FTypeName) Values('1','01','汽车配件')").arg(t));
    DM->ExecSQL(QStringLiteral("Insert Into %1(FTypeID,FTypeCode,FParentID,FTypeName) Values('2','02','1','机油')").arg(t));
    DM->ExecSQL(QStringLiteral("Insert Into %1(FTypeID,FTypeCode,FTypeName) Values('3','03','轮胎')").arg(t));
}

// A goods row or a member filed under the category with key `key`.
void fileUnder(Kind k, const QString& key)
{
    // Goods rows point at the category through FTypeID, but member rows through FClientTypeID. For
    // members FTypeID is fixed at '1', so the tested key always lands in FClientTypeID.
    if (k == Kind::GoodsType)
        DM->ExecSQL("Insert Into Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FTypeID) Values('g1','G1','全合成机油',?)", {key});
    else
        DM->ExecSQL("Insert Into Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FClientTypeID) Values('c1','8001','李明','1',?)",
                    {key});
}

// Texts of the direct children only, in the order the tree holds them, so comparisons also check
// sort order.
QStringList childNames(QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0);
    return out;
}

QString parentOf(Kind k, const QString& name)
{
    const QList<QSqlRecord> r =
        DM->OpenSQL(QStringLiteral("Select FParentID From %1 Where FTypeName=?").arg(table(k)), {name});
    return r.isEmpty() ? QStringLiteral("<none>") : r.first().value(0).toString();
}

// Runs `command` with one scripted step for the category dialog it opens.
bool withDialog(const std::function<void()>& command, const std::function<void(TCategoryEdit*)>& step)
{
    // The step is registered before command() runs, because the dialog opens inside the command.
    // Any other modal window is closed rather than scripted, so the command cannot stay blocked on
    // it.
    ModalScript script;
    script.then([&](QWidget* w) {
        auto* d = qobject_cast<TCategoryEdit*>(w);
        if (!d) {
            w->close();
            return;
        }
        step(d);
    });
    command();
    // Reports the script's own verdict after the command has returned; callers wrap it in QVERIFY.
    return script.done();
}

} // namespace

// Tests the two category trees against a fresh account set per test. Data is seeded by fixture()
// and, for deletion, fileUnder(). Dialogs are driven through withDialog() and messages through
// ScriptedPrompt, and results are read back from the table with parentOf() or QueryValue.
class TestCategoryCommands : public QObject {
    Q_OBJECT

    void kinds()
    {
        // Shared data rows, so each test that calls kinds() runs once for goods categories and
        // once for member kinds.
        QTest::addColumn<Kind>("kind");
        QTest::newRow("goods categories") << Kind::GoodsType;
        QTest::newRow("member kinds") << Kind::ClientKind;
    }

private slots:
    // The root shows the top categories; a deeper level loads when its node opens, and a
    // node without children loses its expand mark.
    void lazyLoading_data() { kinds(); }
    void lazyLoading()
    {
        QFETCH(Kind, kind);
        TestAccountSet set;
        fixture(kind);
        CategoryTreeView tree(kind);
        QCOMPARE(tree.root()->text(0), QStringLiteral("所有类别"));
        QVERIFY(tree.isRootSelected());
        // On the root, rename and delete are disabled; they turn on once a real node is current.
        QVERIFY(!tree.nRename->isEnabled() && !tree.nDelete->isEnabled());
        QCOMPARE(childNames(tree.root()), QStringList({"汽车配件", "轮胎"}));
        QTreeWidgetItem* parts = tree.root()->child(0);
        QVERIFY(CategoryTree::isUnloaded(parts));
        // Inserted after the tree was built but before the node opens. Seeing 刹车片 at expansion
        // proves children are read then, not at construction. It comes before 机油, so the order
        // follows neither insertion nor code.
        DM->ExecSQL(QStringLiteral("Insert Into %1(FTypeID,FTypeCode,FParentID,FTypeName) Values('9','09','1','刹车片')").arg(table(kind)));
        parts->setExpanded(true);
        QCOMPARE(childNames(parts), QStringList({"刹车片", "机油"})); // read when opened
        QTreeWidgetItem* tyres = tree.root()->child(1);
        tyres->setExpanded(true);
        // 轮胎 has no child rows, so expanding it leaves it empty, with no expand mark.
        QCOMPARE(tyres->childCount(), 0);
        tree.setCurrentItem(tyres);
        QVERIFY(tree.nRename->isEnabled() && tree.nDelete->isEnabled());
        QCOMPARE(tree.selectedKey(), QStringLiteral("3"));
    }

    // "新建类别" under the root stores no parent, under a node that node's key; the dialog
    // proposes the code; the new node appears where it was made.
    void newCategory_data() { kinds(); }
    void newCategory()
    {
        QFETCH(Kind, kind);
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture(kind);
        CategoryTreeView tree(kind);
        const QString caption = CategoryRules::tables(kind).dialogCaption;
        QVERIFY(withDialog([&] { QVERIFY(tree.newCategory()); },
                           [&](TCategoryEdit* d) {
                               // In add mode the dialog proposes a code, leaves the name empty and
                               // puts the focus on the code field.
                               QCOMPARE(d->windowTitle(), caption + "--增加");
                               QCOMPARE(d->Mode, QStringLiteral("Add"));
                               QVERIFY(!d->cxTypeCode->text().isEmpty());
                               QCOMPARE(d->cxTypeName->text(), QString());
                               QCOMPARE(d->focusWidget(), d->cxTypeCode);
                               // The name is typed with surrounding spaces. parentOf then finds it
                               // under the exact text "美容用品", which shows the name is stored
                               // trimmed. A top category's parent reads back as an empty string.
                               d->cxTypeName->setText("  美容用品 ");
                               d->cxEnglishName->setText("Care");
                               d->btnOK->click();
                           }));
        QCOMPARE(parentOf(kind, "美容用品"), QString());
        QVERIFY(childNames(tree.root()).contains("美容用品"));
        QCOMPARE(DM->QueryValue(QStringLiteral("Select FEnglishName From %1 Where FTypeName='美容用品'").arg(table(kind))),
                 QStringLiteral("Care"));

        // Under a node not opened yet, and under one already open.
        const QList<QPair<QStringList, bool>> under = {{{"轮胎"}, false}, {{"汽车配件"}, true}};
        // 轮胎 is closed when the child is added, 汽车配件 is already open. In both cases the new child
        // must appear exactly once, the node must count as loaded, and no empty-named child may
        // remain.
        for (const auto& [path, open] : under) {
            QTreeWidgetItem* node = tree.selectPath(path);
            QVERIFY(node);
            if (open) node->setExpanded(true);
            const QString name = "新类" + path.last();
            QVERIFY(withDialog([&] { QVERIFY(tree.newCategory()); },
                               [&](TCategoryEdit* d) {
                                   d->cxTypeName->setText(name);
                                   d->btnOK->click();
                               }));
            QCOMPARE(parentOf(kind, name), CategoryRules::keyOf(kind, path.last()));
            QCOMPARE(childNames(node).count(name), 1);
            QVERIFY(!CategoryTree::isUnloaded(node));
            QVERIFY(!childNames(node).contains(QString()));
        }
        // Cancel leaves everything as it was.
        const QString count = DM->QueryValue(QStringLiteral("Select Count(*) From %1").arg(table(kind)));
        // Cancel makes newCategory() return false; the row count and the absence of any message
        // confirm nothing was written.
        QVERIFY(withDialog([&] { QVERIFY(!tree.newCategory()); }, [](TCategoryEdit* d) { d->btnCancel->click(); }));
        QCOMPARE(DM->QueryValue(QStringLiteral("Select Count(*) From %1").arg(table(kind))), count);
        QVERIFY(prompt.shown.isEmpty());
    }

    // The dialog's checks, in order; an unchanged category passes against itself.
    void dialogChecks_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        for (Kind k : {Kind::GoodsType, Kind::ClientKind}) {
            const char* tag = k == Kind::GoodsType ? "goods " : "members ";
            // Row order shows the order of the checks. A blank code is reported even though the
            // name is empty too. "name taken" also uses the taken code 01, yet the name message
            // wins. " 机油 " matches the stored 机油 once trimmed, and the root's caption 所有类别 counts
            // as taken.
            QTest::newRow(QByteArray(tag).append("code empty")) << k << "new" << " " << "" << "类别代码不能为空!";
            QTest::newRow(QByteArray(tag).append("name empty")) << k << "new" << "09" << " " << "类别名称不能为空!";
            QTest::newRow(QByteArray(tag).append("name taken")) << k << "new" << "01" << " 机油 " << "该类别已存在!";
            QTest::newRow(QByteArray(tag).append("code taken")) << k << "new" << "01" << "刹车片" << "该类别代码已存在!";
            QTest::newRow(QByteArray(tag).append("root name")) << k << "new" << "09" << "所有类别" << "该类别已存在!";
            // id "2" is 机油's own key, so its own code and name pass with an empty message.
            // Renaming it onto 轮胎, another row, is refused.
            QTest::newRow(QByteArray(tag).append("itself unchanged")) << k << "2" << "02" << "机油" << "";
            QTest::newRow(QByteArray(tag).append("rename onto another")) << k << "2" << "02" << "轮胎" << "该类别已存在!";
        }
    }
    void dialogChecks()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, id);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestAccountSet set;
        fixture(kind);
        // checkDialog compares against the key held in slotValues; "new" matches no row, so every
        // existing row counts against it.
        CategoryRules::slotValues(kind)[CategoryRules::ID] = id;
        QCOMPARE(CategoryRules::checkDialog(kind, code, name), message);
    }

    // "重命名" changes the row and the node; a refused name keeps the dialog open.
    void rename_data() { kinds(); }
    void rename()
    {
        QFETCH(Kind, kind);
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture(kind);
        CategoryTreeView tree(kind);
        QTreeWidgetItem* node = tree.selectPath({"汽车配件", "机油"});
        QVERIFY(node);
        prompt.expect("该类别已存在!");
        QVERIFY(withDialog([&] { QVERIFY(tree.renameCategory()); },
                           [&](TCategoryEdit* d) {
                               QCOMPARE(d->windowTitle(), CategoryRules::tables(kind).dialogCaption + "--修改");
                               QCOMPARE(d->cxTypeCode->text(), QStringLiteral("02"));
                               QCOMPARE(d->cxTypeName->text(), QStringLiteral("机油"));
                               // The first OK hits the expected "already exists" message and must
                               // leave the dialog visible. The second OK with a free name is
                               // accepted, and the parent stays '1'.
                               d->cxTypeName->setText("轮胎");
                               d->btnOK->click();
                               QVERIFY(d->isVisible());
                               d->cxTypeName->setText("润滑油");
                               d->cxRemark->setText("含齿轮油");
                               d->btnOK->click();
                           }));
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));
        QCOMPARE(node->text(0), QStringLiteral("润滑油"));
        QCOMPARE(parentOf(kind, "润滑油"), QStringLiteral("1"));
        QCOMPARE(DM->QueryValue(QStringLiteral("Select FRemark From %1 Where FTypeID='2'").arg(table(kind))), QStringLiteral("含齿轮油"));
        tree.selectPath({});
        // With the root selected, renameCategory() refuses without opening a dialog.
        QVERIFY(!tree.renameCategory()); // not on the root
    }

    // "删除类别": refused with children or with rows filed under it; otherwise asked.
    void remove_data() { kinds(); }
    void remove()
    {
        QFETCH(Kind, kind);
        TestAccountSet set;
        ScriptedPrompt prompt;
        fixture(kind);
        // Files a goods row or member under 轮胎 (key '3'), so 轮胎 has no children yet is still
        // refused as in use.
        fileUnder(kind, "3");
        CategoryTreeView tree(kind);
        QVERIFY(tree.selectPath({"汽车配件"}));
        prompt.expect("该类别存在下级类别不能删除!");
        QVERIFY(!tree.deleteCategory());
        QVERIFY(tree.selectPath({"轮胎"}));
        prompt.expect(CategoryRules::tables(kind).usedMessage);
        QVERIFY(!tree.deleteCategory());
        QVERIFY(tree.selectPath({"汽车配件", "机油"}));
        // A No answer keeps the row and returns false; only the following Yes deletes it.
        prompt.expect("是否删除该类别?", Prompt::No);
        QVERIFY(!tree.deleteCategory());
        prompt.expect("是否删除该类别?", Prompt::Yes);
        QVERIFY(tree.deleteCategory());
        QVERIFY(prompt.allAnswered());
        for (const auto& shown : prompt.shown) QCOMPARE(shown.caption, QStringLiteral("系统提示"));
        // Of the three fixture rows only 汽车配件 and 轮胎 remain. 汽车配件 is left childless and becomes
        // the current item.
        QCOMPARE(DM->QueryValue(QStringLiteral("Select Count(*) From %1").arg(table(kind))), QStringLiteral("2"));
        QCOMPARE(childNames(tree.root()->child(0)), QStringList());
        QCOMPARE(tree.currentItem()->text(0), QStringLiteral("汽车配件"));
    }

    // The selector hands the chosen category's key back; the root is no choice.
    void selector()
    {
        TestAccountSet set;
        fixture(Kind::GoodsType);
        // "x" is a marker: it stays untouched while the root is selected, and the window stays
        // open.
        DM->SelID = "x";
        TfrmSelBKind sel;
        QCOMPARE(sel.windowTitle(), QStringLiteral("选择商品类别"));
        sel.show();
        sel.act_Select->trigger();
        QVERIFY(sel.isVisible());
        QCOMPARE(DM->SelID, QStringLiteral("x"));
        QVERIFY(sel.tv1->selectPath({"汽车配件", "机油"}));
        sel.act_Select->trigger();
        QVERIFY(!sel.isVisible());
        // Choosing 机油 hands back its key '2' and hides the selector.
        QCOMPARE(DM->SelID, QStringLiteral("2"));
    }
};

QTEST_MAIN(TestCategoryCommands)
#include "tst_categorycommands.moc"
