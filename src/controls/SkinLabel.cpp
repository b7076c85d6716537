/*
 * Keeps a font and a colour beside the widget's own and paints from that pair, so a widget font or
 * palette replaced later does not alter the drawing. The size hints measure with the same stored
 * font, so layout and painting agree.
 */
#include "SkinLabel.h"

#include "OwnLook.h"

#include <QFontMetrics>
#include <QPainter>

namespace tallyboard {

SkinLabel::SkinLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_font(wholeFont(font()))
    , m_colour(palette().color(QPalette::WindowText))
{
}

void SkinLabel::setSkinFont(const QFont& font)
{
    m_font = wholeFont(font);
    setFont(font);
    // The hint follows m_font, which can change even when the widget's effective font does not.
    updateGeometry();
    update();
}

void SkinLabel::setSkinColour(const QColor& colour)
{
    m_colour = colour;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, colour);
    setPalette(own);
    update();
}

// As QLabel measures plain text with no margins (its vertical and horizontal centring aside), in
// the skin's font.
QSize SkinLabel::sizeHint() const
{
    const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    return QFontMetrics(m_font).boundingRect(0, 0, 2000, 2000, flags, text()).size();
}

QSize SkinLabel::minimumSizeHint() const
{
    return sizeHint();
}

bool SkinLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    // Comes after the base's handling, so that nothing set there remains.
    keepOwnBackgroundAfter(this, event);
    return handled;
}

void SkinLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    painter.drawText(rect(), int(alignment()), text());
}

} // namespace tallyboard
