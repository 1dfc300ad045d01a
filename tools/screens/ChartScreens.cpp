// The customer-level analysis as bars and as a pie, in Chinese and in English.
#include "Screens.h"
#include "ScreenAccountSet.h"

#include "BaseData.h"
#include "Globals.h"
#include "QryClientLevel.h"

#include <QComboBox>

namespace screens {

// Counts customers by level in one window for each language and switches that window from bars to
// pie between two pictures.
bool chartQueries(const QString& folder)
{
    ScreenAccountSet set;
    if (!set.ok())
        return false;
    LogInForBaseData();
    // Rows already in the set are removed, so the chart counts just the six customers below.
    set.exec("delete from JBClient; delete from JBClientLevel");
    set.exec("insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values "
             "('1001000001', '01', '普通客户'), ('1001000002', '02', '重要客户'), ('1001000003', '03', 'VIP客户')");
    // Counted by level this gives 3 for '01', 2 for '02' and 1 for '03', so the bars and slices
    // all differ in size.
    set.exec("insert into JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo) values "
             "('1001000001', '0001', '华联超市', '1001000002'), ('1001000002', '0002', '便民商店', '1001000001'), "
             "('1001000003', '0003', '新新百货', '1001000001'), ('1001000004', '0004', '惠民粮油店', '1001000001'), "
             "('1001000005', '0005', '东方商厦', '1001000002'), ('1001000006', '0006', '金盛连锁超市', '1001000003')");
    bool ok = true;
    for (int language : {0, 1}) {
        GLanguageFlag = language;
        const QString suffix = language == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        TfrmQryClientLevel w(QryClientLevelDescriptor());
        w.resize(1000, 680);
        w.show();
        settle(300);
        ok = save(w, folder, QStringLiteral("qry-client-level-bars-") + suffix) && ok;
        // The same window is kept, so both pictures show the same figures.
        w.pnlChart->cmbChartType->setCurrentIndex(1);
        settle(300);
        ok = save(w, folder, QStringLiteral("qry-client-level-pie-") + suffix) && ok;
    }
    GLanguageFlag = 0;
    return ok;
}

} // namespace screens
