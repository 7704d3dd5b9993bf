// Precompiled headers in a Unix makefile: one rule per built-in compiler
// that has precompile flags, in the GCC style (a directory of per-language
// files), the Clang style (the same with the output extension on each file)
// or the ICC style (one output made through a generated temporary source),
// once per architecture.
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "serialization/zvtextstream.h"
#include "text/zvlatin1string.h"

namespace {

// Names the files that precompiling a header produces and writes the make rules that produce them.
// precompiledHeaderOutputs() returns the list and writePrecompiledHeaderRules() writes the rules,
// and both put the names together from the same project variables. A change to the naming in one
// must be made in the other, or the list and the rules would no longer match. Both do nothing
// unless precompiled headers are switched on and a header is named.
const ZvString archPlaceholder = ZvString::fromLatin1("${COBBLE_PCH_ARCH}");

// With an empty architecture the path comes back untouched, so a placeholder in it would stay.
// Otherwise each occurrence is replaced.
ZvString forArch(const ZvString &path, const ProString &arch)
{
    if (arch.isEmpty())
        return path;
    ZvString result = path;
    result.replace(archPlaceholder, arch.toString());
    return result;
}

// An empty list gives an empty name, because first() must not be called on a list without
// elements.
ProString firstObjectName(const ProStringList &objects)
{
    return objects.isEmpty() ? ProString("") : objects.first();
}

bool isCFamily(const ZvString &compiler)
{
    return compiler == ZvLatin1String("C") || compiler == ZvLatin1String("OBJC");
}

// Prefix "COBBLE_", compiler "CXX" and suffix "FLAGS_PRECOMPILE" give COBBLE_CXXFLAGS_PRECOMPILE.
ProVarName compilerVariable(const char *prefix, const ZvString &compiler, const char *suffix)
{
    return ProVarName(ZvString::fromLatin1(prefix) + compiler + ZvString::fromLatin1(suffix));
}

} // namespace

ProStringList UnixMakefileGenerator::precompiledHeaderOutputs()
{
    CobbleProject *p = project();
    ProStringList outputs;
    if (!usesPrecompiledHeaders() || p->isEmpty(ProVarName("PRECOMPILED_HEADER")))
        return outputs;
    const ZvString base = p->firstValue(ProVarName("COBBLE_ORIG_TARGET")).toString();
    const ZvString outExt = p->firstValue(ProVarName("COBBLE_PCH_OUTPUT_EXT")).toString();
    const ZvString pchDir = p->firstValue(ProVarName("PRECOMPILED_DIR")).toString();
    ProStringList archs = p->values(ProVarName("COBBLE_PCH_ARCHS"));
    // One empty entry stands for "no architecture", so the loops below still run once.
    if (archs.isEmpty())
        archs.append(ProString(""));
    ZvString outDir = pchDir + base + outExt;
    if (p->isConfigActive(ProString("icc_pch_style"))) {
        for (const ProString &arch : archs) {
            const ZvString output = forArch(pchDir + base + outExt, arch);
            // The temporary source is the output name with the first C++ extension added: app.pchi
            // and .cpp give app.pchi.cpp. The rule writer builds the same name.
            const ZvString source = output + Option::cppExtensions.value(0);
            outputs << ProString(outDir) << ProString(source)
                    << firstObjectName(objectFileNames(ProStringList(ProString(source))));
        }
        return outputs;
    }
    const bool clang = p->isConfigActive(ProString("clang_pch_style"));
    const ZvString prefix = p->firstValue(ProVarName("COBBLE_PRECOMP_PREFIX")).toString();
    const ZvString suffix = clang ? outExt : ZvString();
    // From here the output name is a directory with one file per language. For base app, extension
    // .gch and language c++ the GCC style gives app.gch/c++. The Clang style with .pch gives
    // app.pch/c++.pch.
    outDir += Option::dirSeparator;
    for (const ProString &compiler : p->values(ProVarName("COBBLE_BUILTIN_COMPILERS"))) {
        const ZvString c = compiler.toString();
        // Compilers without precompile flags or without a language name are passed over, as in the
        // rule writer, so no file is listed that no rule makes.
        if (p->isEmpty(compilerVariable("COBBLE_", c, "FLAGS_PRECOMPILE")))
            continue;
        const ZvString language = p->firstValue(compilerVariable("COBBLE_LANGUAGE_", c, "")).toString();
        if (language.isEmpty())
            continue;
        for (const ProString &arch : archs)
            outputs.append(ProString(forArch(outDir + prefix + language + suffix, arch)));
    }
    return outputs;
}

void UnixMakefileGenerator::writePrecompiledHeaderRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    if (!usesPrecompiledHeaders() || p->isEmpty(ProVarName("PRECOMPILED_HEADER")))
        return;
    const ZvString header = p->firstValue(ProVarName("PRECOMPILED_HEADER")).toString();
    const ZvString base = p->firstValue(ProVarName("COBBLE_ORIG_TARGET")).toString();
    const ZvString outExt = p->firstValue(ProVarName("COBBLE_PCH_OUTPUT_EXT")).toString();
    const ZvString pchDir = p->firstValue(ProVarName("PRECOMPILED_DIR")).toString();
    ProStringList archs = p->values(ProVarName("COBBLE_PCH_ARCHS"));
    if (archs.isEmpty())
        archs.append(ProString(""));
    const bool icc = p->isConfigActive(ProString("icc_pch_style"));
    const bool clang = p->isConfigActive(ProString("clang_pch_style"));
    const ZvString prefix = p->firstValue(ProVarName("COBBLE_PRECOMP_PREFIX")).toString();
    // The ICC style takes precedence when both styles are set, just as it returns early in
    // precompiledHeaderOutputs().
    const ZvString suffix = clang && !icc ? outExt : ZvString();

    t << "###### Precompiled headers\n";
    for (const ProString &compiler : p->values(ProVarName("COBBLE_BUILTIN_COMPILERS"))) {
        const ZvString c = compiler.toString();
        ZvString flags = joinedValue(compilerVariable("COBBLE_", c, "FLAGS_PRECOMPILE"));
        if (flags.isEmpty())
            continue;
        const ZvString cflags = isCFamily(c) ? ZvString::fromLatin1(" $(CFLAGS)") : ZvString::fromLatin1(" $(CXXFLAGS)");
        ZvString output = pchDir + base + outExt;
        ZvString outputDir;
        if (!icc) {
            output += Option::dirSeparator;
            outputDir = output;
            const ZvString language = p->firstValue(compilerVariable("COBBLE_LANGUAGE_", c, "")).toString();
            if (language.isEmpty())
                continue;
            output += prefix + language + suffix;
        }
        // Header and base name are the same for each architecture, so they are filled in once,
        // before the loop.
        flags.replace(ZvString::fromLatin1("${COBBLE_PCH_INPUT}"), escapeFilePath(header));
        flags.replace(ZvString::fromLatin1("${COBBLE_PCH_OUTPUT_BASE}"), escapeFilePath(base));
        for (const ProString &arch : archs) {
            const ZvString archOutput = forArch(output, arch);
            const ZvString d = escapeDependencyPath(archOutput);
            // These are target-specific variables: they hold only while make builds this output
            // and its prerequisites, so the settings of one architecture do not reach another's
            // rule.
            if (!arch.isEmpty()) {
                const ZvString a = arch.toString();
                t << d << ": EXPORT_ARCH_ARGS = -arch " << a << "\n\n";
                t << d << ": EXPORT_COBBLE_XARCH_CFLAGS = $(EXPORT_COBBLE_XARCH_CFLAGS_" << a << ")\n\n";
                t << d << ": EXPORT_COBBLE_XARCH_LFLAGS = $(EXPORT_COBBLE_XARCH_LFLAGS_" << a << ")\n\n";
            }
            // The files that the header includes are prerequisites too, so a change in one of them
            // precompiles the header again.
            t << d << ": " << escapeDependencyPath(header) << ' '
              << finalizeDependencyPaths(dependenciesOf(header)).join(ZvString::fromLatin1(" \\\n\t\t"));
            if (icc) {
                const ZvString source = archOutput + Option::cppExtensions.value(0);
                const ZvString object = firstObjectName(objectFileNames(ProStringList(ProString(source)))).toString();
                flags.replace(ZvString::fromLatin1("${COBBLE_PCH_TEMP_SOURCE}"), escapeFilePath(source));
                flags.replace(ZvString::fromLatin1("${COBBLE_PCH_TEMP_OBJECT}"), escapeFilePath(object));
                // The generated source holds nothing but a comment line, so the header's contents
                // must come in through the precompile flags. rm -f does not fail when there is no
                // old output.
                t << "\n\techo \"// Automatically generated, do not modify\" > " << escapeFilePath(source)
                  << "\n\trm -f " << escapeFilePath(archOutput);
            } else {
                t << "\n\t" << mkdirCommand(forArch(outputDir, arch), true);
            }
            // The output name differs per architecture, so it is filled into a copy. Replacing it
            // in flags would use up the placeholder in the first round.
            ZvString archFlags = flags;
            archFlags.replace(ZvString::fromLatin1("${COBBLE_PCH_OUTPUT}"), escapeFilePath(archOutput));
            t << "\n\t" << (isCFamily(c) ? "$(CC)" : "$(CXX)") << cflags << " $(INCPATH) " << archFlags << "\n\n";
        }
    }
}
