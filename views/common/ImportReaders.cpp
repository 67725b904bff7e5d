#include "views/common/ImportReaders.h"

#include "platform/ServiceSlot.h"

namespace {

// While none are installed: nothing is readable.
class NoFileReaders : public IFileReaders
{
public:
    bool ReadsKbFiles() const override { return false; }
    bool ReadOldKbFile(const QString&, CTAVRO3DataStructs*) override { return false; }
    bool ReadKbFlatFile(const QString&, CTAVRO3DataStructs*) override { return false; }
    bool ReadsStandFiles(const QString&) const override { return false; }
    bool ReadStandFile(const QString&, const QString&, CTAVRO3DataStructs*) override
    {
        return false;
    }
    bool HasExcelAccessImport() const override { return false; }
    void ImportExcelAccess(QWidget*, CTAVRO3DataStructs*, const TakeImportedStands&) override
    {
    }
};

NoFileReaders g_none;
constinit CServiceSlot<IFileReaders> g_readers(g_none);

}  // namespace

IFileReaders* FileReaders()
{
    return g_readers.Get();
}

void SetFileReaders(IFileReaders* readers)
{
    g_readers.Set(readers);
}

CFakeFileReaders::CFakeFileReaders() : m_previous(g_readers.Install(this)) {}

CFakeFileReaders::~CFakeFileReaders()
{
    g_readers.Uninstall(this, m_previous);
}

bool CFakeFileReaders::ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data)
{
    return oldKb && oldKb(path, data);
}

bool CFakeFileReaders::ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data)
{
    return kbFlat && kbFlat(path, data);
}

bool CFakeFileReaders::ReadsStandFiles(const QString& extension) const
{
    const auto it = stands.find(extension.toLower());
    return it != stands.end() && it->second;
}

bool CFakeFileReaders::ReadStandFile(const QString& extension, const QString& path,
                                     CTAVRO3DataStructs* data)
{
    return ReadsStandFiles(extension) && stands.at(extension.toLower())(path, data);
}

void CFakeFileReaders::ImportExcelAccess(QWidget* parent, CTAVRO3DataStructs* document,
                                         const TakeImportedStands& take)
{
    if (excelAccess)
        excelAccess(parent, document, take);
}
