#pragma once
#include <QString>

// Translates a Chinese text of the program into the operator's language.
// With GLanguageFlag 0 every text passes unchanged.
QString TranslateText(const QString& text);
