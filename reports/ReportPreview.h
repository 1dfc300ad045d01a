#pragma once
// The preview window of a prepared report: pages one under the other, zoom, page
// navigation, print and save as PDF.
#include "ReportEngine.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace report {

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(const PreparedReport* report, QWidget* parent = nullptr);
    void setZoom(double zoom);   // 1.0: the paper's real size on screen
    double zoom() const { return zoom_; }
    int pageTop(int page) const;
    int pageAt(int y) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pixelsPerMm() const;
    QSize pageSize() const;
    const PreparedReport* report_;
    double zoom_ = 1.0;
};

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(PreparedReport report, QWidget* parent = nullptr);
    const PreparedReport& report() const { return report_; }
    int currentPage() const;     // 0-based
    void showPage(int page);
    void setZoomPercent(int percent);
    void fitWidth();
    bool saveAsPdf(const QString& fileName);

signals:
    void printRequested();

private slots:
    void onPrint();
    void onSavePdf();
    void onZoomChosen(int index);
    void updatePageLabel();

private:
    PreparedReport report_;
    PreviewCanvas* canvas_;
    QScrollArea* scroll_;
    QComboBox* zoomBox_;
    QLabel* pageLabel_;
};

} // namespace report
