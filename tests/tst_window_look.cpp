// How the window looks after a package was opened and the Info command ran
// against the device simulator: every log line, the group box caption and the
// toolbar pictures fit the design size, nothing is clipped.
//
// In either language: the English window's lines are longer.
//
// With TALYN_SCREENSHOT set to a file name, the window is also saved there as
// a PNG (scripts/screenshot.sh runs this under Xvfb for docs/window.png); with
// TALYN_SCREENSHOT_EN, the English window (docs/window-en.png); with
// TALYN_SCREENSHOT_DAMAGED, the window that opened a damaged package
// (docs/window-damaged-package.png).

#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QSignalSpy>
#include <QtTest>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "WindowLog.h"
#include "app/TMainForm.h"
#include "view/Language.h"

class TstWindowLook : public QObject {
    Q_OBJECT

private slots:
    void afterOpenAndInfo_data();
    void afterOpenAndInfo();
    void afterOpeningADamagedPackage();
};

namespace {

// Every line fits the log's width: the log has no horizontal scroll bar.
void VerifyLinesFit(TMainForm& form)
{
    auto* memo = form.findChild<QPlainTextEdit*>("Memo");
    const QFontMetrics metrics(memo->font());
    const int textWidth = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
    for (const QString& line : LogLines(form))
        QVERIFY2(metrics.horizontalAdvance(line) <= textWidth,
                 qPrintable(QString("clipped (%1 > %2 px): %3").arg(metrics.horizontalAdvance(line)).arg(textWidth).arg(line)));
}

// Saves the window as a PNG to the file the variable names, if any.
void SaveWhenAsked(TMainForm& form, const char* variable)
{
    const QString shot = qEnvironmentVariable(variable);
    if (shot.isEmpty()) return;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY2(form.grab().save(shot, "PNG"), qPrintable(shot));
    qInfo("window saved to %s (%s platform)", qPrintable(shot), qPrintable(QGuiApplication::platformName()));
}

// Puts the language back to the suites' default when a row ends.
struct TLanguageForRow {
    explicit TLanguageForRow(TLanguage language) { InstallLanguage(language); }
    ~TLanguageForRow() { InstallLanguage(TLanguage::Russian); }
};

}  // namespace

void TstWindowLook::afterOpenAndInfo_data()
{
    QTest::addColumn<TLanguage>("language");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QByteArray>("screenshot");
    QTest::newRow("Russian") << TLanguage::Russian << QString::fromUtf8("Прошивка и медиа данные Talyn-S")
                             << QString::fromUtf8("   Дата создания: 12.11.2026") << QByteArray("TALYN_SCREENSHOT");
    // A package an English-speaking line would make, so that its picture
    // shows no Russian at all.
    QTest::newRow("English") << TLanguage::English << QStringLiteral("Talyn-S firmware and media data")
                             << QStringLiteral("   Date made: 12.11.2026") << QByteArray("TALYN_SCREENSHOT_EN");
}

void TstWindowLook::afterOpenAndInfo()
{
    QFETCH(TLanguage, language);
    QFETCH(QString, description);
    QFETCH(QString, dateLine);
    QFETCH(QByteArray, screenshot);
    const TLanguageForRow speaking(language);
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    // A short folder, as a package folder of an operator would be.
    QTemporaryDir dir(QDir::tempPath() + "/fw-XXXXXX");
    QVERIFY(dir.isValid());
    TPackageContents contents = SamplePackage(0x2C, 69, 528, 3);
    contents.Description.Name = QStringLiteral("Talyn-S CORE");
    contents.Description.Copyright = QStringLiteral("ORVEX");
    contents.Description.Version = QStringLiteral("2.15");
    contents.Description.Date = QStringLiteral("12.11.2026");
    contents.Description.Text = description;
    const QString path = dir.filePath("Talyn-S.fwp");
    QVERIFY(WritePackage(path, contents));

    TMainForm form(dir.filePath("talyn-flasher.INI"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Session().SetPortName(sim.PortPath());
    form.Session().SetPortList([] { return QStringList(); });

    QVERIFY(form.OpenPackage(path));
    QSignalSpy ended(&form.Session(), &TWindowSession::Ended);
    form.findChild<QToolButton*>("ToolInfo")->click();
    QVERIFY(ended.wait(60000));
    const QStringList lines = LogLines(form);
    QCOMPARE(lines.size(), 12);  // the package's seven lines, then the search and the information
    QCOMPARE(lines.at(10), dateLine);

    VerifyLinesFit(form);
    if (QTest::currentTestFailed()) return;

    auto* group = form.findChild<QGroupBox*>("GroupBox1");
    QVERIFY(QFontMetrics(group->font()).horizontalAdvance(group->title()) < group->width() / 2);

    auto* toolBar = form.findChild<QToolBar*>("ToolBar1");
    for (const char* name : {"ToolOpen", "ToolInfo", "ToolFullFlash"}) {
        auto* button = form.findChild<QToolButton*>(name);
        QVERIFY(button->isVisible());
        QVERIFY2(toolBar->rect().contains(button->geometry()), name);
        QVERIFY2(button->height() >= toolBar->iconSize().height() + 4, name);
    }
    QVERIFY(form.findChild<QProgressBar*>("Progress")->isVisible());

    SaveWhenAsked(form, screenshot.constData());
}

// A package whose CORE has a wrong checksum: once its images are loaded, the
// log names the damaged section and the loader's line, every line fits, and
// the full update stays disabled.
void TstWindowLook::afterOpeningADamagedPackage()
{
    QTemporaryDir dir(QDir::tempPath() + "/fw-XXXXXX");
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Talyn-S.fwp");
    QVERIFY(QFile::copy(QStringLiteral(TALYN_TEST_DATA "/update_core_bad_checksum.fwp"), path));
    TMainForm form(dir.filePath("talyn-flasher.INI"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QVERIFY(form.OpenPackage(path));
    QTRY_VERIFY(form.Session().Package().Images);
    const QStringList lines = LogLines(form);
    QCOMPARE(lines.mid(7), (QStringList{QString::fromUtf8("   ОШИБКА! Раздел [CORE] повреждён:"),
                                        QString::fromUtf8("  Ошибка CRC в строке 12"), QString()}));
    QVERIFY(!form.findChild<QToolButton*>("ToolFullFlash")->isEnabled());
    VerifyLinesFit(form);
    if (QTest::currentTestFailed()) return;

    SaveWhenAsked(form, "TALYN_SCREENSHOT_DAMAGED");
}

QTEST_MAIN(TstWindowLook)
#include "tst_window_look.moc"
