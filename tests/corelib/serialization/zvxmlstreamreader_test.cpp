#include "xmltrace.h"
#include <gtest/gtest.h>
TEST(ZvXmlStreamReaderTest, Placeholder) {}
