/*
 * Builds the find-in-files dialog's widgets and layout, and carries a FolderQuery into and out of
 * its fields. setQuery fills the fields from a query, and query() reads them back, trimming only
 * the folder. The dialog searches nothing itself; it re-emits its two button clicks as
 * searchRequested and replaceAllRequested. updateButtons keeps 検索 enabled only while the find text
 * is non-empty, and すべて置換 only while both the find and replace texts are. It runs on every edit of
 * either field and once at construction.
 */
#include "findinfiles/frmfindinfiles.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmFindInFiles::frmFindInFiles(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmFindInFiles"));
    setWindowTitle(QStringLiteral("ﾌｧｲﾙから検索"));

    // The field, check and button helpers parent each widget to the dialog, so Qt deletes it with
    // the dialog. Each also gets a fixed object name, by which it can be looked up.
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    auto check = [this](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* push = new QPushButton(caption, this);
        push->setObjectName(QString::fromLatin1(name));
        // Without this, a button that takes focus would become the dialog's default and take Enter
        // away from 検索.
        push->setAutoDefault(false);
        return push;
    };
    m_find = field("txtFindText");
    m_replace = field("txtReplaceText");
    m_folder = field("txtFolder");
    m_types = field("txtFileTypes");
    QPushButton* browseButton = button("cmdBrowse", QStringLiteral("参照"));
    m_subfolders = check("chkSubfolders", QStringLiteral("サブフォルダも検索"));
    m_matchCase = check("chkMatchCase", QStringLiteral("大文字と小文字を区別する"));
    m_regularExpression = check("chkRegularExpression", QStringLiteral("正規表現"));
    m_findButton = button("cmdFind", QStringLiteral("検索"));
    // Enter pressed in any of the line edits activates 検索.
    m_findButton->setDefault(true);
    m_replaceAllButton = button("cmdReplaceAll", QStringLiteral("すべて置換"));
    QPushButton* closeButton = button("cmdClose", QStringLiteral("閉じる"));

    auto* fields = new QGridLayout;
    // Puts the caption in column 0 of the row and makes the field its buddy.
    auto label = [this, fields](int row, const QString& caption, QWidget* buddy) {
        auto* text = new QLabel(caption, this);
        text->setBuddy(buddy);
        fields->addWidget(text, row, 0);
    };
    label(0, QStringLiteral("検索する文字列"), m_find);
    // The fields span columns 1 and 2; only the folder row splits them, so that 参照 fits in column
    // 2.
    fields->addWidget(m_find, 0, 1, 1, 2);
    label(1, QStringLiteral("置換後の文字列"), m_replace);
    fields->addWidget(m_replace, 1, 1, 1, 2);
    label(2, QStringLiteral("フォルダ"), m_folder);
    fields->addWidget(m_folder, 2, 1);
    fields->addWidget(browseButton, 2, 2);
    label(3, QStringLiteral("ファイルの種類"), m_types);
    fields->addWidget(m_types, 3, 1, 1, 2);
    fields->addWidget(m_subfolders, 4, 1, 1, 2);
    fields->addWidget(m_matchCase, 5, 1, 1, 2);
    fields->addWidget(m_regularExpression, 6, 1, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_replaceAllButton);
    buttons->addWidget(closeButton);
    // The stretch holds the buttons at the top as the dialog grows taller.
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives all extra width to the fields, not the button column.
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // Opens half again as wide as the layout needs, in integer arithmetic: a hint 401 wide gives
    // 601, and the height is unchanged.
    resize(sizeHint().width() * 3 / 2, sizeHint().height());

    // textChanged also fires for setText, so setQuery refreshes the buttons through these
    // connections.
    connect(m_find, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(m_replace, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(m_findButton, &QPushButton::clicked, this, &frmFindInFiles::searchRequested);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &frmFindInFiles::replaceAllRequested);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // Both fields start empty, so both buttons start disabled.
    updateButtons();
}

void frmFindInFiles::setQuery(const FolderQuery& query) {
    m_find->setText(query.findText);
    m_replace->setText(query.replaceText);
    m_folder->setText(query.folder);
    m_types->setText(query.fileTypes);
    m_subfolders->setChecked(query.subfolders);
    m_matchCase->setChecked(query.matchCase);
    m_regularExpression->setChecked(query.regularExpression);
}

FolderQuery frmFindInFiles::query() const {
    FolderQuery query;
    query.findText = m_find->text();
    query.replaceText = m_replace->text();
    // Only the folder is trimmed; spaces in the find and replace texts may be meant and are kept.
    query.folder = m_folder->text().trimmed();
    query.fileTypes = m_types->text();
    query.subfolders = m_subfolders->isChecked();
    query.matchCase = m_matchCase->isChecked();
    query.regularExpression = m_regularExpression->isChecked();
    return query;
}

void frmFindInFiles::updateButtons() {
    m_findButton->setEnabled(!m_find->text().isEmpty());
    // Find "abc" with an empty replace text enables 検索 and leaves すべて置換 disabled.
    m_replaceAllButton->setEnabled(!m_find->text().isEmpty() && !m_replace->text().isEmpty());
}

void frmFindInFiles::browse() {
    // The chooser starts at whatever the folder field holds. A cancel returns an empty string and
    // leaves the field as it was.
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダ"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}
