// What the tscollect end-to-end tests share: running the built program in a
// scratch directory (also as an unprivileged user), small forms, and the
// outside checks of the catalogs it writes.
#ifndef TSCOLLECTTEST_H
#define TSCOLLECTTEST_H

#include "../toolrun.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace collecttest {

using toolrun::ScratchDir;

inline toolrun::Result tscollect(const ScratchDir &dir, const std::vector<std::string> &args)
{
    return toolrun::run(TSCOLLECT_PROGRAM, args, dir.path);
}

// As the user nobody (uid and gid 65534), for whom permissions count: a copy
// of the program in the scratch directory, which nobody reaches wherever the
// build lies.
inline toolrun::Result tscollectAsNobody(const ScratchDir &dir, const std::vector<std::string> &args)
{
    ::chmod(dir.path.c_str(), 0777);
    const std::string copy = testpaths::copyProgramForOtherUsers(TSCOLLECT_PROGRAM, dir.file(".bin"));
    if (copy.empty())
        ADD_FAILURE() << "cannot copy " << TSCOLLECT_PROGRAM;
    std::vector<std::string> all{ "--reuid=65534", "--regid=65534", "--clear-groups", copy };
    all.insert(all.end(), args.begin(), args.end());
    toolrun::Options options;
    options.env["LD_LIBRARY_PATH"] = dir.file(".bin");
    return toolrun::run("/usr/bin/setpriv", all, dir.path, options);
}

// A form of class Dialog with the given strings, one per line from line 3.
inline std::string form(const std::vector<std::string> &strings, const std::string &className = "Dialog")
{
    std::string ui = "<ui version=\"4.0\">\n<class>" + className + "</class>\n";
    for (const std::string &s : strings)
        ui += "<string>" + s + "</string>\n";
    return ui + "</ui>\n";
}

inline bool hasTool(const char *name)
{
    return toolrun::runTool(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

// One word for sh, whatever the path holds.
inline std::string shellWord(const std::string &path)
{
    std::string word = "'";
    for (char c : path)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// xmllint on a TS, msgfmt -c on a PO: 0 when the outside program accepts it.
inline int xmllint(const std::string &path)
{
    return toolrun::runTool("xmllint --noout " + shellWord(path) + " 2>&1");
}

inline int msgfmtCheck(const std::string &path)
{
    return toolrun::runTool("msgfmt -c -o /dev/null " + shellWord(path) + " 2>&1");
}

// Every TS and XLIFF below the directory passes xmllint and every PO
// msgfmt -c, but for the broken fixtures (named bad* or broken*).
inline void expectValidCatalogs(const ScratchDir &dir)
{
    if (!hasTool("xmllint") || !hasTool("msgfmt"))
        return;
    const std::string list = dir.file(".catalogs");
    toolrun::runTool("cd " + shellWord(dir.path) + " && find . \\( -name '*.ts' -o -name '*.po' -o -name '*.xlf' \\) "
                     "! -name 'bad*' ! -name 'broken*' > " + shellWord(list));
    const std::string names = toolrun::readFile(list);
    size_t start = 0;
    while (start < names.size()) {
        const size_t end = names.find('\n', start);
        const std::string path = dir.path + "/" + names.substr(start, end - start);
        start = end + 1;
        const bool po = path.size() > 3 && path.compare(path.size() - 3, 3, ".po") == 0;
        EXPECT_EQ(po ? msgfmtCheck(path) : xmllint(path), 0) << path << "\n" << toolrun::readFile(path);
    }
}

inline int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace collecttest

#endif // TSCOLLECTTEST_H
