#pragma once
// The audit, red-reversal and un-audit frames of documents. Each runs in the
// caller's transaction when one is open (TransactionGuard joins it), else in its
// own, and in this order (the phases of PostingRun, PostingRun.h):
//   1. plans every row it will lock. An audit or un-audit in its own transaction
//      plans nothing yet: its first round trip tests the right, takes its own header
//      and locks what the stored document names (its lines' goods and stock rows,
//      its supplier, client and account, read by the server under the header's lock).
//      A reversal, and a posting in a caller's transaction, read the document first
//      and plan from it; numbers it will draw are drawn before its transaction;
//   2. takes the locks in one fixed order: document headers kind by kind (orders
//      and returns, then goods and expenses, then payments and receipts; within a
//      group by kind number, then by document number), its own header in its
//      kind's place through a conditional flag update (audit: not audited yet;
//      red and un-audit: audited, not reversed, not a red copy), then counters,
//      goods and stock rows, suppliers and clients, settlement accounts;
//   3. reads the document in the same round trip, under those locks, and plans from
//      it: when the plan names a row not locked (a save committed before the header's
//      lock was granted, or a source order the steps lock beside the document), the
//      locks are let go (a savepoint, or the transaction begun again) and taken again
//      in order;
//   4. runs the kind's posting steps in their own order, so a refusal names its
//      line; a red reversal first writes its red copy and posts that. What the steps
//      leave to the end (PostingContext::atCommit) goes with the commit, in one round
//      trip: a 50-line goods received is audited in two.
// Two postings therefore wait for each other instead of deadlocking, a document is
// never posted twice, and a refusal or failure keeps nothing.
#include "DataSet.h"
#include "Session.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "posting/DocumentKind.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

enum class PostingAction { Audit, Red, UnAudit };

// Rows a posting will change beyond its own header and its lines' stock.
struct LockPlan {
    QVector<QPair<const DocumentKind*, QString>> headers;   // other documents
    QStringList counters;                                   // JBBill rows numbers are drawn from
    QList<StockKey> stock;                                  // (goods, store)
    QStringList goods;                                      // goods rows beyond those of the stock rows
    QStringList suppliers;
    QStringList clients;
    QStringList accounts;                                   // JBAccountDetail keys
};

// What the steps of a posting see.
struct PostingContext {
    const Session& session;
    const DocumentKind& kind;
    PostingAction action;
    QString orderNo;      // the document posted: the red copy for a reversal
    QString sourceNo;     // the document the command was given for
    DataSet header;       // its header row, current
    DataSet lines;        // its lines in SerialNo order
    QDate date;           // the server's date of the posting
    // Numbers drawn for the posting before its transaction, by counter (a short step
    // of their own, so that no counter row is held for the length of the posting);
    // DrawGeneratedNumber takes them first.
    QHash<QString, QStringList> drawnNumbers;
    // The stock rows (goods, store) the frame holds locked, with their goods rows
    // (P_LockStockRows), for the length of the posting: lines among them are posted
    // without locking them again (PostStockLines).
    QSet<StockKey> lockedStock;
    // Writes whose rows nobody reads that a step leaves to the end of the posting: they
    // go to the server with its commit, in one round trip, after every step has run. A
    // step leaves here only writes no later step reads.
    QList<SqlStatement> atCommit;
    // Where in atCommit the stock lines' statement is (PostStockLinesWithCommit), or -1;
    // whether it is the program's own statement (AuditLinesSql) or a call of
    // P_PostAuditLines.
    int stockLinesAtCommit = -1;
    bool stockLinesOwnStatement = false;
    // The transaction plans its statements once for any values from its first round
    // trip (kPlanForAnyValues sent after its begin), until it ends.
    bool plansForAnyValues = false;
    // The frame commits a transaction of its own: what goes to atCommit is sent with
    // that commit (inside a caller's transaction it runs before the caller goes on).
    bool commitsOwn = false;
    // An audit whose steps send its stock lines with the commit (PostingSteps::
    // trailWithStock) in a transaction of its own: the frame reads no cost before the
    // steps and keeps no cost trail; the stock lines' statement keeps it
    // (PostStockLinesWithCommit).
    bool trailWithStock = false;

    PostingContext(const Session& s, const DocumentKind& k, PostingAction a) : session(s), kind(k), action(a) {}
    // Audit and the red copy post with the audit's flags; un-audit with the opposite.
    int stockFlag(StockMove onAudit) const;
    bool add() const { return action != PostingAction::UnAudit; }
    int addFlag() const { return action == PostingAction::UnAudit ? 1 : 0; }
    QString text(const QString& headerField) const;
    Decimal number(const QString& headerField) const;
    QSqlDatabase db() const { return session.db; }
};

// Thrown by a kind's steps to refuse the posting with a text of its own (shown as
// it stands, not as a failure); nothing of the posting is kept. A refusal of what the
// document stands on (its source finished, it is paid or delivered) is information;
// one that repeats a check of the save (a missing account) is shown as an error.
struct PostingRefusal {
    QString text;
    bool information = false;
};

struct PostingSteps {
    // Adds what the steps will lock beyond the document's own rows.
    std::function<void(const PostingContext&, LockPlan&)> plan;
    std::function<void(PostingContext&)> post;
    // The audit's cost moves only in the stock lines the steps send with the commit
    // (PostStockLinesWithCommit), which then keep the goods' cost trail set-based.
    bool trailWithStock = false;
    // The line columns the frame and the steps read (goods, store, quantity and what
    // else the steps use); empty: every column. A kind of many lines and wide rows
    // reads only these.
    QStringList lineColumns;
};

// The steps of a kind, from its descriptor; empty (no post) for a kind without
// steps, which PostingService refuses to post.
PostingSteps StepsOf(const DocumentKind& kind);

struct PostingResult {
    bool ok = false;
    bool information = false;   // a refusal the window tells in an information box
    QString text;      // refusal or failure, worded for the operator; empty on success
    QString redNo;     // the red copy's number after a reversal
};

class PostingService {
public:
    explicit PostingService(const Session& session) : session_(session) {}
    // The caller runs the posting in its own transaction and holds the document's header
    // locked there (every save and delete takes the header first, so the document
    // stands as the caller read it): the posting reads the document once, not again
    // under its locks.
    PostingService& holdingDocument()
    {
        documentHeld_ = true;
        return *this;
    }
    // Without steps given, the kind's own (StepsOf).
    PostingResult audit(const DocumentKind& kind, const QString& orderNo);
    PostingResult red(const DocumentKind& kind, const QString& orderNo);
    PostingResult unAudit(const DocumentKind& kind, const QString& orderNo);
    PostingResult audit(const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps);
    PostingResult red(const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps);
    PostingResult unAudit(const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps);

    // For a delete or an edited save: locks the header when it is not audited. False
    // when it is audited or gone (the caller refuses "该单已审核，不能修改或者删除。").
    static bool LockUnaudited(const QSqlDatabase& db, const DocumentKind& kind, const QString& orderNo);

private:
    // The phases of PostingRun (PostingRun.h) in order, their refusal or failure worded;
    // again: the second run of a posting whose tables changed under the first.
    PostingResult run(PostingAction action, const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps,
                      bool again = false);
    Session session_;
    bool documentHeld_ = false;
};
