#pragma once
// Totals in words for printed documents: Chinese capital numerals as written on
// cheques and invoices, and English words.
//
// The routines work on Decimal, so an amount never passes through binary floating
// point on its way to words; text is read and money rounded by Decimal. A double is
// accepted only at the edge (report functions), where it is first written with 15
// significant digits.
#include "Decimal.h"

#include <QString>
#include <QtGlobal>

// Modes of AmountInChinese.
constexpr int acMoney = 0;    // 元, 角, 分, 整
constexpr int acNumber = 1;   // 点 and every digit after it

// A Decimal as digit text: no sign, no leading zeros in the integer part ("0" for
// zero), no trailing zeros in the fraction.
struct DecimalDigits {
    bool negative = false;
    QString integer = QStringLiteral("0");
    QString fraction;
};

DecimalDigits DecimalDigitsFromDecimal(const Decimal& value);
// The digits of text Decimal::parse reads ("-12.050", "+3", ".5", "1e3"). False for
// anything else.
bool ParseDecimalDigits(const QString& text, DecimalDigits* out);
// Decimal::round: half away from zero to the given number of decimals.
DecimalDigits RoundDecimalDigits(const DecimalDigits& value, int decimals);

// Chinese capital numerals. Other modes, text that is no number and a double
// beyond the range of Decimal leave text as it was.
void AmountInChinese(int mode, QString& text, const Decimal& value);
void AmountInChinese(int mode, QString& text, const QString& decimalText);
void AmountInChinese(int mode, QString& text, double value);
// Money in Chinese (mode acMoney); the function behind the report's "ChangeToCh".
void MoneyInChinese(QString& text, const Decimal& amount);
void MoneyInChinese(QString& text, const QString& decimalText);
void MoneyInChinese(QString& text, double amount);

// English words of a whole number below one thousand; larger values are written
// in hundreds ("Fifteen Hundred"). Empty for 0.
void AmountInEnglish(quint64 value, QString& text);
// English words of a whole 64-bit number. Empty for 0; a negative number is
// preceded by "Minus".
void NumberInEnglish(QString& text, qint64 value);
// An amount with its unit and cents, cents rounded first; the function behind the
// report's "ChangeToEn".
void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const Decimal& amount);
void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, const QString& decimalText);
void MoneyInEnglish(const QString& unitName, const QString& centName, QString& text, double amount);
