// tscollect merging a template into the machine's Russian catalogs (merged
// as gen_ru_po.sh does, "X-Language: ru" added as catalogtools.sh does)
// against msgmerge on the same pair, each pair in one run: with all
// heuristics against msgmerge's fuzzy matching, and without the
// similar-text one against msgmerge -N. new.pot keeps 90% of the
// catalog's ids (every tenth is dropped) and adds 10% new ones.
#include "benchpairs.h"
#include "makerun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_dir;
int g_messages = 0;

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    const std::string marker = "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    const size_t at = text.find(marker);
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
        size_t end = text.find("\n\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string block = text.substr(start, end - start);
        start = end + 2;
        if (entry++ == 0 || block.empty())
            continue; // the header
        ++g_messages;
        if (entry % 10 == 0)
            continue;
        std::istringstream lines(block);
        std::string line, ids;
        bool plural = false;
        while (std::getline(lines, line)) {
            if (line.rfind("msgstr", 0) == 0)
                break;
            if (line.empty() || line[0] == '#')
                continue;
            plural = plural || line.rfind("msgid_plural", 0) == 0;
            ids += line + "\n";
        }
        if (ids.empty())
            continue;
        pot += "\n" + ids + (plural ? "msgstr[0] \"\"\nmsgstr[1] \"\"\n" : "msgstr \"\"\n");
        ++kept;
    }
    for (int i = 0; i < kept / 9; ++i)
        pot += "\nmsgid \"Message added to the template, number " + std::to_string(i) + "\"\nmsgstr \"\"\n";
    writeText(g_dir + "/new.pot", pot);
    return ::chdir(g_dir.c_str()) == 0;
}

// One tscollect run per iteration on a fresh copy of big.po (copied untimed).
void runTsCollect(benchmark::State &state, std::vector<std::string> options)
{
    std::vector<std::string> args{ TSCOLLECT_PROGRAM, "-silent" };
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), { "new.pot", "-ts", "work.po" });
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string original = readText("big.po");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeText("work.po", original);
        state.ResumeTiming();
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start tscollect");
            break;
        }
        int status = 0;
        struct rusage usage = {};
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
    makerun::runEach(state, "msgmerge", { "msgmerge", "-q", "big.po", "new.pot", "-o", "out.po" });
}

void BM_tscollectNoSimilarText(benchmark::State &state)
{
    runTsCollect(state, { "-disable-heuristic", "similartext" });
}

void BM_msgmergeNoFuzzy(benchmark::State &state)
{
    makerun::runEach(state, "msgmerge", { "msgmerge", "-q", "-N", "big.po", "new.pot", "-o", "out.po" });
}

} // namespace

int main(int argc, char **argv)
{
    if (!prepareInputs()) {
        std::fprintf(stderr, "no Russian catalogs to merge\n");
        if (!g_dir.empty())
            makerun::removeTree(g_dir);
        return 77;
    }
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
    };
    // Whole processes of a second or more (a minute for msgmerge with fuzzy
    // matching on a loaded machine): a few runs each.
    for (const auto &run : runs)
        benchmark::RegisterBenchmark(run.name, run.function)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ran = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ran) {
        std::printf("\n%d messages in big.po\n", g_messages);
        const benchpairs::PairTable table{ "merge", 34, "msgmerge (ns)", 14, 0, 7 };
        benchpairs::printPairs(reporter, table, pairs);
    }
    makerun::removeTree(g_dir);
    return ran ? 0 : 1;
}
