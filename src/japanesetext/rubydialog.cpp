/*
 * A dialog that asks for the reading of selected text and produces its ruby markup. The
 * constructor asks the reading source once, keeps the words in m_parts, and fills the reading
 * field. Switching between whole and per-kanji refills the field from those same parts, so any
 * text the user typed there is lost. markup() reads the field back: in per-kanji mode as readings
 * separated by spaces for withReadings, otherwise as one reading over the whole base.
 */
#include "japanesetext/rubydialog.h"

#include "japanesetext/pagetext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

RubyDialog::RubyDialog(const QString& base, ReadingSource& readings, bool upperCaseTags,
                       QWidget* parent)
    : QDialog(parent)
    , m_base(base)
    , m_upperCase(upperCaseTags) {
    setObjectName(QStringLiteral("frmRuby"));
    setWindowTitle(QStringLiteral("ﾙﾋﾞ"));

    m_baseField = new QLineEdit(base, this);
    m_baseField->setObjectName(QStringLiteral("txtRubyBase"));
    m_baseField->setReadOnly(true);
    m_readingField = new QLineEdit(this);
    m_readingField->setObjectName(QStringLiteral("txtRubyReading"));
    m_whole = new QRadioButton(QStringLiteral("語全体に(&W)"), this);
    m_whole->setObjectName(QStringLiteral("optRubyWhole"));
    m_perKanji = new QRadioButton(QStringLiteral("漢字ごとに(&K)"), this);
    m_perKanji->setObjectName(QStringLiteral("optRubyPerKanji"));
    m_whole->setChecked(true);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblRubyNote"));
    m_note->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("親文字:"), m_baseField);
    form->addRow(QStringLiteral("ふりがな(&F):"), m_readingField);
    auto* choice = new QHBoxLayout;
    choice->addWidget(m_whole);
    choice->addWidget(m_perKanji);
    choice->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("RubyButtons"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choice);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // readings() is asked only when the source is available; otherwise the whole base becomes one
    // part with no reading.
    if (readings.isAvailable()) {
        m_parts = readings.readings(base);
        m_note->hide();
    } else {
        // Without the analyser the dialog still works: the user types.
        m_parts = {{base, QString()}};
        m_note->setText(readings.note());
        // With one part and no reading there are no kanji pieces to read, so per-kanji mode is
        // disabled and the whole-word field starts empty.
        m_perKanji->setEnabled(false);
    }
    showReadings();
    // The signal is connected after the first fill, so filling does not run twice. The two buttons
    // exclude each other, so checking either one toggles m_perKanji, and showReadings reads
    // isChecked to pick the mode.
    connect(m_perKanji, &QRadioButton::toggled, this, &RubyDialog::showReadings);
}

void RubyDialog::showReadings() {
    if (m_perKanji->isChecked()) {
        QStringList pieces;
        for (const RubyPiece& piece : perKanjiPieces(m_parts)) {
            if (!piece.reading.isEmpty())
                pieces.append(piece.reading);
        }
        // Readings are joined with spaces, which markup() splits on again.
        m_readingField->setText(pieces.join(u' '));
    } else {
        const bool known = std::any_of(m_parts.cbegin(), m_parts.cend(),
                                       [](const ReadingPart& p) { return !p.reading.isEmpty(); });
        // When no word has a reading the field stays empty rather than repeating the base text.
        m_readingField->setText(known ? wholeReading(m_parts) : QString());
    }
}

QString RubyDialog::markup() const {
    const QString reading = m_readingField->text().trimmed();
    if (m_perKanji->isChecked()) {
        // Empty parts are skipped, so extra spaces do no harm. A wrong number of readings makes
        // withReadings keep the analyser's own readings.
        return rubyMarkup(
            withReadings(perKanjiPieces(m_parts), reading.split(u' ', Qt::SkipEmptyParts)),
            m_upperCase);
    }
    // In whole mode an empty reading makes rubyMarkup write the base as plain text with no tags.
    return rubyMarkup({{m_base, reading}}, m_upperCase);
}

bool canTakeRuby(QStringView selection) {
    // The selection must be non-blank and on one line, with no angle brackets. Splitting the
    // selection by itself must then give only text runs, so a character reference such as "&amp;"
    // in it makes the selection refuse ruby.
    if (selection.trimmed().isEmpty() || selection.contains(u'\n') ||
        selection.contains(QChar::ParagraphSeparator) || selection.contains(u'<') ||
        selection.contains(u'>'))
        return false;
    const QList<PageRun> runs = splitPageText(selection);
    return std::all_of(runs.cbegin(), runs.cend(),
                       [](const PageRun& run) { return run.kind == PageRunKind::Text; });
}
