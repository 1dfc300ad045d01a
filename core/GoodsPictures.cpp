/*
 * Copies picture blobs from the database into local JPEG files, shows them in labels and turns a
 * label's image back into a blob. DownloadPictures does the fetching and keeps the highest change
 * number it has seen in the settings file, so the next incremental run starts there.
 * LoadGoodsPicture runs such an update before it looks for its file, so each call queries the
 * server. PictureToJpeg and SavePictureToField go the other way and touch neither the files nor
 * the stored number.
 */
#include "GoodsPictures.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "DataRoutines.h"
#include "SqlUtil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSqlRecord>

namespace {

// The two picture tables, in the spelling the settings file and the folders use.
QString canonicalTable(const QString& table)
{
    // The match ignores case but returns the literal, so one spelling reaches the SQL, the folder
    // and the settings key; an unknown table gives an empty string.
    for (const char* t : {"JBGoodsPicture", "JBGoodsPhoto"})
        if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    return {};
}

QString iniFile() { return GIniFileName.isEmpty() ? DefaultIniFileName() : GIniFileName; }

} // namespace

QString PictureFolder(const QString& table)
{
    const QString dir = DataDir() + QStringLiteral("/Image/") + table + QLatin1Char('/');
    QDir().mkpath(dir);
    return dir;
}

void DownloadPictures(const QString& table, bool onlyNew)
{
    const QString name = canonicalTable(table);
    if (name.isEmpty())
        return;
    const QString folder = PictureFolder(name);
    bool ok = false;
    qlonglong last = ReadIniString(iniFile(), QStringLiteral("DownLogNo"), name).toLongLong(&ok);
    // A missing or unreadable number counts as 0, so every row with a positive change number is
    // fetched.
    if (!ok)
        last = 0;
    QStringList keys;
    if (name == QLatin1String("JBGoodsPhoto"))
        keys = {QStringLiteral("GoodsNo"), QStringLiteral("ColorNo")};
    else {
        QString columns;
        GetPrimaryKeyColumns(name, columns);
        keys = columns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    if (keys.isEmpty())
        return;
    QString sql = QStringLiteral("select * from ") + QuotedTable(DMFM->PADOConnetion1, name);
    QVariantList values;
    if (onlyNew) {
        // A null change number counts as 0 and never exceeds a stored number of 0 or more; only a
        // full download fetches such a row.
        sql += QStringLiteral(" where coalesce(DownLogNo,0) > ?");
        values << last;
    }
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1, sql, values);
    while (q.next()) {
        const QSqlRecord r = q.record();
        // Rows come in no set order, so the maximum is kept: stored 40, rows 43 then 41, gives 43.
        last = qMax(last, r.value(QStringLiteral("downlogno")).toLongLong());
        QStringList parts;
        for (const QString& k : keys)
            parts << r.value(k.trimmed().toLower()).toString().trimmed();
        // Key values 12 and 3 give 12_3.jpg.
        const QString file = folder + parts.join(QLatin1Char('_')) + QStringLiteral(".jpg");
        const QByteArray bytes = r.value(QStringLiteral("picture")).toByteArray();
        if (!bytes.isEmpty()) {
            QFile f(file);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        } else if (QFile::exists(file)) {
            QFile::remove(file);
        }
    }
    // Written after the loop: if the query raises, the old number stays and the next run asks for
    // the same rows again.
    WriteIniString(iniFile(), QStringLiteral("DownLogNo"), name, QString::number(last));
}

void DownloadNewPictures(const QString& table) { DownloadPictures(table, true); }

bool LoadGoodsPicture(QLabel* image, const QString& name)
{
    image->clear();
    DownloadNewPictures(QStringLiteral("JBGoodsPicture"));
    const QString file = PictureFolder(QStringLiteral("JBGoodsPicture")) + name + QStringLiteral(".jpg");
    if (!QFile::exists(file))
        return false;
    image->setPixmap(QPixmap(file));
    return true;
}

QByteArray PictureToJpeg(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void SavePictureToField(const QLabel* image, DataSet& ds, const QString& field)
{
    // Only a browsing data set is switched to edit; one in another state keeps it.
    if (ds.state() == DataSet::State::Browse)
        ds.edit();
    const QPixmap pm = image->pixmap();
    if (pm.isNull())
        ds.setValue(field, QVariant());
    else
        ds.setValue(field, PictureToJpeg(pm.toImage()));
}
