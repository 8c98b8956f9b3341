#pragma once
#include "database/Reminders.h"
#include "frameworks/list/TQueryWindow.h"

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The two reminder lists: the reminders due now ("事件提醒") and those of any period
// ("日常提醒汇总"). Both filter by member, kind and text; the summary also by plate and days.
struct ReminderListDef {
    QueryWindowDef window;
    bool dueOnly = true;
    bool carNumBox = false;
    bool dayRange = false;
    QString nameLabel;   // "会员姓名" / "车主姓名"
    QStringList types;   // the kind list, first entry empty
};

class ReminderListWindow : public TQueryWindow {
    Q_OBJECT
public:
    ReminderListWindow(const ReminderListDef& def, QWidget* owner = nullptr);

    QLineEdit *TxtClientCode, *TxtClientName, *TxtPhone, *TxtRemark, *TxtCarNum = nullptr;
    QComboBox* cbType;
    DateBox *dtFrom = nullptr, *dtTo = nullptr;
    QPushButton* btnQuery;

    // The filter of the boxes.
    Reminders::Filter filter() const;
    // The due list's rows ("发短信" takes them); the summary keeps its rows in the grid only.
    const QList<Reminders::Row>& rows() const { return m_rows; }
    void btnQueryClick();

protected:
    void runQuery() override;

private:
    ReminderListDef m_def;
    QList<Reminders::Row> m_rows;
};

class TfrmHint : public ReminderListWindow {
    Q_OBJECT
public:
    explicit TfrmHint(QWidget* owner = nullptr);
    static ReminderListDef definition();
    QAction* act_SendMessage; // "发短信"
    void act_SendMessageExecute();
};

class TfrmQryHint : public ReminderListWindow {
    Q_OBJECT
public:
    explicit TfrmQryHint(QWidget* owner = nullptr);
    static ReminderListDef definition();
};
