#pragma once
// Counter sales as the back office may touch them: an open one can be deleted, a
// closed one (the daily close took it into the books) never.
#include "Session.h"

#include <QString>

struct CounterSaleResult {
    bool ok = false;
    QString text;   // refusal or failure, worded for the operator
};

class CounterSaleService {
public:
    explicit CounterSaleService(const Session& session) : session_(session) {}
    // Deletes the sale with its lines when it is still open, in one transaction; a
    // sale closed meanwhile (even by a close running now: the delete waits for it) is
    // refused with "该单已日结，不允许删除！". moduleName goes into the operation log.
    CounterSaleResult remove(const QString& orderNo, const QString& moduleName);

private:
    Session session_;
};
