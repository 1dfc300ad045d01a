#pragma once
// TfrmKHBaseData: the ten short lookup tables that classify customers and their
// activities, one page each, chosen in a list. Each page reads its rows the first
// time it is shown; its editor is made afresh for every command.
#include "RootMDI.h"
#include "RootSet.h"

#include <QList>
#include <functional>

class DataSet;
class DataSetModel;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class TBrimGrid;
class DbError;

// The editor of one type table: a name, with a code on the two tables that have one,
// and a note.
class TfrmKHTypeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    struct Columns {
        const char* moduleName;
        const char* caption;
        const char* codeField;      // nullptr: the table has no code
        const char* codeCaption;
        const char* nameField;
        const char* nameCaption;
    };
    TfrmKHTypeEdit(const QString& name, const Columns& columns, QWidget* owner);
    QLineEdit* edtCode = nullptr;
    QLineEdit* edtName;
    QLineEdit* edtMemo;
};

#define KH_TYPE_EDITOR(Cls)                                                                                            \
    class Cls : public TfrmKHTypeEdit {                                                                                \
    public:                                                                                                            \
        explicit Cls(QWidget* owner);                                                                                  \
    };
KH_TYPE_EDITOR(TfrmClientSoureEdit)
KH_TYPE_EDITOR(TfrmClientStatusEdit)
KH_TYPE_EDITOR(TfrmCllientKindEdit)
KH_TYPE_EDITOR(TfrmIndustryEdit)
KH_TYPE_EDITOR(TfrmCreditLevelEdit)
KH_TYPE_EDITOR(TfrmContactMeansEdit)
KH_TYPE_EDITOR(TfrmContactKindEdit)
KH_TYPE_EDITOR(TfrmSaleChanceLevelEdit)
KH_TYPE_EDITOR(TfrmInterviewType)
#undef KH_TYPE_EDITOR

class TfrmKHBaseData : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmKHBaseData(QWidget* parent = nullptr);

    struct Page {
        QString item;        // the data-type list's text
        QString dataNo;      // module SQL of the rows
        QString table;
        QString key;
        std::function<TfrmRootSet*(QWidget*)> editor;
        TBrimGrid* grid = nullptr;
        DataSet* rows = nullptr;
        DataSetModel* model = nullptr;
        QString sql;
        int loads = 0;       // times the rows were read
    };

    QComboBox* suicmbDataType;
    QStackedWidget* pages;
    QList<Page> pageList;
    TfrmRootSet* frmRootSet = nullptr;   // the editor of the last command

    void IniForm() override;
    int currentPage() const;
    void showPage(int index);
    // Reads the page's rows when it has none yet.
    void loadPage(int index);
    void reloadPage(int index, const QVariant& key = {});
    QVariant currentValue(const QString& field) const;
    void setCurrentRow(int row);

public slots:
    void NAddClick();
    void NEditClick();
    void NOpenClick();
    void NDeleteClick();

protected:
    bool event(QEvent* e) override;

private:
    void showEditor(int editFlag);
    int currentRowOf(const Page& p) const;
    bool locate(Page& p, const QVariant& key);
};
