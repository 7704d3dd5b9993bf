// CatalogFormat: one record of the format registry, a file extension with
// the loader and saver of that format.
#ifndef CATALOGFORMAT_H
#define CATALOGFORMAT_H

#include "text/zvstring.h"

class Catalog;
class ZvIODevice;
struct ConversionOptions;

struct CatalogFormat
{
    enum FileType { Source = 0, Binary = 1 };

    typedef bool (*LoadFunction)(Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
    typedef bool (*SaveFunction)(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);

    ZvString extension; // without the dot; also the format's name
    const char *description = nullptr; // untranslated
    LoadFunction loader = nullptr;
    SaveFunction saver = nullptr;
    FileType fileType = Source;
    int priority = 0; // within a file type, lower first
};

#endif // CATALOGFORMAT_H
