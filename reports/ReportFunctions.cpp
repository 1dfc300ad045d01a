#include "ReportFunctions.h"

namespace report {

namespace {
QString AmountText(const FunctionCall& call)
{
    if (call.argCount() < 1) throw ReportError(QStringLiteral("函数的参数不够"));
    const Value v = call.arg(0);
    Decimal d;
    if (!v.isNull() && !v.toNumber(d)) throw ReportError(QStringLiteral("不是数值: %1").arg(v.toText()));
    return d.toString();
}
} // namespace

void AddMoneyWordFunctions(FunctionTable& functions, ChineseMoneyWords chinese, EnglishMoneyWords english)
{
    functions.add(QStringLiteral("ChangeToCh"), [chinese](const FunctionCall& call) {
        return Value::text(chinese(AmountText(call)));
    });
    functions.add(QStringLiteral("ChangeToEn"), [english](const FunctionCall& call) {
        return Value::text(english(AmountText(call), call.rawArg(1), call.rawArg(2)));
    });
}

} // namespace report
