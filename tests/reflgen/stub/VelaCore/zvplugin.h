// The plugin part of the reflection code stand-in: the metadata section and
// version entries, and an export macro that hands the harness the bytes.
#ifndef VELA_STUB_ZVPLUGIN_H
#define VELA_STUB_ZVPLUGIN_H

#include "zvobject.h"

#define VELA_PLUGIN_METADATA_SECTION __attribute__((section(".velaplugindata"), used))
#define VELA_VERSION_MAJOR 5
#define VELA_VERSION_MINOR 15
constexpr unsigned char zvPluginArchRequirements() { return 0; }

struct ZvPluginExport
{
    const unsigned char *data;
    std::size_t size;
    const char *className;
};
extern ZvPluginExport zvLastPluginExport;
#define VELA_REFLGEN_EXPORT_PLUGIN(CLASS, NAME) \
    ZvPluginExport zvLastPluginExport = { vela_pluginMetaData, sizeof vela_pluginMetaData, #NAME };

#endif // VELA_STUB_ZVPLUGIN_H
