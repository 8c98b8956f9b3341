/*
 * Builds a read-only group of caption and value labels for one member and fills them from
 * Bs_ClientInfo joined to the member level. The constructor lays the fields out in a grid with the
 * given number of field columns. load reads the member by ID and formats each field's value. The
 * loaded record is kept for member(), clientID() and callers that look up a value label by field
 * name.
 */
#include "members/MemberInfoBox.h"

#include "core/DataModule.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/GridColumn.h"
#include "members/MemberRules.h"

#include <QGridLayout>
#include <QLabel>

QList<MemberInfoBox::Field> MemberInfoBox::cardFields()
{
    return {{"会员卡号：", "FClientCode", {}},      {"会员姓名：", "FClientName", {}}, {"身份证码：", "FCardID", {}},
            {"会员等级：", "FTypeName", {}},        {"会员积分：", "FAllMark", fmt::count},
            {"卡内余额：", "FCardMoney", fmt::money}};
}

QList<MemberInfoBox::Field> MemberInfoBox::saleFields()
{
    return {{"会员卡号：", "FClientCode", {}},      {"车主姓名：", "FClientName", {}}, {"车牌号码：", "FCarNum", {}},
            {"会员等级：", "FTypeName", {}},        {"会员积分：", "FAllMark", fmt::count},
            {"卡内余额：", "FCardMoney", fmt::money}};
}

MemberInfoBox::MemberInfoBox(const QList<Field>& fields, int columns, QWidget* parent)
    : QGroupBox(QStringLiteral("会员信息"), parent), m_fields(fields)
{
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < fields.size(); ++i) {
        auto* caption = new QLabel(fields.at(i).caption, this);
        auto* value = new QLabel(this);
        // Each value label is named "lbl" plus its field, for example lblFCardMoney.
        value->setObjectName(QStringLiteral("lbl") + fields.at(i).field);
        value->setMinimumWidth(110);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setStyleSheet(QStringLiteral("QLabel { color: #0033aa; }"));
        // Each field takes two grid columns, caption then value. With columns 2, field index 3
        // lands in row 1, caption at column 2 and value at column 3.
        const int row = i / columns, col = (i % columns) * 2;
        grid->addWidget(caption, row, col, Qt::AlignRight);
        grid->addWidget(value, row, col + 1);
        m_values << value;
    }
    // Only the value columns stretch, so captions stay at their natural width.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c * 2 + 1, 1);
}

bool MemberInfoBox::load(const QString& clientID)
{
    QStringList cols;
    // listColumns leaves out the password and the kept columns. The kept columns are added back
    // explicitly for display.
    for (const QString& c : Members::listColumns()) cols << QStringLiteral("A.") + c;
    // The kept values are read, never written.
    cols << QStringLiteral("A.FCardMoney") << QStringLiteral("A.FAllMark") << QStringLiteral("A.FSellMoney")
         << QStringLiteral("A.FSellTime") << QStringLiteral("B.FTypeName");
    const QList<QSqlRecord> rows = DM->OpenSQL(QStringLiteral("select %1 from Bs_ClientInfo A left join Bs_ClientType B"
                                                              " on A.FTypeID=B.FTypeID where A.FClientID=?")
                                                   .arg(cols.join(',')),
                                               {clientID});
    // An unknown member empties the labels and the record, so no earlier member's values stay on
    // screen.
    if (rows.isEmpty()) {
        clear();
        return false;
    }
    m_member = rows.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields.at(i);
        const QVariant v = m_member.value(f.field);
        // Fields with a format are converted to double and formatted for their field. The others
        // are shown as text.
        m_values.at(i)->setText(f.format.isEmpty() ? v.toString() : DisplayFormat::applyFor(f.field, f.format, v.toDouble()));
    }
    return true;
}

void MemberInfoBox::clear()
{
    m_member = QSqlRecord();
    for (QLabel* l : m_values) l->clear();
}

// Empty when no member is loaded, since the cleared record has no FClientID.
QString MemberInfoBox::clientID() const { return m_member.value(QStringLiteral("FClientID")).toString(); }

QLabel* MemberInfoBox::valueLabel(const QString& field) const
{
    // Linear search in field order. Returns null when the box was built without that field.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).field == field) return m_values.at(i);
    return nullptr;
}
