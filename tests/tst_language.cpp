// The language the programs speak: the choice (the --language option, the
// TALYN_LANGUAGE variable, the settings file's LANGUAGE, Russian by default,
// never the system's locale), as the table decides it and as the real `talyn`
// takes it, run from a folder of its own with its own settings file; an
// unknown language and a parser's usage error in each language; and the
// window's switch, which writes the choice into the settings file.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "TalynProcess.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "view/Language.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HasCyrillic(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}

// "Variable:xx;Setting:yy": what a choice passed over, in its order.
QString PassedOverText(const TLanguageChoice& choice)
{
    QStringList parts;
    for (const TLanguageChoice::TPassedOver& passed : choice.PassedOver)
        parts << (passed.Source == TLanguageChoice::TSource::Variable ? QStringLiteral("Variable:")
                                                                      : QStringLiteral("Setting:"))
                + passed.Value;
    return parts.join(QLatin1Char(';'));
}

// The variables through which a system's locale could choose a language.
const char* const LocaleVariables[] = { "LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE" };

// A copy of a program (`talyn` unless named) in a folder of its own, beside
// which the window's settings file lies (talyn reads the operator's language
// there too), so that no file is left beside the build's programs.
class TTalynCopy {
public:
    bool Make(const QString& original = QStringLiteral(TALYN_CLI_PATH))
    {
        Program = Dir.filePath(QFileInfo(original).fileName());
        return Dir.isValid() && QFile::copy(original, Program)
            && QFile::setPermissions(Program, QFile::permissions(Program) | QFileDevice::ExeOwner);
    }
    QString SettingsPath() const { return Dir.filePath(QStringLiteral("talyn-flasher.INI")); }
    void WriteSettings(const QByteArray& bytes) const { WriteFile(SettingsPath(), bytes); }
    // Runs it with environment on top of a clean one: no language variable,
    // the user's configuration folder inside the copy's.
    TRun Run(const QStringList& arguments, const QStringList& environment = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QString::fromLatin1(LanguageVariable));
        for (const char* variable : LocaleVariables)
            env.remove(QString::fromLatin1(variable));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.filePath(QStringLiteral("config")));
        for (const QString& variable : environment)
            env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProgram(Program);
        process.setArguments(arguments);
        process.start();
        return FinishTalyn(process);
    }

private:
    QTemporaryDir Dir;
    QString Program;
};

// The entry of the window's language menu for a language.
QAction* LanguageEntry(TMainForm& form, const char* code)
{
    auto* button = form.findChild<QToolButton*>(QStringLiteral("LanguageSwitch"));
    return button && button->menu() ? button->menu()->findChild<QAction*>(QStringLiteral("Language_") + code)
                                    : nullptr;
}

QMessageBox* LanguageNote(TMainForm& form)
{
    return form.findChild<QMessageBox*>(QStringLiteral("LanguageNote"));
}

} // namespace

class TstLanguage : public QObject {
    Q_OBJECT

private slots:
    void chooseLanguage_data();
    void chooseLanguage();
    void passedOverLinesNameTheirPlace();
    void languageOptionAmongArguments_data();
    void languageOptionAmongArguments();

    void talynSpeaksTheChosenLanguage_data();
    void talynSpeaksTheChosenLanguage();
    void windowProgramSpeaksTheChosenLanguage_data();
    void windowProgramSpeaksTheChosenLanguage();
    void unknownLanguageIsAUsageError();
    void parserUsageErrorKeepsItsLine_data();
    void parserUsageErrorKeepsItsLine();

    void windowSwitchWritesTheSetting_data();
    void windowSwitchWritesTheSetting();
    void windowSwitchTellsWhenTheFileCannotBeWritten();
};

void TstLanguage::chooseLanguage_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("passedOver");

    QTest::newRow("nothing: Russian") << ""
                                      << ""
                                      << "" << false << "";
    QTest::newRow("option en") << "en"
                               << ""
                               << "" << true << "";
    QTest::newRow("option in capitals") << "EN"
                                        << ""
                                        << "" << true << "";
    QTest::newRow("option beats the variable") << "Ru"
                                               << "en"
                                               << "en" << false << "";
    QTest::newRow("variable") << ""
                              << "En"
                              << "" << true << "";
    QTest::newRow("variable with blanks") << ""
                                          << " en "
                                          << "" << true << "";
    QTest::newRow("variable beats the setting") << ""
                                                << "ru"
                                                << "en" << false << "";
    QTest::newRow("setting") << ""
                             << ""
                             << "eN" << true << "";
    QTest::newRow("empty variable, no line") << ""
                                             << ""
                                             << "en" << true << "";
    QTest::newRow("blank variable, no line") << ""
                                             << "   "
                                             << "en" << true << "";
    QTest::newRow("unknown variable passed over") << ""
                                                  << "de"
                                                  << "en" << true << "Variable:de";
    QTest::newRow("unknown variable and setting") << ""
                                                  << "de"
                                                  << "fr" << false << "Variable:de;Setting:fr";
    QTest::newRow("unknown setting passed over") << ""
                                                 << ""
                                                 << "english" << false << "Setting:english";
    QTest::newRow("a system locale's name is no language") << ""
                                                           << "en_US.UTF-8"
                                                           << "" << false << "Variable:en_US.UTF-8";
    // An option that names no language is the parser's usage error, not a line.
    QTest::newRow("unknown option: the others choose") << "xx"
                                                       << "en"
                                                       << "" << true << "";
}

void TstLanguage::chooseLanguage()
{
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, setting);
    QFETCH(bool, english);
    QFETCH(QString, passedOver);

    const TLanguageChoice choice = ChooseLanguage(option, variable, setting);
    QCOMPARE(choice.Language == TLanguage::English, english);
    QCOMPARE(PassedOverText(choice), passedOver);
}

void TstLanguage::passedOverLinesNameTheirPlace()
{
    const QStringList lines
        = PassedOverLines(ChooseLanguage(QString(), QStringLiteral("de"), QStringLiteral("fr")));
    QCOMPARE(lines,
        (QStringList {
            QStringLiteral(
                "TALYN_LANGUAGE is 'de', which names no language ('ru' or 'en'): it is passed over."),
            QStringLiteral("LANGUAGE in the settings file is 'fr', which names no language ('ru' or 'en'): "
                           "it is passed over.") }));
}

void TstLanguage::languageOptionAmongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("value");

    QTest::newRow("none") << QStringList { "talyn", "update", "x.fwp" } << "";
    QTest::newRow("apart") << QStringList { "talyn", "--language", "en", "info" } << "en";
    QTest::newRow("with =") << QStringList { "talyn", "info", "--language=EN" } << "EN";
    QTest::newRow("the last one") << QStringList { "talyn", "--language", "ru", "--language=en" } << "en";
    QTest::newRow("last, without a value") << QStringList { "talyn", "info", "--language" } << "";
    QTest::newRow("after --, a file name") << QStringList { "talyn", "check", "--", "--language=en" } << "";
    QTest::newRow("the program's name is no argument") << QStringList { "--language=en" } << "";
}

void TstLanguage::languageOptionAmongArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, value);
    QCOMPARE(LanguageOptionIn(arguments), value);
}

// The real program: Russian (Cyrillic in its help: its headings, later its
// texts) or English (none) as the choice says, the same version line, and a
// line on standard error for each value passed over.
void TstLanguage::talynSpeaksTheChosenLanguage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("passedOver");

    const QByteArray noSettings;
    const QByteArray englishSettings = "[Window]\r\nLeft=10\r\n[PARAMS]\r\nPORT=COM3\r\nLANGUAGE=en\r\n";
    const QStringList systemInEnglish { "LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8", "LC_MESSAGES=en_US.UTF-8",
        "LANGUAGE=en_US:en" };

    QTest::newRow("nothing: Russian") << QStringList {} << QStringList {} << noSettings << false << "";
    QTest::newRow("--language en") << QStringList { "--language", "en" } << QStringList {} << noSettings
                                   << true << "";
    QTest::newRow("--language=EN") << QStringList { "--language=EN" } << QStringList {} << noSettings << true
                                   << "";
    QTest::newRow("TALYN_LANGUAGE=en")
        << QStringList {} << QStringList { "TALYN_LANGUAGE=en" } << noSettings << true << "";
    QTest::newRow("LANGUAGE=en in the settings")
        << QStringList {} << QStringList {} << englishSettings << true << "";
    QTest::newRow("--language ru beats the variable and the settings")
        << QStringList { "--language", "ru" } << QStringList { "TALYN_LANGUAGE=en" } << englishSettings
        << false << "";
    QTest::newRow("TALYN_LANGUAGE=ru beats the settings")
        << QStringList {} << QStringList { "TALYN_LANGUAGE=ru" } << englishSettings << false << "";
    QTest::newRow("an unknown TALYN_LANGUAGE is passed over, with its line")
        << QStringList {} << QStringList { "TALYN_LANGUAGE=xx" } << englishSettings << true
        << "talyn: TALYN_LANGUAGE is 'xx', which names no language ('ru' or 'en'): it is passed over.\n";
    QTest::newRow("an unknown LANGUAGE in the settings is passed over, with its line")
        << QStringList {} << QStringList {} << QByteArray("[PARAMS]\nLANGUAGE=de\n") << false
        << "talyn: LANGUAGE in the settings file is 'de', which names no language ('ru' or 'en'): it is "
           "passed over.\n";
    QTest::newRow("the system's locale in English changes nothing")
        << QStringList {} << systemInEnglish << noSettings << false << "";
    QTest::newRow("the system's locale in English, the settings' LANGUAGE=en")
        << QStringList {} << systemInEnglish << englishSettings << true << "";
}

void TstLanguage::talynSpeaksTheChosenLanguage()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, settings);
    QFETCH(bool, english);
    QFETCH(QString, passedOver);

    TTalynCopy talyn;
    QVERIFY(talyn.Make());
    if (!settings.isEmpty())
        talyn.WriteSettings(settings);

    const TRun help = talyn.Run(options + QStringList { "--help" }, environment);
    QCOMPARE(help.Status, 0);
    QVERIFY2(HasCyrillic(help.Out.join('\n')) == !english, qPrintable(help.Out.join('\n')));
    QCOMPARE(help.Err, passedOver);

    const TRun version = talyn.Run(options + QStringList { "--version" }, environment);
    QCOMPARE(version.Status, 0);
    QCOMPARE(version.Out.size(), 1);
    QVERIFY2(version.Out.first().startsWith(QLatin1String("talyn ")), qPrintable(version.Out.first()));
    QCOMPARE(version.Err, passedOver);
    // Reading the language leaves the settings file as it was.
    QCOMPARE(ReadAll(talyn.SettingsPath()), settings);
}

// The window's program chooses the same way: its help (a text-only run) in
// the language chosen, by the option, the variable or its settings file.
void TstLanguage::windowProgramSpeaksTheChosenLanguage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("english");

    const QByteArray englishSettings = "[PARAMS]\r\nLANGUAGE=EN\r\n";
    QTest::newRow("nothing: Russian") << QStringList {} << QStringList {} << QByteArray() << false;
    QTest::newRow("--language en") << QStringList { "--language", "en" } << QStringList {} << QByteArray()
                                   << true;
    QTest::newRow("TALYN_LANGUAGE=en")
        << QStringList {} << QStringList { "TALYN_LANGUAGE=en" } << QByteArray() << true;
    QTest::newRow("LANGUAGE=EN in its settings")
        << QStringList {} << QStringList {} << englishSettings << true;
    QTest::newRow("the system's locale in English changes nothing")
        << QStringList {} << QStringList { "LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8", "LANGUAGE=en" }
        << QByteArray() << false;
}

void TstLanguage::windowProgramSpeaksTheChosenLanguage()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, settings);
    QFETCH(bool, english);

    TTalynCopy flasher;
    QVERIFY(flasher.Make(QStringLiteral(TALYN_FLASHER_PATH)));
    if (!settings.isEmpty())
        flasher.WriteSettings(settings);
    const TRun help = flasher.Run(
        options + QStringList { "--help" }, environment + QStringList { "QT_QPA_PLATFORM=offscreen" });
    QCOMPARE(help.Status, 0);
    QVERIFY2(HasCyrillic(help.Out.join('\n')) == !english, qPrintable(help.Out.join('\n')));
    QCOMPARE(ReadAll(flasher.SettingsPath()), settings);
}

void TstLanguage::unknownLanguageIsAUsageError()
{
    TTalynCopy talyn;
    QVERIFY(talyn.Make());
    for (const QStringList& arguments : { QStringList { "--language", "xx", "--version" },
             QStringList { "check", "x.fwp", "--language=de" } }) {
        const TRun run = talyn.Run(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY(run.Out.isEmpty());
        QCOMPARE(run.Err,
            QStringLiteral("talyn: '--language' takes ru or en, not '%1'. Try 'talyn --help'.\n")
                .arg(LanguageOptionIn(QStringList { "talyn" } + arguments)));
    }
}

// The parser's own complaints are the program's lines in either language:
// Qt's Russian translation of the parser must not turn them Russian.
void TstLanguage::parserUsageErrorKeepsItsLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("environment");

    QTest::newRow("Russian, the default") << QStringList {} << QStringList {};
    QTest::newRow("--language en") << QStringList { "--language", "en" } << QStringList {};
    QTest::newRow("TALYN_LANGUAGE=en") << QStringList {} << QStringList { "TALYN_LANGUAGE=en" };
}

void TstLanguage::parserUsageErrorKeepsItsLine()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, environment);

    TTalynCopy talyn;
    QVERIFY(talyn.Make());
    const TRun missing = talyn.Run(options + QStringList { "update", "x.fwp", "--baud" }, environment);
    QCOMPARE(missing.Status, 2);
    QCOMPARE(missing.Err, QStringLiteral("talyn: missing value after '--baud'. Try 'talyn --help'.\n"));
    const TRun unknown = talyn.Run(options + QStringList { "info", "--colour" }, environment);
    QCOMPARE(unknown.Status, 2);
    QCOMPARE(unknown.Err, QStringLiteral("talyn: unknown option '--colour'. Try 'talyn --help'.\n"));
}

// Through the real window: the language chosen in its menu is written to the
// settings file, every other line kept, and a note in the chosen language
// says when it takes effect.
void TstLanguage::windowSwitchWritesTheSetting_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray lines
        = "; the operator's notes\r\n[Window]\r\nLeft=12\r\nTop=34\r\n[PARAMS]\r\nBOAD=115200\r\n"
          "PORT=COM7\r\nLAST_NAME=C:\\fw\\Talyn-S.fwp\r\n";
    QTest::newRow("English, to a file without LANGUAGE")
        << QByteArray("en") << lines << QByteArray(lines + "LANGUAGE=en\r\n");
    QTest::newRow("Russian, in place of English")
        << QByteArray("ru") << QByteArray(lines + "LANGUAGE=en\r\n") << QByteArray(lines + "LANGUAGE=ru\r\n");
    QTest::newRow("English, to no file")
        << QByteArray("en") << QByteArray() << QByteArray("[PARAMS]\nLANGUAGE=en\n");
}

void TstLanguage::windowSwitchWritesTheSetting()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("talyn-flasher.INI"));
    if (!before.isEmpty())
        WriteFile(settings, before);
    TMainForm form(settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* button = form.findChild<QToolButton*>(QStringLiteral("LanguageSwitch"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(button->text().contains(QLatin1String("Language")) && HasCyrillic(button->text()));

    QAction* entry = LanguageEntry(form, code.constData());
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(entry->isChecked());
    QTRY_VERIFY(LanguageNote(form) && LanguageNote(form)->isVisible());
    const QString note = LanguageNote(form)->text();
    QVERIFY2(note.contains(QLatin1String("next start")) == (code == "en"), qPrintable(note));
    QVERIFY2(HasCyrillic(note) == (code == "ru"), qPrintable(note));
    QCOMPARE(ReadAll(settings), after);
    LanguageNote(form)->accept();
    // The window's own write at its close keeps the choice.
    QVERIFY(form.close());
    QVERIFY(ReadAll(settings).contains("LANGUAGE=" + code));
}

void TstLanguage::windowSwitchTellsWhenTheFileCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder where the file should be: no one, root included, writes it.
    const QString settings = dir.filePath(QStringLiteral("talyn-flasher.INI"));
    QVERIFY(QDir().mkpath(settings));
    TMainForm form(settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction* entry = LanguageEntry(form, "en");
    QVERIFY(entry);
    entry->trigger();
    QTRY_VERIFY(LanguageNote(form) && LanguageNote(form)->isVisible());
    QCOMPARE(LanguageNote(form)->icon(), QMessageBox::Warning);
    QCOMPARE(LanguageNote(form)->text(),
        QStringLiteral("The language could not be saved: the settings file %1 cannot be written.")
            .arg(QDir::toNativeSeparators(settings)));
    QVERIFY(QFileInfo(settings).isDir());
    LanguageNote(form)->accept();
}

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
