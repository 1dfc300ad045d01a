// The transfer between settlement accounts (cash paid into the bank, the bank paying
// out petty cash) and the other expense, audited, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "finance/FinanceBill.h"

namespace screens {

namespace {

// Enters one transfer through the window's own buttons (add, save, audit) and returns the number
// the window shows afterwards. The window is local and gone on return, so that number is all
// FinanceScreensShoot has to reopen the document.
QString FinanceScreensTransfer()
{
    TfrmCWBank w;
    w.show();
    w.bAdd->run();
    {
        // This hold ends with its block, before the detail lines are written under a hold of their
        // own.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("十二月现金存行"));
    }
    const struct {
        const char* out;
        const char* outCode;
        const char* outName;
        const char* in;
        const char* inCode;
        const char* inName;
        const char* amount;
    } lines[] = {{"0000000001", "001", "现金", "0000000002", "002", "工商银行", "5000"},
                 {"0000000002", "002", "工商银行", "0000000001", "001", "现金", "800"},
                 {"0000000003", "003", "零售账户", "0000000002", "002", "工商银行", "1250.5"}};
    int row = 0;
    // Declared after the window, so it is released first on return. It stays in force through the
    // save and the audit as well as the loop.
    FieldSignalHold hold(*w.dtsDetail);
    for (const auto& l : lines) {
        // Record numbers start at 0: the three lines go to rows 0, 1 and 2, each edited in place
        // and posted before the next move. Nothing is appended here.
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("OutRePayType"), QLatin1String(l.out));
        w.dtsDetail->setValue(QStringLiteral("OutRePayCode"), QLatin1String(l.outCode));
        // Names are Chinese UTF-8 text and need fromUtf8. QLatin1String would turn each byte into
        // a character, so 现金 would come out as six wrong characters instead of two. Codes and
        // amounts are plain ASCII.
        w.dtsDetail->setValue(QStringLiteral("OutRePayName"), QString::fromUtf8(l.outName));
        w.dtsDetail->setValue(QStringLiteral("InRePayType"), QLatin1String(l.in));
        w.dtsDetail->setValue(QStringLiteral("InRePayCode"), QLatin1String(l.inCode));
        w.dtsDetail->setValue(QStringLiteral("InRePayName"), QString::fromUtf8(l.inName));
        w.dtsDetail->setValue(QStringLiteral("Amount"), QLatin1String(l.amount));
        w.dtsDetail->post();
    }
    w.bSave->run();
    w.bCheck->run();
    return w.shownOrderNo();
}

QString FinanceScreensExpense()
{
    TfrmCWExpense w;
    w.show();
    w.bAdd->run();
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
        w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("十二月办公费用"));
    }
    // The header values went straight into the data set under the hold, so the controls are loaded
    // from it before the save.
    w.loadControls();
    // The numbers E1 and E2 have to match the JBExpense rows that financeWindows inserts first.
    // The two lines come to 3000 + 420.8 = 3420.8.
    const struct {
        const char* no;
        const char* code;
        const char* name;
        const char* amount;
    } lines[] = {{"E1", "F01", "房租", "3000"}, {"E2", "F02", "水电费", "420.8"}};
    int row = 0;
    FieldSignalHold hold(*w.dtsDetail);
    for (const auto& l : lines) {
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("ExpenseNo"), QLatin1String(l.no));
        w.dtsDetail->setValue(QStringLiteral("ExpenseCode"), QLatin1String(l.code));
        w.dtsDetail->setValue(QStringLiteral("ExpenseName"), QString::fromUtf8(l.name));
        w.dtsDetail->setValue(QStringLiteral("Amount"), QLatin1String(l.amount));
        w.dtsDetail->post();
    }
    w.bSave->run();
    w.bCheck->run();
    return w.shownOrderNo();
}

template <class Window>
bool FinanceScreensShoot(const QString& number, const QString& folder, const char* stem)
{
    // An empty number makes the result false, but the pictures are still attempted.
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        // The language is set before the window is constructed, and each pass builds a new window,
        // so no text is carried over from the other language.
        GLanguageFlag = language;
        Window w;
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        // save stands before "&& ok" so that an earlier failure does not skip this picture. The
        // stem finance-transfer gives finance-transfer-zh and finance-transfer-en.
        ok = save(w, folder, QLatin1String(stem) + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

bool financeWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
             "('E1', 'F01', '房租', '00000002'), ('E2', 'F02', '水电费', '00000002')");
    // Without a where clause this sets each row to 20000, well above what the documents take out
    // of one account: the cash account gives 5000 to the bank and 3420.8 for the expense.
    set.exec("update JBAccountDetail set Amount = 20000");
    const QString transfer = FinanceScreensTransfer();
    const QString expense = FinanceScreensExpense();
    bool ok = FinanceScreensShoot<TfrmCWBank>(transfer, folder, "finance-transfer");
    ok = FinanceScreensShoot<TfrmCWExpense>(expense, folder, "finance-expense") && ok;
    return ok;
}

} // namespace screens
