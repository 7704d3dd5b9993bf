#include "formcompiler.h"

#include "domreading_p.h"
#include "driver.h"
#include "formtextcheck.h"
#include "language.h"
#include "messages.h"
#include "cppwritedeclaration.h"
#include "cppwriteincludes.h"
#include "pythonwritedeclaration.h"
#include "pythonwriteimports.h"
#include "treewalker.h"
#include "validator.h"

#include "io/zvbuffer.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"
#include "serialization/zvxmlstreamreader.h"

#include <cstdio>
#include <memory>

namespace {

const ZvStringList &buttonClasses()
{
    static const ZvStringList classes = { ZvString::fromLatin1("ZvRadioButton"), ZvString::fromLatin1("ZvToolButton"),
                                          ZvString::fromLatin1("ZvCheckBox"), ZvString::fromLatin1("ZvPushButton"),
                                          ZvString::fromLatin1("ZvCommandLinkButton") };
    return classes;
}

const ZvStringList &containerClasses()
{
    static const ZvStringList classes = { ZvString::fromLatin1("ZvStackedWidget"), ZvString::fromLatin1("ZvToolBox"),
                                          ZvString::fromLatin1("ZvTabWidget"),     ZvString::fromLatin1("ZvScrollArea"),
                                          ZvString::fromLatin1("ZvMdiArea"),       ZvString::fromLatin1("ZvWizard"),
                                          ZvString::fromLatin1("ZvDockWidget") };
    return classes;
}

const ZvStringList &menuClasses()
{
    static const ZvStringList classes = { ZvString::fromLatin1("ZvMenu"), ZvString::fromLatin1("ZvPopupMenu") };
    return classes;
}

bool endsInSplice(const ZvString &text, int end)
{
    // The compiler joins a line ending in a backslash, blanks after it
    // included, to the next; so does the trigraph of two question marks and a
    // slash, which is a backslash too.
    while (end > 0 && (text.at(end - 1) == ZvChar(u' ') || text.at(end - 1) == ZvChar(u'\t')
                       || text.at(end - 1) == ZvChar(u'\f') || text.at(end - 1) == ZvChar(u'\v')))
        --end;
    if (end > 0 && text.at(end - 1) == ZvChar(u'\\'))
        return true;
    return end >= 3 && text.midRef(end - 3, 3) == ZvLatin1String("?\?/");
}

// A comment's text inside "/* ... */": it must not end the comment early,
// neither by "*/" nor by a line joined to the next one.
ZvString commentSafe(const ZvString &text)
{
    ZvString safe = text;
    safe.replace(ZvLatin1String("*/"), ZvLatin1String("* /"));
    for (int at = 0; at <= safe.size(); ++at) {
        if (at < safe.size() && safe.at(at) != ZvChar(u'\n') && safe.at(at) != ZvChar(u'\r'))
            continue;
        if (endsInSplice(safe, at)) {
            safe.insert(at, ZvChar(u'.'));
            ++at;
        }
    }
    return safe;
}

// The input's file name in the banner: a control character there would end
// the banner's line and start code.
ZvString bannerFileName(const ZvString &inputFile)
{
    ZvString name = inputFile.isEmpty() ? ZvString() : ZvFileInfo(inputFile).fileName();
    ZvChar *units = name.data();
    for (int i = 0; i < name.size(); ++i) {
        if (units[i].unicode() < 0x20 || units[i].unicode() == 0x7F)
            units[i] = ZvChar(u'?');
    }
    return name;
}

// Widgets and layouts the writers construct, however reached; one without a
// class would be constructed as nothing, or as the form.
class ClasslessSearch : public TreeWalker
{
public:
    enum Found { None, Widget, Layout };
    void walkWidget(DomWidget *widget) override
    {
        if (m_found != None)
            return;
        if (widget->attrClass().isEmpty()) {
            m_found = Widget;
            return;
        }
        TreeWalker::walkWidget(widget);
        // The base walk visits the first layout only; the writers see them all.
        for (int i = 1; i < widget->elemLayout().size(); ++i)
            walkLayout(widget->elemLayout().at(i));
    }
    void walkLayout(DomLayout *layout) override
    {
        if (m_found != None)
            return;
        if (layout->attrClass().isEmpty())
            m_found = Layout;
        else
            TreeWalker::walkLayout(layout);
    }
    Found found() const { return m_found; }

private:
    Found m_found = None;
};

// The line of the first start element the test accepts, the input read
// again from its start; 0 when there is none.
template <typename Test> long long lineOfFirstElement(ZvIODevice *input, Test test)
{
    if (!input || !input->seek(0))
        return 0;
    ZvXmlStreamReader reader(input);
    while (!reader.atEnd()) {
        if (reader.readNext() == ZvXmlStreamReader::TokenElementStart && test(reader))
            return static_cast<long long>(reader.lineNumber());
    }
    return 0;
}

} // namespace

bool openFormInput(ZvFile &input, const ZvString &fileName)
{
    if (fileName.isEmpty())
        return input.open(stdin, ZvIODevice::ReadOnly);
    input.setFileName(fileName);
    if (input.open(ZvIODevice::ReadOnly))
        return true;
    printFormgenError(formgenMessage("formgen: Could not open '%1': %2\n", { fileName, input.errorString() }));
    return false;
}

FormCompiler::FormCompiler(Driver *driver) : driver(driver), output(driver->output), options(&driver->options)
{
}

FormCompiler::~FormCompiler() = default;

DomUi *FormCompiler::parseForm(ZvXmlStreamReader &reader)
{
    std::unique_ptr<DomUi> ui;
    while (!reader.atEnd()) {
        if (reader.readNext() != ZvXmlStreamReader::TokenElementStart)
            continue;
        const ZvStringRef name = reader.name();
        if (!ui && zvFormNameMatches(name, ZvLatin1String("ui"))) {
            const ZvStringRef versionText = reader.attributes().value(ZvLatin1String("version"));
            const double version = versionText.isNull() ? 4.0 : versionText.toDouble();
            if (4.0 > version) {
                printFormgenError(formgenMessage("formgen: File generated with too old version of Vela Formcraft (%1)\n",
                                                 { ZvString::number(version) }));
                return nullptr;
            }
            ui.reset(new DomUi());
            ui->read(reader);
        } else {
            zvFormUnexpectedElement(reader, name);
        }
    }
    if (reader.error() != ZvXmlStreamReader::ErrorNone) {
        printFormgenError(formgenMessage("formgen: Error in line %1, column %2 : %3\n",
                                         { ZvString::number(static_cast<long long>(reader.lineNumber())),
                                           ZvString::number(static_cast<long long>(reader.columnNumber())),
                                           reader.errorString() }));
        return nullptr;
    }
    return ui.release();
}

bool FormCompiler::checkClasses(DomUi *ui) const
{
    const char *message = nullptr;
    long long line = 0;
    ClasslessSearch search;
    search.walkWidget(ui->elemWidget());
    if (ui->elemClass().isEmpty()) {
        message = "%1:%2: Error: The form names no class.\n";
        line = lineOfFirstElement(m_input, [](const ZvXmlStreamReader &reader) {
            return zvFormNameMatches(reader.name(), ZvLatin1String("ui"));
        });
    } else if (search.found() != ClasslessSearch::None) {
        const bool widget = search.found() == ClasslessSearch::Widget;
        message = widget ? "%1:%2: Error: A widget names no class.\n" : "%1:%2: Error: A layout names no class.\n";
        const ZvLatin1String element(widget ? "widget" : "layout");
        line = lineOfFirstElement(m_input, [element](const ZvXmlStreamReader &reader) {
            return zvFormNameMatches(reader.name(), element)
                && reader.attributes().value(ZvLatin1String("class")).isEmpty();
        });
    }
    if (!message)
        return true;
    printFormgenError(formgenMessage(message, { driver->inputDisplayName(), ZvString::number(line) }));
    return false;
}

bool FormCompiler::compileDevice(ZvIODevice *device)
{
    // The input is read twice when a message needs a line: a pipe is kept.
    ZvBuffer buffer;
    if (device->isSequential()) {
        buffer.setData(device->readAll());
        buffer.open(ZvIODevice::ReadOnly);
        device = &buffer;
    }
    ZvXmlStreamReader reader(device);
    const std::unique_ptr<DomUi> ui(parseForm(reader));
    if (!ui)
        return false;
    bool ok = false;
    const double version = ui->attrVersion().toDouble(&ok);
    if (!ok || version < 4.0) {
        printFormgenError(ZvString::fromLatin1("formgen: File generated with too old version of Vela Formcraft\n"));
        return false;
    }
    driver->idBasedTranslations = ui->attrIdbasedtr();
    const ZvString languageName = ui->attrLanguage();
    if (!languageName.isEmpty() && languageName.compare(ZvLatin1String("c++"), Vela::CaseInsensitive) != 0) {
        printFormgenError(formgenMessage("formgen: File is not a \"c++\" ui file, language=%1\n", { languageName }));
        return false;
    }
    // The numbers and booleans the records could not read: the form's value
    // then is not the file's.
    if (!m_listing) {
        for (const ZvFormUnreadableValue &value : zvFormTakeUnreadableValues()) {
            printFormgenError(formgenMessage("%1:%2: Warning: Invalid %3 '%4', read as %5.\n",
                                             { driver->inputDisplayName(), ZvString::number(value.line),
                                               ZvString::fromLatin1(value.name), value.text,
                                               ZvString::fromLatin1(value.readAs) }));
        }
    }
    m_input = device;
    const bool compiled = compileForm(ui.get());
    m_input = nullptr;
    return compiled;
}

bool FormCompiler::compileForm(DomUi *ui)
{
    if (!ui)
        return false;
    if (!ui->elemWidget()) {
        const long long line = lineOfFirstElement(m_input, [](const ZvXmlStreamReader &reader) {
            return zvFormNameMatches(reader.name(), ZvLatin1String("ui"));
        });
        printFormgenError(formgenMessage("%1:%2: Error: The form has no widget.\n",
                                         { driver->inputDisplayName(), ZvString::number(line) }));
        return false;
    }
    // Nothing is written for a form whose identifiers would not be ones.
    databaseInfo.walkUi(ui);
    FormTextSource source;
    source.fileName = driver->inputDisplayName();
    source.input = m_input;
    source.fromImports = options->fromImports;
    if (!checkFormTexts(ui, databaseInfo, source) || !checkClasses(ui))
        return false;
    return m_listing ? writeDependencies(ui) : writeForm(ui);
}

bool FormCompiler::writeForm(DomUi *ui)
{
    const bool python = language::targetLanguage() == TargetLanguage::Python;
    if (python)
        *output << "# -*- coding: utf-8 -*-\n\n";
    if (options->emitBanner) {
        if (python)
            writeBannerPython(ui);
        else
            writeBanner(ui);
    }
    const bool guarded = !python && options->headerProtection;
    if (guarded) {
        writeHeaderGuardBegin();
        *output << '\n';
    }
    pixmapFunction = ui->elemPixmapfunction();
    if (pixmapFunction == ZvLatin1String("ZvPixmap::fromMimeSource")
        || pixmapFunction == ZvLatin1String("zvPixmapFromMimeSource")) {
        printFormgenError(formgenMessage("%1: Warning: Obsolete pixmap function '%2' specified in the UI file.\n",
                                         { driver->inputDisplayName(), pixmapFunction }));
        pixmapFunction.clear();
    }
    databaseInfo.walkUi(ui);
    customWidgetsInfo.walkUi(ui);
    const ZvString qualifiedName = ui->elemClass() + options->postfix;
    driver->setGeneratedClassName(python ? language::flattenScope(ZvLatin1String("Ui_") + qualifiedName)
                                         : options->prefix + qualifiedName.split(ZvLatin1String("::")).last());
    if (python) {
        Python::WriteImports imports(this);
        imports.walkUi(ui);
        Validator validator(this);
        validator.walkUi(ui);
        Python::WriteDeclaration declaration(this);
        declaration.walkUi(ui);
    } else {
        CPP::WriteIncludes includes(this);
        includes.walkUi(ui);
        Validator validator(this);
        validator.walkUi(ui);
        CPP::WriteDeclaration declaration(this);
        declaration.walkUi(ui);
    }
    if (guarded)
        writeHeaderGuardEnd();
    return true;
}

bool FormCompiler::listDependencies()
{
    ZvFile input;
    if (!openFormInput(input, options->inputFile))
        return false;
    // What the compile refuses is no dependency either.
    m_listing = true;
    const bool listed = compileDevice(&input);
    m_listing = false;
    return listed;
}

bool FormCompiler::writeDependencies(DomUi *ui)
{
    // UTF-8 whatever the locale, as the code names them.
    ZvByteArray listing;
    if (const DomIncludes *includes = ui->elemIncludes()) {
        for (const DomInclude *include : includes->elemInclude()) {
            if (!include->text().isEmpty())
                listing += include->text().toUtf8() + '\n';
        }
    }
    if (const DomCustomWidgets *customWidgets = ui->elemCustomwidgets()) {
        for (const DomCustomWidget *customWidget : customWidgets->elemCustomwidget()) {
            const DomHeader *header = customWidget->elemHeader();
            if (header && !header->text().isEmpty())
                listing += header->text().toUtf8() + '\n';
        }
    }
    return std::fwrite(listing.constData(), 1, size_t(listing.size()), stdout) == size_t(listing.size())
        && std::fflush(stdout) == 0;
}

void FormCompiler::writeBanner(DomUi *ui)
{
    const ZvString comment = ui->elemComment();
    if (!comment.isEmpty())
        *output << "/*\n" << commentSafe(comment) << "\n*/\n\n";
    *output << '/';
    language::writeRepeated(*output, { 80, '*' });
    *output << "\n** Form generated from reading UI file '" << commentSafe(bannerFileName(options->inputFile))
            << "'\n**\n** Created by: Vela User Interface Compiler version 5.15.8\n**\n"
               "** WARNING! All changes made in this file will be lost when recompiling UI file!\n";
    language::writeRepeated(*output, { 80, '*' });
    *output << "/\n\n";
}

void FormCompiler::writeBannerPython(DomUi *ui)
{
    ZvString comment = ui->elemComment();
    if (!comment.isEmpty()) {
        // A carriage return would end a comment line for Python as well.
        comment.replace(ZvLatin1String("\r\n"), ZvLatin1String("\n"));
        comment.replace(ZvChar(u'\r'), ZvChar(u'\n'));
        const ZvStringList lines = comment.split(ZvChar(u'\n'));
        for (const ZvString &line : lines) {
            int frame = 0;
            while (frame < line.size() && (line.at(frame) == ZvChar(u'*') || line.at(frame) == ZvChar(u'/')))
                ++frame;
            if (frame == 0) {
                if (!line.startsWith(ZvChar(u'#')))
                    *output << "# ";
                *output << line;
            } else {
                language::writeRepeated(*output, { frame, '#' });
                *output << line.mid(frame);
            }
            *output << '\n';
        }
        *output << '\n';
    }
    language::writeRepeated(*output, { 80, '#' });
    *output << "\n## Form generated from reading UI file '" << bannerFileName(options->inputFile)
            << "'\n##\n## Created by: Vela User Interface Compiler version 5.15.8\n##\n"
               "## WARNING! All changes made in this file will be lost when recompiling UI file!\n";
    language::writeRepeated(*output, { 80, '#' });
    *output << "\n\n";
}

void FormCompiler::writeHeaderGuardBegin()
{
    const ZvString guard = driver->headerGuard();
    *output << "#ifndef " << guard << "\n#define " << guard << '\n';
}

void FormCompiler::writeHeaderGuardEnd()
{
    *output << "#endif // " << driver->headerGuard() << '\n';
}

bool FormCompiler::isButtonClass(const ZvString &className) const
{
    return customWidgetsInfo.inheritsOneOf(className, buttonClasses());
}

bool FormCompiler::isContainerClass(const ZvString &className) const
{
    return customWidgetsInfo.inheritsOneOf(className, containerClasses());
}

bool FormCompiler::isMenuClass(const ZvString &className) const
{
    return customWidgetsInfo.inheritsOneOf(className, menuClasses());
}
