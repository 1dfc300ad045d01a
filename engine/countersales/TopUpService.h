#pragma once
// Top-ups of stored-value cards. The top-up row and the card's balance change in one
// transaction, the balance by a relative update so that the counter program's own
// changes of the balance are kept.
#include "Decimal.h"
#include "Session.h"

#include <QDateTime>
#include <QString>

struct TopUp {
    QString addCardNo;   // empty: a new top-up (its key is drawn)
    QString cardsCode;
    Decimal amount;
    QDateTime addDate;
    QString operatorName;
};

struct TopUpResult {
    bool ok = false;
    QString addCardNo;
    QString text;
};

class TopUpService {
public:
    explicit TopUpService(const Session& session) : session_(session) {}
    // Saves the top-up: a new one adds its amount to the card; an edit adds the
    // difference on the same card, or takes the old amount off the old card and adds
    // the new amount to the new one. Only stored-value cards ("储值卡") take top-ups.
    // Each card touched gets DownLogNo one above the highest of the table.
    TopUpResult save(const TopUp& topUp);

private:
    Session session_;
};
