/*
 * Builds the conversion submenu and runs each of its items on the text box's selection. Every item
 * wraps one function that takes the whole page and the selection's bounds and returns the text to
 * put in place of that span. apply() reads the selection, calls that function, and replaces the
 * selection only when the result differs. The reference items call encoding() at the moment they
 * run, so the encoding source may be set or changed after the menu is built. Whether the items are
 * enabled follows the text box's copyAvailable signal.
 */
#include "japanesetext/conversionmenu.h"

#include "common/menuaction.h"
#include "common/textboxedit.h"
#include "japanesetext/charreferences.h"
#include "japanesetext/textconversion.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

ConversionMenu::ConversionMenu(QMenu* parentMenu, QPlainTextEdit* textBox)
    : QObject(parentMenu)
    , m_textBox(textBox) {
    setObjectName(QStringLiteral("ConversionMenu"));
    m_menu = parentMenu->addMenu(QStringLiteral("文字の変換(&V)"));
    m_menu->setObjectName(QStringLiteral("mnuEConvert"));
    m_menu->menuAction()->setObjectName(QStringLiteral("mnuEConvert"));

    // Each action captures its own convert by value, so the conversion outlives this constructor;
    // the action is also kept in m_items so that enabling can reach it.
    auto add = [this](const QString& name, const QString& caption, auto convert) {
        QAction* item = addMenuAction(m_menu, name, caption);
        connect(item, &QAction::triggered, this, [this, convert] { apply(convert); });
        m_items.append(item);
    };
    // The width and kana items share one shape: convertPageText with the chosen TextConversion,
    // handed the whole page and the span rather than the selected text alone.
    auto conversion = [this, add](const QString& name, const QString& caption,
                                  TextConversion which) {
        add(name, caption, [which](const QString& page, int from, int to) {
            return convertPageText(page, from, to, which);
        });
    };
    conversion(QStringLiteral("mnuVHalfWidth"), QStringLiteral("英数字を半角に"),
               TextConversion::AlphanumericToHalfWidth);
    conversion(QStringLiteral("mnuVFullWidth"), QStringLiteral("英数字を全角に"),
               TextConversion::AlphanumericToFullWidth);
    conversion(QStringLiteral("mnuVKatakanaFull"), QStringLiteral("半角ｶﾀｶﾅを全角に"),
               TextConversion::HalfWidthKatakanaToFull);
    conversion(QStringLiteral("mnuVToKatakana"), QStringLiteral("ひらがなをカタカナに"),
               TextConversion::HiraganaToKatakana);
    conversion(QStringLiteral("mnuVToHiragana"), QStringLiteral("カタカナをひらがなに"),
               TextConversion::KatakanaToHiragana);
    conversion(QStringLiteral("mnuVWideSpace"), QStringLiteral("全角スペースを半角に"),
               TextConversion::WideSpaceToHalfWidth);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuVSep"));
    // These capture this rather than an encoding, so encoding() is asked each time the item fires,
    // not once when the menu is built.
    add(QStringLiteral("mnuVToReferences"), QStringLiteral("文字参照に変換"),
        [this](const QString& page, int from, int to) {
            return toCharacterReferences(page, from, to, encoding(), ReferenceChoice::Unencodable);
        });
    add(QStringLiteral("mnuVAllToReferences"), QStringLiteral("文字参照に変換 (ASCII 以外すべて)"),
        [this](const QString& page, int from, int to) {
            return toCharacterReferences(page, from, to, encoding(), ReferenceChoice::NonAscii);
        });
    add(QStringLiteral("mnuVFromReferences"), QStringLiteral("文字参照を文字に戻す"),
        [this](const QString& page, int from, int to) {
            return fromCharacterReferences(page, from, to, encoding());
        });
    // Escaping looks only at the selected span, with no page around it, so any tags inside the
    // selection are escaped as well.
    add(QStringLiteral("mnuVEscapeMarkup"), QStringLiteral("< > & を文字参照に"),
        [](const QString& page, int from, int to) {
            return escapeMarkupCharacters(QStringView(page).sliced(from, to - from));
        });

    // The items follow the selection as it changes, not only when the menu
    // opens: a shortcut or a screen reader sees the state as it is.
    auto follow = [this](bool selected) {
        for (QAction* item : std::as_const(m_items))
            item->setEnabled(selected);
    };
    // copyAvailable fires only when the selection changes, so the starting state is set here by
    // hand.
    follow(textBox->textCursor().hasSelection());
    connect(textBox, &QPlainTextEdit::copyAvailable, this, follow);
}

void ConversionMenu::setEncodingSource(std::function<TextEncoding()> encoding) {
    m_encoding = std::move(encoding);
}

// With no source set, or an empty std::function, UTF-8 is assumed.
TextEncoding ConversionMenu::encoding() const {
    return m_encoding ? m_encoding() : TextEncoding::Utf8;
}

void ConversionMenu::apply(
    const std::function<QString(const QString& page, int from, int to)>& convert) {
    // m_textBox is a QPointer, so a text box that has already been destroyed reads as null here
    // and the item does nothing.
    if (!m_textBox)
        return;
    QTextCursor cursor = m_textBox->textCursor();
    if (!cursor.hasSelection())
        return;
    // selectionStart is never past selectionEnd, whichever way the user dragged, so to - from is
    // the selected length.
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    const QString page = textBoxText(m_textBox);
    const QString converted = convert(page, from, to);
    if (converted == QStringView(page).sliced(from, to - from))
        return; // nothing to change: no undo step, no modified mark
    replaceSelection(m_textBox, converted);
    // The cursor's position after the replacement is taken as the end of the new text, and the
    // selection is rebuilt from the old start to it. This keeps the converted text selected even
    // when its length changes: one emoji of 2 QChars becomes "&#x1F600;" of 9.
    cursor = m_textBox->textCursor();
    const int end = cursor.position();
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_textBox->setTextCursor(cursor);
}
