#include "dialogs/qtcommondialogbackend.h"

#include "common/leadingnumber.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr quint32 OfnOverwritePrompt = 0x2;
constexpr quint32 OfnFileMustExist = 0x1000;
constexpr quint32 CcRgbInit = 0x1;
constexpr quint32 CfEffects = 0x100;

const QString ColorButtonText = QStringLiteral("色(&C)...");

QColor toQColor(quint32 colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

quint32 toColorRef(const QColor& color) {
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

QString qtPatterns(const QString& patterns) {
    QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
    }
    return list.join(u' ');
}

CommonDialogBackend::FileResult runFileDialog(QWidget* owner,
                                              const CommonDialogBackend::FileRequest& request,
                                              QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, request.title, request.initialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    const bool mustExist = mode == QFileDialog::AcceptOpen && (request.flags & OfnFileMustExist);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave && !(request.flags & OfnOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtCommonDialogBackend::nameFilters(request.filters);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    QString extension = request.defaultExt;
    while (extension.startsWith(u'.'))
        extension.remove(0, 1);
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, dialog.selectedFiles().constFirst(), 0};
}

// The face the font dialog can show for a stored name. The dialog lists only
// installed families and starts from the default font when it cannot find
// the one it is given; a stored face that no installed font carries (the
// default "ＭＳ Ｐゴシック") is shown through the substitute that the program
// maps it to.
QString shownFamily(const QString& name) {
    const QStringList installed = QFontDatabase::families();
    if (name.isEmpty() || installed.contains(name, Qt::CaseInsensitive))
        return name;
    // Qt keeps substitutes in lower case; the dialog wants the installed
    // family's own spelling.
    for (const QString& substitute : QFont::substitutes(name)) {
        for (const QString& family : installed) {
            if (family.compare(substitute, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return name;
}

// The family's own name for the style with that weight and slant. The
// dialog finds the style to show by its name, and a family whose regular
// style is called "Book" (DejaVu Sans) would otherwise open on whichever
// style comes first in its list, Bold.
QString styleNamed(const QString& family, bool bold, bool italic) {
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::bold(family, style) == bold &&
            QFontDatabase::italic(family, style) == italic &&
            (bold || QFontDatabase::weight(family, style) == QFont::Normal))
            return style;
    }
    return QString();
}

QFont toQFont(const CommonDialogBackend::FontChoice& choice) {
    const QString family = shownFamily(choice.name);
    QFont font(family);
    if (choice.pointSize > 0)
        font.setPointSizeF(choice.pointSize);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setStyleName(styleNamed(family, choice.bold, choice.italic));
    font.setStrikeOut(choice.strikeOut);
    font.setUnderline(choice.underline);
    return font;
}

// A whole-number box that takes the full-width digits an input method types
// as the digits they are.
class WideDigitsValidator final : public QIntValidator {
public:
    WideDigitsValidator(int bottom, int top, QObject* parent)
        : QIntValidator(bottom, top, parent) {}
    State validate(QString& input, int& pos) const override {
        input = halfWidthDigits(input);
        return QIntValidator::validate(input, pos);
    }
};

// Shows the colour on the button that changes it.
void showColorOn(QPushButton* button, const QColor& color) {
    QPixmap swatch(16, 16);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

} // namespace

QStringList QtCommonDialogBackend::nameFilters(const QList<Filter>& filters) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList list;
    for (const Filter& filter : filters) {
        const QString patterns = qtPatterns(filter.patterns);
        if (patterns.isEmpty())
            continue;
        QString description = filter.description;
        description.remove(trailingPatterns);
        list.append(description + QStringLiteral(" (") + patterns + u')');
    }
    return list;
}

CommonDialogBackend::FileResult QtCommonDialogBackend::getOpenFileName(QWidget* owner,
                                                                       const FileRequest& request) {
    return runFileDialog(owner, request, QFileDialog::AcceptOpen);
}

CommonDialogBackend::FileResult QtCommonDialogBackend::getSaveFileName(QWidget* owner,
                                                                       const FileRequest& request) {
    return runFileDialog(owner, request, QFileDialog::AcceptSave);
}

CommonDialogBackend::ColorResult
QtCommonDialogBackend::chooseColor(QWidget* owner, quint32 initial,
                                   const std::array<quint32, 16>& customColors, quint32 flags) {
    ColorResult result;
    result.customColors = customColors;
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, toQColor(customColors[size_t(i)]));
    QColorDialog dialog((flags & CcRgbInit) ? toQColor(initial) : QColor(Qt::black), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return result;
    result.accepted = true;
    result.color = toColorRef(dialog.selectedColor());
    for (int i = 0; i < 16; ++i)
        result.customColors[size_t(i)] = toColorRef(QColorDialog::customColor(i));
    return result;
}

CommonDialogBackend::FontResult QtCommonDialogBackend::chooseFont(QWidget* owner,
                                                                  const FontChoice& initial,
                                                                  quint32 flags, int, int) {
    // QFontDialog offers no colour, so it sits inside a frame that adds one.
    QDialog frame(owner);
    auto* fonts = new QFontDialog(toQFont(initial), &frame);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    frame.setWindowTitle(fonts->windowTitle());
    // The size box is the dialog's one box for whole numbers.
    for (QLineEdit* box : fonts->findChildren<QLineEdit*>()) {
        if (const auto* numbers = qobject_cast<const QIntValidator*>(box->validator()))
            box->setValidator(new WideDigitsValidator(numbers->bottom(), numbers->top(), box));
    }
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(fonts);

    QColor color = toQColor(initial.color);
    if (flags & CfEffects) {
        auto* colorButton = new QPushButton(ColorButtonText, &frame);
        colorButton->setObjectName(QStringLiteral("cmdColor"));
        showColorOn(colorButton, color);
        QObject::connect(colorButton, &QPushButton::clicked, &frame, [&frame, colorButton, &color] {
            QColorDialog picker(color, &frame);
            picker.setOption(QColorDialog::DontUseNativeDialog);
            if (picker.exec() == QDialog::Accepted) {
                color = picker.selectedColor();
                showColorOn(colorButton, color);
            }
        });
        layout->addWidget(colorButton, 0, Qt::AlignLeft);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &frame);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &frame, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &frame, &QDialog::reject);
    layout->addWidget(buttons);

    if (frame.exec() != QDialog::Accepted)
        return {};
    const QFont chosen = fonts->currentFont();
    FontResult result;
    result.accepted = true;
    result.font.name = chosen.family();
    // The substitute still chosen stands for the stored face: OK without a
    // change keeps the name that was stored.
    const QString shown = shownFamily(initial.name);
    if (shown != initial.name && result.font.name.compare(shown, Qt::CaseInsensitive) == 0)
        result.font.name = initial.name;
    result.font.pointSize = chosen.pointSizeF();
    if (result.font.pointSize <= 0 && chosen.pixelSize() > 0)
        result.font.pointSize = chosen.pixelSize() * 72.0 / frame.logicalDpiY();
    result.font.bold = chosen.weight() >= QFont::Medium;
    result.font.italic = chosen.italic();
    result.font.strikeOut = chosen.strikeOut();
    result.font.underline = chosen.underline();
    result.font.color = toColorRef(color);
    return result;
}
