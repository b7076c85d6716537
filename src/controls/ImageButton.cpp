#include "controls/ImageButton.h"

#include "controls/OwnLook.h"
#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>

#include <QMouseEvent>
#include <QPainter>

namespace tallyboard {

namespace {

// The window knows the control's one button by this index.
const QString ButtonIndex = QStringLiteral("1");

[[noreturn]] void throwInvalid(const QString& description)
{
    throw AutomationError(AutomationError::InvalidArgument, description);
}

} // namespace

ImageButton::ImageButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_captionFont(font())
    , m_captionColour(palette().color(foregroundRole()))
{
    // Clicking must leave the keyboard focus with the window's lists and fields.
    setFocusPolicy(Qt::NoFocus);
    // Hidden until the window asks for the button by name, even when the parent is shown first.
    hide();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_applied)
            emit ButtonPress(m_name, ButtonIndex);
    });
}

ImageButton::~ImageButton() = default;

void ImageButton::Move(float Left, float Top, float Width, float Height)
{
    // Convert all four first, so a failure leaves the control where it was.
    const qint16 left = toInt16(Left);
    const qint16 top = toInt16(Top);
    const qint16 width = toInt16(Width);
    const qint16 height = toInt16(Height);
    if (width < 0 || height < 0)
        throwInvalid(QStringLiteral("Move: negative size %1 x %2").arg(width).arg(height));
    setGeometry(left, top, width, height);
}

void ImageButton::SetBackdrop(const QPixmap& Picture, qint16 Width, qint16 Height, qint16 Left, qint16 Top,
                              qint16 Mode)
{
    if (Mode != NoBackdrop && Mode != BackdropBehind)
        throwInvalid(QStringLiteral("SetBackdrop: unknown mode %1").arg(Mode));
    if (Width <= 0 || Height <= 0)
        throwInvalid(QStringLiteral("SetBackdrop: picture size %1 x %2").arg(Width).arg(Height));
    if (Mode == BackdropBehind && Picture.isNull())
        throwInvalid(QStringLiteral("SetBackdrop: no picture to draw behind the button"));

    if (Mode == NoBackdrop) {
        m_backdrop = QPixmap();
    } else if (Picture.deviceIndependentSize() == QSizeF(Width, Height)) {
        m_backdrop = Picture;
    } else {
        // Once here rather than on every paint; a double-size picture stays double size.
        const qreal ratio = Picture.devicePixelRatio();
        m_backdrop = Picture.scaled(qRound(Width * ratio), qRound(Height * ratio), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
        m_backdrop.setDevicePixelRatio(ratio);
    }
    m_backdropOffset = QPoint(Left, Top);
    update();
}

// A move over the button is the button's, whatever button is held: Qt's button passes moves
// without the left button on to the window beneath, which would take them for its own surface.
void ImageButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    event->accept();
}

void ImageButton::AddButton(const QString& Name)
{
    if (Name.isEmpty())
        throwInvalid(QStringLiteral("AddButton: the button needs a name"));
    if (!m_name.isEmpty())
        throwInvalid(QStringLiteral("AddButton: the control already holds the button \"%1\"").arg(m_name));
    m_name = Name;
}

void ImageButton::SetButtonMenu(const QString& MenuName, const QString& StateText)
{
    requireButton("SetButtonMenu");
    // The caption is a skin author's text and may hold commas: it is all between the first comma
    // and the last two.
    const qsizetype afterCommand = StateText.indexOf(QLatin1Char(','));
    const qsizetype beforeFourth = StateText.lastIndexOf(QLatin1Char(','));
    const qsizetype beforeThird =
        beforeFourth > 0 ? StateText.lastIndexOf(QLatin1Char(','), beforeFourth - 1) : -1;
    if (afterCommand < 0 || beforeThird <= afterCommand)
        throwInvalid(
            QStringLiteral("SetButtonMenu: \"%1\" is not command,caption,third,fourth").arg(StateText));
    const QString commandText = StateText.left(afterCommand);
    qint32 command = 0;
    try {
        command = toInt32(commandText);
    } catch (const AutomationError&) {
        throwInvalid(QStringLiteral("SetButtonMenu: the command \"%1\" is not a number").arg(commandText));
    }
    m_menuName = MenuName;
    m_stateText = StateText;
    m_commandNumber = command;
    m_caption = StateText.mid(afterCommand + 1, beforeThird - afterCommand - 1);
    setAccessibleName(m_caption);
    update();
}

void ImageButton::ApplyButtons()
{
    requireButton("ApplyButtons");
    m_applied = true;
    update();
}

void ImageButton::ShowButton(const QString& Name)
{
    if (m_name.isEmpty() || Name != m_name)
        throwInvalid(QStringLiteral("ShowButton: no button \"%1\"").arg(Name));
    show();
}

void ImageButton::setCaptionLook(const QFont& font, const QColor& colour)
{
    m_captionFont = wholeFont(font);
    m_captionColour = colour;
    setFont(font);
    update();
}

void ImageButton::setCaptionColour(const QColor& colour)
{
    m_captionColour = colour;
    update();
}

bool ImageButton::event(QEvent* event)
{
    const bool handled = QAbstractButton::event(event);
    keepOwnBackgroundAfter(this, event);
    return handled;
}

void ImageButton::paintEvent(QPaintEvent*)
{
    if (!m_applied)
        return;
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(-m_backdropOffset, m_backdrop);

    // A disabled button does not react to the pointer; it still reports it.
    const bool reacting = isEnabled() && (m_pointerOver || isDown() || hasFocus());
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    if (reacting) {
        painter.fillRect(rect(), isDown() ? QColor(0, 0, 0, 80) : QColor(255, 255, 255, 90));
        painter.setPen(m_captionColour);
        painter.drawRect(frame);
    }

    painter.setFont(m_captionFont);
    painter.setPen(m_captionColour);
    // The caption sinks with the button while it is held down.
    const QRect textRect = isDown() && isEnabled() ? rect().translated(1, 1) : rect();
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void ImageButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setPointerOver(true);
}

void ImageButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setPointerOver(false);
}

void ImageButton::setTakesFocus(bool takes)
{
    setFocusPolicy(takes ? Qt::TabFocus : Qt::NoFocus);
    if (!takes && hasFocus())
        clearFocus();
}

void ImageButton::setPointerOver(bool over)
{
    if (over == m_pointerOver)
        return;
    m_pointerOver = over;
    update();
    if (!m_applied)
        return;
    if (over)
        emit ButtonGotFocus(m_name, ButtonIndex);
    else
        emit ButtonLostFocus(m_name, ButtonIndex);
}

void ImageButton::requireButton(const char* call) const
{
    if (m_name.isEmpty())
        throwInvalid(QStringLiteral("%1: AddButton has not been called").arg(QLatin1String(call)));
}

} // namespace tallyboard
