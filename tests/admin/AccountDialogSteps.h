#pragma once
// The account dialog (系统管理 → 切换帐套) as the clerk works its first page.
#include "StartUp.h"
#include "UseAccount.h"

#include <QTest>
#include <gtest/gtest.h>

// The set's row reached by arrow keys from the first, then 下一步: the set's login page.
inline void ChooseSetByKeys(TfrmUseAccount* dlg, const QString& dbName)
{
    QTest::keyClick(dlg->dbgAccount, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < dlg->dtsAccount->rowCount() && dlg->currentDBName() != dbName; ++i)
        QTest::keyClick(dlg->dbgAccount, Qt::Key_Down);
    EXPECT_EQ(dlg->currentDBName(), dbName);
    QTest::mouseClick(dlg->suibtNext, Qt::LeftButton);
    EXPECT_EQ(dlg->page(), int(kLoginPage));
}
