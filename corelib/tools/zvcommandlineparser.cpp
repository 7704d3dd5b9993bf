#include "tools/zvcommandlineparser.h"
#include "global/zvlogging.h"
#include "io/zvdebug.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvcoreapplication_p.h"
#include "tools/zvcommandlineparser_p.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

ZvString tr(const char *text)
{
    return ZvCoreApplication::translate("ZvCommandLineParser", text, nullptr, -1);
}

ZvMessageLogger warningLogger()
{
    return ZvMessageLogger(nullptr, 0, nullptr);
}

// Help text breaks lines at white space, U+0085 and U+00A0 included.
bool isBreakable(ZvChar c)
{
    return c.isSpace();
}

} // namespace

// ---- the private part ----

bool ZvCommandLineParserPrivate::registerFoundOption(const ZvString &name)
{
    if (nameIndex.contains(name)) {
        foundOptionNames.append(name);
        return true;
    }
    unrecognisedOptionNames.append(name);
    return false;
}

bool ZvCommandLineParserPrivate::parseOptionValue(const ZvString &name, const ZvString &argument,
                                                  const ZvStringList &arguments, int *index)
{
    const auto found = nameIndex.constFind(name);
    if (found == nameIndex.constEnd())
        return true;
    const int optionIndex = found.value();
    const int assign = argument.indexOf(ZvChar('='));
    if (!options.at(optionIndex).valueName().isEmpty()) {
        if (assign >= 0) {
            optionValues[optionIndex].append(argument.mid(assign + 1));
            return true;
        }
        if (*index + 1 >= arguments.size()) {
            parseErrorText = tr("Missing value after '%1'.").arg(argument);
            return false;
        }
        // Taken even when it looks like an option.
        optionValues[optionIndex].append(arguments.at(++*index));
        return true;
    }
    if (assign >= 0) {
        parseErrorText = tr("Unexpected value after '%1'.").arg(argument.left(assign));
        return false;
    }
    return true;
}

void ZvCommandLineParserPrivate::checkParsed(const char *method) const
{
    if (parsePending)
        warningLogger().warning("ZvCommandLineParser: call process() or parse() before %s", method);
}

int ZvCommandLineParserPrivate::definedIndex(const ZvString &name) const
{
    const auto found = nameIndex.constFind(name);
    if (found != nameIndex.constEnd())
        return found.value();
    warningLogger().warning("ZvCommandLineParser: option not defined: \"%ls\"", name.utf16());
    return -1;
}

ZvString ZvCommandLineParserPrivate::wrapHelpText(const ZvString &names, int width, const ZvString &description)
{
    const int descriptionWidth = 76 - width;
    ZvString text;
    int namesAt = 0;
    const auto nextNamesPiece = [&]() {
        const ZvString piece = names.mid(namesAt, width);
        namesAt += width;
        return piece;
    };
    const auto addLine = [&](const ZvString &line) {
        text += ZvLatin1String("  ");
        text += nextNamesPiece().leftJustified(width);
        text += ZvChar(' ');
        text += line;
        text += ZvChar('\n');
    };

    const int size = description.size();
    int lineStart = 0;
    int lastBreakable = -1;
    int count = 0;
    for (int i = 0; i < size; ++i) {
        ++count;
        const ZvChar c = description.at(i);
        if (isBreakable(c))
            lastBreakable = i;
        int lineEnd = -1;
        int nextStart = -1;
        if (count > descriptionWidth && lastBreakable != -1) {
            lineEnd = lastBreakable;
            nextStart = lastBreakable + 1;
        } else if ((count >= descriptionWidth && lastBreakable == -1) || i == size - 1) {
            lineEnd = i + 1;
            nextStart = i + 1;
        } else if (c == ZvChar('\n')) {
            lineEnd = i;
            nextStart = i + 1;
        }
        if (lineEnd < 0)
            continue;
        addLine(description.mid(lineStart, lineEnd - lineStart));
        if (nextStart < size && isBreakable(description.at(nextStart)))
            ++nextStart;
        lineStart = nextStart;
        count = 0;
        lastBreakable = -1;
        // The character at the start of a line is neither counted nor tested.
        i = lineStart;
        // A line start on the last character would end the scan before that
        // character was written: it gets a line of its own.
        if (lineStart == size - 1)
            addLine(description.mid(lineStart));
    }
    while (namesAt < names.size()) {
        text += ZvLatin1String("  ");
        text += nextNamesPiece();
        text += ZvChar('\n');
    }
    return text;
}

void ZvCommandLineParserPrivate::writeParserMessage(const ZvString &text, bool toStandardError)
{
    std::fputs(text.toLocal8Bit().constData(), toStandardError ? stderr : stdout);
}

void ZvCommandLineParserPrivate::showHelp(int exitCode, bool includeFrameworkOptions) const
{
    writeParserMessage(helpText(includeFrameworkOptions), false);
    std::exit(exitCode);
}

ZvString ZvCommandLineParserPrivate::helpText(bool includeFrameworkOptions) const
{
    ZvList<ZvCommandLineOption> shown = options;
    if (includeFrameworkOptions) {
        if (ZvCoreApplicationPrivate *app = ZvCoreApplicationPrivate::current())
            app->addFrameworkOptions(shown);
    }

    const ZvStringList arguments = ZvCoreApplication::arguments();
    ZvString usage = arguments.isEmpty() ? ZvString() : arguments.first();
    if (!shown.isEmpty()) {
        usage += ZvChar(' ');
        usage += tr("[options]");
    }
    for (const PositionalArgumentEntry &entry : positionalDefinitions) {
        usage += ZvChar(' ');
        usage += entry.syntax;
    }

    ZvString text = tr("Usage: %1").arg(usage);
    text += ZvChar('\n');
    if (!description.isEmpty()) {
        text += description;
        text += ZvChar('\n');
    }
    text += ZvChar('\n');
    if (!shown.isEmpty()) {
        text += tr("Options:");
        text += ZvChar('\n');
    }

    ZvStringList columns;
    int longest = 0;
    for (const ZvCommandLineOption &option : shown) {
        ZvStringList dashed;
        for (const ZvString &name : option.names())
            dashed.append(ZvLatin1String(name.size() == 1 ? "-" : "--") + name);
        ZvString column = dashed.join(ZvLatin1String(", "));
        const ZvString valueName = option.valueName();
        if (!valueName.isEmpty()) {
            column += ZvLatin1String(" <");
            column += valueName;
            column += ZvChar('>');
        }
        longest = std::max(longest, column.size());
        columns.append(column);
    }
    const int width = std::min(longest + 1, 50);
    for (int i = 0; i < shown.size(); ++i)
        text += wrapHelpText(columns.at(i), width, shown.at(i).description());

    if (!positionalDefinitions.isEmpty()) {
        if (!shown.isEmpty())
            text += ZvChar('\n');
        text += tr("Arguments:");
        text += ZvChar('\n');
        for (const PositionalArgumentEntry &entry : positionalDefinitions)
            text += wrapHelpText(entry.name, width, entry.description);
    }
    return text;
}

// ---- set-up ----

ZvCommandLineParser::ZvCommandLineParser() : d(new ZvCommandLineParserPrivate) { }

ZvCommandLineParser::~ZvCommandLineParser()
{
    delete d;
}

void ZvCommandLineParser::setApplicationDescription(const ZvString &description)
{
    d->description = description;
}

void ZvCommandLineParser::setSingleDashWordOptionMode(SingleDashWordOptionMode mode)
{
    d->singleDashWordOptionMode = mode;
}

bool ZvCommandLineParser::addOption(const ZvCommandLineOption &option)
{
    const ZvStringList names = option.names();
    if (names.isEmpty())
        return false;
    for (const ZvString &name : names) {
        if (d->nameIndex.contains(name)) {
            warningLogger().warning() << "ZvCommandLineParser: already having an option named" << name;
            return false;
        }
    }
    d->options.append(option);
    const int index = d->options.size() - 1;
    for (const ZvString &name : names)
        d->nameIndex.insert(name, index);
    return true;
}

ZvCommandLineOption ZvCommandLineParser::addHelpOption()
{
    const ZvCommandLineOption help(ZvStringList{ ZvString("h"), ZvString("help") },
                                   tr("Displays help on commandline options."));
    addOption(help);
    addOption(ZvCommandLineOption(ZvString("help-all"), tr("Displays help including Vela specific options.")));
    d->helpOptionAdded = true;
    return help;
}

ZvCommandLineOption ZvCommandLineParser::addVersionOption()
{
    const ZvCommandLineOption version(ZvStringList{ ZvString("v"), ZvString("version") },
                                      tr("Displays version information."));
    addOption(version);
    d->versionOptionAdded = true;
    return version;
}

void ZvCommandLineParser::addPositionalArgument(const ZvString &name, const ZvString &description,
                                                const ZvString &syntax)
{
    d->positionalDefinitions.append({ name, description, syntax.isEmpty() ? name : syntax });
}

// ---- parsing ----

bool ZvCommandLineParser::parse(const ZvStringList &arguments)
{
    d->parsePending = false;
    d->parseErrorText.clear();
    d->positionalArguments.clear();
    d->foundOptionNames.clear();
    d->unrecognisedOptionNames.clear();
    d->optionValues.clear();

    if (arguments.isEmpty()) {
        warningLogger().warning("ZvCommandLineParser: argument list cannot be empty, it should contain at least "
                                "the executable name");
        return false;
    }

    bool error = false;
    bool forcePositional = false;
    const ZvChar dash('-');
    for (int i = 1; i < arguments.size(); ++i) {
        const ZvString &argument = arguments.at(i);
        if (forcePositional) {
            d->positionalArguments.append(argument);
        } else if (argument.startsWith(ZvLatin1String("--"))) {
            if (argument.size() == 2) {
                forcePositional = true;
                continue;
            }
            const ZvString name = argument.mid(2).section(ZvChar('='), 0, 0);
            if (!d->registerFoundOption(name) || !d->parseOptionValue(name, argument, arguments, &i))
                error = true;
        } else if (argument.startsWith(dash)) {
            if (argument.size() == 1) {
                d->positionalArguments.append(argument);
                continue;
            }
            if (d->singleDashWordOptionMode == SingleDashAsShortOptions) {
                ZvString letter;
                bool valueTaken = false;
                for (int pos = 1; pos < argument.size(); ++pos) {
                    letter = argument.mid(pos, 1);
                    if (!d->registerFoundOption(letter)) {
                        error = true;
                        continue;
                    }
                    const int optionIndex = d->nameIndex.value(letter);
                    const bool last = pos + 1 == argument.size();
                    if (!d->options.at(optionIndex).valueName().isEmpty()) {
                        if (last)
                            break;
                        int valueStart = pos + 1;
                        if (argument.at(valueStart) == ZvChar('='))
                            ++valueStart;
                        d->optionValues[optionIndex].append(argument.mid(valueStart));
                        valueTaken = true;
                        break;
                    }
                    if (last || argument.at(pos + 1) == ZvChar('='))
                        break;
                }
                if (!valueTaken && !d->parseOptionValue(letter, argument, arguments, &i))
                    error = true;
            } else {
                if (argument.size() > 2) {
                    const ZvString letter = argument.mid(1, 1);
                    const auto found = d->nameIndex.constFind(letter);
                    if (found != d->nameIndex.constEnd()
                        && (d->options.at(found.value()).flags() & ZvCommandLineOption::AttachedShortValue)) {
                        d->registerFoundOption(letter);
                        d->optionValues[found.value()].append(argument.mid(2));
                        continue;
                    }
                }
                const ZvString name = argument.mid(1).section(ZvChar('='), 0, 0);
                if (!d->registerFoundOption(name) || !d->parseOptionValue(name, argument, arguments, &i))
                    error = true;
            }
        } else {
            d->positionalArguments.append(argument);
        }
    }
    return !error;
}

void ZvCommandLineParser::process(const ZvStringList &arguments)
{
    if (!parse(arguments)) {
        ZvString message = ZvCoreApplication::applicationName();
        message += ZvLatin1String(": ");
        message += parseErrorText();
        message += ZvChar('\n');
        ZvCommandLineParserPrivate::writeParserMessage(message, true);
        std::exit(1);
    }
    if (d->versionOptionAdded && isSet(ZvString("version")))
        showVersion();
    if (d->helpOptionAdded && isSet(ZvString("help")))
        d->showHelp(0, false);
    if (d->helpOptionAdded && isSet(ZvString("help-all")))
        d->showHelp(0, true);
}

void ZvCommandLineParser::process(const ZvCoreApplication &)
{
    process(ZvCoreApplication::arguments());
}

// ---- results ----

bool ZvCommandLineParser::isSet(const ZvString &name) const
{
    d->checkParsed("isSet");
    if (d->foundOptionNames.contains(name))
        return true;
    const int index = d->definedIndex(name);
    if (index < 0)
        return false;
    for (const ZvString &other : d->options.at(index).names()) {
        if (d->foundOptionNames.contains(other))
            return true;
    }
    return false;
}

bool ZvCommandLineParser::isSet(const ZvCommandLineOption &option) const
{
    const ZvStringList names = option.names();
    return !names.isEmpty() && isSet(names.first());
}

ZvStringList ZvCommandLineParser::values(const ZvString &name) const
{
    d->checkParsed("values");
    const int index = d->definedIndex(name);
    if (index < 0)
        return ZvStringList();
    const ZvStringList given = d->optionValues.value(index);
    return given.isEmpty() ? d->options.at(index).defaultValues() : given;
}

ZvStringList ZvCommandLineParser::values(const ZvCommandLineOption &option) const
{
    const ZvStringList names = option.names();
    return names.isEmpty() ? ZvStringList() : values(names.first());
}

ZvString ZvCommandLineParser::value(const ZvString &name) const
{
    d->checkParsed("value");
    const ZvStringList all = values(name);
    return all.isEmpty() ? ZvString() : all.last();
}

ZvString ZvCommandLineParser::value(const ZvCommandLineOption &option) const
{
    const ZvStringList names = option.names();
    return names.isEmpty() ? ZvString() : value(names.first());
}

ZvStringList ZvCommandLineParser::positionalArguments() const
{
    d->checkParsed("positionalArguments");
    return d->positionalArguments;
}

ZvString ZvCommandLineParser::parseErrorText() const
{
    if (!d->parseErrorText.isEmpty())
        return d->parseErrorText;
    if (d->unrecognisedOptionNames.size() == 1)
        return tr("Unknown option '%1'.").arg(d->unrecognisedOptionNames.first());
    if (d->unrecognisedOptionNames.size() > 1)
        return tr("Unknown options: %1.").arg(d->unrecognisedOptionNames.join(ZvLatin1String(", ")));
    return ZvString();
}

// ---- output ----

void ZvCommandLineParser::showHelp(int exitCode)
{
    d->showHelp(exitCode, false);
}

void ZvCommandLineParser::showVersion()
{
    ZvString message = ZvCoreApplication::applicationName();
    message += ZvChar(' ');
    message += ZvCoreApplication::applicationVersion();
    message += ZvChar('\n');
    ZvCommandLineParserPrivate::writeParserMessage(message, false);
    std::exit(0);
}

ZvString ZvCommandLineParser::helpText(bool includeFrameworkOptions) const
{
    return d->helpText(includeFrameworkOptions);
}
