#pragma once
// The firm that keeps the account set (JBOrgan) and its organisation code, which is
// kept equal in JBOrgan, the registry row and the login state.
#include "RootDialog.h"
#include <QString>

struct OrganData {
    QString organNo, organCode, organName, telephone, fax, legMan, address, email, url, memo;
};

// The row of JBOrgan; exists false when the table has none.
OrganData LoadOrgan(bool* exists = nullptr);
// True as soon as data uses the organisation code (V_CheckUsedFlag has a row).
bool OrganCodeInUse();
enum class OrganField { None, No, Code, Name };
// The checks of "确  定" in order; boxes for all but the last (a code that is no number).
bool CheckOrgan(const OrganData& data, OrganField* bad = nullptr);
// Writes JBOrgan, the registry's OrgDptNo and GOrgDptNo together; raises DbError and
// then leaves all three as they were. Refused before anything in a set older than
// the program (RequireCurrentSet).
void SaveOrgan(const OrganData& data);
void SaveOrgDptNo(const QString& code);

class QLineEdit;
class QPlainTextEdit;

class TfrmOrgan : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOrgan(QWidget* parent = nullptr);

    QLineEdit* suidbOrganNO = nullptr;
    QLineEdit* suidbOrganCode = nullptr;
    QLineEdit* suidbOrganName = nullptr;
    QLineEdit* suidbTelephone = nullptr;
    QLineEdit* suidbFax = nullptr;
    QLineEdit* suidbLegMan = nullptr;
    QLineEdit* suidbAddress = nullptr;
    QLineEdit* suidbEmail = nullptr;
    QLineEdit* suidbUrl = nullptr;
    QPlainTextEdit* suidbMemo = nullptr;

    void suibtOkClick();
    // F2 shows or hides the developer menu of the main window; the main window sets it.
    static std::function<void()> toggleDesignMenu;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
