#pragma once
// TfrmClientManage: the customers this operator may see, beside their categories,
// and below them eight tabs with the records kept about the current customer. The
// first seven tabs add, change, open and delete through their editors; the eighth
// (changes of the responsible operator) is read only.
#include "RootBaseInfo.h"

#include <QList>
#include <functional>

class DataSet;
class DataSetModel;
class QAction;
class QMenu;
class QTabWidget;
class TBrimGrid;
class TfrmRootClientSet;

class TfrmClientManage : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmClientManage(QWidget* parent = nullptr);

    struct Tab {
        QString dataNo;
        QString table;
        QString key;          // empty: read only
        QString noun;         // the menu items' noun
        std::function<TfrmRootClientSet*(QWidget*)> editor;
        QWidget* page = nullptr;   // the tab's page; its grid is made when the tab is first shown
        QString gridName;
        TBrimGrid* grid = nullptr;
        DataSet* rows = nullptr;
        DataSetModel* model = nullptr;
        QString sql;
        bool prepared = false;   // statement and columns read (when the tab is first shown)
    };
    QList<Tab> tabs;
    QTabWidget* suiPageControl1;
    QMenu* suipopClientDetail;
    QAction* NAdd;
    QAction* NEdit;
    QAction* NDelete;
    QAction* NOpen;
    QAction* NShareClient;
    QAction* NMoveClient;
    TfrmRootClientSet* frmRootClientSet = nullptr;   // the editor of the last command

    void IniForm() override;
    int currentTab() const;
    // Reads the active tab for the current customer.
    void loadTab();
    QVariant tabValue(const QString& field) const;
    void setTabRow(int row);
    QString currentClientNo() const;

public slots:
    void NAddClick();
    void NEditClick();
    void NOpenClick();
    void NDeleteClick();
    void NShareClientClick();
    void NMoveClientClick();
    void bAddClientExecute();

protected:
    bool event(QEvent* e) override;

private:
    void showTabEditor(int editFlag);
    bool locateTab(Tab& t, const QVariant& key);
    int tabRow(const Tab& t) const;
    void captionMenu();
    void prepareTab(Tab& t);
    void makeTabGrid(Tab& t);
    bool mayRun(const QString& right);
    void openWizard(const QString& className);

    bool opened_ = false;   // the opening (and its translation pass) is over
};
