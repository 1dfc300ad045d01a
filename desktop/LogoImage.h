#pragma once
// TfrmLogoImage: the logos of the product titles, the welcome picture and the main
// window's background, drawn in code rather than shipped. One hidden form for the
// life of the program; the start-up windows copy a logo from it with LoadImage.
#include <QWidget>

class QLabel;

class TfrmLogoImage : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogoImage(QWidget* parent = nullptr);

    // The product titles LoadImage knows, compared exactly.
    static const QString& titlePurchaseSalesStock();
    static const QString& titleWarehouseManagement();
    static const QString& titlePos();

    QLabel* imgTovik_PurchaseSalesStock = nullptr;
    QLabel* imgTovik_WarehouseManagement = nullptr;
    QLabel* imgTovik_POS = nullptr;
    QLabel* imgTovik_Welcome = nullptr;
    QLabel* imgTovik_Background = nullptr;
    QLabel* imgTesvar_POS = nullptr;

    // Copies the logo of the product title into the picture control; another title
    // leaves the control as it is. Returns whether a logo was copied.
    bool LoadImage(const QString& title, QLabel* image) const;
};

// The one logo form of the program, made on first use and never shown.
TfrmLogoImage& LogoImages();

// Fills a start-up window's logo for the program's title (GAppTitle).
bool LoadAppTitleLogo(QLabel* imgLogo);
