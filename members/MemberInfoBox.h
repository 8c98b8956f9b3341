#pragma once
#include <QGroupBox>
#include <QList>
#include <QSqlRecord>

class QLabel;

// The read-only member group of the counter windows ("会员信息"): captions and values of
// one member, money and counts in the shop's formats. The card password never reaches it.
class MemberInfoBox : public QGroupBox {
    Q_OBJECT
public:
    struct Field {
        QString caption; // "会员卡号："
        QString field;   // "FClientCode"
        QString format;  // empty = as text
    };
    // The fields of the top-up and count-card windows.
    static QList<Field> cardFields();
    // Those of the sale and the use windows.
    static QList<Field> saleFields();

    MemberInfoBox(const QList<Field>& fields, int columns, QWidget* parent = nullptr);

    // Loads the member (with the level's name); false when there is none.
    bool load(const QString& clientID);
    void clear();
    const QSqlRecord& member() const { return m_member; }
    QString clientID() const;
    QLabel* valueLabel(const QString& field) const;

private:
    QList<Field> m_fields;
    QList<QLabel*> m_values;
    QSqlRecord m_member;
};
