// Evaluator state: construction, the scope rules of lookup and assignment,
// deprecated names, the CONFIG test and the variables the evaluator sets
// itself.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/cobblepropertystore.h"
#include "library/ioutils.h"

#include "text/zvregexp.h"
#include "time/zvdatetime.h"

#include <sys/utsname.h>
#include <unistd.h>

// Shared by every evaluator in the process and filled when the first one is constructed. Code that
// reads these names before then finds them unset.
CobbleEvaluatorStatics cobbleStatics;

static void initStatics()
{
    CobbleEvaluatorStatics &s = cobbleStatics;
    if (s.filled)
        return;
    s.filled = true;
    s.field = ProString(" ");
    s.strTrue = ProString("true");
    s.strFalse = ProString("false");
    s.strDot = ProString(".");
    s.strDotDot = ProString("..");
    s.strEver = ProString("ever");
    s.strForever = ProString("forever");
    s.strHostBuild = ProString("host_build");
    s.strCONFIG = ProVarName("CONFIG");
    s.strARGS = ProVarName("ARGS");
    s.strARGC = ProVarName("ARGC");
    s.strTEMPLATE = ProVarName("TEMPLATE");
    s.strCOBBLE_PLATFORM = ProVarName("COBBLE_PLATFORM");
    s.strCOBBLE_DIR_SEP = ProVarName("COBBLE_DIR_SEP");
    s.strCOBBLESPEC = ProVarName("COBBLESPEC");
    s.strREQUIRES = ProVarName("REQUIRES");
    s.fakeValue = ProStringList(ProString("_FAKE_"));

    // Each row is the old name, then its replacement. mapDeprecatedName looks a name up once and
    // does not follow chains, so a replacement must not itself appear in the left column. Several
    // old names may share one replacement.
    static const char *const deprecated[][2] = {
        { "INTERFACES", "FORMS" },
        { "COBBLE_POST_BUILD", "COBBLE_POST_LINK" },
        { "TARGETDEPS", "POST_TARGETDEPS" },
        { "LIBPATH", "COBBLE_LIBDIR" },
        { "COBBLE_EXT_REFLGEN", "COBBLE_EXT_CPP_REFLGEN" },
        { "COBBLE_MOD_REFLGEN", "COBBLE_H_MOD_REFLGEN" },
        { "COBBLE_LFLAGS_SHAPP", "COBBLE_LFLAGS_APP" },
        { "PRECOMPH", "PRECOMPILED_HEADER" },
        { "PRECOMPCPP", "PRECOMPILED_SOURCE" },
        { "INCPATH", "INCLUDEPATH" },
        { "COBBLE_EXTRA_WIN_COMPILERS", "COBBLE_EXTRA_COMPILERS" },
        { "COBBLE_EXTRA_UNIX_COMPILERS", "COBBLE_EXTRA_COMPILERS" },
        { "COBBLE_EXTRA_WIN_TARGETS", "COBBLE_EXTRA_TARGETS" },
        { "COBBLE_EXTRA_UNIX_TARGETS", "COBBLE_EXTRA_TARGETS" },
        { "COBBLE_EXTRA_UNIX_INCLUDES", "COBBLE_EXTRA_INCLUDES" },
        { "COBBLE_EXTRA_UNIX_VARIABLES", "COBBLE_EXTRA_VARIABLES" },
        { "COBBLE_RPATH", "COBBLE_LFLAGS_RPATH" },
        { "COBBLE_FRAMEWORKDIR", "COBBLE_FRAMEWORKPATH" },
        { "COBBLE_FRAMEWORKDIR_FLAGS", "COBBLE_FRAMEWORKPATH_FLAGS" },
        { "IN_PWD", "PWD" },
        { "DEPLOYMENT", "INSTALLS" },
    };
    s.deprecatedNames.reserve(int(sizeof(deprecated) / sizeof(deprecated[0])));
    for (const auto &row : deprecated)
        s.deprecatedNames.insert(ProVarName(row[0]), ProVarName(row[1]));

    // Registration is static, not per evaluator, so it sits behind the filled flag and runs once.
    CobbleEvaluator::registerBuiltins();
}

// The globals, parser, store and handler are only borrowed: the destructor does not delete them.
// The one empty scope appended here is what lets values() and setBuiltinVariables() call
// m_scopes.last() without a check.
CobbleEvaluator::CobbleEvaluator(CobbleGlobals *globals, CobbleParser *parser, CobbleFileStore *store,
                                 CobbleHandler *handler)
    : m_globals(globals), m_parser(parser), m_handler(handler), m_store(store)
{
    initStatics();
    m_debugLevel = globals->debugLevel;
    m_scopes.append(VariableMap());
}

CobbleEvaluator::~CobbleEvaluator()
{
    // Files still entered when the evaluator goes away hold a reference from enterFile, which is
    // given back here.
    for (ProParsedFile *pro : m_fileStack)
        pro->deref();
    // The serial was registered with this object's address. Left in place, withSerial would hand
    // out a dangling pointer.
    zvForgetEvaluatorSerial(m_serial);
}

// Starts this evaluator from the prepared state of another. The scopes and functions are replaced
// whole, so anything set here earlier is lost. The file stack, output directory, host-build flag
// and extra variables are not taken over; the caller sets those separately.
void CobbleEvaluator::initFrom(const CobbleEvaluator *other)
{
    ZV_ASSERT_X(other, "CobbleEvaluator::initFrom", "Project not prepared");
    m_testFunctions = other->m_testFunctions;
    m_replaceFunctions = other->m_replaceFunctions;
    m_scopes = other->m_scopes;
    m_textOrigins = other->m_textOrigins;
    m_variablesInitialized = true;
    m_specDir = other->m_specDir;
    m_specName = other->m_specName;
    m_specSearchPaths = other->m_specSearchPaths;
    // This copies a shared pointer, so both evaluators use one lookup cache and a feature path
    // found by either serves both.
    m_featureRoots = other->m_featureRoots;
    m_dirSep = other->m_dirSep;
}

// Tells function parameters such as "1" or "12" from ordinary names such as "1a". An empty name
// also counts as digits, because the loop never runs.
static bool isDigitsOnly(const ProString &name)
{
    const ZvChar *p = name.constData();
    for (int i = 0; i < name.size(); ++i) {
        if (p[i].unicode() < '0' || p[i].unicode() > '9')
            return false;
    }
    return true;
}

// Searches from the innermost scope outwards and stops at the first entry, even a hide marker:
// with A set outside and hidden inside, the result is null, not the outer value. The pointer
// refers to the list inside the scope, so it must not be kept across changes to the variables.
const ProStringList *CobbleEvaluator::lookupList(const ProVarName &name) const
{
    for (int i = m_scopes.size() - 1; i >= 0; --i) {
        const VariableMap &scope = m_scopes.at(i);
        const auto it = scope.constFind(name);
        if (it != scope.constEnd())
            return isHideMarker(it.value()) ? nullptr : &it.value();
        // Function parameters belong to their own call.
        if (i == m_scopes.size() - 1 && isDigitsOnly(name))
            return nullptr;
    }
    return nullptr;
}

// Unset, hidden and empty variables all come back as an empty list; use findValues to tell an
// empty one from the others.
ProStringList CobbleEvaluator::lookupValues(const ProVarName &name) const
{
    const ProStringList *list = lookupList(name);
    return list ? *list : ProStringList();
}

// Gives the list in whichever scope holds it, so a change through the pointer reaches an outer
// scope. Unlike values(), it creates nothing and copies nothing inwards.
ProStringList *CobbleEvaluator::findValues(const ProVarName &name)
{
    for (int i = m_scopes.size() - 1; i >= 0; --i) {
        if (!m_scopes.at(i).contains(name)) {
            if (i == m_scopes.size() - 1 && isDigitsOnly(name))
                return nullptr;
            continue;
        }
        // Reached only once contains() has succeeded, since operator[] would enter a missing name.
        ProStringList &list = m_scopes[i][name];
        return isHideMarker(list) ? nullptr : &list;
    }
    return nullptr;
}

ProVarName CobbleEvaluator::newVariableName(const ProVarName &name) const
{
    if (m_fileStack.isEmpty() || !name.viewsText(m_fileStack.first()->tokens()))
        return name;
    ProVarName own(name);
    own.ownUnits();
    return own;
}

// Gives the innermost scope's own list for writing, creating it if needed. An outer value is
// copied in first, so changes stay local: with A = x y outside, appending z here gives x y z
// inside and leaves x y outside.
ProStringList &CobbleEvaluator::values(const ProVarName &name)
{
    VariableMap &top = m_scopes.last();
    auto it = top.find(name);
    if (it != top.end()) {
        // Writing to a hidden name starts from an empty list; the outer value it hides is not
        // brought back.
        if (isHideMarker(it.value()))
            it.value().clear();
        return it.value();
    }
    // A parameter name starts empty rather than inheriting the argument of a calling function.
    if (!isDigitsOnly(name)) {
        for (int i = m_scopes.size() - 2; i >= 0; --i) {
            const VariableMap &scope = m_scopes.at(i);
            const auto outer = scope.constFind(name);
            if (outer == scope.constEnd())
                continue;
            const ProStringList copy = isHideMarker(outer.value()) ? ProStringList() : outer.value();
            return *top.insert(newVariableName(name), copy);
        }
    }
    return *top.insert(newVariableName(name), ProStringList());
}

ProString CobbleEvaluator::firstValue(const ProVarName &name) const
{
    const ProStringList *list = lookupList(name);
    return list && !list->isEmpty() ? list->first() : ProString();
}

// The fixed words are decided first, so listing "false" or "host_build" in CONFIG has no effect on
// them. After that a name is active if it equals the specification name or a CONFIG value.
bool CobbleEvaluator::isConfigActive(const ProString &config, bool regex)
{
    const CobbleEvaluatorStatics &s = cobbleStatics;
    if (config == s.strTrue)
        return true;
    if (config == s.strFalse)
        return false;
    if (config == s.strHostBuild)
        return m_hostBuild;
    const ProStringList *configs = lookupList(s.strCONFIG);
    // Wildcards count only when the caller asks for them, and must match a whole name: "linux-*"
    // matches "linux-g++" but not "my-linux-g++". Otherwise "*" and "?" are compared literally.
    if (regex && (config.contains(ZvChar('*')) || config.contains(ZvChar('?')))) {
        const ZvRegExp re(config.toString(), Vela::CaseSensitive, ZvRegExp::PlainWildcard);
        if (re.exactMatch(m_specName))
            return true;
        if (configs) {
            for (const ProString &value : *configs) {
                if (re.exactMatch(value.toString()))
                    return true;
            }
        }
        return false;
    }
    if (config == m_specName)
        return true;
    return configs && configs->contains(config);
}

// Warns on every use of an old name, not just the first; LIBPATH, for example, is reported and
// becomes COBBLE_LIBDIR.
ProVarName CobbleEvaluator::mapDeprecatedName(const ProVarName &name)
{
    const auto it = cobbleStatics.deprecatedNames.constFind(name);
    if (it == cobbleStatics.deprecatedNames.constEnd())
        return name;
    report(CobbleHandler::EvalWarnDeprecated, zvMessage("Variable %1 is deprecated; use %2 instead.", { name.toString(), it.value().toString() }));
    return it.value();
}

ProString CobbleEvaluator::propertyValue(const ProVarName &name) const
{
    // Answered from this evaluator's own search paths, so it works without a property store and
    // takes precedence over one.
    if (name == "COBBLE_MKSPECS")
        return ProString(m_specSearchPaths.join(m_globals->dirListSeparator));
    if (!m_globals->propertyStore)
        return ProString();
    return m_globals->propertyStore->value(name);
}

// 0 means that no file is being evaluated.
int CobbleEvaluator::currentFileId() const
{
    const ProParsedFile *pro = currentParsedFile();
    return pro ? pro->id() : 0;
}

ZvString CobbleEvaluator::currentFileName() const
{
    const ProParsedFile *pro = currentParsedFile();
    return pro ? pro->fileName() : ZvString();
}

ZvString CobbleEvaluator::currentDirectory() const
{
    const ProParsedFile *pro = currentParsedFile();
    return pro ? pro->directory() : ZvString();
}

void CobbleEvaluator::enterFile(ProParsedFile *pro)
{
    pro->ref();
    m_fileStack.append(pro);
}

// Must pair with an earlier enterFile, as the stack may not be empty here. The file may be gone
// afterwards unless someone else holds a reference.
void CobbleEvaluator::leaveFile()
{
    m_fileStack.takeLast()->deref();
}

// Meant for a fresh scope: the entries written with << are appended to, so a second run on the
// same scope would double them.
void CobbleEvaluator::setBuiltinVariables()
{
    VariableMap &top = m_scopes.last();
    top[ProVarName("DIR_SEPARATOR")] << ProString(m_globals->dirSeparator);
    top[ProVarName("DIRLIST_SEPARATOR")] << ProString(m_globals->dirListSeparator);
    top[ProVarName("_DATE_")] << ProString(ZvDateTime::currentDateTime().toString());
    if (!m_globals->ownLocation.isEmpty())
        top[ProVarName("COBBLE_COBBLE")] << ProString(m_globals->ownLocation);
    if (!m_globals->arguments.isEmpty())
        top[ProVarName("COBBLE_ARGS")] = ProStringList(m_globals->arguments);
    if (!m_globals->configFile.isEmpty())
        top[ProVarName("COBBLE_VELACONF")] = ProStringList(ProString(m_globals->configFile));
    // sysconf gives -1 when the count is unknown, which is then taken as one processor.
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    top[ProVarName("COBBLE_HOST.cpu_count")] = ProStringList(ProString(ZvString::number(cpus > 0 ? int(cpus) : 1)));
    struct utsname name;
    if (uname(&name) == 0) {
        top[ProVarName("COBBLE_HOST.os")] << ProString(ZvString::fromLocal8Bit(name.sysname));
        top[ProVarName("COBBLE_HOST.name")] << ProString(ZvString::fromLocal8Bit(name.nodename));
        // The kernel release goes into "version", while the longer build text goes into
        // "version_string". If uname fails, all five names stay unset.
        top[ProVarName("COBBLE_HOST.version")] << ProString(ZvString::fromLocal8Bit(name.release));
        top[ProVarName("COBBLE_HOST.version_string")] << ProString(ZvString::fromLocal8Bit(name.version));
        top[ProVarName("COBBLE_HOST.arch")] << ProString(ZvString::fromLocal8Bit(name.machine));
    }
    m_variablesInitialized = true;
}

// Leaves exactly one value in TEMPLATE: the user's template if given, else the project's first
// value, else "app". With the prefix "vc", a project's "lib extra" is cut to "lib" and becomes
// "vclib".
void CobbleEvaluator::setTemplate()
{
    ProStringList &values = this->values(cobbleStatics.strTEMPLATE);
    if (!m_globals->userTemplate.isEmpty()) {
        values = ProStringList(ProString(m_globals->userTemplate));
    } else if (values.isEmpty()) {
        values.append(ProString("app"));
    } else {
        values.erase(values.begin() + 1, values.end());
    }
    const ZvString &prefix = m_globals->userTemplatePrefix;
    if (!prefix.isEmpty()) {
        const ZvString first = values.first().toString();
        // Keeps a second call from adding the prefix twice.
        if (!first.startsWith(prefix))
            values = ProStringList(ProString(prefix + first));
    }
}

// Needs the project file entered and the output directory set beforehand, as both are read here.
// Each value is tagged with the file's id as its source.
void CobbleEvaluator::setProjectVariables()
{
    setTemplate();
    const int id = currentFileId();
    const ZvString fileName = currentFileName();
    const ZvString base = IoUtils::fileName(fileName).toString();
    // The target name ends at the first dot, not the last: "my.app.pro" gives "my". A name without
    // a dot is used whole.
    const int dot = base.indexOf(ZvChar('.'));
    VariableMap &top = m_scopes.last();
    top[ProVarName("TARGET")] << ProString(dot < 0 ? base : base.left(dot)).setSource(id);
    top[ProVarName("_PRO_FILE_")] << ProString(fileName).setSource(id);
    top[ProVarName("_PRO_FILE_PWD_")] << ProString(currentDirectory()).setSource(id);
    top[ProVarName("OUT_PWD")] << ProString(m_outputDir).setSource(id);
}
