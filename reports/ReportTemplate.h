#pragma once
// A print template of our band report engine and its XML file format. Lengths are
// millimetres measured from the band's (or page's) top-left corner.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace report {

// File extension of exported templates (without the dot) and the file-dialog filter.
inline constexpr const char* kTemplateExtension = "brpt";
QString TemplateFileFilter();   // "打印报表(*.brpt)|*.brpt" in the program's filter form
QString TemplateDialogFilter(); // the same for QFileDialog

inline constexpr int kTemplateFormatVersion = 1;

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    MasterFooter,
    Summary,
    PageFooter,
};
QString BandTypeName(BandType type);
bool BandTypeFromName(const QString& name, BandType& type);
QString BandTypeCaption(BandType type);   // caption shown in the designer
QList<BandType> AllBandTypes();

enum class ObjectKind { Text, Line, Rect, Picture, Barcode };
QString ObjectKindName(ObjectKind kind);
bool ObjectKindFromName(const QString& name, ObjectKind& kind);

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

enum class BarcodeType { Code128, Ean13, QrCode };
QString BarcodeTypeName(BarcodeType type);
bool BarcodeTypeFromName(const QString& name, BarcodeType& type);

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect;             // in the band; a line runs from topLeft to bottomRight
    QString text;            // text with [expressions]; a barcode's data; a picture's file
    QString field;           // picture: field holding the image bytes or a file name
    QString fontFamily;      // empty: the report's default font
    double fontSize = 9;     // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int frame = 0;           // FrameSide flags
    double lineWidth = 0.2;  // mm, frame and line pen
    QColor color = Qt::black;
    bool wordWrap = false;
    bool stretch = false;    // grows downwards to fit its text, and the band with it
    QString displayFormat;   // FormatFloat / FormatDateTime pattern for values
    BarcodeType barcodeType = BarcodeType::Code128;
    bool barcodeShowText = true;
    bool keepAspect = true;  // pictures
};

struct ReportBand {
    ReportBand() = default;
    ReportBand(BandType t, double h) : type(t), height(h) {}
    BandType type = BandType::MasterData;
    double height = 8;
    QString source;          // data bands: name of the row source
    QString expression;      // group header/footer: the group key
    QString masterField;     // detail data: link to the master row
    QString detailField;
    bool startNewPage = false;
    QList<ReportObject> objects;
};

struct ReportPage {
    QString paperName = QStringLiteral("A4");   // A4, A5, B5, Letter or Custom
    double width = 210;
    double height = 297;
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    double pageWidth() const { return landscape ? height : width; }
    double pageHeight() const { return landscape ? width : height; }
};

struct ReportVariable {
    QString name;
    QString value;   // an expression; a plain text unless it holds [..] or quotes
};

class ReportTemplate {
public:
    QString name;
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    ReportPage page;
    QList<ReportBand> bands;
    QList<ReportVariable> variables;

    // Bands of one type in template order.
    QList<const ReportBand*> bandsOf(BandType type) const;
    const ReportBand* band(BandType type) const;
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;
    void setVariable(const QString& name, const QString& value);

    QByteArray toXml() const;
    // Reads a template; false with a reason for anything that is not one of ours
    // or that a newer program wrote.
    bool fromXml(const QByteArray& xml, QString* error = nullptr);
    static bool looksLikeTemplate(const QByteArray& bytes);
};

// Papers the designer offers, with their sizes in millimetres.
struct PaperSize {
    QString name;
    double width;
    double height;
};
QList<PaperSize> KnownPapers();

} // namespace report
