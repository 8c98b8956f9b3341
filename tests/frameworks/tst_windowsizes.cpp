#include "frameworks/ModalWindow.h"

#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Windows open at their designed size or larger and come back at the size the user gave them.
class TestWindowSizes : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    static QSize runResizedTo(const QSize& designed, const QSize& userSize)
    {
        QDialog d;
        d.setObjectName(QStringLiteral("frmSizeProbe"));
        d.resize(designed);
        QSize shown;
        QTimer::singleShot(0, &d, [&] {
            shown = d.size();
            if (userSize.isValid()) d.resize(userSize);
            d.accept();
        });
        ModalWindow::run(&d);
        return shown;
    }

private slots:
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path()); }

    void rememberedPerWindow()
    {
        QCOMPARE(runResizedTo({780, 597}, {}), QSize(780, 597));       // designed size
        QCOMPARE(runResizedTo({780, 597}, {900, 700}), QSize(780, 597)); // the user enlarges it
        QCOMPARE(runResizedTo({780, 597}, {}), QSize(900, 700));       // and gets it back
        // A fixed-size dialog keeps its size and nothing is remembered for it.
        QDialog fixed;
        fixed.setObjectName(QStringLiteral("frmFixedProbe"));
        fixed.setFixedSize(520, 437);
        QTimer::singleShot(0, &fixed, &QDialog::accept);
        ModalWindow::run(&fixed);
        QCOMPARE(fixed.size(), QSize(520, 437));
        QVERIFY(!WindowSizes::settings().contains(QStringLiteral("size/frmFixedProbe")));
    }
};

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
