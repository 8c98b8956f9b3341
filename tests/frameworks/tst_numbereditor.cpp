/*
 * Checks that NumberEditor filters keys into a plain decimal number and that DateBox takes a whole
 * typed date. The typing rows build an editor from a decimal count and a sign flag, type a string,
 * then compare the text kept and the number NumberEditor::value reads back. An invalid QVariant
 * stands for no number. The paste test shows rejected clipboard text leaving the field empty and
 * setValue writing the shortest form.
 */
#include "frameworks/grid/NumberEditor.h"
#include "frameworks/list/DateBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

// Number fields take digits, one leading sign and one decimal point: what is typed is what
// the field keeps.
class TestNumberEditor : public QObject {
    Q_OBJECT
private slots:
    void typing_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("letters dropped") << 2 << true << "1a2b.5x" << "12.5" << QVariant(12.5);
        QTest::newRow("sign first only") << 2 << true << "-3-" << "-3" << QVariant(-3.0);
        QTest::newRow("one point") << 2 << true << "1.2.3" << "1.23" << QVariant(1.23);
        // With zero decimals the point key is dropped, so "7.5" keeps "75" and reads as 75.
        QTest::newRow("no point without decimals") << 0 << true << "7.5" << "75" << QVariant(75.0);
        QTest::newRow("no sign when refused") << 2 << false << "-5" << "5" << QVariant(5.0);
        QTest::newRow("exponent refused") << 2 << true << "1e5" << "15" << QVariant(15.0);
        QTest::newRow("group separator refused") << 2 << true << "1,788.5" << "1788.5" << QVariant(1788.5);
        // A lone sign stays as text, yet value gives an invalid QVariant, not zero.
        QTest::newRow("sign alone is no number") << 2 << true << "-" << "-" << QVariant();
    }

    void typing()
    {
        QFETCH(int, decimals);
        QFETCH(bool, negative);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QVariant, value);
        QWidget parent;
        QLineEdit* edit = NumberEditor::create(&parent, decimals, negative);
        parent.show();
        edit->setFocus();
        // keyClicks sends each character as its own key event, so the filter judges the string one
        // key at a time.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(NumberEditor::value(edit), value);
    }

    void pasteAndSetValue()
    {
        QWidget parent;
        QLineEdit* edit = NumberEditor::create(&parent, 2);
        parent.show();
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        edit->paste();
        QCOMPARE(edit->text(), QString());
        NumberEditor::setValue(edit, 1788.5);
        QCOMPARE(edit->text(), QStringLiteral("1788.5"));
        // 100.0 is written as "100", with no trailing zeros to fill the two decimals.
        NumberEditor::setValue(edit, 100.0);
        QCOMPARE(edit->text(), QStringLiteral("100"));
        // An invalid QVariant empties the field.
        NumberEditor::setValue(edit, QVariant());
        QCOMPARE(edit->text(), QString());
    }

    // A whole date typed over the selected one, as a person selects all and types — from a
    // date and from an empty box.
    void dateBoxTakesATypedDate_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("over a date") << QStringLiteral("2026-12-01");
        QTest::newRow("into an empty box") << QString();
    }
    void dateBoxTakesATypedDate()
    {
        QFETCH(QString, before);
        DateBox box;
        box.setText(before);
        box.show();
        // The box must be exposed before it can take focus and keys.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        // Ctrl+A selects the whole text, so the typed date replaces it instead of being inserted.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&box, QStringLiteral("2025-12-15"));
        QCOMPARE(box.text(), QStringLiteral("2025-12-15"));
    }
};

QTEST_MAIN(TestNumberEditor)
#include "tst_numbereditor.moc"
