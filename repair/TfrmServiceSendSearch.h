#pragma once
#include "frameworks/list/TQueryWindow.h"

class QueryFilterBar;

// "维修派工单": repair orders with items over a period with their dispatch status; "派工"
// opens the dispatch editor of the current one.
class TfrmServiceSendSearch : public TQueryWindow {
    Q_OBJECT
public:
    explicit TfrmServiceSendSearch(QWidget* owner = nullptr);
    static QueryWindowDef definition();

    QueryFilterBar* filterBar;
    void btnQueryClick();
    void act_AddExecute(); // "派工"
    void printList();

protected:
    void runQuery() override;
};
