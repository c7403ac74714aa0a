#pragma once

#include <QString>

// The settings file beside the program: the program's full path with its
// extension replaced by ".INI" (appended when it has none).
QString SettingsPathFor(const QString& programPath);

// Keys of the settings file. Readers return def when the key is missing,
// empty or not a number, or the file cannot be read.
class TSettings {
public:
    explicit TSettings(const QString& path);
    const QString& Path() const { return FilePath; }

    int Left(int def) const;
    int Top(int def) const;
    int Width(int def) const;
    int Height(int def) const;
    qint32 Baud(qint32 def) const;  // PARAMS/BOAD
    QString Port() const;           // PARAMS/PORT, default empty
    QString LastName() const;       // PARAMS/LAST_NAME, default empty
    QString Language() const;       // PARAMS/LANGUAGE ("ru" or "en"), default empty

    // Writes Window/Left, Top, Width, Height and PARAMS/PORT (also when empty),
    // keeping every other line of the file. False when it cannot be written.
    bool WriteState(int left, int top, int width, int height, const QString& port) const;

    // Writes PARAMS/LANGUAGE, keeping every other line of the file. False when
    // it cannot be written.
    bool WriteLanguage(const QString& code) const;

private:
    QString FilePath;
};
