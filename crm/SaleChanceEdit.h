#pragma once
// TfrmKHSaleChance: a sale chance with its goods lines. The lines' figures follow
// each other as they are typed (ApplySaleChanceChange); header and lines are saved
// together (SaveSaleChance), and cost figures show only to operators who may see
// costs.
#include "ClientSet.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

class TfrmKHSaleChance : public TfrmRootClientSet {
    Q_OBJECT
public:
    explicit TfrmKHSaleChance(QWidget* owner);
    void IniForm() override;

    QTableWidget* dbgDetail;
    QPushButton* btAddLine;      // "新增": pick a goods
    QPushButton* btDeleteLine;   // "删除行"
    QLabel* lblDiffTotal;
    bool costVisible = false;

    // Appends a line for the goods; false (and a message) when it stands on a line.
    bool addGoods(const QString& goodsNo, const QString& goodsName, const QVariant& costPrice);

public slots:
    void dbgDetailDblClick();
    void N1Click();
    void saveChance();

private:
    void lineChanged(QTableWidgetItem* item);
    void showLine(int row);
    void showTotal();
};
