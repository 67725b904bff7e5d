#pragma once
// Small helpers shared by the tests.

#include <QString>
#include <QTemporaryDir>

// Path of a fixture under tests/data.
QString TestDataPath(const QString& name);

// Writes content to a new file of that name in dir; its path.
QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content);

// Switches LC_ALL to a locale whose decimal separator is a comma; restores the
// old locale when destroyed. ok() is false when no such locale is installed.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    bool ok() const { return m_ok; }

private:
    QByteArray m_old;
    bool m_ok = false;
};

// Limits the size of files this process may write (RLIMIT_FSIZE), so a test
// can make a save fail even when run as root. Restored by release() or the destructor.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit() { release(); }
    void release();

private:
    unsigned long long m_oldCur = 0;
    bool m_active = false;
};

// Points the program's profile at an empty file in a temporary folder for its
// lifetime, then back at the default.
class TemporaryProfile
{
public:
    TemporaryProfile();
    ~TemporaryProfile();
    QString path() const;

private:
    QTemporaryDir m_dir;
};

// Runs step over and over in a child process, as another user would on the
// same machine (uid and gid 65534 when the test runs as root, else the
// test's own user), until the object is destroyed: the child is then stopped
// by its id. For tests of what another user can do in a shared folder.
class OtherUserLoop
{
public:
    template <class Step>
    explicit OtherUserLoop(Step step)
    {
        m_pid = forkChild();
        if (m_pid == 0) {
            for (;;)
                step();
        }
    }
    ~OtherUserLoop();
    OtherUserLoop(const OtherUserLoop&) = delete;
    OtherUserLoop& operator=(const OtherUserLoop&) = delete;
    // The user the child runs as.
    static unsigned Uid();

private:
    // 0 in the child (its user already switched), the child's id in the test.
    static int forkChild();
    int m_pid = -1;
};
