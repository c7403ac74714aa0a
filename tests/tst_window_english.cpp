// The window in English, as talyn-flasher --language en shows it: English is
// installed before the window is made, and none of the window's texts is
// Cyrillic: the tool bar's hints, the log's caption, the open dialog (its
// title, its filter and Qt's own words in it), the boxes, the caption, and the
// log of a full update against the device simulator. Only the package's texts
// and the device's answers are shown as they are, whatever their script.
//
// The suite's application starts in Russian, as every suite's does: the
// Russian is taken out before any window is made.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "WindowLog.h"
#include "app/TLanguageSwitch.h"
#include "app/TMainForm.h"
#include "app/UnhandledFailureBox.h"
#include "view/Language.h"

namespace {

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Every text a widget shows or tells about itself, each with where it is.
QStringList WidgetTexts(const QWidget& widget)
{
    const QString where = widget.metaObject()->className() + QLatin1Char(' ') + widget.objectName();
    QStringList texts { widget.windowTitle(), widget.toolTip(), widget.statusTip(), widget.whatsThis(),
        widget.accessibleName() };
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        texts << button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        texts << label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        texts << group->title();
    if (const auto* dialog = qobject_cast<const QFileDialog*>(&widget))
        texts << dialog->nameFilters() << dialog->labelText(QFileDialog::LookIn)
              << dialog->labelText(QFileDialog::FileName) << dialog->labelText(QFileDialog::FileType)
              << dialog->labelText(QFileDialog::Accept) << dialog->labelText(QFileDialog::Reject);
    if (const auto* box = qobject_cast<const QMessageBox*>(&widget))
        texts << box->text() << box->informativeText();
    for (const QAction* action : widget.actions())
        texts << action->text() << action->toolTip() << action->statusTip() << action->whatsThis();
    QStringList shown;
    for (const QString& text : texts)
        if (!text.isEmpty())
            shown << where + QStringLiteral(": ") + text;
    return shown;
}

// The texts of the window and of everything in it, the open dialog too.
QStringList WindowTexts(const QWidget& window)
{
    QStringList texts = WidgetTexts(window);
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        texts << WidgetTexts(*child);
        if (const auto* combo = qobject_cast<const QComboBox*>(child))
            for (int i = 0; i < combo->count(); ++i)
                texts << QStringLiteral("QComboBox item: ") + combo->itemText(i);
    }
    return texts;
}

// The texts that hold Cyrillic once the package's and the device's own texts
// are taken out of them.
// The language switch speaks both languages on purpose: its label and each
// language's own name.
QStringList SwitchTexts()
{
    return { TLanguageSwitch::SwitchLabel(), TLanguageSwitch::OwnName(TLanguage::Russian) };
}

QStringList CyrillicIn(const QStringList& texts, const QStringList& data)
{
    QStringList found;
    for (const QString& text : texts) {
        QString own = text;
        for (const QString& datum : data)
            if (!datum.isEmpty())
                own.remove(datum);
        if (own.contains(Cyrillic))
            found << text;
    }
    return found;
}

// Answers every message box the window opens, and keeps what each said.
class TBoxAnswerer : public QObject {
public:
    TBoxAnswerer() { qApp->installEventFilter(this); }
    ~TBoxAnswerer() override { qApp->removeEventFilter(this); }

    QStringList Texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        QTimer::singleShot(0, box, [this, box] {
            Texts << WidgetTexts(*box);
            for (const QWidget* child : box->findChildren<QWidget*>())
                Texts << WidgetTexts(*child);
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        });
        return false;
    }
};

} // namespace

class TstWindowEnglish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ownTexts();
    void fullUpdate();

private:
    std::unique_ptr<QTemporaryDir> Dir;
    TPackageContents Contents;
    QString PackagePath;
};

void TstWindowEnglish::initTestCase()
{
    // In the place of the Russian the suites install at start.
    InstallLanguage(TLanguage::English);
    const QString source = QStringLiteral(" Firmware information ");
    QVERIFY2(QCoreApplication::translate("TMainForm", " Firmware information ") == source,
        "the Russian installed at start is still there");
}

void TstWindowEnglish::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    // The sample's description is Russian: package text, shown as it is.
    Contents = SamplePackage(0x2C, 69 * 4, 528 * 3);
    PackagePath = Dir->filePath(QStringLiteral("Talyn-S.fwp"));
    QVERIFY(WritePackage(PackagePath, Contents));
}

// What the window says of itself before any device is asked: its tool bar,
// the log's caption, the open dialog and Qt's words in it, the box of an
// internal error, and the caption of an open package.
void TstWindowEnglish::ownTexts()
{
    TMainForm form(Dir->filePath(QStringLiteral("talyn-flasher.INI")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.OpenPackage(PackagePath));
    QTRY_VERIFY(form.Session().Package().Images);

    QStringList texts = WindowTexts(form);
    for (const char* name : { "ToolOpen", "ToolInfo", "ToolFullFlash", "ToolButton3" })
        QVERIFY2(!form.findChild<QAction*>(QLatin1String(name))->toolTip().isEmpty(), name);
    QVERIFY(!form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title().trimmed().isEmpty());
    QVERIFY(!form.OpenDialog()->nameFilters().isEmpty());
    // The dialog as it shows when Open is clicked.
    form.OpenDialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.OpenDialog()));
    texts << WindowTexts(*form.OpenDialog());
    form.OpenDialog()->reject();
    texts << UnhandledFailureBoxText(QStringLiteral("std::bad_alloc"));

    const QStringList cyrillic = CyrillicIn(texts, SwitchTexts());
    QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic.join(QLatin1Char('\n'))));
}

// A full update against the simulator: the window's caption before and after,
// every text in it, the boxes it opened, and every line of its log, but for
// the package's description and the device's answers.
void TstWindowEnglish::fullUpdate()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    TBoxAnswerer boxes;
    TMainForm form(Dir->filePath(QStringLiteral("talyn-flasher.INI")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList texts = WindowTexts(form);
    form.Session().SetPortName(sim.PortPath());
    form.Session().SetPortList([] { return QStringList(); });
    QVERIFY(form.OpenPackage(PackagePath));
    QTRY_VERIFY(form.Session().Package().Images);

    QSignalSpy ended(&form.Session(), &TWindowSession::Ended);
    form.findChild<QToolButton*>(QStringLiteral("ToolFullFlash"))->click();
    QVERIFY(ended.wait(120000));
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(sim.Firmware(), Contents.Sections.at(0).second);

    texts << WindowTexts(form) << boxes.Texts;
    const QStringList log = LogLines(form);
    QVERIFY(log.size() > 10);
    texts << log;
    const TPackageDescription& description = Contents.Description;
    QStringList data { description.Name, description.Copyright, description.Support,
        description.Version, description.Date, description.Text, QString::fromLatin1(TSimOptions().Version),
        QString::fromLatin1(TSimOptions().Date) };
    data << SwitchTexts();
    const QStringList cyrillic = CyrillicIn(texts, data);
    QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstWindowEnglish)
#include "tst_window_english.moc"
