// Compiles one form: reads the document into records, checks its version,
// language and the texts that generated code takes as identifiers, writes the
// file's head and runs the walkers that write the code.
#ifndef FORMGEN_FORMCOMPILER_H
#define FORMGEN_FORMCOMPILER_H

#include "customwidgetsinfo.h"
#include "databaseinfo.h"

struct CompilerOptions;
class Driver;
class ZvFile;
class ZvIODevice;
class ZvTextStream;
class ZvXmlStreamReader;

// Opens a form for reading: the named file, or standard input for an empty
// name (the handle is not closed with the file).
bool openFormInput(ZvFile &input, const ZvString &fileName);

class FormCompiler
{
public:
    explicit FormCompiler(Driver *driver);
    ~FormCompiler();
    FormCompiler(const FormCompiler &) = delete;
    FormCompiler &operator=(const FormCompiler &) = delete;

    DomUi *parseForm(ZvXmlStreamReader &reader);
    bool compileDevice(ZvIODevice *device);
    bool compileForm(DomUi *ui);
    // A form, a widget or a layout without a class is refused, with the line
    // of its element in the input being compiled.
    bool checkClasses(DomUi *ui) const;
    bool writeForm(DomUi *ui);
    // Checks the form as compiling it does, and lists the headers it names
    // instead of writing its code.
    bool listDependencies();
    bool writeDependencies(DomUi *ui);

    void writeBanner(DomUi *ui);
    void writeBannerPython(DomUi *ui);
    void writeHeaderGuardBegin();
    void writeHeaderGuardEnd();

    bool isButtonClass(const ZvString &className) const;
    bool isContainerClass(const ZvString &className) const;
    bool isMenuClass(const ZvString &className) const;

    Driver *driver;
    ZvTextStream *output;
    CompilerOptions *options;
    DatabaseInfo databaseInfo;
    CustomWidgetsInfo customWidgetsInfo;
    ZvString pixmapFunction;

private:
    // The input of compileDevice while it runs, read again for the line of a
    // message.
    ZvIODevice *m_input = nullptr;
    bool m_listing = false;
};

#endif // FORMGEN_FORMCOMPILER_H
