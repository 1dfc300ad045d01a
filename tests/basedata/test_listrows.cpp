// The base-data list windows declared as rows: each opens from the main menu by its
// class name, configured as its row says, and the named classes read the same row.
#include "BalanceType.h"
#include "BaseDataInstall.h"
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "ClientLevel.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "InOutTypeInfo.h"
#include "Language.h"
#include "ListWindows.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "RootSet.h"
#include "SelectStore.h"
#include "StoreInfo.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Needs only the registered windows and the test database; both the menu and the named classes are
// held against the same table of rows.
class ListRows : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
    }
    void TearDown() override
    {
        // Deletions put off with deleteLater wait for an event loop, so they are carried out here,
        // before the base class takes its set-up down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BaseDataTest::TearDown();
    }

    // Compares an open window with its row, field by field. Call it after the window is shown. The
    // ASSERT inside leaves only this helper, so the caller goes on after a failure.
    static void expectAsRowSays(TfrmRootBaseInfo* w, const ListWindowRow& row)
    {
        EXPECT_EQ(w->objectName(), QString::fromUtf8(row.moduleNo));
        EXPECT_EQ(w->ModuleNo(), QString::fromUtf8(row.moduleNo));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(row.caption));
        EXPECT_EQ(w->MDataSQL(), QString::fromUtf8(row.moduleSql));
        EXPECT_EQ(w->MTableName(), QString::fromUtf8(row.table));
        EXPECT_EQ(w->strBTableKey, QString::fromUtf8(row.key));
        EXPECT_EQ(w->blnPaged, row.paged);
        ASSERT_NE(w->frmSRootSet, nullptr);
        // As a child of the window, the settings form is destroyed along with it.
        EXPECT_EQ(w->frmSRootSet->parentWidget(), w);
        EXPECT_FALSE(w->strBSQL.isEmpty());   // the module SQL row was found
    }
};

// Takes the operator's way for each row: from the class name to the menu command, to the opened
// window, to its settings.
TEST_F(ListRows, EveryRowOpensFromTheMainMenuAsItsRowSays)
{
    TfrmMain main;
    main.show();
    ASSERT_FALSE(BaseDataListWindows().isEmpty());
    for (const ListWindowRow& row : BaseDataListWindows()) {
        SCOPED_TRACE(row.className);
        // Compares addresses, so the lookup must return the table's own entry. Two rows with the
        // same class name would fail here, as one lookup cannot give both.
        EXPECT_EQ(FindListWindowRow(QString::fromUtf8(row.className)), &row);
        const MainCommand* command = nullptr;
        for (const MainCommand& c : MainCommandTable())
            if (QLatin1String(c.target) == QLatin1String(row.className))
                command = &c;
        ASSERT_NE(command, nullptr);
        // The command opens its window through the factory registered under the class name; an
        // empty one is caught here.
        ASSERT_TRUE(bool(WindowFactoryFor(QString::fromUtf8(row.className))));
        main.runCommand(QString::fromUtf8(command->name));
        TfrmListWindow* w = nullptr;
        // runCommand is not asked for the window it opened, so it is looked up by object name.
        // Hidden widgets of that name are passed over, and one of another class casts to null and
        // fails the check below.
        for (QWidget* c : QApplication::allWidgets())
            if (c->objectName() == QLatin1String(row.moduleNo) && c->isVisible())
                w = qobject_cast<TfrmListWindow*>(c);
        ASSERT_NE(w, nullptr);
        expectAsRowSays(w, row);
    }
    // An unknown class gives null and not some default row.
    EXPECT_EQ(FindListWindowRow("TfrmNoSuchList"), nullptr);
}

TEST_F(ListRows, TheNamedClassesReadTheirRows)
{
    // Pairs each class name with a constructor call, since these classes are built directly and
    // not through the factory.
    const struct {
        const char* cls;
        std::function<TfrmListWindow*()> make;
    } named[] = {
        {"TfrmBrandInfo", [] { return new TfrmBrandInfo; }},
        {"TfrmStoreInfo", [] { return new TfrmStoreInfo; }},
        {"TfrmClientLevelInfo", [] { return new TfrmClientLevelInfo; }},
        {"TfrmBalanceType", [] { return new TfrmBalanceType; }},
        {"TfrmInOutTypeInFo", [] { return new TfrmInOutTypeInFo; }},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.cls);
        std::unique_ptr<TfrmListWindow> w(n.make());
        w->show();
        const ListWindowRow* row = FindListWindowRow(QString::fromLatin1(n.cls));
        ASSERT_NE(row, nullptr);
        expectAsRowSays(w.get(), *row);
        // The report drop-down is the row's: present exactly when the row names reports.
        QMenu* reports = w->findChild<QMenu*>("suipopReport");
        // Reads the first character of the text, so a row without reports holds an empty string
        // and not a null pointer.
        EXPECT_EQ(reports != nullptr, *row->reports != 0);
        if (reports) {
            // The row's reports are separated by commas, one menu entry for each: a text like a,b
            // must give two.
            EXPECT_EQ(reports->actions().size(), QString::fromUtf8(row->reports).split(',').size());
        }
    }
}

// The paged card list shows its fixed choices in the operator's language without reading
// them off the rows, each column as wide as its widest choice as shown (an English choice
// is longer than the Chinese the width was chosen for), and a value outside the choices as
// it is stored.
TEST_F(ListRows, ThePagedCardListShowsItsChoicesWholeInEitherLanguage)
{
    // 金卡 lies outside the fixed choices, K3 has no sex, and only K1 is stopped. So Sex shows one
    // blank, and IsStopName gives one yes and two no.
    ExecPlain(db(), "insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Sex, StopFlag) values "
                    "('K1', 'C1', 'Ann', '储值卡', '累计积分折扣', '女', 1), "
                    "('K2', 'C2', 'Bob', '普通会员卡', '会员价消费', '男', 0), "
                    "('K3', 'C3', 'Cy', '金卡', '固定折扣', null, 0)");
    struct CardColumnCase {
        const char* field;
        int language;
        QStringList shown;   // sorted
    };
    // Sorted as QString compares, by character code: the empty text first, then Latin letters,
    // then Chinese. That is why 金卡 ends the English list.
    const CardColumnCase cases[] = {
        {"CardType", 0, {"储值卡", "普通会员卡", "金卡"}},
        {"SalesType", 0, {"会员价消费", "固定折扣", "累计积分折扣"}},
        {"Sex", 0, {"", "女", "男"}},
        {"IsStopName", 0, {"否", "否", "是"}},
        {"CardType", 1, {"Ordinary member card", "Stored-value card", "金卡"}},
        {"SalesType", 1, {"Accumulated points discount", "Fixed discount", "Member price"}},
        {"Sex", 1, {"", "Female", "Male"}},
        {"IsStopName", 1, {"No", "No", "Yes"}},
    };
    for (int language : {0, 1}) {
        // Set before the window is built, as the column widths have to suit the choices in this
        // language.
        GLanguageFlag = language;
        TfrmListWindow w(QStringLiteral("TfrmCardsInfo"));
        w.show();
        ASSERT_TRUE(w.blnPaged);
        TBrimGrid* grid = w.dbgBaseInfo;
        QAbstractItemModel* model = grid->model();
        ASSERT_EQ(model->rowCount(), 3);
        const QFontMetrics fm(grid->font());
        for (const CardColumnCase& c : cases) {
            if (c.language != language)
                continue;
            SCOPED_TRACE(std::string(c.field) + (language ? " English" : " 中文"));
            // The grid's column index is turned into the model's, which both the cells and the
            // header sections below are read by.
            const int mc = grid->modelColumnOf(grid->columnIndexOf(QLatin1String(c.field)));
            ASSERT_GE(mc, 0);
            QStringList shown;
            for (int r = 0; r < model->rowCount(); ++r)
                shown << model->index(r, mc).data(Qt::DisplayRole).toString();
            shown.sort();
            EXPECT_EQ(shown, c.shown);
            // Every choice whole in its column, the ones no row holds now too.
            for (const QString& choice : grid->column(grid->columnIndexOf(QLatin1String(c.field))).pickList)
                EXPECT_GE(grid->horizontalHeader()->sectionSize(mc), fm.horizontalAdvance(TranslateText(choice)) + 8)
                    << qPrintable(TranslateText(choice));
        }
        w.close();
    }
    // TearDown of this fixture does not touch the language, so the test puts it back itself.
    GLanguageFlag = 0;
}

} // namespace
