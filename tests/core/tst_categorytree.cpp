/*
 * Checks that the goods-type tree in a QTreeWidget loads lazily. CategoryTree::reset builds a root
 * item with one empty placeholder child. Expanding an item replaces its placeholder with the
 * Bs_Type rows whose FParentID points at it. The test seeds a two-level chain, 配件 with child 机油,
 * and expands it level by level.
 */
#include "core/DataModule.h"
#include "frameworks/CategoryTree.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>
#include <QTreeWidget>

class TestCategoryTree : public QObject {
    Q_OBJECT
private slots:
    void loadsNodeByNode()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName) VALUES('1','01','配件')");
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName,FParentID) VALUES('2','02','机油','1')");
        QTreeWidget tree;
        // The root gets only a placeholder here; nothing under it has been read yet.
        QTreeWidgetItem* root = CategoryTree::reset(&tree, CategoryTree::Kind::GoodsType);
        QCOMPARE(root->text(0), QString("所有类别"));
        QCOMPARE(root->childCount(), 1);
        QVERIFY(CategoryTree::isPlaceholder(root->child(0)));
        QCOMPARE(root->child(0)->text(0), QString()); // no category is ever named so

        // Expanding the root swaps its placeholder for the single top-level category, so the count
        // stays at one.
        root->setExpanded(true);
        QCOMPARE(root->childCount(), 1);
        QTreeWidgetItem* parts = root->child(0);
        QCOMPARE(parts->text(0), QString("配件"));
        parts->setExpanded(true);
        QCOMPARE(parts->childCount(), 1);
        QTreeWidgetItem* oil = parts->child(0);
        QCOMPARE(oil->text(0), QString("机油"));
        // A category without children loses its placeholder and so its expand mark.
        oil->setExpanded(true);
        // 机油 has no rows pointing at it, so its placeholder is removed and nothing replaces it.
        QCOMPARE(oil->childCount(), 0);
        // Expanding again loads nothing twice.
        parts->setExpanded(false);
        parts->setExpanded(true);
        QCOMPARE(parts->childCount(), 1);
    }
};

QTEST_MAIN(TestCategoryTree)
#include "tst_categorytree.moc"
