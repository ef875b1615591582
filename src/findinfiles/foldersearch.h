#pragma once

#include "findinfiles/folderquery.h"
#include "html/documentfile.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// One match in a file. Positions are UTF-16 offsets into the file's text with
// "\n" line ends, as a document window holds it.
struct FoundMatch {
    int line = 0; // from 1
    qsizetype column = 0;
    qsizetype length = 0;
    // The line as shown: a long line is cut around the match (with "…" at a
    // cut end), and lineMark is where the match begins in it.
    QString lineText;
    qsizetype lineMark = 0;
};

// A file with matches, as it was when it was searched.
struct FoundFile {
    QString path;
    // To the searched folder, with "/" between names.
    QString relativePath;
    TextFormat format;
    FileStamp stamp;
    // Past PageFiles::SizeLimit: searched, but too large to open for editing.
    bool tooLarge = false;
    QList<FoundMatch> matches;
};

// A file or folder that was not searched, and why.
struct SkippedFile {
    QString path;
    QString relativePath;
    QString reason;
};

struct FolderSearchSummary {
    int files = 0; // searched
    int filesWithMatches = 0;
    int matches = 0;
    bool cancelled = false;
};

// The files a search looks at: those under the folder whose names fit one of
// the patterns (letter case aside), in name order, a folder's files before its
// subfolders. Every folder is entered once, whatever links lead to it again,
// so a link that loops ends there. What is no regular file (a FIFO, a device,
// a socket) is listed as skipped without being opened, as are folders that
// cannot be read and links that lead nowhere.
struct FolderWalk {
    QStringList files;
    QList<SkippedFile> skipped;
};
FolderWalk walkFolder(const QString& folder, const QStringList& patterns, bool subfolders,
                      const std::atomic_bool* cancel = nullptr);

// A query made ready to run on any thread: checked, with everything that is
// only safe on the calling thread worked out.
struct FolderSearchPlan {
    FolderQuery query;
    // Qt's description of what is wrong with the regular expression; the
    // plan searches nothing then.
    QString error;
    QRegularExpression::PatternOptions expressionOptions;

    bool isValid() const { return error.isEmpty() && !query.findText.isEmpty(); }
};
FolderSearchPlan planFolderSearch(const FolderQuery& query);

// Tells, from a file's bytes alone, that its text cannot hold a plain
// search's match, so that the file need not be decoded: the search text is
// looked for in each form it takes in the encodings a page may be in. Only
// characters that have a single form in each encoding are looked for so;
// for any other search text (and for pages in UTF-16 or ISO-2022-JP, whose
// bytes tell little), every file may match.
class BytePrefilter {
public:
    explicit BytePrefilter(const FindState& state);
    bool isActive() const { return m_active; }
    // place, when given, is set to where the text first stands in the bytes
    // when it takes the same form in every encoding (as ASCII text does),
    // -1 otherwise.
    bool mayMatch(QByteArrayView bytes, qsizetype* place = nullptr) const;

    // The text's form in a page decoded in the encoding (UTF-8, CP932 or
    // EUC-JP); none when no such page can hold the text. A line of such a
    // page holds the text only where its bytes hold the form.
    std::optional<QByteArray> formIn(TextEncoding encoding) const;
    // Where the form is in the bytes, from from on; -1 when nowhere.
    qsizetype find(QByteArrayView bytes, const QByteArray& form, qsizetype from) const;
    // The bytes hold a character other than an ASCII letter that folds to
    // one of the text's letters: only a page decoded whole tells where.
    bool holdsFoldingCharacter(QByteArrayView bytes) const;

private:
    bool m_active = false;
    // Letters compare with their case folded, ASCII letters only.
    bool m_foldAscii = false;
    QList<QByteArray> m_forms;
    std::optional<QByteArray> m_utf8Form;
    std::optional<QByteArray> m_cp932Form;
    std::optional<QByteArray> m_eucJpForm;
    // Forms of characters whose case folds to an ASCII letter (the Kelvin
    // sign folds to "k"): a file holding one may match when case is folded.
    QList<QByteArray> m_foldingForms;
};

// The plan's search over one file's bytes, decoded as opening the file would
// decode them (decodeText), the search text and expression compiled once for
// every file.
struct FileSearchResult {
    // False when the bytes are no text page (reason says so).
    bool isText = true;
    QString reason;
    // Format and matches; no matches when there are none.
    FoundFile file;
};
class PageMatcher {
public:
    explicit PageMatcher(const FolderSearchPlan& plan);
    // The quickest way that gives searchDecoded's result: a plain search
    // passes over pages without the text's bytes, finds the encoding
    // without converting (quickEncoding) and decodes only the lines that
    // hold the text's form.
    FileSearchResult search(const QByteArray& bytes) const;
    // The whole page decoded by decodeText and searched.
    FileSearchResult searchDecoded(const QByteArray& bytes) const;
    const BytePrefilter& prefilter() const { return m_prefilter; }

private:
    // place: where mayMatch found the text, -1 when it did not say.
    std::optional<FileSearchResult> searchLines(const QByteArray& bytes, qsizetype place) const;

    FolderSearchPlan m_plan;
    BytePrefilter m_prefilter;
    QRegularExpression m_expression;
};

// Receives a search's results as they come (on the searching thread).
struct FolderSearchSink {
    std::function<void(int total)> started;
    std::function<void(FoundFile&& file)> found;
    std::function<void(SkippedFile&& file)> skipped;
    std::function<void(int done)> progressed;
};

// Walks the folder, then searches the files two at a time, the second on a
// thread of its own (memory follows the largest file, not the folder), and
// gives their results in the order of the files, until done or cancel is set.
FolderSearchSummary runFolderSearch(const FolderSearchPlan& plan, const FolderSearchSink& sink,
                                    const std::atomic_bool& cancel);

// runFolderSearch on a thread of its own, the results coming back to this
// object's thread in batches: the first at once, the next whenever the
// receiving thread is free for them, so a busy window never falls behind a
// queue of signals.
class FolderSearch : public QObject {
    Q_OBJECT
public:
    explicit FolderSearch(QObject* parent = nullptr);
    ~FolderSearch() override;

    // Starts a search of a valid plan; a search still running is cancelled
    // first and says nothing more.
    void start(const FolderSearchPlan& plan);
    // The search stops after the file it is reading; finished follows.
    void cancel();
    bool isRunning() const;

Q_SIGNALS:
    void started(int total);
    void found(const QList<FoundFile>& files);
    void skipped(const QList<SkippedFile>& files);
    void progressed(int done, int total);
    void finished(const FolderSearchSummary& summary);

private:
    struct Shared;
    void deliver(const std::shared_ptr<Shared>& shared);
    void stop();

    std::shared_ptr<Shared> m_shared;
    QPointer<QThread> m_thread;
};

Q_DECLARE_METATYPE(FolderSearchSummary)
