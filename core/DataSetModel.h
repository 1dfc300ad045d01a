#pragma once
// Table model for grids over a DataSet: one column per field, headers from the
// field captions, editing through the data set's edit / post, and footer sums over
// the rows the data set shows (they follow edits, inserts, deletes and filters).
#include "DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The value as stored (Decimal, QDate ...), beside the display text.
    static constexpr int RawValueRole = Qt::UserRole + 1;
    // True for a column of numbers, whatever the cell holds (an empty cell too).
    static constexpr int NumberFieldRole = Qt::UserRole + 2;

    explicit DataSetModel(DataSet* ds = nullptr, QObject* parent = nullptr);
    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return ds_; }

    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }

    // Fields summed in the footer, by name.
    void setSumFields(const QStringList& fields);
    QStringList sumFields() const { return sumFields_; }
    bool isSumColumn(int column) const;
    // Sum of a column over the shown rows (0 for a column that is not summed).
    Decimal footerSum(int column) const;
    Decimal footerSum(const QString& field) const;
    // The footer text of a column: the sum, formatted like the column.
    QString footerText(int column) const;

    // Text a grid shows for a value of a column (display format applied).
    QString displayText(int column, const QVariant& value) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void footerChanged();

private:
    void invalidateSums();
    QPointer<DataSet> ds_;
    QStringList sumFields_;
    bool readOnly_ = false;
    mutable bool sumsValid_ = false;
    mutable QHash<int, Decimal> sums_;
    QVector<QMetaObject::Connection> conns_;
};

// Formats a number with a Delphi-style display format: "0.###", "#,##0.00", "0";
// "******" (any text without 0 or #) is shown as it stands.
QString FormatNumber(const Decimal& value, const QString& format);
