#pragma once
#include "database/Effects.h"

// The settled part (FPayMoney) of each kind of bill a payment or receipt line names, from
// the line's FPayMent: debits add it, credits (returns, prepayments) add its negative, so
// the settled part of every bill grows towards its total.
inline Effect settledBy(const char* name, const char* lines, const char* header, const char* reference,
                        const char* billType, const char* target, const char* targetKey, int sign)
{
    Effect e;
    e.name = name;
    e.source = lines;
    e.header = header;
    e.target = target;
    e.keys = {{targetKey, QStringLiteral("S.%1").arg(reference)}};
    e.targetColumn = "FPayMoney";
    e.value = "S.FPayMent";
    e.sign = sign;
    e.condition = QStringLiteral("S.FBillType='%1'").arg(QString::fromUtf8(billType));
    return e;
}
