#include "driver/cobbleproject.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"

#include "library/cobbleparser.h"

#include "io/zvdir.h"
#include "text/zvlatin1string.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

CobbleProject::CobbleProject()
    : CobbleEvaluator(Option::globals, Option::parser, Option::fileStore, &Option::evalHandler)
{
}

bool CobbleProject::read(const ZvString &fileName, int)
{
    projectFile = fileName;
    setOutputDir(Option::outputDir);
    const ZvString abs = fileName == ZvLatin1String("-")
            ? ZvString::fromLatin1("(stdin)")
            : ZvDir::cleanPath(ZvDir(currentWorkingDir()).absoluteFilePath(fileName));
    const int slash = abs.lastIndexOf(ZvChar(u'/'));
    projectDirectory = slash < 0 ? ZvString(ZvChar(u'.')) : slash == 0 ? ZvString(ZvChar(u'/')) : abs.left(slash);

    // Each read starts from an empty state. The specification, cache and
    // feature files around the project come with project evaluation; until
    // then the file alone is parsed and run.
    {
        const CobbleEvaluator fresh(globals(), parser(), fileStore(), &Option::evalHandler);
        initFrom(&fresh);
    }
    ProParsedFile *pro = parser()->parseFile(abs, CobbleParser::CachedParse | CobbleParser::ComplainIfMissing);
    if (!pro)
        return false;
    if (!pro->isOk()) {
        pro->deref();
        return false;
    }
    enterFile(pro);
    setBuiltinVariables();
    setProjectVariables();
    const EvalResult result = visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
    leaveFile();
    pro->deref();
    // A visit that ran to its end is a success, whatever its last condition.
    if (result == ResultError)
        std::exit(3);
    return true;
}

void CobbleProject::dump()
{
    std::vector<std::string> lines;
    const VariableMap &top = scopes().first();
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        if (it.key().startsWith(ZvChar(u'.')))
            continue;
        ZvString line = it.key().toString();
        line += ZvLatin1String(" =");
        for (const ProString &value : it.value()) {
            line += ZvChar(u' ');
            line += formatValue(value);
        }
        const ZvByteArray bytes = line.toLocal8Bit();
        lines.emplace_back(bytes.constData(), size_t(bytes.size()));
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string &line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}
