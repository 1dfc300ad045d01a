// The module SQL editor: saving both tables in one transaction, the column-row
// commands, deleting a module, the search and who may open it.
#include "AdminInstall.h"
#include "BaseDataTest.h"
#include "Grid/BrimGrid.h"
#include "DataSet.h"
#include "IniFile.h"
#include "InjectionStrings.h"
#include "Main/MainCommands.h"
#include "SQLMade.h"
#include "TestHelpers.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture with two modules of different kinds. Tests drive the editor through its handlers, then
// compare what its datasets hold with what storedFields reads from the database, so pending and
// saved changes can be told apart.
class SqlEditor : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // The editor behaves differently when its settings file exists, so each test starts
        // without one.
        QFile::remove(TfrmSQLMade::UserSettingFile());
        ExecPlain(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values "
                        "('SQLAdmOrders', '测试订单', '单据', 'Select * From JBStore Where %s', 1), "
                        "('SQLAdmOther', '试验其他模块', '报表', 'Select * From JBStore Where %s', 0)");
        // Serial numbers go in tens so that renumbering shows. The client columns differ from the
        // standard ones or are null, so a save that copies the standard values over them can be
        // seen. The single row of SQLAdmOther serves as a check that other modules are left alone.
        ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, "
                        "CClientName, ClientWidth, ClientVisibleFlag) values "
                        "('SQLAdmOrders', 10, 'StoreNo', '仓库内码', 90, 0, '自己的', 33, 1), "
                        "('SQLAdmOrders', 20, 'StoreCode', '仓库编号', 100, 1, null, null, null), "
                        "('SQLAdmOrders', 30, 'StoreName', '仓库名称', 160, 1, '名字', 200, 0), "
                        "('SQLAdmOrders', 40, 'Place', '位置', 120, 1, '地方', 50, 0), "
                        "('SQLAdmOther', 1, 'StoreNo', '仓库内码', 90, 1, '仓库内码', 90, 1)");
    }
    void TearDown() override
    {
        QFile::remove(TfrmSQLMade::UserSettingFile());
        BaseDataTest::TearDown();
    }

    // The editor shown on the test module (found by searching its data number).
    std::unique_ptr<TfrmSQLMade> openOnTestModule()
    {
        auto w = std::make_unique<TfrmSQLMade>();
        w->show();
        // The full data number is searched, so the one module listed is also the current one and
        // its columns are loaded. The caller owns the window.
        w->suiEditKeyword->setText("SQLAdmOrders");
        w->btnSearchClick();
        return w;
    }

    QStringList storedFields(const QString& dataNo = "SQLAdmOrders")
    {
        QStringList out;
        // A null in the client columns reads as - or -1, so it cannot be taken for an empty name
        // or a 0. A saved row looks like 3|Place|位置|120|1|位置|120|1.
        QSqlQuery q = ExecQuery(db(),
                                "select SerialNo, SqFieldName, coalesce(SqCFieldName, ''), FieldWidth, VisibleFlag, "
                                "coalesce(CClientName, '-'), coalesce(ClientWidth, -1), coalesce(ClientVisibleFlag, -1) "
                                "from XTSqlField where DataNo = ? order by SerialNo",
                                {dataNo});
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << q.value(i).toString();
            out << row.join('|');
        }
        return out;
    }

    // Reads the dataset and not the table, so it shows the order on screen before anything is
    // saved.
    static QStringList gridFieldNames(TfrmSQLMade& w)
    {
        QStringList out;
        const int f = w.dtsDetail->fieldIndex("SqFieldName");
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r)
            out << w.dtsDetail->valueAt(r, f).toString();
        return out;
    }

    static void setDetail(TfrmSQLMade& w, int row, const QString& field, const QVariant& value)
    {
        // Rows count from 0. After post the change is still pending in the dataset, and
        // btnSaveClick is what writes it to the database.
        w.dtsDetail->setRecNo(row);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(field, value);
        w.dtsDetail->post();
    }
};

TEST_F(SqlEditor, SaveNumbersTheRowsInGridOrderDropsRowsWithoutFieldNameAndResetsOwnSettings)
{
    auto w = openOnTestModule();
    ASSERT_EQ(w->dtsMaster->recordCount(), 1);
    ASSERT_EQ(gridFieldNames(*w), (QStringList{"StoreNo", "StoreCode", "StoreName", "Place"}));
    setDetail(*w, 1, "SqFieldName", "");          // a row without field name goes
    w->txtSql->setPlainText("Select * From JBStore s Where %s");
    w->btnSaveClick();
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join(","));
    // StoreCode lost its field name and is gone, so serial numbers 10, 30 and 40 become 1, 2 and
    // 3. Each row's client name, width and visibility now repeat the standard ones: StoreNo goes
    // from 自己的, 33, 1 to 仓库内码, 90, 0.
    EXPECT_EQ(storedFields(), (QStringList{"1|StoreNo|仓库内码|90|0|仓库内码|90|0", "2|StoreName|仓库名称|160|1|仓库名称|160|1",
                                           "3|Place|位置|120|1|位置|120|1"}));
    EXPECT_EQ(ScalarQuery(db(), "select DataSql from XTSqlData where DataNo = 'SQLAdmOrders'").toString(),
              "Select * From JBStore s Where %s");
    EXPECT_FALSE(w->dtsDetail->hasPendingChanges());
    EXPECT_FALSE(w->dtsMaster->hasPendingChanges());
    // The other module is left as it was.
    EXPECT_EQ(storedFields("SQLAdmOther"), QStringList{"1|StoreNo|仓库内码|90|1|仓库内码|90|1"});
}

TEST_F(SqlEditor, AFailingColumnRowWritesNeitherTableAndKeepsThePendingChanges)
{
    auto w = openOnTestModule();
    const QStringList before = storedFields();
    w->txtName->setText("改过的名字");
    // QLineEdit sends textEdited only for typing, not for setText, so the test sends it by hand.
    emit w->txtName->textEdited(w->txtName->text());
    setDetail(*w, 2, "SqFieldName", QString(150, QChar('x')));   // longer than the column takes
    w->btnSaveClick();
    EXPECT_EQ(boxes->messages(), QStringList{"保存数据失败！"});
    // The new name was valid on its own. That it is not stored shows that the module row and the
    // column rows share one transaction.
    EXPECT_EQ(ScalarQuery(db(), "select Name from XTSqlData where DataNo = 'SQLAdmOrders'").toString(), "测试订单");
    EXPECT_EQ(storedFields(), before);
    // Pending changes must outlive the failed save, or the user would have to enter everything
    // again.
    EXPECT_TRUE(w->dtsMaster->hasPendingChanges());
    EXPECT_TRUE(w->dtsDetail->hasPendingChanges());
    // Mended, the same pending changes go through.
    setDetail(*w, 2, "SqFieldName", "StoreName");
    // Messages add up until cleared, and the one from the failed save would spoil the next check.
    boxes->clear();
    w->btnSaveClick();
    EXPECT_TRUE(boxes->messages().isEmpty());
    EXPECT_EQ(ScalarQuery(db(), "select Name from XTSqlData where DataNo = 'SQLAdmOrders'").toString(), "改过的名字");
}

TEST_F(SqlEditor, InsertingBeforeTheFirstRowShiftsEveryRowDown)
{
    auto w = openOnTestModule();
    // Inserting works from the current grid row, so the first row is made current.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 1));
    w->InsertRowClick();
    ASSERT_EQ(w->dtsDetail->recordCount(), 5);
    // The new row takes position 0 and becomes the current one, so the values set below go into
    // it.
    EXPECT_EQ(w->dtsDetail->recNo(), 0);
    EXPECT_EQ(gridFieldNames(*w), (QStringList{"", "StoreNo", "StoreCode", "StoreName", "Place"}));
    // A new row starts with width 80, visible, and already carries the data number of its module.
    EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("FieldWidth")).toInt(), 80);
    EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("VisibleFlag")).toInt(), 1);
    EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("DataNo")).toString(), "SQLAdmOrders");
    // No edit() is needed here: the inserted row stays open for input until post.
    w->dtsDetail->setValue("SqFieldName", "Memo");
    w->dtsDetail->setValue("SqCFieldName", "备注");
    w->dtsDetail->post();
    w->btnSaveClick();
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join(","));
    // The client columns were not filled in; the save copied them from the standard ones. StoreNo,
    // first until now, follows as number 2.
    EXPECT_EQ(storedFields().value(0), "1|Memo|备注|80|1|备注|80|1");
    EXPECT_EQ(storedFields().value(1).section('|', 0, 1), "2|StoreNo");
    EXPECT_EQ(storedFields().size(), 5);
}

TEST_F(SqlEditor, MovingExchangesNeighboursAndStopsAtTheEnds)
{
    struct MoveCase {
        const char* name;
        int row;
        bool down;
        QStringList expected;
    };
    // The two end cases expect the order unchanged, the two middle ones an exchange with the row
    // above or below.
    const MoveCase cases[] = {
        {"first row up", 0, false, {"StoreNo", "StoreCode", "StoreName", "Place"}},
        {"last row down", 3, true, {"StoreNo", "StoreCode", "StoreName", "Place"}},
        {"second row up", 1, false, {"StoreCode", "StoreNo", "StoreName", "Place"}},
        {"second row down", 1, true, {"StoreNo", "StoreName", "StoreCode", "Place"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = openOnTestModule();
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(c.row, 1));
        c.down ? w->MoveDownClick() : w->MoveUpClick();
        EXPECT_EQ(gridFieldNames(*w), c.expected);
        // The current position stays where it was and does not follow the moved row: after the
        // second row moves up, position 1 holds StoreNo.
        EXPECT_EQ(w->dtsDetail->recNo(), c.row);
        w->btnSaveClick();
        // Read back from the table after the save, so the order has to reach the serial numbers
        // and not just the grid.
        QStringList stored;
        for (const QString& row : storedFields())
            stored << row.section('|', 1, 1);
        EXPECT_EQ(stored, c.expected);
        // Back as it was for the next case.
        ExecPlain(db(), "update XTSqlField set SerialNo = case SqFieldName when 'StoreNo' then 1 when 'StoreCode' then 2 "
                        "when 'StoreName' then 3 else 4 end where DataNo = 'SQLAdmOrders'");
    }
}

TEST_F(SqlEditor, DeletingAModuleRemovesItsColumnRowsAndItsRowOnlyAfterYes)
{
    // No comes first, because it must leave everything in place for the round with Yes.
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        auto w = openOnTestModule();
        boxes->clear();
        boxes->answerNext(answer);
        w->btnDeleteClick();
        EXPECT_EQ(boxes->messages(), QStringList{"被删除的数据将无法恢复。确定要删除吗？"});
        const int rows = ScalarQuery(db(), "select count(*) from XTSqlData where DataNo = 'SQLAdmOrders'").toInt();
        const int fields = ScalarQuery(db(), "select count(*) from XTSqlField where DataNo = 'SQLAdmOrders'").toInt();
        EXPECT_EQ(rows, answer == mrYes ? 0 : 1);
        EXPECT_EQ(fields, answer == mrYes ? 0 : 4);
        if (answer == mrYes) {
            EXPECT_EQ(w->dtsMaster->recordCount(), 0);   // requeried
            // The column dataset may be closed or open and empty; both mean that no rows of the
            // deleted module are left on show.
            EXPECT_FALSE(w->dtsDetail->isActive() && w->dtsDetail->recordCount() > 0);
        }
    }
    EXPECT_EQ(storedFields("SQLAdmOther").size(), 1);
}

TEST_F(SqlEditor, TheKindFilterAndTheSearchListTheirModules)
{
    TfrmSQLMade w;
    w.show();
    // Lists the data numbers in the order of the dataset, so the comparisons below check the
    // sorting as well.
    auto listed = [&] {
        QStringList out;
        for (int r = 0; r < w.dtsMaster->recordCount(); ++r)
            out << w.dtsMaster->valueAt(r, w.dtsMaster->fieldIndex("DataNo")).toString();
        return out;
    };
    // The filter starts on the kind of SQLAdmOrders, so the other module is hidden until the kind
    // is changed.
    EXPECT_EQ(w.cmbType->currentText(), "单据");
    EXPECT_TRUE(listed().contains("SQLAdmOrders"));
    EXPECT_FALSE(listed().contains("SQLAdmOther"));
    w.cmbType->setCurrentText("报表");
    w.cmbTypeChange();
    EXPECT_TRUE(listed().contains("SQLAdmOther"));
    EXPECT_FALSE(listed().contains("SQLAdmOrders"));
    // Data number or name, without regard to case, whatever the filter shows.
    w.suiEditKeyword->setText("  sqladm ");
    w.btnSearchClick();
    EXPECT_EQ(listed(), (QStringList{"SQLAdmOrders", "SQLAdmOther"}));
    w.suiEditKeyword->setText("试验其他");
    w.btnSearchClick();
    EXPECT_EQ(listed(), QStringList{"SQLAdmOther"});
    // An empty search lists every module, not just those of the chosen kind.
    w.suiEditKeyword->clear();
    w.btnSearchClick();
    EXPECT_EQ(w.dtsMaster->recordCount(), ScalarQuery(db(), "select count(*) from XTSqlData").toInt());
}

TEST_F(SqlEditor, HostileSearchTextsFindNothingAndChangeNothing)
{
    // Taken before the searches, to show afterwards that no text removed or added a module.
    const int modules = ScalarQuery(db(), "select count(*) from XTSqlData").toInt();
    TfrmSQLMade w;
    w.show();
    for (const QString& text : testsupport::InjectionStrings()) {
        SCOPED_TRACE(s(text));
        w.suiEditKeyword->setText(text);
        w.btnSearchClick();
        // Each text must be treated as plain data: it matches no module, and it causes no error
        // message either.
        EXPECT_EQ(w.dtsMaster->recordCount(), 0);
        EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join(","));
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTSqlData").toInt(), modules);
    EXPECT_GT(ScalarQuery(db(), "select count(*) from JBUser").toInt(), 0);
    // A wildcard typed is a plain character.
    w.suiEditKeyword->setText("SQLAdm_rders");
    w.btnSearchClick();
    EXPECT_EQ(w.dtsMaster->recordCount(), 0);
}

TEST_F(SqlEditor, TheSearchTextIsKeptOnlyWhileTheSettingsFileExists)
{
    const QString file = TfrmSQLMade::UserSettingFile();
    {
        auto w = openOnTestModule();
        // Closing is the moment at which the search text is stored, provided the settings file is
        // there.
        w->close();
    }
    EXPECT_FALSE(QFile::exists(file));   // never created
    {
        // An empty file is enough to turn storing on. The block closes it before the editor uses
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        auto w = openOnTestModule();
        // No search is run with this text, so what is stored is the content of the box and not the
        // last search.
        w->suiEditKeyword->setText("试验其他");
        w->close();
    }
    EXPECT_EQ(ReadIniString(file, "frmSQLMade", "搜索框"), "试验其他");
    TfrmSQLMade again;
    again.show();
    EXPECT_EQ(again.suiEditKeyword->text(), "试验其他");
    ASSERT_EQ(again.dtsMaster->recordCount(), 1);   // the search ran at once
    // The stored text selects the other module, not the SQLAdmOrders that the earlier window had
    // searched for.
    EXPECT_EQ(again.dtsMaster->value("DataNo").toString(), "SQLAdmOther");
}

TEST_F(SqlEditor, OnlySystemUsersGetTheEditorHoweverItIsAskedFor)
{
    // Registers the window factories, which WindowFactoryFor needs further down.
    InstallAdminWindows();
    testsupport::LogInOperator(db(), "002", "clerk", false);
    // Both ways in are tried, the direct call and the factory behind the menu, since each has to
    // make the check.
    OpenSqlEditor(nullptr);
    EXPECT_EQ(modalShown, 0);
    QPointer<QWidget> fromMenu = WindowFactoryFor("TfrmSQLMade")(nullptr, -1);
    EXPECT_TRUE(fromMenu.isNull());
    // One refusal for each way in.
    EXPECT_EQ(boxes->messages(),
              (QStringList{"对不起，只有系统管理员有该权限！", "对不起，只有系统管理员有该权限！"}));
    delete fromMenu.data();

    testsupport::LogInOperator(db(), "001", "001", true);
    boxes->clear();
    // Set before the call, because OpenSqlEditor shows the dialog modally and returns only after
    // it is closed.
    onNextDialog([](QDialog* d) { EXPECT_TRUE(qobject_cast<TfrmSQLMade*>(d)); });
    OpenSqlEditor(nullptr);
    EXPECT_EQ(modalShown, 1);
    // The factory hands over a window without showing it modally, so the test owns it and deletes
    // it.
    std::unique_ptr<QWidget> granted(WindowFactoryFor("TfrmSQLMade")(nullptr, -1));
    EXPECT_TRUE(qobject_cast<TfrmSQLMade*>(granted.get()));
    EXPECT_TRUE(boxes->messages().isEmpty());
}

} // namespace
