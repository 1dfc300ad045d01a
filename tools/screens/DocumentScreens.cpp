// The document window: a goods-received document of three lines, audited, in Chinese
// and in English.
#include "Screens.h"

#include "BaseData.h"
#include "DataSet.h"
#include "Globals.h"
#include "OperatorLogin.h"
#include "RootOrderProbe.h"
#include "ScreenAccountSet.h"

#include <QApplication>

namespace screens {

namespace {

// Saves and audits a document through the window's own commands; its number.
QString DocumentScreensEnterDocument(TfrmRootOrderProbe& w)
{
    // The add command starts the new document, so it comes before any value is set.
    w.bAdd->run();
    w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("P1"));
    w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("S1"));
    w.dtsMain->setValue(QStringLiteral("Memo"), QStringLiteral("十二月第一批到货"));
    const struct {
        const char* goods;
        const char* code;
        const char* quantity;
        // Quantity times price gives 24 x 2.5 = 60, 12 x 3.8 = 45.6 and 40 x 4.25 = 170, or 275.6
        // for the three lines before the 13 percent rate is applied.
        const char* price;
    } lines[] = {{"G1", "g0001", "24", "2.5"}, {"G2", "g0002", "12", "3.8"}, {"G3", "g0003", "40", "4.25"}};
    // A unit set on a line opens the unit chooser; closed without a choice, the line
    // keeps the unit written.
    const ModalRunner previous = BaseDataModalRunner();
    BaseDataModalRunner() = [](QDialog*) { return int(QDialog::Rejected); };
    int row = 0;
    for (const auto& l : lines) {
        // The row is chosen before it is edited, and posted before the next is chosen, so the
        // values of one line can't land on another.
        w.dtsDetail->setRecNo(row++);
        w.dtsDetail->edit();
        // Number and code are both written, and they must name the same seeded goods, as G1 and
        // g0001 do.
        w.dtsDetail->setValue(QStringLiteral("GoodsNo"), QLatin1String(l.goods));
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QLatin1String(l.code));
        w.dtsDetail->setValue(QStringLiteral("Unit"), QStringLiteral("箱"));
        w.dtsDetail->setValue(QStringLiteral("Quantity"), QLatin1String(l.quantity));
        w.dtsDetail->setValue(QStringLiteral("Price"), QLatin1String(l.price));
        w.dtsDetail->setValue(QStringLiteral("TaxRate"), QStringLiteral("13"));
        w.dtsDetail->post();
    }
    // Put back before saving and auditing, so a dialog opened by those commands is not turned down
    // unseen.
    BaseDataModalRunner() = previous;
    w.bSave->run();
    // Auditing works on the saved document, so it follows the save. The number is read after both.
    w.bCheck->run();
    return w.shownOrderNo();
}

} // namespace

// Enters one document through DocumentScreensEnterDocument in a first window, then opens it by
// number in a new window for each language. The pictures therefore show what was stored, not what
// was left on the screen after typing.
bool documentWindow(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    scratchsets::LogInOperator(set.db(), QStringLiteral("001"), QStringLiteral("001"), true);
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
             "('G1', 'g0001', '可口可乐 330ml', 0, '箱'), ('G2', 'g0002', '康师傅红烧牛肉面', 0, '箱'), "
             "('G3', 'g0003', '雀巢咖啡 1+2 原味特浓装', 0, '箱')");
    set.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', '总仓')");
    set.exec("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('P1', '001', '东方贸易公司', 0)");
    // The rows are installed in this set's database before the first probe window is built.
    RootOrderInstallModuleRows(set.db());

    QString number;
    {
        // The entry window closes with this block; just the number is carried over to the windows
        // below.
        TfrmRootOrderProbe w;
        w.show();
        number = DocumentScreensEnterDocument(w);
    }
    // An empty number makes the result false, but both languages are still pictured.
    bool ok = !number.isEmpty();
    for (const auto& [language, name] : {std::pair{0, "document-window-zh"}, {1, "document-window-en"}}) {
        // Set before the window is constructed, so that its texts are made in this language.
        GLanguageFlag = language;
        TfrmRootOrderProbe w;
        // Given before show, so the window opens on the saved document.
        w.strMTableIDValue = number;
        w.resize(1100, 620);
        w.show();
        settle(300);
        ok = save(w, folder, QLatin1String(name)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
