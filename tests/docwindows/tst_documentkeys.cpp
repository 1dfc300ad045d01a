// Documents typed by the keyboard alone, as a clerk types them into a module window just
// opened from the menu: the window has the keyboard at once, Ctrl+A puts the cursor on
// the partner, Enter in a line cell writes it and goes on to the next cell to type (the
// goods' name and unit filled by the lookup passed over), Tab passes over the cells
// shown only, Esc in a cell editor cancels the edit only, and every command key of the
// tool bar works on a fresh window and after the window's tab was left and taken again.
// Every key goes to the widget that has the keyboard: nothing is focused for the clerk.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridTyping.h"
#include "Language.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RootMDI.h"
#include "RootOrderBill.h"
#include "SqlUtil.h"
#include "WindowCatalogue.h"
#include "WindowHandOver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

// A document window of the table: its class, the header codes typed in reading order
// from the partner on, and the line field the price is typed into.
struct KeyedWindow {
    const char* className;
    QStringList headerCodes;
    const char* priceField;
};

const QList<KeyedWindow>& KeyedWindows()
{
    static const QList<KeyedWindow> table{
        {"TfrmBuyOrder", {"s", "w"}, "OrigPrice"},
        {"TfrmSaleOrder", {"c", "w"}, "OrigPrice"},
        {"TfrmCKJHOrder", {"s", "w"}, "OrigPrice"},
        {"TfrmCKXSOrder", {"c", "w"}, "OrigPrice"},
        {"TfrmCKMove", {"w", "v"}, "Price"},
    };
    return table;
}

const KeyedWindow* KeyedWindowOf(const QString& className)
{
    for (const KeyedWindow& k : KeyedWindows())
        if (className == QLatin1String(k.className))
            return &k;
    return nullptr;
}

QString FocusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? (f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className()) : f->objectName())
             : QStringLiteral("(none)");
}

} // namespace

class TestDocumentKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedByKeysAlone_data();
    void typedByKeysAlone();
    void tabPassesOverShownOnlyCells();
    void enterAtTheLineEndGoesToTheNextLine();
    void escInAnEditorCancelsTheEditOnly_data();
    void escInAnEditorCancelsTheEditOnly();
    void commandKeysOnAFreshWindow_data();
    void commandKeysOnAFreshWindow();
    void commandKeysAfterTheTabWasLeft();
    void aCancelledPickerGivesTheGridBack();
    void frozenCellEditorIsShown();

private:
    // A module window of the class opened as the menu opens it (a tab of the main
    // window's area), the main window active.
    TfrmRootOrderBill* open(const QString& className)
    {
        QWidget* made = WindowFactoryFor(className)(nullptr, WindowHandOver{});
        auto* w = qobject_cast<TfrmRootOrderBill*>(made);
        if (!w) {
            delete made;
            return nullptr;
        }
        w->showAsChild();
        return w;
    }
    // A key to whatever has the keyboard; false when nothing has it.
    bool press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return false;
        QTest::keyClick(f, key, mods);
        QCoreApplication::processEvents();   // the editor's queued commit and close
        return true;
    }
    // Each character to whatever has the keyboard then (the first opens a cell editor).
    bool type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                return false;
            testsupport::TypeText(f, QString(c));
        }
        return true;
    }
    // The field of the grid's current cell.
    static QString currentField(TfrmRootOrderBill* w)
    {
        const QModelIndex i = w->dbgDetail->currentIndex();
        if (!i.isValid())
            return QStringLiteral("(none)");
        const TBrimGridColumn* c = w->dbgDetail->columnForModelColumn(i.column());
        return c ? c->fieldName : QStringLiteral("(column %1)").arg(i.column());
    }
    // True when the widget with the keyboard is the line grid or an editor in it.
    static bool inGrid(TfrmRootOrderBill* w)
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w->dbgDetail || w->dbgDetail->isAncestorOf(f));
    }
    // Every editor the grid holds is shown, in the grid's own views.
    static bool editorsShown(TfrmRootOrderBill* w)
    {
        for (QLineEdit* e : w->dbgDetail->findChildren<QLineEdit*>()) {
            if (!e->property("brimGridKeys").toBool())
                continue;
            if (!e->isVisible())
                return false;
            // Not covered by the frozen columns' view unless it sits in it.
            QTableView* frozen = w->dbgDetail->frozenView();
            if (frozen && frozen->isVisible() && !frozen->isAncestorOf(e)) {
                const QRect r(e->mapTo(w->dbgDetail, QPoint(0, 0)), e->size());
                if (frozen->geometry().intersects(r))
                    return false;
            }
        }
        return true;
    }
    // Ctrl+A on the fresh window, the header's codes typed with Enter, Tab on to the lines.
    void typeHeader(TfrmRootOrderBill* w, const KeyedWindow& k)
    {
        QVERIFY2(press(Qt::Key_A, Qt::ControlModifier), "the fresh window has no keyboard");
        QCOMPARE(w->toolbarKind(), 1);
        // The cursor is on the partner (the out-store of a transfer).
        QLineEdit* partner = nullptr;
        for (int tag : {int(DocumentLookups::Supplier), int(DocumentLookups::Client), int(DocumentLookups::OutStore)})
            if (!partner)
                partner = w->lookups()->editOf(tag);
        QVERIFY(partner);
        QCOMPARE(FocusName(), partner->objectName());
        for (const QString& code : k.headerCodes) {
            QVERIFY(type(code));
            QVERIFY(press(Qt::Key_Return));
        }
        for (int guard = 0; guard < 60 && !inGrid(w); ++guard)
            QVERIFY(press(Qt::Key_Tab));
        QVERIFY2(inGrid(w), qPrintable(FocusName()));
    }
    // One goods line: the goods code, then the quantity and the price, each with Enter.
    void typeLine(TfrmRootOrderBill* w, const KeyedWindow& k, int row, const QString& goods, const QString& quantity,
                  const QString& price)
    {
        QCOMPARE(w->dbgDetail->currentIndex().row(), row);
        QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
        QVERIFY(type(goods));
        QVERIFY(editorsShown(w));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(w->dtsDetail->valueAt(row, w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(),
                 goods.toUpper());
        QCOMPARE(currentField(w), QStringLiteral("Quantity"));
        QVERIFY(inGrid(w));
        QVERIFY(type(quantity));
        QVERIFY(editorsShown(w));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(currentField(w), QLatin1String(k.priceField));
        QVERIFY(type(price));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(editorsShown(w));
        // Enter on through the rest of the line to the next line's first cell.
        for (int guard = 0; guard < 30 && w->dbgDetail->currentIndex().row() == row; ++guard)
            QVERIFY(press(Qt::Key_Return));
    }

    PurchasingFixture fx;
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* area_ = nullptr;
    int pickers_ = 0;
};

void TestDocumentKeys::init()
{
    // A cell editor committed through a view that does not hold it is a fault.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    QVERIFY(fx.open());
    fx.addGoods();
    fx.addStore();
    fx.addSupplierS(true);
    ExecPlain(fx.db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('V', 'v', '门市')");
    ExecPlain(fx.db(), "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C', 'c', '甲客户')");
    fx.addStock("G1", "W", 50);
    fx.addStock("G2", "W", 50);
    fx.boxes->defaultAnswer = mrYes;
    pickers_ = 0;
    BaseDataModalRunner() = [this](QDialog* d) {
        ++pickers_;
        d->setResult(QDialog::Rejected);
        d->show();
        QTest::keyClick(d, Qt::Key_Escape);
        if (d->isVisible())
            d->hide();
        return d->result();
    };
    main_ = std::make_unique<QMainWindow>();
    area_ = new QMdiArea(main_.get());
    area_->setViewMode(QMdiArea::TabbedView);
    main_->setCentralWidget(area_);
    main_->resize(1280, 800);
    SetMainMdiArea(area_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
}

void TestDocumentKeys::cleanup()
{
    SetMainMdiArea(nullptr);
    main_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    GLanguageFlag = 0;
    TranslationLanguage() = 0;
    fx.close();
}

void TestDocumentKeys::typedByKeysAlone_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("language");
    for (const KeyedWindow& k : KeyedWindows()) {
        QTest::newRow(qPrintable(QStringLiteral("%1 中文").arg(QLatin1String(k.className)))) << QString::fromLatin1(k.className) << 0;
        QTest::newRow(qPrintable(QStringLiteral("%1 English").arg(QLatin1String(k.className)))) << QString::fromLatin1(k.className) << 1;
    }
}

// Ctrl+A, the header's codes, two goods lines (code, quantity, price, each with Enter),
// Ctrl+S, Ctrl+Alt+C: the lines stored are the ones typed and the document is audited.
void TestDocumentKeys::typedByKeysAlone()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    GLanguageFlag = language;
    TranslationLanguage() = language;
    const KeyedWindow& k = *KeyedWindowOf(className);
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    typeHeader(w, k);
    if (QTest::currentTestFailed())
        return;
    typeLine(w, k, 0, QStringLiteral("g1"), QStringLiteral("3"), QStringLiteral("12.5"));
    if (QTest::currentTestFailed())
        return;
    typeLine(w, k, 1, QStringLiteral("g2"), QStringLiteral("4"), QStringLiteral("7"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    const DocumentKind* kind = w->documentKind();
    QVERIFY(kind);
    const QString lines = fx.scalar(
        QStringLiteral("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text || '@' || trim_scale(Price)::text, ',' "
                       "order by SerialNo) from %1 where OrderNo = ?")
            .arg(kind->lineTable),
        {no});
    QCOMPARE(lines, QStringLiteral("G1:3@12.5,G2:4@7"));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(fx.scalar(QStringLiteral("select CheckFlag from %1 where OrderNo = ?").arg(kind->headerTable), {no}),
             QStringLiteral("1"));
    QVERIFY(w->imgCheck->isVisibleTo(w));
}

// Tab from the goods code goes to the next cell that takes typing; on a line with goods
// Enter passes the name and unit the lookup filled, Tab does not pass cells shown only.
void TestDocumentKeys::tabPassesOverShownOnlyCells()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    typeHeader(w, *KeyedWindowOf(QStringLiteral("TfrmBuyOrder")));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    QVERIFY(type(QStringLiteral("g1")));
    QVERIFY(press(Qt::Key_Tab));
    // Tab keeps typing: the next writable cell's editor is open.
    QCOMPARE(currentField(w), QStringLiteral("GoodsName"));
    QVERIFY(w->dbgDetail->indexWidget(w->dbgDetail->currentIndex()));
    QVERIFY(editorsShown(w));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("G1"));
    QVERIFY(press(Qt::Key_Escape));   // the editor closes, the window stays
    QVERIFY(w->isVisible());
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        QVERIFY(press(Qt::Key_Tab));
        visited << currentField(w);
        const QModelIndex cell = w->dbgDetail->currentIndex();
        QVERIFY2(cell.flags() & Qt::ItemIsEditable, qPrintable(visited.join(',')));
        if (QWidget* editor = w->dbgDetail->indexWidget(cell))
            QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // The purchase line's writable cells in order, then the next line's first.
    QCOMPARE(visited.mid(0, 11), (QStringList{"Unit", "Quantity", "OrigPrice", "Discount", "Price", "BuyAmount", "TaxRate",
                                              "TaxAmount", "Amount", "Memo", "GoodsCode"}));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 1);
}

// After the last cell of a line Enter goes to the next line's first cell to type; no
// cell editor is left behind unseen.
void TestDocumentKeys::enterAtTheLineEndGoesToTheNextLine()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmCKMove"));
    QVERIFY(w);
    typeHeader(w, *KeyedWindowOf(QStringLiteral("TfrmCKMove")));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(type(QStringLiteral("g1")));
    QVERIFY(press(Qt::Key_Return));
    QStringList stops{currentField(w)};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(press(Qt::Key_Return));
        stops << currentField(w) + QLatin1Char('@') + QString::number(w->dbgDetail->currentIndex().row());
    }
    QCOMPARE(stops, (QStringList{"Quantity", "Price@0", "Memo@0", "GoodsCode@1"}));
    QVERIFY(editorsShown(w));
    QVERIFY(inGrid(w));
}

void TestDocumentKeys::escInAnEditorCancelsTheEditOnly_data()
{
    QTest::addColumn<QString>("className");
    for (const KeyedWindow& k : KeyedWindows())
        QTest::newRow(k.className) << QString::fromLatin1(k.className);
}

// Esc in an open cell editor throws the typing away and leaves the window open, with no
// question; the next Esc, outside any editor, asks whether to leave the unsaved document.
void TestDocumentKeys::escInAnEditorCancelsTheEditOnly()
{
    QFETCH(QString, className);
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    typeHeader(w, *KeyedWindowOf(className));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(type(QStringLiteral("g1")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(currentField(w), QStringLiteral("Quantity"));
    QVERIFY(type(QStringLiteral("9")));
    QVERIFY(w->dbgDetail->indexWidget(w->dbgDetail->currentIndex()));
    fx.boxes->clear();
    QVERIFY(press(Qt::Key_Escape));
    QCOMPARE(fx.boxes->messages(), QStringList());
    QVERIFY(!w->dbgDetail->indexWidget(w->dbgDetail->currentIndex()));
    QCOMPARE(DocWindowFixture::valueText(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("Quantity")))),
             QStringLiteral("1"));
    QVERIFY(inGrid(w));
    QPointer<QWidget> alive(w);
    fx.boxes->answerNext(mrNo);
    QVERIFY(press(Qt::Key_Escape));
    QCOMPARE(fx.boxes->messages(), QStringList{QStringLiteral("数据没有保存，确实要退出吗？")});
    QVERIFY(alive && alive->isVisible());
}

void TestDocumentKeys::commandKeysOnAFreshWindow_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");   // what the command left behind
    QTest::newRow("Ctrl+A new") << "Ctrl+A" << "new";
    QTest::newRow("Ctrl+E edit") << "Ctrl+E" << "edit";
    QTest::newRow("Ctrl+B cancel") << "Ctrl+B" << "browse";
    QTest::newRow("Ctrl+S save") << "Ctrl+S" << "saved";
    QTest::newRow("Ctrl+Alt+C audit") << "Ctrl+Alt+C" << "audited";
    QTest::newRow("Ctrl+Del delete") << "Ctrl+Del" << "deleted";
    QTest::newRow("Ctrl+D delete line") << "Ctrl+D" << "one line";
    QTest::newRow("Ctrl+Q find") << "Ctrl+Q" << "picker";
    QTest::newRow("Ctrl+F find goods") << "Ctrl+F" << "picker";
}

// Each command key pressed on a purchase order window just opened from the menu with a
// saved order shown (the keyboard where the window put it), and the same on a new order
// for the commands of entry.
void TestDocumentKeys::commandKeysOnAFreshWindow()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    // A saved order of two lines, typed in a window of its own.
    TfrmRootOrderBill* first = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(first);
    typeHeader(first, *KeyedWindowOf(QStringLiteral("TfrmBuyOrder")));
    if (QTest::currentTestFailed())
        return;
    const KeyedWindow& k = *KeyedWindowOf(QStringLiteral("TfrmBuyOrder"));
    typeLine(first, k, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    typeLine(first, k, 1, QStringLiteral("g2"), QStringLiteral("1"), QStringLiteral("3"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = first->shownOrderNo();
    QVERIFY(!no.isEmpty());
    first->setCloseAgreed(true);
    first->close();

    // The fresh window shows the saved order (edit, audit, delete need one); the keys
    // of entry run on a new order.
    const bool entry = expected == QLatin1String("browse") || expected == QLatin1String("saved")
                       || expected == QLatin1String("one line") || keys == QLatin1String("Ctrl+F");
    QWidget* made = WindowFactoryFor(QStringLiteral("TfrmBuyOrder"))(nullptr, WindowHandOver::forBill(no));
    auto* w = qobject_cast<TfrmRootOrderBill*>(made);
    QVERIFY(w);
    w->showAsChild();
    QCOMPARE(w->shownOrderNo(), no);
    QVERIFY2(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()), qPrintable(FocusName()));
    if (entry) {
        QVERIFY(press(Qt::Key_E, Qt::ControlModifier));
        QCOMPARE(w->toolbarKind(), 2);
        if (keys == QLatin1String("Ctrl+D") || keys == QLatin1String("Ctrl+F")) {
            w->dbgDetail->setFocus();   // the keys of the lines are pressed in the grid
            w->dbgDetail->setCurrentIndex(testsupport::GridCell(w->dbgDetail, 0, QStringLiteral("Quantity")));
        }
    }
    pickers_ = 0;
    const QKeySequence sequence(keys);
    QVERIFY(!sequence.isEmpty());
    const QKeyCombination combination = sequence[0];
    QVERIFY(press(combination.key(), combination.keyboardModifiers()));
    const QString lineCount = fx.scalar("select count(*) from JHOrderDetail where OrderNo = ?", {no});
    if (expected == QLatin1String("new")) {
        QCOMPARE(w->toolbarKind(), 1);
    } else if (expected == QLatin1String("edit")) {
        QCOMPARE(w->toolbarKind(), 2);
    } else if (expected == QLatin1String("browse")) {
        QCOMPARE(w->toolbarKind(), 3);
    } else if (expected == QLatin1String("saved")) {
        QCOMPARE(w->toolbarKind(), 3);
        QCOMPARE(lineCount, QStringLiteral("2"));
    } else if (expected == QLatin1String("audited")) {
        QCOMPARE(fx.scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    } else if (expected == QLatin1String("deleted")) {
        QCOMPARE(fx.scalar("select count(*) from JHOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    } else if (expected == QLatin1String("one line")) {
        QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
        QCOMPARE(fx.scalar("select count(*) from JHOrderDetail where OrderNo = ?", {no}), QStringLiteral("1"));
    } else if (expected == QLatin1String("picker")) {
        QCOMPARE(pickers_, 1);
    }
}

// A saved order's window left for another tab and taken again: its command keys work
// (the frame of the tab had the keyboard and the window's keys went nowhere).
void TestDocumentKeys::commandKeysAfterTheTabWasLeft()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    const KeyedWindow& k = *KeyedWindowOf(QStringLiteral("TfrmBuyOrder"));
    typeHeader(w, k);
    if (QTest::currentTestFailed())
        return;
    typeLine(w, k, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    TfrmRootOrderBill* other = open(QStringLiteral("TfrmSaleOrder"));
    QVERIFY(other);
    QVERIFY(other->isAncestorOf(QApplication::focusWidget()));
    // The clerk takes the order's tab again.
    area_->setActiveSubWindow(w->subWindow());
    QCoreApplication::processEvents();
    QVERIFY2(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()), qPrintable(FocusName()));
    pickers_ = 0;
    QVERIFY(press(Qt::Key_Q, Qt::ControlModifier));
    QCOMPARE(pickers_, 1);
    // The frame itself given the keyboard (as a click on its tab may leave it).
    w->subWindow()->setFocus(Qt::MouseFocusReason);
    QVERIFY2(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()), qPrintable(FocusName()));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(fx.scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
}

// A goods code that finds nothing opens the picker; Esc there gives the grid the
// keyboard again and the cell shows the line's own goods, not the code typed.
void TestDocumentKeys::aCancelledPickerGivesTheGridBack()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    const KeyedWindow& k = *KeyedWindowOf(QStringLiteral("TfrmBuyOrder"));
    typeHeader(w, k);
    if (QTest::currentTestFailed())
        return;
    typeLine(w, k, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    if (QTest::currentTestFailed())
        return;
    // Back to the first line's goods code by keys.
    QVERIFY(press(Qt::Key_Up));
    for (int guard = 0; guard < 20 && currentField(w) != QLatin1String("GoodsCode"); ++guard)
        QVERIFY(press(Qt::Key_Left));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    pickers_ = 0;
    QVERIFY(type(QStringLiteral("10")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(pickers_, 1);
    QCoreApplication::processEvents();
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    const int code = w->dtsDetail->fieldIndex(QStringLiteral("GoodsCode"));
    QCOMPARE(w->dtsDetail->valueAt(0, code).toString(), QStringLiteral("g1"));
    QCOMPARE(w->dbgDetail->currentIndex().data().toString(), QStringLiteral("g1"));
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("G1"));
}

// The goods code is a frozen column: its editor opens over the frozen columns, where
// the clerk sees it, and writes through the grid.
void TestDocumentKeys::frozenCellEditorIsShown()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    typeHeader(w, *KeyedWindowOf(QStringLiteral("TfrmBuyOrder")));
    if (QTest::currentTestFailed())
        return;
    QTableView* frozen = w->dbgDetail->frozenView();
    QVERIFY(frozen && frozen->isVisible());
    QVERIFY(!frozen->isColumnHidden(w->dbgDetail->currentIndex().column()));
    QVERIFY(type(QStringLiteral("g")));
    QWidget* editor = w->dbgDetail->indexWidget(w->dbgDetail->currentIndex());
    QVERIFY(editor);
    QVERIFY(frozen->viewport()->isAncestorOf(editor));
    QVERIFY(frozen->visualRect(w->dbgDetail->currentIndex()).contains(editor->geometry().center()));
    QVERIFY(editor->isVisible());
    QCOMPARE(QApplication::focusWidget(), editor);
    QVERIFY(type(QStringLiteral("1")));
    QCOMPARE(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("g1"));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("G1"));
    QVERIFY(inGrid(w));
}

BRIMTEK_QTEST_MAIN(TestDocumentKeys)
#include "tst_documentkeys.moc"
