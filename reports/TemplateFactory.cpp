/*
 * Builds report templates in code, one for a plain list and one for a document with a head, lines
 * and totals. Both work out the printable width first, place text objects made by MakeText()
 * within it, and append finished bands to the template in printing order. No data is read here:
 * fields, sums and page numbers are written as bracketed expressions for the report engine to fill
 * in. An object has to be complete before it is added to its band, and a band before it is added
 * to the template, because each is added as a copy.
 */
#include "TemplateFactory.h"

namespace report {

ReportObject MakeText(const QRectF& rect, const QString& text, double size, Qt::Alignment align, int frame)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.rect = rect;
    o.text = text;
    o.fontSize = size;
    o.alignment = align;
    o.frame = frame;
    return o;
}

// Fields share the printable width equally, and a field without a caption is headed by its own
// name. The sum fields are matched without regard to case.
ReportTemplate MakeListTemplate(const QString& title, const QStringList& fields, const QStringList& captions,
                                const QStringList& sumFields)
{
    ReportTemplate t;
    t.name = title;
    const double width = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    // With no fields the whole width stands in, which avoids dividing by zero. A width of 190 and
    // four fields give columns of 47.5.
    const double col = fields.isEmpty() ? width : width / fields.size();

    ReportBand titleBand{BandType::ReportTitle, 12};
    // The heading is a placeholder here, while MakeDocumentTemplate() writes its title in as fixed
    // text.
    ReportObject head = MakeText(QRectF(0, 0, width, 10), QStringLiteral("[REPORTTITLE]"), 14, Qt::AlignCenter);
    head.bold = true;
    titleBand.objects << head;
    t.bands << titleBand;

    ReportBand pageHeader{BandType::PageHeader, 7};
    pageHeader.objects << MakeText(QRectF(0, 0, width * 0.7, 6), QStringLiteral("[查询条件]"), 8)
                       << MakeText(QRectF(width * 0.7, 0, width * 0.3, 6), QStringLiteral("[DATE]"), 8, Qt::AlignRight | Qt::AlignVCenter);
    t.bands << pageHeader;

    ReportBand columns{BandType::ColumnHeader, 7};
    ReportBand data{BandType::MasterData, 6};
    ReportBand summary{BandType::Summary, 7};
    for (int i = 0; i < fields.size(); ++i) {
        const QRectF r(i * col, 0, col, 6);
        ReportObject c = MakeText(QRectF(i * col, 0, col, 7), captions.value(i, fields.at(i)), 9, Qt::AlignCenter, FrameAll);
        c.bold = true;
        columns.objects << c;
        // A summed field is set to the right and gets a cell in the summary at the same x and
        // width, so the total stands under its column. For Amount the expression is
        // [SUM([Amount])].
        const bool sum = sumFields.contains(fields.at(i), Qt::CaseInsensitive);
        ReportObject d = MakeText(r, QStringLiteral("[%1]").arg(fields.at(i)), 9,
                                  sum ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, FrameAll);
        data.objects << d;
        if (sum) {
            ReportObject s = MakeText(QRectF(i * col, 0, col, 7), QStringLiteral("[SUM([%1])]").arg(fields.at(i)), 9,
                                      Qt::AlignRight | Qt::AlignVCenter, FrameAll);
            s.displayFormat = QStringLiteral("#,##0.00");
            summary.objects << s;
        }
    }
    summary.objects.prepend(MakeText(QRectF(0, 0, col, 7), QStringLiteral("合计 [COUNT()]"), 9, Qt::AlignLeft | Qt::AlignVCenter));
    t.bands << columns << data << summary;

    ReportBand footer{BandType::PageFooter, 7};
    footer.objects << MakeText(QRectF(0, 1, width / 2, 6), QStringLiteral("打印员：[打印员]"), 8)
                   << MakeText(QRectF(width / 2, 1, width / 2, 6), QStringLiteral("第[PAGE#]页 共[TOTALPAGES]页"), 8,
                               Qt::AlignRight | Qt::AlignVCenter);
    t.bands << footer;
    return t;
}

// The caller's header fields are printed as given, so they carry their own captions and brackets,
// whereas line fields are bare names that get their brackets here.
ReportTemplate MakeDocumentTemplate(const DocumentLayout& l)
{
    ReportTemplate t;
    t.name = l.title;
    t.page.paperName = QStringLiteral("A5");
    t.page.width = 148;
    t.page.height = 210;
    t.page.marginLeft = t.page.marginRight = 8;
    // Taken after the paper and margins are set, since it depends on them: a page width of 148
    // less two margins of 8 leaves 132.
    const double width = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;

    ReportBand title{BandType::ReportTitle, 16};
    // The title leaves 45 at the right for the barcode: of a width of 132 it takes 87.
    ReportObject head = MakeText(QRectF(0, 0, width - 45, 12), l.title, 16, Qt::AlignCenter);
    head.bold = true;
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = QStringLiteral("OrderBarcode");
    code.rect = QRectF(width - 45, 0, 45, 14);
    code.text = QStringLiteral("[%1]").arg(l.numberField);
    code.fontSize = 7;
    title.objects << head << code;
    t.bands << title;

    ReportBand pageHeader{BandType::PageHeader, 7};
    pageHeader.objects << MakeText(QRectF(0, 0, width / 2, 6), QStringLiteral("单号：[%1]").arg(l.numberField), 9)
                       << MakeText(QRectF(width / 2, 0, width / 2, 6), QStringLiteral("第[PAGE#]页/共[TOTALPAGES]页"), 9,
                                   Qt::AlignRight | Qt::AlignVCenter);
    t.bands << pageHeader;

    // Two fields to a row, 6 high, with an odd count rounded up: five fields give (5 + 1) / 2 = 3
    // rows and a height of 18. The fifth, i = 4, lands at the left at y = 12.
    ReportBand master{BandType::MasterData, 6.0 * ((l.headerFields.size() + 1) / 2)};
    master.source = QStringLiteral("Master");
    for (int i = 0; i < l.headerFields.size(); ++i)
        master.objects << MakeText(QRectF((i % 2) * width / 2, (i / 2) * 6.0, width / 2, 6), l.headerFields.at(i), 9);
    t.bands << master;

    ReportBand columns{BandType::ColumnHeader, 7};
    ReportBand lines{BandType::DetailData, 6};
    lines.source = QStringLiteral("Detail");
    // x adds up the widths used so far, because columns may differ in width and i * width would
    // not find the left edge.
    double x = 0;
    for (int i = 0; i < l.lineFields.size(); ++i) {
        // A column without a width of its own gets an equal share of the full width. Nothing
        // scales the columns to the page, so the widths passed in have to add up to it.
        const double w = l.lineWidths.value(i, width / l.lineFields.size());
        ReportObject c = MakeText(QRectF(x, 0, w, 7), l.lineCaptions.value(i, l.lineFields.at(i)), 9, Qt::AlignCenter, FrameAll);
        c.bold = true;
        columns.objects << c;
        const bool number = l.numberFields.contains(l.lineFields.at(i), Qt::CaseInsensitive);
        ReportObject d = MakeText(QRectF(x, 0, w, 6), QStringLiteral("[%1]").arg(l.lineFields.at(i)), 8,
                                  number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, FrameAll);
        // Numbers keep to one line with two decimals; texts wrap and may stretch, so a long
        // description makes its cell taller.
        if (number) d.displayFormat = QStringLiteral("#,##0.00");
        d.wordWrap = !number;
        d.stretch = !number;
        lines.objects << d;
        x += w;
    }
    t.bands << columns;
    // Group header and footer are added under the same condition and enclose the lines band, so
    // the two tests must stay alike. Without a group field the lines stand alone.
    if (!l.groupField.isEmpty()) {
        ReportBand gh{BandType::GroupHeader, 6};
        gh.expression = QStringLiteral("[%1]").arg(l.groupField);
        ReportObject g = MakeText(QRectF(0, 0, width, 6), QStringLiteral("类别：[%1]").arg(l.groupField), 9);
        g.bold = true;
        gh.objects << g;
        t.bands << gh;
    }
    t.bands << lines;
    if (!l.groupField.isEmpty()) {
        ReportBand gf{BandType::GroupFooter, 6};
        // The same SUM expression serves the subtotal here and the total in the master footer; the
        // band it stands in makes the difference.
        ReportObject s = MakeText(QRectF(0, 0, width, 6), QStringLiteral("小计：[SUM([%1])]").arg(l.amountField), 9,
                                  Qt::AlignRight | Qt::AlignVCenter);
        s.displayFormat = QStringLiteral("#,##0.00");
        gf.objects << s;
        t.bands << gf;
    }
    // Holds three lines of 6 at y = 0, 6 and 12, which fill 18 of the 19. Another line needs a
    // greater height.
    ReportBand totals{BandType::MasterFooter, 19};
    ReportObject sum = MakeText(QRectF(0, 0, width, 6), QStringLiteral("合计金额：[SUM([%1])]").arg(l.amountField), 9,
                                Qt::AlignRight | Qt::AlignVCenter, FrameAll);
    sum.displayFormat = QStringLiteral("#,##0.00");
    ReportObject ch = MakeText(QRectF(0, 6, width, 6), QStringLiteral("大写：[ChangeToCh(SUM([%1]))]").arg(l.amountField), 9);
    ReportObject en = MakeText(QRectF(0, 12, width, 6), QStringLiteral("SAY: [ChangeToEn(SUM([%1]), DOLLARS, CENTS)]").arg(l.amountField), 8);
    // An amount spelled out in English can run past one line, so this object may wrap and grow. It
    // is the last in the band, with no object below it to run into.
    en.wordWrap = en.stretch = true;
    totals.objects << sum << ch << en;
    t.bands << totals;

    ReportBand summary{BandType::Summary, 8};
    summary.objects << MakeText(QRectF(0, 1, width / 2, 6), QStringLiteral("制单：[操作员]"), 9)
                    << MakeText(QRectF(width / 2, 1, width / 2, 6), QStringLiteral("打印：[打印员]"), 9);
    t.bands << summary;

    ReportBand footer{BandType::PageFooter, 6};
    footer.objects << MakeText(QRectF(0, 0, width, 6), QStringLiteral("- [PAGE#] -"), 8, Qt::AlignCenter);
    t.bands << footer;
    t.setVariable(QStringLiteral("StortStr"), QString());
    return t;
}

} // namespace report
