// The state behind ZvTemporaryFile, its engine (the native engine with the
// template logic added) and the generator that turns a template into
// candidate names.
#ifndef ZVTEMPORARYFILE_P_H
#define ZVTEMPORARYFILE_P_H

#include "io/zvfile_p.h"
#include "io/zvfsfileengine_p.h"
#include "io/zvtemporaryfile.h"

// Candidate names for one template: the absolute native path with the
// placeholder (the last run of six or more 'X' in the last component) at
// [pos, pos + length).
class ZvTemporaryFileName
{
public:
    explicit ZvTemporaryFileName(const ZvString &templateName);

    // Fills the placeholder with fresh random letters; the whole native path.
    ZvByteArray generateNext();
    // Creates and opens (read-write, exclusively) a file under the next
    // candidate not in use, trying 16 at most: the descriptor and *name, or
    // -1 with *failure the error number (0 after nothing but collisions).
    int createFile(zvuint32 mode, ZvByteArray *name, int *failure);

    ZvByteArray path;
    zvint64 pos = 0;
    zvint64 length = 0;
};

class ZvTemporaryFileEngine : public ZvFSFileEngine
{
public:
    enum MaterializationMode { Overwrite, DontOverwrite, NameIsTemplate };

    // Sees later changes of templateName, which outlives the engine.
    explicit ZvTemporaryFileEngine(const ZvString *templateName);
    ~ZvTemporaryFileEngine() override;

    bool open(ZvIODevice::OpenMode openMode) override;
    bool close() override;
    bool remove() override;
    bool rename(const ZvString &newName) override;
    bool renameOverwrite(const ZvString &newName) override;
    ZvString fileName(FileName file) const override;
    void setFileName(const ZvString &file) override;
    bool isUnnamedFile() const override;

    // Points the engine at the template (empty name) or at an existing name.
    void resetTo(const ZvString &name);
    // A descriptor or stream is held, whatever close() said.
    bool isReallyOpen() const;
    // Links an unnamed file into its directory.
    bool materializeUnnamedFile(const ZvString &newName, MaterializationMode mode);

    const ZvString &templateName;
    zvuint32 fileMode = 0;
    bool filePathIsTemplate = true;
    bool filePathWasTemplate = true;
    bool unnamedFile = false;

private:
    ZvFSFileEnginePrivate *dtf() const { return static_cast<ZvFSFileEnginePrivate *>(d_ptr); }
    bool linkFromTemplate(const ZvString &name, int *savedErrno);
    void setNamed(const ZvFileSystemEntry &entry);
    void reallyClose();
    void unmapAll();
};

class ZvTemporaryFilePrivate : public ZvFilePrivate
{
public:
    ZvTemporaryFilePrivate();
    ~ZvTemporaryFilePrivate() override;

    ZvAbstractFileEngine *engine() const override;
    ZvTemporaryFileEngine *temporaryEngine() const { return static_cast<ZvTemporaryFileEngine *>(engine()); }
    // Null while no engine exists; never creates one.
    ZvTemporaryFileEngine *existingEngine() const { return static_cast<ZvTemporaryFileEngine *>(fileEngine); }
    void resetEngine() const;

    bool autoRemove = true;
    ZvString templateName;
};

#endif // ZVTEMPORARYFILE_P_H
