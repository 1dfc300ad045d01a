#pragma once
// Run-time translation of the program's Chinese texts. Every caption, message and
// seeded name is written in Chinese; with the language set to 1 it is looked up in the
// fixed table of Chinese/English pairs compiled into the program.
#include <QList>
#include <QString>
#include <QStringList>

struct TranslationPair {
    QString chinese;
    QString english;
};

// The table in its fixed order (first match wins).
const QList<TranslationPair>& TranslationTable();

// The operator's language, one per process: 0 Chinese, 1 English. The windows know
// it as GLanguageFlag, the same storage.
int& TranslationLanguage();

// Translates a text into the operator's language.
QString TranslateText(const QString& text);
// Translates a text into the given language: 0 Chinese (unchanged), 1 English.
// Texts without a whole entry are cut into head, "|" parts and an ASCII tail.
QString TranslateTo(const QString& text, int language);
// The first pair whose Chinese text equals the text, in the given language;
// empty when there is none (an empty English text counts as none).
QString LookupTranslation(const QString& text, int language);

// A name filter of a file dialog: the label in the operator's language and the patterns
// as they stand ("Excel 文件", "*.xlsx" gives "Excel files (*.xlsx)" in English).
QString FileDialogFilter(const QString& label, const QString& patterns);

// The trimmed text holds only ASCII digits (true for an empty text).
bool IsAllDigits(const QString& text);
// The text holds only ASCII letters (true for an empty text).
bool IsAllLetters(const QString& text);
bool IsDigitsOrLetters(const QString& text);

// Appends the parts between occurrences of separator (and the part after the
// last one) to list; returns the list's count.
int SplitText(const QString& text, QChar separator, QStringList& list);

// The translation of "系统管理员", any other text unchanged.
QString TranslateAdminText(const QString& text);
// A document's stamp (who prepared or audited it) in the current language when one of
// the system's own users wrote it: the administrator, the mobile client ("手机端用户")
// and the counter's daily close ("零售收银员"); any other name unchanged.
QString TranslateStampText(const QString& text);
// The translation of an expense kind ("收入类", "支出类", "对方垫付", "我方垫付",
// "自营费用"), any other text unchanged.
QString TranslateExpenseKindText(const QString& text);

// Length of a text in bytes of the Chinese ANSI code page (GBK): what a field's
// declared size counts.
int AnsiByteLength(const QString& text);
