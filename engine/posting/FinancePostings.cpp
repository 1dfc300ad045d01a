/*
 * Supplies the lock plan and the posting steps that move money on settlement accounts for finance
 * documents. A transfer's plan and post step both read their lines through FinanceTransferLines,
 * so the accounts named in the plan are the ones the post step updates. Income and expense share
 * one step that takes account and amount from the header and differs only in its direction.
 * SameAccountTransferLine applies the same line reading outside a posting, so a caller can find
 * the row that the audit would refuse.
 */
#include "FinancePostings.h"

#include "DataSet.h"
#include "Language.h"
#include "posting/PostingHelpers.h"

namespace {

// A negative field index, meaning the column is absent, reads as empty text. Lines without an
// account column therefore yield no counted transfer at all.
QString FinanceText(const DataSet& ds, int row, int field)
{
    return field < 0 ? QString() : ds.valueAt(row, field).toString().trimmed();
}

// The counted lines of a transfer: (out, in, amount) in the lines' order.
struct FinanceTransferLine {
    int row;
    QString out;
    QString in;
    Decimal amount;
};

QList<FinanceTransferLine> FinanceTransferLines(const DataSet& lines)
{
    QList<FinanceTransferLine> out;
    if (!lines.isActive())
        return out;
    const int o = lines.fieldIndex(QStringLiteral("OutRePayType"));
    const int i = lines.fieldIndex(QStringLiteral("InRePayType"));
    const int a = lines.fieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        FinanceTransferLine l{r, FinanceText(lines, r, o), FinanceText(lines, r, i), Decimal()};
        if (l.out.isEmpty() || l.in.isEmpty())
            continue;
        // A missing or null amount leaves the line counted at zero, so its accounts still enter
        // the plan and the same-account check.
        if (a >= 0 && !lines.valueAt(r, a).isNull())
            l.amount = Decimal::fromVariant(lines.valueAt(r, a));
        out << l;
    }
    return out;
}

} // namespace

std::optional<FinanceDocument> FinanceDocumentOf(const DocumentKind& kind)
{
    return kind.financeDocument;
}

bool TransferLineCounts(const QVariant& outAccount, const QVariant& inAccount)
{
    // Must agree with the trimmed, non-empty test in FinanceTransferLines: a key of blanks counts
    // as unset in both.
    return !outAccount.isNull() && !outAccount.toString().trimmed().isEmpty() && !inAccount.isNull()
           && !inAccount.toString().trimmed().isEmpty();
}

int SameAccountTransferLine(const DataSet& lines)
{
    for (const FinanceTransferLine& l : FinanceTransferLines(lines))
        if (l.out == l.in)
            return l.row;
    return -1;
}

QString SameAccountTransferText()
{
    return TranslateText(QStringLiteral("转出帐户与转入帐户不能相同"));
}

PostingSteps FinanceSteps(const DocumentKind& kind)
{
    const std::optional<FinanceDocument> document = FinanceDocumentOf(kind);
    if (!document)
        return {};
    PostingSteps s;
    if (*document == FinanceDocument::Transfer) {
        s.plan = [](const PostingContext& c, LockPlan& plan) {
            for (const FinanceTransferLine& l : FinanceTransferLines(c.lines))
                plan.accounts << l.out << l.in;
        };
        s.post = [](PostingContext& c) {
            const QList<FinanceTransferLine> lines = FinanceTransferLines(c.lines);
            // Money moved from an account into itself is no transfer; a document
            // written past the window's check is refused before anything moves.
            if (c.action == PostingAction::Audit)
                for (const FinanceTransferLine& l : lines)
                    if (l.out == l.in)
                        throw PostingRefusal{SameAccountTransferText()};
            for (const FinanceTransferLine& l : lines) {
                // The two directions are always opposite. When c.add() is true, an amount of 100
                // leaves the out-account and enters the in-account; when it is false, both flip.
                UpdateAccountAmount(c.db(), l.out, !c.add(), l.amount);
                UpdateAccountAmount(c.db(), l.in, c.add(), l.amount);
            }
        };
        return s;
    }
    const bool income = *document == FinanceDocument::Income;
    // The flag is captured by value because the step runs after this function has returned.
    s.post = [income](PostingContext& c) {
        const QString account = c.text(QStringLiteral("RePayType"));
        if (account.isEmpty()) {
            // Without an account the audit would stamp a document that moved nothing.
            if (c.action == PostingAction::Audit)
                throw PostingRefusal{QStringLiteral("【") + TranslateText(QStringLiteral("结算帐户")) + QStringLiteral("】")
                                     + TranslateText(QStringLiteral("不能为空")) + QStringLiteral("！")};
            return;
        }
        UpdateAccountAmount(c.db(), account, income ? c.add() : !c.add(), c.number(QStringLiteral("Amount")));
    };
    return s;
}
