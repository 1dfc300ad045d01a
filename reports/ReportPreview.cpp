/*
 * Shows a prepared report on screen and sends it to a printer or a PDF file. The window owns the
 * report; the canvas only points to it and paints its pages in one tall column inside a scroll
 * area. The current page is not stored but worked out from the scroll position, so the page
 * buttons, the zoom and the page label rely on the canvas's pageTop and pageAt. A change of zoom
 * resizes the canvas, and the window then scrolls back to the page it was on.
 */
#include "ReportPreview.h"

#include "GridExport.h"

#include "Language.h"
#include "MessageBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {
constexpr int kGap = 16;   // pixels between pages
}

PreviewCanvas::PreviewCanvas(const PreparedReport* report, QWidget* parent) : QWidget(parent), report_(report)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
    resize(sizeHint());
}

double PreviewCanvas::pixelsPerMm() const
{
    // At 96 dpi and zoom 1.0 this is about 3.78 pixels, so paper 210 mm wide takes 794 pixels.
    return logicalDpiX() / 25.4 * zoom_;
}

QSize PreviewCanvas::pageSize() const
{
    return QSize(qRound(report_->page.pageWidth() * pixelsPerMm()), qRound(report_->page.pageHeight() * pixelsPerMm()));
}

QSize PreviewCanvas::sizeHint() const
{
    const QSize page = pageSize();
    // Each page has a gap below it and the first one also a gap above: three pages 1000 pixels
    // high need 3 * 1016 + 16 = 3064. A report without pages still gets room for one.
    const int n = std::max(1, report_->pageCount());
    return QSize(page.width() + 2 * kGap, n * (page.height() + kGap) + kGap);
}

void PreviewCanvas::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    // The scroll area does not resize its widget by itself, so the canvas takes its new size here
    // for the scroll range to follow.
    resize(sizeHint());
    update();
}

int PreviewCanvas::pageTop(int page) const
{
    return kGap + page * (pageSize().height() + kGap);
}

int PreviewCanvas::pageAt(int y) const
{
    const int h = pageSize().height() + kGap;
    // The page changes in the middle of the gap. With pages 1000 pixels high, page 0 ends at 1016
    // and page 1 starts at 1032: y = 1023 gives 0 and y = 1024 gives 1. Positions outside the
    // column give the first or the last page.
    return std::clamp((y - kGap / 2) / std::max(1, h), 0, std::max(0, report_->pageCount() - 1));
}

void PreviewCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Hair-thin frames stay crisp single lines on screen without antialiasing.
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSize page = pageSize();
    const int x = std::max(kGap, (width() - page.width()) / 2);
    for (int i = 0; i < report_->pageCount(); ++i) {
        const QRect r(x, pageTop(i), page.width(), page.height());
        if (!r.intersects(event->rect())) continue;   // only the pages in sight are drawn
        p.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(r, Qt::white);
        // Translation and clip hold for one page only; the clip keeps objects that reach over the
        // paper's edge off the grey surround.
        p.save();
        p.translate(r.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), page));
        PaintPreparedPage(p, *report_, i, pixelsPerMm());
        p.restore();
    }
}

ReportPreviewWindow::ReportPreviewWindow(PreparedReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    // The parameter has been moved into report_, so the title must be read from the member.
    setWindowTitle(TranslateText(QStringLiteral("打印预览")) + (report_.title.isEmpty() ? QString() : QStringLiteral(" - ") + TranslateText(report_.title)));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    layout->addWidget(bar);

    QAction* print = bar->addAction(TranslateText(QStringLiteral("打印")), this, &ReportPreviewWindow::onPrint);
    print->setObjectName(QStringLiteral("actPrint"));
    QAction* pdf = bar->addAction(TranslateText(QStringLiteral("保存PDF")), this, &ReportPreviewWindow::onSavePdf);
    pdf->setObjectName(QStringLiteral("actSavePdf"));
    bar->addSeparator();
    bar->addAction(TranslateText(QStringLiteral("第一页")), this, [this] { showPage(0); })->setObjectName(QStringLiteral("actFirst"));
    bar->addAction(TranslateText(QStringLiteral("上一页")), this, [this] { showPage(currentPage() - 1); })->setObjectName(QStringLiteral("actPrior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setMinimumWidth(90);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    bar->addAction(TranslateText(QStringLiteral("下一页")), this, [this] { showPage(currentPage() + 1); })->setObjectName(QStringLiteral("actNext"));
    bar->addAction(TranslateText(QStringLiteral("最后一页")), this, [this] { showPage(report_.pageCount() - 1); })->setObjectName(QStringLiteral("actLast"));
    bar->addSeparator();
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    // The data 0 marks page width for onZoomChosen; the other items hold their percentage.
    zoomBox_->addItem(TranslateText(QStringLiteral("页宽")), 0);
    // Index 2 is 100%, the zoom the canvas starts with. The activated signal answers only to the
    // user's choice, so setting the index in code starts no zoom.
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::activated, this, &ReportPreviewWindow::onZoomChosen);
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    bar->addAction(TranslateText(QStringLiteral("关闭")), this, &QDialog::reject)->setObjectName(QStringLiteral("actClose"));

    canvas_ = new PreviewCanvas(&report_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreviewWindow::updatePageLabel);
    resize(900, 760);
    updatePageLabel();
}

int ReportPreviewWindow::currentPage() const
{
    // The page in the middle of the view: at the end of the scroll range the last
    // page cannot come up to the top.
    return canvas_->pageAt(scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() / 2);
}

void ReportPreviewWindow::showPage(int page)
{
    // The clamp lets the previous and next buttons ask for a page beyond either end.
    page = std::clamp(page, 0, std::max(0, report_.pageCount() - 1));
    scroll_->verticalScrollBar()->setValue(canvas_->pageTop(page) - 8);
    // Needed when the scroll position stays as it was, since the scroll bar then sends no
    // valueChanged.
    updatePageLabel();
}

void ReportPreviewWindow::setZoomPercent(int percent)
{
    // Read before zooming, because the same scroll position can fall on another page once the page
    // height changes.
    const int page = currentPage();
    canvas_->setZoom(percent / 100.0);
    showPage(page);
}

void ReportPreviewWindow::fitWidth()
{
    const double paperPx = report_.page.pageWidth() * logicalDpiX() / 25.4;
    const int page = currentPage();
    // The 40 pixels cover the canvas's two side gaps of 16 and leave 8 over.
    canvas_->setZoom((scroll_->viewport()->width() - 40) / paperPx);
    showPage(page);
}

void ReportPreviewWindow::onZoomChosen(int index)
{
    const int z = zoomBox_->itemData(index).toInt();
    if (z == 0) fitWidth();
    else setZoomPercent(z);
}

void ReportPreviewWindow::updatePageLabel()
{
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(currentPage() + 1).arg(report_.pageCount()));
}

bool ReportPreviewWindow::saveAsPdf(const QString& fileName)
{
    QString error;
    if (!WriteReportPdf(report_, fileName, &error)) {
        // The user learns of the failure here, so onSavePdf can ignore the result.
        ShowErrorBox(error);
        return false;
    }
    return true;
}

void ReportPreviewWindow::onSavePdf()
{
    // The file is proposed under the report's name as the caption shows it.
    QString name = QFileDialog::getSaveFileName(this, TranslateText(QStringLiteral("保存PDF")),
                                                SafeFileName(TranslateText(report_.title)) + QStringLiteral(".pdf"),
                                                FileDialogFilter(QStringLiteral("PDF 文件"), QStringLiteral("*.pdf")));
    if (name.isEmpty()) return;
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
    saveAsPdf(name);
}

void ReportPreviewWindow::onPrint()
{
    // Sent before the dialog opens, so it also comes when the user then cancels.
    emit printRequested();
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageLayout(report_, printer);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, report_.pageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    // Qt gives 0 for both pages when no range was chosen, which stands for the whole document.
    PrintPreparedReport(report_, printer, printer.fromPage(), printer.toPage());
}

} // namespace report
