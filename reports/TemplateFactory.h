#pragma once
// Starting points for templates: a plain list of a data set's fields (what a new
// template without a model begins with) and the shape of a document print-out.
#include "ReportTemplate.h"

#include <QStringList>

namespace report {

// A list: title, page header with date and page numbers, one column per field,
// a summary with the row count and a page footer.
ReportTemplate MakeListTemplate(const QString& title, const QStringList& fields, const QStringList& captions = {},
                                const QStringList& sumFields = {});

// A document: title with the number as a barcode, header fields from the master
// source, lines from the detail source grouped by groupField, totals with the
// amount in Chinese and English words.
struct DocumentLayout {
    QString title = QStringLiteral("采购订单");
    QStringList headerFields;     // "供应商：[SupplierName]" style texts, two per row
    QStringList lineFields;       // detail fields, one column each
    QStringList lineCaptions;
    QList<double> lineWidths;     // mm
    QStringList numberFields;     // right-aligned with "#,##0.00"
    QString groupField;           // empty: no group
    QString amountField = QStringLiteral("Amount");
    QString numberField = QStringLiteral("OrderNo");
};
ReportTemplate MakeDocumentTemplate(const DocumentLayout& layout);

ReportObject MakeText(const QRectF& rect, const QString& text, double size = 9, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                      int frame = 0);

} // namespace report
