// Fuzzes the INI reader/writer in memory: any bytes as a settings file or a
// package description. Reading never fails; a written key reads back as
// written, and writing the same value again changes nothing.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "package/TIniFile.h"

namespace {

const QByteArray Sections[] = {"COMMON", "Window", "PARAMS", "[x]", ""};
const QByteArray Keys[] = {"VERS", "Left", "PORT", "a=b", ";k", ""};

// A short printable value taken from the input's last bytes.
QString ValueFrom(const uint8_t* data, size_t size)
{
    QString value;
    for (size_t i = size > 8 ? size - 8 : 0; i < size; ++i) value += QChar(u'!' + data[i] % 94);
    return value;
}

}  // namespace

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

    // Write a plain key: it must read back, and a second write must change nothing.
    const QByteArray& section = Sections[size % 3];
    const QByteArray& key = Keys[(size / 3) % 3];
    const QString value = ValueFrom(data, size);
    ini.WriteString(section, key, value);
    if (ini.ReadString(section, key, QStringLiteral("<missing>")) != value) std::abort();
    const QByteArray written = ini.Text();
    ini.WriteString(section, key, value);
    if (ini.Text() != written) std::abort();
    return 0;
}
