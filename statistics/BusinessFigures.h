#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The business overview's figures as data: band, label, result column and format, in the
// order they are laid out (bands top to bottom, up to four figures a row).
struct BusinessFigure {
    QString band;
    QString label;
    QString column;
    QString format;
    bool rowBreak = false; // starts a new row within its band
};

const QList<BusinessFigure>& businessFigures();
// Bands in order, each with its colour: info-tip yellow or sky blue, alternately.
const QStringList& businessBands();

// The takings chart of the overview: a day each for a period of up to 31 days ("7" within
// one month, "1-31" across two), a month each up to three years ("2025-01"), else a year each.
struct TakingsChart {
    QString title; // 每日营业额, 每月营业额 or 每年营业额
    QStringList categories;
    QList<QPair<QString, QList<double>>> series; // 前台收银, 批发销售, 维修结算
};
struct DayTakings {
    QDate day;
    double pos = 0, sell = 0, foot = 0;
};
TakingsChart takingsChart(const QList<DayTakings>& days);
