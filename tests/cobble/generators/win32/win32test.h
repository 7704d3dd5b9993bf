// Shared by the Windows generator tests: a small dialect over the common
// Windows generator (app or lib flag, the variable post-processing, the base
// preparation; empty implicit and build rules; the base body), and a fixture
// that evaluates a project and attaches the dialect to it.
#ifndef WIN32TEST_H
#define WIN32TEST_H

#include "generatortest.h"

#include "generators/win32/win32makefilegenerator.h"

#include "serialization/zvtextstream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win32test {

class TestDialect : public Win32MakefileGenerator
{
public:
    void init() override
    {
        CobbleProject *p = project();
        const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
        if (templ == "app")
            p->values(ProVarName("COBBLE_APP_FLAG")).append(ProString("1"));
        else if (templ == "lib")
            p->values(ProVarName("COBBLE_LIB_FLAG")).append(ProString("1"));
        normalizeVariables();
        MakefileGenerator::init();
    }
    bool writeMakefile(ZvTextStream &t) override
    {
        writeMakefileHeader(t);
        if (writeRequirementsStub(t))
            return true;
        const ProString templ = project()->firstValue(ProVarName("TEMPLATE"));
        if (templ == "app" || templ == "lib" || templ == "aux") {
            writeStandardSections(t);
            return MakefileGenerator::writeMakefile(t);
        }
        if (templ == "subdirs") {
            writeSubdirsMakefile(t);
            return true;
        }
        return false;
    }
    // For runs of make: a link rule stands in for the dialects' build rules.
    void writeBuildRules(ZvTextStream &t) override
    {
        if (withStubRules)
            t << "first: all\nall: $(DESTDIR_TARGET)\n\n$(DESTDIR_TARGET): $(OBJECTS)\n\t@echo link $@";
    }
    static inline bool withStubRules = false;
};

// The Windows values the cases rely on; a project's own come after them.
inline const char *const windowsValues =
        "COBBLE_BUILTIN_COMPILERS = C CXX\nCOBBLE_LANGUAGE_C = c\nCOBBLE_LANGUAGE_CXX = c++\n"
        "COBBLE_EXTENSION_STATICLIB = lib\nCOBBLE_EXTENSION_SHLIB = dll\n";

class Win32Test : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        Win32MakefileGenerator::setExitFunctionForTesting(&Win32Test::recordExit);
        exitStatus() = -1;
    }
    void TearDown() override
    {
        generators.clear();
        TestDialect::withStubRules = false;
        Win32MakefileGenerator::setExitFunctionForTesting(nullptr);
        generatortest::GeneratorTest::TearDown();
    }

    static int &exitStatus()
    {
        static int status = -1;
        return status;
    }
    static void recordExit(int status) { exitStatus() = status; }

    // Evaluates text and attaches a fresh dialect (separator as given);
    // before edits the evaluated project first.
    CobbleProject *attach(const std::string &text, const std::function<void(CobbleProject *)> &before = {},
                          const std::string &separator = "\\", const std::string &dir = ".")
    {
        CobbleProject *p = project(std::string(windowsValues) + text + "\n", dir);
        p->values(ProVarName("OUT_PWD")) = ProStringList(ProString(generatortest::qs(at(dir == "." ? "" : dir))));
        if (before)
            before(p);
        Option::readExtensionSettings(p);
        Option::dirSeparator = generatortest::qs(separator);
        auto generator = std::make_unique<TestDialect>();
        generator->setNoIO(true);
        generator->attachProject(p);
        last = generator.get();
        generators.push_back(std::move(generator));
        return p;
    }

    template<typename Writer>
    std::string written(Writer writer)
    {
        ZvString text;
        {
            ZvTextStream t(&text, ZvIODevice::WriteOnly);
            writer(t);
        }
        return generatortest::toStd(text);
    }

    static std::string vals(CobbleProject *p, const char *name)
    {
        return generatortest::toStd(p->values(ProVarName(name)).join(ZvChar(u'|')));
    }

    std::vector<std::unique_ptr<TestDialect>> generators;
    TestDialect *last = nullptr;
};

} // namespace win32test

#endif // WIN32TEST_H
