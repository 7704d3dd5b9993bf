// Configurations, filters and projects: initial values, lookups and copies.
#include "generators/win32/vcproject.h"

#include "library/prostring.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the model objects by hand, with no generator attached, and compares their fields with
// fixed values. Two things matter most: the back pointers, by which a tool inside a configuration
// names the configuration that holds it, and identity, where a lookup must return the very member
// or list element, so addresses are compared. Sources are destroyed or changed after they were
// copied, so that state still shared with a copy shows up.
ZvString qs(const char *s)
{
    return ZvString::fromUtf8(s);
}

TEST(Configuration, NewAndCopied)
{
    // Held on the heap so that the source can be destroyed before its copies are checked.
    auto config = std::make_unique<VCConfiguration>();
    EXPECT_EQ(config->ConfigurationType, 1);
    EXPECT_EQ(config->CharacterSet, 0);
    EXPECT_EQ(config->CompilerVersion, 0);
    EXPECT_FALSE(config->suppressOptionWarnings);
    // -1 is distinct from 0 here: it means no option has decided yet, and "/LTCG" below turns it
    // into 1.
    EXPECT_EQ(config->WholeProgramOptimization, -1);
    EXPECT_EQ(config->compiler.config, config.get());
    EXPECT_EQ(config->linker.config, config.get());
    EXPECT_EQ(config->midl.config, config.get());
    // Unlike the other tools with a back pointer, this one starts at null, so the test sets it by
    // hand before copying.
    EXPECT_EQ(config->windeploy.config, nullptr);
    EXPECT_EQ(config->postBuildEvent.ToolName, qs("VCPostBuildEventTool"));
    EXPECT_EQ(config->preBuildEvent.ToolName, qs("VCPreBuildEventTool"));
    EXPECT_EQ(config->preLinkEvent.ToolName, qs("VCPreLinkEventTool"));

    config->CompilerVersion = 160;
    config->Name = qs("Debug|Win32");
    config->windeploy.config = config.get();
    config->compiler.parseOption("/MP2");
    // Construction and assignment are separate paths, and both have to point the tools at their
    // new owner.
    VCConfiguration copy(*config);
    VCConfiguration assigned;
    assigned = *config;
    config.reset();
    for (VCConfiguration *c : { &copy, &assigned }) {
        // The copy's tools name the copy, so they outlive the source.
        EXPECT_EQ(c->compiler.config, c);
        EXPECT_EQ(c->linker.config, c);
        EXPECT_EQ(c->midl.config, c);
        EXPECT_EQ(c->windeploy.config, c);
        EXPECT_EQ(c->Name, qs("Debug|Win32"));
        EXPECT_EQ(c->compiler.ProcessorNumber, qs("2"));
        // The linker tool stores this result in its owning configuration, so the next check passes
        // only if the back pointer names the copy.
        c->linker.parseOption("/LTCG");
        EXPECT_EQ(c->WholeProgramOptimization, 1);
    }
}

TEST(Filter, FilesAndLookup)
{
    VCFilter filter;
    EXPECT_EQ(filter.ParseFiles, -1);
    EXPECT_EQ(filter.Config, nullptr);
    EXPECT_EQ(filter.Project, nullptr);
    EXPECT_FALSE(filter.useCompilerTool);
    EXPECT_EQ(filter.CompilerTool.Optimization, 4);
    EXPECT_EQ(filter.CustomBuildTool.ToolName, qs("VCCustomBuildTool"));

    filter.addFile(qs("a.cpp"));
    filter.addFiles(ZvStringList() << qs("b.cpp") << qs("a.cpp"));
    ProStringList pro;
    pro.append(ProString("c.cpp"));
    filter.addFiles(pro);
    // Duplicates are kept: 1 + 2 + 1 files give a.cpp, b.cpp, a.cpp, c.cpp. Index 2 is therefore
    // the second a.cpp, and its flag tells the two apart.
    ASSERT_EQ(filter.Files.size(), 4);
    filter.Files[2].excluded = true;

    bool found = false;
    VCFilterEntry entry = filter.findFile(qs("a.cpp"), &found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(entry.excluded); // the first of the two
    entry = filter.findFile(qs("c.cpp"), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(entry.file, qs("c.cpp"));
    // Matching is case-sensitive. The flag is still true from the look-up before, so a miss has to
    // write false itself.
    entry = filter.findFile(qs("A.cpp"), &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(entry.file.isEmpty());
    EXPECT_FALSE(entry.excluded);
}

TEST(SingleConfigProject, FilterByName)
{
    VCSingleConfigProject project;
    const struct
    {
        const char *name;
        VCFilter *filter;
    } fixed[] = {
        { "Root Files", &project.rootFilter },
        { "Source Files", &project.sourceFilter },
        { "Header Files", &project.headerFilter },
        { "Generated Files", &project.generatedFilter },
        { "LexYacc Files", &project.lexYaccFilter },
        { "Translation Files", &project.translationFilter },
        { "Form Files", &project.formFilter },
        { "Resource Files", &project.resourceFilter },
        { "Deployment Files", &project.deploymentFilter },
        { "Distribution Files", &project.distributionFilter },
    };
    for (const auto &f : fixed)
        EXPECT_EQ(&project.filterByName(qs(f.name)), f.filter) << f.name;

    VCFilter extra;
    // In lower case this is not the fixed "Source Files", so the search goes on to the extra
    // filters.
    extra.Name = qs("source files");
    project.extraCompilerFilters.append(extra);
    extra.Name = qs("Reflgen");
    project.extraCompilerFilters.append(extra);
    project.extraCompilerFilters.append(extra);
    // Addresses are taken after the last append, because a growing list may move its elements.
    EXPECT_EQ(&project.filterByName(qs("source files")), &project.extraCompilerFilters[0]);
    EXPECT_EQ(&project.filterByName(qs("Reflgen")), &project.extraCompilerFilters[1]);
    // Not even the lex and yacc filter's written name finds it.
    VCFilter &none = project.filterByName(qs("Lex / Yacc Files"));
    EXPECT_EQ(none.Config, nullptr);
    EXPECT_TRUE(none.Name.isNull());
    VCSingleConfigProject other;
    // A failed look-up in another project returns the same object, so anything written into it
    // would be seen by later misses.
    EXPECT_EQ(&other.filterByName(qs("nothing")), &none);
}

TEST(SingleConfigProject, CopiesAndMerging)
{
    VCSingleConfigProject project;
    project.Name = qs("app");
    project.flatFileList = true;
    project.Configuration.CompilerVersion = 160;
    project.sourceFilter.addFile(qs("main.cpp"));
    project.distributionFilter.addFile(qs("README"));
    project.headerFilter.Config = &project.Configuration;
    VCFilter extra;
    extra.Name = qs("Reflgen");
    extra.addFile(qs("reflgen_a.cpp"));
    project.extraCompilerFilters.append(extra);

    VCMergedProject merged;
    merged.addSingleProject(project);
    // The project changes between the two merges: the first copy must still hold one file and the
    // second two.
    project.sourceFilter.addFile(qs("second.cpp"));
    merged.addSingleProject(project);
    ASSERT_EQ(merged.singleProjects.size(), 2);
    const VCSingleConfigProject &first = merged.singleProjects.at(0);
    EXPECT_EQ(first.Name, qs("app"));
    EXPECT_TRUE(first.flatFileList);
    EXPECT_EQ(first.sourceFilter.Files.size(), 1);
    EXPECT_EQ(merged.singleProjects.at(1).sourceFilter.Files.size(), 2);
    EXPECT_EQ(first.distributionFilter.Files.at(0).file, qs("README"));
    ASSERT_EQ(first.extraCompilerFilters.size(), 1);
    EXPECT_EQ(first.extraCompilerFilters.at(0).Files.at(0).file, qs("reflgen_a.cpp"));
    // Copying the project must also re-point the tools to the configuration inside the copy.
    EXPECT_EQ(first.Configuration.compiler.config, &first.Configuration);
    EXPECT_EQ(first.Configuration.CompilerVersion, 160);
}

} // namespace
