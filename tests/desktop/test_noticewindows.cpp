// The notice board and the memo book: who may change a notice, what a save refuses,
// and whose memos a list shows.
#include "ActionRun.h"
#include "DataSet.h"
#include "DesktopTest.h"
#include "Notices.h"
#include "TestHelpers.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::DesktopTest;

// Drives the notice and memo lists through their own actions on a test database and checks the
// messages, dialogs and rows that result. SetUp logs in three operators, gives the two ordinary
// ones both modules and stores two notices. A test queues what the next dialog has to do, runs the
// action that opens it and then reads the table or the list back. Whose rights and rows apply
// hangs on the operator globals, so they are set before the action or list they are meant for.
class NoticeWindows : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);
        testsupport::LogInOperator(db(), QStringLiteral("102"), QStringLiteral("102"), false);
        // 101 logs in last and so stays the current operator; the tests that don't switch expect
        // their new rows to carry that number.
        testsupport::LogInOperator(db(), QStringLiteral("101"), QStringLiteral("101"), false);
        for (const char* user : {"101", "102"})
            for (const char* module : {"frmAfficheInfo", "frmFZMemory"})
                grantModule(QString::fromLatin1(user), QString::fromLatin1(module));
        // Notice A2 was written by 002 under the very name 001 carries.
        ExecPlain(db(), "insert into FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject, AfficheContent, UserNo) "
                        "values ('A1', '2026-12-01', '操作员101', 'own', 'c', '101'), "  // no-translation
                        "('A2', '2026-12-02', '操作员101', 'namesake', 'c', '102')");  // no-translation
    }

    static bool locate(TfrmRootBaseInfo* list, const QString& key)
    {
        return list->LocateKey(key);
    }
};

// Ownership goes by UserNo, not by the author's name: A1 and A2 both carry the name 操作员101, but A2
// has UserNo 102, so 101 is refused on it. The cases share one table and their order counts: the
// deletion of A2 by 102 comes last, after the cases that still need the row.
TEST_F(NoticeWindows, OnlyTheAuthorOrASystemUserChangesOrDeletesANotice)
{
    struct NoticeGuardCase {
        const char* name;
        const char* operatorNo;
        const char* operatorCode;
        const char* notice;
        bool deleting;
        const char* refusal;   // empty: the command runs
    };
    const NoticeGuardCase cases[] = {
        {"author changes", "101", "101", "A1", false, ""},
        {"namesake changes", "101", "101", "A2", false, "只有公告人本人才可以修改！"},  // no-translation
        {"namesake deletes", "101", "101", "A2", true, "只有公告人本人才可以删除！"},  // no-translation
        {"system user changes", "900", "admin9", "A2", false, ""},
        {"author deletes", "102", "102", "A2", true, ""},
    };
    for (const NoticeGuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        GOperatorNo = QString::fromLatin1(c.operatorNo);
        GOperatorCode = QString::fromLatin1(c.operatorCode);
        auto list = std::make_unique<TfrmAfficheInfo>();
        list->show();
        ASSERT_TRUE(locate(list.get(), QString::fromLatin1(c.notice)));
        boxes->clear();
        // The counter runs on from case to case, so only the difference tells: a refusal must add
        // nothing, a permitted change exactly one dialog.
        const int shownBefore = modalShown;
        const bool refused = *c.refusal != 0;
        // A permitted change opens the edit dialog, so a handler must be waiting before the
        // command runs. It only checks the dialog's type and enters nothing.
        if (!c.deleting && !refused)
            onNextDialog([](QDialog* d) { EXPECT_NE(qobject_cast<TfrmAfficheEdit*>(d), nullptr); });
        // A permitted deletion asks first, so the yes is queued ahead of the run. A refused one
        // gets no answer queued, as the refusal must be the only message.
        if (c.deleting && !refused)
            boxes->answerNext(mrYes);
        (c.deleting ? list->bDeleteOrder : list->bEdit)->run();
        const bool stillThere = ScalarQuery(db(), "select count(*) from FZAffiche where AfficheNo = ?",
                                            {QString::fromLatin1(c.notice)}).toInt() == 1;
        if (refused) {
            EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(modalShown, shownBefore);
            EXPECT_TRUE(stillThere);
        } else if (c.deleting) {
            EXPECT_FALSE(stillThere);
        } else {
            EXPECT_EQ(modalShown, shownBefore + 1);
        }
    }
}

// Three adds are refused, a fourth is stored as 101, and then system user 900 changes its subject.
// The blank subject of two spaces must be refused like the empty one.
TEST_F(NoticeWindows, ANoticeNeedsSubjectAndContentAndKeepsItsAuthorsNumber)
{
    TfrmAfficheInfo list;
    list.show();
    struct NoticeInputCase {
        const char* subject;
        const char* content;
        const char* message;
    };
    const NoticeInputCase cases[] = {
        {"", "text", "【公告主题】不能为空"},  // no-translation
        {"  ", "text", "【公告主题】不能为空"},  // no-translation
        {"subject", "", "【公告内容】不能为空"},  // no-translation
    };
    for (const NoticeInputCase& c : cases) {
        boxes->clear();
        // The handler holds c by reference, so it has to run within this pass, when RUN_ACTION
        // opens the dialog.
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmAfficheEdit*>(d);
            // A failed ASSERT leaves only the handler, not the test, but that is enough to keep a
            // null pointer from being used below.
            ASSERT_NE(e, nullptr);
            typeInto(e->suidbAfficheSubject, QString::fromUtf8(c.subject));
            e->suidbAfficheContent->setPlainText(QString::fromUtf8(c.content));
            EXPECT_FALSE(e->SaveAndClose());
            EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.message)});
        });
        RUN_ACTION(list.bAdd);
    }
    // The two are A1 and A2 from SetUp: none of the refused saves left a row.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from FZAffiche").toInt(), 2);

    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmAfficheEdit*>(d);
        ASSERT_NE(e, nullptr);
        typeInto(e->suidbAfficheSubject, "closing early");
        e->suidbAfficheContent->setPlainText("at five");
        EXPECT_TRUE(e->SaveAndClose());
    });
    RUN_ACTION(list.bAdd);
    QSqlQuery q = ExecQuery(db(), "select AfficheNo, AfficheMan, UserNo, AfficheDate from FZAffiche "
                                  "where AfficheSubject = 'closing early'");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith("1111"));
    EXPECT_EQ(q.value(1).toString(), GOperatorName);
    EXPECT_EQ(q.value(2).toString(), "101");
    EXPECT_FALSE(q.value(3).isNull());
    const QString key = q.value(0).toString();
    // Kept to compare with the date after the change, which must be the same to the full stored
    // time.
    const QDateTime added = q.value(3).toDateTime();

    // A change by a system user keeps the date and the author it was added with.
    testsupport::LogInOperator(db(), QStringLiteral("900"), QStringLiteral("admin9"), true);
    // The list was opened by 101 and stays open across the login; locating the key makes the edit
    // open the new notice and not another row.
    ASSERT_TRUE(locate(&list, key));
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmAfficheEdit*>(d);
        ASSERT_NE(e, nullptr);
        typeInto(e->suidbAfficheSubject, "closing at six");
        EXPECT_TRUE(e->SaveAndClose());
    });
    RUN_ACTION(list.bEdit);
    QSqlQuery after = ExecQuery(db(), "select AfficheSubject, AfficheMan, UserNo, AfficheDate from FZAffiche "
                                      "where AfficheNo = ?", {key});
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(0).toString(), "closing at six");
    EXPECT_EQ(after.value(1).toString(), "操作员101");  // no-translation
    EXPECT_EQ(after.value(2).toString(), "101");
    EXPECT_EQ(after.value(3).toDateTime(), added);
}

// One dialog is saved twice: the first save is refused and leaves it open, the second goes through
// once date and time are filled in.
TEST_F(NoticeWindows, AMemoWithoutExecutionDateIsRefused)
{
    TfrmFZMemory list;
    list.show();
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmFZMemoryEdit*>(d);
        ASSERT_NE(e, nullptr);
        // isVisibleTo asks whether the box would show if the dialog did, so the answer does not
        // depend on the dialog being on screen yet.
        EXPECT_FALSE(e->suichkContinue->isVisibleTo(e));
        // A new memo is dated now by the server.
        EXPECT_EQ(e->dtMemoryDate->date(), serverDate());
        e->suidbMemoryContent->setPlainText("call back");
        boxes->clear();
        EXPECT_FALSE(e->SaveAndClose());
        EXPECT_EQ(boxes->messages(), QStringList{"【执行时间】不能为空"});  // no-translation
        // Date and time come from two editors but are stored in one column: 2027-01-05 and 14:30
        // must read back as a single ExcutDate.
        e->dtExcutDate->setDate(QDate(2027, 1, 5));
        e->dtExcutTime->setTime(QTime(14, 30));
        EXPECT_TRUE(e->SaveAndClose());
    });
    RUN_ACTION(list.bAdd);
    QSqlQuery q = ExecQuery(db(), "select UserNo, ExcutDate, ExcuteFlag, MemoryDate from FZMemory");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "101");
    EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2027, 1, 5), QTime(14, 30)));
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toDateTime().date(), serverDate());
    // A second row would mean that the refused save had stored something too.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(NoticeWindows, EachOperatorSeesOnlyTheirOwnMemos)
{
    ExecPlain(db(), "insert into FZMemory (FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent) values "
                    "('M1', '101', '2026-12-01', '2026-12-02', 0, 'a'), ('M2', '101', '2026-12-01', '2026-12-02', 1, 'b'), "
                    "('M3', '102', '2026-12-01', '2026-12-02', 0, 'c'), ('M4', '900', '2026-12-01', '2026-12-02', 0, 'd')");
    struct MemoOwnerCase {
        const char* operatorNo;
        const char* operatorCode;
        QStringList keys;
    };
    // The last operator number is a piece of SQL. Spliced between quotes into a condition it would
    // make '' or '1'='1', true for all four memos; the empty list shows that it is compared as
    // plain text.
    const MemoOwnerCase cases[] = {
        {"101", "101", {"M1", "M2"}},
        {"102", "102", {"M3"}},
        {"900", "admin9", {"M4"}},   // a system user too sees only their own
        {"' or '1'='1", "x", {}},
    };
    for (const MemoOwnerCase& c : cases) {
        SCOPED_TRACE(c.operatorNo);
        GOperatorNo = QString::fromLatin1(c.operatorNo);
        GOperatorCode = QString::fromLatin1(c.operatorCode);
        TfrmFZMemory list;
        list.show();
        QStringList keys;
        for (int r = 0; r < list.rowCount(); ++r) {
            // currentValue reads the current row, so each row is made current before its key is
            // taken.
            list.setCurrentRow(r);
            keys << list.currentValue("FZMemoryNo").toString();
        }
        // Sorted because the order of the list is not under test; the expected keys are written in
        // ascending order.
        keys.sort();
        EXPECT_EQ(keys, c.keys);
    }
    // A drill condition narrows the operator's own memos, never widens them.
    GOperatorNo = QStringLiteral("101");
    GOperatorCode = QStringLiteral("101");
    for (const char* key : {"M3", "M2"}) {
        TfrmFZMemory list;
        // For 101 the condition on M3 leaves nothing, since that memo belongs to 102, while M2 is
        // their own and leaves one row.
        list.setHandOver(WindowHandOver::forDrill("FZMemoryNo = ?", {QString::fromLatin1(key)}));
        list.show();
        EXPECT_EQ(list.rowCount(), QLatin1String(key) == QLatin1String("M2") ? 1 : 0) << key;
    }
}

TEST_F(NoticeWindows, TheMemoStateIsShownTranslated)
{
    ExecPlain(db(), "insert into FZMemory (FZMemoryNo, UserNo, MemoryDate, ExcutDate, ExcuteFlag, MemoryContent) values "
                    "('M1', '101', '2026-12-01', '2026-12-02', 1, 'a')");
    // Set before the list is built and shown, so that the state's text is made in this language:
    // ExcuteFlag 1 must read "Done".
    GLanguageFlag = 1;
    TfrmFZMemory list;
    list.show();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.currentValue("ExcuteName").toString(), "Done");
    GLanguageFlag = 0;
}

} // namespace
