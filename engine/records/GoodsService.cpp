/*
 * Replaces a goods' extra barcodes, components and picture around the write of its JBGoods row.
 * SaveGoods fills a RecordSave and AddGoodsSteps hangs the writers on its hooks; SaveRecord then
 * settles the key, runs the barcode step, writes the row, runs the component and picture steps and
 * commits. The writers open no transaction and report failure by throwing, so one refused barcode
 * or component undoes the whole save. Barcodes and components are deleted and inserted afresh, so
 * the data sets must hold the full list, not just the changes.
 */
#include "GoodsService.h"

#include "DbError.h"
#include "Language.h"
#include "SqlUtil.h"

void WriteExtraBarcodes(const QSqlDatabase& db, const QString& goodsNo, const DataSet& barcodes)
{
    // The delete comes before the active check, so an inactive data set leaves the goods without
    // extra barcodes. To keep the stored ones, leave GoodsParts::extraBarcodes null; the call is
    // then skipped.
    ExecQuery(db, QStringLiteral("Delete From JBGoodsBarCode Where GoodsNo=?"), {goodsNo});
    if (!barcodes.isActive())
        return;
    const int fb = barcodes.fieldIndex(QStringLiteral("BarCode"));
    const int fu = barcodes.fieldIndex(QStringLiteral("UnitType"));
    for (int r = 0; r < barcodes.recordCount(); ++r) {
        // The comparison below folds case: extra barcode ab12 is refused while a goods has main
        // barcode AB12.
        const QString barcode = barcodes.valueAt(r, fb).toString();
        // A main barcode of any goods, this one's stored barcode included, ends it; the
        // failure names the barcode as the database's own check does.
        if (ScalarQuery(db, QStringLiteral("Select GoodsNo From JBGoods Where lower(BarCode)=lower(?)"), {barcode}).isValid())
            throw DbError(QStringLiteral("duplicate barcode ") + barcode, QStringLiteral("23505"), DbFailure::DuplicateKey);
        ExecQuery(db, QStringLiteral("Insert InTo JBGoodsBarCode(GoodsNo,BarCode,UnitType) Values(?,?,?)"),
                  {goodsNo, barcode, fu >= 0 ? barcodes.valueAt(r, fu).toInt() : 0});
    }
}

// Expands the stored bill below each component and looks for goodsNo in it. If A is to contain B,
// while B contains C and C contains A, the expansion of B yields A and B is refused by name.
QString ComponentCycleRefusal(const QSqlDatabase& db, const QString& goodsNo, const QStringList& components)
{
    if (goodsNo.isEmpty())
        return {};
    for (const QString& component : components) {
        if (component.isEmpty())
            continue;
        // The stored bills below the component (cycles in them end, see P_ExpandBom).
        const bool circle =
            component == goodsNo
            || ScalarQuery(db, QStringLiteral("select 1 from P_ExpandBom(?) where GoodsNo = ? limit 1"), {component, goodsNo})
                   .isValid();
        if (!circle)
            continue;
        const QString name =
            ScalarQuery(db, QStringLiteral("select GoodsName from JBGoods where GoodsNo = ?"), {component}).toString();
        return QStringLiteral("【") + name + QStringLiteral("】") + TranslateText(QStringLiteral("由本商品组成，不能作为其物料"))
               + QStringLiteral("！");
    }
    return {};
}

void WriteComponents(const QSqlDatabase& db, const QString& goodsNo, const DataSet* components, bool combined)
{
    // Runs before the early returns, so a goods that is no longer combined loses its components.
    // When the circle check throws, the caller's rollback brings them back.
    ExecQuery(db, QStringLiteral("Delete From JBGoodsCombine Where GoodsNo=?"), {goodsNo});
    if (!combined || !components || !components->isActive())
        return;
    const DataSet& ds = *components;
    const int fc = ds.fieldIndex(QStringLiteral("CGoodsNo"));
    const int fq = ds.fieldIndex(QStringLiteral("Quantity"));
    const int fl = ds.fieldIndex(QStringLiteral("LoseRate"));
    QStringList named;
    for (int r = 0; r < ds.recordCount(); ++r)
        if (const QString c = ds.valueAt(r, fc).toString(); !c.isEmpty())
            named << c;
    // An empty bill cannot close a circle, so it ends here without the table lock.
    if (named.isEmpty())
        return;
    // Bills are written one at a time, so two saves cannot close a circle between them.
    ExecQuery(db, QStringLiteral("lock table JBGoodsCombine in share row exclusive mode"));
    // The check is of use only under the lock: if one save puts B into A while another puts A into
    // B, the second waits, then finds the first bill and is refused.
    if (const QString refusal = ComponentCycleRefusal(db, goodsNo, named); !refusal.isEmpty())
        throw DbError(refusal, QString::fromLatin1(BusinessCode::BadArgument), DbFailure::BusinessRule);
    for (int r = 0; r < ds.recordCount(); ++r) {
        const QString component = ds.valueAt(r, fc).toString();
        if (component.isEmpty())
            continue;
        const QVariant qty = ds.valueAt(r, fq);
        const QVariant lose = ds.valueAt(r, fl);
        ExecQuery(db, QStringLiteral("Insert Into JBGoodsCombine(GoodsNo,CGoodsNo,Quantity,LoseRate) Values(?,?,?,?)"),
                  {goodsNo, component, SqlValue(qty), lose.isNull() ? QVariant(0) : SqlValue(lose)});
    }
}

void WriteGoodsPicture(const QSqlDatabase& db, const QString& goodsNo, const QByteArray& jpeg)
{
    const QString table = QStringLiteral("JBGoodsPicture");
    // JBGoodsPicture has change numbers of its own, so the lock SaveRecord holds on JBGoods does
    // not cover them.
    LockRecordNumbers(db, table);
    const int change = NextChangeNumber(db, table);
    // Empty bytes become a typed null: a removed picture keeps its row, with a new DownLogNo.
    const QVariant picture = jpeg.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(jpeg);
    QSqlQuery q = ExecQuery(db, QStringLiteral("update JBGoodsPicture set Picture=?, DownLogNo=? where GoodsNo=?"),
                            {picture, change, goodsNo});
    if (q.numRowsAffected() < 1)
        ExecQuery(db, QStringLiteral("insert into JBGoodsPicture(GoodsNo, Picture, DownLogNo) values (?, ?, ?)"),
                  {goodsNo, picture, change});
}

void DeleteGoodsRecord(const Session& session, const QString& goodsNo)
{
    DeleteRecord(
        session, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), goodsNo,
        [&](QSqlDatabase& db) {
            // Only the goods' own bill goes; lines that name it as a component (CGoodsNo) of
            // another goods are not touched.
            ExecQuery(db, QStringLiteral("delete from JBGoodsCombine where GoodsNo=?"), {goodsNo});
            ExecQuery(db, QStringLiteral("delete from JBGoodsBarCode where GoodsNo=?"), {goodsNo});
            // Stock rows that still hold a quantity stay and keep the goods from going.
            ExecQuery(db, QStringLiteral("delete from CKCurrStore where GoodsNo=? and coalesce(Quantity,0)=0"), {goodsNo});
        },
        QStringLiteral("frmGoodsInfo"));
}

void AddGoodsSteps(RecordSave& how, const GoodsParts& parts)
{
    // Both hooks copy parts, but the data sets in it are plain pointers: they must outlive the
    // save.
    how.beforeRow = [parts](QSqlDatabase& db, const QString& key) {
        if (parts.extraBarcodes)
            WriteExtraBarcodes(db, key, *parts.extraBarcodes);
    };
    how.afterRow = [parts](QSqlDatabase& db, const QString& key) {
        WriteComponents(db, key, parts.components, parts.combined);
        if (parts.picture)
            WriteGoodsPicture(db, key, *parts.picture);
    };
}

QString SaveGoods(const Session& session, DataSet& row, bool isNew, const GoodsParts& parts)
{
    // keyWidth and drawKey keep their defaults, so a new goods gets the organisation code and a
    // six-digit serial.
    RecordSave how;
    how.table = QStringLiteral("JBGoods");
    how.keyField = QStringLiteral("GoodsNo");
    how.isNew = isNew;
    how.moduleNo = QStringLiteral("frmGoodsInfo");
    AddGoodsSteps(how, parts);
    return SaveRecord(session, row, how);
}
