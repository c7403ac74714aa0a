#include "package/SectionImage.h"

#include "package/HexImageLoader.h"
#include "view/TOperatorView.h"

#include <QFile>

namespace {

// The package file as a byte source; the loader does its own buffering.
class TFileByteSource : public THexByteSource {
public:
    explicit TFileByteSource(QFile& file) : File(file) {}
    long long Read(char* buffer, size_t size) override { return File.read(buffer, qint64(size)); }

private:
    QFile& File;
};

bool OpenForReading(QFile& file)
{
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

}  // namespace

int LoadSectionImage(const QString& path, const QString& section, VAR_ARRAY& image, TOperatorView& view)
{
    THexLoadResult result;
    {
        QFile file(path);
        if (!OpenForReading(file)) {
            result.Error = THexLoadError::OpenFailed;
        } else {
            // An exception for a length that cannot size the image leaves
            // through here, which closes the file.
            TFileByteSource source(file);
            const QByteArray name = section.toUtf8();
            result = LoadHexImage(source, std::string_view(name.constData(), size_t(name.size())), image);
        }
    }
    if (result.Error != THexLoadError::None) {
        view.AddLine(HexLoadErrorLine(result));
        return -1;
    }
    return result.Length;
}

QStringList ImageSectionsPresent(const QString& path, const QStringList& names)
{
    QFile file(path);
    if (!OpenForReading(file)) return {};
    std::vector<QByteArray> headers;
    for (const QString& name : names) headers.push_back('[' + name.toUtf8() + ']');
    std::vector<bool> seen(headers.size(), false);

    TFileByteSource source(file);
    THexLineReader reader(source);
    std::string_view line;
    while (reader.HasLine() && reader.NextLine(line)) {
        if (line.empty() || line.front() != '[') continue;
        for (size_t i = 0; i < headers.size(); ++i)
            if (line == std::string_view(headers[i].constData(), size_t(headers[i].size()))) seen[i] = true;
    }
    QStringList present;
    for (size_t i = 0; i < headers.size(); ++i)
        if (seen[i]) present << names[int(i)];
    return present;
}
