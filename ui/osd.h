// The on-screen display: a small skinned panel that shows for a moment
// after a volume key, a wheel notch or a middle click on the tray icon (a
// master's value), or after the key to the next output or input (the
// device's name).  It takes no focus and no click, and one panel is reused.
#pragma once

#include <QWidget>

class QTimer;

class TOsd : public QWidget
{
    Q_OBJECT
public:
    explicit TOsd(QWidget *parent = nullptr);

    // Shows `name` at `value` (0..99, or a percent up to 150 past full
    // scale), muted or not, with the speaker or the
    // `microphone`, in the looks' colours (black or white, coloured or silver
    // borders), centred low on the screen under the pointer, for about 1.5 s.
    void showValue(const QString &name, int value, bool muted, bool microphone, bool black, bool colored);
    // Shows a device's name under `title` ("Output"), with the speaker or
    // the `microphone`, the same way.
    void showDevice(const QString &name, const QString &title, bool microphone, bool black, bool colored);
    QString text() const;
    // A value as shown: 0..99 as is, above that as a percent ("130 %").
    static QString valueText(int value);
    // The picture drawn beside the text.
    QString picture() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void showNow();
    QTimer *hideTimer = nullptr;
    QString name;
    QString title; // a device's; empty for a value
    bool microphone = false;
    int value = 0;
    bool muted = false;
    bool black = true;
    bool colored = true;
};
