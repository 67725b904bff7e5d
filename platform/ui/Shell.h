#pragma once
// "Open with the shell": files, folders and web pages go to the desktop's
// viewer. Behind an interface so tests record what would have opened.

#include <QString>
#include <QStringList>

#include <functional>

class IShell
{
public:
    // Told why the opener failed ("xdg-open ended with status 3.").
    using OpenFailed = std::function<void(const QString& why)>;

    virtual ~IShell() = default;
    // Opens a local file or folder, or an address with a scheme ("https://...");
    // true when the request went out. The desktop's shell hands it to an
    // opener program and returns at once; when the opener fails, a message
    // box names what could not be opened, or, when `failed` is given, that
    // is called instead (later, from the event loop).
    virtual bool Open(const QString& pathOrUrl, const OpenFailed& failed) = 0;
    bool Open(const QString& pathOrUrl) { return Open(pathOrUrl, OpenFailed()); }
};

// The current shell (never null).
IShell* Shell();
// Installs a shell (not owned); null restores the real one.
void SetShell(IShell* shell);

// The program the desktop's shell runs with the path or address as its last
// argument, "xdg-open" unless set; an empty program restores that.
void SetShellOpener(const QString& program, const QStringList& arguments = {});
// How many openers the desktop's shell started that have not ended yet.
int ShellOpenersRunning();

// Records every request and answers with `result`; a false result also calls
// `failed` at once. Installs itself for its lifetime.
class RecordingShell : public IShell
{
public:
    RecordingShell();
    ~RecordingShell() override;
    using IShell::Open;
    bool Open(const QString& pathOrUrl, const OpenFailed& failed) override;

    QStringList opened;
    bool result = true;

private:
    IShell* m_previous = nullptr;
};
