#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

// What the footer cell of a column shows.
enum class FooterKind { None, Text, Count, Sum };

// Sort marker of a title: unsorted, ascending or descending.
enum class SortMarker { None, Ascending, Descending };

// One grid column, declared as data:
//   GridColumn("FChUnitName", "中文名称", 80).centred().footer("当前记录数:")
//   GridColumn("FAllMoney", "金额", 90).right().fmt(fmt::money).sumFooter()
//   GridColumn("FChUnitName", "单位", 60).lookupIn("qryUnit", "FUnitID")
struct GridColumn {
    // Value computed from the source row of a column that has no field of its own.
    using Compute = std::function<QVariant(const QAbstractItemModel& source, int sourceRow)>;

    QString field;   // source field; for a lookup the looked-up field of the list
    QString caption; // title text; also the key of the user's column settings
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    QString format;  // display format of numbers, e.g. "#,0.00元;-#,0.00元"
    FooterKind footerKind = FooterKind::None;
    QString footerText;
    QString lookupList; // shared lookup list of the data module ("qryUnit")
    QString lookupKey;  // source field holding the key looked up in that list
    Compute compute;
    bool blob = false;
    bool visible = true;
    bool readOnly = true;
    bool checkBox = false; // 0/1 flags shown as check boxes
    bool codeEntry = false; // bill lines: Enter looks the typed code up and fills the line
    QStringList choices;    // bill lines: the value is picked from these, never typed
    QColor textColour;     // invalid = the grid's text colour (the current row is always black)

    GridColumn() = default;
    GridColumn(QString f, QString c, int w = 80) : field(std::move(f)), caption(std::move(c)), width(w) {}

    GridColumn& centred() { alignment = Qt::AlignCenter; return *this; }
    GridColumn& right() { alignment = Qt::AlignRight | Qt::AlignVCenter; return *this; }
    GridColumn& fmt(const QString& f) { format = f; return *this; }
    GridColumn& footer(const QString& text) { footerKind = FooterKind::Text; footerText = text; return *this; }
    GridColumn& countFooter() { footerKind = FooterKind::Count; return *this; }
    GridColumn& sumFooter() { footerKind = FooterKind::Sum; return *this; }
    GridColumn& lookupIn(const QString& list, const QString& keyField) { lookupList = list; lookupKey = keyField; return *this; }
    GridColumn& computed(Compute fn) { compute = std::move(fn); return *this; }
    GridColumn& blobField() { blob = true; return *this; }
    GridColumn& hidden() { visible = false; return *this; }
    GridColumn& editable() { readOnly = false; return *this; }
    GridColumn& code() { codeEntry = true; readOnly = false; return *this; }
    GridColumn& check() { checkBox = true; alignment = Qt::AlignCenter; return *this; }
    GridColumn& colour(const QColor& c) { textColour = c; return *this; }
    GridColumn& choice(const QStringList& list) { choices = list; readOnly = false; return *this; }

    bool isLookup() const { return !lookupList.isEmpty(); }
    bool isComputed() const { return bool(compute); }
    // The field the column sorts by; empty when it cannot be sorted.
    QString sortField() const
    {
        if (blob || isComputed()) return {};
        const QString key = isLookup() ? lookupKey : field;
        return key.contains(';') ? QString() : key;
    }
};

// The shop's display formats.
namespace fmt {
inline const QString money = QStringLiteral("#,0.00元;-#,0.00元");
inline const QString count = QStringLiteral("0");
inline const QString quantity = QStringLiteral("#,0.##");
inline const QString rate = QStringLiteral("0.##%");
} // namespace fmt
