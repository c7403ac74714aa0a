#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The language the programs speak to the operator. Russian is the default, as
// the device's own texts are; English is chosen by the operator, never by the
// system's locale, so that a bench's scripts keep reading the same lines.
enum class TLanguage { Russian, English };

// "ru" or "en", in any case; nothing for anything else.
std::optional<TLanguage> LanguageNamed(const QString& name);
QString LanguageCode(TLanguage language);

// The variable that chooses the language for every program.
inline constexpr char LanguageVariable[] = "TALYN_LANGUAGE";

// The language chosen, strongest first: the --language option, the
// TALYN_LANGUAGE variable, the settings file's PARAMS/LANGUAGE; Russian when
// none is given. A variable or setting that names no language is passed over
// and kept in PassedOver (an option that names none is a usage error, which
// the program's parser reports).
struct TLanguageChoice {
    enum class TSource { Variable, Setting };
    struct TPassedOver {
        TSource Source;
        QString Value;
    };
    TLanguage Language = TLanguage::Russian;
    QList<TPassedOver> PassedOver;
};
TLanguageChoice ChooseLanguage(const QString& option, const QString& variable, const QString& setting);

// One line for each value passed over, in the language installed.
QStringList PassedOverLines(const TLanguageChoice& choice);

// The value of --language among the arguments (the program's name first), as
// "--language X" or "--language=X", before any parser sees them: the help
// text and the parser's own messages are made in the chosen language. Empty
// when it is not given.
QString LanguageOptionIn(const QStringList& arguments);

// Whether Qt's own texts follow the language too: the window's do (the file
// dialog, the buttons of message boxes). The command-line programs keep Qt's
// texts as they are, since some reach their lines (the reason a file could
// not be read, as Qt words it) and those lines stay what a bench's scripts
// read.
enum class TQtTexts { AsTheyAre, FollowLanguage };

// Installs the translations of the program's texts, and of Qt's own when
// asked, for the language, in the place of those installed before. Called
// after the application object exists and before any text is made.
void InstallLanguage(TLanguage language, TQtTexts qtTexts = TQtTexts::AsTheyAre);

// The language InstallLanguage installed last; Russian before any.
TLanguage InstalledLanguage();

// The program's own text in the given language, whichever is installed: the
// source text for English, its Russian from the compiled-in translations for
// Russian (the source text when it has none).
QString TextIn(TLanguage language, const char* context, const char* source);

// What each program does first: chooses the language from its arguments, the
// variable and the settings file's value, installs it, and says on standard
// error (after "program: ") each value it passed over.
TLanguage SetUpLanguage(const QStringList& arguments, const QString& setting, const QString& program,
    TQtTexts qtTexts = TQtTexts::AsTheyAre);
