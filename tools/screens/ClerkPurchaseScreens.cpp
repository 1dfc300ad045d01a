// The five purchasing windows used as a clerk uses them, on demand (group
// "clerk-purchase"): enter and save, show again, edit, delete a document another one
// still needs, letters in a number box, an over-long remark, Esc in entry, the default
// print-out in Chinese and English written to PDF. Each step and the boxes it raised go
// to stdout; pictures and PDFs to the folder.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "SqlUtil.h"
#include "purchasing/BuyOrder.h"
#include "purchasing/BuyReturnOrder.h"
#include "purchasing/CKJHOrder.h"
#include "purchasing/JHExpense.h"
#include "purchasing/JHPay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <cstdio>

namespace screens {

using report::PreparedReport;
using report::WriteReportPdf;
using report::SetReportOutputHooks;

namespace {

// Carries what the steps share. The account set and the message boxes are references and must
// outlive the run; printed is filled from outside, by the output hooks that clerkPurchasing
// installs. It is initialised by position, so the order of the fields matters.
struct ClerkRun {
    ScreenAccountSet& set;
    RecordingMessageBoxes& boxes;
    QList<PreparedReport> printed;
    QString folder;

    // Prints one step with the boxes raised since the last call and then empties the list. Call it
    // after each step, or its boxes are put down to the next one. The flush keeps the lines
    // written so far if the program ends early.
    void say(const QString& window, const QString& step, const QString& outcome)
    {
        std::printf("%s | %s | %s | boxes: %s\n", qPrintable(window), qPrintable(step), qPrintable(outcome),
                    qPrintable(boxes.messages().join(QStringLiteral(" / "))));
        std::fflush(stdout);
        boxes.clear();
    }
    // Reads a single value as text. An empty bound text counts as no parameter at all, so a
    // statement with a ? needs a non-empty one.
    QString value(const char* sql, const QString& bound = {})
    {
        return ScalarQuery(set.db(), QString::fromUtf8(sql), bound.isEmpty() ? QVariantList{} : QVariantList{bound}).toString();
    }
    // Edits one line of the document and posts it, writing the fields in the order given; row 0 is
    // the first line. If a value is refused by an exception, post() is not reached and the line
    // stays in edit, so the caller has to cancel it.
    void typeLine(TfrmRootOrderBill& w, int row, const QList<QPair<const char*, QString>>& values, bool quiet = true)
    {
        // The hold lives until the method returns, so it covers post() as well. With quiet false
        // there is none, and the window can react to each field as it does to typing.
        std::unique_ptr<FieldSignalHold> hold(quiet ? new FieldSignalHold(*w.dtsDetail) : nullptr);
        w.dtsDetail->setRecNo(row);
        w.dtsDetail->edit();
        for (const auto& [f, v] : values)
            w.dtsDetail->setValue(QLatin1String(f), v);
        w.dtsDetail->post();
    }
    // Typed into a header edit and Enter pressed, as the clerk does.
    void typeEnter(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // setText() does not emit textEdited, so it is the Enter after it that makes the window
        // take the text.
        edit->setText(text);
        key(edit, Qt::Key_Return);
    }
    // Sends press and release straight to the widget, whichever one has the focus. sendEvent()
    // returns after the event is handled and does not take ownership, so the events can live on
    // the stack and the result can be read at once.
    void key(QWidget* target, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    // The window's default print-out in both languages, to PDF.
    void print(TfrmRootOrderBill& w, const QString& window, const char* module)
    {
        // The number serves twice, as the language and as the offset in the query: 0 takes the
        // lowest default report number of the module, 1 the next one.
        for (int language : {0, 1}) {
            GLanguageFlag = language;
            // The Chinese default print-out, then the English one beside it.
            const int reportNo = ScalarQuery(set.db(),
                                             QStringLiteral("select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 "
                                                            "order by ReportNo offset ? limit 1"),
                                             {QLatin1String(module), language})
                                     .toInt();
            // Emptied for each language, so that first() below is this print-out and not the one
            // before.
            printed.clear();
            w.LoadPrintMenu();
            QAction* item = nullptr;
            // The item is known by its object name, Pm and the report number: report 12 would be
            // Pm12. If none matches, the step is reported and the loop goes on with the next
            // language.
            for (QAction* a : w.suiPrintMenu->actions())
                if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
                    item = a;
            if (!item) {
                say(window, QStringLiteral("print"), QStringLiteral("no default print-out in the menu"));
                continue;
            }
            w.PrintMenuClick(item);
            const QString pdf = folder + QStringLiteral("/clerk-%1-%2.pdf").arg(QLatin1String(module), language ? "en" : "zh");
            QString error;
            // The empty test comes first because first() must not be called on an empty list.
            // Nothing captured is reported as failed, with no error text behind it.
            const bool ok = !printed.isEmpty() && WriteReportPdf(printed.first(), pdf, &error);
            say(window, QStringLiteral("print %1").arg(language ? "en" : "zh"), ok ? pdf : QStringLiteral("failed ") + error);
        }
        GLanguageFlag = 0;
    }
    // Opens a new window on a stored document for each language, so the picture shows what was
    // saved and not what was left in the window that typed it. Window must have a default
    // constructor and take the document's number in strMTableIDValue.
    template <class Window>
    void shoot(const QString& number, const char* stem)
    {
        for (int language : {0, 1}) {
            GLanguageFlag = language;
            Window w;
            w.strMTableIDValue = number;
            w.resize(1100, 620);
            w.show();
            settle(200);
            save(w, folder, QStringLiteral("clerk-%1-%2").arg(QLatin1String(stem), language ? "en" : "zh"));
        }
        GLanguageFlag = 0;
    }
    // Steps every window shares: letters in a number box of the lines, an over-long
    // remark, Esc in the grid, then cancel.
    void entryAbuse(TfrmRootOrderBill& w, const QString& window, const char* numberField)
    {
        // The window must already show a saved document, as everything here starts from Edit.
        w.bEdit->run();
        try {
            typeLine(w, 0, {{numberField, QStringLiteral("abc")}}, false);
            say(window, QStringLiteral("letters in %1").arg(QLatin1String(numberField)),
                QStringLiteral("accepted: ") + w.dtsDetail->value(QLatin1String(numberField)).toString());
        } catch (const std::exception& e) {
            // The exception left typeLine() before post(), so the half-written line is given up
            // here before the next step.
            w.dtsDetail->cancel();
            say(window, QStringLiteral("letters in %1").arg(QLatin1String(numberField)), QStringLiteral("refused: ") + QString::fromUtf8(e.what()));
        }
        // A window without this edit skips the step and prints no line for it.
        if (auto* memo = w.findChild<QLineEdit*>(QStringLiteral("suidbMemo"))) {
            memo->setText(QString(400, QChar(0x5907)));
            // Text set from code emits neither of these signals, so both are sent by hand, in the
            // order typing would send them.
            emit memo->textEdited(memo->text());
            emit memo->editingFinished();
            w.bSave->run();
            say(window, QStringLiteral("400-character remark saved"),
                QStringLiteral("state %1, stored length %2").arg(w.toolbarKind()).arg(w.dtsMain->value(QStringLiteral("Memo")).toString().size()));
        }
        // State 3 is taken as having nothing to cancel. In any other state the edit is still open,
        // for instance after a refused save, and is closed before Edit is pressed again.
        if (w.toolbarKind() != 3)
            w.bCancel->run();
        w.bEdit->run();
        w.dbgDetail->setFocus();
        // Esc goes first to the grid and then to the window, with the state printed after each, so
        // the output tells which of the two ended the edit.
        key(w.dbgDetail, Qt::Key_Escape);
        say(window, QStringLiteral("Esc in the lines while editing"), QStringLiteral("state %1").arg(w.toolbarKind()));
        key(&w, Qt::Key_Escape);
        say(window, QStringLiteral("Esc on the window while editing"), QStringLiteral("state %1, visible %2").arg(w.toolbarKind()).arg(w.isVisible()));
        if (w.toolbarKind() != 3)
            w.bCancel->run();
        say(window, QStringLiteral("cancel"), QStringLiteral("state %1").arg(w.toolbarKind()));
    }
};

} // namespace

// Runs the documents in the order they depend on each other: the order is audited, the receipt
// takes its lines, and only then is the order un-audited and deleted to see what happens. The
// numbers the windows give are kept outside their blocks for the later steps.
bool clerkPurchasing(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    RecordingMessageBoxes boxes;
    // Questions get Yes unless told otherwise, so a confirmation does not stop the run and the
    // step is really tried.
    boxes.defaultAnswer = mrYes;
    LogInForBaseData();
    // A picker that opens is named and closed: the typed code should have found the record.
    BaseDataModalRunner() = [](QDialog* d) {
        std::printf("  (dialog %s opened, closed)\n", qPrintable(d->objectName() + QLatin1Char(' ') + d->windowTitle()));
        return int(QDialog::Rejected);
    };
    GOperatorName = QStringLiteral("系统管理员");
    InstallDocumentWindows();
    InstallReportHooks();
    ClerkRun run{set, boxes, {}, folder};
    // Both hooks append to the same list, so a print-out is caught whichever of the two is called.
    // They refer to run and must be taken out before it goes.
    SetReportOutputHooks({[&run](const PreparedReport& r) { run.printed << r; }, [&run](const PreparedReport& r) { run.printed << r; }});
    GPrintPreview = true;
    // Keys and codes are the same short text, so what is typed into a window also serves in the
    // queries. NeedPay starts at 0, the stock of G1 at 10 and the account at 1000, which gives the
    // figures printed after the audits a known start.
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) values "
             "('S', 'S', '东方纸业有限公司', 0, 0)");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'W', '总仓')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice) values "
             "('G1', 'G1', '复印纸', 'A4 70g', '包', 8), ('G2', 'G2', '订书机', '12号', '个', 0)");
    set.exec("insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('E1', 'F01', '运输费', '00000003')");
    set.exec("insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W', 10)");
    set.exec("update JBAccountDetail set Amount = 1000 where AccSubjectNo = '0000000001'");

    // ---- purchase order
    QString order;
    {
        const QString n = QStringLiteral("order");
        TfrmBuyOrder w;
        w.show();
        w.bAdd->run();
        run.typeEnter(w.suidbSupplier, QStringLiteral("S"));
        run.typeEnter(w.suidbStoreName, QStringLiteral("W"));
        run.say(n, QStringLiteral("supplier and store typed by code"),
                w.dtsMain->value(QStringLiteral("SupplierName")).toString() + QLatin1Char('/') + w.dtsMain->value(QStringLiteral("StoreName")).toString());
        // The goods code is posted on its own before quantity and price, so that whatever the
        // window fills in for the product cannot overwrite them. The lines are 10 × 10 and 5 × 20,
        // 100 each before any tax.
        run.typeLine(w, 0, {{"GoodsCode", QStringLiteral("G1")}}, false);
        run.typeLine(w, 0, {{"Quantity", QStringLiteral("10")}, {"Price", QStringLiteral("10")}}, false);
        run.typeLine(w, 1, {{"GoodsCode", QStringLiteral("G2")}}, false);
        run.typeLine(w, 1, {{"Quantity", QStringLiteral("5")}, {"Price", QStringLiteral("20")}}, false);
        run.say(n, QStringLiteral("two lines typed"), QStringLiteral("footer amount ") + w.dbgDetail->footerValue(QStringLiteral("Amount")));
        w.bSave->run();
        order = w.shownOrderNo();
        run.say(n, QStringLiteral("save"), QStringLiteral("number %1, state %2, amount %3").arg(order).arg(w.toolbarKind()).arg(run.value("select Amount from JHOrder where OrderNo = ?", order)));
        // Loads the document again, so the line count comes from what was stored.
        w.ReloadBill();
        run.say(n, QStringLiteral("show again"), QStringLiteral("lines %1").arg(w.lbRecordCount->text()));
        run.entryAbuse(w, n, "Quantity");
        w.bCheck->run();
        run.say(n, QStringLiteral("audit"), QStringLiteral("CheckFlag %1").arg(run.value("select CheckFlag from JHOrder where OrderNo = ?", order)));
        // Stored and shown length are printed side by side to reveal a remark cut on the way;
        // coalesce makes a missing one count as 0.
        run.say(n, QStringLiteral("stored remark"), QStringLiteral("length %1, shown %2").arg(run.value("select length(coalesce(Memo,'')) from JHOrder where OrderNo = ?", order)).arg(w.dtsMain->value(QStringLiteral("Memo")).toString().size()));
        run.print(w, n, "frmBuyOrder");
    }
    run.shoot<TfrmBuyOrder>(order, "order");

    // ---- goods received from the order
    QString received;
    {
        const QString n = QStringLiteral("received");
        TfrmCKJHOrder w;
        w.show();
        w.bAdd->run();
        w.suiCmbInStoreType->setCurrentIndex(0);
        // The lines come from the order's number and are not typed, so the order must have been
        // saved before.
        w.TakeSourceLines(order, false);
        w.bSave->run();
        received = w.shownOrderNo();
        run.say(n, QStringLiteral("taken from the order and saved"), QStringLiteral("number %1, state %2, amount %3").arg(received).arg(w.toolbarKind()).arg(run.value("select Amount from CKJHCheck where OrderNo = ?", received)));
        w.ReloadBill();
        run.say(n, QStringLiteral("show again"), QStringLiteral("lines %1, type %2").arg(w.lbRecordCount->text(), w.suiCmbInStoreType->currentText()));
        run.entryAbuse(w, n, "Quantity");
        w.bCheck->run();
        run.say(n, QStringLiteral("audit"), QStringLiteral("stock G1 %1, NeedPay %2").arg(run.value("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), run.value("select NeedPay from JBSupplier where SupplierNo = 'S'")));
        run.print(w, n, "frmCKJHOrder");
    }
    run.shoot<TfrmCKJHOrder>(received, "received");
    {
        // The order the receipt came from is still needed.
        TfrmBuyOrder w;
        w.strMTableIDValue = order;
        w.show();
        // Both attempts are judged by the database and not by the window: CheckFlag 1 and a count
        // of 1 mean that the order is unchanged and still there.
        w.bUnCheck->run();
        run.say(QStringLiteral("order"), QStringLiteral("un-audit after a receipt"), QStringLiteral("CheckFlag %1").arg(run.value("select CheckFlag from JHOrder where OrderNo = ?", order)));
        w.bDeleteOrder->run();
        run.say(QStringLiteral("order"), QStringLiteral("delete after a receipt"), QStringLiteral("still there: %1").arg(run.value("select count(*) from JHOrder where OrderNo = ?", order)));
    }

    // ---- purchase return from the order
    QString ret;
    {
        const QString n = QStringLiteral("return");
        TfrmBuyReturnOrder w;
        w.show();
        w.bAdd->run();
        run.typeEnter(w.suidbSupplier, QStringLiteral("S"));
        run.typeEnter(w.suidbStoreName, QStringLiteral("W"));
        run.typeLine(w, 0, {{"GoodsCode", QStringLiteral("G1")}}, false);
        run.typeLine(w, 0, {{"Quantity", QStringLiteral("2")}, {"Price", QStringLiteral("10")}}, false);
        w.bSave->run();
        ret = w.shownOrderNo();
        run.say(n, QStringLiteral("save"), QStringLiteral("number %1, state %2, amount %3").arg(ret).arg(w.toolbarKind()).arg(run.value("select Amount from JHReOrder where OrderNo = ?", ret)));
        run.entryAbuse(w, n, "Price");
        run.print(w, n, "frmBuyReturnOrder");
        // This document was never audited and nothing here was made from it, unlike the order
        // above. A count of 0 means that it is gone.
        w.bDeleteOrder->run();
        run.say(n, QStringLiteral("delete"), QStringLiteral("still there: %1").arg(run.value("select count(*) from JHReOrder where OrderNo = ?", ret)));
    }

    // ---- expense
    QString expense;
    {
        const QString n = QStringLiteral("expense");
        TfrmJHExpense w;
        w.show();
        w.bAdd->run();
        run.typeEnter(w.suidbSupplier, QStringLiteral("S"));
        // The line is found by the name of the expense, so the text must match the JBExpense row
        // inserted above.
        run.typeLine(w, 0, {{"ExpenseName", QStringLiteral("运输费")}}, false);
        run.typeLine(w, 0, {{"Amount", QStringLiteral("35.5")}}, false);
        run.say(n, QStringLiteral("line by expense name"), w.dtsDetail->value(QStringLiteral("ExpenseName")).toString() + QStringLiteral(", footer ") + w.dbgDetail->footerValue(QStringLiteral("Amount")));
        w.bSave->run();
        expense = w.shownOrderNo();
        run.say(n, QStringLiteral("save"), QStringLiteral("number %1, state %2, amount %3").arg(expense).arg(w.toolbarKind()).arg(run.value("select Amount from JHExpense where OrderNo = ?", expense)));
        run.entryAbuse(w, n, "Amount");
        w.bCheck->run();
        run.say(n, QStringLiteral("audit"), QStringLiteral("NeedPay %1").arg(run.value("select NeedPay from JBSupplier where SupplierNo = 'S'")));
        run.print(w, n, "frmJHExpense");
    }
    run.shoot<TfrmJHExpense>(expense, "expense");

    // ---- payment of the receipt
    QString pay;
    {
        const QString n = QStringLiteral("payment");
        TfrmJHPay w;
        w.show();
        w.bAdd->run();
        w.suicmbPayType->setCurrentIndex(4);
        // setCurrentIndex() does not emit activated, which stands for a choice by the user, so it
        // is sent by hand.
        emit w.suicmbPayType->activated(4);
        run.typeEnter(w.suidbSupplierName, QStringLiteral("S"));
        run.typeEnter(w.suidbRePayName, QStringLiteral("现金"));
        w.suidbAmount->setText(QStringLiteral("abc"));
        emit w.suidbAmount->textEdited(w.suidbAmount->text());
        emit w.suidbAmount->editingFinished();
        run.say(n, QStringLiteral("letters in the amount"), QStringLiteral("shown '%1', stored '%2'").arg(w.suidbAmount->text(), w.dtsMain->value(QStringLiteral("Amount")).toString()));
        // Replaces the letters before saving, so the save is tried with a valid amount.
        w.suidbAmount->setText(QStringLiteral("30"));
        emit w.suidbAmount->textEdited(w.suidbAmount->text());
        emit w.suidbAmount->editingFinished();
        w.bSave->run();
        pay = w.shownOrderNo();
        run.say(n, QStringLiteral("direct payment saved"), QStringLiteral("number %1, state %2, account %3").arg(pay).arg(w.toolbarKind()).arg(w.dtsMain->value(QStringLiteral("RePayName")).toString()));
        w.bCheck->run();
        run.say(n, QStringLiteral("audit"), QStringLiteral("cash %1").arg(run.value("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'")));
        run.print(w, n, "frmJHPay");
    }
    run.shoot<TfrmJHPay>(pay, "payment");
    // The hooks hold a reference to run, which ends with this function.
    SetReportOutputHooks({});
    GPrintPreview = false;
    // Dialogs run modally again; with the runner set above, later screens would have each one
    // closed at once.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    // This tells only that the set opened. How the steps went is read from the lines on stdout.
    return true;
}

} // namespace screens
