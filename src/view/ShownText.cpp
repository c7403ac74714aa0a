/*
 * Masks control characters one for one, so the length stays unchanged.
 */
#include "view/ShownText.h"

QString ShownText(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return text;
}
