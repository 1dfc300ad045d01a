#pragma once
// TfrmSetGoodsPrice: the goods price grid. A query window over JBGoods whose grid is
// typed into: the rows are held in the window's data set, the columns the module's
// column rows mark read-only stay so, and "保 存" stores every edit in one transaction.
#include "RootReport.h"

class DataSetModel;

class TfrmSetGoodsPrice : public TfrmRootReport {
    Q_OBJECT
public:
    explicit TfrmSetGoodsPrice(const QueryDescriptor& descriptor, QWidget* parent = nullptr);

    // The columns a price may be typed into (the shown columns that are not read-only).
    QStringList priceFields() const;

    void IniForm() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    // Edits not stored yet are not thrown away without asking.
    bool FormCloseQuery() override;

public slots:
    void tbCClick();   // "保 存"

protected:
    void dtsReportAfterOpen() override;
    bool RowsMayBeReplaced() override;

private:
    bool unsavedMayGo(const QString& question);
    DataSetModel* rowsModel_ = nullptr;
};

// The descriptor of the window (registered for its menu command by InstallGoodsPriceWindow).
QueryDescriptor GoodsPriceDescriptor();
void InstallGoodsPriceWindow();
