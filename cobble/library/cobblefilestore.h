// The file store of the project language: a small integer id for every file
// the language reads or writes, and those reads and writes with their
// encoding and error rules. The name/id tables are process-wide, so an id
// means the same file to every store object and every parse cache.
#ifndef COBBLEFILESTORE_H
#define COBBLEFILESTORE_H

#include "io/zviodevice.h"
#include "text/zvstring.h"

class CobbleFileStore
{
public:
    enum ReadResult {
        ReadSuccess = 0,
        ReadMissing = 1, // the file does not exist
        ReadFailed = 2   // any other failure
    };

    // The largest file that readFile takes: the most units one string holds.
    static constexpr zvint64 MaxReadableFileSize = 1073741800;

    enum StoreFlag {
        StoreExecutable = 0x1, // writeFile: the written file is to be executable
        LookupOnly = 0x10      // idForFile: do not create an id
    };

    // Each holder keeps the tables alive; when the last one goes they are
    // emptied and ids start again at 1.
    CobbleFileStore();
    ~CobbleFileStore();
    ZV_DISABLE_COPY(CobbleFileStore)

    static void acquire();
    static void release();

    // Names are compared exactly. 0 is never a file's id.
    static int idForFile(const ZvString &fileName, int flags = 0);
    // Empty for an unknown id (and for 0).
    static ZvString fileForId(int id);

    // A regular file; fileName must be absolute or empty.
    bool exists(const ZvString &fileName, int flags = 0);
    ReadResult readFile(int id, ZvString *contents, ZvString *errorText);
    bool writeFile(int id, ZvIODevice::OpenMode mode, int flags, const ZvString &contents,
                   ZvString *errorText);
};

#endif // COBBLEFILESTORE_H
