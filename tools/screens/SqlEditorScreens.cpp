// The module SQL editor on the brands list's module and the column settings editor
// opened for it, in Chinese and in English (the SQL editor keeps its Chinese texts).
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "Globals.h"
#include "SQLMade.h"
#include "SetColumns.h"

#include <QLineEdit>

namespace screens {

bool sqlEditors(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("-zh") : QStringLiteral("-en");
        {
            TfrmSQLMade w;
            w.show();
            w.suiEditKeyword->setText(QStringLiteral("SQLBrand"));
            w.btnSearchClick();
            settle(200);
            ok = save(w, folder, QStringLiteral("sqleditor") + suffix) && ok;
        }
        {
            TfrmSetColumns d;
            d.strIniDataNo = QStringLiteral("SQLBrand");
            d.show();
            settle(200);
            ok = save(d, folder, QStringLiteral("setcolumns") + suffix) && ok;
        }
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
