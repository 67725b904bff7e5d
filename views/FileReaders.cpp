/*
 * Puts the message-box readers and the Excel/Access dialog behind the IFileReaders interface that
 * the views import through. The object handed out also registers a file chooser for the VARNEK
 * readers when it is made and withdraws it when destroyed, so its lifetime decides when they can
 * ask for a file.
 */
#include "views/FileReaders.h"
#include "views/common/ImportReaders.h"

#include "import/varnek/VarnekChooser.h"
#include "views/ReaderBoxes.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "platform/ui/FileDialogs.h"

namespace {

// The program's readers.
class ProgramFileReaders : public IFileReaders
{
public:
    bool ReadsKbFiles() const override { return true; }
    bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data) override
    {
        // The leading :: picks the free function; without it the method would call itself
        // endlessly.
        return ::ReadOldKbFile(path, data);
    }
    bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data) override
    {
        return ::ReadKbFlatFile(path, data);
    }
    bool ReadsStandFiles(const QString& extension) const override
    {
        // Keep this list in step with ReadStandFile, which returns false without a box for other
        // extensions. Extensions come without a dot: "XML" matches, ".xml" does not.
        return Is(extension, "xml") || Is(extension, "zol3") || Is(extension, "nek7");
    }
    bool ReadStandFile(const QString& extension, const QString& path,
                       CTAVRO3DataStructs* data) override
    {
        if (Is(extension, "xml"))
            return ReadXmlStandFile(path, data);
        if (Is(extension, "zol3"))
            return ReadZol3StandFile(path, data);
        if (Is(extension, "nek7"))
            return ReadNek7StandFile(path, data);
        return false;
    }
    bool HasExcelAccessImport() const override { return true; }
    void ImportExcelAccess(QWidget* parent, CTAVRO3DataStructs* document,
                           const TakeImportedStands& take) override
    {
        CDialogExcelAccessStand dlg(parent);
        dlg.m_pDocData = document;
        // The result leaves only through take, which runs while dlg still exists; after a cancel,
        // or with no data, it is not called.
        if (dlg.DoModal() == IDOK && dlg.GetImportData())
            take(dlg.GetImportData(), dlg.m_filePath);
    }

private:
    static bool Is(const QString& extension, const char* name)
    {
        return extension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }
};

// The VARNEK readers' chooser: the platform's file dialogs, without a parent.
class DialogVarnekChooser : public IVarnekFileChooser
{
public:
    QString Choose(bool open, const QString& initialFile, const QString& filter,
                   const QString& defaultExtension) override
    {
        return open ? FileDialogs()->GetOpenFileName(nullptr, QString(), initialFile, filter)
                    : FileDialogs()->GetSaveFileName(nullptr, QString(), initialFile, filter,
                                                     defaultExtension);
    }
    void NotOpened(const ReadProblems& problems) override { ShowVarnekNotOpened(problems); }
};

}  // namespace

namespace {

// The program's readers with the VARNEK readers' chooser installed while they live.
class InstalledFileReaders : public ProgramFileReaders
{
public:
    InstalledFileReaders() { SetVarnekFileChooser(&m_chooser); }
    ~InstalledFileReaders() override
    {
        // Clears the pointer before m_chooser dies, but only if it is still this object's, so a
        // chooser installed later by another object stays in place.
        if (VarnekFileChooser() == &m_chooser)
            SetVarnekFileChooser(nullptr);
    }

private:
    DialogVarnekChooser m_chooser;
};

}  // namespace

std::unique_ptr<IFileReaders> MakeProgramFileReaders()
{
    return std::make_unique<InstalledFileReaders>();
}

