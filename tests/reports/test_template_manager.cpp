/*
 * Puts the window that keeps a module's report templates through its commands against a database,
 * along with its dialogs and the print menu items that use the stored templates. The fixture
 * stores one default and one operator's template, then fills the window's list from them. A test
 * puts the dialogs' answers into the Manager subclass first, calls a click handler, then reads the
 * outcome from XTReport, the list and the recorded message boxes. The later cases show real
 * windows or print through output hooks. Language, operator, preview flag and hooks are globals,
 * so their values must be in place before the call that reads them.
 */
#include "Globals.h"
#include "ReportDesign.h"
#include "ReportOutput.h"
#include "SqlUtil.h"
#include "TemplateDialogs.h"
#include "TemplateFactory.h"
#include "TestServer.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The manager with its dialogs answered by the test.
class Manager : public TfrmReportDesign {
public:
    // What the dialogs will answer, to be set before the click handler runs. Left empty, an answer
    // stands for a dismissed dialog.
    QString newTemplateName, model, newName, exportFile, importFile;
    // While false, the designer closes without saving, so a new row keeps a null Report.
    bool designerSaves = false;
    int designerRuns = 0;
    // The report's name at the moment the designer would have opened.
    QString designedName;

protected:
    QString askNewTemplateName() override { return newTemplateName; }
    QString askModelTemplate() override { return model; }
    QString askNewName() override { return newName; }
    QString askExportFile(const QString& proposed) override { proposedExport = proposed; return exportFile; }
    QString askImportFile() override { return importFile; }
    // Stands in for the designer window and returns at once, so a test can check the outcome right
    // after the click. Saving hands the report back through frDesigner1SaveReport just as it was
    // loaded, so what lands in the row is the model's own content.
    void runDesigner() override
    {
        ++designerRuns;
        designedName = reportFileName;
        if (designerSaves) frDesigner1SaveReport(frReport1.toXml(), reportFileName);
    }

public:
    QString proposedExport;
};

// The manager is built with the fixture, before any row exists, which is why its module and list
// are set up only at the end of SetUp.
class TemplateManager : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The account set's own seeded printouts are not part of these cases.
        ExecQuery(db(), QStringLiteral("delete from XTReport"));
        // The XML is kept so that later checks can compare the stored or exported bytes with it
        // exactly.
        ReportTemplate t = MakeListTemplate(QStringLiteral("默认"), {QStringLiteral("GoodsCode")});
        defaultXml = t.toXml();
        // The database hands back the number it gave the row, and the tests name the row by that
        // instead of assuming a value.
        QSqlQuery q = ExecQuery(db(), QStringLiteral("insert into XTReport(ReportName, ModuleNo, Report, IsDefault) values (?, ?, ?, 1) returning ReportNo"),
                                {QStringLiteral("采购订单"), module, defaultXml});
        q.next();
        defaultNo = q.value(0).toInt();
        // The flag is null rather than 0, so the tests also show that a missing flag leaves a
        // template open to change. The short XML differs from the default's, so the two rows
        // cannot be mistaken for each other.
        QSqlQuery q2 = ExecQuery(db(), QStringLiteral("insert into XTReport(ReportName, ModuleNo, Report, IsDefault) values (?, ?, ?, null) returning ReportNo"),
                                 {QStringLiteral("我的订单"), module, QByteArray("<BrimReport version=\"1\"/>")});
        q2.next();
        ownNo = q2.value(0).toInt();
        // The module must be set before IniForm, which fills the list for it.
        manager.strPrintModule = module;
        manager.IniForm();
    }

    // The column goes into the statement as text, so an expression such as coalesce(IsDefault,0)
    // works too; pass literals from the test here. The report number is bound.
    QVariant column(int no, const char* col)
    {
        return ScalarQuery(db(), QStringLiteral("select %1 from XTReport where ReportNo=?").arg(QLatin1String(col)), {no});
    }
    // Counts the whole table, whatever the module, so a row stored under a wrong module would show
    // up as well.
    int rows() { return ScalarQuery(db(), QStringLiteral("select count(*) from XTReport")).toInt(); }

    const QString module = QStringLiteral("frmBuyOrder");
    QByteArray defaultXml;
    int defaultNo = 0, ownNo = 0;
    Manager manager;
};

TEST_F(TemplateManager, ListsTheModuleWithTheDefaultFlag)
{
    ASSERT_EQ(manager.dtsRept->rowCount(), 2);
    EXPECT_EQ(manager.dtsRept->headerData(0, Qt::Horizontal).toString(), QStringLiteral("报表名称"));
    EXPECT_EQ(manager.dtsRept->headerData(1, Qt::Horizontal).toString(), QStringLiteral("是否系统默认"));
    EXPECT_EQ(manager.dtsRept->item(0, 1)->text(), QStringLiteral("是"));
    EXPECT_EQ(manager.dtsRept->item(1, 1)->text(), QStringLiteral("否"));   // a null flag is no default
}

// A command key that the test maps to a click handler, and the one message it must bring, in
// UTF-8.
struct Refusal {
    const char* command;
    const char* message;
};

class DefaultProtection : public TemplateManager, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DefaultProtection, RefusesAndChangesNothing)
{
    manager.setCurrentReportNo(defaultNo);
    manager.newName = QStringLiteral("改了");
    // With a new name ready and every question answered yes, nothing but the refusal itself can
    // keep the row as it was.
    boxes->defaultAnswer = mrYes;
    const QString command = QString::fromLatin1(GetParam().command);
    // The handlers' names do not tell the command: rename runs through suitbPrintClick. A key
    // matching none of the three would leave the message list empty and fail the check below.
    if (command == QLatin1String("edit")) manager.suitbEditClick();
    if (command == QLatin1String("rename")) manager.suitbPrintClick();
    if (command == QLatin1String("delete")) manager.suitbDeleteOrderClick();
    // The list must hold exactly this message, so a delete that asked for confirmation as well as
    // refusing would fail.
    EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(manager.designerRuns, 0);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(column(defaultNo, "ReportName").toString(), QStringLiteral("采购订单"));
    EXPECT_EQ(column(defaultNo, "Report").toByteArray(), defaultXml);
}

INSTANTIATE_TEST_SUITE_P(Commands, DefaultProtection, ::testing::Values(
    Refusal{"edit", "系统默认样式不能修改，如需修改请新增一个样式再修改！"},
    Refusal{"rename", "系统默认样式不能改名！"},
    Refusal{"delete", "系统默认样式不能删除"}));

TEST_F(TemplateManager, NewFromADefaultModelIsTheOperatorsOwn)
{
    manager.newTemplateName = QStringLiteral("无价格订单");
    // The model is answered as a report number in text, the form in which TfrmReptModel leaves its
    // choice.
    manager.model = QString::number(defaultNo);
    manager.designerSaves = true;
    manager.suitbAddClick();
    EXPECT_EQ(manager.designerRuns, 1);
    EXPECT_EQ(manager.designedName, QStringLiteral("无价格订单"));
    // The new row is found by the highest number, as it was inserted last.
    const int no = ScalarQuery(db(), QStringLiteral("select max(ReportNo) from XTReport")).toInt();
    EXPECT_EQ(manager.currentReportNo(), no);
    EXPECT_EQ(column(no, "ReportName").toString(), QStringLiteral("无价格订单"));
    EXPECT_EQ(column(no, "ModuleNo").toString(), module);
    // The model's flag is 1 and must not be copied. The coalesce lets both null and 0 pass as not
    // default.
    EXPECT_EQ(column(no, "coalesce(IsDefault,0)").toInt(), 0);
    ReportTemplate saved;
    ASSERT_TRUE(saved.fromXml(column(no, "Report").toByteArray()));
    // Bands are counted against a template built the same way as the model, since the saved XML
    // has been through a load and a write.
    EXPECT_EQ(saved.bands.size(), MakeListTemplate(QStringLiteral("默认"), {QStringLiteral("GoodsCode")}).bands.size());
    EXPECT_EQ(manager.dtsRept->rowCount(), 3);
    // The new one is not protected: it can be renamed.
    manager.newName = QStringLiteral("另一个");
    // No row is selected here: the rename acts on the current one, which the check above showed to
    // be the new template.
    manager.suitbPrintClick();
    EXPECT_EQ(column(no, "ReportName").toString(), QStringLiteral("另一个"));
}

TEST_F(TemplateManager, NewLeftUndesignedStaysWithAnEmptyTemplate)
{
    manager.newTemplateName = QStringLiteral("空模板");
    manager.model = QString::number(ownNo);
    manager.suitbAddClick();
    const int no = ScalarQuery(db(), QStringLiteral("select max(ReportNo) from XTReport")).toInt();
    EXPECT_EQ(column(no, "ReportName").toString(), QStringLiteral("空模板"));
    // The row exists although the designer saved nothing, and the chosen model has not been copied
    // into it.
    EXPECT_TRUE(column(no, "Report").isNull());
    // Without a model the designer still works on a row of its own.
    manager.newTemplateName = QStringLiteral("无模型");
    manager.model.clear();
    manager.designerSaves = true;
    manager.suitbAddClick();
    // Two rows from the set-up, the one left undesigned and this one make four.
    EXPECT_EQ(rows(), 4);
    // The operator's template served as model earlier in this test and must come through both runs
    // unchanged.
    EXPECT_EQ(column(ownNo, "Report").toByteArray(), QByteArray("<BrimReport version=\"1\"/>"));
    // A name dialog left empty does nothing.
    manager.newTemplateName.clear();
    // A model and a saving designer are still set, so the empty name alone stops the command.
    manager.suitbAddClick();
    EXPECT_EQ(rows(), 4);
}

TEST_F(TemplateManager, RenameKeepsTheTextAsTyped)
{
    manager.setCurrentReportNo(ownNo);
    manager.newName = QStringLiteral("  前有空格");
    manager.suitbPrintClick();
    EXPECT_EQ(column(ownNo, "ReportName").toString(), QStringLiteral("  前有空格"));
    // An empty answer is what the rename dialog leaves when cancelled, so the stored name must
    // stand.
    manager.newName.clear();
    manager.suitbPrintClick();
    EXPECT_EQ(column(ownNo, "ReportName").toString(), QStringLiteral("  前有空格"));
}

TEST_F(TemplateManager, DeleteAsksFirst)
{
    manager.setCurrentReportNo(ownNo);
    // This answers the next question with no, and the row must survive it.
    boxes->answerNext(mrNo);
    manager.suitbDeleteOrderClick();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("您确实要删除吗？")});
    boxes->answerNext(mrYes);
    manager.suitbDeleteOrderClick();
    EXPECT_EQ(rows(), 1);
    // The list on screen is read again after the delete, not just the table.
    EXPECT_EQ(manager.dtsRept->rowCount(), 1);
}

// Used two ways: for an export, the file name typed and the file expected on disk; for an import,
// the file on disk and the report name expected from it.
struct FileCase {
    const char* typed;
    const char* written;
};

class TemplateExport : public TemplateManager, public ::testing::WithParamInterface<FileCase> {};

// The extension is added without looking for one already there, so a typed 订单.brpt is written as
// 订单.brpt.brpt.
TEST_P(TemplateExport, AppendsTheExtensionAlways)
{
    QTemporaryDir dir;
    manager.setCurrentReportNo(defaultNo);   // defaults can be exported
    manager.exportFile = dir.filePath(QString::fromUtf8(GetParam().typed));
    manager.suitbSaveClick();
    // The dialog is offered the bare report name, with no extension.
    EXPECT_EQ(manager.proposedExport, QStringLiteral("采购订单"));
    QFile f(dir.filePath(QString::fromUtf8(GetParam().written)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_EQ(f.readAll(), defaultXml);
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("导出成功！")});
}

INSTANTIATE_TEST_SUITE_P(Names, TemplateExport, ::testing::Values(
    FileCase{"订单", "订单.brpt"},
    FileCase{"订单.brpt", "订单.brpt.brpt"}));

class TemplateImport : public TemplateManager, public ::testing::WithParamInterface<FileCase> {};

// The report takes the file's name without its folder and less one .brpt in either case:
// a.brpt.brpt becomes a.brpt, and a name without the extension stays whole.
TEST_P(TemplateImport, StripsTheFirstExtension)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromUtf8(GetParam().typed));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(defaultXml);
    // Closing writes out the buffered bytes; the manager opens the file by its path and could
    // otherwise find it empty.
    f.close();
    manager.importFile = file;
    manager.suitbQueryClick();
    const int no = ScalarQuery(db(), QStringLiteral("select max(ReportNo) from XTReport")).toInt();
    EXPECT_EQ(column(no, "ReportName").toString(), QString::fromUtf8(GetParam().written));
    EXPECT_EQ(column(no, "Report").toByteArray(), defaultXml);
    // The file holds the default template's XML, yet the imported row must not become a default.
    EXPECT_EQ(column(no, "coalesce(IsDefault,0)").toInt(), 0);
    EXPECT_EQ(column(no, "ModuleNo").toString(), module);
}

INSTANTIATE_TEST_SUITE_P(Names, TemplateImport, ::testing::Values(
    FileCase{"样式.brpt", "样式"},
    FileCase{"样式.BRPT", "样式"},
    FileCase{"a.brpt.brpt", "a.brpt"},
    FileCase{"无扩展名", "无扩展名"}));

TEST_F(TemplateManager, NameDialogsFollowTheirRules)
{
    TfrmRepNameInPut name;
    // Blanks alone count as an empty name.
    name.suiEdtName->setText(QStringLiteral("   "));
    name.suibtSaveClick();
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("【名称】不能为空")});
    EXPECT_EQ(name.result(), 0);
    EXPECT_TRUE(name.strReptName.isEmpty());
    // This dialog trims the name, unlike the rename dialog below, which keeps " x " with its
    // spaces.
    name.suiEdtName->setText(QStringLiteral("  新样式 "));
    name.suibtSaveClick();
    EXPECT_EQ(name.strReptName, QStringLiteral("新样式"));

    TfrmUpdateRptName rename;
    // An old answer must be gone once the dialog shows, or closing it without a choice would hand
    // that name back.
    rename.strNewName = QStringLiteral("stale");
    rename.FormShow();
    EXPECT_TRUE(rename.strNewName.isEmpty());
    rename.suiEdit1->setText(QStringLiteral(" x "));
    rename.suiButton2Click();
    EXPECT_EQ(rename.strNewName, QStringLiteral(" x "));
    // Cancelling empties the name even after it had been accepted.
    rename.suiButton1Click();
    EXPECT_TRUE(rename.strNewName.isEmpty());

    TfrmReptModel model;
    model.strModuleModel = module;
    model.IniForm();
    ASSERT_EQ(model.dtsReptModel->rowCount(), 2);
    // Row 1 is the operator's template; the double click must return its number, not its row.
    model.dbgReptModel->setCurrentIndex(model.dtsReptModel->index(1, 0));
    model.dbgReptModelDblClick();
    EXPECT_EQ(model.strReptNo, QString::number(ownNo));
    model.suibtCancelClick();
    EXPECT_TRUE(model.strReptNo.isEmpty());
}

// Enter in the name saves as "确  定" does: an empty name is refused with the focus kept
// in the edit, a name closes the dialog with it.
TEST_F(TemplateManager, EnterInTheReportNameSaves)
{
    TfrmRepNameInPut name;
    name.show();
    QTest::keyClick(name.suiEdtName, Qt::Key_Return);
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("【名称】不能为空")});
    EXPECT_TRUE(name.isVisible());
    name.suiEdtName->setText(QStringLiteral("月报"));
    // Key_Enter is the keypad's key and Key_Return, used above, the main one; both must save.
    QTest::keyClick(name.suiEdtName, Qt::Key_Enter);
    EXPECT_EQ(name.strReptName, QStringLiteral("月报"));
    EXPECT_EQ(name.result(), int(QDialog::Accepted));
    EXPECT_FALSE(name.isVisible());
}

// The four windows open on the program's dialog base: set-up and rights on showing,
// the entry and exit lines in the operation log, Esc closes with an empty result.
TEST_F(TemplateManager, WindowsOpenAndCloseAsEveryWindow)
{
    GOperatorNo = QStringLiteral("001");
    GOperatorName = QStringLiteral("张三");
    TfrmRepNameInPut name;
    TfrmReptModel model;
    // Set before the window shows, because showing runs IniForm, which lists this module's
    // templates.
    model.strModuleModel = module;
    TfrmUpdateRptName rename;
    rename.strNewName = QStringLiteral("stale");
    // Handled through their common base. The order here is the order of the log lines expected at
    // the end.
    const std::vector<std::pair<TfrmRoot*, const char*>> windows = {
        {&manager, "frmReportDesign"}, {&name, "frmRepNameInPut"}, {&model, "frmReptModel"}, {&rename, "frmUpdateRptName"}};
    for (const auto& [w, moduleNo] : windows) {
        EXPECT_EQ(w->ModuleNo(), QString::fromLatin1(moduleNo));
        EXPECT_TRUE(w->isModal()) << moduleNo;
        w->show();
        EXPECT_TRUE(w->showTrace().contains(QStringLiteral("IniForm"))) << moduleNo;
        EXPECT_TRUE(w->showTrace().contains(QStringLiteral("WriteUserLog"))) << moduleNo;
        if (w == &model) {
            EXPECT_EQ(model.dtsReptModel->rowCount(), 2);   // listed on showing
        }
        if (w == &rename) {
            EXPECT_TRUE(rename.strNewName.isEmpty());       // emptied on showing
        }
        if (w == &name) {
            name.suiEdtName->setText(QStringLiteral("不要"));
            // The text typed before Esc must not reach strReptName.
            QTest::keyClick(name.suiEdtName, Qt::Key_Escape);
            EXPECT_FALSE(name.isVisible());
            EXPECT_TRUE(name.strReptName.isEmpty());
        } else {
            w->close();
        }
    }
    QStringList log;
    QSqlQuery q = ExecQuery(db(), QStringLiteral("select ActionContent from XTUserLog order by LogNo"));
    while (q.next()) log << q.value(0).toString();
    // Each window closes before the next one shows, so the lines come in pairs of entry and exit.
    // The rename window's pair has nothing between its brackets.
    EXPECT_EQ(log, (QStringList{"进入 [报表设计]", "退出 [报表设计]", "进入 [报表名称]", "退出 [报表名称]", "进入 [选择模板]",
                                "退出 [选择模板]", "进入 []", "退出 []"}));
}

TEST_F(TemplateManager, ManagerIsTranslatedWhenItShows)
{
    // Set before show, since the captions and the list's titles are translated on showing.
    GLanguageFlag = 1;
    manager.show();
    EXPECT_EQ(manager.windowTitle(), QStringLiteral("Report Design"));
    EXPECT_EQ(manager.suitbAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(manager.suitbQuit->text(), QStringLiteral("Exit"));
    EXPECT_EQ(manager.dtsRept->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Report name"));
    manager.close();
    // The flag is global, so it is put back for later tests; a failed EXPECT does not leave the
    // test, so this line is still reached.
    GLanguageFlag = 0;
}

TEST_F(TemplateManager, NoViewRightKeepsTheManagerShut)
{
    // An ordinary user and the manager's module are stored, but no right joining the two.
    ExecQuery(db(), QStringLiteral("insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('101', 'u101', '李四', 0)"));
    ExecQuery(db(), QStringLiteral("insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'frmReportDesign', '报表设计', 1)"));
    GOperatorNo = QStringLiteral("101");
    GOperatorCode = QStringLiteral("u101");
    GOperatorName = QStringLiteral("李四");
    manager.show();
    EXPECT_TRUE(manager.opNoViewRight());
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")});
    // The window closes by a posted event, so it has to be delivered before visibility is checked.
    QCoreApplication::processEvents();   // the posted close
    EXPECT_FALSE(manager.isVisible());
}

TEST_F(TemplateManager, PrintMenuItemPreviewsOrPrintsAtOnce)
{
    int previews = 0, prints = 0;
    QString title;
    // The first hook takes previews, the second prints. Both hold references to locals of this
    // test.
    SetReportOutputHooks({[&](const PreparedReport& r) { ++previews; title = r.title; },
                          [&](const PreparedReport& r) { ++prints; title = r.title; }});
    MemoryRowSource rows({QStringLiteral("GoodsCode")});
    rows.appendRow({QStringLiteral("G1")});
    ReportInputs in;
    in.addSource(QStringLiteral("Main"), &rows);
    GOperatorName = QStringLiteral("张三");
    SetStandardVariables(in);
    in.setVariable(QStringLiteral("查询条件"), QString());

    GPrintPreview = false;
    // The menu item's name carries the report number after "Pm", and the preview flag chooses the
    // hook.
    RunPrintMenuItem(QStringLiteral("Pm%1").arg(defaultNo), module, in, nullptr);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(previews, 0);
    // The title is the row's ReportName, not the 默认 the template was made with.
    EXPECT_EQ(title, QStringLiteral("采购订单"));
    GPrintPreview = true;
    RunPrintMenuItem(QStringLiteral("Pm%1").arg(defaultNo), module, in, nullptr);
    EXPECT_EQ(previews, 1);
    // Taken out before the locals they refer to go out of scope.
    SetReportOutputHooks({});
    GPrintPreview = false;
    // A number with no stored template throws instead of printing nothing.
    EXPECT_THROW(RunPrintMenuItem(QStringLiteral("Pm999999"), module, in, nullptr), ReportError);
}

TEST_F(TemplateManager, PrintMenuItemWritesAmountsInWords)
{
    // A stored template that calls the words functions; the caller hands in none.
    ReportTemplate t;
    ReportBand title{BandType::ReportTitle, 20};
    title.objects << MakeText(QRectF(0, 0, 180, 8), QStringLiteral("大写：[ChangeToCh(1234.5)]"))
                  << MakeText(QRectF(0, 10, 180, 8), QStringLiteral("SAY: [ChangeToEn(1234.5, 'DOLLARS', 'CENTS')]"));
    t.bands << title;
    const int no = ReportStore(db()).insert(QStringLiteral("金额大写"), module, t.toXml());

    // Holds a copy of the prepared report beyond the call, and stays empty if the preview hook was
    // not reached.
    std::optional<PreparedReport> shown;
    SetReportOutputHooks({[&](const PreparedReport& r) { shown = r; }, {}});
    GPrintPreview = true;
    RunPrintMenuItem(QStringLiteral("Pm%1").arg(no), module, ReportInputs(), nullptr);
    // Reset ahead of the ASSERT, which leaves the test on failure and would keep a hook pointing
    // at a dead local.
    SetReportOutputHooks({});
    GPrintPreview = false;
    ASSERT_TRUE(shown);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(*shown, pdf, &error)) << error.toStdString();
    QProcess p;
    // The last argument sends the text to standard output. This needs pdftotext installed; if it
    // cannot start, the wait below returns false and the test fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 1234.5 reads as 1234 yuan and 5 jiao.
    EXPECT_TRUE(text.contains(QStringLiteral("大写：壹仟贰佰叁拾肆元伍角"))) << text.toStdString();
    // Here the half is fifty hundredths, and the unit words are the ones the template passed in.
    EXPECT_TRUE(text.contains(QStringLiteral("SAY: One Thousand and Two Hundred and Thirty Four DOLLARS and Fifty CENTS")))
        << text.toStdString();
}

} // namespace
