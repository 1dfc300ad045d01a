// The goods card, the customer editor and the goods picker with demonstration rows.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "BaseDataInstall.h"
#include "ClientInfo.h"
#include "DataSet.h"
#include "EmployeeInfo.h"
#include "Globals.h"
#include "GoodsEdit.h"
#include "GoodsPictures.h"
#include "MainForm.h"
#include "PagedQueryModel.h"
#include "PartnerTypes.h"
#include "Grid/BrimGrid.h"
#include "DataRoutines.h"
#include "SelectGoods.h"
#include "SelectStore.h"
#include "SqlUtil.h"

#include <QBuffer>
#include <QDialog>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace screens {

namespace {

// A product picture: a green tin with its name.
QByteArray teaPicture()
{
    // RGB32 has no alpha channel, which suits the JPG written at the end: that format stores none.
    QImage picture(360, 300, QImage::Format_RGB32);
    {
        // The painter has a block of its own so that it has finished with the image before the
        // image is saved.
        QPainter p(&picture);
        QLinearGradient g(0, 0, 0, 300);
        g.setColorAt(0, QColor(0xe8, 0xf5, 0xe9));
        g.setColorAt(1, QColor(0x66, 0xbb, 0x6a));
        p.fillRect(picture.rect(), g);
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        // No pen, so the tin has no outline. Text is drawn with the pen, which is why a white one
        // is set before the name.
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(90, 70, 180, 170), 16, 16);
        p.setPen(Qt::white);
        // font() gives a font to copy from: the new size counts only once the copy is handed back
        // with setFont().
        QFont f = p.font();
        f.setPixelSize(44);
        p.setFont(f);
        p.drawText(QRect(90, 70, 180, 170), Qt::AlignCenter, QStringLiteral("绿茶"));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name whose ending could tell it.
    picture.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

// Fills the set with one product and what it refers to, opens the card on that product's key and
// takes two pictures, one for each tab page. The result is true only if the rows went in and both
// pictures were saved.
bool goodsCard(const QString& folder)
{
    ScreenAccountSet set;
    LogInForBaseData();
    set.exec("insert into JBBrand (BrandNo, BrandCode, BrandName) values "
             "('1111000001', '01', '西湖茶业'), ('1111000002', '02', '山野农庄')");
    set.exec("insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
             "values ('11110001', '01', '茶叶冲饮', 0, '11110001')");
    // The unit prices follow from the base prices and the unit quantities. A small unit is half a
    // base unit (SmallUnitQty 2), so 68, 98 and 92 become 34, 49 and 46; a big unit is twelve
    // (BigUnitQty 12), so they become 816, 1176 and 1104. Change a base price and its two derived
    // prices must change too.
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, GoodsTypeNo, BrandNo, Model, Weight, "
             "ProduceArea, ProduceName, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, BigUnitQty, BRefPrice, SRefPrice, "
             "MemberPrice, CostPrice, NewFlag, Memo, MaxStorage, MinStorage, SUBRefPrice, SUSRefPrice, SUMemberPrice, "
             "BUBRefPrice, BUSRefPrice, BMemberPrice) values "
             "('1111000010', '00010', '精品绿茶礼盒', '6920261213015', '11110001', '1111000001', '250g×2罐', '0.6kg', "
             "'浙江杭州', '西湖茶业有限公司', '盒', '罐', 2, '箱', 12, 68, 98, 92, 66.5, 1, '春季新茶，礼盒装', 200, 20, "
             "34, 49, 46, 816, 1176, 1104)");
    // Two further bar codes for the same product, told apart by UnitType; the first one stands in
    // the JBGoods row itself.
    set.exec("insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values "
             "('1111000010', '6920261213992', 2), ('1111000010', '6920261213985', 1)");
    // The inserts are not checked one by one. The set is asked once here, before a window opens on
    // incomplete rows.
    if (!set.ok())
        return false;
    // The picture is raw bytes, so it goes in as a bound parameter and not as text inside the
    // statement.
    ExecQuery(set.db(), "insert into JBGoodsPicture (GoodsNo, Picture, DownLogNo) values ('1111000010', ?, 1)", {teaPicture()});
    DownloadPictures("JBGoodsPicture", false);

    // Declared before the card so that it outlives it: locals are destroyed in reverse order.
    QWidget owner;
    TfrmGoodsEdit card(&owner);
    QString sql;
    GetModuleSQL(QStringLiteral("SQLGoods"), sql);
    card.strTableName = QStringLiteral("JBGoods");
    card.strTableKey = QStringLiteral("GoodsNo");
    // The condition 1=1 holds for every row, so it narrows nothing. The product wanted is named by
    // the table, the key field and the key value.
    card.strBaseSQL = FillCondition(sql, QStringLiteral("1=1"));
    card.strKeyValue = QStringLiteral("1111000010");
    card.intEdit = 2;
    // The fields above are set first, so that they are in place for whatever the card reads when
    // it is shown. show() returns at once, which lets the code below drive the card.
    card.show();
    settle(100);
    bool ok = save(card, folder, QStringLiteral("goods-card"));
    card.pgcGoods->setCurrentWidget(card.tsOther);
    settle(50);
    // save() stands before && ok on purpose: the second picture is then taken even if the first
    // failed, and the failure is still kept in the result.
    ok = save(card, folder, QStringLiteral("goods-card-other")) && ok;
    card.reject();
    return ok;
}

// Presses Edit in the customer window and takes the picture from inside the call that would have
// run the editor modally. ok can turn true only in that runner, so the result is false if no
// dialog came up.
bool customerEditor(const QString& folder)
{
    ScreenAccountSet set;
    LogInForBaseData();
    InstallBaseDataWindows();
    set.exec("insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
             "('11110001', '001', '批发客户', 0, '11110001')");
    set.exec("insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag) values "
             "('1111000001', '001', '王小明', 1)");
    set.exec("insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values "
             "('1111000001', '01', 'VIP客户'), ('1111000002', '02', '普通客户')");
    set.exec("insert into KHBSourece values ('01', '老客户介绍')");
    set.exec("insert into KHBStatus values ('01', '合作中')");
    set.exec("insert into KHBCreditLevel values ('01', 'AAA')");
    set.exec("insert into KHBClientKind values ('01', '经销商')");
    set.exec("insert into KHBIndustry values ('01', '五金建材')");
    // The keys in this row point at the rows inserted above: category, employee and level by their
    // numbers, and the source, status, credit, kind and industry by '01'. Renumber one of those
    // and this row must follow.
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, EmployeeNo, TelePhone, Fax, MobilePhone, "
             "PostNo, Email, Url, LinkMan, LegMan, Address, SendAddress, ClientLevelNo, PriceLevel, AccounType, "
             "SDayMax, SAmountMax, BankNo, BankAccount, PreAmount, NeedRecive, AdvanceAmount, SaleAmount, SaleCount, "
             "KHSoureceNo, KHStatusNo, CreditNo, ClientKindNo, IndustryNo, Demand, Memo, NewFlag, StopFlag) values "
             "('1111000001', '0001', '广州华南五金有限公司', '11110001', '1111000001', '020-87654321', "
             "'020-87654322', '13800138000', '510000', 'sales@hnwj.cn', 'www.hnwj.cn', '李建国', '陈志强', "
             "'广州市天河区天河路385号', '广州市白云区太和镇工业园8号仓', '1111000001', 2, 1, 30, 50000, "
             "'中国工商银行天河支行', '3602 0012 0920 0123 456', 12000, 18650.50, 2000, 286400, 42, '01', '01', "
             "'01', '01', '01', '每月采购五金配件，要求送货上门', '长期合作客户', 0, 0)");
    if (!set.ok())
        return false;
    bool ok = false;
    bool shown = false;
    // The editor is modal: grab it from inside its own run instead of an event loop.
    const ModalRunner previous = BaseDataModalRunner();
    // Stands in for the modal run: it shows the dialog, takes the picture, hides it and answers
    // Rejected, so the caller goes on as after a cancelled edit.
    BaseDataModalRunner() = [&](QDialog* d) {
        shown = true;
        d->show();
        settle(100);
        ok = save(*d, folder, QStringLiteral("customer-editor"));
        d->hide();
        return int(QDialog::Rejected);
    };
    {
        // The window has its own block, so it is gone before the earlier runner is put back.
        TfrmClientInfo w;
        w.show();
        w.bEdit->run();
    }
    // The runner is shared state and the lambda refers to locals of this function. Left in place,
    // it would be called with dangling references by the next dialog.
    BaseDataModalRunner() = previous;
    return shown && ok;
}

// Shows the picker, marks four goods by real mouse clicks and takes one picture. The order
// matters: exposed first, then sorted, then clicked, because a click needs the row's final place
// on the screen.
bool goodsPicker(const QString& folder)
{
    ScreenAccountSet set;
    LogInForBaseData();
    InstallBaseDataWindows();
    // AutoCode is the path from the root: the parent's AutoCode followed by the own number.
    // Category 11110002 under 11110001 therefore has 1111000111110002, while a root has ParentNo 0
    // and its own number alone.
    set.exec("insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
             "('11110001', '01', '五金工具', 0, '11110001'), "
             "('11110002', '0101', '紧固件', 11110001, '1111000111110002'), "
             "('11110003', '0102', '手动工具', 11110001, '1111000111110003'), "
             "('11110004', '02', '电子元件', 0, '11110004'), "
             "('11110005', '03', '办公用品', 0, '11110005')");
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, SRefPrice, GoodsTypeNo) values "
             "('1111000001', '10001', '不锈钢螺丝', '6901234500011', 'M6×20', '盒', 12.50, '11110002'), "
             "('1111000002', '10002', '不锈钢螺母', '6901234500028', 'M6', '盒', 8.00, '11110002'), "
             "('1111000003', '10003', '平垫圈', '6901234500035', 'Φ6', '包', 3.20, '11110002'), "
             "('1111000004', '10004', '六角扳手套装', '6901234500042', '9件套', '套', 45.00, '11110003'), "
             "('1111000005', '10005', '十字螺丝刀', '6901234500059', 'PH2×100', '把', 15.80, '11110003'), "
             "('1111000006', '10006', '尖嘴钳', '6901234500066', '6寸', '把', 22.00, '11110003'), "
             "('1111000007', '20001', '电阻 10kΩ', '6901234500073', '1/4W', '只', 0.05, '11110004'), "
             "('1111000008', '20002', '电解电容 100μF', '6901234500080', '25V', '只', 0.30, '11110004'), "
             "('1111000009', '30001', 'A4 复印纸', '6901234500097', '70g 500张', '包', 23.00, '11110005'), "
             "('1111000010', '30002', '中性笔', '6901234500103', '0.5mm 黑', '支', 1.50, '11110005')");
    if (!set.ok())
        return false;
    QWidget receiver;
    // The pointer owns the picker. It is declared after the receiver, so the picker is deleted
    // while the receiver still exists.
    std::unique_ptr<TfrmSelectGoods> s(NewGoodsPicker(&receiver));
    s->resize(1000, 560);
    s->show();
    // Gives false if the window does not appear in time; the clicks below would then have no
    // laid-out rows to land on.
    if (!QTest::qWaitForWindowExposed(s.get()))
        return false;
    s->dbgSelect->sortByTitle(s->pagedSelect->fieldIndex("GoodsCode"));
    // Finds a product by its key and gives its row in the source model, or -1 if it is not there.
    // The display order plays no part in this number.
    auto rowOf = [&](const char* key) {
        for (int r = 0; r < s->rowCount(); ++r)
            if (s->valueAt(r, QStringLiteral("GoodsNo")).toString() == QLatin1String(key))
                return r;
        return -1;
    };
    // Rows are marked as the operator marks them: a click on each.
    for (const char* key : {"1111000002", "1111000004", "1111000005", "1111000009"}) {
        // The grid shows the proxy's order, so the source row has to be mapped before the view can
        // be asked where it is.
        const QModelIndex i = s->dbgSelect->proxy()->mapFromSource(s->dbgSelect->sourceModel()->index(rowOf(key), 1));
        // Scrolled into view first: the click needs a rectangle that lies inside the visible area.
        s->dbgSelect->scrollTo(i);
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the grid around it.
        QTest::mouseClick(s->dbgSelect->viewport(), Qt::LeftButton, {}, s->dbgSelect->visualRect(i).center());
    }
    s->setCurrentRow(rowOf("1111000009"));
    settle(100);
    return save(*s, folder, QStringLiteral("goods-picker"));
}

} // namespace screens

namespace screens {

namespace {
// Categories and employees come first, then the customers that refer to them. The first customer
// sits in the subcategory 11110003 and the third directly in its parent 11110001. The third
// customer and the third employee carry StopFlag 1.
void seedPartners(ScreenAccountSet& set)
{
    set.exec("insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
             "('11110001', '001', '批发客户', 0, '11110001'), ('11110002', '002', '零售客户', 0, '11110002'), "
             "('11110003', '00101', '华南批发', 11110001, '1111000111110003')");
    set.exec("insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) values "
             "('1111000001', '001', '王小明', 1, 0), ('1111000002', '002', '李红', 1, 0), "
             "('1111000003', '003', '赵强', 0, 1)");
    // NeedRecive against PreAmount gives three different cases: 18650.50 over 12000 leaves
    // 6650.50, 320 over 0 leaves 320, and 500 over 500 leaves nothing.
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, EmployeeNo, LinkMan, TelePhone, "
             "MobilePhone, Address, PreAmount, NeedRecive, SAmountMax, SDayMax, Memo, StopFlag) values "
             "('1111000001', '0001', '广州华南五金有限公司', '11110003', '1111000001', '陈经理', '020-87654321', "
             "'13800138000', '广州市天河区体育西路 88 号', 12000, 18650.50, 50000, 30, '长期合作客户', 0), "
             "('1111000002', '0002', '城东便利店', '11110002', '1111000002', '刘女士', '020-12345678', "
             "'13900139000', '广州市越秀区东风路 12 号', 0, 320, 2000, 7, '', 0), "
             "('1111000003', '0003', '北方物资公司', '11110001', '1111000001', '孙先生', '010-66668888', "
             "'13700137000', '北京市朝阳区建国路 1 号', 500, 500, 10000, 15, '已停止合作', 1)");
}

// Logged in, the base-data windows installed and the partners above in the set.
bool openPartnerSet(ScreenAccountSet& set)
{
    LogInForBaseData();
    InstallBaseDataWindows();
    seedPartners(set);
    // Both callers stop with false on this answer before they open a window.
    return set.ok();
}
} // namespace

bool listWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!openPartnerSet(set))
        return false;
    bool ok = true;
    {
        // A category clicked in the tree, then a row saved and the list refreshed: the
        // module's columns stay, and the saved row is selected where its code puts it.
        TfrmClientInfo w;
        w.resize(1100, 460);
        w.show();
        settle(200);
        // The search is recursive, so the category is found at any depth. The list may be empty,
        // hence the test before first().
        const auto wholesale = w.suiTreeType->findItems(QStringLiteral("批发客户"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!wholesale.isEmpty()) {
            w.suiTreeType->setCurrentItem(wholesale.first());
            // Setting the current item from code is not a click, so the click handler is called
            // directly.
            w.typeTreeClick(wholesale.first());
        }
        settle(200);
        ok = save(w, folder, QStringLiteral("customers-tree-click")) && ok;
        w.suiTreeType->setCurrentItem(w.suiTreeType->topLevelItem(0));
        w.typeTreeClick(w.suiTreeType->topLevelItem(0));
        // Written straight to the database, so the open window learns of it only through
        // RefreshList(). Compared as text, the code 00025 falls between 0002 and 0003, not at the
        // end.
        set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo, EmployeeNo, LinkMan, TelePhone, Address, "
                 "StopFlag) values ('1111000004', '00025', '南湖文具批发部', '11110001', '1111000002', '周先生', "
                 "'020-33334444', '广州市海珠区南湖路 5 号', 0)");
        w.RefreshList(QStringLiteral("1111000004"));
        settle(200);
        ok = save(w, folder, QStringLiteral("customers-after-save")) && ok;
    }
    // The language is set before the second window is built; the first one is already destroyed.
    GLanguageFlag = 1;
    {
        TfrmClientInfo w;
        w.resize(1100, 460);
        w.show();
        settle(200);
        ok = save(w, folder, QStringLiteral("customers-en")) && ok;
    }
    // The flag is global, so it goes back to 0 for the screens that run after this one.
    GLanguageFlag = 0;
    return ok;
}

// Drives one main window through its display modes by the same command names, then pictures two
// small windows on their own. The three lists are opened once and stay open from the tiled
// pictures to the tabbed one.
bool layouts(const QString& folder)
{
    ScreenAccountSet set;
    if (!openPartnerSet(set))
        return false;
    bool ok = true;
    {
        TfrmMain w;
        w.resize(1600, 1000);
        w.show();
        // Stopped so that its timeouts do not fire between the pictures.
        w.Timer1->stop();
        w.setTabbedDisplay(false);
        settle(100);
        ok = save(w, folder, QStringLiteral("layout-mainwindow-large")) && ok;
        w.runCommand(QStringLiteral("NJBClient"));
        w.runCommand(QStringLiteral("NJBSupplier"));
        w.runCommand(QStringLiteral("NJBEmployee"));
        settle(100);
        w.runCommand(QStringLiteral("WindowTileHorizontal1"));
        settle(200);
        ok = save(w, folder, QStringLiteral("layout-tiled-horizontal")) && ok;
        w.runCommand(QStringLiteral("WindowArrange1"));
        settle(200);
        ok = save(w, folder, QStringLiteral("layout-tiled")) && ok;
        // Tabs come last: the two arranging commands above run while the tabbed display is off.
        w.setTabbedDisplay(true);
        settle(100);
        ok = save(w, folder, QStringLiteral("layout-tabbed")) && ok;
        std::printf("title: %s\n", qPrintable(w.windowTitle()));
    }
    {
        TfrmSelectEmployee picker;
        picker.show();
        settle(200);
        ok = save(picker, folder, QStringLiteral("layout-employee-picker")) && ok;
    }
    {
        TfrmClientTpye tree;
        tree.show();
        settle(200);
        ok = save(tree, folder, QStringLiteral("layout-category-tree")) && ok;
    }
    return ok;
}

} // namespace screens
