/*
 * Proposes the next version number and judges a typed one against the newest, comparing both as
 * decimals, so that a newest version that is no number stops neither function.
 */
#include "UpgradeVersions.h"

#include "Decimal.h"
#include "Language.h"

QString ProposedVersion(const QString& newest)
{
    // Text that does not parse counts as zero, giving 0.01; 3.19 gives 3.2.
    const std::optional<Decimal> v = Decimal::parse(newest);
    const Decimal step = Decimal::fromParts(1, 2);
    return ((v ? *v : Decimal()) + step).toNormalizedString();
}

QString NewVersionRefusal(const QString& typed, const QString& newest)
{
    const QString caption = QStringLiteral("【") + TranslateText(QStringLiteral("版本号")) + QStringLiteral("】");
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return caption + TranslateText(QStringLiteral("不能为空")) + QStringLiteral("！");
    const std::optional<Decimal> v = Decimal::parse(text);
    // A version made here has at most two decimals and nine digits.
    if (!v || v->round(2) != *v || !(*v < Decimal::fromParts(10000000, 0)))
        return caption + TranslateText(QStringLiteral("必须是数字")) + QStringLiteral("！");
    const std::optional<Decimal> last = Decimal::parse(newest);
    if (last && !(*last < *v))
        return TranslateText(QStringLiteral("本次版本号必须大于上一次版本号")) + QStringLiteral("！");
    // Needed when the newest does not parse: the comparison above is then skipped, and 0 or -1
    // would pass.
    if (!(Decimal() < *v))
        return TranslateText(QStringLiteral("本次版本号必须大于上一次版本号")) + QStringLiteral("！");
    return {};
}
