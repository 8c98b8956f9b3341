/*
 * Checks how text containing bracketed expressions expands against report data, and how display
 * masks format numbers, dates and text. Every row of texts_data is evaluated on the same sample
 * data at master row 1, page 2 of 5, with a fixed today, so plain field references read the second
 * line. Errors do not throw: they appear inline as markers beginning with kErrorPrefix. The
 * SmallTOBig conversion is supplied through ReportFunctions, and cleanup removes it after each
 * slot so later slots see it unregistered.
 */
#include "printing/DisplayMask.h"
#include "printing/ReportExpression.h"
#include "printing/ReportFunctions.h"

#include <QTest>

namespace {

ReportData sample()
{
    // The third line's FAmount is null, which is what the COUNT and AVG rows rely on. Only
    // FGoodsName has a caption.
    ReportDataset lines{QStringLiteral("qryList"),
                        {{QStringLiteral("FGoodsName"), QStringLiteral("商品名称")},
                         {QStringLiteral("FAmount")},
                         {QStringLiteral("FAllMoney")}},
                        {{QStringLiteral("机油"), 2.0, 150.5}, {QStringLiteral("滤芯"), 1.0, 45.0},
                         {QStringLiteral("工时"), QVariant(), 30.0}}};
    // detectTypes runs before the data is wrapped, so numeric columns behave as numbers in sums
    // and masks.
    lines.detectTypes();
    ReportData d(lines, QStringLiteral("采购单"));
    d.setTitleValue(QStringLiteral("供应商"), QStringLiteral("宏达汽配"));
    d.setTitleValue(QStringLiteral("开始日期"), QStringLiteral("2024-03-01"));
    d.addDataset(ReportDataset{QStringLiteral("qryFee"), {{QStringLiteral("FMoney")}}, {{10.0}, {5.5}}});
    return d;
}

} // namespace

class PrintingExpressions : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ReportFunctions::remove(QStringLiteral("SmallTOBig")); }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field") << "名称：[FGoodsName]" << "" << "名称：滤芯";
        QTest::newRow("field by caption") << "[商品名称]" << "" << "滤芯";
        QTest::newRow("field case ignored") << "[fallmoney]" << "" << "45";
        QTest::newRow("header value") << "供应商：[供应商]" << "" << "供应商：宏达汽配";
        QTest::newRow("header date masked") << "[开始日期]" << "yyyy年M月d日" << "2024年3月1日";
        // With no scope set, SUM covers all rows: 150.5 + 45 + 30 = 225.5.
        QTest::newRow("sum over the scope") << "[SUM([FAllMoney])]" << "#,0.00" << "225.50";
        QTest::newRow("count rows") << "[COUNT()]" << "" << "3";
        // The null FAmount is skipped: COUNT gives 2, and AVG gives (2 + 1) / 2 = 1.5.
        QTest::newRow("count skips empty") << "[COUNT(FAmount)]" << "" << "2";
        QTest::newRow("avg skips empty") << "[AVG([FAmount])]" << "0.0" << "1.5";
        // The optional second argument names another dataset: 10 + 5.5 = 15.5.
        QTest::newRow("sum of another dataset") << "[SUM(FMoney, qryFee)]" << "0.00" << "15.50";
        // A qualified field gives qryFee's first row, 10, even though ctx.row is 1.
        QTest::newRow("qualified field") << "[qryFee.FMoney]" << "" << "10";
        // On row 1: 1 × 45 / 2 = 22.5.
        QTest::newRow("arithmetic") << "[FAmount * FAllMoney / 2]" << "" << "22.5";
        QTest::newRow("concatenation") << "[FGoodsName + '-' + 供应商]" << "" << "滤芯-宏达汽配";
        QTest::newRow("iif") << "[IIF(FAllMoney > 40, '大', '小')]" << "" << "大";
        QTest::newRow("page of pages") << "第[PAGE]页 共[PAGES]页" << "" << "第2页 共5页";
        QTest::newRow("title") << "[TITLE]" << "" << "采购单";
        QTest::newRow("title values") << "[TITLEVALUES]" << "" << "供应商：宏达汽配　　开始日期：2024-03-01";
        QTest::newRow("date") << "[DATE]" << "yyyy-MM-dd" << "2024-05-06";
        // An error replaces only its own bracket, and the text around it is kept.
        QTest::newRow("unknown field") << "a[FNope]b" << "" << "a#错误:未知字段“FNope”#b";
        QTest::newRow("syntax error") << "[SUM(FAllMoney]" << "" << "#错误:函数 SUM 缺少“)”#";
        QTest::newRow("unclosed bracket") << "合计[SUM(" << "" << "合计#错误:缺少“]”#";
        QTest::newRow("division by zero") << "[1/0]" << "" << "#错误:除数为零#";
        QTest::newRow("unknown function") << "[Foo(1)]" << "" << "#错误:未知函数“Foo”#";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        const ReportData d = sample();
        EvalContext ctx;
        ctx.data = &d;
        ctx.ds = &d.master;
        // Row 1 is the second line: 滤芯, 1, 45.
        ctx.row = 1;
        ctx.page = 2;
        ctx.pages = 5;
        ctx.today = QDate(2024, 5, 6);
        QCOMPARE(ReportExpression::expandText(text, ctx, mask), expected);
    }

    void aggregateScopeIsTheBandsRows()
    {
        const ReportData d = sample();
        EvalContext ctx;
        ctx.data = &d;
        ctx.ds = &d.master;
        // A scope limits aggregates to rows 0 and 2: 150.5 + 30 = 180.5, over a count of 2.
        ctx.scope = ReportScope{&d.master, {0, 2}};
        QCOMPARE(ReportExpression::expandText(QStringLiteral("[SUM(FAllMoney)]/[COUNT()]"), ctx), QStringLiteral("180.5/2"));
    }

    void smallToBigThroughTheHook()
    {
        const ReportData d = sample();
        EvalContext ctx;
        ctx.data = &d;
        ctx.ds = &d.master;
        ctx.row = 0;
        // Not registered: a marker, no crash.
        QVERIFY(ReportExpression::expandText(QStringLiteral("[SmallTOBig(FAllMoney)]"), ctx)
                    .startsWith(ReportExpression::kErrorPrefix));
        QList<double> seen;
        // The hook receives the evaluated number and records it, so the test can see which values
        // reached it.
        ReportFunctions::registerSmallToBig([&seen](double v) {
            seen << v;
            return QStringLiteral("大写%1").arg(v);
        });
        QCOMPARE(ReportExpression::expandText(QStringLiteral("[smalltobig([FAllMoney])]"), ctx), QStringLiteral("大写150.5"));
        // The inner SUM is evaluated first, so the hook receives 225.5. The function name is
        // matched without regard to case.
        QCOMPARE(ReportExpression::expandText(QStringLiteral("[SMALLTOBIG(SUM(FAllMoney))]"), ctx), QStringLiteral("大写225.5"));
        QCOMPARE(seen, (QList<double>{150.5, 225.5}));
        // A negative amount or text cannot be converted.
        QVERIFY(ReportExpression::expandText(QStringLiteral("[SmallTOBig(-5)]"), ctx).startsWith(ReportExpression::kErrorPrefix));
        QVERIFY(ReportExpression::expandText(QStringLiteral("[SmallTOBig(FGoodsName)]"), ctx).startsWith(ReportExpression::kErrorPrefix));
        QCOMPARE(seen.size(), 2);
    }

    void numberMasks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // A second section after ";" formats negatives. Here it supplies its own minus sign, and
        // the value is formatted by its magnitude.
        QTest::newRow("money") << 1234567.891 << "#,0.00元;-#,0.00元" << "1,234,567.89元";
        QTest::newRow("money negative section") << -1234.5 << "#,0.00元;-#,0.00元" << "-1,234.50元";
        QTest::newRow("negative without section") << -3.14159 << "0.00" << "-3.14";
        // −0.001 rounds to 0.00, and no minus sign is kept for a result of zero.
        QTest::newRow("rounds to zero unsigned") << -0.001 << "0.00" << "0.00";
        // A third section formats zero, and '' there yields an empty string.
        QTest::newRow("zero section") << 0.0 << "0.00;-0.00;''" << "";
        QTest::newRow("count") << 12.0 << "0" << "12";
        QTest::newRow("quantity optional decimals") << 2.5 << "#,0.##" << "2.5";
        QTest::newRow("quantity whole") << 1000.0 << "#,0.##" << "1,000";
        // % is appended without scaling the value: 12.345 becomes 12.35%.
        QTest::newRow("rate") << 12.345 << "0.##%" << "12.35%";
        QTest::newRow("quoted literal") << 5.0 << "'第'0'项'" << "第5项";
        QTest::newRow("no leading zero") << 0.5 << "#.00" << ".50";
        QTest::newRow("padding") << 7.0 << "000" << "007";
    }
    void numberMasks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(DisplayMask::formatNumber(value, mask), expected);
    }

    void masksLeaveOtherValuesAlone()
    {
        // Text that is not a number passes through, numeric text is formatted, date-time text
        // follows a date mask, and a null gives an empty string. plain() drops a zero fraction.
        QCOMPARE(DisplayMask::format(QStringLiteral("机油"), QStringLiteral("0.00")), QStringLiteral("机油"));
        QCOMPARE(DisplayMask::format(QStringLiteral("12.5"), QStringLiteral("0.00")), QStringLiteral("12.50"));
        QCOMPARE(DisplayMask::format(QStringLiteral("2024-03-01 08:30:00"), QStringLiteral("MM/dd HH:mm")), QStringLiteral("03/01 08:30"));
        QCOMPARE(DisplayMask::format(QVariant(), QStringLiteral("0.00")), QString());
        QCOMPARE(DisplayMask::plain(3.0), QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(PrintingExpressions)
#include "tst_reportexpressions.moc"
