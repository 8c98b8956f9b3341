#pragma once
#include <QString>

// An amount in Chinese capital numerals as cheques and invoices write it, rounded to fen:
// 100 -> 壹佰元整, 105 -> 壹佰零伍元整, 12.5 -> 壹拾贰元伍角, 1000.5 -> 壹仟元零伍角,
// 1234.56 -> 壹仟贰佰叁拾肆元伍角陆分, 0 -> 零元整. Runs of zeros inside the number are read as
// one 零; a negative amount gets a leading "负". Amounts of a trillion or more give empty text.
QString MoneyToUpper(double amount);
