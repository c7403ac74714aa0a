#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One line of an INI text that means something to the reader: a section's
// header, or a key line.
struct TIniEntry {
    QByteArray Section; // as written in its header; empty before the first header
    QByteArray Key; // without the blanks around it; empty for a header
    QByteArray Value; // raw 8-bit, without the blanks around it
    int Line = 0; // from 1
    bool Header = false;
};

// INI text with Windows profile rules: "[Name]" opens a section; key=value
// lines; section and key names compared without regard to case; blanks around
// key, "=" and value trimmed; the first matching section and key win; lines
// starting with ";" (after blanks) are comments; a UTF-8 byte order mark in
// front of the first line is passed over. Writing a key changes only that
// key's line (or adds it after the last non-blank line of its section,
// creating the section at the end when missing) and keeps every other byte of
// the file as it was; new lines take the line end the file already uses.
class TIniFile {
public:
    // Reads the file when it exists; a missing or unreadable file reads as empty.
    // Only a regular file is read: a FIFO or a device could block or never end.
    explicit TIniFile(const QString& path);
    static TIniFile FromBytes(const QByteArray& text);

    const QString& Path() const { return FilePath; }
    const QByteArray& Text() const { return Bytes; }
    // The file is there but could not be read.
    bool Unreadable() const { return ReadFailed; }

    // The raw 8-bit value, or def when the section or key is missing.
    QByteArray ReadBytes(const QByteArray& section, const QByteArray& key, const QByteArray& def = {}) const;
    // The value decoded as UTF-8 when valid UTF-8, otherwise as Windows-1251.
    QString ReadString(const QByteArray& section, const QByteArray& key, const QString& def = {}) const;
    // Decimal, or hexadecimal with "0x" or "$" (also "x"), optionally signed;
    // def when missing, empty, not a number or beyond 64 bits.
    qint64 ReadInteger(const QByteArray& section, const QByteArray& key, qint64 def) const;
    // Every section header and key line in the order of the text, by the
    // same rules as the reads (comments and lines without "=" passed over),
    // for a reader that must tell of keys it does not know or that are given
    // twice.
    std::vector<TIniEntry> Entries() const;

    // Writes the value as UTF-8; a CR or LF in it is dropped, as it would split the line.
    void WriteString(const QByteArray& section, const QByteArray& key, const QString& value);
    void WriteInteger(const QByteArray& section, const QByteArray& key, qint64 value);
    // Writes the text back to Path(), through a new file that then replaces it.
    // When the folder takes no new file (read-only), an existing writable file
    // is rewritten in place instead; a missing one is not created. False when
    // the file cannot be written, and always when it could not be read.
    bool Save() const;

private:
    TIniFile() = default;
    QString FilePath;
    QByteArray Bytes;
    // The file is there but could not be read (no read permission, not a
    // regular file, a read error): its text is unknown, so Save() refuses.
    bool ReadFailed = false;
};

// Decodes package or settings text: UTF-8 when valid, otherwise Windows-1251.
QString DecodeText(const QByteArray& bytes);
