#include "core/DataModule.h"
#include "frameworks/ModalWindow.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QTest>
#include <QTimer>

// The user driver on a real window: the back office's sales bill reached through the main
// window's menu, a goods line typed by code, a quantity edited, a message answered. What the
// driver reads is checked against the database.
class TestUserDriver : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;

private slots:
    void initTestCase() { m_shop = std::make_unique<DemoShop>(); }
    void cleanupTestCase() { m_shop.reset(); }

    void salesBillByKeyboardAndMouse()
    {
        DemoShop::loginAs(QStringLiteral("admin"));
        const QString code = DM->QueryValue(QStringLiteral("select min(FGoodsCode) from Bs_GoodsInfo where FProperty=1"));
        QVERIFY(!code.isEmpty());
        TfrmMain main;
        main.show();
        main.Timer1()->stop();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QARVO_STORY([&](User& u) {
            u.menu({QStringLiteral("销售管理"), QStringLiteral("销售单")});
            u.waitForWindow(QStringLiteral("销售单"));
            u.click(QStringLiteral("增加"));
            u.typeIntoCell(QStringLiteral("商品编号"), 1, code);
            u.check(!u.cell(QStringLiteral("商品名称"), 1).isEmpty(), QStringLiteral("the goods code filled no name"));
            u.editCell(QStringLiteral("数量"), 1, QStringLiteral("4"));
            u.check(u.cell(QStringLiteral("数量"), 1).startsWith(QStringLiteral("4")),
                    QStringLiteral("数量 shows %1").arg(u.cell(QStringLiteral("数量"), 1)));
            u.click(QStringLiteral("撤消"));
            if (u.messageOpen()) u.answer(QStringLiteral("是"));
            u.click(QStringLiteral("关闭"));
            u.waitForWindow(main.windowTitle());
        });
    }
};

QTEST_MAIN(TestUserDriver)
#include "tst_userdriver.moc"
