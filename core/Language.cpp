/*
 * Returns the given text unchanged, whatever language is in use.
 */
#include "Language.h"

QString TranslateText(const QString& text)
{
    return text;
}
