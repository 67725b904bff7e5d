#pragma once
// Where the program lives and where temporary files go, behind an interface
// so tests can point both at folders of their own.

#include <QString>

class IPaths
{
public:
    virtual ~IPaths() = default;
    // Folder of the running program's file, without a trailing '/'.
    virtual QString ProgramFolder() const = 0;
    // The system's temporary folder, without a trailing '/'.
    virtual QString TempPath() const = 0;
};

// The current paths (never null: the real ones until a stand-in is installed).
IPaths* Paths();
// Installs paths (not owned); null restores the real ones.
void SetPaths(IPaths* paths);

// The user's own temporary folder "TAVRO3-<uid>" under the temporary path
// (made with mode 0700 when missing), without a trailing '/'. A folder of
// that name that is not the user's own, or cannot be made, or a temporary
// path in which others could swap it for theirs (one they may write that is
// not sticky, or another user's), gives way to a folder "TAVRO3" in the
// user's cache folder; when even that fails, the empty text (never a shared
// folder).
QString UserTempFolder();
// Why the temporary path is not used, what is used instead and what to set;
// empty when it is used (or missing).
QString TempPathRefusalText();

// Fixed folders for tests. Installs itself for its lifetime.
class FakePaths : public IPaths
{
public:
    FakePaths(const QString& programFolder, const QString& tempPath);
    ~FakePaths() override;
    QString ProgramFolder() const override { return programFolder; }
    QString TempPath() const override { return tempPath; }

    QString programFolder;
    QString tempPath;

private:
    IPaths* m_previous = nullptr;
};
