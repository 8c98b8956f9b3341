#include "frameworks/MessageBoxPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// What the production message box shows: every line of a multi-line message on a line of
// its own, whether the lines were joined with CR, LF or CR LF, and text shown as typed.
class TestMessageBox : public QObject {
    Q_OBJECT

    struct Seen {
        QString label;
        int height = 0;
        int lineSpacing = 0;
        int width = 0;
        int captionWidth = 0;
    };

    // Shows `text` through the production prompt and reads the box's label while it is open.
    Seen showAndRead(const QString& text, Prompt::Buttons buttons, Prompt::Answer* answer = nullptr)
    {
        Seen seen;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            seen.label = label->text();
            seen.height = label->sizeHint().height();
            seen.lineSpacing = label->fontMetrics().lineSpacing();
            seen.width = box->width();
            seen.captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            (box->defaultButton() ? box->defaultButton() : box->buttons().first())->click();
        });
        MessageBoxPrompt prompt;
        const Prompt::Answer a = prompt.show(QStringLiteral("系统提示"), text, Prompt::Question, buttons);
        if (answer) *answer = a;
        return seen;
    }

private slots:
    void linesAreShownAsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR (price rise)")
            << QStringLiteral("以下商品进货价比上次高：\r\r全合成机油 上次进货价：100.00 元   本次进货价：120.00 元\r"
                              "刹车片 上次进货价：80.00 元   本次进货价：95.00 元\r\r是否保存？")
            << QStringList{"以下商品进货价比上次高：", "", "全合成机油 上次进货价：100.00 元   本次进货价：120.00 元",
                           "刹车片 上次进货价：80.00 元   本次进货价：95.00 元", "", "是否保存？"};
        QTest::newRow("CR LF") << QStringLiteral("第一行\r\n第二行") << QStringList{"第一行", "第二行"};
        QTest::newRow("LF") << QStringLiteral("第一行\n第二行\n第三行") << QStringList{"第一行", "第二行", "第三行"};
        QTest::newRow("markup stays text") << QStringLiteral("<b>雨刮 <24寸></b>\r是否保存？")
                                           << QStringList{"<b>雨刮 <24寸></b>", "是否保存？"};
    }

    void linesAreShownAsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        Prompt::Answer answer = Prompt::No;
        const Seen seen = showAndRead(text, Prompt::YesNoButtons, &answer);
        QCOMPARE(seen.label.split('\n'), lines);
        // Drawn on as many lines as it has (no line run into the next).
        QVERIFY2(seen.height >= lines.size() * seen.lineSpacing - 2,
                 qPrintable(QStringLiteral("label %1 px high for %2 lines").arg(seen.height).arg(lines.size())));
        QCOMPARE(answer, Prompt::Yes);
    }

    // A two-character message still leaves its caption whole in the title bar.
    void shortMessageKeepsItsCaption()
    {
        const Seen seen = showAndRead(QStringLiteral("好"), Prompt::OkButton);
        QVERIFY2(seen.width >= seen.captionWidth + 120,
                 qPrintable(QStringLiteral("box %1 px for a caption of %2 px").arg(seen.width).arg(seen.captionWidth)));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
