#pragma once
// The band report engine. Preparing a report is a pure function of the template,
// the row sources, the variables and the functions handed in (the clock included),
// so that the same input always gives the same pages.
#include "ReportExpression.h"
#include "ReportTemplate.h"
#include "RowSource.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QVector>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

using ReportFunction = std::function<Value(const FunctionCall&)>;

// Functions that windows offer to their templates, by name without regard to case.
class FunctionTable {
public:
    void add(const QString& name, ReportFunction fn) { fns_.insert(name.toUpper(), std::move(fn)); }
    const ReportFunction* find(const QString& upperName) const
    {
        auto it = fns_.constFind(upperName);
        return it == fns_.constEnd() ? nullptr : &it.value();
    }
    QStringList names() const { return fns_.keys(); }

private:
    QHash<QString, ReportFunction> fns_;
};

// Everything a report reads besides its template.
struct ReportInputs {
    // Row sources by the names that bands give in "source"; the first one added
    // feeds a data band that names no source.
    void addSource(const QString& name, const RowSource* source) { sources.append({name, source}); }
    void setVariable(const QString& name, const QVariant& value);
    QList<QPair<QString, const RowSource*>> sources;
    QList<QPair<QString, QVariant>> variables;   // override the template's own
    FunctionTable functions;
    QDateTime now;                                // [DATE], [TIME]; the current time when invalid
    QString title;                                // the report's title (the template row's name)
};

struct PreparedItem {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;           // mm on the page
    QString text;          // text, barcode data
    int style = 0;         // index into PreparedReport::styles
    QImage image;          // pictures
};

struct PreparedPage {
    QList<PreparedItem> items;
};

struct PreparedReport {
    ReportPage page;
    QString fontFamily;
    QString title;
    QVector<ReportObject> styles;
    QList<PreparedPage> pages;
    int pageCount() const { return int(pages.size()); }
    // All texts of a page in print order (tests and the preview's search).
    QStringList pageTexts(int page) const;
};

// Lays the report out into pages; throws ReportError for faults of the template
// (an unknown field, a syntax error) naming the object.
PreparedReport PrepareReport(const ReportTemplate& tmpl, const ReportInputs& inputs);

// Paints one page at the painter's origin with dotsPerMm device dots per millimetre.
void PaintPreparedPage(QPainter& painter, const PreparedReport& report, int page, double dotsPerMm);
// The font of a style at the engine's working unit (1/100 mm).
QFont StyleFont(const PreparedReport& report, const ReportObject& style);

// Writes every page to a PDF file; false when the file cannot be written.
bool WriteReportPdf(const PreparedReport& report, const QString& fileName, QString* error = nullptr);
// Paints every page (or fromPage..toPage, 1-based, 0 for all) on a printer already set up.
bool PrintPreparedReport(const PreparedReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0);
// Sets the printer's page layout to the report's paper.
void ApplyPageLayout(const PreparedReport& report, QPagedPaintDevice& device);

} // namespace report
