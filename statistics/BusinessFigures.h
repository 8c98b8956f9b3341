#pragma once
#include <QList>
#include <QString>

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
