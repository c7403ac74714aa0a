// The core's lines in the language installed, and in the one installed after
// it: a command against the simulated device over a pseudo-terminal, run in
// Russian, in English, and in Russian again, each on a fresh device.
#include <QRegularExpression>
#include <QtTest>

#include "TSessionRig.h"
#include "view/Language.h"

namespace {

enum class TRun { Update, Firmware, Verify, Info };

// What a run told its view: every line from the package's open on, and the
// error boxes; the pseudo-terminal's path, which differs between devices,
// as PORT.
struct TTold {
    QStringList Lines;
    QStringList Boxes;
    bool Ok = false;
};

TTold RunIn(TLanguage language, const TSimOptions& options, const QString& package, TRun run)
{
    InstallLanguage(language);
    TSessionRig rig(options);
    TTold told;
    if (!rig.Started)
        return told;
    OpenPackageFor(rig.Session, package, rig.View);
    switch (run) {
    case TRun::Update:
        told.Ok = rig.Session.FullUpdateCommand();
        break;
    case TRun::Firmware:
        told.Ok = rig.Session.FirmwareUpdateCommand();
        break;
    case TRun::Verify:
        told.Ok = rig.Session.VerifyCommand();
        break;
    case TRun::Info:
        told.Ok = rig.Session.InfoCommand();
        break;
    }
    for (const QString& line : std::as_const(rig.View.Lines))
        told.Lines << QString(line).replace(rig.Sim.PortPath(), QStringLiteral("PORT"));
    told.Boxes = rig.View.Boxes;
    return told;
}

// The text with the package's own texts taken out: they are data, shown in
// every language as the package holds them.
QString WithoutPackageText(QString text, const QString& package)
{
    FWP_TYPE description;
    TRecordingView quiet;
    OpenPackage(package, description, quiet);
    for (const QString& data : { description.Name, description.Maker, description.Text })
        if (!data.isEmpty())
            text.remove(data);
    return text;
}

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

} // namespace

class TCoreLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { InstallLanguage(TLanguage::Russian); }
    void eachLanguage_data();
    void eachLanguage();
};

Q_DECLARE_METATYPE(TRun)

void TCoreLanguageTest::eachLanguage_data()
{
    QTest::addColumn<TSimOptions>("options");
    QTest::addColumn<QString>("package");
    QTest::addColumn<TRun>("run");
    QTest::addColumn<QString>("russian"); // a line the Russian run shows

    const QString valid = QStringLiteral(TALYN_TEST_DATA "/valid_core_and_flash2c.fwp");
    QTest::newRow("update") << TSimOptions() << valid << TRun::Update
                            << QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");
    TSimOptions wrongFuses;
    wrongFuses.FuseLock = { 0xD1, 0x00, 0xFD };
    QTest::newRow("firmware, wrong fuses")
        << wrongFuses << valid << TRun::Firmware
        << QStringLiteral("ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!");
    TSimOptions corrupt;
    corrupt.CorruptPage = 1;
    corrupt.CorruptAlways = true;
    QTest::newRow("update, a page reads back wrong")
        << corrupt << valid << TRun::Update << QStringLiteral("   ОШИБКА! Ошибка записи данных.");
    QTest::newRow("verify, the media differ")
        << TSimOptions() << valid << TRun::Verify
        << QStringLiteral("   ОШИБКА! Отличаются страниц: 2 из 2; первые: 0, 1.");
    TSimOptions boot;
    boot.StartInBootLoader = true;
    QTest::newRow("info, boot loader")
        << boot << valid << TRun::Info << QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!");
    QTest::newRow("update, no CORE in the package")
        << TSimOptions() << QStringLiteral(TALYN_TEST_DATA "/update_core_missing.fwp") << TRun::Update
        << QStringLiteral("ЗЕЛТОРН не изменён: в него ничего не записано.");
    TSimOptions chip3C;
    chip3C.ChipStatus = 0xBC;
    QTest::newRow("update, no media for the chip")
        << chip3C << valid << TRun::Update
        << QStringLiteral("  В пакете нет раздела [FLASH3C]; в нём есть: CORE, FLASH2C.");
}

void TCoreLanguageTest::eachLanguage()
{
    QFETCH(TSimOptions, options);
    QFETCH(QString, package);
    QFETCH(TRun, run);
    QFETCH(QString, russian);

    const TTold first = RunIn(TLanguage::Russian, options, package, run);
    const TTold english = RunIn(TLanguage::English, options, package, run);
    const TTold again = RunIn(TLanguage::Russian, options, package, run);
    QVERIFY(!first.Lines.isEmpty());
    QVERIFY2(first.Lines.contains(russian), qPrintable(first.Lines.join(QLatin1Char('\n'))));

    // English: the same run, line for line, with no Russian of the program's.
    QCOMPARE(english.Ok, first.Ok);
    QCOMPARE(english.Lines.size(), first.Lines.size());
    QCOMPARE(english.Boxes.size(), first.Boxes.size());
    QVERIFY(!english.Lines.contains(russian));
    for (const QString& line : english.Lines + english.Boxes)
        QVERIFY2(!WithoutPackageText(line, package).contains(Cyrillic), qPrintable(line));

    // Russian once more: every line as the first time, none left in English.
    QCOMPARE(again.Ok, first.Ok);
    QCOMPARE(again.Lines, first.Lines);
    QCOMPARE(again.Boxes, first.Boxes);
}

QTEST_GUILESS_MAIN(TCoreLanguageTest)
#include "tst_core_language.moc"
