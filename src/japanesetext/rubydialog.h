#pragma once

#include "japanesetext/ruby.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

// "ﾙﾋﾞ": the selected text as the base, its reading filled in by the
// analyser and editable, and one reading over the whole text or one over
// each word's kanji. In the per-kanji choice the reading field holds the
// readings of the kanji runs separated by spaces ("た ちゃ"); when the
// count no longer fits, the analyser's readings are kept.
class RubyDialog : public QDialog {
    Q_OBJECT
public:
    RubyDialog(const QString& base, ReadingSource& readings, bool upperCaseTags,
               QWidget* parent = nullptr);

    // The markup OK inserts.
    QString markup() const;

private:
    void showReadings();

    const QString m_base;
    const bool m_upperCase;
    QList<ReadingPart> m_parts;
    QLineEdit* m_baseField = nullptr;
    QLineEdit* m_readingField = nullptr;
    QRadioButton* m_whole = nullptr;
    QRadioButton* m_perKanji = nullptr;
    QLabel* m_note = nullptr;
};

// True when the selected text can take ruby: it holds text and no markup,
// references or line ends.
bool canTakeRuby(QStringView selection);
