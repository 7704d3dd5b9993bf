// tscollect merging a template into the machine's Russian catalogs (merged
// as gen_ru_po.sh does, "X-Language: ru" added as catalogtools.sh does)
// against msgmerge on the same pair, each pair in one run: with all
// heuristics against msgmerge's fuzzy matching, and without the
// similar-text one against msgmerge -N. new.pot keeps 90% of the
// catalog's ids (every tenth is dropped) and adds 10% new ones.
// Then extraction against xgettext: 2,000 generated C++ sources (40,000 tr
// calls; also the scan alone, in process, for the split between scanning
// and the update), the same shape in Java, and /usr/include's headers.
// Scripts last: 2,000 generated ones of the same shape with zvsTr, and the
// machine's JavaScript files with zvsTr spelled "require", one C++ source with
// 100,000 calls in one class (all in one file and context), and one script of
// some 100 MB for its time and the memory it takes. A table of peak memory
// ends the output.
#include "benchpairs.h"
#include "makerun.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "scanners.h"

#include <algorithm>
#include <dirent.h>
#include <random>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Prepares all inputs in one scratch directory, makes it the working directory and times tscollect
// and the gettext programs there as child processes; only the C++ scan alone runs in process.
// prepareInputs has to come first, since it sets g_dir and changes into it, and the runs use names
// such as new.pot relative to it. runKeepingPeak stores some of the runs' peak sizes in g_peaks,
// from which main prints the memory table once the benchmarks are done. main removes the directory
// on both of its exits.
std::string g_dir;
int g_messages = 0;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which
// prepareInputs takes as failure.
std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// program is started on it.
void writeText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// big.po and new.pot in the scratch directory; false when the machine has
// no Russian catalogs.
bool prepareInputs()
{
    g_dir = makerun::makeTempDir("tscollect-bench");
    const std::string big = g_dir + "/big.po";
    if (std::system(("sh '" + std::string(VELA_BENCH_GEN_RU_PO) + "' '" + big + "'").c_str()) != 0)
        return false;
    std::string text = readText(big);
    if (text.empty())
        return false;
    // The backslash and n are two characters of the catalog's text; only the last \n here is a
    // line end.
    const std::string marker = "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    const size_t at = text.find(marker);
    // Without the marker the line goes behind the first msgstr "", which belongs to the header.
    // Its ten characters, line end included, are replaced by themselves plus the new line.
    if (at != std::string::npos)
        text.insert(at + marker.size(), "\"X-Language: ru\\n\"\n");
    else
        text.replace(text.find("msgstr \"\"\n"), 10, "msgstr \"\"\n\"X-Language: ru\\n\"\n");
    writeText(big, text);

    // The template: the ids (context, id, plural id) of the kept entries
    // without translations, then the added ones.
    std::string pot = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    int entry = 0, kept = 0;
    size_t start = 0;
    while (start < text.size()) {
        // Entries are separated by an empty line. The last one may have none after it; end is then
        // the text's size, and start moves past it, which ends the loop.
        size_t end = text.find("\n\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string block = text.substr(start, end - start);
        start = end + 2;
        // The increment happens before the test of the drop below, so the header leaves entry at 1
        // and the first message makes it 2.
        if (entry++ == 0 || block.empty())
            continue; // the header
        // Counted before any entry is dropped, so this is the number for big.po and not for the
        // template.
        ++g_messages;
        // Drops the blocks that bring entry to 10, 20, 30 and so on, so the ninth message is the
        // first to go.
        if (entry % 10 == 0)
            continue;
        std::istringstream lines(block);
        std::string line, ids;
        bool plural = false;
        // Collects everything up to the first msgstr. Continuation lines, which start with a
        // quote, stay with the id they belong to.
        while (std::getline(lines, line)) {
            if (line.rfind("msgstr", 0) == 0)
                break;
            if (line.empty() || line[0] == '#')
                continue;
            plural = plural || line.rfind("msgid_plural", 0) == 0;
            ids += line + "\n";
        }
        // An entry made of '#' lines only, such as an obsolete "#~" one, leaves no ids and must
        // not become an empty message.
        if (ids.empty())
            continue;
        // A plural entry needs the indexed msgstr forms; a plain msgstr after msgid_plural would
        // not be a valid entry.
        pot += "\n" + ids + (plural ? "msgstr[0] \"\"\nmsgstr[1] \"\"\n" : "msgstr \"\"\n");
        ++kept;
    }
    // A ninth of the kept entries is a tenth of the result: 900 kept and 100 added make 1,000.
    for (int i = 0; i < kept / 9; ++i)
        pot += "\nmsgid \"Message added to the template, number " + std::to_string(i) + "\"\nmsgstr \"\"\n";
    writeText(g_dir + "/new.pot", pot);
    // The benchmarks name their files relative to this directory, and child processes inherit it.
    return ::chdir(g_dir.c_str()) == 0;
}

// One tscollect run per iteration on a fresh copy of big.po (copied untimed).
void runTsCollect(benchmark::State &state, std::vector<std::string> options)
{
    // args owns the strings that argv points into, so it must not change once argv is filled.
    std::vector<std::string> args{ TSCOLLECT_PROGRAM, "-silent" };
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), { "new.pot", "-ts", "work.po" });
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Read once, so that each untimed copy below is only a write.
    const std::string original = readText("big.po");
    // One set of actions serves all iterations and is destroyed after the loop. That is why errors
    // inside the loop leave it with break and not with return.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // tscollect writes the merged catalog back to the file after -ts. Without a new copy the
        // second iteration would merge into an already merged catalog.
        writeText("work.po", original);
        state.ResumeTiming();
        pid_t pid;
        // posix_spawn does not search PATH, so TSCOLLECT_PROGRAM has to be a path to the program.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start tscollect");
            break;
        }
        int status = 0;
        struct rusage usage = {};
        // wait4 gives the usage of this child alone, and the largest value over the iterations is
        // reported.
        wait4(pid, &status, 0, &usage);
        peak = std::max(peak, long(usage.ru_maxrss));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tscollect failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["peak_rss_kb"] = double(peak);
}

void BM_tscollect(benchmark::State &state)
{
    runTsCollect(state, {});
}

void BM_msgmerge(benchmark::State &state)
{
    // msgmerge writes to out.po and leaves big.po as it was, so it needs no new copy per
    // iteration.
    makerun::runEach(state, "msgmerge", { "msgmerge", "-q", "big.po", "new.pot", "-o", "out.po" });
}

void BM_tscollectNoSimilarText(benchmark::State &state)
{
    runTsCollect(state, { "-disable-heuristic", "similartext" });
}

void BM_msgmergeNoFuzzy(benchmark::State &state)
{
    // -N turns fuzzy matching off, the counterpart of disabling the similar-text heuristic.
    makerun::runEach(state, "msgmerge", { "msgmerge", "-q", "-N", "big.po", "new.pot", "-o", "out.po" });
}

// The peak resident size (KiB) of each extraction run, by run name.
std::map<std::string, double> g_peaks;

// runEach, with the run's peak kept for the memory table.
void runKeepingPeak(benchmark::State &state, const char *name, const char *program, std::vector<std::string> args,
                    const std::string &removeFirst = std::string())
{
    makerun::runEach(state, program, std::move(args), removeFirst);
    // Read after runEach has returned, since the value belongs to the finished run. A counter that
    // was not set reads as 0, and main leaves out a pair whose xgettext peak is 0.
    g_peaks[name] = state.counters["peak_rss_kb"];
}

// This and the following variables are filled by prepareExtractionInputs before any benchmark
// runs, and are only read after that.
std::vector<std::string> g_cppFiles;
std::vector<std::string> g_javaFiles;
std::vector<std::string> g_scriptFiles;
// The path of a text file with one script per line, not the list itself; g_headerList works the
// same way. tscollect takes such a file as "@file" and xgettext as "-f file".
std::string g_machineScriptList;
int g_machineScriptCount = 0;
std::string g_headerList;
int g_headerCount = 0;

// Looks at the directory's own entries only. A directory that cannot be opened gives an empty
// list, and a file named just like the suffix is not taken.
std::vector<std::string> filesIn(const std::string &dir, const std::string &suffix)
{
    std::vector<std::string> files;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (const dirent *entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                files.push_back(dir + "/" + name);
        }
        ::closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the command lines the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Appends the regular files below dir (symbolic links not followed) whose
// names end in suffix, one path a line in name order, and counts them.
void appendFilesBelow(const std::string &dir, const std::string &suffix, std::string &list, int &count)
{
    // A directory that is missing or unreadable adds nothing, so a machine without one of the
    // script directories still gets a list.
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return;
    // The names are collected and the directory closed before going deeper, so one handle is open
    // at a time however deep the tree is.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(d))
        names.push_back(entry->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        // Following these two would make the recursion endless.
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        struct stat info;
        // lstat describes the link itself, which is neither a directory nor a regular file. Links
        // are thus passed over and cannot lead into a loop.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        // Tested before the suffix, so a directory named like "x.js" is entered and not listed as
        // a file.
        if (S_ISDIR(info.st_mode)) {
            appendFilesBelow(path, suffix, list, count);
        } else if (S_ISREG(info.st_mode) && name.size() > suffix.size()
                   && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            list += path + "\n";
            ++count;
        }
    }
}

// The C++ sources from the shared generator, Java sources of the same shape
// (a package, a class, a method with 20 tr calls of one to six words and
// "%1") and the list of /usr/include's headers.
bool prepareExtractionInputs()
{
    // The environment variable, when set, replaces the built-in path of the generator script.
    const char *generator = std::getenv("SYNTH_TR_SOURCES");
    const std::string script = generator ? generator : VELA_BENCH_SYNTH_TR;
    const std::string cppDir = g_dir + "/cpp";
    if (std::system(("python3 '" + script + "' '" + cppDir + "' 2000").c_str()) != 0)
        return false;
    g_cppFiles = filesIn(cppDir, ".cpp");
    const std::string javaDir = g_dir + "/java";
    ::mkdir(javaDir.c_str(), 0755);
    // The % 19 in the two loops below is the length of this array and must change with it.
    const char *words[] = { "open", "save", "close", "file", "edit", "view", "help", "quit", "print", "copy",
                            "paste", "cut", "undo", "redo", "find", "replace", "window", "tools", "about" };
    // One generator with a fixed seed serves the Java loop and then the script loop. Drawing a
    // different number of values for Java would also change the scripts' texts.
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        std::string text = "package app.ui;\n\npublic class C" + std::to_string(i) + " extends Base {\n"
                           "    void run(int n) {\n";
        for (int j = 0; j < 20; ++j) {
            std::string t;
            // One to six words, joined by spaces: a count of 2 may give "open file", which becomes
            // tr("open file %1").
            const int count = 1 + int(random() % 6);
            for (int k = 0; k < count; ++k)
                t += std::string(k ? " " : "") + words[random() % 19];
            // Next to each tr call stands an ordinary call, compute, which the extractors have to
            // read and pass over.
            text += "        label" + std::to_string(j) + ".setText(tr(\"" + t + " %1\").arg(n));\n"
                    "        int x" + std::to_string(j) + " = compute(" + std::to_string(j) + ", " + std::to_string(i)
                + ");\n";
        }
        text += "    }\n}\n";
        writeText(javaDir + "/C" + std::to_string(i) + ".java", text);
    }
    g_javaFiles = filesIn(javaDir, ".java");
    const std::string scriptDir = g_dir + "/js";
    ::mkdir(scriptDir.c_str(), 0755);
    for (int i = 0; i < 2000; ++i) {
        std::string text = "function run" + std::to_string(i) + "(n) {\n";
        for (int j = 0; j < 20; ++j) {
            std::string t;
            const int count = 1 + int(random() % 6);
            for (int k = 0; k < count; ++k)
                t += std::string(k ? " " : "") + words[random() % 19];
            // The same pair of lines as in Java, in script syntax and with zvsTr in place of tr.
            text += "    label" + std::to_string(j) + ".text = zvsTr(\"" + t + " %1\").arg(n);\n"
                    "    var x" + std::to_string(j) + " = compute(" + std::to_string(j) + ", " + std::to_string(i)
                + ");\n";
        }
        text += "}\n";
        writeText(scriptDir + "/s" + std::to_string(i) + ".js", text);
    }
    g_scriptFiles = filesIn(scriptDir, ".js");
    // Both directories go into one list and one count. If neither exists, the list file is empty
    // and the count stays 0.
    std::string machineScripts;
    appendFilesBelow("/usr/lib/node_modules", ".js", machineScripts, g_machineScriptCount);
    appendFilesBelow("/usr/share/nodejs", ".js", machineScripts, g_machineScriptCount);
    g_machineScriptList = g_dir + "/scripts.txt";
    writeText(g_machineScriptList, machineScripts);
    std::string list;
    appendFilesBelow("/usr/include", ".h", list, g_headerCount);
    g_headerList = g_dir + "/headers.txt";
    writeText(g_headerList, list);
    // Only missing C++ sources stop the program; empty machine lists do not.
    return !g_cppFiles.empty();
}

// args is taken by value, so the caller's list stays as it is while the files are appended to the
// copy.
std::vector<std::string> withFiles(std::vector<std::string> args, const std::vector<std::string> &files)
{
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

void BM_tscollectCpp(benchmark::State &state)
{
    // tscollect gets the directory, while xgettext below gets each file by name. The last argument
    // is the catalog to remove first: tscollect merges into an existing one, and a left-over file
    // would add that work.
    runKeepingPeak(state, "tscollect C++", TSCOLLECT_PROGRAM,
                   { TSCOLLECT_PROGRAM, "-silent", g_dir + "/cpp", "-ts", "cpp.ts" }, "cpp.ts");
}

void BM_scanCppOnly(benchmark::State &state)
{
    ZvStringList names;
    for (const std::string &file : g_cppFiles)
        names.append(ZvString::fromUtf8(file.c_str()));
    // The scanner's diagnostics go to standard error; drop them here.
    const int savedErr = ::dup(2);
    // The redirection works on descriptor 2 itself, so it holds for every stream that writes
    // there. The saved copy is put back after the loop; without that, later messages from this
    // process would be lost.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    for (auto _ : state) {
        // A new catalog per iteration, so that each scan adds its messages to an empty one.
        Catalog fetched;
        ConversionOptions options;
        scanCppFiles(fetched, names, options);
        benchmark::DoNotOptimize(fetched.messageCount());
    }
    ::dup2(savedErr, 2);
    ::close(null);
    ::close(savedErr);
}

void BM_xgettextCpp(benchmark::State &state)
{
    // -ktr makes xgettext treat tr as a keyword, which it does not do by default; -C selects C++
    // whatever the file names say.
    runKeepingPeak(state, "xgettext C++", "xgettext",
                   withFiles({ "xgettext", "-C", "-ktr", "--from-code=UTF-8", "-o", "cpp.pot" }, g_cppFiles));
}

void BM_tscollectJava(benchmark::State &state)
{
    // Uses runEach directly because the memory table has no row for Java.
    makerun::runEach(state, TSCOLLECT_PROGRAM, { TSCOLLECT_PROGRAM, "-silent", g_dir + "/java", "-ts", "java.ts" },
                     "java.ts");
}

void BM_xgettextJava(benchmark::State &state)
{
    makerun::runEach(state, "xgettext",
                     withFiles({ "xgettext", "-L", "Java", "-ktr", "--from-code=UTF-8", "-o", "java.pot" },
                               g_javaFiles));
}

void BM_tscollectHeaders(benchmark::State &state)
{
    // The list file keeps the command line short however many headers the machine has.
    runKeepingPeak(state, "tscollect headers", TSCOLLECT_PROGRAM,
                   { TSCOLLECT_PROGRAM, "-silent", "@" + g_headerList, "-ts", "h.ts" }, "h.ts");
}

void BM_xgettextHeaders(benchmark::State &state)
{
    // Reads the same list file as the tscollect run, so both get the same headers in the same
    // order.
    runKeepingPeak(state, "xgettext headers", "xgettext",
                   { "xgettext", "-C", "-ktr", "--from-code=UTF-8", "-f", g_headerList, "-o", "h.pot" });
}

void BM_tscollectScripts(benchmark::State &state)
{
    makerun::runEach(state, TSCOLLECT_PROGRAM, { TSCOLLECT_PROGRAM, "-silent", g_dir + "/js", "-ts", "js.ts" },
                     "js.ts");
}

void BM_xgettextScripts(benchmark::State &state)
{
    makerun::runEach(state, "xgettext",
                     withFiles({ "xgettext", "-L", "JavaScript", "-kzvsTr", "--from-code=UTF-8", "-o", "js.pot" },
                               g_scriptFiles));
}

void BM_tscollectMachineScripts(benchmark::State &state)
{
    // Installed scripts are unlikely to call zvsTr but do call require with a string. The alias
    // makes those calls count as messages, and -krequire does the same for xgettext.
    makerun::runEach(state, TSCOLLECT_PROGRAM,
                     { TSCOLLECT_PROGRAM, "-silent", "-tr-function-alias", "zvsTr=require", "@" + g_machineScriptList,
                       "-ts", "req.ts" },
                     "req.ts");
}

void BM_xgettextMachineScripts(benchmark::State &state)
{
    makerun::runEach(state, "xgettext",
                     { "xgettext", "-L", "JavaScript", "-krequire", "--from-code=UTF-8", "-f", g_machineScriptList,
                       "-o", "req.pot" });
}

// One script of some 100 MB (VELA_BENCH_BIG_SCRIPT_MB) of the generated
// scripts' shape, made on first use.
std::string bigScript()
{
    // Set by the first call; later calls return at once. The benchmarks call this while building
    // the argument list, before runEach starts its timing.
    static std::string path;
    if (!path.empty())
        return path;
    const char *megabytes = std::getenv("VELA_BENCH_BIG_SCRIPT_MB");
    // Megabytes are decimal here: the default of 100 means 100,000,000 bytes.
    const size_t limit = size_t(megabytes ? std::atoi(megabytes) : 100) * 1000 * 1000;
    path = g_dir + "/big.js";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937 random(2);
    const char *words[] = { "open", "save", "close", "file", "edit", "view", "help", "quit", "print", "copy" };
    size_t size = 0;
    // The size is tested between functions only, so the file ends with a complete function and may
    // pass the limit by less than one function's length.
    for (int i = 0; size < limit; ++i) {
        std::string text = "function big" + std::to_string(i) + "(n) {\n";
        for (int j = 0; j < 20; ++j) {
            std::string t;
            const int count = 1 + int(random() % 6);
            for (int k = 0; k < count; ++k)
                t += std::string(k ? " " : "") + words[random() % 10];
            text += "    label" + std::to_string(j) + ".text = zvsTr(\"" + t + " %1\").arg(n);\n";
        }
        text += "}\n";
        out << text;
        size += text.size();
    }
    // out is flushed and closed as the function returns, so the script is complete before a
    // program reads it.
    return path;
}

// One C++ source with 100,000 tr calls in one class, made on first use:
// every message lands in the same file and context.
std::string oneContextSource()
{
    // Kept after the first call as in bigScript, so both one-context benchmarks read the same
    // file.
    static std::string path;
    if (!path.empty())
        return path;
    path = g_dir + "/onecontext.cpp";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937 random(3);
    const char *words[] = { "open", "save", "close", "file", "edit", "view", "help", "quit", "print", "copy" };
    // The calls stand in a member function of K, which gives them their common context.
    out << "class K {\n    ZV_OBJECT\n    void run();\n};\nvoid K::run() {\n";
    for (int i = 0; i < 100000; ++i) {
        // The number makes each text unique, as in "m7 open file edit". Without it equal texts
        // would fall together and there would be fewer than 100,000 messages.
        std::string t = "m" + std::to_string(i);
        for (int k = 0; k < 3; ++k)
            t += std::string(" ") + words[random() % 10];
        out << "    label->setText(tr(\"" << t << "\"));\n";
    }
    out << "}\n";
    return path;
}

void BM_tscollectOneContext(benchmark::State &state)
{
    makerun::runEach(state, TSCOLLECT_PROGRAM,
                     { TSCOLLECT_PROGRAM, "-silent", oneContextSource(), "-ts", "onecontext.ts" }, "onecontext.ts");
}

void BM_xgettextOneContext(benchmark::State &state)
{
    makerun::runEach(state, "xgettext",
                     { "xgettext", "-C", "-ktr", "--from-code=UTF-8", "-o", "onecontext.pot", oneContextSource() });
}

void BM_tscollectBigScript(benchmark::State &state)
{
    runKeepingPeak(state, "tscollect big script", TSCOLLECT_PROGRAM,
                   { TSCOLLECT_PROGRAM, "-silent", bigScript(), "-ts", "big.ts" }, "big.ts");
}

void BM_xgettextBigScript(benchmark::State &state)
{
    runKeepingPeak(state, "xgettext big script", "xgettext",
                   { "xgettext", "-L", "JavaScript", "-kzvsTr", "--from-code=UTF-8", "-o", "big.pot", bigScript() });
}

} // namespace

int main(int argc, char **argv)
{
    // The order matters: the second step writes below g_dir, which the first one sets. If either
    // fails, the program ends before any benchmark runs, with a status other than the 1 of a
    // failed run.
    if (!prepareInputs() || !prepareExtractionInputs()) {
        std::fprintf(stderr, "no Russian catalogs to merge\n");
        if (!g_dir.empty())
            makerun::removeTree(g_dir);
        return 77;
    }
    // Each string is a name from runs plus the suffixes that Iterations(3) and UseRealTime() add.
    // Renaming a run or changing its iterations has to be repeated here and in extraction.
    const benchpairs::NamedPair pairs[] = {
        { "tscollect new.pot -ts big.po", "tscollect [ours]/iterations:3/real_time",
          "msgmerge [gettext]/iterations:3/real_time" },
        { "  -disable-heuristic similartext", "tscollect -similartext [ours]/iterations:3/real_time",
          "msgmerge -N [gettext]/iterations:3/real_time" },
    };
    const struct
    {
        const char *name;
        void (*function)(benchmark::State &);
    } runs[] = {
        { "tscollect [ours]", BM_tscollect },
        { "msgmerge [gettext]", BM_msgmerge },
        { "tscollect -similartext [ours]", BM_tscollectNoSimilarText },
        { "msgmerge -N [gettext]", BM_msgmergeNoFuzzy },
        { "tscollect C++ [ours]", BM_tscollectCpp },
        { "C++ scan alone [ours]", BM_scanCppOnly },
        { "xgettext -C [gettext]", BM_xgettextCpp },
        { "tscollect Java [ours]", BM_tscollectJava },
        { "xgettext -L Java [gettext]", BM_xgettextJava },
        { "tscollect headers [ours]", BM_tscollectHeaders },
        { "xgettext -C headers [gettext]", BM_xgettextHeaders },
        { "tscollect scripts [ours]", BM_tscollectScripts },
        { "xgettext -L JavaScript [gettext]", BM_xgettextScripts },
        { "tscollect machine scripts [ours]", BM_tscollectMachineScripts },
        { "xgettext machine scripts [gettext]", BM_xgettextMachineScripts },
        { "tscollect one context [ours]", BM_tscollectOneContext },
        { "xgettext one context [gettext]", BM_xgettextOneContext },
    };
    // Whole processes of a second or more (a minute for msgmerge with fuzzy
    // matching on a loaded machine): a few runs each.
    for (const auto &run : runs)
        benchmark::RegisterBenchmark(run.name, run.function)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    // The big script, for its time and memory: one run each.
    benchmark::RegisterBenchmark("tscollect big script [ours]", BM_tscollectBigScript)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // One iteration here as well, so the names in extraction end in "/iterations:1/real_time" for
    // this pair.
    benchmark::RegisterBenchmark("xgettext big script [gettext]", BM_xgettextBigScript)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ran = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ran) {
        std::printf("\n%d messages in big.po\n", g_messages);
        // Filled by position: title, label width, reference title, time width, decimals, ratio
        // width.
        const benchpairs::PairTable table{ "merge", 34, "msgmerge (ns)", 14, 0, 7 };
        benchpairs::printPairs(reporter, table, pairs);
        // The full C++ run and the scan alone share one xgettext reference, so comparing their two
        // rows shows how much of the time is scanning.
        const benchpairs::NamedPair extraction[] = {
            { "2,000 C++ sources -ts out.ts", "tscollect C++ [ours]/iterations:3/real_time",
              "xgettext -C [gettext]/iterations:3/real_time" },
            { "  the scan alone, in process", "C++ scan alone [ours]/iterations:3/real_time",
              "xgettext -C [gettext]/iterations:3/real_time" },
            { "2,000 Java sources", "tscollect Java [ours]/iterations:3/real_time",
              "xgettext -L Java [gettext]/iterations:3/real_time" },
            { "/usr/include headers", "tscollect headers [ours]/iterations:3/real_time",
              "xgettext -C headers [gettext]/iterations:3/real_time" },
            { "2,000 scripts (zvsTr)", "tscollect scripts [ours]/iterations:3/real_time",
              "xgettext -L JavaScript [gettext]/iterations:3/real_time" },
            { "machine scripts (require)", "tscollect machine scripts [ours]/iterations:3/real_time",
              "xgettext machine scripts [gettext]/iterations:3/real_time" },
            { "100k messages, one context", "tscollect one context [ours]/iterations:3/real_time",
              "xgettext one context [gettext]/iterations:3/real_time" },
            { "one big script", "tscollect big script [ours]/iterations:1/real_time",
              "xgettext big script [gettext]/iterations:1/real_time" },
        };
        std::printf("\n%d headers below /usr/include, %d of the machine's scripts\n", g_headerCount,
                    g_machineScriptCount);
        const benchpairs::PairTable extractionTable{ "extraction", 34, "xgettext (ns)", 14, 0, 7 };
        benchpairs::printPairs(reporter, extractionTable, extraction);
        // Peak resident sizes of the same runs.
        const char *memoryPairs[][3] = {
            { "2,000 C++ sources -ts out.ts", "tscollect C++", "xgettext C++" },
            { "/usr/include headers", "tscollect headers", "xgettext headers" },
            { "one big script", "tscollect big script", "xgettext big script" },
        };
        std::printf("\n%-34s %14s %14s %7s\n", "peak memory", "ours (KiB)", "xgettext (KiB)", "ratio");
        // The second and third strings of a row are keys of g_peaks and must equal the names given
        // to runKeepingPeak.
        for (const auto &pair : memoryPairs) {
            const auto ours = g_peaks.find(pair[1]);
            const auto theirs = g_peaks.find(pair[2]);
            // A filter may have left out either run, so both are looked up with find and an
            // incomplete pair gets no row. The test for more than 0 keeps the ratio from dividing
            // by zero.
            if (ours != g_peaks.end() && theirs != g_peaks.end() && theirs->second > 0)
                std::printf("%-34s %14.0f %14.0f %7.2f\n", pair[0], ours->second, theirs->second,
                            ours->second / theirs->second);
        }
    }
    // Done after a failed run too; the big script alone takes some 100 MB.
    makerun::removeTree(g_dir);
    return ran ? 0 : 1;
}
