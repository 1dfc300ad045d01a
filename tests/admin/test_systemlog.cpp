// The log viewer through its inputs and buttons: filters, the two-title sort and a
// clear of exactly the rows shown.
#include "system/AdminServices.h"
#include "BaseDataTest.h"
#include "PagedQueryModel.h"
#include "SystemLog.h"
#include "TestHelpers.h"

#include <QDateTime>
#include <QHeaderView>
#include <QMap>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QInputMethodEvent>
#include <QTest>

namespace {

// Drives a real log window against rows put straight into the database, then compares the grid
// with the table. SetUp leaves four lines on four days, two by clerk (Bob) and two by other (Ann),
// so a filter or a sort has one known answer. The tests type into the inputs and press the
// buttons, read the grid back through column and ask the database through count. The window writes
// lines to the same table, so whole-table totals are counted after it is shown.
class SystemLogWindow : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                        "('002', 'clerk', 'Bob', HashPassword(''), 0), ('003', 'other', 'Ann', HashPassword(''), 0)");
        // Emptied after the base SetUp has run, so that lines written before this point do not add
        // to the four below.
        ExecPlain(db(), "delete from XTUserLog");
        ExecPlain(db(), "insert into XTUserLog (UserNo, ActionDate, Computer, ActionContent) values "
                        "('002', '2026-12-01 09:00', 'PC-A', 'open'), ('003', '2026-12-02 10:00', 'PC-B', 'save'), "
                        "('002', '2026-12-03 11:00', 'PC_B', 'audit'), ('003', '2026-12-04 12:00', 'PC-C', 'open')");
    }
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    // Reads one field from the top row down, in the order the grid's data holds it, so a sort can
    // be compared as a list.
    static QStringList column(TfrmSystemLog& w, const char* field)
    {
        QStringList out;
        for (int r = 0; r < w.dtsLog->rowCount(); ++r)
            out << w.dtsLog->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    // Clicks the middle of a title. The field's index in the data serves as the header section,
    // which holds only while the grid's columns follow the field order. The click goes to the
    // viewport because a header view takes its mouse input there.
    static void clickTitle(TfrmSystemLog& w, const char* field)
    {
        QHeaderView* h = w.dbgLog->horizontalHeader();
        const int section = w.dtsLog->fieldIndex(QString::fromLatin1(field));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    }
};

TEST_F(SystemLogWindow, FiltersTypedIntoTheInputs)
{
    // The fixture's rows give the counts. End date 2026-12-02 must still take in the line of 10:00
    // that day, so 2. "12/02" is no date and filters nothing, so 4. "PC_" finds PC_B alone; read
    // as a wildcard, the underscore would match all four computers.
    struct Case {
        const char* name;
        // A pointer to member, since every case builds its own window and the input can be picked
        // only once that window exists.
        QLineEdit* TfrmSystemLog::*edit;
        const char* text;
        int rows;
    } cases[] = {
        {"begin date", &TfrmSystemLog::edtBeginDate, "2026-12-03", 2},
        {"end date, whole day", &TfrmSystemLog::edtEndDate, "2026-12-02", 2},
        {"not a date", &TfrmSystemLog::edtBeginDate, "12/02", 4},
        {"computer, underscore literal", &TfrmSystemLog::edtComputer, "PC_", 1},
        {"description", &TfrmSystemLog::edtContent, "open", 2},
        {"operator code", &TfrmSystemLog::edtUserCode, "clerk", 2},
    };
    for (const Case& c : cases) {
        TfrmSystemLog w;
        w.show();
        EXPECT_EQ(w.dtsLog->rowCount(), count("select count(*) from XTUserLog")) << c.name;
        // The window's own lines of today stay out of the fixture's days.
        if (c.edit != &TfrmSystemLog::edtEndDate)
            QTest::keyClicks(w.edtEndDate, "2026-12-10");
        QTest::keyClicks(w.*(c.edit), c.text);
        QTest::mouseClick(w.btnQuery, Qt::LeftButton);
        EXPECT_EQ(w.dtsLog->rowCount(), c.rows) << c.name;
    }
}

// The second title joins the first as a further sort key and does not replace it. Ann's lines come
// first, 12-04 "open" before 12-02 "save", then Bob's, 12-03 "audit" before 12-01 "open". Only the
// top four rows are compared, which leaves out whatever sorts below them.
TEST_F(SystemLogWindow, TwoTitlesSortByNameUpThenTimeDown)
{
    TfrmSystemLog w;
    w.show();
    clickTitle(w, "UserName");
    clickTitle(w, "ActionDate");
    clickTitle(w, "ActionDate");   // the second click turns the marker down
    EXPECT_EQ(column(w, "ActionContent").mid(0, 4), (QStringList{"open", "save", "audit", "open"}));
    EXPECT_EQ(column(w, "UserName").mid(0, 4), (QStringList{"Ann", "Ann", "Bob", "Bob"}));
}

TEST_F(SystemLogWindow, ClearAfterAnOperatorFilterDeletesOnlyThoseRowsAndLogsItself)
{
    TfrmSystemLog w;
    w.show();
    QTest::keyClicks(w.edtUserCode, "other");
    QTest::mouseClick(w.btnQuery, Qt::LeftButton);
    // Clear works on the result of the query just run, so the filter has to be applied with the
    // query button first.
    QTest::mouseClick(w.btnClear, Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from XTUserLog where UserNo = '003'"), 0);
    EXPECT_EQ(count("select count(*) from XTUserLog where UserNo = '002'"), 2);
    // The clear leaves a line under operator 001 that ends with the filter in brackets and the
    // number of rows removed, here 2.
    EXPECT_EQ(count("select count(*) from XTUserLog where UserNo = '001' and ActionContent like '%other%] 2'"), 1);
    // The new line belongs to 001, so the filter on "other", still in force, keeps it out of the
    // grid.
    EXPECT_EQ(w.dtsLog->rowCount(), 0);
    EXPECT_TRUE(boxes->messages().isEmpty());
}

TEST_F(SystemLogWindow, ClearWithoutTheDeleteRightIsRefused)
{
    GOperatorNo = "002";
    GOperatorCode = "clerk";
    TfrmSystemLog w;
    w.show();
    // Counted after the window is up, so a line written on opening is not taken for an effect of
    // the click.
    const int before = count("select count(*) from XTUserLog");
    QTest::mouseClick(w.btnClear, Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from XTUserLog"), before);
    EXPECT_EQ(boxes->messages().size(), 1);
}

// Lines written by a Chinese session read in English for an English one: the program's
// own actions and the seeded administrator's name, as the grid draws them; what a clerk
// typed stays as typed.
TEST_F(SystemLogWindow, TheProgramsOwnLinesShowInTheOperatorsLanguage)
{
    ExecPlain(db(), "delete from XTUserLog");
    ExecPlain(db(), "update JBUser set UserName = '系统管理员' where UserNo = '001'");
    // Only the program's own words change: a set name, the bracketed condition of a clear and a
    // line with an unknown beginning come through as stored.
    struct Case {
        const char* stored;
        const char* english;
    } cases[] = {
        {"进入 [采购订单]", "Enter [Purchase Order]"},
        {"退出 [采购订单]", "Exit [Purchase Order]"},
        {"登陆系统", "Log in"},
        {"退出系统", "Exit system"},
        {"创建帐套 公司A", "Create account set 公司A"},
        {"清除日志 [用户编号 = clerk] 2", "Clear log [用户编号 = clerk] 2"},
        {"手工记录 G1", "手工记录 G1"},
    };
    int minute = 0;
    for (const Case& c : cases)
        ExecQuery(db(), "insert into XTUserLog (UserNo, ActionDate, Computer, ActionContent) values ('001', ?, 'PC', ?)",
                  {QDateTime(QDate(2026, 12, 1), QTime(9, minute++)), QString::fromUtf8(c.stored)});
    // English first, then Chinese, over the same stored rows. The flag is set before the window is
    // built.
    for (int language : {1, 0}) {
        GLanguageFlag = language;
        TfrmSystemLog w;
        w.show();
        QMap<QString, QString> shown;   // stored line -> the text the grid draws
        QStringList users;
        for (int r = 0; r < w.dtsLog->rowCount(); ++r) {
            // Asks the cell's delegate for its text, since the translation is made in drawing and
            // the model still holds the stored words. A cell with another kind of delegate falls
            // back to the raw value.
            auto drawn = [&](const char* field) {
                const QModelIndex i = w.dtsLog->index(r, w.dtsLog->fieldIndex(QString::fromLatin1(field)));
                auto* d = qobject_cast<QStyledItemDelegate*>(w.dbgLog->itemDelegateForIndex(i));
                return d ? d->displayText(i.data(), QLocale()) : i.data().toString();
            };
            shown.insert(w.dtsLog->value(r, QStringLiteral("ActionContent")).toString(), drawn("ActionContent"));
            users << drawn("UserName");
        }
        for (const Case& c : cases)
            EXPECT_EQ(shown.value(QString::fromUtf8(c.stored)),
                      QString::fromUtf8(language == 1 ? c.english : c.stored)) << c.stored;
        EXPECT_EQ(users.value(0), language == 1 ? QStringLiteral("Administrator") : QStringLiteral("系统管理员"));
        // The filter still finds the stored words.
        // Chinese comes in as an input method commits it (QTest types ASCII keys only).
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8(language == 1 ? "进入" : "退出"));
        w.edtContent->setFocus();
        QCoreApplication::sendEvent(w.edtContent, &typed);
        QTest::mouseClick(w.btnQuery, Qt::LeftButton);
        // "进入" stands in one stored line, "退出" in two: leaving the order window and leaving the
        // system.
        EXPECT_EQ(w.dtsLog->rowCount(), language == 1 ? 1 : 2);
    }
    // The flag is global and would otherwise carry over into later tests.
    GLanguageFlag = 0;
}

} // namespace
