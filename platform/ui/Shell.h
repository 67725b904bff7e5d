#pragma once
// "Open with the shell": files, folders and web pages go to the desktop's
// viewer. Behind an interface so tests record what would have opened.

#include <QString>
#include <QStringList>

class IShell
{
public:
    virtual ~IShell() = default;
    // Opens a local file or folder, or an address with a scheme ("https://...");
    // true when the desktop accepted it.
    virtual bool Open(const QString& pathOrUrl) = 0;
};

// The current shell (never null).
IShell* Shell();
// Installs a shell (not owned); null restores the real one.
void SetShell(IShell* shell);

// Records every request and answers with `result`. Installs itself for its lifetime.
class RecordingShell : public IShell
{
public:
    RecordingShell();
    ~RecordingShell() override;
    bool Open(const QString& pathOrUrl) override;

    QStringList opened;
    bool result = true;

private:
    IShell* m_previous = nullptr;
};
