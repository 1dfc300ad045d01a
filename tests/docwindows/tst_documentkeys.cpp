// Documents typed by the keyboard alone, as a clerk types them into a module window just
// opened from the menu: the window has the keyboard at once, Ctrl+A puts the cursor on
// the partner, the header's codes each with Enter, Tab on through the header (a date
// box left at once) to the lines, Enter in a line cell writes it and goes on to the next
// cell to type (the goods' name, unit, list price and discount filled by the lookup
// passed over), Tab passes over the cells shown only, Esc in a cell editor cancels the
// edit only, and every command key of the tool bar works on a fresh window and after
// the window's tab was left and taken again. Every key goes to the widget that has the
// keyboard: nothing is focused for the clerk. A dialog that opens with nobody to answer
// it is closed and fails the test, which never waits for ever.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridTyping.h"
#include "Language.h"
#include "MainForm.h"
#include "MessageBoxDialog.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RootMDI.h"
#include "RootOrderBill.h"
#include "RootSelectOrder.h"
#include "Select.h"
#include "SelectStore.h"
#include "SqlUtil.h"
#include "TypeWindows.h"
#include "WindowCatalogue.h"
#include "WindowHandOver.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QImage>
#include <QInputDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QCalendarWidget>
#include <QHeaderView>
#include <numeric>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A document window of the table: its class, the header codes typed in reading order
// from the partner on, and the header's columns the typed codes end up in.
struct KeyedWindow {
    const char* className;
    QStringList headerCodes;
    QStringList headerKeys;
};

const QList<KeyedWindow>& KeyedWindows()
{
    static const QList<KeyedWindow> table{
        {"TfrmBuyOrder", {"s", "w"}, {"SupplierNo", "StoreNo"}},
        {"TfrmSaleOrder", {"c", "w"}, {"ClientNo", "StoreNo"}},
        {"TfrmCKJHOrder", {"s", "w"}, {"SupplierNo", "StoreNo"}},
        {"TfrmCKXSOrder", {"c", "w"}, {"ClientNo", "StoreNo"}},
        {"TfrmCKMove", {"w", "v"}, {"OutStoreNo", "InStoreNo"}},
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

// A test's rows: the program in Chinese, then in English (the column "language").
void InBothLanguages()
{
    QTest::addColumn<int>("language");
    QTest::newRow("中文") << 0;
    QTest::newRow("English") << 1;
}

// The window is the one the keys go to once the window system said so (a dialog shown
// offscreen is activated by a queued event; a closed one gives nothing back by itself).
bool TakesTheKeyboard(QWidget* window)
{
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

QString FocusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? (f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className()) : f->objectName())
             : QStringLiteral("(none)");
}

} // namespace

// A window that opens modally with nobody to answer it would wait for ever: it is named
// and closed at once, so that the test fails instead of hanging. The pickers the test
// answers itself are let through.
class ModalGuard : public QObject {
public:
    QStringList seen;
    bool answering = false;   // inside the test's own picker answer
    // A dialog the test expects and answers itself: true when it was taken.
    std::function<bool(QWidget*)> answer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || answering || !w || !w->isWindow() || w->windowModality() == Qt::NonModal)
            return false;
        if (answer && answer(w))
            return false;
        QString what = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w))
            what += QLatin1Char(' ') + box->text();
        seen << what;
        QPointer<QWidget> open(w);
        QMetaObject::invokeMethod(
            this,
            [open] {
                if (auto* dialog = qobject_cast<QDialog*>(open.data()))
                    dialog->reject();
                else if (open)
                    open->close();
            },
            Qt::QueuedConnection);
        return false;
    }
};

class TestDocumentKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedByKeysAlone_data();
    void typedByKeysAlone();
    void tabLeavesTheDateBox_data();
    void tabLeavesTheDateBox();
    void shiftTabLeavesTheDocumentDate();
    void aDateTypedIntoTheEmptyDeliveryDate();
    void tabPassesOverShownOnlyCells();
    void enterAtTheLineEndGoesToTheNextLine();
    void escInAnEditorCancelsTheEditOnly_data();
    void escInAnEditorCancelsTheEditOnly();
    void commandKeysOnAFreshWindow_data();
    void commandKeysOnAFreshWindow();
    void commandKeysAfterTheTabWasLeft();
    void aCancelledPickerGivesTheGridBack();
    void frozenCellEditorIsShown();
    void enterIntoTheLinesDrawsTheCurrentCell();
    void aBoxAnsweredByEnterGivesTheKeyboardBack_data();
    void aBoxAnsweredByEnterGivesTheKeyboardBack();
    void aRefusedSaveLeavesTheKeyboardOnTheFieldToMend_data();
    void aRefusedSaveLeavesTheKeyboardOnTheFieldToMend();
    void aStoredDocumentEditedByKeys_data();
    void aStoredDocumentEditedByKeys();
    void linesFilledByThePickerEditedByKeys_data();
    void linesFilledByThePickerEditedByKeys();
    void aDepartmentCodeIsFoundByEnter_data();
    void aDepartmentCodeIsFoundByEnter();
    void aLineItemByKeys_data();
    void aLineItemByKeys();
    void anAssembledProductByItsCode_data();
    void anAssembledProductByItsCode();
    void bothInOutBoxesByKeys_data();
    void bothInOutBoxesByKeys();
    void theCountMethodByKeys_data();
    void theCountMethodByKeys();
    void settledDocumentsPickedByKeys_data();
    void settledDocumentsPickedByKeys();
    void aPickerOpenedOnAnEmptyFieldChoosesNothing_data();
    void aPickerOpenedOnAnEmptyFieldChoosesNothing();
    void theHeaderWalkedByKeys_data();
    void theHeaderWalkedByKeys();
    void theHeaderWalkedByKeysWithTheWindowBackAfterEachPicker_data();
    void theHeaderWalkedByKeysWithTheWindowBackAfterEachPicker();
    void aPlanPickedByKeys_data();
    void aPlanPickedByKeys();
    void lettersInAnEmptyAmountAreRefusedAsTyped_data();
    void lettersInAnEmptyAmountAreRefusedAsTyped();
    void theWholeStockTakingsLinesByTabAndBack_data();
    void theWholeStockTakingsLinesByTabAndBack();
    void theRecordCountFollowsTheItemsTyped_data();
    void theRecordCountFollowsTheItemsTyped();
    void theProductionOrderChosenByKeys_data();
    void theProductionOrderChosenByKeys();
    void aDocumentDateTypedAsAClerkWritesIt_data();
    void aDocumentDateTypedAsAClerkWritesIt();
    void altDownOpensAnEmptyDatesCalendar_data();
    void altDownOpensAnEmptyDatesCalendar();
    void theLinesKeepACurrentCellAfterSaveAndAudit_data();
    void theLinesKeepACurrentCellAfterSaveAndAudit();
    void theHeaderCaptionsSayWhichInEnglish_data();
    void theHeaderCaptionsSayWhichInEnglish();

private:
    // A module window of the class opened as the menu opens it (made with the main window
    // as its owner, a maximized tab of the main window's area, that tab made the active
    // one), the main window active.
    TfrmRootOrderBill* open(const QString& className, const WindowHandOver& handOver = {})
    {
        QWidget* made = WindowFactoryFor(className)(main_.get(), handOver);
        auto* w = qobject_cast<TfrmRootOrderBill*>(made);
        if (!w) {
            delete made;
            return nullptr;
        }
        w->showAsChild();
        if (QMdiSubWindow* sub = w->subWindow()) {
            sub->showMaximized();
            sub->show();
            w->show();
            area_->setActiveSubWindow(sub);
        }
        return w;
    }
    // The program's main window at its first size in place of the plain frame, its boxes
    // the real dialog answered by keys.
    bool useTheProgramsMainWindow()
    {
        SetMainMdiArea(nullptr);
        main_.reset();
        auto* program = new TfrmMain;
        main_.reset(program);
        area_ = program->mdiArea;
        program->show();
        if (!TakesTheKeyboard(program))
            return false;
        guard_.answer = [](QWidget* w) { return qobject_cast<TfrmMessageBoxDialog*>(w) != nullptr; };
        fx.boxes->answerByKeys = true;
        fx.boxes->clear();
        return true;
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
        // The editors the grid holds (a closed one waits hidden for its deletion).
        QList<QWidget*> held;
        const QAbstractItemModel* m = w->dbgDetail->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (QWidget* e = w->dbgDetail->indexWidget(m->index(r, c)))
                    held << e;
        for (QWidget* e : held) {
            if (!e->isVisible())
                return false;
            // Not covered by the frozen columns' view unless it sits in it.
            QTableView* frozen = w->dbgDetail->frozenView();
            if (frozen && frozen->isVisible() && !frozen->isAncestorOf(e)) {
                const QRect r(e->mapTo(w->dbgDetail, QPoint(0, 0)), e->size());
                if (frozen->geometry().contains(r.center()))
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
            QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
        }
        // Tab on through the rest of the header (each Tab leaves its field, a date box
        // too) to the lines.
        QStringList path;
        for (int guard = 0; guard < 12 && !inGrid(w); ++guard) {
            QWidget* before = QApplication::focusWidget();
            path << FocusName();
            QVERIFY(press(Qt::Key_Tab));
            QVERIFY2(QApplication::focusWidget() != before, qPrintable(QStringLiteral("Tab stayed in ") + path.join(',')));
        }
        QVERIFY2(inGrid(w), qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
        QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
    }
    // One goods line: the goods code, then the quantity and the price, each with Enter;
    // then Enter on through the cells the clerk leaves as they are to the next line.
    void typeLine(TfrmRootOrderBill* w, int row, const QString& goods, const QString& quantity, const QString& price)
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
        // On to the unit price: the list price and discount the goods filled are passed.
        QCOMPARE(currentField(w), QStringLiteral("Price"));
        QVERIFY(type(price));
        QVERIFY(editorsShown(w));
        QVERIFY(press(Qt::Key_Return));
        QStringList stops;
        for (int guard = 0; guard < 12 && w->dbgDetail->currentIndex().row() == row; ++guard) {
            stops << currentField(w);
            QVERIFY2(inGrid(w) && editorsShown(w), qPrintable(stops.join(',')));
            QVERIFY(press(Qt::Key_Return));
        }
        QCOMPARE(w->dbgDetail->currentIndex().row(), row + 1);
        QVERIFY2(currentField(w) == QLatin1String("GoodsCode"), qPrintable(stops.join(',') + QStringLiteral(" -> ") + currentField(w)));
        QVERIFY(inGrid(w));
        QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
    }

    // The keys a test presses in a picker or box, one press (key, modifiers) at a time,
    // each to whatever has the keyboard then; the box left open is then closed by Esc.
    // What was shown is noted: the caption, the rows offered and the text they were
    // narrowed by, whether the keys closed it.
    struct Seen {
        QString caption;
        int rows = -1;
        QString filter;
        bool closedByTheKeys = false;
    };
    QList<Seen> seen_;
    void answerWith(const QList<QPair<int, int>>& keys)
    {
        inPicker_ = [this, keys](QDialog* d) {
            Seen s;
            s.caption = d->windowTitle();
            if (auto* picker = qobject_cast<TfrmSelect*>(d)) {
                s.rows = picker->rowCount();
                s.filter = picker->suiCodeWhere->text();
            }
            for (const auto& [key, mods] : keys) {
                if (!d->isVisible())
                    break;
                press(Qt::Key(key), Qt::KeyboardModifiers(mods));
            }
            s.closedByTheKeys = !d->isVisible();
            seen_ << s;
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        };
    }
    // A new document's header walked by keys from its first field (theHeaderWalkedByKeys).
    void walkTheHeader(const QString& className, int language, const QStringList& codes, const QStringList& after,
                       bool lines);
    // Tab on until the keyboard is in the lines (at most a dozen fields).
    void tabIntoTheLines(TfrmRootOrderBill* w)
    {
        QStringList path;
        for (int guard = 0; guard < 12 && !inGrid(w); ++guard) {
            path << FocusName();
            QVERIFY(press(Qt::Key_Tab));
        }
        QVERIFY2(inGrid(w), qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    }
    // A new expense document of the row's kind (className, partner, language), its
    // partner typed and the keyboard Tabbed into its lines; null when that failed.
    TfrmRootOrderBill* newExpenseInItsLines();
    // Enter on along the line until its field is the current cell.
    void enterOnTo(TfrmRootOrderBill* w, const QString& field)
    {
        QStringList stops;
        for (int guard = 0; guard < 12 && currentField(w) != field; ++guard) {
            stops << currentField(w);
            QVERIFY(press(Qt::Key_Return));
        }
        QVERIFY2(currentField(w) == field, qPrintable(stops.join(',') + QStringLiteral(" -> ") + currentField(w)));
    }
    // Ctrl+S and Ctrl+Alt+C: the document stored and audited; its number.
    QString saveAndAudit(TfrmRootOrderBill* w)
    {
        fx.boxes->clear();
        press(Qt::Key_S, Qt::ControlModifier);
        const QString no = w->shownOrderNo();
        if (no.isEmpty() || w->toolbarKind() != 3) {
            QTest::qFail(qPrintable(QStringLiteral("not saved: ") + fx.boxes->messages().join('|')), __FILE__, __LINE__);
            return {};
        }
        press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        const DocumentKind* kind = w->documentKind();
        if (!kind || fx.scalar(QStringLiteral("select coalesce(CheckFlag, 0) from %1 where OrderNo = ?").arg(kind->headerTable), {no})
                         != QLatin1String("1")) {
            QTest::qFail(qPrintable(QStringLiteral("not audited: ") + fx.boxes->messages().join('|')), __FILE__, __LINE__);
            return {};
        }
        return no;
    }
    static void setLanguage(int language)
    {
        GLanguageFlag = language;
        TranslationLanguage() = language;
    }

    PurchasingFixture fx;
    ModalGuard guard_;
    std::function<void(QDialog*)> inPicker_;
    QStringList& unexpected_ = guard_.seen;
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* area_ = nullptr;
    int pickers_ = 0;
    bool activationQueued_ = false;   // the window under a picker is activated from the event loop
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
    activationQueued_ = false;
    inPicker_ = nullptr;
    seen_.clear();
    unexpected_.clear();
    guard_.answer = nullptr;
    qApp->installEventFilter(&guard_);
    BaseDataModalRunner() = [this](QDialog* d) {
        ++pickers_;
        const QScopedValueRollback answering(guard_.answering, true);
        QWidget* under = QApplication::activeWindow();
        d->setResult(QDialog::Rejected);
        d->show();
        // The picker has the keyboard, as a modal dialog gets it.
        if (!TakesTheKeyboard(d))
            unexpected_ << QStringLiteral("the picker did not become active");
        if (inPicker_)
            inPicker_(d);   // the test's keys, to whatever has the keyboard in the picker
        else
            QTest::keyClick(d, Qt::Key_Escape);
        if (d->isVisible())
            d->hide();
        // The window under the picker is active again, as the window manager makes it
        // when a modal dialog closes (offscreen nothing does): at once, or as the window
        // system does it, once the program is back in its event loop and what the closing
        // left to delete (a cell's editor) is gone.
        if (under && activationQueued_) {
            QPointer<QWidget> back(under);
            QMetaObject::invokeMethod(
                qApp,
                [this, back] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    if (back && !TakesTheKeyboard(back))
                        unexpected_ << QStringLiteral("the window under the picker did not become active again");
                },
                Qt::QueuedConnection);
        } else if (under && !TakesTheKeyboard(under)) {
            unexpected_ << QStringLiteral("the window under the picker did not become active again");
        }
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
    qApp->removeEventFilter(&guard_);
    guard_.answer = nullptr;
    SetMainMdiArea(nullptr);
    main_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    GLanguageFlag = 0;
    TranslationLanguage() = 0;
    fx.close();
    QVERIFY2(unexpected_.isEmpty(), qPrintable(QStringLiteral("left open with nobody to answer: ") + unexpected_.join('|')));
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
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("3"), QStringLiteral("12.5"));
    if (QTest::currentTestFailed())
        return;
    typeLine(w, 1, QStringLiteral("g2"), QStringLiteral("4"), QStringLiteral("7"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    fx.boxes->clear();
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(w->toolbarKind(), 3);
    const DocumentKind* kind = w->documentKind();
    QVERIFY(kind);
    // The lines as typed: goods, quantity, price and amount (no tax, no discount).
    const QString lines = fx.scalar(
        QStringLiteral("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text || '@' || trim_scale(Price)::text "
                       "|| '=' || trim_scale(Amount)::text, ',' order by SerialNo) from %1 where OrderNo = ?")
            .arg(kind->lineTable),
        {no});
    QCOMPARE(lines, QStringLiteral("G1:3@12.5=37.5,G2:4@7=28"));
    // The header: the parties typed, the total of the lines.
    QStringList header;
    for (const QString& column : k.headerKeys)
        header << QStringLiteral("coalesce(%1, '')").arg(column);
    header << QStringLiteral("trim_scale(Amount)::text");
    QCOMPARE(fx.scalar(QStringLiteral("select concat_ws(',', %1) from %2 where OrderNo = ?").arg(header.join(", "), kind->headerTable),
                       {no}),
             k.headerCodes.join(',').toUpper() + QStringLiteral(",65.5"));
    QCOMPARE(fx.scalar(QStringLiteral("select coalesce(CheckFlag, 0) from %1 where OrderNo = ?").arg(kind->headerTable), {no}),
             QStringLiteral("0"));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(fx.scalar(QStringLiteral("select CheckFlag from %1 where OrderNo = ?").arg(kind->headerTable), {no}),
             QStringLiteral("1"));
    QVERIFY(w->imgCheck->isVisibleTo(w));
}

void TestDocumentKeys::tabLeavesTheDateBox_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("lands");
    QTest::newRow("purchase Tab") << "TfrmBuyOrder" << int(Qt::Key_Tab) << int(Qt::NoModifier) << "suidbDepartment";
    QTest::newRow("purchase Shift+Tab") << "TfrmBuyOrder" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                        << "suidbStoreName";
    QTest::newRow("sales Tab") << "TfrmSaleOrder" << int(Qt::Key_Tab) << int(Qt::NoModifier) << "suidbDepartment";
    QTest::newRow("sales Shift+Tab") << "TfrmSaleOrder" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                     << "suidbStoreName";
}

// The document date, reached by Shift+Tab from the partner, holds a date: with the
// cursor on its day (End) Qt's own Shift+Tab would go back to the month; it leaves
// the box instead (for what comes before it in the window's order).
void TestDocumentKeys::shiftTabLeavesTheDocumentDate()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(FocusName(), QStringLiteral("dbOrderDate"));
    auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
    QVERIFY(date);
    const QDate before = date->date();
    QVERIFY(press(Qt::Key_End));
    QCOMPARE(date->currentSection(), QDateTimeEdit::DaySection);
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QVERIFY2(QApplication::focusWidget() != date, qPrintable(FocusName()));
    QCOMPARE(date->date(), before);
}

// The delivery date starts empty (shown blank): the year typed there makes a date,
// and the rest of the date is today's.
void TestDocumentKeys::aDateTypedIntoTheEmptyDeliveryDate()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    for (const QString& code : KeyedWindowOf(QStringLiteral("TfrmBuyOrder"))->headerCodes) {
        QVERIFY(type(code));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(FocusName(), QStringLiteral("dbDtDeleryDate"));
    auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
    QVERIFY(date);
    QCOMPARE(date->dateTime(), date->minimumDateTime());   // empty
    QVERIFY(type(QStringLiteral("2031")));
    QCOMPARE(date->date().year(), 2031);
    QVERIFY2(!date->text().startsWith(QLatin1Char(' ')), qPrintable(date->text()));
}

// The store's Enter lands on the delivery date; one Tab leaves it for the next field
// (Qt's date box would go on to its month), Shift+Tab for the previous one, and the
// date stays as it was.
void TestDocumentKeys::tabLeavesTheDateBox()
{
    QFETCH(QString, className);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, lands);
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    for (const QString& code : KeyedWindowOf(className)->headerCodes) {
        QVERIFY(type(code));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(FocusName(), QStringLiteral("dbDtDeleryDate"));
    auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
    QVERIFY(date);
    const QDate before = date->date();
    QVERIFY(press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(FocusName(), lands);
    QCOMPARE(date->date(), before);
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
    QTest::newRow("Ctrl+F find goods") << "Ctrl+F" << "found";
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
    typeLine(first, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    typeLine(first, 1, QStringLiteral("g2"), QStringLiteral("1"), QStringLiteral("3"));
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
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"), WindowHandOver::forBill(no));
    QVERIFY(w);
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
    // The find-goods question is answered by typing into it, as a clerk answers it.
    QStringList asked;
    guard_.answer = [this, &asked](QWidget* dialog) {
        auto* question = qobject_cast<QInputDialog*>(dialog);
        if (!question)
            return false;
        QMetaObject::invokeMethod(
            question,
            [this, question, &asked] {
                QWidget* f = TakesTheKeyboard(question) ? QApplication::focusWidget() : nullptr;
                if (!f || !question->isAncestorOf(f)) {
                    unexpected_ << QStringLiteral("the find-goods question had no keyboard");
                    question->reject();
                    return;
                }
                QTest::keyClicks(f, QStringLiteral("g2"));
                asked << question->textValue();
                QTest::keyClick(f, Qt::Key_Return);
                if (question->isVisible()) {
                    unexpected_ << QStringLiteral("Enter did not close the find-goods question");
                    question->reject();
                }
            },
            Qt::QueuedConnection);
        return true;
    };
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
    } else if (expected == QLatin1String("found")) {
        // The question for a goods code was answered "g2": the cursor is on its line.
        QCOMPARE(asked, QStringList{QStringLiteral("g2")});
        QCOMPARE(w->dbgDetail->currentIndex().row(), 1);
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
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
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
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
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

// Enter from the header's last field enters the lines: the clerk sees where the typing goes,
// the grid's current cell (the first line's goods code, among the frozen columns) is drawn
// as the current one.
void TestDocumentKeys::enterIntoTheLinesDrawsTheCurrentCell()
{
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    for (const QString& code : KeyedWindowOf(QStringLiteral("TfrmBuyOrder"))->headerCodes) {
        QVERIFY(type(code));
        QVERIFY(press(Qt::Key_Return));
    }
    // On by Enter; Tab past a lookup left empty (its Enter opens the list), and Enter from
    // the header's last field into the lines.
    QStringList path;
    bool byEnter = false;
    for (int guard = 0; guard < 12 && !inGrid(w); ++guard) {
        QWidget* before = QApplication::focusWidget();
        path << FocusName();
        QVERIFY(press(Qt::Key_Return));
        byEnter = QApplication::focusWidget() != before;
        if (!byEnter && !inGrid(w))
            QVERIFY(press(Qt::Key_Tab));
    }
    QVERIFY2(inGrid(w) && byEnter, qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    const QModelIndex current = w->dbgDetail->currentIndex();
    QTableView* frozen = w->dbgDetail->frozenView();
    QTableView* view = frozen && frozen->isVisible() && !frozen->isColumnHidden(current.column()) ? frozen : w->dbgDetail;
    const QRect cell = view->visualRect(current);
    QVERIFY(!cell.isEmpty());
    const QImage shown = view->viewport()->grab().toImage();
    const QColor middle = shown.pixelColor(cell.center() * shown.devicePixelRatio());
    const QPalette& p = view->palette();
    QVERIFY2(middle == p.color(QPalette::Active, QPalette::Highlight) || middle == p.color(QPalette::Inactive, QPalette::Highlight),
             qPrintable(middle.name() + QStringLiteral(" in ") + view->objectName()));
}

void TestDocumentKeys::aBoxAnsweredByEnterGivesTheKeyboardBack_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("language");
    QTest::newRow("a cell's check 中文") << "check" << 0;
    QTest::newRow("a cell's check English") << "check" << 1;
    QTest::newRow("a command's refusal 中文") << "refusal" << 0;
    QTest::newRow("a command's refusal English") << "refusal" << 1;
}

// A purchase order typed by keys alone in the program's main window, in which a box comes
// up while the clerk types a line: the price above the goods' highest purchase price, or
// Ctrl+Del refused (no right to delete) while the quantity is being typed. The box is the
// program's own dialog, it takes the keyboard and Enter answers it; the keyboard is back
// in the line grid then (not on the main window's first control), and the clerk goes on
// by keys to the save and the audit.
void TestDocumentKeys::aBoxAnsweredByEnterGivesTheKeyboardBack()
{
    QFETCH(QString, box);
    QFETCH(int, language);
    GLanguageFlag = language;
    TranslationLanguage() = language;
    const bool check = box == QLatin1String("check");
    if (check) {
        ExecPlain(fx.db(), "update JBGoods set MaxBPrice = 1 where GoodsNo = 'G1'");
    } else {
        // Every right on the purchase order but deleting it.
        testsupport::LogInOperator(fx.db(), "101", "u101", false);
        for (int right : {1, 2, 3, 5, 6, 7})
            ExecQuery(fx.db(),
                      "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) select '101', ModuleId, ? from XTModule "
                      "where ModuleNo = 'frmBuyOrder'",
                      {right});
    }
    QVERIFY(useTheProgramsMainWindow());

    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    typeHeader(w, *KeyedWindowOf(QStringLiteral("TfrmBuyOrder")));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    QVERIFY(type(QStringLiteral("g1")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(currentField(w), QStringLiteral("Quantity"));
    QVERIFY(type(QStringLiteral("12")));
    QString expected;
    if (check) {
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(currentField(w), QStringLiteral("Price"));
        QVERIFY(type(QStringLiteral("1.1")));
        QVERIFY(press(Qt::Key_Return));   // the box comes up and is answered with Enter
        expected = TranslatePunctuation(TranslateText(QStringLiteral("价格大于最高进价")) + QStringLiteral("。")
                                        + TranslateText(QStringLiteral("最高进价")) + QStringLiteral("：1"));
    } else {
        QVERIFY(press(Qt::Key_Delete, Qt::ControlModifier));   // refused, answered with Enter
        expected = TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系"));
    }
    QCOMPARE(fx.boxes->messages(), QStringList{expected});
    // The window system makes the main window active again: the keyboard is in the grid.
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    // On with Enter to the next line, the price typed where the refusal left it.
    QStringList stops;
    for (int guard = 0; guard < 12 && w->dbgDetail->currentIndex().row() == 0; ++guard) {
        stops << currentField(w);
        QVERIFY2(inGrid(w), qPrintable(stops.join(',') + QStringLiteral(" -> ") + FocusName()));
        if (!check && currentField(w) == QLatin1String("Price") && !stops.mid(0, stops.size() - 1).contains(QStringLiteral("Price")))
            QVERIFY(type(QStringLiteral("5")));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(w->dbgDetail->currentIndex().row(), 1);
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    QCOMPARE(fx.boxes->asked.size(), 1);
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(fx.scalar("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text || '@' || trim_scale(Price)::text, ',') "
                       "from JHOrderDetail where OrderNo = ?",
                       {no}),
             check ? QStringLiteral("G1:12@1.1") : QStringLiteral("G1:12@5"));
    QVERIFY2(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()), qPrintable(FocusName()));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(fx.scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::aRefusedSaveLeavesTheKeyboardOnTheFieldToMend_data()
{
    InBothLanguages();
}

// Ctrl+S on a purchase order typed without its supplier is refused; the box answered with
// Enter, the keyboard is on the supplier, where the refusal put it (the box's giving the
// keyboard back does not undo that), and the clerk goes on by keys to the save and the audit.
void TestDocumentKeys::aRefusedSaveLeavesTheKeyboardOnTheFieldToMend()
{
    QFETCH(int, language);
    GLanguageFlag = language;
    TranslationLanguage() = language;
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QLineEdit* supplier = w->lookups()->editOf(DocumentLookups::Supplier);
    QVERIFY(supplier);
    QCOMPARE(FocusName(), supplier->objectName());
    // Past the supplier and the rest of the header to the lines.
    for (int guard = 0; guard < 12 && !inGrid(w); ++guard)
        QVERIFY(press(Qt::Key_Tab));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));   // refused, answered with Enter
    QCOMPARE(fx.boxes->asked.size(), 1);
    QCOMPARE(fx.boxes->asked.first().kind, int(mbkError));
    QCOMPARE(fx.scalar("select count(*) from JHOrder"), QStringLiteral("0"));
    QCOMPARE(w->toolbarKind(), 1);
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
    QCOMPARE(FocusName(), supplier->objectName());
    for (const QString& code : KeyedWindowOf(QStringLiteral("TfrmBuyOrder"))->headerCodes) {
        QVERIFY(type(code));
        QVERIFY(press(Qt::Key_Return));
    }
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(fx.scalar("select concat(SupplierNo, '/', StoreNo) from JHOrder where OrderNo = ?", {no}), QStringLiteral("S/W"));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(fx.scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::aStoredDocumentEditedByKeys_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("refusedFirst");
    // Every window typed by keys; the goods delivered also after its audit was refused
    // for want of stock.
    for (const KeyedWindow& k : KeyedWindows())
        for (int language : {0, 1})
            for (bool refused : {false, true}) {
                if (refused && QLatin1String(k.className) != QLatin1String("TfrmCKXSOrder"))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2%3")
                                             .arg(QLatin1String(k.className), language ? QStringLiteral("English") : QStringLiteral("中文"),
                                                  refused ? QStringLiteral(" after a refused audit") : QString())))
                    << QString::fromLatin1(k.className) << language << refused;
            }
}

// A document typed and saved by keys in the program's main window, then opened for
// editing by keys alone: Ctrl+E, Tab into the lines, Enter to the quantity, the new
// quantity and price each with Enter. Each cell commits and the cursor stays in the
// grid, drawn; Ctrl+S stores the edit and Ctrl+Alt+C audits it. With refusedFirst the
// first audit is refused for the stock (the box answered with Enter) before the edit.
void TestDocumentKeys::aStoredDocumentEditedByKeys()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    QFETCH(bool, refusedFirst);
    GLanguageFlag = language;
    TranslationLanguage() = language;
    QVERIFY(useTheProgramsMainWindow());
    const KeyedWindow& k = *KeyedWindowOf(className);
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    typeHeader(w, k);
    if (QTest::currentTestFailed())
        return;
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("9"), QStringLiteral("30"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    const DocumentKind* kind = w->documentKind();
    QVERIFY(kind);
    auto storedLines = [&] {
        return fx.scalar(QStringLiteral("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text || '@' "
                                        "|| trim_scale(Price)::text || '=' || trim_scale(Amount)::text, ',' order by SerialNo) "
                                        "from %1 where OrderNo = ?")
                             .arg(kind->lineTable),
                         {no});
    };
    auto audited = [&] {
        return fx.scalar(QStringLiteral("select coalesce(CheckFlag, 0) from %1 where OrderNo = ?").arg(kind->headerTable), {no});
    };
    QCOMPARE(storedLines(), QStringLiteral("G1:9@30=270"));
    fx.boxes->clear();
    if (refusedFirst) {
        ExecPlain(fx.db(), "update CKCurrStore set Quantity = 5 where GoodsNo = 'G1' and StoreNo = 'W'");
        QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));   // refused, answered with Enter
        QCOMPARE(fx.boxes->asked.size(), 1);
        QCOMPARE(audited(), QStringLiteral("0"));
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
        QVERIFY2(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()), qPrintable(FocusName()));
    }
    QVERIFY(press(Qt::Key_E, Qt::ControlModifier));
    QCOMPARE(w->toolbarKind(), 2);
    if (inGrid(w)) {
        // The grid kept the keyboard from the save: it shows at once where typing goes.
        QVERIFY(w->dbgDetail->currentIndex().isValid());
        QVERIFY(w->dbgDetail->selectionModel()->isSelected(w->dbgDetail->currentIndex()));
    }
    // Tab (once at least) into the lines, Enter on to the quantity.
    QStringList path;
    do {
        path << FocusName() + QLatin1Char(':') + currentField(w);
        QVERIFY(press(Qt::Key_Tab));
    } while (path.size() < 12 && !inGrid(w));
    QVERIFY2(inGrid(w), qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    QStringList stops;
    for (int guard = 0; guard < 12 && currentField(w) != QLatin1String("Quantity"); ++guard) {
        stops << currentField(w);
        QVERIFY(press(Qt::Key_Return));
    }
    QVERIFY2(currentField(w) == QLatin1String("Quantity"), qPrintable(stops.join(',') + QStringLiteral(" -> ") + currentField(w)));
    QVERIFY(type(QStringLiteral("4")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QCOMPARE(currentField(w), QStringLiteral("Price"));
    QVERIFY(type(QStringLiteral("25")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    QVERIFY(w->dbgDetail->selectionModel()->isSelected(w->dbgDetail->currentIndex()));
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    QCOMPARE(w->toolbarKind(), 3);
    QCOMPARE(storedLines(), QStringLiteral("G1:4@25=100"));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(audited(), QStringLiteral("1"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::linesFilledByThePickerEditedByKeys_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("typedFirst");
    QTest::newRow("中文") << 0 << false;
    QTest::newRow("English") << 1 << false;
    QTest::newRow("a line typed first 中文") << 0 << true;
    QTest::newRow("a line typed first English") << 1 << true;
}

// A material issue typed by keys: the store and the workshop by their codes, the lines
// taken from the workshop's manufacturing order through "选生产单" (a click on the button,
// Enter on the order in the picker), then Tab into the lines: the cursor is on the first
// line, drawn. With typedFirst a line is typed before the picker, and the grid keeps the
// keyboard and its cursor (on the order's first line, below the typed one) over the
// picker. The quantity typed there with Enter stays and the cursor goes on in the grid;
// Ctrl+S stores it and Ctrl+Alt+C audits.
void TestDocumentKeys::linesFilledByThePickerEditedByKeys()
{
    QFETCH(int, language);
    QFETCH(bool, typedFirst);
    GLanguageFlag = language;
    TranslationLanguage() = language;
    ExecPlain(fx.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                       "('P', 'p', '成品甲', 10, '台', 1);"
                       "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('D1', 'd1', '一车间');"
                       "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, CheckFlag) values "
                       "('MO1', now(), 'D1', 'P', 10, 1);"
                       "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice) values "
                       "('MO1', 1, 'G1', 20, 8), ('MO1', 2, 'G2', 5, 2)");
    QVERIFY(useTheProgramsMainWindow());
    // The order picker answered by keys: Enter on its only order.
    BaseDataModalRunner() = [this](QDialog* d) {
        ++pickers_;
        const QScopedValueRollback answering(guard_.answering, true);
        QWidget* under = QApplication::activeWindow();
        d->setResult(QDialog::Rejected);
        d->show();
        if (!TakesTheKeyboard(d))
            unexpected_ << QStringLiteral("the picker did not become active");
        if (auto* picker = qobject_cast<TfrmRootSelectOrder*>(d); picker && picker->rowCount() == 1) {
            picker->dbgMain->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(picker->dbgMain, Qt::Key_Return);
        } else {
            QTest::keyClick(d, Qt::Key_Escape);
        }
        if (d->isVisible())
            d->hide();
        if (under && !TakesTheKeyboard(under))
            unexpected_ << QStringLiteral("the window under the picker did not become active again");
        return d->result();
    };
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmSCTakeMaterial"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    for (const char* code : {"w", "d1"}) {
        QVERIFY(type(QString::fromLatin1(code)));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(pickers_, 0);
    QCOMPARE(w->dtsMain->value(QStringLiteral("DepartmentNo")).toString(), QStringLiteral("D1"));
    QStringList path;
    const auto tabIntoTheLines = [&] {
        for (int guard = 0; guard < 12 && !inGrid(w); ++guard) {
            path << FocusName();
            QVERIFY(press(Qt::Key_Tab));
        }
        QVERIFY2(inGrid(w), qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    };
    if (typedFirst) {
        tabIntoTheLines();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
        QVERIFY(type(QStringLiteral("g2")));
        for (int guard = 0; guard < 12 && currentField(w) != QLatin1String("Quantity"); ++guard)
            QVERIFY(press(Qt::Key_Return));
        QCOMPARE(currentField(w), QStringLiteral("Quantity"));
        QVERIFY(type(QStringLiteral("3")));
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(w->dbgDetail->currentIndex().row(), 1);
    }
    auto* choose = w->findChild<QPushButton*>(QStringLiteral("btBB"));
    QVERIFY(choose);
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(pickers_, 1);
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
    const int goods = w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
    const int first = typedFirst ? 1 : 0;   // the order's first line
    QCOMPARE(w->dtsDetail->valueAt(first, goods).toString(), QStringLiteral("G1"));
    QCOMPARE(w->dtsDetail->valueAt(first + 1, goods).toString(), QStringLiteral("G2"));
    if (typedFirst)
        QVERIFY2(inGrid(w), qPrintable(FocusName()));
    else
        tabIntoTheLines();
    if (QTest::currentTestFailed())
        return;
    const QModelIndex current = w->dbgDetail->currentIndex();
    QCOMPARE(current.row(), first);
    QVERIFY(w->dbgDetail->selectionModel()->isSelected(current));
    QStringList stops;
    for (int guard = 0; guard < 12 && currentField(w) != QLatin1String("Quantity"); ++guard) {
        stops << currentField(w);
        QVERIFY(press(Qt::Key_Return));
    }
    QVERIFY2(currentField(w) == QLatin1String("Quantity"), qPrintable(stops.join(',') + QStringLiteral(" -> ") + currentField(w)));
    QCOMPARE(w->dbgDetail->currentIndex().row(), first);
    QVERIFY(type(QStringLiteral("15")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QVERIFY(w->dbgDetail->currentIndex().isValid());
    QVERIFY(w->dbgDetail->selectionModel()->isSelected(w->dbgDetail->currentIndex()));
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty() && w->toolbarKind() == 3, qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(fx.scalar("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text, ',' order by SerialNo) "
                       "from SCTakeMaterialDetail where OrderNo = ?",
                       {no}),
             typedFirst ? QStringLiteral("G2:3,G1:15,G2:5") : QStringLiteral("G1:15,G2:5"));
    QVERIFY(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier));
    QCOMPARE(fx.scalar("select CheckFlag from SCTakeMaterial where OrderNo = ?", {no}), QStringLiteral("1"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::aDepartmentCodeIsFoundByEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("trees");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("focus");
    QTest::newRow("digits") << "03" << 0 << "仓储部" << "suidbCounterMan";
    QTest::newRow("another case") << "D1" << 0 << "一车间" << "suidbCounterMan";
    QTest::newRow("no such code") << "99" << 1 << "" << "suidbDepartment";
}

// In a material issue the workshop's code typed with Enter is found as the store's code
// is (the cursor goes on to the next field); a code of no department opens the
// department tree, and closed without a choice it leaves the field empty to type again.
void TestDocumentKeys::aDepartmentCodeIsFoundByEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, trees);
    QFETCH(QString, department);
    QFETCH(QString, focus);
    ExecPlain(fx.db(), "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                       "('10010003', '03', '仓储部', 0, '10010003'), ('D1', 'd1', '一车间', 0, 'D1')");
    RegisterTypeTree(QStringLiteral("JBDepartMent"), [](QWidget* owner) -> TfrmTypeBase* { return new TfrmDepartMent(owner); });
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmSCTakeMaterial"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    QVERIFY(type(QStringLiteral("w")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(FocusName(), QStringLiteral("suidbDepartment"));
    QVERIFY(type(typed));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(pickers_, trees);
    QCOMPARE(w->dtsMain->value(QStringLiteral("DepartmentName")).toString(), department);
    QCOMPARE(w->lookups()->editOf(DocumentLookups::Department)->text(), department);
    QCOMPARE(FocusName(), focus);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

namespace {

// Keys pressed in a picker or box: (key, modifiers).
using Keys = QList<QPair<int, int>>;
const QPair<int, int> kEnter{Qt::Key_Return, 0};
const QPair<int, int> kDown{Qt::Key_Down, 0};
const QPair<int, int> kSpace{Qt::Key_Space, 0};

// The income and expense items of the demonstration set: two expense items (one of
// each expense kind), two income items.
void AddLineItems(PurchasingFixture& fx)
{
    ExecPlain(fx.db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                       "('X1', '01', '运输费', '00000003'), ('X2', '02', '装卸费', '00000005'), "
                       "('X3', '03', '租金收入', '00000001'), ('X4', '04', '利息收入', '00000001');"
                       "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                       "('D1', '01', '销售部', 0, 'D1'), ('D2', '02', '财务部', 0, 'D2');"
                       "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag) values "
                       "('E1', '01', '张三', 1), ('E2', '02', '李四', 1)");
    fx.setCash(1000);
}

} // namespace

TfrmRootOrderBill* TestDocumentKeys::newExpenseInItsLines()
{
    QFETCH(QString, className);
    QFETCH(QString, partner);
    QFETCH(int, language);
    setLanguage(language);
    AddLineItems(fx);
    TfrmRootOrderBill* w = open(className);
    if (!w || !press(Qt::Key_A, Qt::ControlModifier) || !type(partner) || !press(Qt::Key_Return))
        return nullptr;
    tabIntoTheLines(w);
    return QTest::currentTestFailed() ? nullptr : w;
}

void TestDocumentKeys::aLineItemByKeys_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("code");        // an exact code typed into the item's code
    QTest::addColumn<QString>("codeItem");
    QTest::addColumn<QString>("part");        // a part of a name typed into the item's name
    QTest::addColumn<int>("rows");            // the rows the picker offers on it
    QTest::addColumn<int>("downs");           // the Down keys there before Enter
    QTest::addColumn<QString>("pickedItem");
    QTest::addColumn<QString>("cash");        // the cash account after the audit
    for (int language : {0, 1}) {
        const QString tongue = language ? QStringLiteral("English") : QStringLiteral("中文");
        QTest::newRow(qPrintable(QStringLiteral("其他费用单 ") + tongue))
            << "TfrmCWExpense" << language << "02" << "X2" << "1" << 1 << 0 << "X1" << "900";
        QTest::newRow(qPrintable(QStringLiteral("其他收入单 ") + tongue))
            << "TfrmCWIncome" << language << "03" << "X3" << "0" << 2 << 1 << "X4" << "1100";
    }
}

// The other expense (income) document by keys in the program's main window: Ctrl+A, the
// account and the department by their codes with Enter, Tab into the lines. The item's
// exact code typed with Enter is taken at once and the cursor goes on to the amount; on
// the next line a part of a name typed in the item's name opens the item picker on the
// items it narrows to, answered by keys, and the keyboard is back in the line on the
// amount. Ctrl+S stores; Ctrl+E, the picker again on the first line by keys, Ctrl+S and
// Ctrl+Alt+C: the lines stored and the cash moved are the ones typed.
void TestDocumentKeys::aLineItemByKeys()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    QFETCH(QString, code);
    QFETCH(QString, codeItem);
    QFETCH(QString, part);
    QFETCH(int, rows);
    QFETCH(int, downs);
    QFETCH(QString, pickedItem);
    QFETCH(QString, cash);
    setLanguage(language);
    AddLineItems(fx);
    InstallBaseDataWindows();
    QVERIFY(useTheProgramsMainWindow());
    activationQueued_ = true;
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbRePayType"));
    for (const char* typed : {"001", "01"}) {
        QVERIFY(type(QString::fromLatin1(typed)));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(FocusName(), QStringLiteral("suidbCounterMan"));
    QCOMPARE(pickers_, 0);
    tabIntoTheLines(w);
    if (QTest::currentTestFailed())
        return;
    const int item = w->dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"));
    // The first line: the exact code.
    QCOMPARE(currentField(w), QStringLiteral("ExpenseCode"));
    QVERIFY(type(code));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(pickers_, 0);
    QCOMPARE(w->dtsDetail->valueAt(0, item).toString(), codeItem);
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QCOMPARE(currentField(w), QStringLiteral("Amount"));
    QVERIFY(type(QStringLiteral("100")));
    QVERIFY(press(Qt::Key_Return));
    for (int guard = 0; guard < 6 && w->dbgDetail->currentIndex().row() == 0; ++guard)
        QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 1);
    // The second line: a part of a name in the item's name, the picker by keys.
    QCOMPARE(currentField(w), QStringLiteral("ExpenseCode"));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(currentField(w), QStringLiteral("ExpenseName"));
    Keys keys;
    for (int i = 0; i < downs; ++i)
        keys << kDown;
    keys << kEnter;
    answerWith(keys);
    const auto pickOnTheLine = [&](int row, const QString& amount) {
        const int before = pickers_;
        QVERIFY(type(part));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(pickers_, before + 1);
        QCOMPARE(seen_.last().filter, part);
        QCOMPARE(seen_.last().rows, rows);
        QVERIFY(seen_.last().closedByTheKeys);
        QCOMPARE(w->dtsDetail->valueAt(row, item).toString(), pickedItem);
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
        QCoreApplication::processEvents();   // the grid takes the keyboard back (queued)
        QVERIFY2(inGrid(w), qPrintable(FocusName()));
        QCOMPARE(w->dbgDetail->currentIndex().row(), row);
        QCOMPARE(currentField(w), QStringLiteral("Amount"));
        QVERIFY(type(amount));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY2(inGrid(w), qPrintable(FocusName()));
    };
    pickOnTheLine(1, QStringLiteral("20"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty() && w->toolbarKind() == 3, qPrintable(fx.boxes->messages().join('|')));
    const DocumentKind* kind = w->documentKind();
    QVERIFY(kind);
    const auto stored = [&] {
        return fx.scalar(QStringLiteral("select string_agg(ExpenseNo || ':' || trim_scale(Amount)::text, ',' order by SerialNo) "
                                        "from %1 where OrderNo = ?")
                             .arg(kind->lineTable),
                         {no});
    };
    QCOMPARE(stored(), codeItem + QStringLiteral(":100,") + pickedItem + QStringLiteral(":20"));
    // Edited: the first line's item by the picker, its amount.
    QVERIFY(press(Qt::Key_E, Qt::ControlModifier));
    QCOMPARE(w->toolbarKind(), 2);
    if (!inGrid(w))
        tabIntoTheLines(w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(Qt::Key_Home, Qt::ControlModifier));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    for (int guard = 0; guard < 6 && currentField(w) != QLatin1String("ExpenseName"); ++guard)
        QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(currentField(w), QStringLiteral("ExpenseName"));
    pickOnTheLine(0, QStringLiteral("80"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(saveAndAudit(w), no);
    QCOMPARE(stored(), pickedItem + QStringLiteral(":80,") + pickedItem + QStringLiteral(":20"));
    QCOMPARE(fx.scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"), cash);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::anAssembledProductByItsCode_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("stock");   // P, A and B in the store after the audit
    for (int language : {0, 1}) {
        const QString tongue = language ? QStringLiteral(" English") : QStringLiteral(" 中文");
        QTest::newRow(qPrintable(QStringLiteral("组装单") + tongue)) << "TfrmCKCombine" << language << "P:12,A:6,B:8";
        QTest::newRow(qPrintable(QStringLiteral("拆卸单") + tongue)) << "TfrmCKDepart" << language << "P:8,A:14,B:12";
    }
}

// Assembly and dismantling by keys: the store's code and the product's exact code each
// with Enter take them at once (no picker) and the cursor is on the quantity; the
// quantity typed with Enter scales the components; Ctrl+S and Ctrl+Alt+C store and
// post the quantity typed.
void TestDocumentKeys::anAssembledProductByItsCode()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    QFETCH(QString, stock);
    setLanguage(language);
    ExecPlain(fx.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                       "('A', '10001', '零件甲', 3, '个', 0), ('B', '10002', '零件乙', 4, '个', 0), "
                       "('P', '10006', '成品甲', 10, '台', 1);"
                       "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P', 'A', 2), ('P', 'B', 1);"
                       "insert into CKCurrStore (GoodsNo, StoreNo, Quantity, Amount) values "
                       "('A', 'W', 10, 30), ('B', 'W', 10, 40), ('P', 'W', 10, 100)");
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    QVERIFY(type(QStringLiteral("w")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(FocusName(), QStringLiteral("suidbGoodsName"));
    QVERIFY(type(QStringLiteral("10006")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(pickers_, 0);
    QCOMPARE(w->dtsMain->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("P"));
    QCOMPARE(FocusName(), QStringLiteral("suidbQuantity"));
    QVERIFY(type(QStringLiteral("2")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY2(FocusName() != QLatin1String("suidbQuantity"), qPrintable(FocusName()));
    QCOMPARE(fx.valueText(w->dtsMain->value(QStringLiteral("Quantity"))), QStringLiteral("2"));
    const QString no = saveAndAudit(w);
    QVERIFY(!no.isEmpty());
    const DocumentKind* kind = w->documentKind();
    QCOMPARE(fx.scalar(QStringLiteral("select trim_scale(Quantity)::text from %1 where OrderNo = ?").arg(kind->headerTable), {no}),
             QStringLiteral("2"));
    QCOMPARE(fx.scalar(QStringLiteral("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text, ',' order by SerialNo) "
                                      "from %1 where OrderNo = ?")
                           .arg(kind->lineTable),
                       {no}),
             QStringLiteral("A:4,B:2"));
    QCOMPARE(fx.scalar("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text, ',' order by GoodsNo = 'P' desc, GoodsNo) "
                       "from CKCurrStore where StoreNo = 'W' and GoodsNo in ('P', 'A', 'B')"),
             stock);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::bothInOutBoxesByKeys_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("directionKey");   // Home: the first direction (in), End: the last (out)
    QTest::addColumn<int>("typeKey");        // Home or End in the type box
    QTest::addColumn<QString>("type");       // the type stored
    QTest::addColumn<QString>("stock");      // G1 in the store after the audit
    QTest::newRow("入库 中文") << 0 << int(Qt::Key_Home) << int(Qt::Key_End) << "3" << "53";
    QTest::newRow("出库 English") << 1 << int(Qt::Key_End) << int(Qt::Key_Home) << "2" << "47";
}

// The other receipt or issue by keys: Ctrl+A is on the direction, chosen by a key; Tab
// goes on to the type box it opened (Tab passed over it before), chosen by a key; Tab to
// the store, its code with Enter, on into the lines; Ctrl+S stores the type chosen and
// Ctrl+Alt+C posts the stock.
void TestDocumentKeys::bothInOutBoxesByKeys()
{
    QFETCH(int, language);
    QFETCH(int, directionKey);
    QFETCH(int, typeKey);
    QFETCH(QString, type);
    QFETCH(QString, stock);
    setLanguage(language);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmCKOtherInOut"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suiCmbStoreType"));
    QVERIFY(press(Qt::Key(directionKey)));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(FocusName(), QStringLiteral("suidblkbInOutType"));
    QVERIFY(press(Qt::Key(typeKey)));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    QVERIFY(this->type(QStringLiteral("w")));
    QVERIFY(press(Qt::Key_Return));
    tabIntoTheLines(w);
    if (QTest::currentTestFailed())
        return;
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("3"), QStringLiteral("5"));
    if (QTest::currentTestFailed())
        return;
    const QString no = saveAndAudit(w);
    QVERIFY(!no.isEmpty());
    QCOMPARE(fx.scalar("select InOutTypeNo from CKOtherInOut where OrderNo = ?", {no}), type);
    QCOMPARE(fx.scalar("select trim_scale(Quantity)::text from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), stock);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::theCountMethodByKeys_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QVariant>("keys");
    QTest::addColumn<QString>("stock");   // G1 and G2 in the store after the audit
    QTest::newRow("Enter: a partial count 中文") << 0 << QVariant::fromValue(Keys{kEnter}) << "G1:7,G2:50";
    QTest::newRow("Down, Enter: a full count English") << 1 << QVariant::fromValue(Keys{kDown, kEnter}) << "G1:7,G2:0";
    QTest::newRow("Down, Tab to 确定, Enter English")
        << 1 << QVariant::fromValue(Keys{kDown, {Qt::Key_Tab, 0}, kEnter}) << "G1:7,G2:0";
}

// The stock-taking typed by keys and audited by Ctrl+Alt+C: the count method box has the
// keyboard and is answered by keys alone; the stock follows the method chosen.
void TestDocumentKeys::theCountMethodByKeys()
{
    QFETCH(int, language);
    QFETCH(QVariant, keys);
    QFETCH(QString, stock);
    setLanguage(language);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmCKCheck"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    QVERIFY(type(QStringLiteral("w")));
    QVERIFY(press(Qt::Key_Return));
    tabIntoTheLines(w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(currentField(w), QStringLiteral("GoodsCode"));
    QVERIFY(type(QStringLiteral("g1")));
    QVERIFY(press(Qt::Key_Return));
    enterOnTo(w, QStringLiteral("RealQuantity"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(type(QStringLiteral("7")));
    QVERIFY(press(Qt::Key_Return));
    answerWith(keys.value<Keys>());
    const QString no = saveAndAudit(w);
    QVERIFY(!no.isEmpty());
    QCOMPARE(seen_.size(), 1);
    QVERIFY(seen_.first().closedByTheKeys);
    QCOMPARE(fx.scalar("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text, ',' order by GoodsNo) "
                       "from CKCurrStore where StoreNo = 'W'"),
             stock);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::settledDocumentsPickedByKeys_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QVariant>("keys");
    QTest::addColumn<QString>("lines");   // the documents settled, by their numbers
    QTest::newRow("Enter 中文") << 0 << QVariant::fromValue(Keys{kEnter}) << "JH-1";
    QTest::newRow("Down, Enter English") << 1 << QVariant::fromValue(Keys{kDown, kEnter}) << "JH-2";
    // Space marks the current row and the arrows leave the marks as they are: two
    // documents marked are both taken, the row merely moved to is not.
    QTest::newRow("Space, Down, Space, Enter 中文") << 0 << QVariant::fromValue(Keys{kSpace, kDown, kSpace, kEnter}) << "JH-1,JH-2";
    QTest::newRow("Space, Down, Space, Enter English") << 1 << QVariant::fromValue(Keys{kSpace, kDown, kSpace, kEnter}) << "JH-1,JH-2";
    QTest::newRow("Space, Down, Enter 中文") << 0 << QVariant::fromValue(Keys{kSpace, kDown, kEnter}) << "JH-1";
    QTest::newRow("Space twice, Down, Enter English") << 1 << QVariant::fromValue(Keys{kSpace, kSpace, kDown, kEnter}) << "JH-2";
    QTest::newRow("Ctrl+Down, Space, Enter 中文")
        << 0 << QVariant::fromValue(Keys{{Qt::Key_Down, Qt::ControlModifier}, kSpace, kEnter}) << "JH-2";
    QTest::newRow("Down, Space, Up, Space, Enter English")
        << 1 << QVariant::fromValue(Keys{kDown, kSpace, {Qt::Key_Up, 0}, kSpace, kEnter}) << "JH-1,JH-2";
}

// The supplier payment by keys: the supplier's code with Enter, "选单" clicked, and in
// its document picker the documents chosen by keys alone (Space marks the current one or
// takes its mark off, the arrows move without marking, Enter takes the marked ones or,
// with none marked, the current one); the lines are the documents chosen, and Ctrl+S and
// Ctrl+Alt+C settle them.
void TestDocumentKeys::settledDocumentsPickedByKeys()
{
    QFETCH(int, language);
    QFETCH(QVariant, keys);
    QFETCH(QString, lines);
    setLanguage(language);
    fx.setCash(1000);
    ExecPlain(fx.db(), "update JBSupplier set NeedPay = 150 where SupplierNo = 'S';"
                       "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, "
                       "CheckMan, Operator) values "
                       "('JH-1', now() - interval '2 days', 'S', 'W', 1, 100, 1, '系统管理员', '系统管理员'), "
                       "('JH-2', now() - interval '1 day', 'S', 'W', 1, 50, 1, '系统管理员', '系统管理员')");
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmJHPay"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(type(QStringLiteral("s")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->dtsMain->value(QStringLiteral("SupplierNo")).toString(), QStringLiteral("S"));
    // On through the header to the settlement account, its code with Enter.
    QLineEdit* account = w->lookups()->editOf(DocumentLookups::Account);
    QVERIFY(account);
    for (int guard = 0; guard < 12 && QApplication::focusWidget() != account; ++guard)
        QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), account);
    QVERIFY(type(QStringLiteral("001")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(!w->dtsMain->value(QStringLiteral("RePayType")).toString().isEmpty());
    // The amount paid: what the documents chosen are owed.
    QLineEdit* amount = nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->property("dataField").toString() == QLatin1String("Amount"))
            amount = e;
    QVERIFY(amount);
    for (int guard = 0; guard < 12 && QApplication::focusWidget() != amount; ++guard)
        QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(QApplication::focusWidget(), amount);
    QVERIFY(type(lines == QLatin1String("JH-1") ? QStringLiteral("100") : lines == QLatin1String("JH-2") ? QStringLiteral("50") : QStringLiteral("150")));
    QVERIFY(press(Qt::Key_Return));
    answerWith(keys.value<Keys>());
    auto* choose = w->findChild<QToolButton*>(QStringLiteral("btBB"));
    QVERIFY(choose);
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(seen_.size(), 1);
    QVERIFY(seen_.first().closedByTheKeys);
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
    QStringList taken;
    const int pay = w->dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
    for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
        if (!w->dtsDetail->valueAt(r, pay).toString().isEmpty())
            taken << w->dtsDetail->valueAt(r, pay).toString();
    taken.sort();
    QCOMPARE(taken.join(','), lines);
    const QString no = saveAndAudit(w);
    QVERIFY(!no.isEmpty());
    QCOMPARE(fx.scalar("select string_agg(PayOrderNo, ',' order by PayOrderNo) from JHPayDetail where OrderNo = ?", {no}), lines);
    QCOMPARE(fx.scalar("select string_agg(OrderNo || ':' || trim_scale(coalesce(PayAmount, 0))::text, ',' order by OrderNo) "
                       "from CKJHCheck"),
             lines.contains(QLatin1String("JH-1")) ? (lines.contains(QLatin1String("JH-2")) ? "JH-1:100,JH-2:50" : "JH-1:100,JH-2:0")
                                                  : "JH-1:0,JH-2:50");
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::aPickerOpenedOnAnEmptyFieldChoosesNothing_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("field");       // the empty field Enter is pressed in
    QTest::addColumn<QVariant>("keys");       // the keys in the picker it opens
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("chosen");      // what the document holds then
    QTest::addColumn<QString>("focus");       // where the keyboard is then
    QTest::addColumn<bool>("closed");         // the keys closed the picker
    for (int language : {0, 1}) {
        const QString tongue = language ? QStringLiteral(" English") : QStringLiteral(" 中文");
        QTest::newRow(qPrintable(QStringLiteral("部门 Enter") + tongue))
            << language << "suidbDepartment" << QVariant::fromValue(Keys{kEnter}) << "DepartmentNo" << "" << "suidbDepartment" << false;
        QTest::newRow(qPrintable(QStringLiteral("部门 Down, Enter") + tongue))
            << language << "suidbDepartment" << QVariant::fromValue(Keys{kDown, kEnter}) << "DepartmentNo" << "D1"
            << "suidbCounterMan" << true;
        QTest::newRow(qPrintable(QStringLiteral("业务员 Enter") + tongue))
            << language << "suidbCounterMan" << QVariant::fromValue(Keys{kEnter}) << "EmployeeNo" << "" << "suidbCounterMan" << false;
        QTest::newRow(qPrintable(QStringLiteral("业务员 Down, Down, Enter") + tongue))
            << language << "suidbCounterMan" << QVariant::fromValue(Keys{kDown, kDown, kEnter}) << "EmployeeNo" << "E2"
            << "suidbMemo" << true;
    }
}

// Enter in an empty department or salesman field opens its picker with no row chosen:
// Enter there takes nothing (the box stays open; Esc closes it and the field stays
// empty), a row the clerk moved to by keys is taken and the cursor goes on.
void TestDocumentKeys::aPickerOpenedOnAnEmptyFieldChoosesNothing()
{
    QFETCH(int, language);
    QFETCH(QString, field);
    QFETCH(QVariant, keys);
    QFETCH(QString, keyField);
    QFETCH(QString, chosen);
    QFETCH(QString, focus);
    QFETCH(bool, closed);
    setLanguage(language);
    AddLineItems(fx);
    InstallBaseDataWindows();
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmCWExpense"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(type(QStringLiteral("001")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(FocusName(), QStringLiteral("suidbDepartment"));
    if (field == QLatin1String("suidbCounterMan")) {
        QVERIFY(type(QStringLiteral("02")));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(FocusName(), field);
    answerWith(keys.value<Keys>());
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(pickers_, 1);
    QCOMPARE(seen_.first().closedByTheKeys, closed);
    QCOMPARE(w->dtsMain->value(keyField).toString(), chosen);
    QCOMPARE(FocusName(), focus);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

namespace {

// A header control the clerk types into or chooses in: an edit, a box, a date, a check
// or radio button, a memo; shown, enabled and not read-only. The inner edit of a box
// belongs to the box; buttons are reached by the mouse.
bool IsHeaderEntry(QWidget* w, QWidget* window)
{
    if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return !s->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return !t->isReadOnly();
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
        return false;
    return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
}

// The radio buttons of one group are one stop: the group's parent stands for them.
QWidget* StopOf(QWidget* w)
{
    if (auto* r = qobject_cast<QRadioButton*>(w); r && r->autoExclusive())
        return r->parentWidget();
    return w;
}

// The header's entries as the clerk reads them: row by row from the top (centres within
// a few pixels share a row), each row from the left; a radio group once.
QList<QWidget*> HeaderEntries(TfrmRootOrderBill* w)
{
    struct At {
        QWidget* stop;
        QPoint centre;
    };
    QList<At> found;
    for (QWidget* c : w->pnlMain->findChildren<QWidget*>()) {
        if (!IsHeaderEntry(c, w))
            continue;
        QWidget* stop = StopOf(c);
        if (std::any_of(found.cbegin(), found.cend(), [stop](const At& a) { return a.stop == stop; }))
            continue;
        found.append({stop, QRect(c->mapTo(w->pnlMain, QPoint(0, 0)), c->size()).center()});
    }
    std::sort(found.begin(), found.end(), [](const At& a, const At& b) { return a.centre.y() < b.centre.y(); });
    QList<int> rows;
    for (int i = 0, row = 0, start = 0; i < found.size(); ++i) {
        if (found[i].centre.y() - found[start].centre.y() > 8) {
            ++row;
            start = i;
        }
        rows << row;
    }
    QList<int> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rows[a] != rows[b] ? rows[a] < rows[b] : found[a].centre.x() < found[b].centre.x();
    });
    QList<QWidget*> entries;
    for (int i : order)
        entries << found[i].stop;
    return entries;
}

QString NameOf(QWidget* w)
{
    return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
             : QStringLiteral("(none)");
}

// The columns and rows of a header walk over these windows, each in both languages.
void HeaderWalkRows(const QList<QPair<const char*, QStringList>>& windows)
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("codes");   // tag=code of the pickers this window's header has beyond the common ones
    QTest::addColumn<QStringList>("after");   // the buttons Tab reaches after the header, before the lines
    QTest::addColumn<bool>("lines");          // false: no lines, Tab from the last entry comes back to the first
    for (const auto& [className, codes] : windows)
        for (int language : {0, 1})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(className), language ? QStringLiteral("English")
                                                                                                   : QStringLiteral("中文"))))
                << QString::fromLatin1(className) << language << codes
                // The whole stock-taking's lines are made by 开始盘点, the next thing to press;
                // a material issue's, return's or production receipt's by 选生产单.
                << (className == QLatin1String("TfrmCKAllCheck") ? QStringList{"suibtCreateGoods"}
                    : QStringList{"TfrmSCTakeMaterial", "TfrmReturnMaterial", "TfrmSCInStoreOrder"}.contains(QLatin1String(className))
                        ? QStringList{"btBB"}
                        : QStringList())
                // A plan has no lines: Tab goes round its header.
                << (className != QLatin1String("TfrmSCMPlan"));
}

} // namespace

void TestDocumentKeys::theHeaderWalkedByKeys_data()
{
    const QList<QPair<const char*, QStringList>> windows{
        {"TfrmBuyOrder", {}},        {"TfrmBuyReturnOrder", {}}, {"TfrmCKJHOrder", {}},   {"TfrmJHExpense", {}},
        {"TfrmJHPay", {}},           {"TfrmSaleOrder", {}},      {"TfrmSaleReturnOrder", {}}, {"TfrmCKXSOrder", {}},
        {"TfrmXSExpense", {}},       {"TfrmXSPay", {}},          {"TfrmCKMove", {}},      {"TfrmCKOtherInOut", {}},
        {"TfrmInitStoreGoods", {}},  {"TfrmCKLose", {}},         {"TfrmCKCombine", {"90=10006"}},
        {"TfrmCKDepart", {"90=10006"}}, {"TfrmCKCheck", {}},     {"TfrmCKInputCheck", {}}, {"TfrmCKAllCheck", {}},
        {"TfrmCKAdjPrice", {}},  {"TfrmSCTakeMaterial", {}},
        {"TfrmReturnMaterial", {}}, {"TfrmSCInStoreOrder", {}}, {"TfrmSCMPlan", {"90=10006"}},
        {"TfrmSCManuOrder", {"90=10006"}}, {"TfrmCWExpense", {}}, {"TfrmCWIncome", {}},   {"TfrmCWBank", {}},
    };
    HeaderWalkRows(windows);
}

// A new document's header walked by keys alone in the program's main window, from its
// first field: Tab reaches every entry of the header once, in reading order, and then the
// lines; the keyboard never leaves the window's header for a button or the main window.
// On a field that picks from a list, Enter while it is empty opens the picker, Esc
// closes it and the keyboard is back on the field; the known code typed with Enter is
// taken without a picker and the keyboard goes on to the next entry.
void TestDocumentKeys::theHeaderWalkedByKeys()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, after);
    QFETCH(bool, lines);
    walkTheHeader(className, language, codes, after, lines);
}

void TestDocumentKeys::theHeaderWalkedByKeysWithTheWindowBackAfterEachPicker_data()
{
    const QList<QPair<const char*, QStringList>> windows{
        {"TfrmSCMPlan", {"90=10006"}}, {"TfrmSCManuOrder", {"90=10006"}}, {"TfrmCKAllCheck", {}},
        {"TfrmJHExpense", {}},         {"TfrmXSExpense", {}},
    };
    HeaderWalkRows(windows);
}

// The header walked as above, with the window made active again by the window system
// only once each picker's closing is over (no widget has the keyboard meanwhile): the
// Enter that opened the picker ends in the field it was pressed in, and Esc gives that
// field back, not the next control of the window (a product's model or a plan number
// shown only, the lines).
void TestDocumentKeys::theHeaderWalkedByKeysWithTheWindowBackAfterEachPicker()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, after);
    QFETCH(bool, lines);
    activationQueued_ = true;
    walkTheHeader(className, language, codes, after, lines);
}

void TestDocumentKeys::walkTheHeader(const QString& className, int language, const QStringList& codes,
                                     const QStringList& after, bool lines)
{
    setLanguage(language);
    AddLineItems(fx);
    ExecPlain(fx.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                       "('A', '10001', '零件甲', 3, '个', 0), ('P', '10006', '成品甲', 10, '台', 1);"
                       "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P', 'A', 2)");
    InstallBaseDataWindows();
    // The code the clerk types into a picker field, by its lookup's tag.
    QHash<int, QString> codeOf{{DocumentLookups::Supplier, "s"}, {DocumentLookups::Client, "c"},
                               {DocumentLookups::Store, "w"},    {DocumentLookups::Account, "001"},
                               {DocumentLookups::Department, "01"}, {DocumentLookups::Salesman, "01"},
                               {DocumentLookups::OutStore, "w"}, {DocumentLookups::InStore, "v"},
                               {DocumentLookups::Employee, "01"}};
    for (const QString& c : codes)
        codeOf.insert(c.section(QLatin1Char('='), 0, 0).toInt(), c.section(QLatin1Char('='), 1));
    QVERIFY(useTheProgramsMainWindow());
    QVERIFY2(WindowFactoryFor(className), qPrintable(className));
    TfrmRootOrderBill* w = open(className);
    QVERIFY2(w, qPrintable(className));
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(w->toolbarKind(), 1);
    // Back to the header's first entry by Shift+Tab, through the entries before.
    QList<QWidget*> entries = HeaderEntries(w);
    QVERIFY(!entries.isEmpty());
    QStringList back{NameOf(QApplication::focusWidget())};
    for (int guard = 0; guard < entries.size() && StopOf(QApplication::focusWidget()) != entries.first(); ++guard) {
        const int before = int(entries.indexOf(StopOf(QApplication::focusWidget())));
        QVERIFY2(before > 0, qPrintable(back.join(',')));
        QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
        back << NameOf(QApplication::focusWidget());
        QVERIFY2(StopOf(QApplication::focusWidget()) == entries.at(before - 1), qPrintable(back.join(',')));
    }
    QVERIFY2(StopOf(QApplication::focusWidget()) == entries.first(), qPrintable(back.join(',')));
    // On through the header.
    QStringList walked;
    QStringList walkedAfter;
    QWidget* previous = nullptr;
    bool round = false;
    for (int guard = 0; guard < 40 && !inGrid(w); ++guard) {
        QWidget* f = QApplication::focusWidget();
        const QString path = walked.join(',') + QStringLiteral(" -> ") + NameOf(f);
        QVERIFY2(f && w->pnlMain->isAncestorOf(f), qPrintable(path));
        entries = HeaderEntries(w);   // a choice may enable an entry
        if (!lines && previous && previous == entries.last() && StopOf(f) == entries.first()) {
            round = true;
            break;
        }
        if (previous && previous == entries.last() && walkedAfter.size() < after.size()
            && NameOf(f) == after.at(walkedAfter.size())) {
            walkedAfter << NameOf(f);
            QVERIFY(press(Qt::Key_Tab));
            continue;
        }
        QVERIFY2(!previous || entries.contains(previous), qPrintable(path + QStringLiteral(": the entry left is gone")));
        const int expected = previous ? int(entries.indexOf(previous)) + 1 : 0;
        QVERIFY2(expected < entries.size(), qPrintable(path + QStringLiteral(": past the header's last entry")));
        QVERIFY2(StopOf(f) == entries.at(expected),
                 qPrintable(path + QStringLiteral(", not ") + NameOf(entries.at(expected))));
        previous = StopOf(f);
        walked << NameOf(previous);
        auto* edit = qobject_cast<QLineEdit*>(f);
        bool ok = false;
        const int tag = edit ? edit->property(kLookupTagProperty).toInt(&ok) : 0;
        if (!ok || !codeOf.contains(tag)) {
            QVERIFY(press(Qt::Key_Tab));
            continue;
        }
        // A picker field: Enter on it empty opens the picker; Esc gives the field back.
        if (!edit->text().isEmpty()) {
            QVERIFY(press(Qt::Key_End));
            while (!edit->text().isEmpty() && QApplication::focusWidget() == edit)
                QVERIFY(press(Qt::Key_Backspace));
        }
        const int before = pickers_;
        QVERIFY(press(Qt::Key_Return));
        QVERIFY2(pickers_ == before + 1, qPrintable(path + QStringLiteral(": no picker on Enter")));
        QCoreApplication::processEvents();
        QVERIFY2(QApplication::focusWidget() == edit, qPrintable(path + QStringLiteral(": after Esc on ") + FocusName()));
        QCOMPARE(edit->text(), QString());
        // The known code with Enter: taken, and on to the next entry.
        QVERIFY(type(codeOf.value(tag)));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY2(pickers_ == before + 1, qPrintable(path + QStringLiteral(": a picker for the code ") + codeOf.value(tag)));
        QVERIFY2(!edit->text().isEmpty() && edit->text() != codeOf.value(tag), qPrintable(path + QStringLiteral(": ") + edit->text()));
        QVERIFY2(QApplication::focusWidget() != edit, qPrintable(path + QStringLiteral(": Enter stayed")));
    }
    QVERIFY2(lines ? inGrid(w) : round, qPrintable(walked.join(',') + QStringLiteral(" -> ") + FocusName()));
    // Every entry the header has now was walked, once each.
    QStringList all;
    for (QWidget* e : HeaderEntries(w))
        all << NameOf(e);
    QCOMPARE(walked, all);
    QCOMPARE(walkedAfter, after);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::aPlanPickedByKeys_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("language");
    for (int language : {0, 1}) {
        const QString tongue = language ? QStringLiteral(" English") : QStringLiteral(" 中文");
        QTest::newRow(qPrintable(QStringLiteral("主生产计划单 查询单") + tongue)) << "TfrmSCMPlan" << language;
        QTest::newRow(qPrintable(QStringLiteral("加工单 主生产计划") + tongue)) << "TfrmSCManuOrder" << language;
    }
}

// A production plan is found as a clerk finds it: Ctrl+Q in the plan window (the plan
// waiting for its audit is offered), or a click on "主生产计划" in a new manufacturing
// order (the audited one). The picker of plans, which have no lines, opens at once
// without a word about a missing statement; Tab takes the keyboard to its list and Enter
// takes the plan.
void TestDocumentKeys::aPlanPickedByKeys()
{
    QFETCH(QString, className);
    QFETCH(int, language);
    setLanguage(language);
    ExecPlain(fx.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                       "('A', '10001', '零件甲', 3, '个', 0), ('P', '10006', '成品甲', 10, '台', 1);"
                       "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P', 'A', 2);"
                       "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, StopFlag, "
                       "CheckFlag) values ('PL1', now(), 'P', 100, 30, now() + interval '30 days', 0, 1), "
                       "('PL2', now(), 'P', 20, 0, now() + interval '40 days', 0, 0)");
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(className);
    QVERIFY(w);
    QString caption;
    bool onTheList = false;
    inPicker_ = [&](QDialog* d) {
        caption = d->windowTitle();
        auto* list = d->findChild<QWidget*>(QStringLiteral("dbgMain"));
        for (int guard = 0; guard < 12 && list && !(QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));
             ++guard)
            press(Qt::Key_Tab);
        onTheList = list && (QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_Return);
    };
    fx.boxes->clear();
    if (className == QLatin1String("TfrmSCMPlan")) {
        QVERIFY(press(Qt::Key_Q, Qt::ControlModifier));
    } else {
        QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
        QTest::mouseClick(w->btBB, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QCOMPARE(pickers_, 1);
    QCOMPARE(caption, TranslateText(QStringLiteral("选择主生产计划单")));
    QVERIFY(onTheList);
    QCOMPARE(fx.boxes->messages(), QStringList());
    if (className == QLatin1String("TfrmSCMPlan")) {
        QCOMPARE(w->shownOrderNo(), QStringLiteral("PL2"));
    } else {
        QCOMPARE(w->dtsMain->value(QStringLiteral("MPlanOrderNo")).toString(), QStringLiteral("PL1"));
        QCOMPARE(w->dtsMain->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("P"));
    }
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::lettersInAnEmptyAmountAreRefusedAsTyped_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("partner");   // the partner's code
    QTest::addColumn<int>("language");
    QTest::newRow("采购费用单 中文") << "TfrmJHExpense" << "s" << 0;
    QTest::newRow("采购费用单 English") << "TfrmJHExpense" << "s" << 1;
    QTest::newRow("销售费用单 中文") << "TfrmXSExpense" << "c" << 0;
    QTest::newRow("销售费用单 English") << "TfrmXSExpense" << "c" << 1;
}

// A new line's amount is empty until it is typed: the cell takes a number all the same,
// as a filled one does. Letters typed among the digits are refused as they are typed,
// the cell shows the number typed and Enter writes it; nothing typed is dropped on the
// way in without the clerk seeing it.
void TestDocumentKeys::lettersInAnEmptyAmountAreRefusedAsTyped()
{
    TfrmRootOrderBill* w = newExpenseInItsLines();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(w);
    QCOMPARE(currentField(w), QStringLiteral("ExpenseCode"));
    QVERIFY(type(QStringLiteral("01")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"))).toString(), QStringLiteral("X1"));
    QCOMPARE(currentField(w), QStringLiteral("Amount"));
    const int amount = w->dtsDetail->fieldIndex(QStringLiteral("Amount"));
    QVERIFY(w->dtsDetail->valueAt(0, amount).isNull());
    QVERIFY(type(QStringLiteral("a1b2.5c")));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor && inGrid(w), qPrintable(FocusName()));
    QCOMPARE(editor->text(), QStringLiteral("12.5"));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(fx.valueText(w->dtsDetail->valueAt(0, amount)), QStringLiteral("12.5"));
    QVERIFY(inGrid(w));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::theWholeStockTakingsLinesByTabAndBack_data()
{
    InBothLanguages();
}

// The whole stock-taking's lines are shown only: reached by Tab from 开始盘点 (from
// 盘点数据汇总 once the document is stored), read cell by cell, and left by Shift+Tab
// from their first cell back to that button, not round to their last line. Tab from
// their last cell goes on through the window and round to its first entry, every Tab
// moving the keyboard (the window's frame never keeps it).
void TestDocumentKeys::theWholeStockTakingsLinesByTabAndBack()
{
    QFETCH(int, language);
    setLanguage(language);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmCKAllCheck"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    QVERIFY(type(QStringLiteral("w")));
    QVERIFY(press(Qt::Key_Return));
    QStringList path;
    for (int guard = 0; guard < 6 && FocusName() != QLatin1String("suibtCreateGoods"); ++guard) {
        path << FocusName();
        QVERIFY(press(Qt::Key_Tab));
    }
    QVERIFY2(FocusName() == QLatin1String("suibtCreateGoods"), qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    QVERIFY(press(Qt::Key_Space));
    const int goods = w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
    QStringList listed;
    for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
        listed << w->dtsDetail->valueAt(r, goods).toString();
    QCOMPARE(listed, (QStringList{"G1", "G2"}));
    // Into the lines and back.
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    const QString first = currentField(w);
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY(inGrid(w));
    QVERIFY(currentField(w) != first);
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(currentField(w), first);
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(FocusName(), QStringLiteral("suibtCreateGoods"));
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbMemo"));
    // From the lines' last cell on, round the window to its first entry.
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY(inGrid(w));
    const QList<QWidget*> entries = HeaderEntries(w);
    QVERIFY(!entries.isEmpty());
    path.clear();
    for (int guard = 0; guard < 80 && StopOf(QApplication::focusWidget()) != entries.first(); ++guard) {
        QWidget* before = QApplication::focusWidget();
        path << (inGrid(w) ? currentField(w) : FocusName());
        QVERIFY(press(Qt::Key_Tab));
        QVERIFY2(QApplication::focusWidget() != before || (inGrid(w) && path.last() != currentField(w)),
                 qPrintable(QStringLiteral("Tab stayed: ") + path.join(',')));
    }
    QVERIFY2(StopOf(QApplication::focusWidget()) == entries.first(), qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    // Stored, and edited: Tab goes from the remark to 盘点数据汇总 and on to the lines;
    // Shift+Tab from their first cell comes back to it.
    fx.boxes->clear();
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    QVERIFY2(w->toolbarKind() == 3 && !w->shownOrderNo().isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    QVERIFY(press(Qt::Key_E, Qt::ControlModifier));
    QCOMPARE(w->toolbarKind(), 2);
    auto* memo = w->findChild<QLineEdit*>(QStringLiteral("suidbMemo"));
    QVERIFY(memo);
    QTest::mouseClick(memo, Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("suidbMemo"));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(FocusName(), QStringLiteral("suibtDistrCheck"));
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QCOMPARE(w->dbgDetail->currentIndex().row(), 0);
    QCOMPARE(currentField(w), first);
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(FocusName(), QStringLiteral("suibtDistrCheck"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::theRecordCountFollowsTheItemsTyped_data()
{
    lettersInAnEmptyAmountAreRefusedAsTyped_data();
}

// "合计记录" under an expense's lines counts the lines with an item as they are typed,
// as the save keeps them, not only once they are stored.
void TestDocumentKeys::theRecordCountFollowsTheItemsTyped()
{
    TfrmRootOrderBill* w = newExpenseInItsLines();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(w);
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("0"));
    int row = 0;
    for (const char* code : {"01", "02"}) {
        QCOMPARE(w->dbgDetail->currentIndex().row(), row);
        QCOMPARE(currentField(w), QStringLiteral("ExpenseCode"));
        QVERIFY(type(QString::fromLatin1(code)));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(w->lbRecordCount->text(), QString::number(row + 1));
        QCOMPARE(currentField(w), QStringLiteral("Amount"));
        QVERIFY(type(QStringLiteral("5")));
        QVERIFY(press(Qt::Key_Return));
        enterOnTo(w, QStringLiteral("ExpenseCode"));
        ++row;
    }
    // A line with an amount and no item is none of the document's lines.
    QVERIFY(press(Qt::Key_Tab));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(currentField(w), QStringLiteral("Amount"));
    QVERIFY(type(QStringLiteral("9")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("2"));
    fx.boxes->clear();
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    QVERIFY2(w->toolbarKind() == 3, qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("2"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}


void TestDocumentKeys::theProductionOrderChosenByKeys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("order");   // the only order its picker offers
    QTest::addColumn<QString>("lines");   // the lines the order gave, as stored
    for (int language : {0, 1}) {
        const char* tongue = language ? " English" : " 中文";
        QTest::addRow("领料单%s", tongue) << "TfrmSCTakeMaterial" << language << "MO1" << "G1:12,G2:4";
        QTest::addRow("退料单%s", tongue) << "TfrmReturnMaterial" << language << "MO1" << "G1:8,G2:1";
        QTest::addRow("生产验收入库单%s", tongue) << "TfrmSCInStoreOrder" << language << "MO2" << "G1:6,G2:2";
    }
}

// "选生产单" on the keyboard's road: the store and the workshop typed with Enter, Tab on
// through the header to the button, Space presses it and Enter takes the workshop's
// order in its picker; the lines are the order's, Enter on the button goes on into them
// and Ctrl+S stores them.
void TestDocumentKeys::theProductionOrderChosenByKeys()
{
    QFETCH(QString, window);
    QFETCH(int, language);
    QFETCH(QString, order);
    QFETCH(QString, lines);
    setLanguage(language);
    // MO1 open (what an issue or a return takes), MO2 completed (what a receipt takes).
    ExecPlain(fx.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, CombineFlag) values "
                       "('P', 'p', '成品甲', 10, '台', 1);"
                       "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('D1', 'd1', '一车间');"
                       "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, CheckFlag, InAllFlag) values "
                       "('MO1', now(), 'D1', 'P', 10, 1, 0), ('MO2', now(), 'D1', 'P', 4, 1, 1);"
                       "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty, CKPrice) values "
                       "('MO1', 1, 'G1', 20, 8, 0, 8), ('MO1', 2, 'G2', 5, 1, 0, 2), "
                       "('MO2', 1, 'G1', 8, 8, 2, 8), ('MO2', 2, 'G2', 2, 2, 0, 2)");
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(window);
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(FocusName(), QStringLiteral("suidbStoreName"));
    for (const char* code : {"w", "d1"}) {
        QVERIFY(type(QString::fromLatin1(code)));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(w->dtsMain->value(QStringLiteral("DepartmentNo")).toString(), QStringLiteral("D1"));
    auto* choose = w->findChild<QPushButton*>(QStringLiteral("btBB"));
    QVERIFY(choose);
    QStringList path;
    for (int guard = 0; guard < 12 && QApplication::focusWidget() != choose && !inGrid(w); ++guard) {
        path << FocusName();
        QVERIFY(press(Qt::Key_Tab));
    }
    QVERIFY2(QApplication::focusWidget() == choose, qPrintable(path.join(',') + QStringLiteral(" -> ") + FocusName()));
    // In the picker Enter on its only order, in its list.
    bool taken = false;
    inPicker_ = [&taken](QDialog* d) {
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        if (!picker || picker->rowCount() != 1)
            return;
        picker->dbgMain->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(picker->dbgMain, Qt::Key_Return);
        taken = !d->isVisible();
    };
    QVERIFY(press(Qt::Key_Space));
    QCOMPARE(pickers_, 1);
    QVERIFY(taken);
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }));
    QStringList filled;
    const int goods = w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
    const int related = w->dtsDetail->fieldIndex(QStringLiteral("RelatedOrderNo"));
    for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
        if (!w->dtsDetail->valueAt(r, goods).toString().isEmpty())
            filled << w->dtsDetail->valueAt(r, goods).toString() + QLatin1Char('@') + w->dtsDetail->valueAt(r, related).toString();
    QCOMPARE(filled.join(','), QStringLiteral("G1@%1,G2@%1").arg(order));
    // Enter on the button goes on to the lines (Space is what presses it), as Tab would.
    QCOMPARE(QApplication::focusWidget(), choose);
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(pickers_, 1);
    QVERIFY2(inGrid(w), qPrintable(FocusName()));
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty() && w->toolbarKind() == 3, qPrintable(fx.boxes->messages().join('|')));
    const DocumentKind* kind = w->documentKind();
    QVERIFY(kind);
    QCOMPARE(fx.scalar(QStringLiteral("select string_agg(GoodsNo || ':' || trim_scale(Quantity)::text, ',' order by SerialNo) "
                                      "from %1 where OrderNo = ?")
                           .arg(kind->lineTable),
                       {no}),
             lines);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::aDocumentDateTypedAsAClerkWritesIt_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal");   // what the clerk is told; empty: nothing
    for (int language : {0, 1}) {
        const char* tongue = language ? " English" : " 中文";
        QTest::addRow("dashes%s", tongue) << language << "2026-12-25" << "2026-12-25" << "";
        QTest::addRow("slashes%s", tongue) << language << "2026/12/25" << "2026-12-25" << "";
        QTest::addRow("digits%s", tongue) << language << "20261225" << "2026-12-25" << "";
        QTest::addRow("short parts%s", tongue) << language << "2026-3-7" << "2026-03-07" << "";
        QTest::addRow("no 13th month%s", tongue) << language << "2026-13" << "" << "2026-13";
    }
}

// The delivery date (empty: shown blank), reached by Enter from the store, typed as a
// clerk writes dates: what is stored is what was typed; a month that is none is refused
// in words and the keyboard stays in the date.
void TestDocumentKeys::aDocumentDateTypedAsAClerkWritesIt()
{
    QFETCH(int, language);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    setLanguage(language);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    for (const QString& code : KeyedWindowOf(QStringLiteral("TfrmBuyOrder"))->headerCodes) {
        QVERIFY(type(code));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(FocusName(), QStringLiteral("dbDtDeleryDate"));
    auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
    QVERIFY(date);
    QCOMPARE(date->dateTime(), date->minimumDateTime());   // empty
    fx.boxes->clear();
    QVERIFY(type(typed));
    if (!refusal.isEmpty()) {
        const QString words = language ? QStringLiteral(" is not a valid date") : QStringLiteral("不是有效的日期");
        QCOMPARE(fx.boxes->messages(), QStringList{refusal + words});
        // The box answered, the keyboard is back in the date once the window is active again.
        QVERIFY2(QTest::qWaitFor([date] { return QApplication::focusWidget() == date; }), qPrintable(FocusName()));
        QCOMPARE(date->date().month(), 1);   // the month as far as it was typed
        QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
        return;
    }
    QVERIFY2(fx.boxes->messages().isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(date->date().toString(Qt::ISODate), stored);
    tabIntoTheLines(w);
    if (QTest::currentTestFailed())
        return;
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    QVERIFY(press(Qt::Key_S, Qt::ControlModifier));
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty() && w->toolbarKind() == 3, qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(fx.scalar("select to_char(DeliveryDate, 'YYYY-MM-DD') from JHOrder where OrderNo = ?", {no}), stored);
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::altDownOpensAnEmptyDatesCalendar_data()
{
    InBothLanguages();
}

// Alt+Down in the empty delivery date opens its calendar on today, taking no date;
// Down without Alt goes on to the next field, as it does from every field.
void TestDocumentKeys::altDownOpensAnEmptyDatesCalendar()
{
    QFETCH(int, language);
    setLanguage(language);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    for (const QString& code : KeyedWindowOf(QStringLiteral("TfrmBuyOrder"))->headerCodes) {
        QVERIFY(type(code));
        QVERIFY(press(Qt::Key_Return));
    }
    auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
    QVERIFY(date);
    QCOMPARE(date->objectName(), QStringLiteral("dbDtDeleryDate"));
    // The calendar is the box's own: no dialog for the guard to close.
    guard_.answer = [date](QWidget* shown) {
        return qobject_cast<TfrmMessageBoxDialog*>(shown) != nullptr || date->isAncestorOf(shown);
    };
    QVERIFY(press(Qt::Key_Down, Qt::AltModifier));
    QCalendarWidget* calendar = date->calendarWidget();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate::currentDate());
    QCOMPARE(date->dateTime(), date->minimumDateTime());   // still empty
    calendar->window()->hide();
    QTRY_VERIFY(!calendar->isVisible());
    date->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QVERIFY(press(Qt::Key_Down));
    QVERIFY2(QApplication::focusWidget() != date, qPrintable(FocusName()));
    QCOMPARE(date->dateTime(), date->minimumDateTime());
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::theLinesKeepACurrentCellAfterSaveAndAudit_data()
{
    InBothLanguages();
}

// Ctrl+S and Ctrl+Alt+C pressed in the lines read the document anew: the keyboard stays
// in the lines on the first line's first cell, from where the arrows go on.
void TestDocumentKeys::theLinesKeepACurrentCellAfterSaveAndAudit()
{
    QFETCH(int, language);
    setLanguage(language);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(w);
    typeHeader(w, *KeyedWindowOf(QStringLiteral("TfrmBuyOrder")));
    if (QTest::currentTestFailed())
        return;
    typeLine(w, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("5"));
    typeLine(w, 1, QStringLiteral("g2"), QStringLiteral("3"), QStringLiteral("4"));
    const auto firstCell = [w] {
        const QHeaderView* h = w->dbgDetail->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                return h->logicalIndex(v);
        return -1;
    };
    for (const auto& [key, mods] : {QPair<Qt::Key, Qt::KeyboardModifiers>{Qt::Key_S, Qt::ControlModifier},
                                    QPair<Qt::Key, Qt::KeyboardModifiers>{Qt::Key_C, Qt::ControlModifier | Qt::AltModifier}}) {
        QVERIFY2(inGrid(w), qPrintable(FocusName()));
        QVERIFY(press(key, mods));
        QVERIFY2(inGrid(w), qPrintable(FocusName()));
        const QModelIndex current = w->dbgDetail->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(current.row(), 0);
        QCOMPARE(current.column(), firstCell());
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(w->dbgDetail->currentIndex().row(), 1);
    }
    QCOMPARE(fx.scalar("select CheckFlag from JHOrder where OrderNo = ?", {w->shownOrderNo()}), QStringLiteral("1"));
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_.join('|')));
}

void TestDocumentKeys::theHeaderCaptionsSayWhichInEnglish_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("labels");     // object names of the captions
    QTest::addColumn<QStringList>("captions");   // what each reads in English
    QTest::newRow("other in/out: the direction and the kind")
        << "TfrmCKOtherInOut" << QStringList{"lblStoreType", "lblInOutType"} << QStringList{"Direction", "In/out type"};
    QTest::newRow("purchase expense: its one account")
        << "TfrmJHExpense" << QStringList{"lblRePayType"} << QStringList{"Settlement account"};
    QTest::newRow("sales expense: its one account")
        << "TfrmXSExpense" << QStringList{"lblRePayType"} << QStringList{"Settlement account"};
}

// In English each header caption says what its box holds: the other in/out's two type
// boxes say which is the direction and which the kind, an expense's one account reads
// as one.
void TestDocumentKeys::theHeaderCaptionsSayWhichInEnglish()
{
    QFETCH(QString, window);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, captions);
    setLanguage(1);
    QVERIFY(useTheProgramsMainWindow());
    TfrmRootOrderBill* w = open(window);
    QVERIFY(w);
    QStringList shown;
    for (const QString& name : labels) {
        auto* label = w->findChild<QLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        shown << label->text().trimmed();
    }
    QCOMPARE(shown, captions);
}

BRIMTEK_QTEST_MAIN(TestDocumentKeys)
#include "tst_documentkeys.moc"
