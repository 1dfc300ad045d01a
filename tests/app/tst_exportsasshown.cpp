// The program's own exports as a spreadsheet program reads them: every query window and
// every base-data list, exported in either language through the window's own 导出 button
// over the demonstration set, converted to CSV by LibreOffice Calc (headless, each cell
// as it shows it), hold cell by cell what the grid shows: its titles, its rows and its
// footer, the system's own values in the operator's language, figures to the places the
// grid shows, dates as the grid formats them. A column the grid shows as dates holds date
// cells, a column of figures number cells.
#include "OfficeSheets.h"
#include "Decimal.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "ListWindows.h"
#include "Main/MainCommands.h"
#include "PagedQueryModel.h"
#include "ProgramTest.h"
#include "QtTestMain.h"
#include "QueryEveryDocument.h"
#include "RootBaseInfo.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace exportsasshown {

// Times of day on the counter's sales and the shift log, which their windows show as
// dates, and the kinds of document the demonstration set lacks, stamped by the system's
// own users.
const char* const kMoreRows =
    "update QTSaleOrder set OrderDate = OrderDate::date + time '09:00';"
    "update QTOnOverORder set OverTime = OverTime::date + time '18:30' where OverTime is not null;"
    "insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, InOutTypeNo, Amount, CKAmount, Memo, "
    "CheckFlag, CheckMan, RedFlag) select 'EX-MBRK-1', OrderDate + time '10:15', '手机端用户', SupplierNo, StoreNo, 1, "
    "Amount, CKAmount, Memo, 1, '系统管理员', 0 from CKJHCheck order by OrderNo limit 1;"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, UnitQuantity, Price, "
    "BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount) select 'EX-MBRK-1', SerialNo, GoodsNo, StoreNo, Quantity, "
    "Unit, UnitRate, UnitQuantity, Price, BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount from CKJHCheckDetail "
    "where OrderNo = (select min(OrderNo) from CKJHCheck where OrderNo <> 'EX-MBRK-1')";

// A workbook and what its grid showed when it was written.
struct Exported {
    QString window;
    QString file;
    QList<QStringList> shown;       // titles, rows, footer
    QList<QList<int>> kinds;        // per row and column: 1 a date, 2 a figure, 0 else
};

enum CellKind { Other = 0, DateCell = 1, Figure = 2 };

// The columns a grid shows, in the order it shows them.
QList<int> ShownColumns(const QTableView& grid)
{
    QList<int> columns;
    const QHeaderView* header = grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
        if (const int c = header->logicalIndex(v); c >= 0 && !grid.isColumnHidden(c))
            columns << c;
    return columns;
}

// What the grid shows: its titles, every row's cells and its footer where it shows
// one; and what kind of cell each shown value is (a point in time shown, a figure).
void ReadGrid(const QTableView& grid, Exported& e)
{
    const QAbstractItemModel* m = grid.model();
    while (m->canFetchMore(QModelIndex()))
        const_cast<QAbstractItemModel*>(m)->fetchMore(QModelIndex());
    const QList<int> columns = ShownColumns(grid);
    static const QRegularExpression figure(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$"));
    QStringList titles;
    for (int c : columns)
        titles << m->headerData(c, Qt::Horizontal).toString();
    e.shown << titles;
    e.kinds << QList<int>(columns.size(), Other);
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        QList<int> kinds;
        for (int c : columns) {
            const QModelIndex i = m->index(r, c);
            const QString text = i.data(Qt::DisplayRole).toString();
            const QVariant stored = i.data(PagedQueryModel::RawValueRole);
            const int type = stored.typeId();
            const bool time = type == QMetaType::QDate || type == QMetaType::QDateTime;
            const bool number = IsDecimalVariant(stored) || type == QMetaType::Int || type == QMetaType::LongLong
                                || type == QMetaType::Double;
            row << text;
            kinds << (text.isEmpty() ? Other : time ? DateCell : number && figure.match(text).hasMatch() ? Figure : Other);
        }
        e.shown << row;
        e.kinds << kinds;
    }
    const auto* brim = qobject_cast<const TBrimGrid*>(&grid);
    if (!brim || !brim->isFooterVisible())
        return;
    QStringList footer;
    for (int c : columns) {
        const TBrimGridColumn* def = brim->columnForModelColumn(c);
        footer << (def ? brim->footerValue(def->fieldName) : QString());
    }
    if (std::any_of(footer.cbegin(), footer.cend(), [](const QString& t) { return !t.isEmpty(); })) {
        e.shown << footer;
        e.kinds << QList<int>(columns.size(), Other);
    }
}

// The rows of a CSV file, as Calc writes it.
QList<QStringList> ReadCsv(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return testsupport::ParseCsv(QString::fromUtf8(f.readAll()));
}

// Rows compared cell by cell, without the empty cells and rows that end them.
QList<QStringList> Trimmed(QList<QStringList> rows)
{
    for (QStringList& r : rows)
        while (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// LibreOffice's program, or empty when it is not installed.
QString Soffice()
{
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name)); !path.isEmpty())
            return path;
    return {};
}

// The workbooks converted to CSV into folder by LibreOffice Calc in one run, each cell
// as it shows it (UTF-8, comma-separated); empty, or what went wrong.
QString ConvertToCsv(const QStringList& workbooks, const QString& folder)
{
    QTemporaryDir profile;   // a profile of its own: no other run's settings, no lock
    QProcess soffice;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    soffice.setProcessEnvironment(env);
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(Soffice(), QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                                         QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                         QStringLiteral("--convert-to"),
                                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                                         QStringLiteral("--outdir"), folder}
                                 + workbooks);
    if (!soffice.waitForFinished(15 * 60 * 1000) || soffice.exitCode() != 0)
        return QStringLiteral("soffice: ") + QString::fromUtf8(soffice.readAll());
    return {};
}

// Each workbook against what its grid showed; the faults, one line each.
QStringList Compare(const QList<Exported>& exported, const QString& csvFolder)
{
    QStringList faults;
    for (const Exported& e : exported) {
        const QString csv = QDir(csvFolder).filePath(QFileInfo(e.file).completeBaseName() + QStringLiteral(".csv"));
        const QList<QStringList> cells = Trimmed(ReadCsv(csv)), shown = Trimmed(e.shown);
        if (!QFile::exists(csv)) {
            faults << e.window + QStringLiteral(": not converted");
            continue;
        }
        if (cells.size() != shown.size())
            faults << QStringLiteral("%1: %2 lines in the file, %3 shown").arg(e.window).arg(cells.size()).arg(shown.size());
        for (int r = 0; r < std::min(cells.size(), shown.size()); ++r)
            for (int c = 0; c < std::max(cells.at(r).size(), shown.at(r).size()); ++c)
                if (cells.at(r).value(c) != shown.at(r).value(c)) {
                    faults << QStringLiteral("%1 line %2 column %3: \"%4\" in the file, \"%5\" shown")
                                  .arg(e.window).arg(r + 1).arg(c + 1).arg(cells.at(r).value(c), shown.at(r).value(c));
                    break;   // a line's first difference tells it
                }
        // The cells' types, from the workbook itself.
        const report::Sheet sheet = report::ReadWorkbook(e.file);
        for (int r = 0; r < std::min(int(sheet.rows.size()), int(e.kinds.size())); ++r)
            for (int c = 0; c < e.kinds.at(r).size(); ++c) {
                const int type = sheet.rows.at(r).value(c).typeId();
                const bool date = type == QMetaType::QDate || type == QMetaType::QDateTime;
                const bool number = type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
                if ((e.kinds.at(r).at(c) == DateCell && !date) || (e.kinds.at(r).at(c) == Figure && !number)) {
                    faults << QStringLiteral("%1 line %2 column %3: \"%4\" is no %5 cell")
                                  .arg(e.window).arg(r + 1).arg(c + 1).arg(e.shown.at(r).value(c),
                                                                           e.kinds.at(r).at(c) == DateCell ? "date" : "number");
                    break;
                }
            }
    }
    return faults;
}

} // namespace exportsasshown

using namespace exportsasshown;

class TestExportsAsShown : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyQueryWindowExportsWhatItsGridShows_data();
    void everyQueryWindowExportsWhatItsGridShows();
    void everyBaseDataListExportsWhatItsGridShows_data();
    void everyBaseDataListExportsWhatItsGridShows();

private:
    // The export of a grid through the button given, into the folder; false and the
    // fault told when no file was written.
    bool exportThrough(QAbstractButton* button, const QTableView& grid, const QString& window, Exported& e);
    // Converts what was exported and compares it with what the grids showed.
    void convertAndCompare();

    std::unique_ptr<QTemporaryDir> dir;
    QList<Exported> exported;
};

void TestExportsAsShown::initTestCase()
{
    if (Soffice().isEmpty())
        QFAIL("LibreOffice (soffice) is not installed: scripts/install-deps.sh installs it");
    installWindows();
}

void TestExportsAsShown::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshDemoSet()));
    testsupport::LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
    ExecPlain(db(), kMoreRows);
    dir = std::make_unique<QTemporaryDir>();
    exported.clear();
}

void TestExportsAsShown::cleanup()
{
    SetExportFileDialog({});
    exported.clear();
    dir.reset();
    closeSet();
}

bool TestExportsAsShown::exportThrough(QAbstractButton* button, const QTableView& grid, const QString& window, Exported& e)
{
    e.window = window;
    e.file = dir->filePath(QStringLiteral("%1.xlsx").arg(exported.size()));
    ReadGrid(grid, e);
    // The grid's file first; a second one (the goods' extra barcodes) beside it.
    int asked = 0;
    SetExportFileDialog([&](const QString&, const QStringList& filters, QString& file, QString& filter) {
        file = asked++ == 0 ? e.file : dir->filePath(QStringLiteral("%1-%2.xlsx").arg(exported.size()).arg(asked));
        filter = filters.first();
        return true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    SetExportFileDialog({});
    return QFile::exists(e.file) && boxes->messages().isEmpty();
}

void TestExportsAsShown::convertAndCompare()
{
    QStringList files;
    for (const Exported& e : exported)
        files << e.file;
    const QString csv = dir->filePath(QStringLiteral("csv"));
    QVERIFY(QDir().mkpath(csv));
    const QString failed = ConvertToCsv(files, csv);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QStringList faults = Compare(exported, csv);
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));   // a failure's message is cut short; each fault is told here
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" cells not as shown")));
}

void TestExportsAsShown::everyQueryWindowExportsWhatItsGridShows_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("中文") << 0;
    QTest::newRow("English") << 1;
}

void TestExportsAsShown::everyQueryWindowExportsWhatItsGridShows()
{
    QFETCH(int, language);
    GLanguageFlag = language;
    const QStringList windows = RegisteredQueryWindows();
    QVERIFY(windows.size() > 50);
    QStringList faults;
    int dates = 0, figures = 0;
    for (const QString& cls : windows) {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(cls, nullptr));
        QVERIFY2(w, qPrintable(cls));
        w->show();
        if (w->suitbExcel->isHidden())
            continue;   // a window that offers no export (the goods' prices)
        testsupport::QueryEveryDocument(*w);
        Exported e;
        if (!exportThrough(w->suitbExcel, *w->dbgReport, cls, e))
            faults << cls + QStringLiteral(": nothing exported ") + boxes->messages().join(QLatin1Char('|'));
        for (const QList<int>& kinds : e.kinds) {
            dates += int(kinds.count(DateCell));
            figures += int(kinds.count(Figure));
        }
        exported << e;
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(dates > 100 && figures > 1000, qPrintable(QStringLiteral("%1 dates, %2 figures").arg(dates).arg(figures)));
    // The system's own values were among what the grids showed, in the operator's language.
    QSet<QString> cells;
    for (const Exported& e : exported)
        for (const QStringList& row : e.shown)
            for (const QString& cell : row)
                cells.insert(cell);
    for (const char* chinese : {"已审核", "系统管理员", "手机端用户", "采购收货"}) {
        const QString value = LookupTranslation(QString::fromUtf8(chinese), language);
        QVERIFY2(cells.contains(value), qPrintable(value));
    }
    convertAndCompare();
}

void TestExportsAsShown::everyBaseDataListExportsWhatItsGridShows_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("中文") << 0;
    QTest::newRow("English") << 1;
}

// Every list of base data a row of the list table declares, and the goods.
void TestExportsAsShown::everyBaseDataListExportsWhatItsGridShows()
{
    QFETCH(int, language);
    GLanguageFlag = language;
    QStringList windows{QStringLiteral("TfrmGoodsInfo")};
    for (const ListWindowRow& row : BaseDataListWindows())
        windows << QString::fromLatin1(row.className);
    // A row's window as the list table builds it (some commands open theirs once, in place).
    const auto open = [](const QString& cls) -> std::unique_ptr<QWidget> {
        if (const ListWindowRow* row = FindListWindowRow(cls))
            return std::unique_ptr<QWidget>(CreateListWindow(*row, nullptr));
        const WindowFactory make = WindowFactoryFor(cls);
        return std::unique_ptr<QWidget>(make ? make(nullptr, {}) : nullptr);
    };
    QStringList faults;
    for (const QString& cls : windows) {
        std::unique_ptr<QWidget> shown = open(cls);
        auto* w = qobject_cast<TfrmRootBaseInfo*>(shown.get());
        QVERIFY2(w, qPrintable(cls));
        w->show();
        auto* button = qobject_cast<QAbstractButton*>(w->suitbHead->widgetForAction(w->bExcel));
        QVERIFY2(button, qPrintable(cls));
        Exported e;
        if (!exportThrough(button, *w->dbgBaseInfo, cls, e))
            faults << cls + QStringLiteral(": nothing exported ") + boxes->messages().join(QLatin1Char('|'));
        exported << e;
        shown.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    convertAndCompare();
}

BRIMTEK_QTEST_MAIN(TestExportsAsShown)
#include "tst_exportsasshown.moc"
