#pragma once
// Small routines of the start page: colours in the settings file's colour text, file
// names looked up without regard to case, menu captions without their mnemonics.
#include <QColor>
#include <QPixmap>
#include <QString>

// "clBlack", "clWhite" ... for a colour that has a name, else "$00BBGGRR".
QString ColorToText(const QColor& color);
// Reads a colour name (any case) or a number ("$00BBGGRR", "0x..", decimal). Invalid
// colour for an empty or unreadable text.
QColor TextToColor(const QString& text);

// The file or folder at relative (either slash, any case in every part) under base;
// empty when there is none.
QString FindFileCaseless(const QString& base, const QString& relative);
// The same under the program's folder.
QString FindProgramFile(const QString& relative);
// The folder the start page reads its pictures from: the program's folder unless a
// test pointed it elsewhere (empty: the program's folder again).
void SetStartPageProgramDir(const QString& dir);
// A picture of the program's folder; a null pixmap when it is missing or unreadable.
QPixmap LoadProgramPicture(const QString& relative);

// "资料管理(&A)" -> "资料管理", "&File" -> "File", "A && B" -> "A & B".
QString PlainCaption(const QString& caption);
