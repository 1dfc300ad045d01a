// Base-data import of many goods from a workbook: the import (a savepoint, a key and a
// bound insert per row, all in one transaction) beside one bound multi-row insert of the
// same rows, the floor. Per-row keys and savepoints must keep the import linear.
//
// Run with a server of your own: BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                build/bin/bench_import [goods] [runs]
#include "BenchStats.h"
#include "ImportService.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int goods = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 3;

    testsupport::ScratchDatabases scratch;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    if (!testsupport::Connect(db, scratch.freshAccountSet())) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER\n");
        return 2;
    }
    Session session{db, QStringLiteral("001"), QStringLiteral("001")};
    session.orgCode = QStringLiteral("1111");

    // The workbook, written once; reading it is part of the import.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("goods.xlsx"));
    {
        report::MemoryRowSource rows({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类别"),
                                      QStringLiteral("参考销价")});
        for (int i = 0; i < goods; ++i)
            rows.appendRow({QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("货品 %1").arg(i),
                            QStringLiteral("类别 %1").arg(i % 50), 1.25 + i % 100});
        report::WriteXlsx(report::ExportTable::allFields(&rows), file, QStringLiteral("Sheet1"));
    }
    const QList<ImportPair> map = {{QStringLiteral("商品编号"), QStringLiteral("GoodsCode")},
                                   {QStringLiteral("商品名称"), QStringLiteral("GoodsName")},
                                   {QStringLiteral("商品类别"), QStringLiteral("GoodsTypeName")},
                                   {QStringLiteral("参考销价"), QStringLiteral("SRefPrice")}};
    auto empty = [&] { ExecPlain(db, QStringLiteral("delete from JBGoods; delete from JBGoodsType")); };
    bool ok = true;
    const QList<double> medians = bench::InterleavedMedians(
        runs,
        {[&] {
             empty();
             QElapsedTimer t;
             t.start();
             const report::Sheet sheet = report::ReadWorkbook(file);
             ImportRows rows;
             for (const QVariant& v : sheet.rows.first())
                 rows.columns << v.toString();
             rows.rows = sheet.rows.mid(1);
             const ImportResult r = ImportService::run(session, *ImportKindByTitle(QStringLiteral("商品资料")), rows, map);
             ok = ok && r.committed && r.imported == goods;
             return bench::Ms(t);
         },
         [&] {
             empty();
             QElapsedTimer t;
             t.start();
             const report::Sheet sheet = report::ReadWorkbook(file);
             // Floor: the same values in one statement of bound arrays.
             QStringList keys, codes, names, prices;
             for (int i = 1; i < sheet.rows.size(); ++i) {
                 const QVariantList& r = sheet.rows.at(i);
                 keys << QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0'));
                 codes << r.at(0).toString();
                 names << r.at(1).toString();
                 prices << ImportService::NumberText(r.at(3).toDouble());
             }
             auto array = [](const QStringList& l) { return QStringLiteral("{\"") + l.join(QStringLiteral("\",\"")) + QStringLiteral("\"}"); };
             ExecStatement(db,
                           QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, SRefPrice) "
                                          "select * from unnest(?::text[], ?::text[], ?::text[], ?::numeric[])"),
                           {array(keys), array(codes), array(names), array(prices)});
             return bench::Ms(t);
         }});
    std::printf("goods: %d, runs: %d, import %s\n", goods, runs, ok ? "whole" : "FAILED");
    bench::TableRow(QStringLiteral("import of %1 goods from .xlsx").arg(goods), medians.at(0),
                    QStringLiteral("one bound multi-row insert"), medians.at(1));
    return ok ? 0 : 1;
}
