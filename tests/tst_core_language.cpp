// The core's lines in the language installed, and in the one installed after
// it: a command against the simulated device over a pseudo-terminal, run in
// Russian, in English, and in Russian again, each on a fresh device. Each
// language's runs of every row go side by side.
#include <QRegularExpression>
#include <QtTest>

#include "SideBySide.h"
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

// Runs in the language installed.
TTold RunIn(const TSimOptions& options, const QString& package, TRun run)
{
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

// One command, and a line that its Russian run shows.
struct TLanguageRow {
    QByteArray Tag;
    TSimOptions Options;
    QString Package;
    TRun Run;
    QString Russian;
};
using TLanguageRows = std::vector<TLanguageRow>;

TLanguageRows MakeLanguageRows()
{
    TLanguageRows rows;
    const QString valid = QStringLiteral(TALYN_TEST_DATA "/valid_core_and_flash2c.fwp");
    rows.push_back(
        { "update", TSimOptions(), valid, TRun::Update, QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!") });
    TSimOptions wrongFuses;
    wrongFuses.FuseLock = { 0xD1, 0x00, 0xFD };
    rows.push_back({ "firmware, wrong fuses", wrongFuses, valid, TRun::Firmware,
        QStringLiteral("ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!") });
    TSimOptions corrupt;
    corrupt.CorruptPage = 1;
    corrupt.CorruptAlways = true;
    rows.push_back({ "update, a page reads back wrong", corrupt, valid, TRun::Update,
        QStringLiteral("   ОШИБКА! Ошибка записи данных.") });
    rows.push_back({ "verify, the media differ", TSimOptions(), valid, TRun::Verify,
        QStringLiteral("   ОШИБКА! Отличаются страниц: 2 из 2; первые: 0, 1.") });
    TSimOptions boot;
    boot.StartInBootLoader = true;
    rows.push_back(
        { "info, boot loader", boot, valid, TRun::Info, QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!") });
    rows.push_back({ "update, no CORE in the package", TSimOptions(),
        QStringLiteral(TALYN_TEST_DATA "/update_core_missing.fwp"), TRun::Update,
        QStringLiteral("ЗЕЛТОРН не изменён: в него ничего не записано.") });
    TSimOptions chip3C;
    chip3C.ChipStatus = 0xBC;
    rows.push_back({ "update, no media for the chip", chip3C, valid, TRun::Update,
        QStringLiteral("  В пакете нет раздела [FLASH3C]; в нём есть: CORE, FLASH2C.") });
    return rows;
}

const TLanguageRows& LanguageRows() { return MadeOnce<MakeLanguageRows>(); }

// Each row's runs: in Russian, in English, and in Russian again.
struct TRowRuns {
    TTold First;
    TTold English;
    TTold Again;
};

// Every row's runs: the language is the whole program's, so each language
// in its turn, with every row's run in it side by side, each against its
// own device.
std::vector<TRowRuns> RunEveryRow()
{
    const TLanguageRows& rows = LanguageRows();
    std::vector<TRowRuns> runs(rows.size());
    for (TTold TRowRuns::*told : { &TRowRuns::First, &TRowRuns::English, &TRowRuns::Again }) {
        InstallLanguage(told == &TRowRuns::English ? TLanguage::English : TLanguage::Russian);
        RunSideBySide(int(rows.size()), [&rows, &runs, told](int i) {
            const TLanguageRow& row = rows[size_t(i)];
            runs[size_t(i)].*told = RunIn(row.Options, row.Package, row.Run);
        });
    }
    return runs;
}
} // namespace

class TCoreLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { InstallLanguage(TLanguage::Russian); }
    void eachLanguage_data();
    void eachLanguage();

private:
    std::vector<TRowRuns> Runs;
};

void TCoreLanguageTest::eachLanguage_data() { AddRowIndexes(LanguageRows()); }

void TCoreLanguageTest::eachLanguage()
{
    QFETCH(int, row);
    const TLanguageRow& expected = LanguageRows().at(size_t(row));
    const QString& russian = expected.Russian;
    const QString& package = expected.Package;
    if (Runs.empty())
        Runs = RunEveryRow();
    const TTold& first = Runs.at(size_t(row)).First;
    const TTold& english = Runs.at(size_t(row)).English;
    const TTold& again = Runs.at(size_t(row)).Again;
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
