// Writes the toolbar's pictures for review: every button's up and down
// picture side by side, four times enlarged without smoothing, and the
// toolbar itself as it is drawn on screen.
//   toolbar_review [pictures.png [toolbar.png]]
#include "toolbar/pictoolbar.h"
#include "toolbar/toolbarbuttons.h"
#include "toolbar/toolbarpictures.h"

#include <QApplication>
#include <QPainter>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString picturesPath = args.value(1, QStringLiteral("toolbar-pictures.png"));
    const QString toolbarPath = args.value(2, QStringLiteral("toolbar.png"));

    constexpr int Scale = 4;
    constexpr int Columns = 6;
    const QSize cell(toolbarButtonSize.width() * 2 + 4, toolbarButtonSize.height() + 2);
    const int count = int(toolbarButtons().size());
    QImage sheet(cell.width() * Columns * Scale,
                 cell.height() * ((count + Columns - 1) / Columns) * Scale, QImage::Format_RGB32);
    sheet.fill(QColor(64, 64, 64));
    QPainter painter(&sheet);
    painter.scale(Scale, Scale);
    const ToolbarPictures& pictures = ToolbarPictures::instance();
    for (int i = 0; i < count; ++i) {
        const QPoint at((i % Columns) * cell.width(), (i / Columns) * cell.height());
        painter.drawImage(at, pictures.picture(i, false));
        painter.drawImage(at + QPoint(toolbarButtonSize.width() + 1, 0), pictures.picture(i, true));
    }
    painter.end();

    picToolbar toolbar;
    toolbar.resize(toolbar.sizeHint());
    const bool saved = sheet.save(picturesPath) && toolbar.grab().save(toolbarPath);
    return saved ? 0 : 1;
}
