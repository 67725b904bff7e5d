#pragma once
// Private copies of files that a library reads by name (a database and the
// files beside it): copied from descriptors that passed the readers' check
// into a folder of their own in the user's temporary folder, so the library
// opens nothing but the copies. The folder is locked while it is in use and
// removed with its object; the folders of a program that was stopped are
// removed by RemoveStalePrivateCopies.

#include <QString>

#include <sys/types.h>

class CPrivateCopy
{
public:
    CPrivateCopy() = default;
    ~CPrivateCopy();
    CPrivateCopy(const CPrivateCopy&) = delete;
    CPrivateCopy& operator=(const CPrivateCopy&) = delete;

    // Copies the file opened as fd (OpenFileForReading) into the folder,
    // made at the first copy, under name (mode 0600), at most maxSize bytes.
    // The copy's path; empty, with *error set and nothing left of it, when
    // it cannot be made.
    QString Add(int fd, const QString& name, qint64 maxSize, QString* error);
    // A path in the folder (made at the first use) under name, for a file
    // that a library writing by name makes there: nobody else can put
    // anything under it. Empty, with *error set, when there is no folder.
    QString PathFor(const QString& name, QString* error);
    QString Folder() const { return m_folder; }
    // Puts a copy of the file made at path (a PathFor path) in target's
    // place, by ReplaceFileWithCopy, and removes the folder.
    bool PutInPlace(const QString& path, const QString& target, QString* error);
    // The folder and the files in it are removed.
    void Remove();
    bool IsMade() const { return !m_folder.isEmpty(); }

private:
    bool make(QString* error);

    QString m_folder;
    int m_lock = -1;
};

// Removes the copy folders of the user's own that no running program holds:
// the files and links in them (never followed) and the folders themselves.
// Links named as copies and folders of other users are left alone.
void RemoveStalePrivateCopies();
// The same for the folders that owner owns (tests: another user's).
void RemoveStalePrivateCopies(uid_t owner);
