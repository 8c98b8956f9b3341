#pragma once
#include "frameworks/list/DateBox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// The filter panel the after-care lists show above their grid: named boxes laid out in a
// grid and the "查询" button, placed in the list window's layout just before the grid.
class AftercareFilterPanel : public QWidget {
public:
    AftercareFilterPanel(QWidget* window, QWidget* grid)
        : QWidget(window), layout(new QGridLayout(this)), btnQuery(new QPushButton(QStringLiteral("查询"), this))
    {
        setObjectName(QStringLiteral("Panel1"));
        layout->setContentsMargins(6, 4, 6, 4);
        btnQuery->setObjectName(QStringLiteral("btnQuery"));
        auto* box = static_cast<QVBoxLayout*>(window->layout());
        box->insertWidget(box->indexOf(grid), this);
    }

    QLineEdit* line(const char* name) { return named(new QLineEdit(this), name); }
    DateBox* date(const char* name) { return named(new DateBox(this), name); }

    QGridLayout* layout;
    QPushButton* btnQuery;

private:
    template <class W>
    W* named(W* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
};
