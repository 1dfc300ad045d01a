#pragma once
// The report functions document windows offer their templates: "ChangeToCh"(amount)
// and "ChangeToEn"(amount, unit name, cent name) over the amounts-in-words routines.
#include "ReportEngine.h"

#include <functional>

namespace report {

// Amount as an exact decimal text ("1234.50") to Chinese money words.
using ChineseMoneyWords = std::function<QString(const QString& amount)>;
// Amount, unit name and cent name to English money words.
using EnglishMoneyWords = std::function<QString(const QString& amount, const QString& unitName, const QString& centName)>;

// ChangeToCh evaluates its argument; ChangeToEn evaluates the first and takes the
// second and third as written (quotes around them dropped).
void AddMoneyWordFunctions(FunctionTable& functions, ChineseMoneyWords chinese, EnglishMoneyWords english);

// The functions every printed report has: ChangeToCh and ChangeToEn over
// MoneyInChinese and MoneyInEnglish. Functions the table already holds under
// these names (a window's own, a test's stand-ins) are kept.
void AddStandardReportFunctions(FunctionTable& functions);

} // namespace report
