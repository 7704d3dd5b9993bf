// The makefile of a project with several BUILDS: it forwards the standard
// goals to each build's own makefile, builds the first build (or all of
// them under build_all) and regenerates the builds' makefiles with itself.
#include "generators/makefilegenerator.h"
#include "generators/subdirtarget.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

// Slot 26.
bool MakefileGenerator::writeBuildsMakefile()
{
    CobbleProject *p = project();
    ZvByteArray text;
    {
        // The stream writes into text, so it lives in an inner scope that ends before text is
        // read.
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        writeMakefileHeader(t);

        ZvList<SubdirTarget *> targets;
        const ProStringList builds = p->values(ProVarName("BUILDS"));
        for (const ProString &build : builds) {
            SubdirTarget *st = new SubdirTarget;
            st->name = build.toString();
            st->makefile = ZvString::fromLatin1("$(MAKEFILE).") + st->name;
            const ProVarName target(st->name + ZvString::fromLatin1(".target"));
            // With BUILDS = Debug Release and no Debug.target set, the first entry gets target
            // Debug and makefile $(MAKEFILE).Debug; a Debug.target value replaces only the target,
            // and only its first word counts.
            st->target = p->isEmpty(target) ? st->name : p->firstValue(target).toString();
            targets.append(st);
        }

        if (p->isConfigActive(ProString("build_all"))) {
            t << "first: all\n";
            t << "install: ";
            for (const SubdirTarget *st : targets)
                t << st->target << '-';
            t << "install\n";
            t << "uninstall: ";
            for (const SubdirTarget *st : targets)
                t << st->target << "-uninstall ";
            // With neither build_all nor any build, no first, install or uninstall line is written
            // here; the check also keeps first() off an empty list.
            t << Vela::endl;
        } else if (!targets.isEmpty()) {
            const ZvString &first = targets.first()->target;
            t << "first: " << first << Vela::endl;
            t << "install: " << first << "-install\n";
            t << "uninstall: " << first << "-uninstall\n";
        }

        writeSubdirTargets(t, targets, 0);

        if (!p->isConfigActive(ProString("no_autocobble"))) {
            // Each build's makefile depends on this one, as in "$(MAKEFILE).Debug: Makefile" for
            // an output named Makefile, so make sees it as out of date once this file is newer.
            const ZvString output = escapeDependencyPath(fixifyPath(Option::output.fileName()));
            for (const SubdirTarget *st : targets)
                t << escapeDependencyPath(ZvString::fromLatin1("$(MAKEFILE).") + st->name) << ": " << output
                  << Vela::endl;
        }
        // The list holds plain pointers made above, so they are freed by hand, after the last loop
        // that reads them.
        for (SubdirTarget *st : targets)
            delete st;
        t.flush();
    }
    return writeText(ZvString::fromUtf8(text));
}
