#include "view/TText.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The places of format filled at once, %1 by the first of args, %2 by the
// second, ...: a place that an argument brings in ("%2" in a file's name) is
// never filled in its turn.
QString Filled(const QString& format, const QStringList& args)
{
    switch (args.size()) {
    case 0:
        return format;
    case 1:
        return format.arg(args[0]);
    case 2:
        return format.arg(args[0], args[1]);
    case 3:
        return format.arg(args[0], args[1], args[2]);
    case 4:
        return format.arg(args[0], args[1], args[2], args[3]);
    default: {
        // No text of the program has more places; one at a time.
        QString text = format;
        for (const QString& arg : args)
            text = text.arg(arg);
        return text;
    }
    }
}

} // namespace

TText TText::Data(const QString& text)
{
    TText data;
    data.Plain = text;
    return data;
}

TText TText::Arg(const QString& data) const { return Arg(Data(data)); }

TText TText::Arg(qlonglong number) const { return Arg(Data(QString::number(number))); }

TText TText::Arg(const TText& text) const
{
    TText filled = *this;
    filled.Args.push_back(text);
    return filled;
}

TText TText::Prefixed(const QString& prefix) const
{
    return Data(QStringLiteral("%1%2")).Arg(prefix).Arg(*this);
}

TText TText::Trimmed() const
{
    TText trimmed = *this;
    trimmed.Trim = true;
    return trimmed;
}

bool TText::IsEmpty() const { return Shown().trimmed().isEmpty(); }

QString TText::Shown() const { return Made(TIn::Installed, TLanguage::English); }

QString TText::In(TLanguage language) const { return Made(TIn::Given, language); }

QString TText::Made(TIn in, TLanguage language) const
{
    QString format = Plain;
    if (Source)
        format = in == TIn::Installed ? QCoreApplication::translate(Context, Source)
                                      : TextIn(language, Context, Source);
    QStringList args;
    for (const TText& arg : Args)
        args << arg.Made(in, language);
    const QString text = Filled(format, args);
    return Trim ? text.trimmed() : text;
}
