// The tool windows in Chinese and in English: the import's field page over a workbook,
// the barcode window with a label list, and the hand-held print server listening.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "Globals.h"
#include "ImportBaseInfo.h"
#include "IniFile.h"
#include "PDAPrint2.h"
#include "PrintBarcode.h"
#include "Workbook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>

namespace screens {

// Prepares goods, a small workbook and an ini file of its own, then builds the three tool windows
// afresh for each language. The ini path is a global, so it is swapped before the windows exist
// and put back at the end.
bool toolWindows(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    set.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, BRefPrice, SRefPrice) values "
             "('S1', '10001', '有机苹果', '6901234567892', '5kg/箱', '箱', 48, 68.5), "
             "('S2', '10002', '进口香蕉', '6901234567908', '1kg', '把', 6.2, 9.9), "
             "('S3', '10003', '鲜榨橙汁', '', '300ml', '瓶', 3, 5)");
    // The directory is deleted with its contents when the function returns, so the workbook and
    // the ini file last just as long as the windows need them.
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("goods.xlsx"));
    {
        report::MemoryRowSource rows({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类别"),
                                      QStringLiteral("品牌名称"), QStringLiteral("参考销价"), QStringLiteral("仓位")});
        // The values follow the order of the six headings. The price is given as a number, 2.5,
        // and the other five as text.
        rows.appendRow({QStringLiteral("20001"), QStringLiteral("矿泉水"), QStringLiteral("饮料"), QStringLiteral("清泉"), 2.5,
                        QStringLiteral("A-01")});
        report::WriteXlsx(report::ExportTable::allFields(&rows), workbook, QStringLiteral("Sheet1"));
    }
    quint16 port = 0;
    {
        QTcpServer probe;
        // Port 0 asks the system for a free port. The number is read while the probe still
        // listens, and the probe closes at the end of the block so that the print server can take
        // the port.
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    const QString ini = dir.filePath(QStringLiteral("ConfigServer.ini"));
    const QString savedIni = GIniFileName;
    GIniFileName = ini;
    WriteIniString(ini, QStringLiteral("SysSet"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    WriteIniString(ini, QStringLiteral("SysSet"), QStringLiteral("Port"), QString::number(port));
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("-zh") : QStringLiteral("-en");
        {
            TfrmImportBaseInfo w;
            w.show();
            w.nextClick();
            // The path is entered between the two nextClick calls, so the second one already finds
            // the workbook.
            w.edtExcelPath->setText(workbook);
            w.nextClick();
            w.cmbSourceTable->setCurrentIndex(0);
            settle(200);
            ok = save(w, folder, QStringLiteral("import-fields") + suffix) && ok;
        }
        {
            TfrmPrintBarcode w;
            w.show();
            // The goods are picked by GoodsCode, not by barcode; 10003 is seeded with an empty
            // BarCode, so the list also meets a goods without one.
            for (const char* code : {"10001", "10002", "10003"}) {
                w.edtGoods->setText(QString::fromLatin1(code));
                w.btnPickClick();
            }
            settle(200);
            ok = save(w, folder, QStringLiteral("barcode") + suffix) && ok;
        }
        {
            TfrmPDAPrint2 w;
            w.resize(680, 420);
            w.show();
            w.Timer1->stop();
            settle(200);
            ok = save(w, folder, QStringLiteral("pdaprint") + suffix) && ok;
        }
    }
    // The swapped path lies in the temporary directory, so it must not outlive this function.
    GIniFileName = savedIni;
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
