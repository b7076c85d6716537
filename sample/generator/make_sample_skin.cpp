// Draws the sample skins' pictures, so that no picture in the project comes from elsewhere: the
// paper skin, and with --dark the dark, high-contrast one, laid out alike.
// Usage: tallyboard-make-sample-skin [--dark] <output folder>
#include "platform/CursorFile.h"
#include "platform/QtNotes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTextStream>

#include <cmath>

namespace tallyboard {

namespace {

// The window's layout, which tallyboard.cfg repeats.
constexpr QSize WindowSize(640, 480);
constexpr QRect UnitTree(20, 90, 200, 350);
constexpr QRect LessonTree(240, 90, 380, 350);
constexpr QRect ExitPlace(271, 455, 96, 18);
constexpr int HeaderHeight = 58;
constexpr int CardTop = 64;
constexpr int StripBottom = 88;
constexpr int CardPadding = 8;

// Where the pointer's index finger ends; the generated cursor's hot spot.
constexpr QPoint FingerTip(12, 1);

// The colours a skin's pictures are drawn in.
struct Palette {
    QColor band, bandLight, accent;
    QColor paperTop, paperBottom, vignette;
    QColor cardFill, cardBorder, stripFill, stripLine, treeRule;
    QColor panelTop, panelBottom, panelTally;
    QColor fibreDark, fibreLight, rule, tally;
    int shadowAlpha;
};

const Palette Paper{QColor(33, 78, 86),    QColor(49, 104, 110),  QColor(214, 160, 72),  QColor(247, 243, 233),
                    QColor(236, 229, 213), QColor(90, 70, 40),    QColor(252, 250, 245), QColor(196, 184, 160),
                    QColor(226, 236, 233), QColor(182, 200, 196), QColor(214, 204, 184), QColor(253, 252, 248),
                    QColor(248, 245, 237), QColor(226, 218, 200), QColor(120, 100, 70),  QColor(255, 255, 255),
                    QColor(190, 170, 130), QColor(255, 255, 255), 9};
// Near-black panels under light text, a band of deep blue and a yellow accent.
const Palette Dark{QColor(10, 24, 48),   QColor(22, 44, 84),    QColor(255, 204, 0),   QColor(22, 22, 26),
                   QColor(14, 14, 17),   QColor(0, 0, 0),       QColor(18, 18, 22),    QColor(120, 120, 130),
                   QColor(32, 36, 48),   QColor(90, 96, 112),   QColor(80, 80, 92),    QColor(12, 12, 15),
                   QColor(8, 8, 10),     QColor(34, 34, 40),    QColor(0, 0, 0),       QColor(60, 60, 70),
                   QColor(110, 110, 125), QColor(255, 255, 255), 30};

const Palette* palette = &Paper;

// A fixed seed: the build makes the same pictures every time.
QRandomGenerator& grain()
{
    static QRandomGenerator generator(20240611);
    return generator;
}

// Paper grain: every pixel a little lighter or darker, so flat fills do not look printed.
void addGrain(QImage& image, int strength)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = grain().bounded(-strength, strength + 1);
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                           qBound(0, qBlue(p) + d, 255));
        }
    }
}

// Short faint strokes, like the fibres of laid paper.
void addFibres(QPainter& painter, const QRect& area, int count, int alpha)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        const QPointF from(area.left() + grain().bounded(area.width()),
                           area.top() + grain().bounded(area.height()));
        const double angle = grain().generateDouble() * 2 * M_PI;
        const double length = 4 + grain().generateDouble() * 10;
        const bool dark = grain().bounded(2) == 0;
        QColor fibre = dark ? palette->fibreDark : palette->fibreLight;
        fibre.setAlpha(dark ? alpha : alpha * 2);
        painter.setPen(QPen(fibre, 0.8));
        painter.drawLine(from, from + QPointF(std::cos(angle) * length, std::sin(angle) * length));
    }
    painter.restore();
}

// Tally marks: groups of four strokes crossed by a fifth, slightly uneven as if drawn by hand.
void drawTallies(QPainter& painter, QPointF origin, int groups, double height, const QPen& pen)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    const double step = height * 0.28;
    for (int g = 0; g < groups; ++g) {
        const QPointF base = origin + QPointF(g * (step * 5.2), 0);
        for (int i = 0; i < 4; ++i) {
            const double wobble = (grain().generateDouble() - 0.5) * height * 0.08;
            painter.drawLine(base + QPointF(i * step + wobble, 0), base + QPointF(i * step - wobble, height));
        }
        painter.drawLine(base + QPointF(-step * 0.5, height * 0.78),
                         base + QPointF(step * 3.5, height * 0.18));
    }
    painter.restore();
}

// A soft shadow under a rounded card: a few widening outlines of falling opacity.
void drawShadow(QPainter& painter, const QRectF& card, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(70, 55, 30, palette->shadowAlpha + (4 - i) * 4));
        painter.drawRoundedRect(card.adjusted(-i + 1, -i + 2, i + 1, i + 2), radius + i, radius + i);
    }
    painter.restore();
}

// A framed panel: the card, its heading strip (where labels sit) and a hairline round the tree.
void drawCard(QPainter& painter, const QRect& tree)
{
    const QRectF card(tree.left() - CardPadding + 0.5, CardTop + 0.5, tree.width() + 2 * CardPadding - 1,
                      tree.bottom() + 1 + CardPadding - CardTop - 1);
    constexpr double Radius = 6;
    drawShadow(painter, card, Radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette->cardBorder, 1));
    painter.setBrush(palette->cardFill);
    painter.drawRoundedRect(card, Radius, Radius);

    QPainterPath strip;
    strip.addRoundedRect(card, Radius, Radius);
    QPainterPath above;
    above.addRect(QRectF(card.left(), card.top(), card.width(), StripBottom - card.top()));
    painter.setPen(Qt::NoPen);
    QLinearGradient stripShade(0, CardTop, 0, StripBottom);
    stripShade.setColorAt(0, palette->stripFill.lighter(104));
    stripShade.setColorAt(1, palette->stripFill);
    painter.setBrush(stripShade);
    painter.drawPath(strip.intersected(above));
    painter.setPen(QPen(palette->cardBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, Radius, Radius);
    painter.restore();

    painter.setPen(palette->stripLine);
    painter.drawLine(QPointF(card.left() + 1, StripBottom + 0.5),
                     QPointF(card.right() - 1, StripBottom + 0.5));
    painter.setPen(palette->treeRule);
    painter.drawRect(tree.adjusted(-1, -1, 0, 0));
}

// Each picture is drawn in the window's units, at one or two pixels to the unit (name@2x.bmp).
QImage background(int scale)
{
    QImage image(WindowSize * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(scale, scale);

    QLinearGradient paper(0, 0, 0, WindowSize.height());
    paper.setColorAt(0, palette->paperTop);
    paper.setColorAt(1, palette->paperBottom);
    const QRect area(QPoint(0, 0), WindowSize);
    painter.fillRect(area, paper);
    QRadialGradient vignette(QPointF(320, 260), 460);
    QColor shade = palette->vignette;
    shade.setAlpha(0);
    vignette.setColorAt(0.6, shade);
    shade.setAlpha(34);
    vignette.setColorAt(1, shade);
    painter.fillRect(area, vignette);
    addFibres(painter, area, 900, 10);

    const QRect header(0, 0, WindowSize.width(), HeaderHeight);
    QLinearGradient band(0, 0, 0, HeaderHeight);
    band.setColorAt(0, palette->bandLight);
    band.setColorAt(1, palette->band);
    painter.fillRect(header, band);
    // A quiet light at the band's left, behind the title.
    QRadialGradient glow(QPointF(90, 10), 260);
    glow.setColorAt(0, QColor(255, 255, 255, 26));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(header, glow);
    QColor tally = palette->tally;
    tally.setAlpha(34);
    drawTallies(painter, QPointF(446, 14), 4, 30, QPen(tally, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.fillRect(QRect(0, HeaderHeight, WindowSize.width(), 2), palette->accent);
    painter.fillRect(QRect(0, HeaderHeight + 2, WindowSize.width(), 1), palette->accent.darker(135));

    drawCard(painter, UnitTree);
    drawCard(painter, LessonTree);

    // Hairlines either side of the exit button's place, which itself stays plain paper.
    const int ruleY = ExitPlace.center().y();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(40, 0, WindowSize.width() - 40, 0);
    QColor rule = palette->rule;
    rule.setAlpha(0);
    fade.setColorAt(0, rule);
    rule.setAlpha(200);
    fade.setColorAt(0.35, rule);
    fade.setColorAt(0.65, rule);
    rule.setAlpha(0);
    fade.setColorAt(1, rule);
    painter.setPen(QPen(QBrush(fade), 1));
    painter.drawLine(QPointF(40, ruleY + 0.5), QPointF(ExitPlace.left() - 14, ruleY + 0.5));
    painter.drawLine(QPointF(ExitPlace.right() + 14, ruleY + 0.5),
                     QPointF(WindowSize.width() - 40, ruleY + 0.5));
    painter.setBrush(palette->accent);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(ExitPlace.left() - 9, ruleY + 0.5), 1.6, 1.6);
    painter.drawEllipse(QPointF(ExitPlace.right() + 10, ruleY + 0.5), 1.6, 1.6);
    painter.end();

    addGrain(image, 2);
    return image;
}

// A tree's picture: lighter paper than the window's, with a faint tally in a corner.
QImage panel(QSize size, int scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(scale, scale);
    const QRect area(QPoint(0, 0), size);
    QLinearGradient shade(0, 0, size.width() * 0.3, size.height());
    shade.setColorAt(0, palette->panelTop);
    shade.setColorAt(1, palette->panelBottom);
    painter.fillRect(area, shade);
    addFibres(painter, area, size.width() * size.height() / 250, 7);
    drawTallies(painter, QPointF(size.width() - 78, size.height() - 46), 2, 30,
                QPen(palette->panelTally, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.end();
    addGrain(image, 1);
    return image;
}

// A pointing hand, index finger up, white with a dark outline; everything else transparent.
QImage fingerPointer(int scale)
{
    QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    const double tipX = FingerTip.x() + 0.5;
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    // Finger edges on pixel centres, so the lines between the fingers stay crisp.
    hand.addRoundedRect(QRectF(tipX - 3, FingerTip.y() + 0.5, 6, 19), 3, 3);
    hand.addRoundedRect(QRectF(tipX + 3, 10, 6, 12), 3, 3);
    hand.addRoundedRect(QRectF(tipX + 9, 11.5, 5, 11), 2.5, 2.5);
    hand.addRoundedRect(QRectF(tipX + 14, 13.5, 4, 10), 2, 2);
    hand.addRoundedRect(QRectF(tipX - 3, 15, 21, 11), 4, 4);
    hand.addRoundedRect(QRectF(tipX - 1, 22, 17, 8.5), 3, 3);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-3, -2.6, 12, 5.2), 2.6, 2.6);
    QTransform thumbPlace;
    thumbPlace.translate(tipX - 3.5, 21);
    thumbPlace.rotate(-140);
    hand.addPath(thumbPlace.map(thumb));
    hand = hand.simplified();

    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(hand);
    // Where the fingers meet, so the fist reads as fingers.
    painter.setPen(QPen(QColor(20, 20, 20), 1.0, Qt::SolidLine, Qt::RoundCap));
    for (const double x : {tipX + 3, tipX + 9, tipX + 14})
        painter.drawLine(QPointF(x, 17), QPointF(x, 20));
    painter.end();
    return image;
}

bool saveBitmap(const QImage& image, const QString& path)
{
    if (image.save(path, "BMP"))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

bool saveCursor(const QImage& image, QPoint hotSpot, const QString& path)
{
    QFile file(path);
    const QByteArray bytes = cursorFileBytes(image, hotSpot);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    QTextStream(stderr) << "cannot write " << path << ": " << file.errorString() << '\n';
    return false;
}

} // namespace

} // namespace tallyboard

int main(int argc, char* argv[])
{
    // It runs during the build, where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tallyboard::leaveOutEmptyQtNotes(); // a build prints what a person can act on
    QGuiApplication app(argc, argv);
    QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--dark")) {
        tallyboard::palette = &tallyboard::Dark;
        arguments.removeAt(1);
    }
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: tallyboard-make-sample-skin [--dark] <output folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "cannot make " << folder.path() << '\n';
        return 1;
    }

    using namespace tallyboard;
    // The plain pictures first, so that they come out as they always have; then the double ones.
    bool written = true;
    for (const int scale : {1, 2}) {
        const QString size = scale == 1 ? QString() : QStringLiteral("@2x");
        const auto name = [&](const char* base, const char* suffix) {
            return folder.filePath(QLatin1String(base) + size + QLatin1String(suffix));
        };
        const QImage back = background(scale);
        written = written && saveBitmap(back, name("1.L.tallyboardbk", ".bmp")) &&
                  saveBitmap(back, name("tallyboard_back", ".bmp")) &&
                  saveBitmap(panel(UnitTree.size(), scale), name("unit_panel", ".bmp")) &&
                  saveBitmap(panel(LessonTree.size(), scale), name("lesson_panel", ".bmp")) &&
                  saveCursor(fingerPointer(scale), FingerTip * scale, name("Finger16", ".cur"));
    }
    return written ? 0 : 1;
}
