#pragma once
#include "frameworks/list/TQueryWindow.h"

class DateBox;
class QPushButton;

// "短信群发日志": the text messages sent or tried, over a period of days.
class TfrmQrySendMess : public TQueryWindow {
    Q_OBJECT
public:
    explicit TfrmQrySendMess(QWidget* owner = nullptr);
    static QueryWindowDef definition();

    DateBox *dtFrom, *dtTo;
    QPushButton* btnQuery;
    void btnQueryClick();

protected:
    void runQuery() override;
};
