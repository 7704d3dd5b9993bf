// The project's files distributed into the fixed filters and one filter
// per extra compiler.
#include "generators/win32/vcprojgenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

ProVarName compilerVariable(const ProString &compiler, const char *suffix)
{
    return ProVarName(compiler.toString() + latin1(suffix));
}

// A file name as a filter lists it: cleaned, in the target's separators.
ZvString filterPath(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixPathCanonicalize | Option::FixPathToTargetSeparators);
}

// Variables whose files one of the fixed filters takes, which lets initFilters pass over a whole
// variable by its name. Files of a variable not named here are still held back one by one through
// isInFixedFilter. The search is linear, so the order of the names has no effect.
const char *const otherFilterVariables[] = { "FORMS",     "GENERATED_FILES", "GENERATED_SOURCES", "HEADERS",
                                             "IDLSOURCES", "LEXSOURCES",     "RC_FILE",           "RESOURCES",
                                             "RES_FILE",  "SOURCES",         "TRANSLATIONS",      "YACCSOURCES" };

bool isOtherFilterVariable(const ProString &name)
{
    for (const char *variable : otherFilterVariables) {
        if (name == variable)
            return true;
    }
    return false;
}

} // namespace

namespace {

// Gives a filter its identity and ties it to the generator. Config points into the generator's own
// singleProject, so the generator must outlive the filter, and a copy of the filter still points
// there. The filters for files other than C or C++ code and its resources pass 0 for parseFiles.
void setUp(VCFilter &filter, const char *name, const char *extensions, const char *guid, ZvTriState parseFiles,
           VcprojGenerator *generator)
{
    filter.Name = latin1(name);
    filter.Filter = latin1(extensions);
    filter.Guid = latin1(guid);
    filter.ParseFiles = parseFiles;
    filter.Project = generator;
    filter.Config = &generator->singleProject.Configuration;
}

} // namespace

// The resource script is listed here and not among the sources. initGeneratedFilter depends on
// that: it adds RES_FILE just when RC_FILE is empty, so a project does not show both the script
// and its compiled form.
void VcprojGenerator::initRootFilter()
{
    VCFilter &filter = singleProject.rootFilter;
    setUp(filter, "", "", "", -1, this);
    filter.addFiles(project()->values(ProVarName("RC_FILE")));
}

// A precompiled source that the project names is in SOURCES by now, put there by
// initPrecompiledHeaderPlan. A generated one is in GENERATED_SOURCES and shows up in the generated
// filter instead.
void VcprojGenerator::initSourceFilter()
{
    VCFilter &filter = singleProject.sourceFilter;
    setUp(filter, "Source Files", "cpp;c;cxx;def;odl;idl;hpj;bat;asm;asmx",
          "{4FC737F1-C7A5-4376-A066-2A32D752A2FF}", -1, this);
    filter.addFiles(project()->values(ProVarName("SOURCES")));
}

void VcprojGenerator::initHeaderFilter()
{
    VCFilter &filter = singleProject.headerFilter;
    setUp(filter, "Header Files", "h;hpp;hxx;hm;inl;inc;xsd", "{93995380-89BD-4b04-88EB-625FBE52EBFB}", -1, this);
    filter.addFiles(project()->values(ProVarName("HEADERS")));
    // pchHeader can be set while precompiling is off, so pchEnabled decides. Both come from
    // initPrecompiledHeaderPlan, which means that init has to run before this filter is filled.
    if (pchEnabled)
        filter.addFile(pchHeader);
}

void VcprojGenerator::initGeneratedFilter()
{
    CobbleProject *p = project();
    VCFilter &filter = singleProject.generatedFilter;
    setUp(filter, "Generated Files", "cpp;c;cxx;reflgen;h;def;odl;idl;res;", "{71ED8ED8-ACB9-4CE9-BBE1-E00B30144E11}",
          -1, this);
    filter.addFiles(p->values(ProVarName("GENERATED_SOURCES")));
    filter.addFiles(p->values(ProVarName("GENERATED_FILES")));
    filter.addFiles(p->values(ProVarName("IDLSOURCES")));
    // With a script in RC_FILE the project's own resource tool makes the compiled file, so
    // RES_FILE is listed just for a project that has no script.
    if (p->isEmpty(ProVarName("RC_FILE")))
        filter.addFiles(p->values(ProVarName("RES_FILE")));
    // A step hangs on a filter entry, so a dummy that no filter lists would take its step with it.
    // These are the dummies with a recorded origin; initFilters lists those of combining compilers
    // whose output no built-in tool takes.
    for (auto it = dummyFileOrigins.constBegin(); it != dummyFileOrigins.constEnd(); ++it)
        filter.addFile(it.key());
}

void VcprojGenerator::initLexYaccFilter()
{
    VCFilter &filter = singleProject.lexYaccFilter;
    setUp(filter, "Lex / Yacc Files", "l;y", "{E12AE0D2-192F-4d59-BD23-7D3FA58D3183}", 0, this);
    filter.addFiles(project()->values(ProVarName("LEXSOURCES")));
    filter.addFiles(project()->values(ProVarName("YACCSOURCES")));
}

void VcprojGenerator::initTranslationFilter()
{
    VCFilter &filter = singleProject.translationFilter;
    setUp(filter, "Translation Files", "ts;xlf", "{639EADAA-A684-42e4-A9AD-28FC9BCB8F7C}", 0, this);
    filter.addFiles(project()->values(ProVarName("TRANSLATIONS")));
    filter.addFiles(project()->values(ProVarName("EXTRA_TRANSLATIONS")));
}

void VcprojGenerator::initFormFilter()
{
    VCFilter &filter = singleProject.formFilter;
    setUp(filter, "Form Files", "ui", "{99349809-55BA-4b9d-BF79-8FDBB0286EB3}", 0, this);
    filter.addFiles(project()->values(ProVarName("FORMS")));
}

// Lists the resource collections and, if "respack.depend_command" is set, the files that command
// reports for them. The command runs through runDependCommand directly, so the store behind
// dependCommandOnce is not used and each call runs it anew.
void VcprojGenerator::initResourceFilter()
{
    CobbleProject *p = project();
    VCFilter &filter = singleProject.resourceFilter;
    setUp(filter, "Resource Files", "zvrc;*", "{D9D6E242-F8AF-46E4-B9FD-80ECBC20BA3E}", 0, this);
    const ProStringList resources = p->values(ProVarName("RESOURCES"));
    const ZvString command = p->values(ProVarName("respack.depend_command")).join(ZvChar(u' '));
    if (!command.isEmpty()) {
        ZvStringList dependencies;
        // Each collection is asked for separately, in line mode and with no output name, and the
        // answers gather in one list that goes into the filter ahead of the collections.
        for (const ProString &resource : resources)
            runDependCommand(ProString("respack"), command, resource.toString(), ZvString(), true, dependencies,
                             false, true);
        filter.addFiles(dependencies);
    }
    filter.addFiles(resources);
}

void VcprojGenerator::initDistributionFilter()
{
    VCFilter &filter = singleProject.distributionFilter;
    setUp(filter, "Distribution Files", "*", "{B83CAF91-C7BF-462F-B76C-EA11631F866C}", 0, this);
    filter.addFiles(project()->values(ProVarName("DISTFILES")));
}

// Decides by the end of the name alone, so it also serves for outputs that do not exist yet. A
// true answer means that the file's entry is taken by a compiler of the project format, and a
// custom step for it has to go on a dummy. Headers give false unless the extension lists name
// them, so they can carry a step themselves.
bool VcprojGenerator::isHandledByBuiltinTool(const ZvString &file) const
{
    for (const ZvString &extension : Option::cppExtensions) {
        if (file.endsWith(extension))
            return true;
    }
    for (const ZvString &extension : Option::cExtensions) {
        if (file.endsWith(extension))
            return true;
    }
    return file.endsWith(latin1(".rc")) || file.endsWith(latin1(".idl"));
}

// Sees just what the filters hold at the time of the call, so the fixed filters have to be filled
// before initFilters asks. The extra compilers' own filters are not searched, and two of those may
// list the same file.
bool VcprojGenerator::isInFixedFilter(const ZvString &file) const
{
    const VCFilter *fixed[] = { &singleProject.rootFilter,        &singleProject.sourceFilter,
                                &singleProject.headerFilter,      &singleProject.generatedFilter,
                                &singleProject.lexYaccFilter,     &singleProject.translationFilter,
                                &singleProject.formFilter,        &singleProject.resourceFilter,
                                &singleProject.deploymentFilter,  &singleProject.distributionFilter };
    for (const VCFilter *filter : fixed) {
        bool found = false;
        filter->findFile(file, &found);
        if (found)
            return true;
    }
    return false;
}

// The name is more than a label: writeBuildsMakefile gathers the extra compilers' filters of
// several builds by it. A compiler without ".name" goes by its own variable name.
ZvString VcprojGenerator::extraCompilerDisplayName(const ProString &compiler, const ZvStringList &inputs,
                                                   const ZvStringList &outputs)
{
    const ZvString name = project()->values(compilerVariable(compiler, ".name")).join(ZvChar(u' '));
    if (name.isEmpty())
        return compiler.toString();
    return expandExtraCompilerVariables(name, inputs, outputs, QuoteNone);
}

// Input variables that are empty are passed over, so this is the first file there is in the order
// of ".input". With no file at all the result is an empty string.
ProString VcprojGenerator::firstExtraCompilerInput(const ProString &compiler)
{
    CobbleProject *p = project();
    for (const ProString &variable : p->values(compilerVariable(compiler, ".input"))) {
        const ProStringList &files = p->values(ProVarName(variable));
        if (!files.isEmpty())
            return files.first();
    }
    return ProString();
}

// One output serves as the sample for the whole compiler: initFilters judges by its extension
// whether a built-in tool takes what the compiler makes.
ZvString VcprojGenerator::firstExtraCompilerOutput(const ProString &compiler)
{
    const ZvString pattern = project()->firstValue(compilerVariable(compiler, ".output")).toString();
    return expandExtraCompilerVariables(pattern, ZvStringList{ firstExtraCompilerInput(compiler).toString() },
                                        ZvStringList{ ZvString(latin1("")) }, QuoteNone);
}

// Makes one filter per extra compiler, listing the files that carry its steps. It reads
// compilersByInput and asks isInFixedFilter, so initExtraCompilerInputs and the fixed filters must
// come first.
void VcprojGenerator::initFilters()
{
    CobbleProject *p = project();
    const ZvStringList oneEmpty{ ZvString(latin1("")) };
    for (const ProString &compiler : p->values(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
        const ProStringList inputVariables = p->values(compilerVariable(compiler, ".input"));
        ZvStringList inputs;
        for (const ProString &variable : inputVariables)
            inputs += p->values(ProVarName(variable)).toStringList();
        const ZvStringList outputs = p->values(compilerVariable(compiler, ".output")).toStringList();

        VCFilter filter;
        filter.Name = extraCompilerDisplayName(compiler, inputs, outputs);
        filter.ParseFiles = 0;
        // All these filters share one base identifier, and the compiler's name at its end tells
        // them apart within a project.
        filter.Guid = latin1("{E0D8C965-CC5F-43d7-AD63-FAEF0BBC0F85}-") + compiler.toString();

        if (!isHandledByBuiltinTool(firstExtraCompilerOutput(compiler))) {
            // An output that another filter lists (a header in HEADERS)
            // still needs its step, which hangs on the inputs listed here.
            const ZvString pattern = outputs.isEmpty() ? ZvString() : outputs.first();
            if (p->values(compilerVariable(compiler, ".CONFIG")).contains(ProString("combine"))) {
                // addExtraCompiler finds the step by this text, so the name has to come out equal
                // to the key that addDummyCustomBuildFile stored: the output pattern with
                // dummyFileSuffix, expanded and cleaned.
                filter.addFile(filterPath(
                        expandExtraCompilerVariables(pattern + dummyFileSuffix, oneEmpty, oneEmpty, QuoteNone)));
            } else if (!inputVariables.isEmpty()) {
                for (const ProString &file : p->values(ProVarName(inputVariables.first()))) {
                    const ZvString f = file.toString();
                    // A file whose step moved to a dummy has no key of its own here and is left
                    // out. A file that a fixed filter shows carries its step there, and listing it
                    // again would give the step twice.
                    if (compilersByInput.contains(f) && !isInFixedFilter(f))
                        filter.addFile(filterPath(
                                expandExtraCompilerVariables(f, ZvStringList{ pattern }, oneEmpty, QuoteNone)));
                }
            }
        } else {
            // What this compiler makes goes on to a built-in tool, so the filter shows just inputs
            // that have no other place. Whole variables drop out by name first, then single files.
            for (const ProString &variable : inputVariables) {
                if (isOtherFilterVariable(variable))
                    continue;
                for (const ProString &file : p->values(ProVarName(variable))) {
                    const ZvString f = file.toString();
                    if (compilersByInput.contains(f) && !isInFixedFilter(f))
                        filter.addFile(filterPath(expandExtraCompilerVariables(f, oneEmpty, oneEmpty, QuoteNone)));
                }
            }
        }
        filter.Project = this;
        filter.Config = &singleProject.Configuration;
        // The filter is appended even if no file went into it, in the order of
        // COBBLE_EXTRA_COMPILERS.
        singleProject.extraCompilerFilters.append(filter);
    }
}
