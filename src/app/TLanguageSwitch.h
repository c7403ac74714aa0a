#pragma once

#include <QObject>
#include <QString>

#include "view/Language.h"

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

// The window's choice of language, at the right end of its tool bar: a button
// "Язык / Language" (both names, so that an operator who reads neither finds
// it) whose menu lists Русский and English. A choice is written to the
// settings file's PARAMS/LANGUAGE, every other line kept, and a note in the
// chosen language says that it takes effect at the next start.
class TLanguageSwitch : public QObject {
    Q_OBJECT
public:
    TLanguageSwitch(QToolBar& bar, const QString& settingsPath);

    // Chooses the language as the menu's entry does.
    void Choose(TLanguage language);

    // The switch's label and the languages' own names are written in both
    // languages, or each in its own, whichever language the window speaks.
    static QString SwitchLabel();
    static QString OwnName(TLanguage language);

private:
    QAction* AddEntry(TLanguage language);

    QString SettingsPath;
    QToolButton* Button = nullptr;
};

// Puts the language switch on the window's tool bar (the bar owns it).
void AddLanguageSwitch(QToolBar& bar, const QString& settingsPath);
