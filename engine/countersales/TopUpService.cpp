/*
 * Saves new and edited top-ups of stored-value cards. After the rights check, save() locks the
 * card row, writes the QTADDCardAmount row and moves the balance through MoveCardBalance(), all in
 * one transaction. A refusal inside it is thrown as TopUpRefused, so that it skips the commit and
 * ends up as the failure text of the result.
 */
#include "TopUpService.h"

#include "DbError.h"
#include "Language.h"
#include "Numbering.h"
#include "SqlUtil.h"
#include "UserLog.h"

#include <QSqlQuery>

namespace {

QString TopUpText(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

struct TopUpRefused {
    QString text;
};

// Adds delta to the balance of the card, relative to whatever it holds now, and
// raises its change number above every other card's.
void MoveCardBalance(const QSqlDatabase& db, const QString& cardsCode, const Decimal& delta)
{
    // The amount travels as text and is cast to numeric, which keeps it clear of floating point. A
    // null balance counts as 0. If the highest DownLogNo in the table is 41, this card gets 42.
    const int n = ExecQuery(db,
                            QStringLiteral("update QTCards set Amount = coalesce(Amount, 0) + cast(? as numeric), "
                                           "DownLogNo = (select coalesce(max(DownLogNo), 0) + 1 from QTCards) "
                                           "where lower(CardsCode) = lower(?)"),
                            {delta.toString(), cardsCode})
                      .numRowsAffected();
    // Exactly one row must match. Throwing here also abandons the top-up row written just before.
    if (n != 1)
        throw TopUpRefused{TopUpText("卡号") + QStringLiteral("【") + cardsCode + QStringLiteral("】") + TopUpText("不存在")};
}

} // namespace

TopUpResult TopUpService::save(const TopUp& topUp)
{
    TopUpResult result;
    const QSqlDatabase& db = session_.db;
    try {
        // The top-up list holds the rights of its rows: adding one, or changing one. The
        // refusal reads as the list's own.
        result.text = RightRefusal(session_, QStringLiteral("frmAddCardAmount"),
                                   topUp.addCardNo.isEmpty() ? QStringLiteral("bAdd") : QStringLiteral("bEdit"));
        if (!result.text.isEmpty())
            return result;
        if (topUp.cardsCode.trimmed().isEmpty())
            throw TopUpRefused{QStringLiteral("【") + TopUpText("卡号") + QStringLiteral("】") + TopUpText("不能为空")};
        // The guard must start before the card is read, since a row lock taken with "for update"
        // lasts only until its transaction ends.
        TransactionGuard tx(db);
        // Only stored-value cards take top-ups; the card row is locked for the change.
        QSqlQuery card = ExecQuery(db,
                                   QStringLiteral("select CardsCode, coalesce(Amount, 0) from QTCards "
                                                  "where lower(CardsCode) = lower(?) and CardType = '储值卡' for update"),
                                   {topUp.cardsCode.trimmed()});
        if (!card.next())
            throw TopUpRefused{TopUpText("卡号") + QStringLiteral("【") + topUp.cardsCode + QStringLiteral("】") + TopUpText("不是储值卡")};
        // From here on the card's stored spelling is used, not the operator's, as the lookup
        // ignores case.
        const QString code = card.value(0).toString();
        // The balance before this top-up, read under the lock; it is stored as EndAmount.
        const QString balance = card.value(1).toString();

        QString key = topUp.addCardNo;
        if (key.isEmpty()) {
            // The key is drawn after the card has been accepted, so a refused card uses no number.
            // A key too long for its column gets its own message, built from the number in
            // n.detail.
            const NumberResult n = NextSerialCode(session_, QStringLiteral("QTADDCardAmount"), QStringLiteral("AddCardNo"), 6);
            if (n.failure == NumberingFailure::KeyPastColumn)
                throw TopUpRefused{KeyPastColumnText(n.detail.toInt())};
            if (!n.ok() || n.number.isEmpty())
                throw TopUpRefused{TopUpText("取单号") + TopUpText("失败")};
            key = n.number;
            ExecQuery(db,
                      QStringLiteral("insert into QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) "
                                     "values (?, ?, cast(? as numeric), cast(? as numeric), ?, ?)"),
                      {key, code, balance, topUp.amount.toString(), topUp.addDate, topUp.operatorName});
            MoveCardBalance(db, code, topUp.amount);
        } else {
            // The old card and amount come from the locked row, not from the caller, so the
            // correction rests on what was really booked.
            QSqlQuery old = ExecQuery(db,
                                      QStringLiteral("select CardsCode, coalesce(Amount, 0) from QTADDCardAmount "
                                                     "where AddCardNo = ? for update"),
                                      {key});
            if (!old.next())
                throw TopUpRefused{TopUpText("该记录不存在")};
            const QString oldCode = old.value(0).toString();
            const Decimal oldAmount = Decimal::fromVariant(old.value(1));
            const bool sameCard = oldCode.compare(code, Qt::CaseInsensitive) == 0;
            // EndAmount is rewritten only when the top-up moves to another card, where the earlier
            // figure no longer applies. The optional SQL piece and the two value lists must change
            // together: balance stands just before key.
            ExecQuery(db,
                      QStringLiteral("update QTADDCardAmount set CardsCode = ?, Amount = cast(? as numeric), AddDate = ?, "
                                     "Operator = ?%1 where AddCardNo = ?")
                          .arg(sameCard ? QString() : QStringLiteral(", EndAmount = cast(? as numeric)")),
                      sameCard ? QVariantList{code, topUp.amount.toString(), topUp.addDate, topUp.operatorName, key}
                               : QVariantList{code, topUp.amount.toString(), topUp.addDate, topUp.operatorName, balance, key});
            if (sameCard) {
                // A top-up of 100 edited to 80 moves the same card by -20. Moved to another card,
                // it takes 100 off the old one and puts 80 on the new one.
                MoveCardBalance(db, code, topUp.amount - oldAmount);
            } else {
                MoveCardBalance(db, oldCode, -oldAmount);
                MoveCardBalance(db, code, topUp.amount);
            }
        }
        tx.commit();
        result.ok = true;
        result.addCardNo = key;
        result.text = TopUpText("充值") + TopUpText("成功");
    } catch (const TopUpRefused& r) {
        // The guard is already out of scope here, and result.ok is still false.
        result.text = TopUpText("充值") + TopUpText("失败") + QStringLiteral("：") + r.text;
    } catch (const DbError& e) {
        result.text = TopUpText("充值") + TopUpText("失败") + QStringLiteral("：") + e.message();
    }
    return result;
}
