// The report designer with a document template open, and its preview.
#include "Screens.h"

#include "ReportDesigner.h"
#include "ReportPreview.h"
#include "TemplateFactory.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QThread>
#include <QTimer>

using namespace report;

namespace screens {

// Needs no account set: the rows live in memory and the template is built from a layout. The
// designer is pictured first, then the report it prepares, on its first and second pages.
bool reports(const QString& out)
{
    // The font applies to the whole application, so the old one is kept and set again at the end
    // for the groups that follow.
    const QFont previousFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));

    // Values in appendRow go by position and must follow the order of the column names given here.
    MemoryRowSource master({QStringLiteral("OrderNo"), QStringLiteral("SupplierName"), QStringLiteral("OrderDate")});
    master.appendRow({QStringLiteral("CG20261213-0001"), QStringLiteral("东方贸易公司"), QDate(2026, 12, 13)});
    MemoryRowSource detail({QStringLiteral("SerialNo"), QStringLiteral("Category"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"),
                            QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")});
    const QStringList names = {QStringLiteral("可口可乐 330ml"), QStringLiteral("百事可乐 600ml"), QStringLiteral("康师傅红烧牛肉面"),
                               QStringLiteral("农夫山泉 550ml"), QStringLiteral("雀巢咖啡 1+2 原味特浓装")};
    // Rows 1 to 12 are drinks and the rest food, so each category is one unbroken run for the
    // grouping. Row 1 gets code G0001 and, as 1 % 5 is 1, the second name; row 5 gets the first.
    // The amounts are 12.5 x (1 + ... + 30) = 12.5 x 465 = 5812.50, the sum that the fixed
    // amount-in-words texts below spell out.
    for (int i = 1; i <= 30; ++i)
        detail.appendRow({i, i <= 12 ? QStringLiteral("饮料") : QStringLiteral("食品"), QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')),
                          names.at(i % names.size()), QStringLiteral("%1.0000").arg(i), QStringLiteral("12.5000"), QString::number(i * 12.5, 'f', 4)});
    DocumentLayout l;
    l.headerFields = {QStringLiteral("供应商：[SupplierName]"), QStringLiteral("日期：[FormatDateTime('yyyy-mm-dd', [OrderDate])]")};
    l.lineFields = {QStringLiteral("SerialNo"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("Quantity"),
                    QStringLiteral("Price"), QStringLiteral("Amount")};
    l.lineCaptions = {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"),
                      QStringLiteral("单价"), QStringLiteral("金额")};
    // One width for each entry of lineFields and lineCaptions, in the same order: the third, 32,
    // belongs to GoodsName. A column added to one list has to be added to all three.
    l.lineWidths = {12, 20, 32, 22, 22, 24};
    l.numberFields = {QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")};
    // Category is a column of the detail rows but not a printed one.
    l.groupField = QStringLiteral("Category");
    const ReportTemplate tmpl = MakeDocumentTemplate(l);

    ReportInputs in;
    // The inputs take pointers, so master and detail must outlive the designer and its reports;
    // being declared earlier, they do. The names "Master" and "Detail" are how the sources are
    // known to the report.
    in.addSource(QStringLiteral("Master"), &master);
    in.addSource(QStringLiteral("Detail"), &detail);
    in.setVariable(QStringLiteral("操作员"), QStringLiteral("张三"));
    in.setVariable(QStringLiteral("打印员"), QStringLiteral("李四"));
    // Stand-ins until the amounts-in-words routines are wired in.
    in.functions.add(QStringLiteral("ChangeToCh"), [](const FunctionCall&) { return Value::text(QStringLiteral("伍仟捌佰壹拾贰元伍角整")); });
    // Only the two currency words come from the call, as raw arguments 1 and 2; the number in the
    // text is fixed.
    in.functions.add(QStringLiteral("ChangeToEn"), [](const FunctionCall& c) {
        return Value::text(QStringLiteral("FIVE THOUSAND EIGHT HUNDRED AND TWELVE %1 AND FIFTY %2 ONLY").arg(c.rawArg(1), c.rawArg(2)));
    });

    ReportDesignerWindow designer;
    designer.setInputs(in);
    designer.setTemplate(tmpl);
    designer.setFileName(QStringLiteral("采购订单"));
    designer.resize(1280, 860);
    designer.show();
    // Looks up the detail band by type, not by a fixed position in the template. The last match
    // wins, and band 0 is selected if there is none.
    int detailBand = 0;
    for (int i = 0; i < tmpl.bands.size(); ++i)
        if (tmpl.bands.at(i).type == BandType::DetailData) detailBand = i;
    designer.select(detailBand, 2);
    settle(400);
    bool ok = save(designer, out, QStringLiteral("report-designer"));

    // Prepared by the designer itself, so the preview shows the same template and inputs as the
    // picture before.
    ReportPreviewWindow preview(designer.prepare());
    preview.resize(1000, 900);
    preview.show();
    settle(400);
    ok = save(preview, out, QStringLiteral("report-preview")) && ok;
    // Pages count from 0, so 1 is the second page, as the file name says.
    preview.showPage(1);
    settle(200);
    ok = save(preview, out, QStringLiteral("report-preview-page2")) && ok;
    QApplication::setFont(previousFont);
    return ok;
}

} // namespace screens
