/*
 * Turns the program's argument list into a CommandLine. It builds a QCommandLineParser with help,
 * version, --new-instance, hidden Qt options and a file list, then returns at the first of these:
 * a parse error, help, version, or else a Run carrying the flags, the platform and the files. The
 * help text has its usage line renamed. Each file name, including a file: URL, is made absolute
 * against the folder the caller passes in.
 */
#include "instance/commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

namespace {

// The three numbers fill %1, %2 and %3 in turn, so parts 1, 4 and 0 would give "velmora 1.4.0" and
// a newline.
QString versionText() {
    return QStringLiteral("velmora %1.%2.%3\n")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH);
}

// Options that QGuiApplication and QApplication take out of the arguments
// themselves; a session manager restarts the program with -session.
void addQtOptions(QCommandLineParser& parser) {
    // These are registered only so the parser accepts them instead of failing on an unknown
    // option. Each takes a value, which stays readable later, as parseCommandLine does for
    // platform.
    const QStringList withValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
        QStringLiteral("qwindowicon"),     QStringLiteral("icon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("title"),
        QStringLiteral("display"),         QStringLiteral("name"),
        QStringLiteral("session"),         QStringLiteral("style"),
        QStringLiteral("stylesheet"),      QStringLiteral("widgetcount"),
    };
    for (const QString& name : withValue) {
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // -reverse takes no value, so it is added on its own.
    QCommandLineOption reverse(QStringLiteral("reverse"));
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(reverse);
}

QString helpText(const QCommandLineParser& parser) {
    // The parser names the program by the running application, which does
    // not exist yet when the command line is read.
    QString text = parser.helpText();
    // Only when " [options]" sits on the first line is the text before it replaced, so "Usage:
    // /opt/x/velmora [options] [FILE...]" becomes "Usage: velmora [options] [FILE...]". Otherwise
    // the text stays as the parser wrote it.
    const int usageEnd = text.indexOf(QLatin1Char('\n'));
    const int optionsStart = text.indexOf(QStringLiteral(" [options]"));
    if (optionsStart >= 0 && optionsStart < usageEnd)
        text.replace(0, optionsStart, QStringLiteral("Usage: velmora"));
    return text;
}

} // namespace

// A file: URL naming a local file becomes its path. Any other text, including a non-local URL, is
// used as written. A relative path is resolved against workingFolder and cleaned, so
// "../a//b.html" from "/home/u/site" gives "/home/u/a/b.html".
QString absoluteFilePath(const QString& name, const QString& workingFolder) {
    QString path = name;
    if (name.startsWith(QStringLiteral("file:"))) {
        const QUrl url(name);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Velmora, an editor for writing HTML pages by hand.\n"
                       "Files named open as documents; when Velmora is already running on\n"
                       "this display, they open in that program's window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption newInstance(
        QStringLiteral("new-instance"),
        QStringLiteral("Start a separate program even when one is running."));
    parser.addOption(newInstance);
    addQtOptions(parser);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Pages to open."),
                                 QStringLiteral("[FILE...]"));

    CommandLine result;
    // An unknown option or a missing value ends here with Error. The text carries the parser's
    // message and a hint, and files stay empty.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("velmora: %1\nTry 'velmora --help' for more information.\n")
                          .arg(parser.errorText());
        return result;
    }
    // --help-all comes with the help option; Qt's own options stay unlisted.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.action = CommandLine::Action::Help;
        result.text = helpText(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = versionText();
        return result;
    }
    result.newInstance = parser.isSet(newInstance);
    // This is empty when -platform was not given.
    result.platform = parser.value(QStringLiteral("platform"));
    // Empty arguments are skipped. Repeated names are kept, in order.
    for (const QString& name : parser.positionalArguments()) {
        if (!name.isEmpty())
            result.files.append(absoluteFilePath(name, workingFolder));
    }
    return result;
}
