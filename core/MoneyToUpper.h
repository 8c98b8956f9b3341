#pragma once
#include <QString>

// An amount in Chinese capital numerals, rounded to jiao: 1234.56 -> 壹仟贰佰叁拾肆元陆角.
// Every place is spelled out (100 -> 壹佰零零元零角); a zero in the tens place has no unit.
// A negative amount gets a leading "负". Amounts of a trillion or more give empty text.
QString MoneyToUpper(double amount);
