/*
 * Adds a gap and a menu button to the tool bar, with one checkable entry per language. Picking an
 * entry runs Choose, which marks it, writes the language code to the settings file and shows a
 * note about the result; the texts already on screen stay as they are.
 */
#include "app/TLanguageSwitch.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QSizePolicy>
#include <QToolBar>
#include <QToolButton>

#include "package/TSettings.h"

namespace {

// QT_TRANSLATE_NOOP only marks a text for translation; the lookup happens later under this
// context, so it must equal the one in the macros.
const char* const Context = "TLanguageSwitch";
const char* const ChosenNote = QT_TRANSLATE_NOOP(
    "TLanguageSwitch", "The chosen language takes effect at the next start of the program.");
const char* const NotSavedNote = QT_TRANSLATE_NOOP(
    "TLanguageSwitch", "The language could not be saved: the settings file %1 cannot be written.");

// open() returns at once, so the box lives on the heap and deletes itself when closed.
void ShowNote(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QWidget* window = parent ? parent->window() : nullptr;
    auto* box
        = new QMessageBox(icon, window ? window->windowTitle() : QString(), text, QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("LanguageNote"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

TLanguageSwitch::TLanguageSwitch(QToolBar& bar, const QString& settingsPath)
    : QObject(&bar)
    , SettingsPath(settingsPath)
{
    // Pushed to the bar's right end, past the commands.
    auto* gap = new QWidget(&bar);
    gap->setObjectName(QStringLiteral("LanguageGap"));
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar.addWidget(gap);

    Button = new QToolButton(&bar);
    Button->setObjectName(QStringLiteral("LanguageSwitch"));
    Button->setText(SwitchLabel());
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(Button);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    Button->setMenu(menu);
    // A QActionGroup is exclusive by default, so checking one entry unchecks the other.
    auto* group = new QActionGroup(menu);
    for (const TLanguage language : { TLanguage::Russian, TLanguage::English })
        group->addAction(AddEntry(language));
    bar.addWidget(Button);
}

QAction* TLanguageSwitch::AddEntry(TLanguage language)
{
    QAction* entry = Button->menu()->addAction(OwnName(language));
    // Choose finds the entry again by this name, so both must build it alike.
    entry->setObjectName(QStringLiteral("Language_") + LanguageCode(language));
    entry->setCheckable(true);
    entry->setChecked(language == InstalledLanguage());
    connect(entry, &QAction::triggered, this, [this, language] { Choose(language); });
    return entry;
}

void TLanguageSwitch::Choose(TLanguage language)
{
    // A click has already checked the entry, a direct call has not. setChecked() does not emit
    // triggered, so Choose is not entered again.
    if (QAction* entry
        = Button->menu()->findChild<QAction*>(QStringLiteral("Language_") + LanguageCode(language)))
        entry->setChecked(true);
    if (!TSettings(SettingsPath).WriteLanguage(LanguageCode(language))) {
        ShowNote(Button, QMessageBox::Warning,
            TextIn(language, Context, NotSavedNote).arg(QDir::toNativeSeparators(SettingsPath)));
        return;
    }
    ShowNote(Button, QMessageBox::Information, TextIn(language, Context, ChosenNote));
}

// The pointer can be dropped: the constructor makes the bar the parent, which deletes the switch.
void AddLanguageSwitch(QToolBar& bar, const QString& settingsPath) { new TLanguageSwitch(bar, settingsPath); }

QString TLanguageSwitch::SwitchLabel() { return QStringLiteral("Язык / Language"); }

QString TLanguageSwitch::OwnName(TLanguage language)
{
    return language == TLanguage::English ? QStringLiteral("English") : QStringLiteral("Русский");
}
