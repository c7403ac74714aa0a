#pragma once

#include <QString>
#include <vector>

#include "view/Language.h"

// The language of a run's records (the report's records, the station's events
// and cycle records): they are data, the same whichever language the operator
// reads, so that one ledger holds one reason however its runs spoke.
inline constexpr TLanguage RecordsLanguage = TLanguage::Russian;

// One of the program's texts as a value: its translation context, its English
// source and its arguments, made into words only when it is shown or
// recorded, in the language asked. An argument is data (a port, a section's
// name, a number: the same in every language) or another text, told in the
// same language as the one it is part of.
//
// A text is written as a call, TText("Context", "English source"), so that
// lupdate finds it as it finds QCoreApplication::translate.
class TText {
public:
    // No text.
    TText() = default;
    // The program's text: context and source are string literals.
    TText(const char* context, const char* source)
        : Context(context)
        , Source(source)
    {
    }
    // Text from outside the program (the system's or Qt's words, what a file
    // holds): the same in every language.
    static TText Data(const QString& text);

    // The text with its lowest-numbered place left (%1, then %2, ...) filled.
    TText Arg(const QString& data) const;
    TText Arg(qlonglong number) const;
    TText Arg(const TText& text) const;
    // The text after prefix, such as a step's indent.
    TText Prefixed(const QString& prefix) const;
    // The text without the blanks at its ends.
    TText Trimmed() const;

    // Whether the text has no words, blanks aside.
    bool IsEmpty() const;
    // In the language installed: what the operator sees.
    QString Shown() const;
    // In the given language, whichever is installed.
    QString In(TLanguage language) const;
    // As the records keep it.
    QString Recorded() const { return In(RecordsLanguage); }

private:
    enum class TIn { Installed, Given };
    QString Made(TIn in, TLanguage language) const;

    const char* Context = nullptr;
    const char* Source = nullptr; // none: Plain is the text
    QString Plain;
    std::vector<TText> Args;
    bool Trim = false;
};
