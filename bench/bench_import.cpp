// Base-data import of many goods from a workbook: the import (the rows checked and
// written at once: a COPY into a staging table and one insert, their categories looked
// up in one statement and made one by one) beside the floor, the same workbook read and
// its rows written with one COPY into the goods table: the same six columns (key, code,
// name, category number, price, change number), their 50 categories by one COPY too.
// What the import does beyond it: the mapping and the destination's columns read, the
// record lock and the first key drawn, the staging table and its insert (so every check
// and trigger of the table runs as for an insert), a log line per row.
//
// Run with a server of your own: BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                build/bin/bench_import [goods] [runs]
#include "BenchStats.h"
#include "CopyRows.h"
#include "ScratchSets.h"
#include "system/ImportService.h"
#include "SqlUtil.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int goods = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 3;

    scratchsets::ScratchDatabases scratch;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    if (!scratchsets::Connect(db, scratch.freshAccountSet())) {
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
    // Emptied between runs, outside the figures (a delete of 10^5 goods checks every
    // reference to them).
    auto empty = [&] { ExecPlain(db, QStringLiteral("truncate JBGoods, JBGoodsType cascade")); };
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
             // Floor: the same rows in one COPY, their categories in another.
             TransactionGuard tx(db);
             QHash<QString, QString> types;
             CopyText typeRows, goodsRows;
             for (int i = 1; i < sheet.rows.size(); ++i) {
                 const QVariantList& r = sheet.rows.at(i);
                 const QString typeName = r.at(2).toString();
                 QString& type = types[typeName];
                 if (type.isEmpty()) {
                     type = QStringLiteral("1111%1").arg(types.size(), 4, 10, QLatin1Char('0'));
                     for (const QString& v : {type, type, typeName, type})
                         typeRows.value(v);
                     typeRows.value(QStringLiteral("0"));
                     typeRows.endRow();
                 }
                 const QString key = QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0'));
                 for (const QString& v : {key, r.at(0).toString(), r.at(1).toString(), type,
                                          ImportService::NumberText(r.at(3).toDouble()), QString::number(i)})
                     goodsRows.value(v);
                 goodsRows.endRow();
             }
             CopyRows(db, QStringLiteral("copy JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, AutoCode, ParentNo) from stdin"),
                      typeRows);
             CopyRows(db, QStringLiteral("copy JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, SRefPrice, DownLogNo) from stdin"),
                      goodsRows);
             tx.commit();
             return bench::Ms(t);
         }});
    std::printf("goods: %d, runs: %d, import %s\n", goods, runs, ok ? "whole" : "FAILED");
    bench::TableRow(QStringLiteral("import of %1 goods from .xlsx").arg(goods), medians.at(0),
                    QStringLiteral("the workbook read and one COPY of its rows"), medians.at(1));
    return ok ? 0 : 1;
}
