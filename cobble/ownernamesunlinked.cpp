// Linked whole, cobble leaves out the name service: its lookups would need
// the modules of the system it was built on at run time, and cobble never
// asks for the name of a file's owner or group. These take the lookups'
// places and find no name, so such a name reads as empty.
#include <cerrno>
#include <grp.h>
#include <pwd.h>

extern "C" struct passwd *__wrap_getpwuid(uid_t)
{
    errno = ENOENT;
    return nullptr;
}

extern "C" struct group *__wrap_getgrgid(gid_t)
{
    errno = ENOENT;
    return nullptr;
}
