/*
 * Checks how a file system entry splits a path into directory, file name, base name and suffix,
 * and how it moves between the string form and the native byte form. A table gives the expected
 * pieces for each path, and a parameterised test asks for them both on fresh entries and on
 * entries already queried, because the accessors are const but fill caches. The other tests cover
 * root and absolute paths, cleanliness, zero bytes, characters the native form cannot hold, and
 * copies made after the caches were filled. Null and empty strings count as different answers.
 */
#include "io/zvfilesystementry_p.h"

#include <gtest/gtest.h>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Expected text, or null for an expected null string.
void expectString(const ZvString &actual, const char *expected, const char *what)
{
    // An expected "" demands a string that is empty but not null, so the suffix of "file." ("")
    // cannot be confused with that of "file" (null).
    if (!expected) {
        EXPECT_TRUE(actual.isNull()) << what;
    } else {
        EXPECT_FALSE(actual.isNull()) << what;
        EXPECT_EQ(actual, latin1(expected)) << what;
    }
}

TEST(FileSystemEntry, DefaultEntry)
{
    const ZvFileSystemEntry entry;
    EXPECT_TRUE(entry.isEmpty());
    // The directory of a path without a separator is ".", and the empty path follows the same
    // rule, while its name parts stay null.
    expectString(entry.path(), ".", "path");
    expectString(entry.fileName(), nullptr, "fileName");
    expectString(entry.baseName(), nullptr, "baseName");
    expectString(entry.suffix(), nullptr, "suffix");
    EXPECT_TRUE(entry.isRelative());
    EXPECT_FALSE(entry.isAbsolute());
    EXPECT_TRUE(entry.isClean());
    EXPECT_FALSE(entry.isRoot());
}

// The accessors only fill caches: asking one must not change what another
// answers afterwards (a null name stays null).
TEST(FileSystemEntry, AccessorsLeaveTheDefaultEntryAlone)
{
    const ZvFileSystemEntry entry;
    EXPECT_TRUE(entry.isClean());
    EXPECT_TRUE(entry.isRelative());
    EXPECT_FALSE(entry.isRoot());
    // The entry has no path in either form, so the native form is null too, and asking for it must
    // not make the entry count as non-empty.
    EXPECT_TRUE(entry.nativeFilePath().isNull());
    EXPECT_TRUE(entry.isEmpty());
    expectString(entry.filePath(), nullptr, "filePath");
    expectString(entry.fileName(), nullptr, "fileName");
    expectString(entry.baseName(), nullptr, "baseName");
    expectString(entry.completeBaseName(), nullptr, "completeBaseName");
    expectString(entry.suffix(), nullptr, "suffix");
}

struct NameCase
{
    const char *path;
    // "." when the path has no separator, "/" when the leading slash is the only one.
    const char *dir;
    const char *fileName;
    // Ends before the first dot of the file name, so it is empty for ".profile".
    const char *baseName;
    // Ends before the last dot of the file name: "a.b" for "a.b.c", "a." for "a..b".
    const char *completeBaseName;
    const char *suffix; // nullptr: a null suffix
};

class FileSystemEntryNames : public testing::TestWithParam<NameCase>
{
};

// Each accessor is asked first on a fresh entry, so every one computes its
// positions alone, and then again on one entry in a fixed order, so that the
// cached positions of one accessor serve the next.
TEST_P(FileSystemEntryNames, Accessors)
{
    const NameCase &c = GetParam();
    const ZvString path = latin1(c.path);
    expectString(ZvFileSystemEntry(path).path(), c.dir, "path");
    expectString(ZvFileSystemEntry(path).fileName(), c.fileName, "fileName");
    expectString(ZvFileSystemEntry(path).baseName(), c.baseName, "baseName");
    expectString(ZvFileSystemEntry(path).completeBaseName(), c.completeBaseName, "completeBaseName");
    expectString(ZvFileSystemEntry(path).suffix(), c.suffix, "suffix");

    const ZvFileSystemEntry shared(path);
    expectString(shared.suffix(), c.suffix, "suffix, cached");
    expectString(shared.fileName(), c.fileName, "fileName, cached");
    expectString(shared.baseName(), c.baseName, "baseName, cached");
    expectString(shared.path(), c.dir, "path, cached");
    expectString(shared.completeBaseName(), c.completeBaseName, "completeBaseName, cached");

    // The file name depends only on the last separator, while the suffix also needs the last dot.
    // This order leaves the dots to the later accessors, where the shared entry began with the
    // suffix.
    const ZvFileSystemEntry separatorFirst(path);
    expectString(separatorFirst.fileName(), c.fileName, "fileName, separator first");
    expectString(separatorFirst.completeBaseName(), c.completeBaseName, "completeBaseName, separator first");
    expectString(separatorFirst.suffix(), c.suffix, "suffix, separator first");

    // The same pieces must come out of native bytes. The table holds plain ASCII paths, so
    // toLocal8Bit() loses nothing.
    const ZvFileSystemEntry native(path.toLocal8Bit(), ZvFileSystemEntry::FromNativePath());
    expectString(native.baseName(), c.baseName, "baseName, native");
    expectString(native.path(), c.dir, "path, native");
}

// In "dir.d/file" the dot belongs to the directory, so the suffix is null; a search for the dot
// that ignored the separator would find "d/file". "a/b/" has an empty file name, not a null one.
INSTANTIATE_TEST_SUITE_P(
    Table, FileSystemEntryNames,
    testing::Values(NameCase{ "/", "/", "", "", "", nullptr },
                    NameCase{ "a.b.c", ".", "a.b.c", "a", "a.b", "c" },
                    NameCase{ "/x/a.b.c", "/x", "a.b.c", "a", "a.b", "c" },
                    NameCase{ ".profile", ".", ".profile", "", "", "profile" },
                    NameCase{ "dir/file.", "dir", "file.", "file", "file", "" },
                    NameCase{ "dir.d/file", "dir.d", "file", "file", "file", nullptr },
                    NameCase{ "file", ".", "file", "file", "file", nullptr },
                    NameCase{ "/a.b", "/", "a.b", "a", "a", "b" },
                    NameCase{ "x/.y.z", "x", ".y.z", "", ".y", "z" },
                    NameCase{ "a/b/", "a/b", "", "", "", nullptr },
                    NameCase{ "a..b", ".", "a..b", "a", "a.", "b" }));

TEST(FileSystemEntry, RootAndAbsoluteness)
{
    const ZvFileSystemEntry root(latin1("/"));
    EXPECT_TRUE(root.isRoot());
    EXPECT_TRUE(root.isAbsolute());
    EXPECT_FALSE(root.isRelative());
    // Two slashes are not folded into one, so this is not the root.
    EXPECT_FALSE(ZvFileSystemEntry(latin1("//")).isRoot());
    EXPECT_TRUE(ZvFileSystemEntry(latin1("a/b")).isRelative());
    EXPECT_TRUE(ZvFileSystemEntry(ZvByteArray("/x"), ZvFileSystemEntry::FromNativePath()).isAbsolute());
}

// A path is unclean when it has a doubled separator or a component that is exactly "." or "..".
// Longer runs of dots and names that merely begin or end with dots are clean, and so is one
// trailing slash.
TEST(FileSystemEntry, Cleanliness)
{
    const struct {
        const char *path;
        bool clean;
    } cases[] = {
        { "", true },         { "/", true },       { "a/", true },       { "...", true },   { "a/.../b", true },
        { ".hidden/x", true }, { "/a/b", true },    { "a//b", false },    { "./a", false },  { "a/./b", false },
        { "a/../b", false },  { "a/.", false },     { "a/..", false },    { ".", false },    { "..", false },
        { "//", false },      { "a/.b", true },     { "a/b..", true },    { "..x/y", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZvFileSystemEntry(latin1(c.path)).isClean(), c.clean) << c.path;
}

TEST(FileSystemEntry, NativeFormStopsAtZeroByte)
{
    // The length is passed explicitly, since one counted up to the first zero byte would drop the
    // "b" before the entry saw it.
    const ZvFileSystemEntry entry(ZvByteArray("a\0b", 3), ZvFileSystemEntry::FromNativePath());
    EXPECT_EQ(entry.filePath(), latin1("a"));
    EXPECT_EQ(entry.nativeFilePath().size(), 3); // the bytes themselves stay as given
    EXPECT_FALSE(entry.isEmpty());
}

TEST(FileSystemEntry, StringFormSurvivesTheNativeConversion)
{
    // U+0101 has no Latin-1 form: the native bytes say '?', the string keeps it.
    ZvString path = latin1("dir/caf\xe9-");
    path.append(ZvChar(u'\u0101'));
    const ZvFileSystemEntry entry(path);
    EXPECT_EQ(entry.nativeFilePath(), ZvByteArray("dir/caf\xe9-?"));
    // Building the native form must not overwrite the string form, or '?' would appear here in
    // place of U+0101.
    EXPECT_EQ(entry.filePath(), path);
    EXPECT_EQ(entry.fileName().size(), 6);
}

TEST(FileSystemEntry, NativeFormIsNotRebuilt)
{
    const ZvFileSystemEntry entry(ZvByteArray("x/y"), ZvFileSystemEntry::FromNativePath());
    EXPECT_EQ(entry.filePath(), latin1("x/y"));
    EXPECT_EQ(entry.nativeFilePath(), ZvByteArray("x/y"));
    const ZvFileSystemEntry internal(latin1("p/q"), ZvFileSystemEntry::FromInternalPath());
    EXPECT_EQ(internal.nativeFilePath(), ZvByteArray("p/q"));
    EXPECT_EQ(internal.fileName(), latin1("q"));
}

TEST(FileSystemEntry, CopiesCarryTheCachedPositions)
{
    ZvFileSystemEntry original(latin1("/d/f.tar.gz"));
    // Asked before the copy is made, so that the copy starts with positions already found.
    EXPECT_EQ(original.suffix(), latin1("gz"));
    const ZvFileSystemEntry copy = original;
    EXPECT_EQ(copy.completeBaseName(), latin1("f.tar"));
    EXPECT_EQ(copy.path(), latin1("/d"));
    // Assignment must replace the cached positions along with the path, or "g" would be cut at the
    // old dots. The copy keeps its own path and positions.
    original = ZvFileSystemEntry(latin1("g"));
    EXPECT_EQ(original.suffix().isNull(), true);
    EXPECT_EQ(copy.fileName(), latin1("f.tar.gz"));
}

} // namespace
