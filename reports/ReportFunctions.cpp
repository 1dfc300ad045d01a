/*
 * Puts the two amount-in-words functions into a report's function table, each turning its first
 * argument into exact decimal text before a converter spells it out.
 */
#include "ReportFunctions.h"

#include "AmountWords.h"

namespace report {

namespace {
const QString kChangeToCh = QStringLiteral("ChangeToCh");
const QString kChangeToEn = QStringLiteral("ChangeToEn");

// A null amount counts as 0 through NumberOf, while a non-numeric one or a call without arguments
// ends in a ReportError.
QString AmountText(const FunctionCall& call)
{
    if (call.argCount() < 1) throw ReportError(QStringLiteral("函数的参数不够"));
    return NumberOf(call.arg(0)).toString();
}
} // namespace

void AddMoneyWordFunctions(FunctionTable& functions, ChineseMoneyWords chinese, EnglishMoneyWords english)
{
    if (chinese)
        functions.add(kChangeToCh, [chinese](const FunctionCall& call) { return Value::text(chinese(AmountText(call))); });
    if (english)
        functions.add(kChangeToEn, [english](const FunctionCall& call) {
            return Value::text(english(AmountText(call), call.rawArg(1), call.rawArg(2)));
        });
}

void AddStandardReportFunctions(FunctionTable& functions)
{
    ChineseMoneyWords chinese;
    EnglishMoneyWords english;
    // A name already in the table, looked up in upper case, leaves its converter empty, and
    // AddMoneyWordFunctions skips empty converters, so the earlier function stays.
    if (!functions.find(kChangeToCh.toUpper()))
        chinese = [](const QString& amount) {
            QString text;
            MoneyInChinese(text, amount);
            return text;
        };
    if (!functions.find(kChangeToEn.toUpper()))
        english = [](const QString& amount, const QString& unitName, const QString& centName) {
            QString text;
            MoneyInEnglish(unitName, centName, text, amount);
            return text;
        };
    AddMoneyWordFunctions(functions, chinese, english);
}

} // namespace report
