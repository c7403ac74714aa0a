/*
 * Chooses the operator's language, installs its translators and looks texts up in a given
 * language. At start SetUpLanguage takes the option straight from the arguments, ranks it against
 * the environment variable and the setting, installs the result, and only then words the warnings,
 * so that they come out in the chosen language. CurrentLanguage and the list of installed
 * translators are process-wide state that each InstallLanguage call replaces together. For
 * Russian, TextIn uses a translator of its own that is never installed, so its result does not
 * depend on that state.
 */
#include "view/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

const QLatin1String RussianCode("ru");
const QLatin1String EnglishCode("en");
const QLatin1String LanguageOptionName("--language");

// The program's texts are written in English and translated into Russian;
// the translations are compiled into the program.
const QLatin1String ProgramTranslations(":/i18n/talyn_ru.qm");
// Qt's own texts in Russian: compiled into the Windows programs, from the
// system's Qt translations elsewhere.
const QLatin1String BuiltInQtTranslations(":/i18n/qtbase_ru.qm");
const QLatin1String QtTranslationsName("qtbase_ru.qm");

TLanguage CurrentLanguage = TLanguage::Russian;

// The translators the last InstallLanguage installed.
QList<QPointer<QTranslator>>& InstalledTranslators()
{
    // The application object is the translators' parent and deletes them with itself; QPointer
    // then turns null, so no entry is left dangling.
    static QList<QPointer<QTranslator>> installed;
    return installed;
}

void Install(const QString& path)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A file that does not load is dropped without a message, and its texts fall back to their
    // source wording.
    if (translator->load(path)) {
        QCoreApplication::installTranslator(translator);
        InstalledTranslators().append(translator);
    } else {
        delete translator;
    }
}

} // namespace

std::optional<TLanguage> LanguageNamed(const QString& name)
{
    if (name.compare(RussianCode, Qt::CaseInsensitive) == 0)
        return TLanguage::Russian;
    if (name.compare(EnglishCode, Qt::CaseInsensitive) == 0)
        return TLanguage::English;
    return std::nullopt;
}

QString LanguageCode(TLanguage language)
{
    return language == TLanguage::English ? EnglishCode : RussianCode;
}

TLanguageChoice ChooseLanguage(const QString& option, const QString& variable, const QString& setting)
{
    TLanguageChoice choice;
    // An option that names no language leaves no entry in PassedOver; the weaker sources are
    // simply tried next.
    if (const auto named = LanguageNamed(option)) {
        choice.Language = *named;
        return choice;
    }
    using TSource = TLanguageChoice::TSource;
    const std::pair<TSource, QString> sources[]
        = { { TSource::Variable, variable }, { TSource::Setting, setting } };
    // The order of the array is the ranking. With variable "de" and setting " EN ", the variable
    // is passed over and the trimmed setting gives English.
    for (const auto& [source, value] : sources) {
        // A blank value counts as not given, so it causes no warning.
        if (value.trimmed().isEmpty())
            continue;
        if (const auto named = LanguageNamed(value.trimmed())) {
            choice.Language = *named;
            return choice;
        }
        choice.PassedOver.append({ source, value });
    }
    return choice;
}

QStringList PassedOverLines(const TLanguageChoice& choice)
{
    QStringList lines;
    for (const TLanguageChoice::TPassedOver& passed : choice.PassedOver) {
        const QString where = passed.Source == TLanguageChoice::TSource::Variable
            ? QString::fromLatin1(LanguageVariable)
            : QCoreApplication::translate("Language", "LANGUAGE in the settings file");
        // Both places are filled by one call, so a "%1" inside the operator's value is shown as it
        // is and not filled in its turn.
        lines << QCoreApplication::translate(
            "Language", "%1 is '%2', which names no language ('ru' or 'en'): it is passed over.")
                     .arg(where, passed.Value);
    }
    return lines;
}

QString LanguageOptionIn(const QStringList& arguments)
{
    const QString prefix = LanguageOptionName + QLatin1Char('=');
    QString value;
    // A match does not end the scan, so the last one wins: "--language=ru --language en" gives
    // "en".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        // A --language that ends the list has no value to take; it fails both tests and leaves the
        // value found before it.
        if (argument == LanguageOptionName && i + 1 < arguments.size())
            value = arguments[++i];
        else if (argument.startsWith(prefix))
            value = argument.mid(prefix.size());
    }
    return value;
}

void InstallLanguage(TLanguage language, TQtTexts qtTexts)
{
    CurrentLanguage = language;
    // A language installed again takes the place of the one before.
    for (const QPointer<QTranslator>& translator : std::as_const(InstalledTranslators())) {
        // Null when the application object that owned it is already gone.
        if (!translator)
            continue;
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    InstalledTranslators().clear();
    // The source texts are English, so English is simply the state with no translator installed.
    if (language != TLanguage::Russian)
        return;
    Install(ProgramTranslations);
    if (qtTexts == TQtTexts::FollowLanguage)
        Install(QFile::exists(BuiltInQtTranslations)
            ? QString(BuiltInQtTranslations)
            : QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/') + QtTranslationsName);
}

TLanguage SetUpLanguage(const QStringList& arguments, const QString& setting, const QString& program,
    TQtTexts qtTexts)
{
    const TLanguageChoice choice = ChooseLanguage(LanguageOptionIn(arguments),
        qEnvironmentVariable(LanguageVariable), setting);
    InstallLanguage(choice.Language, qtTexts);
    for (const QString& line : PassedOverLines(choice)) {
        const QByteArray bytes = (program + QStringLiteral(": ") + line + QLatin1Char('\n')).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    }
    std::fflush(stderr);
    return choice.Language;
}

TLanguage InstalledLanguage() { return CurrentLanguage; }

QString TextIn(TLanguage language, const char* context, const char* source)
{
    if (language == TLanguage::Russian) {
        // Loaded once, whichever language is installed; only read from then
        // on, from any thread (a record is made on its device's thread).
        static const std::unique_ptr<QTranslator> russian = [] {
            // Made without a parent, so it does not go away with the application object.
            auto translator = std::make_unique<QTranslator>();
            // A failed load is remembered as null and not tried again: each later call returns the
            // source text.
            if (!translator->load(ProgramTranslations))
                translator.reset();
            return translator;
        }();
        if (russian) {
            const QString text = russian->translate(context, source);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString::fromUtf8(source);
}
