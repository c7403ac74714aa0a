#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A package file read once into memory, with its image section headers
// indexed. The description, the image loads and `talyn check` all work on
// this one read, so a file that changes meanwhile cannot give them different
// answers.
//
// Only regular files are read. Anything else (a FIFO, a device such as
// /dev/zero, a folder) is refused at once, without a read that could block or
// never end.
class TPackageFile {
public:
    enum class TState {
        Unread, // nothing read yet
        Ready, // the whole file is held
        Missing, // no such file
        CannotOpen, // not allowed to be opened
        NotRegular, // a FIFO, a device, a folder: refused without reading
        ReadFailed, // a read error, or a file larger than MaxBytes
    };

    // No package comes near this; a larger file is not read at all.
    static constexpr qint64 MaxBytes = qint64(1) << 30;

    // A header line "[NAME]", exactly so, as the image loader finds it.
    struct THeader {
        std::string Name; // between the brackets
        size_t Next; // offset of the line after it
        uint32_t Line; // its line number, the file's first line being 1
    };

    // Reads the whole file; false unless State() is Ready afterwards.
    bool Read(const QString& path);
    // Takes the bytes as if read from path (tests, the fuzzer).
    void SetBytes(const QString& path, const QByteArray& bytes);

    TState State() const { return FileState; }
    const QString& Path() const { return FilePath; }
    const QByteArray& Bytes() const { return FileBytes; }
    // The text as the image loader reads it: the bytes up to the first SUB
    // (0x1A), which ends the file for it.
    std::string_view Text() const { return std::string_view(FileBytes.constData(), TextEnd); }

    // The first header line of the section (name without brackets), or null.
    const THeader* FindHeader(std::string_view section) const;
    bool HasSection(const QString& section) const;
    // The names of the sections the file holds, in file order, each once.
    QStringList SectionNames() const;

private:
    void IndexHeaders();

    QString FilePath;
    QByteArray FileBytes;
    size_t TextEnd = 0;
    TState FileState = TState::Unread;
    std::vector<THeader> Headers; // in file order, repeated names included
};
