// tscollect against msgmerge -N on generated catalogs: the same
// translations kept, the same untranslated entries added and the same
// translated ones made obsolete (msgmerge_diff.py does the comparison).
#include "tscollecttest.h"

#include <gtest/gtest.h>

namespace {

using namespace collecttest;

TEST(TsCollectAgainstMsgmerge, SameMergeOfGeneratedCatalogs)
{
    if (!hasTool("msgmerge") || !hasTool("msgfmt") || !hasTool("python3"))
        GTEST_SKIP() << "needs msgmerge, msgfmt and python3";
    ScratchDir dir;
    const int status = toolrun::runTool("python3 '" + std::string(TSCOLLECT_TEST_DIR) + "/msgmerge_diff.py' '"
                                        + TSCOLLECT_PROGRAM + "' '" + dir.path + "' >'" + dir.file("report")
                                        + "' 2>&1");
    EXPECT_EQ(status, 0) << dir.read("report");
}

} // namespace
