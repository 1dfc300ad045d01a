#pragma once
// One audit, red reversal or un-audit in its phases, which PostingService::run takes
// in this order (the frame PostingService.h describes):
//   right          checkRight(): the operator's right on the kind's action;
//   plan           plan(): the document read and every row it will lock named;
//   draw numbers   drawNumbers(): numbers the plan needs, drawn before the transaction;
//   take and lock  takeAndLock(): the document's own header taken and the planned rows
//                  locked in their fixed order, the document read under them, and all
//                  taken again while the plan made from it names a row not locked;
//   steps          postSteps(): the red copy written (a reversal), the kind's steps run;
//   commit         commit(): what the steps left to the end sent with the commit.
// Which of them run before the posting's transaction depends on who owns it:
// - in a transaction of its own, an audit or un-audit plans nothing first: its first
//   round trip (takeAndLock) tests the right, takes its own header and locks what the
//   stored document names, read by the server under the header's lock;
// - a reversal in a transaction of its own plans first and draws its copy's number,
//   outside any transaction, and is read again under its locks;
// - inside a caller's transaction the right is tested first, then the document is read
//   and planned in that transaction.
// A phase refuses by throwing PostingRefusal and fails by throwing DbError; the
// transaction guard the caller holds then rolls back whatever the phases did.
#include "posting/PostingService.h"

class PostingRun {
public:
    PostingRun(const Session& session, PostingAction action, const DocumentKind& kind, const QString& orderNo,
               const PostingSteps& steps, bool documentHeld);
    PostingRun(const PostingRun&) = delete;
    PostingRun& operator=(const PostingRun&) = delete;

    // The posting runs in a transaction of its own (no caller's is open): it opens it
    // with takeAndLock's first round trip (TransactionGuard::Begin::WithNextRoundTrip).
    bool ownTransaction() const { return ownTransaction_; }
    // It reads the document and plans before its transaction: a reversal in its own.
    bool plansBeforeTransaction() const { return ownTransaction_ && !lockStored_; }
    // It reads and plans inside the transaction, before the locks: in a caller's.
    bool plansInTransaction() const { return !ownTransaction_; }

    // right: refuses (not as information) when the operator may not; in a transaction
    // of its own an audit or un-audit leaves the test to the server instead: it gives
    // back the statement that tests it, for takeAndLock's first round trip (empty when
    // tested here).
    SqlStatement checkRight() const;
    // plan: reads the document with the server's date and names every row the posting
    // will lock (planned()); refuses a missing document and a counter close's document
    // taken back.
    void plan();
    // draw numbers: the counters of `plan` without a number drawn yet, each once.
    QStringList undrawnCounters(const LockPlan& plan) const;
    // Draws one number from each counter, each draw a statement committed as it runs,
    // so that no counter row is held for the length of the posting. A counter that
    // cannot give one is drawn again by the steps, which refuse where they need it.
    void drawNumbers(const QStringList& counters);
    // take and lock: afterwards the posting holds its own header (flag updated) and every
    // row the document, read under the locks, names (context() holds it); refuses when
    // the header cannot be taken (with the reason) or the document keeps changing.
    // rightCheck, checkRight()'s statement, goes with the first round trip.
    void takeAndLock(TransactionGuard& tx, const SqlStatement& rightCheck);
    // steps: on success redNo() names a reversal's red copy, which the steps posted.
    void postSteps();
    // commit: what the steps left to the end and an audit's cost trail go with the commit.
    void commit(TransactionGuard& tx);

    const PostingContext& context() const { return c_; }
    const LockPlan& planned() const { return planned_; }
    const QString& redNo() const { return redNo_; }

    // The column names (lower case) of the kind's header and line tables.
    struct KindColumns {
        QStringList header, lines;
    };

private:
    // The plan of the document as it stands in c_.
    LockPlan planOfDocument() const;
    // One round of takeAndLock: the locks sent with the reading of the document (after
    // rightCheck, when not empty); gives back the plan of the document as read under them.
    LockPlan lockAndRead(TransactionGuard& tx, const SqlStatement& rightCheck, bool fromStored, QStringList& restart);
    // The statements of the planned locks, in order, the document's own header taken by
    // the action's update, whose one row in taken counts the rows it took.
    QList<DataSet::Opening> lockOpenings(DataSet& taken) const;
    // Lets the locks of a plan that fell short go: the statements that open the next
    // round trip, the transaction begun again.
    QStringList beginAgain();
    void refuseClosedByCounter() const;
    PostingRefusal missing() const;

    Session session_;
    const PostingSteps& steps_;
    QSqlDatabase db_;
    bool ownTransaction_ = false;
    bool lockStored_ = false;   // the first locks are those the stored document names
    bool held_ = false;         // the caller holds the document's header locked
    PostingContext c_;
    LockPlan planned_;
    KindColumns columns_;
    DataSet costRows_;          // the cost of the goods before the steps
    QString redNo_;
};
