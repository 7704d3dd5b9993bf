// The build's own paths in tests: the clone may lie anywhere (under a
// directory with a blank, a quote or non-ASCII letters, or under one that
// other users cannot enter), so a path goes into shell text only as one
// quoted word, and a check run as another user runs a copy of what it needs
// in a place that user can reach.
#ifndef TESTPATHS_H
#define TESTPATHS_H

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace testpaths {

// text as one sh word: in single quotes, each ' written as '\''.
inline std::string shellWord(const std::string &text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// path as make and sh read it without quotes: each blank escaped with "\".
inline std::string blanksEscaped(const std::string &path)
{
    std::string escaped;
    for (char c : path)
        escaped += c == ' ' ? std::string("\\ ") : std::string(1, c);
    return escaped;
}

// path with each letter beyond ASCII (the path read as UTF-8) written as
// prefix, its UTF-16 code in four hexadecimal digits, and suffix: "\\U" and
// "" in lower case as property lists write it, "&#x" and ";" in upper case
// as XML character references do.
inline std::string nonAsciiEscaped(const std::string &path, const std::string &prefix, const std::string &suffix,
                                   bool upperCase)
{
    std::string escaped;
    const auto unit = [&](unsigned code) {
        char digits[8];
        std::snprintf(digits, sizeof digits, upperCase ? "%04X" : "%04x", code);
        escaped += prefix + digits + suffix;
    };
    for (size_t at = 0; at < path.size();) {
        const unsigned char lead = static_cast<unsigned char>(path[at]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        unsigned code = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        bool valid = length > 0 && at + length <= path.size();
        for (int i = 1; valid && i < length; ++i) {
            const unsigned char next = static_cast<unsigned char>(path[at + i]);
            valid = (next >> 6) == 2;
            code = (code << 6) | (next & 0x3f);
        }
        if (!valid || length == 1) {
            escaped += path[at++];
            continue;
        }
        if (code > 0xffff) {
            unit(0xd800 + ((code - 0x10000) >> 10));
            unit(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            unit(code);
        }
        at += length;
    }
    return escaped;
}

// text with each mention of path written as placeholder, for goldens that
// must not hold the build's path. A path holding a blank is written quoted
// (a word in double quotes, also as "&quot;", or in single quotes) or with
// its blanks escaped; the quotes of such a word go with the path, so that
// the text reads as it reads where the path has no blank. (Quotes after "="
// open an XML attribute, whatever it holds: they stay; so do all quotes when
// quotesGoWithPath is false, for formats that quote a path whatever it holds.)
inline std::string replacePath(std::string text, const std::string &path, const std::string &placeholder,
                               bool quotesGoWithPath = true)
{
    const auto replaceAll = [&text, &placeholder](const std::string &from) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + placeholder.size()))
            text.replace(at, from.size(), placeholder);
    };
    if (path.empty())
        return text;
    if (path.find(' ') != std::string::npos) {
        for (const char *mark : { "&quot;", "\"", "'" }) {
            if (!quotesGoWithPath)
                break;
            const std::string quote = mark;
            const std::string open = quote + path;
            for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
                if (quote.size() == 1 && at > 0 && text[at - 1] == '=')
                    continue;
                const size_t rest = at + open.size();
                const size_t close = text.find(quote, rest);
                if (close == std::string::npos)
                    break;
                // The rest of the word up to the closing quote.
                const std::string tail = text.substr(rest, close - rest);
                if (tail.find_first_of(" \t\n\"'") != std::string::npos)
                    continue;
                text.replace(at, close + quote.size() - at, placeholder + tail);
            }
        }
        replaceAll(blanksEscaped(path));
    }
    replaceAll(path);
    return text;
}

// Copies the file or tree from to the path to (its parent must exist; what is
// there already is overwritten), every file readable by all and every
// directory enterable by all, programs kept runnable; false when anything
// could not be copied.
inline bool copyForOtherUsers(const std::string &from, const std::string &to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing,
             ec);
    if (ec)
        return false;
    const auto open = [&ec](const fs::path &path) {
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec || fs::is_symlink(status))
            return !ec;
        const bool runnable = fs::is_directory(status)
            || (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
        fs::permissions(path, runnable ? fs::perms(0755) : fs::perms(0644), ec);
        return !ec;
    };
    if (!open(to))
        return false;
    if (fs::is_directory(to))
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(to, ec))
            if (!open(entry.path()))
                return false;
    return !ec;
}

// Copies program into dir (made when missing) with the shared libraries it
// loads from outside the system's directories (its build's own), so that
// another user can run the copy with LD_LIBRARY_PATH set to dir. The copy's
// path, or an empty text when something could not be copied.
inline std::string copyProgramForOtherUsers(const std::string &program, const std::string &dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms(0755), ec);
    // Under the names asked for, with the contents of the files they lead to.
    const auto copyFile = [&ec](const std::string &from, const std::string &to) {
        const fs::path real = fs::canonical(from, ec);
        return !ec && copyForOtherUsers(real.string(), to);
    };
    const std::string copy = dir + "/" + fs::path(program).filename().string();
    if (ec || !copyFile(program, copy))
        return std::string();
    FILE *pipe = ::popen(("ldd " + shellWord(program) + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::string();
    std::string listing;
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        listing.append(buffer, got);
    ::pclose(pipe);
    // "\tname => /path/of/lib.so (0x...)", the path perhaps with blanks.
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        if (end == std::string::npos)
            end = listing.size();
        const std::string line = listing.substr(at, end - at);
        at = end + 1;
        const size_t arrow = line.find(" => /");
        const size_t address = line.rfind(" (");
        if (arrow == std::string::npos || address == std::string::npos || address < arrow)
            continue;
        const std::string library = line.substr(arrow + 4, address - arrow - 4);
        if (library.rfind("/lib/", 0) == 0 || library.rfind("/lib64/", 0) == 0 || library.rfind("/usr/", 0) == 0)
            continue;
        if (!copyFile(library, dir + "/" + fs::path(library).filename().string()))
            return std::string();
    }
    return copy;
}

} // namespace testpaths

#endif // TESTPATHS_H
