#pragma once
#include "frameworks/list/TQueryWindow.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "会员充值查询": the top-ups of a period, of all members or of one. The member is typed by
// card number or picked with the member selector (the button in the box, or a double click);
// an empty box means all members.
class TfrmClientMoneyList : public TQueryWindow {
    Q_OBJECT
public:
    explicit TfrmClientMoneyList(QWidget* owner = nullptr);
    static QueryWindowDef definition();

    QDateEdit *FDate, *EDate;
    QLineEdit* TxtClientCode;
    QLabel* lblClientName;
    QPushButton* btnQuery;

    // The member the list is narrowed to; empty for all.
    QString clientID() const { return m_clientID; }
    void selectMember();
    // The values the printout's title names: the period and the member's card number.
    QList<QPair<QString, QString>> printTitle() const;
    void act_PrintExecute() override;

protected:
    void runQuery() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setMember(const QString& clientID);
    // A typed card number becomes the member; false (told) when no member has it.
    bool resolveTyped();

    QString m_clientID;
};
