#pragma once
// TfrmSelectUnit ("选择单位"): the unit chooser of a document line. The caller appends
// the unit names to dtsSelectUnit (field "UnitName"; "InitPrice" may carry a price at
// three decimals), shows the dialog modally and reads blnSelect and strSelectValue.
// The rows live in memory only: nothing is written to the connection.
#include "RootDialog.h"

class DataSet;
class QSqlDatabase;
class TBrimGrid;

class TfrmSelectUnit : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSelectUnit(QWidget* parent = nullptr);
    ~TfrmSelectUnit() override;

    bool blnSelect = false;      // true when a unit was chosen
    QString strSelectValue;      // the chosen unit's name

    // Appends one unit row.
    void addUnit(const QString& unitName);

    TBrimGrid* dbgSelectUnit;
    DataSet* dtsSelectUnit;

public slots:
    // Double click or Enter on the grid: the current row is the choice.
    void dbgSelectUnitDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// The unit picker of a goods line: one row per unit of the line's goods that has a
// name (base, small, big, in that order). The chosen unit is written into the line's
// "Unit" with the lines' field signals held, so the caller runs the unit step itself.
// False when the goods is unknown or nothing was chosen (the line is left as it was).
bool ChooseLineUnit(DataSet& lines, const QSqlDatabase& db, QWidget* parent);
