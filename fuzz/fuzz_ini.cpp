// Fuzzes the INI reader/writer in memory: any bytes as a settings file or a
// package description (the seeds hold Windows-1251 and UTF-8 texts). Reading
// never fails. A value written (with
// blanks inside and around it, Cyrillic and other non-ASCII letters, line
// ends) reads back as written, less the blanks around it and the line ends;
// writing it again changes nothing; and no other key changes its value.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "package/TIniFile.h"

namespace {

const QByteArray Sections[] = { "COMMON", "Window", "PARAMS", "[x]", "" };
const QByteArray Keys[] = { "VERS", "Left", "PORT", "a=b", ";k", "" };

// The characters a written value is made of: blanks, ASCII, Cyrillic (as in
// Windows-1251 texts), other non-ASCII letters, and the line ends the writer drops.
const char16_t Alphabet[] = u" \tAz09=;[]\"\\,.:Ёёабвгдежзийклмнопрстуфхцчшщъыьэюя"
                            u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ—«»№€ßé\r\n";
constexpr size_t AlphabetSize = sizeof(Alphabet) / sizeof(Alphabet[0]) - 1;

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// A value of up to 12 characters taken from the input's last bytes.
QString ValueFrom(const uint8_t* data, size_t size)
{
    QString value;
    for (size_t i = size > 12 ? size - 12 : 0; i < size; ++i)
        value += QChar(Alphabet[data[i] % AlphabetSize]);
    return value;
}

// What reading gives back: no line ends, no blanks around.
QString AsRead(QString value)
{
    value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    qsizetype begin = 0, end = value.size();
    while (begin < end && IsBlank(value.at(begin)))
        ++begin;
    while (end > begin && IsBlank(value.at(end - 1)))
        --end;
    return value.mid(begin, end - begin);
}

// Every value the probe keys hold, or a mark for a missing one.
std::vector<QByteArray> Values(const TIniFile& ini)
{
    std::vector<QByteArray> values;
    for (const QByteArray& section : Sections)
        for (const QByteArray& key : Keys)
            values.push_back(ini.ReadBytes(section, key, "\x01missing"));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    TIniFile ini = TIniFile::FromBytes(text);
    for (const QByteArray& section : Sections)
        for (const QByteArray& key : Keys) {
            ini.ReadString(section, key);
            ini.ReadInteger(section, key, -1);
        }
    DecodeText(text);

    // Write a plain key: it must read back, a second write must change
    // nothing, and every other key keeps its value.
    const size_t sectionIndex = size % 3;
    const size_t keyIndex = (size / 3) % 3;
    const QByteArray& section = Sections[sectionIndex];
    const QByteArray& key = Keys[keyIndex];
    const QString value = ValueFrom(data, size);
    const std::vector<QByteArray> before = Values(ini);
    ini.WriteString(section, key, value);
    if (ini.ReadString(section, key, QStringLiteral("<missing>")) != AsRead(value))
        std::abort();
    const std::vector<QByteArray> after = Values(ini);
    for (size_t i = 0; i < before.size(); ++i)
        if (i != sectionIndex * std::size(Keys) + keyIndex && before[i] != after[i])
            std::abort();
    const QByteArray written = ini.Text();
    ini.WriteString(section, key, value);
    if (ini.Text() != written)
        std::abort();
    return 0;
}
