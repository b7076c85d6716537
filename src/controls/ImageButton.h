#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// The window's exit button ("roseExit"): one push button that draws the part of the window's
// background picture lying behind it, then its caption centred in the control's font, so it
// looks painted on the window. The pointer over it gives a lighter look with a 1-pixel frame,
// a press a darker one. It reports the pointer entering and leaving (also while disabled: what
// that means is the window's to decide) and each click, always with its name and index
// "1". It takes the keyboard focus only when the window lets it (setTakesFocus), never by a
// click, and shows the pointed-at look while it has it.
//
// The window sets it up once: Move, ImageFolder, SetBackdrop, AddButton, SetButtonMenu,
// ApplyButtons, ShowButton. Nothing is drawn or reported before ApplyButtons. Bad arguments
// and calls out of order fail with AutomationError 5, positions out of range with 6.
namespace tallyboard {

class ImageButton : public QAbstractButton {
    Q_OBJECT
    // Kept for the window to read back; the button draws only the picture SetBackdrop gives it.
    Q_PROPERTY(QString ImageFolder READ ImageFolder WRITE setImageFolder)

public:
    // SetBackdrop's modes.
    static constexpr qint16 NoBackdrop = 0; // transparent: the parent shows through
    static constexpr qint16 BackdropBehind = 1;

    explicit ImageButton(QWidget* parent = nullptr);
    ~ImageButton() override;

    // Places the control in its parent's pixels, rounding each value halves to even.
    void Move(float Left, float Top, float Width, float Height);

    QString ImageFolder() const { return m_imageFolder; }
    void setImageFolder(const QString& folder) { m_imageFolder = folder; }

    // Picture is taken to be Width x Height pixels (scaled once if it is not) and the button to
    // sit at (Left, Top) on it.
    void SetBackdrop(const QPixmap& Picture, qint16 Width, qint16 Height, qint16 Left, qint16 Top,
                     qint16 Mode);

    // The control holds one button; this names it.
    void AddButton(const QString& Name);

    // StateText is "command,caption,third,fourth": the window's command number for the button
    // (a number, rounded halves to even; read back by CommandNumber), the caption drawn on the
    // button (which may hold commas: the last two fields are the ones after the last two commas),
    // and two fields the button keeps in StateText for the window without acting on them or
    // checking them.
    void SetButtonMenu(const QString& MenuName, const QString& StateText);

    void ApplyButtons();
    void ShowButton(const QString& Name);

    QString ButtonName() const { return m_name; }
    QString Caption() const { return m_caption; }
    qint32 CommandNumber() const { return m_commandNumber; }
    QString MenuName() const { return m_menuName; }
    QString StateText() const { return m_stateText; }

    // Whether Tab may give it the keyboard focus (off at first).
    void setTakesFocus(bool takes);

    // The caption's font and colour (also the frame's), its own: a host's style sheet does not
    // reach what the button draws.
    void setCaptionLook(const QFont& font, const QColor& colour);
    void setCaptionColour(const QColor& colour);

signals:
    void ButtonGotFocus(const QString& buttonName, const QString& ButtonIndex);
    void ButtonLostFocus(const QString& buttonName, const QString& ButtonIndex);
    void ButtonPress(const QString& buttonName, const QString& ButtonIndex);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setPointerOver(bool over);
    void requireButton(const char* call) const;

    QString m_imageFolder;
    QPixmap m_backdrop; // already Width x Height; null for NoBackdrop
    QPoint m_backdropOffset;
    QString m_name;
    QString m_caption;
    qint32 m_commandNumber = 0;
    QString m_menuName;
    QString m_stateText;
    bool m_applied = false;
    bool m_pointerOver = false;
    QFont m_captionFont;
    QColor m_captionColour = Qt::black;
};

} // namespace tallyboard
