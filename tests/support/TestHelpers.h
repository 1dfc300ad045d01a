#pragma once
// Helpers any test file may use. The test files of one folder compile together
// (unity build): a helper that several files need lives here once, and a file's own
// helpers and case structs carry names of their own (LanguageCase, not Case).
#include "Decimal.h"

#include <QString>

#include <ostream>
#include <string>

// Test failures print a QString as its text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

inline Decimal D(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

inline std::string s(const QString& text)
{
    return text.toStdString();
}
