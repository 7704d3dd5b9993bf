// ZvTemporaryFile: a file that creates a new, uniquely named file from a name
// template when it is opened and removes it again when it is destroyed,
// unless told to keep it. The template is a path; its last run of six or more
// 'X' characters in the last component becomes random letters (".XXXXXX" is
// appended when there is none). Where the file system allows it the file is
// first created without a name and linked into its directory only when its
// name is asked for or it is renamed.
#ifndef ZVTEMPORARYFILE_H
#define ZVTEMPORARYFILE_H

#include "io/zvfile.h"

class ZvTemporaryFilePrivate;

class ZvTemporaryFile : public ZvFile
{
public:
    explicit ZvTemporaryFile(const ZvString &templateName);
    ~ZvTemporaryFile() override;

    void setAutoRemove(bool b);
    void setFileTemplate(const ZvString &name);

    // Creates and opens a new file; when the file is already held open (after
    // close(), which only rewinds) it only changes the open mode.
    bool open(OpenMode flags) override;
    // Gives an unnamed file its name first; null while no file exists.
    ZvString fileName() const override;
    bool rename(const ZvString &newName);

private:
    friend class ZvTemporaryFilePrivate;
};

#endif // ZVTEMPORARYFILE_H
