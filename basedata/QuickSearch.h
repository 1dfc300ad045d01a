#pragma once
// The quick search of a list window: a panel above the grid with a code and a name
// edit and "查询", shown and hidden by the tool-bar button "快速查询" (btBB).
#include <QString>
#include <QVariantList>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmRootBaseInfo;

// " 1=1 " plus one bound "ILIKE ?" per non-empty text on its column (a column name or an
// expression written in the code, never taken from data); the typed text is taken
// literally inside the pattern.
QString QuickSearchCondition(const QString& codeField, const QString& codeText, const QString& nameField,
                             const QString& nameText, QVariantList& values);

// The panel itself (pnlQuik), placed above the list's grid and hidden; its button btBB is
// inserted into the list's tool bar before `before`.
class TQuickSearchPanel : public QWidget {
public:
    TQuickSearchPanel(TfrmRootBaseInfo* list, QAction* before, const char* codeEditName, const char* nameEditName);

    QAction* btBB;               // "快速查询"
    QLabel* lblCode;
    QLineEdit* edtCode;
    QLabel* lblName;
    QLineEdit* edtName;
    QPushButton* SpeedButton1;   // "查询"
    QString codeField;
    QString nameField;
    bool trimText = false;       // search for the typed text without surrounding blanks

    void setCaptions(const QString& code, const QString& name);
    // Shows or hides the panel; shown, the code edit takes the focus.
    void toggle();
    // Reopens the list on the typed texts and goes to its first row.
    void search();

private:
    TfrmRootBaseInfo* list;
};
