// Time to the first screen of the card list over 100,000 cards in English beside the same
// in Chinese: the window is created, shown and its first rows painted. The list is read
// page by page; its card types, discount kinds, sexes and stop marks show translated in
// English, from the values the program writes there, without a pass over the rows, so the
// English list costs what the Chinese one does. The sides run interleaved after one
// warm-up of each.
//
// Run: scripts/bench.sh --cardlist  (builds, starts a throw-away server, runs this)
// or, with a server of your own:    BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                   QT_QPA_PLATFORM=offscreen build/bin/bench_cardlist [cards] [runs]
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "ListWindows.h"
#include "QueryWindowBench.h"
#include "SelectStore.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

double FirstScreenMs(int language, int& rowsRead, QString& english)
{
    GLanguageFlag = language;
    QElapsedTimer t;
    t.start();
    TfrmListWindow w(QStringLiteral("TfrmCardsInfo"));
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    // The rows the operator sees first, as the grid shows them.
    QAbstractItemModel* m = w.dbgBaseInfo->model();
    bench::ReadFirstScreen(m);
    w.dbgBaseInfo->viewport()->grab();
    const double ms = bench::Ms(t);
    rowsRead = w.rowCount();
    const int type = w.dbgBaseInfo->modelColumnOf(w.dbgBaseInfo->columnIndexOf(QStringLiteral("CardType")));
    english = type >= 0 && m->rowCount() > 0 ? m->index(0, type).data().toString() : QString();
    w.close();
    GLanguageFlag = 0;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int cards = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    InstallBaseDataWindows();
    const QSqlDatabase db = DMFM->PADOConnetion1;
    ExecQuery(db, QStringLiteral("insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Sex, StopFlag, "
                                 "Amount, SendDate) select lpad(g::text, 10, '0'), 'C' || lpad(g::text, 7, '0'), "
                                 "'持卡人 ' || g, (array['普通会员卡', '储值卡'])[1 + g % 2], "
                                 "(array['会员价消费', '累计积分折扣', '固定折扣'])[1 + g % 3], (array['男', '女'])[1 + g % 2], "
                                 "g % 10 / 9, g % 1000, date '2026-01-01' + g % 365 from generate_series(1, ?::int) g"),
              {cards});
    ExecPlain(db, QStringLiteral("vacuum analyze QTCards"));

    int chineseRows = 0, englishRows = 0;
    QString shownChinese, shownEnglish;
    const QList<double> ms = bench::InterleavedMedians(
        runs, {[&] { return FirstScreenMs(1, englishRows, shownEnglish); },
               [&] { return FirstScreenMs(0, chineseRows, shownChinese); }});
    if (shownEnglish == shownChinese) {
        std::fprintf(stderr, "the English list shows its card types untranslated: nothing to compare\n");
        return 1;
    }
    QTextStream out(stdout);
    out << "cards     list                 first screen ms (median of " << runs << " interleaved)   rows read\n"
        << QString::number(cards).leftJustified(10) << QStringLiteral("English").leftJustified(21)
        << QString::number(ms.at(0), 'f', 1).rightJustified(12) << QString::number(englishRows).rightJustified(14) << "\n"
        << QString::number(cards).leftJustified(10) << QStringLiteral("Chinese").leftJustified(21)
        << QString::number(ms.at(1), 'f', 1).rightJustified(12) << QString::number(chineseRows).rightJustified(14)
        << "   (floor)\n";
    out.flush();
    bench::TableRow(QStringLiteral("card list first screen in English, %1 cards").arg(cards), ms.at(0),
                    QStringLiteral("the same in Chinese"), ms.at(1));
    PagedQueryModel::closeReadConnections();
    DMFM->PADOConnetion1.close();
    return 0;
}
