#pragma once
// Goods pictures cached as files: the picture tables' rows are written to
// DataDir()/Image/<table>/<key values joined by "_">.jpg, fetching only rows whose
// change number (DownLogNo) passed the one last written.
#include <QByteArray>
#include <QString>

class QLabel;
class QImage;
class DataSet;

// Folder of a picture table's files (created when missing).
QString PictureFolder(const QString& table);

// Writes the pictures of a table's rows to files; with onlyNew only the rows above the
// change number stored in section DownLogNo of the settings file. A row without a
// picture deletes its file. Tables other than JBGoodsPicture and JBGoodsPhoto, and
// tables without key columns, are left alone. Server errors are raised (DbError).
void DownloadPictures(const QString& table, bool onlyNew);
void DownloadNewPictures(const QString& table);

// Clears the image, fetches the new goods pictures and shows the file of the name;
// false when there is no such file.
bool LoadGoodsPicture(QLabel* image, const QString& name);

// The picture as JPEG bytes (empty for an empty image).
QByteArray PictureToJpeg(const QImage& image);
// Writes the image shown by the label into a blob field of the data set's current
// row as JPEG, or null when it shows none; the data set is put into edit state either
// way and the caller posts.
void SavePictureToField(const QLabel* image, DataSet& ds, const QString& field);
