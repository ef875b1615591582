#include "preferences/preview.h"

#include "common/busycursor.h"
#include "common/clock.h"
#include "common/launcher.h"
#include "common/messageboxes.h"
#include "common/settingsstore.h"
#include "html/htmltags.h"
#include "pagefiles/savedecision.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace {

const QString StartErrorTitle = QStringLiteral("ﾌﾞﾗｳｻﾞ起動ｴﾗｰ");
const QString CannotWriteText = QStringLiteral("一時ﾌｧｲﾙの書き込みができません。");
const QString CannotStartText = QStringLiteral("ﾌﾞﾗｳｻﾞが起動できません。");

QString defaultTemplate() {
    return QDir::tempPath() + QStringLiteral("/velmora-preview-XXXXXX");
}

// The folder as a file: URL with a trailing slash, percent-encoded, and with
// "&" written as a character reference, so that it stands in an attribute.
QString baseHref(const QString& documentPath) {
    QString folder = QFileInfo(documentPath).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString href = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    href.replace(u'&', QStringLiteral("&amp;"));
    return href;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    // A preview within the same second replaces the earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void showError(const AppServices& services, QWidget* parent, const QString& text) {
    services.messages.show(parent, text, StartErrorTitle, MessageBoxes::Icon::Exclamation,
                           MessageBoxes::Buttons::Ok);
}

// Starts browser 1 or 2 on a file or an address; says so when it does not start.
bool startBrowser(const AppServices& services, QWidget* parent, int browser,
                  const QString& target) {
    const QString program = services.settings.ReadSetting(
        SettingsKeys::Product, QStringLiteral("Browser") + QString::number(browser));
    // With no browser set, the desktop's program for the file shows it; a
    // machine that has none says so like a browser that does not start.
    const bool started = program.isEmpty() ? services.launcher.openWithAssociatedProgram(target)
                                           : services.launcher.startProgram(program, {target});
    if (started)
        return true;
    showError(services, parent, CannotStartText);
    return false;
}

} // namespace

PreviewFolder::PreviewFolder()
    : m_template(defaultTemplate()) {}

PreviewFolder::PreviewFolder(QString pathTemplate)
    : m_template(std::move(pathTemplate)) {}

PreviewFolder::~PreviewFolder() = default;

QString PreviewFolder::path() {
    if (!m_dir || !m_dir->isValid() || !QFileInfo(m_dir->path()).isDir()) {
        m_dir = std::make_unique<QTemporaryDir>(m_template);
        if (!m_dir->isValid())
            return {};
        // QTemporaryDir makes it for the user alone already; say so anyway,
        // since other users must never read or plant a preview.
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return m_dir->path();
}

QString PreviewFolder::currentPath() const {
    return m_dir && m_dir->isValid() ? m_dir->path() : QString();
}

QString previewFileName(const QDateTime& time) {
    const QTime t = time.time();
    return QStringLiteral("Vm%1%2%3.html")
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

namespace {

// Where a tag inserted at the top of the head goes: after the page's own
// HEAD start tag, or after a DOCTYPE that opens the page, or at the start.
qsizetype headInsertionPoint(const QString& text, const std::vector<HtmlSourceTag>& tags) {
    for (const HtmlSourceTag& tag : tags) {
        if (!tag.isEnd && tag.closed && tag.name(text).compare(u"head", Qt::CaseInsensitive) == 0)
            return tag.end;
    }
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    if (QStringView(text).sliced(start).startsWith(u"<!doctype", Qt::CaseInsensitive)) {
        const qsizetype end = text.indexOf(u'>', start);
        if (end >= 0)
            return end + 1;
    }
    return 0;
}

} // namespace

QString withBaseHref(const QString& text, const QString& documentPath) {
    if (documentPath.isEmpty())
        return text;
    const std::vector<HtmlSourceTag> tags = scanTags(text);
    const bool ownBase = std::any_of(tags.begin(), tags.end(), [&](const HtmlSourceTag& tag) {
        return !tag.isEnd && tag.name(text).compare(u"base", Qt::CaseInsensitive) == 0 &&
               std::any_of(tag.attributes.begin(), tag.attributes.end(),
                           [&](const HtmlAttribute& attribute) {
                               return QStringView(text)
                                          .sliced(attribute.nameStart, attribute.nameLength)
                                          .compare(u"href", Qt::CaseInsensitive) == 0;
                           });
    });
    if (ownBase)
        return text;
    const QString tag =
        QStringLiteral("<BASE HREF=\"") + baseHref(documentPath) + QStringLiteral("\">");
    return QString(text).insert(headInsertionPoint(text, tags), tag);
}

std::optional<QByteArray> previewFileBytes(const QString& text, const QString& documentPath,
                                           const TextFormat& format) {
    SaveRequest request;
    request.purpose = SavePurpose::Preview;
    request.text = withBaseHref(text, documentPath);
    request.file.format = format;
    const SaveDecision decision = decideSave(request);
    if (decision.refused)
        return std::nullopt;
    return decision.bytes;
}

bool PreviewInBrowser(const AppServices& services, QWidget* parent, PreviewFolder& folder,
                      int browser, const QString& text, const QString& documentPath,
                      const TextFormat& format) {
    QString file;
    bool written = false;
    {
        // The pointer exists only in a GUI application (not in command-line
        // tools and tests).
        std::optional<BusyCursor> hourglass;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            hourglass.emplace();
        const QString dir = folder.path();
        const std::optional<QByteArray> bytes = previewFileBytes(text, documentPath, format);
        if (!dir.isEmpty() && bytes) {
            file = QDir(dir).filePath(previewFileName(services.clock.now()));
            written = writeFile(file, *bytes);
        }
    }
    if (!written) {
        showError(services, parent, CannotWriteText);
        return false;
    }

    return startBrowser(services, parent, browser, file);
}

bool openLinkInBrowser(const AppServices& services, QWidget* parent, const QUrl& url) {
    // A file is handed over by its path, as the preview file is.
    return startBrowser(services, parent, 1,
                        url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
}
