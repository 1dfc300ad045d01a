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
// Which of them run before the posting's transaction depends on its lock mode
// (PostingRun::LockMode), decided once when the run is made:
// - Stored: in a transaction of its own, an audit or un-audit plans nothing first: its
//   first round trip (takeAndLock) tests the right, takes its own header and locks what
//   the stored document names, read by the server under the header's lock;
// - PlannedFirst: a reversal in a transaction of its own plans first and draws its
//   copy's number, outside any transaction, and is read again under its locks;
// - InCallers: inside a caller's transaction the right is tested first, then the
//   document is read and planned in that transaction.
// The locks' statements are PostingLocks.h's, the red copy RedCopy.h's.
// A phase refuses by throwing PostingRefusal and fails by throwing DbError; the
// transaction guard the caller holds then rolls back whatever the phases did.
#include "posting/PostingLocks.h"
#include "posting/PostingService.h"

class PostingRun {
public:
    PostingRun(const Session& session, PostingAction action, const DocumentKind& kind, const QString& orderNo,
               const PostingSteps& steps, bool documentHeld);
    PostingRun(const PostingRun&) = delete;
    PostingRun& operator=(const PostingRun&) = delete;

    enum class LockMode {
        Stored,         // its own transaction, an audit or un-audit: locks what is stored first
        PlannedFirst,   // its own transaction, a reversal: plans before the transaction
        InCallers,      // a caller's transaction: plans in it, then locks
    };
    LockMode lockMode() const { return mode_; }
    // The posting runs in a transaction of its own (no caller's is open): it opens it
    // with takeAndLock's first round trip (TransactionGuard::Begin::WithNextRoundTrip).
    bool ownTransaction() const { return mode_ != LockMode::InCallers; }
    // It reads the document and plans before its transaction: a reversal in its own.
    bool plansBeforeTransaction() const { return mode_ == LockMode::PlannedFirst; }
    // It reads and plans inside the transaction, before the locks: in a caller's.
    bool plansInTransaction() const { return mode_ == LockMode::InCallers; }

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

private:
    // The plan of the document as it stands in c_.
    LockPlan planOfDocument() const;
    // The first round of takeAndLock in the Stored mode: the right test (rightCheck, when
    // not empty), the own header's taking and the locks of what the stored document
    // names, sent with the reading of the document; gives back the plan of the document
    // as read under them.
    LockPlan lockStoredAndRead(TransactionGuard& tx, const SqlStatement& rightCheck, QStringList& restart);
    // Any other round: the locks of planned_ (after rightCheck, when not empty) sent with
    // the reading of the document (only the locks where the caller holds it); gives back
    // the plan of the document as read under them (planned_ where held).
    LockPlan lockPlannedAndRead(TransactionGuard& tx, const SqlStatement& rightCheck, QStringList& restart);
    // What opens a round's round trip: the statements of restart (a transaction begun
    // again), then the posting's own begin where it is still to be sent.
    QList<DataSet::Opening> roundTripOpening(TransactionGuard& tx, QStringList& restart);
    // The round's update of the own header took no row: it is taken on its own (the
    // refusal worded from what is stored, or the update tried again) and the document
    // read again, where the caller does not hold it.
    void takeOwnHeaderAlone();
    // Lets the locks of a plan that fell short go: the statements that open the next
    // round trip, the transaction begun again.
    QStringList beginAgain();
    // The goods' cost before the steps is read and the goods' cost trail kept or taken
    // back by the frame (not by the stock lines' statement, PostingContext::trailWithStock).
    bool frameKeepsCostTrail() const { return c_.kind.postsCost && !c_.trailWithStock; }
    void refuseClosedByCounter() const;
    PostingRefusal missing() const;

    Session session_;
    const PostingSteps& steps_;
    QSqlDatabase db_;
    LockMode mode_;
    bool held_ = false;         // the caller holds the document's header locked
    PostingContext c_;
    LockPlan planned_;
    KindColumns columns_;
    DataSet costRows_;          // the cost of the goods before the steps
    QString redNo_;
};
