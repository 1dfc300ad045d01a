// The master production plan (audited, partly ordered), the manufacturing order made from
// it (its materials at the order's quantity, audited) and the conversion of sales-order
// lines into plans, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "production/AutoCreatePlan.h"
#include "production/ProductionOrders.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

namespace screens {

namespace {

// Typed into an edit and Enter, as a clerk names a goods or a workshop.
void ProductionScreensType(QLineEdit* edit, const QString& text)
{
    // The old text is selected first so that insert replaces it instead of adding to it. Enter
    // comes last, once the edit holds the whole text.
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
    emit edit->textEdited(edit->text());
    QTest::keyClick(edit, Qt::Key_Return);
}

// Enters a plan for 100 sets of T001, saves and audits it, and returns its number.
// ProductionScreensOrder needs that number to fill its order, so this runs first.
QString ProductionScreensPlan()
{
    TfrmSCMPlan w;
    w.show();
    w.bAdd->run();
    ProductionScreensType(w.suidbGoodsName, QStringLiteral("T001"));
    // Selecting the present value makes the typed digits replace it. Without this, 100 would be
    // typed into whatever the field already holds.
    w.suidbQuantity->selectAll();
    QTest::keyClicks(w.suidbQuantity, QStringLiteral("100"));
    QTest::keyClick(w.suidbQuantity, Qt::Key_Tab);
    w.dbFinishDate->setDate(QDate(2026, 12, 28));
    w.suidbMemo->setText(QStringLiteral("年末礼品备货"));
    // setText does not emit textEdited in Qt, so the signal is sent by hand for whatever listens
    // to user edits.
    emit w.suidbMemo->textEdited(w.suidbMemo->text());
    w.bSave->run();
    w.bCheck->run();
    return w.shownOrderNo();
}

// Makes an order for 60 of the plan's 100 sets, which leaves 40 unordered, and returns the order's
// number. The workshop and employee are set by number and name together, matching the rows
// productionOrderWindows inserts.
QString ProductionScreensOrder(const QString& planNo)
{
    TfrmSCManuOrder w;
    w.show();
    w.bAdd->run();
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("DepartmentName"), QStringLiteral("装配车间"));
        w.dtsMain->setValue(QStringLiteral("EmployeeNo"), QStringLiteral("1111000001"));
        w.dtsMain->setValue(QStringLiteral("EmployeeName"), QStringLiteral("张师傅"));
    }
    // Brings the workshop and employee written under the hold into the controls before the plan
    // fills in the rest.
    w.loadControls();
    // Made from the plan: its goods, quantity and completion date, the materials at 60.
    w.FillFromPlan(planNo);
    // Replaces the quantity taken from the plan; Tab then leaves the field, so the new figure is
    // entered before the save.
    w.suidbQuantity->selectAll();
    QTest::keyClicks(w.suidbQuantity, QStringLiteral("60"));
    QTest::keyClick(w.suidbQuantity, Qt::Key_Tab);
    w.suidbMemo->setText(QStringLiteral("第一批"));
    emit w.suidbMemo->textEdited(w.suidbMemo->text());
    w.bSave->run();
    w.bCheck->run();
    return w.shownOrderNo();
}

template <class Window>
bool ProductionScreensShoot(const QString& number, const QString& folder, const char* stem, QSize size)
{
    // A document that got no number counts as a failure even if both pictures are written.
    bool ok = !number.isEmpty();
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        Window w;
        w.strMTableIDValue = number;
        w.resize(size);
        w.show();
        settle(300);
        ok = save(w, folder, QLatin1String(stem) + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace

bool productionOrderWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    InstallDocumentWindows();
    set.exec("insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('1111000001', 'BM01', '装配车间')");
    set.exec("insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('1111000001', 'YG01', '张师傅')");
    // T001 is the code ProductionScreensPlan types, so this row must exist before the plan is
    // entered. It is the one product here with CombineFlag 1.
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, SRefPrice, CombineFlag) values "
             "('1111000001', 'A001', '复印纸', 'A4 70g', '包', 20, 28, 0), ('1111000002', 'A002', '订书机', '12号', '个', 12, 18, 0), "
             "('1111000003', 'A003', '签字笔', '0.5mm', '支', 1.5, 3, 0), "
             "('1111000009', 'T001', '办公礼品套装', '标准装', '套', 0, 60, 1)");
    // One gift set takes 1 pack of paper, 1 stapler and 4 pens, so an order for 60 sets calls for
    // 60, 60 and 240.
    set.exec("insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('1111000009', '1111000001', 1), "
             "('1111000009', '1111000002', 1), ('1111000009', '1111000003', 4)");
    set.exec("insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values "
             "('XD20261201001', now(), now() + interval '10 days', 1), ('XD20261205002', now(), now() + interval '20 days', 1)");
    // Lines of 40 and 25 gift sets on two audited sales orders, there for the conversion window to
    // offer.
    set.exec("insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
             "('XD20261201001', 1, '1111000009', 40), ('XD20261205002', 1, '1111000009', 25)");
    const QString plan = ProductionScreensPlan();
    const QString order = ProductionScreensOrder(plan);
    // The plan is pictured only after the order has been made from it, so that the picture can
    // show it partly ordered.
    bool ok = ProductionScreensShoot<TfrmSCMPlan>(plan, folder, "production-plan", QSize(1000, 360));
    ok = ProductionScreensShoot<TfrmSCManuOrder>(order, folder, "production-manuorder", QSize(1100, 620)) && ok;
    for (const auto& [language, suffix] : {std::pair{0, "-zh"}, {1, "-en"}}) {
        GLanguageFlag = language;
        TfrmAutoCreatePlan d;
        d.show();
        d.dbgAutoPlan->setFocus();
        // Ticks the current row for the picture. The conversion itself is not run, so the English
        // pass starts from the same order lines.
        d.toggleCurrent();
        settle(300);
        ok = save(d, folder, QStringLiteral("production-autoplan") + QLatin1String(suffix)) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
